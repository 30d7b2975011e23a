#include "ui/messages.h"

#include "store/errors.h"

#include <QMessageBox>

namespace ui {

void showException(QWidget* parent, const store::DbError& e) { showException(parent, e.text()); }

void showException(QWidget* parent, const QString& text) {
    QMessageBox::critical(parent, QStringLiteral("Błąd"), QStringLiteral("UWAGA - nastąpił wyjątek (błąd) !!!\n") + text);
}

void info(QWidget* parent, const QString& text, const QString& title) { QMessageBox::information(parent, title, text); }

void warning(QWidget* parent, const QString& text, const QString& title) { QMessageBox::warning(parent, title, text); }

bool question(QWidget* parent, const QString& text, const QString& title) {
    return QMessageBox::question(parent, title, text, QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Cancel) ==
           QMessageBox::Ok;
}

}  // namespace ui
