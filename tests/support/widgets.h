#pragma once
// Driving forms in the widget tests: typing (Polish letters included), activating a window,
// retyping a field, and screenshots for looking at a form.
#include <QString>

class QLineEdit;
class QWidget;

namespace test_support {

// Types text as key events into a widget (QTest::keyClicks takes ASCII only).
void typeKeys(QWidget* w, const QString& text);
// Makes the window the active one and waits until it is shown.
void activate(QWidget* w);
// Puts the cursor into the field, selects its text and types the new text over it.
void retype(QLineEdit* e, const QString& text);
// Writes the window to $ROGAL_SHOTS/<name>.png when the variable names a directory.
void shot(QWidget* w, const QString& name);

}  // namespace test_support
