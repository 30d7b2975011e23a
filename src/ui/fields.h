#pragma once
// Small field behaviours shared by the forms.
class QLineEdit;

namespace ui {

// The field turns what is typed into upper case (user names, passwords, short names).
void upperCase(QLineEdit* edit);

}  // namespace ui
