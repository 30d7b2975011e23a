#pragma once
// The message boxes every form uses: the general error box of a failed operation,
// information and warnings, and the OK/Cancel question with an upper-case title.
// Tests replace the boxes by a handler that records them and answers questions.
#include <QString>
#include <functional>

class QWidget;
namespace store {
class DbError;
class Refusal;
}

namespace ui {

enum class MessageKind { Info, Warning, Error, Question };

// "UWAGA - nastąpił wyjątek (błąd) !!!" followed by the error text.
void showException(QWidget* parent, const store::DbError& e);
void showException(QWidget* parent, const QString& text);
void info(QWidget* parent, const QString& text, const QString& title = QStringLiteral("Informacja"));
void warning(QWidget* parent, const QString& text, const QString& title = QStringLiteral("UWAGA !!!"));
void error(QWidget* parent, const QString& text, const QString& title = QStringLiteral("Błąd"));
// A refused input: its text as a warning, under its own caption when it has one; then the cursor
// in the field it names (the widget of the window whose object name is the field).
void showRefusal(QWidget* parent, const store::Refusal& r);
// OK/Cancel; true for OK.
bool question(QWidget* parent, const QString& text, const QString& title = QStringLiteral("UWAGA !!!"));

// Replaces the boxes (tests); the handler's result answers questions. An empty handler restores the boxes.
using MessageHandler = std::function<bool(MessageKind, const QString& title, const QString& text)>;
void setMessageHandler(MessageHandler handler);

// Asks where to save a file: the save dialog, opened at `suggested` (a folder and a file name),
// showing the files of `filter` ("Skoroszyt (*.xlsx)"); a name typed without the filter's
// extension gets it. Empty when the user gives up. Tests answer through the handler instead
// (it gets the title and the suggestion and returns the path); an empty handler restores the
// dialog.
QString askSavePath(QWidget* parent, const QString& title, const QString& suggested, const QString& filter);
using SavePathHandler = std::function<QString(const QString& title, const QString& suggested)>;
void setSavePathHandler(SavePathHandler handler);

}  // namespace ui
