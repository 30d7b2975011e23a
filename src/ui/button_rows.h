#pragma once
// Buttons of a form beyond its key bar: a row of buttons just above the key bar for the actions
// that have no key of their own, and the release of a key that a base gave to one of its
// buttons, so that the form can give the key to another button (a list whose F10 opens a
// specyfikacja instead of choosing).
#include <QKeySequence>
#include <QString>
#include <functional>

class QHBoxLayout;
class QPushButton;
class QWidget;

namespace ui {

class Form;

// A new row of buttons at the bottom of the form's body (just above its key bar).
QHBoxLayout* addButtonRow(Form* form);
// A button in a row; its action runs guarded like a key-bar button's. With a key, the key clicks
// the button while it is visible and enabled.
QPushButton* addRowButton(Form* form, QHBoxLayout* row, const QString& caption, std::function<void()> action,
                          const QKeySequence& key = {});

// Switches off every shortcut of the key that the window holds so far.
void releaseKey(QWidget* window, const QKeySequence& key);

}  // namespace ui
