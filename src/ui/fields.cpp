#include "ui/fields.h"

#include "shell/helpers.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QTimer>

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
    static const QString extra = QStringLiteral("ąćęłńóśźżĄĆĘŁŃÓŚŹŻ!@#$%^&*()-+:;,./= ");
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

}  // namespace

void selectAllOnFocus(QLineEdit* edit) { edit->installEventFilter(new SelectOnFocus(edit)); }

void installTypeAhead(QAbstractItemView* grid, QLineEdit* search) {
    search->setFocusPolicy(Qt::ClickFocus);
    grid->installEventFilter(new TypeAhead(grid, search));
    search->installEventFilter(new SearchNavigation(search, grid));
}

QLineEdit* numberEdit(QWidget* parent, int width, int decimals, bool negative) {
    auto* e = new QLineEdit(parent);
    const int whole = std::max(1, width - (decimals > 0 ? decimals + 1 : 0) - (negative ? 1 : 0));
    QString pattern = (negative ? QStringLiteral("-?") : QString()) + QStringLiteral("\\d{0,%1}").arg(whole);
    if (decimals > 0) pattern += QStringLiteral("([.,]\\d{0,%1})?").arg(decimals);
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
    QString t = shell::formatFixed(value, std::max(0, decimals));
    if (minDecimals >= 0 && decimals > minDecimals) {
        const qsizetype point = t.indexOf(QLatin1Char('.'));
        while (point >= 0 && t.size() - point - 1 > static_cast<qsizetype>(minDecimals) && t.endsWith(QLatin1Char('0'))) t.chop(1);
        if (t.endsWith(QLatin1Char('.'))) t.chop(1);
    }
    edit->setText(t);
}

}  // namespace ui
