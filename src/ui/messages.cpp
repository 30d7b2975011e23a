/*
 * Every message goes through show, which passes the kind, title and text to an installed
 * MessageHandler instead of opening a dialog when one is set. askSavePath likewise defers to an
 * installed SavePathHandler. info, warning, error and question only pick the kind. showException
 * and showRefusal build their text before showing it.
 */
#include "ui/messages.h"

#include "store/errors.h"
#include "ui/whole_texts.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QRegularExpression>
#include <QWidget>

using namespace Qt::StringLiterals;

namespace ui {
namespace {
MessageHandler g_handler;
SavePathHandler g_saveHandler;

// Returns the handler's answer when one is set; otherwise a box of the matching icon.
bool show(QWidget* parent, MessageKind kind, const QString& title, const QString& text) {
    if (g_handler) return g_handler(kind, title, text);
    const QMessageBox::Icon icon = kind == MessageKind::Info      ? QMessageBox::Information
                                   : kind == MessageKind::Warning ? QMessageBox::Warning
                                   : kind == MessageKind::Error   ? QMessageBox::Critical
                                                                  : QMessageBox::Question;
    const bool asks = kind == MessageKind::Question;
    QMessageBox box(icon, title, text, asks ? QMessageBox::Ok | QMessageBox::Cancel : QMessageBox::Ok, parent);
    // A question defaults to Cancel, so pressing Enter declines it.
    box.setDefaultButton(asks ? QMessageBox::Cancel : QMessageBox::Ok);
    fitTitle(box);  // the title whole in its bar, however short the text
    // Anything but a question returns true; a question is true only when OK was pressed.
    return box.exec() == QMessageBox::Ok || !asks;
}
}  // namespace

void setMessageHandler(MessageHandler handler) { g_handler = std::move(handler); }

void setSavePathHandler(SavePathHandler handler) { g_saveHandler = std::move(handler); }

QString askSavePath(QWidget* parent, const QString& title, const QString& suggested, const QString& filter) {
    // The handler gets only the title and suggested name, not the filter; an empty path means
    // cancelled and is returned as empty.
    QString path = g_saveHandler ? g_saveHandler(title, suggested) : QFileDialog::getSaveFileName(parent, title, suggested, filter);
    if (path.isEmpty()) return {};
    // The filter's extension ("*.xlsx") when the name has none.
    const qsizetype star = filter.indexOf(u"*."_s);
    if (star >= 0) {
        const QString ext = filter.mid(star + 1).section(QRegularExpression(u"[ );]"_s), 0, 0);
        if (!ext.isEmpty() && !path.endsWith(ext, Qt::CaseInsensitive) && QFileInfo(path).suffix().isEmpty()) path += ext;
    }
    return path;
}

void showException(QWidget* parent, const store::DbError& e) { showException(parent, e.text()); }

void showException(QWidget* parent, const QString& text) {
    show(parent, MessageKind::Error, u"Błąd"_s, u"UWAGA - nastąpił wyjątek (błąd) !!!\n"_s + text);
}

// A refusal without a title falls back to warning's default title.
void showRefusal(QWidget* parent, const store::Refusal& r) {
    if (r.title.isEmpty())
        warning(parent, r.message());
    else
        warning(parent, r.message(), r.title);
    // The cursor goes to the field the refusal names: the window's widget of that object name.
    if (!parent || r.field.isEmpty()) return;
    // Focus moves only to a visible, enabled widget of the parent's window whose object name is
    // the refusal's field; nothing happens when none matches.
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
