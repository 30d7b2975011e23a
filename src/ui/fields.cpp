#include "ui/fields.h"

#include "base/helpers.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRegularExpressionValidator>
#include <QTextEdit>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace ui {

void upperCase(QLineEdit* edit) {
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString& t) {
        const QString up = t.toUpper();
        if (up == t) return;
        const int pos = edit->cursorPosition();
        edit->setText(up);
        edit->setCursorPosition(pos);
    });
}

bool isTypeAheadChar(QChar c) {
    static const QString extra = u"ąćęłńóśźżĄĆĘŁŃÓŚŹŻ!@#$%^&*()-+:;,./= "_s;
    const char16_t u = c.unicode();
    return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') || extra.contains(c);
}

namespace {

class TypeAhead : public QObject {
public:
    TypeAhead(QAbstractItemView* grid, QLineEdit* search) : QObject(grid), search_(search) {}

protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() != QEvent::KeyPress) return QObject::eventFilter(watched, e);
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
        if (k->key() == Qt::Key_Backspace) {
            QString t = search_->text();
            if (!t.isEmpty()) {
                t.chop(1);
                search_->setText(t);
            }
            return true;
        }
        const QString text = k->text();
        if (text.size() != 1 || !isTypeAheadChar(text.at(0))) return false;
        const int max = search_->maxLength();
        if (search_->text().size() < max) search_->setText(search_->text() + text);
        return true;
    }

private:
    QLineEdit* search_;
};

// In the search edit, the keys that move in a list move in the grid.
class SearchNavigation : public QObject {
public:
    SearchNavigation(QLineEdit* search, QAbstractItemView* grid) : QObject(search), grid_(grid) {}

protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() != QEvent::KeyPress) return QObject::eventFilter(watched, e);
        auto* k = static_cast<QKeyEvent*>(e);
        switch (k->key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            grid_->setFocus(Qt::OtherFocusReason);
            QCoreApplication::sendEvent(grid_, e);
            return true;
        default: return false;
        }
    }

private:
    QAbstractItemView* grid_;
};

// Entering a field by keys or by mouse selects its text, so typing replaces it.
class SelectOnFocus : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() == QEvent::FocusIn) {
            auto* edit = static_cast<QLineEdit*>(watched);
            QTimer::singleShot(0, edit, [edit] {
                if (edit->hasFocus()) edit->selectAll();
            });
        }
        return QObject::eventFilter(watched, e);
    }
};

// The override of an editing key, sent to the focused text field before any shortcut, is
// accepted for it: no shortcut runs and the key press goes to the field.
class EditingKeys : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() != QEvent::ShortcutOverride || !isTextField(watched)) return false;
        auto* k = static_cast<QKeyEvent*>(e);
        for (const QKeySequence::StandardKey key : {QKeySequence::SelectAll, QKeySequence::Copy, QKeySequence::Cut,
                                                    QKeySequence::Paste, QKeySequence::Undo, QKeySequence::Redo})
            if (k->matches(key)) {
                e->accept();
                return true;
            }
        return false;
    }

private:
    static bool isTextField(QObject* o) {
        return qobject_cast<QLineEdit*>(o) || qobject_cast<QAbstractSpinBox*>(o) || qobject_cast<QTextEdit*>(o) ||
               qobject_cast<QPlainTextEdit*>(o);
    }
};

}  // namespace

void keepEditingKeysInTextFields() {
    static QPointer<EditingKeys> installed;
    if (installed || !QCoreApplication::instance()) return;
    installed = new EditingKeys(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(installed);
}

void selectAllOnFocus(QLineEdit* edit) { edit->installEventFilter(new SelectOnFocus(edit)); }

void installTypeAhead(QAbstractItemView* grid, QLineEdit* search) {
    search->setFocusPolicy(Qt::ClickFocus);
    grid->installEventFilter(new TypeAhead(grid, search));
    search->installEventFilter(new SearchNavigation(search, grid));
}

QLineEdit* numberEdit(QWidget* parent, int width, int decimals, bool negative) {
    auto* e = new QLineEdit(parent);
    const int whole = std::max(1, width - (decimals > 0 ? decimals + 1 : 0) - (negative ? 1 : 0));
    QString pattern = (negative ? u"-?"_s : QString()) + u"\\d{0,%1}"_s.arg(whole);
    if (decimals > 0) pattern += u"([.,]\\d{0,%1})?"_s.arg(decimals);
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), e));
    selectAllOnFocus(e);
    e->setAlignment(Qt::AlignRight);
    e->setMaxLength(width);
    return e;
}

double numberValue(const QLineEdit* edit) {
    QString t = edit->text().trimmed();
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    return t.toDouble();  // empty or a lone sign: 0
}

void setNumber(QLineEdit* edit, double value, int decimals, int minDecimals) {
    QString t = base::formatFixed(value, std::max(0, decimals));
    if (minDecimals >= 0 && decimals > minDecimals) {
        const qsizetype point = t.indexOf(QLatin1Char('.'));
        while (point >= 0 && t.size() - point - 1 > static_cast<qsizetype>(minDecimals) && t.endsWith(QLatin1Char('0'))) t.chop(1);
        if (t.endsWith(QLatin1Char('.'))) t.chop(1);
    }
    edit->setText(t);
}

QLineEdit* shownField(QWidget* parent, const QString& objectName, const QString& text) {
    auto* e = new QLineEdit(text, parent);
    e->setObjectName(objectName);
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    return e;
}

}  // namespace ui
