#pragma once
// Driving forms in the widget tests: typing (Polish letters included), activating a window,
// retyping a field, and screenshots for looking at a form.
#include <QString>
#include <QStringList>
#include <QVariantMap>

class QLineEdit;
class QSqlRecord;
class QWidget;

namespace test_support {

// Types text as key events into a widget (QTest::keyClicks takes ASCII only).
void typeKeys(QWidget* w, const QString& text);
// Makes the window the active one and waits until it is shown.
void activate(QWidget* w);
// Puts the cursor into the field, selects its text and types the new text over it.
void retype(QLineEdit* e, const QString& text);
// Answers the next popup menu (a QMenu run with exec) by triggering its entry `text`; the menu
// is closed without a choice when it has no such entry. Call it just before the popup opens.
void choosePopupEntry(const QString& text);
// A record with the named fields and values, as a list hands its chosen row back.
QSqlRecord recordOf(const QVariantMap& fields);
// Writes the window to $ROGAL_SHOTS/<name>.png when the variable names a directory.
void shot(QWidget* w, const QString& name);

// While it lives the message boxes are recorded ("title|text") instead of shown, and questions
// are answered with `answer` (true: OK).
class MessageBoxes {
public:
    explicit MessageBoxes(bool answer = true);
    ~MessageBoxes();
    MessageBoxes(const MessageBoxes&) = delete;
    MessageBoxes& operator=(const MessageBoxes&) = delete;
    QStringList shown;
    bool answer;
};

}  // namespace test_support
