#include "ui/messages.h"

#include "store/errors.h"

#include <QMessageBox>
#include <QWidget>

using namespace Qt::StringLiterals;

namespace ui {
namespace {
MessageHandler g_handler;

bool show(QWidget* parent, MessageKind kind, const QString& title, const QString& text) {
    if (g_handler) return g_handler(kind, title, text);
    switch (kind) {
    case MessageKind::Info: QMessageBox::information(parent, title, text); return true;
    case MessageKind::Warning: QMessageBox::warning(parent, title, text); return true;
    case MessageKind::Error: QMessageBox::critical(parent, title, text); return true;
    case MessageKind::Question:
        return QMessageBox::question(parent, title, text, QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Cancel) ==
               QMessageBox::Ok;
    }
    return false;
}
}  // namespace

void setMessageHandler(MessageHandler handler) { g_handler = std::move(handler); }

void showException(QWidget* parent, const store::DbError& e) { showException(parent, e.text()); }

void showException(QWidget* parent, const QString& text) {
    show(parent, MessageKind::Error, u"Błąd"_s, u"UWAGA - nastąpił wyjątek (błąd) !!!\n"_s + text);
}

void showRefusal(QWidget* parent, const store::Refusal& r) {
    if (r.title.isEmpty())
        warning(parent, r.message());
    else
        warning(parent, r.message(), r.title);
    // The cursor goes to the field the refusal names: the window's widget of that object name.
    if (!parent || r.field.isEmpty()) return;
    if (auto* field = parent->window()->findChild<QWidget*>(r.field); field && field->isVisible() && field->isEnabled())
        field->setFocus(Qt::OtherFocusReason);
}

void info(QWidget* parent, const QString& text, const QString& title) { show(parent, MessageKind::Info, title, text); }
void warning(QWidget* parent, const QString& text, const QString& title) { show(parent, MessageKind::Warning, title, text); }
void error(QWidget* parent, const QString& text, const QString& title) { show(parent, MessageKind::Error, title, text); }
bool question(QWidget* parent, const QString& text, const QString& title) {
    return show(parent, MessageKind::Question, title, text);
}

}  // namespace ui
