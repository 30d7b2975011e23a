#pragma once
// The message boxes every form uses: the general error box of a failed operation,
// information and warnings, and the OK/Cancel question with an upper-case title.
#include <QString>

class QWidget;
namespace store {
class DbError;
}

namespace ui {

// "UWAGA - nastąpił wyjątek (błąd) !!!" followed by the error text.
void showException(QWidget* parent, const store::DbError& e);
void showException(QWidget* parent, const QString& text);
void info(QWidget* parent, const QString& text, const QString& title = QStringLiteral("Informacja"));
void warning(QWidget* parent, const QString& text, const QString& title = QStringLiteral("UWAGA !!!"));
// OK/Cancel; true for OK.
bool question(QWidget* parent, const QString& text, const QString& title = QStringLiteral("UWAGA !!!"));

}  // namespace ui
