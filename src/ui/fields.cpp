/*
 * Builds the forms' input fields and attaches their behaviour: date fields, upper-case text,
 * number fields, read-only display fields and a grid's type-ahead search. The per-widget
 * behaviours are small QObject event filters parented to the widget they watch, so each goes when
 * its widget does. A number field's validator only limits digit counts. The value is read later by
 * numberValue, which matches the same numberShape pattern, takes the negative flag that
 * allowNegative stores as a dynamic property, and throws store::Refusal naming the field.
 * numberSoFar reads the same text without ever refusing.
 */
#include "ui/fields.h"

#include "base/helpers.h"
#include "store/errors.h"
#include "ui/messages.h"

#include <QDateEdit>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QTextEdit>
#include <QTimer>
#include <QValidator>
#include <cmath>

using namespace Qt::StringLiterals;

namespace ui {

QDateEdit* dateEdit(QWidget* parent, const QDate& date) {
    auto* e = new QDateEdit(date, parent);
    e->setDisplayFormat(u"dd-MM-yyyy"_s);
    e->setCalendarPopup(true);
    return e;
}

void upperCase(QLineEdit* edit) {
    // textEdited fires only for user edits, so the setText below does not call this lambda again;
    // the cursor is put back because setText moves it to the end.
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
    // ASCII letters and digits are tested by range, and the Polish letters, punctuation and space
    // through `extra`; Tab, Enter and control characters fail, so they keep their usual role in
    // the grid.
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
        // Ctrl, Alt and Meta combinations go on to the grid and the shortcuts, but Shift is not
        // listed, so capitals are still typed into the search.
        if (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
        if (k->key() == Qt::Key_Backspace) {
            QString t = search_->text();
            if (!t.isEmpty()) {
                t.chop(1);
                search_->setText(t);
            }
            // Backspace is consumed even when the search is empty, so the grid never handles it.
            return true;
        }
        const QString text = k->text();
        // Keys with no text or more than one character (arrows, Page keys, Enter) return false and
        // move in the grid as usual.
        if (text.size() != 1 || !isTypeAheadChar(text.at(0))) return false;
        const int max = search_->maxLength();
        // Once the edit's maxLength is reached, further keys are swallowed without effect; setText
        // emits textChanged, which the list filters on.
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
            // Focus moves first so the grid handles the forwarded key as the focused widget and
            // keeps the cursor afterwards.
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
            // The zero-delay timer runs after the focus change is fully handled, so a click's own
            // cursor placement does not undo the selection; the hasFocus check skips it when focus
            // has already moved on, and the timer's context object drops the call if the edit is
            // deleted.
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
        // Qt sends ShortcutOverride to the focus widget before looking up shortcuts; accepting it
        // delivers the key as a normal KeyPress instead of firing the window's shortcut.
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
        // QAbstractSpinBox also covers the date fields made by dateEdit.
        return qobject_cast<QLineEdit*>(o) || qobject_cast<QAbstractSpinBox*>(o) || qobject_cast<QTextEdit*>(o) ||
               qobject_cast<QPlainTextEdit*>(o);
    }
};

}  // namespace

void keepEditingKeysInTextFields() {
    static QPointer<EditingKeys> installed;
    // The static QPointer makes repeated calls do nothing, and it clears itself if the application
    // object is destroyed.
    if (installed || !QCoreApplication::instance()) return;
    installed = new EditingKeys(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(installed);
}

void selectAllOnFocus(QLineEdit* edit) { edit->installEventFilter(new SelectOnFocus(edit)); }

void installTypeAhead(QAbstractItemView* grid, QLineEdit* search) {
    // ClickFocus keeps Tab from stopping in the search edit.
    search->setFocusPolicy(Qt::ClickFocus);
    grid->installEventFilter(new TypeAhead(grid, search));
    search->installEventFilter(new SearchNavigation(search, grid));
}

namespace {

const char* const kNegativeProperty = "rogal_ujemne";

// A number as a number field holds it: a sign, digits, one decimal separator and digits.
const QRegularExpression& numberShape() {
    // Group 1 is the sign, group 2 the whole digits, group 3 the decimals after "." or ","; for
    // example " -12,5 " gives "-", "12" and "5", and an empty text matches with all groups empty.
    static const QRegularExpression shape(u"^\\s*(-?)(\\d*)(?:[.,](\\d*))?\\s*$"_s);
    return shape;
}

// Refuses a keystroke only when the number would no longer fit its column (too many whole
// digits or decimals); any other text stays as typed for numberValue to refuse with a message.
class NumberValidator : public QValidator {
public:
    NumberValidator(int whole, int decimals, QObject* parent) : QValidator(parent), whole_(whole), decimals_(decimals) {}
    State validate(QString& input, int&) const override {
        const QRegularExpressionMatch m = numberShape().match(input);
        // Text that does not match (for example "12a") is let through, so numberValue can refuse
        // it with a message rather than the keystroke vanishing.
        if (!m.hasMatch()) return Acceptable;
        if (m.capturedLength(2) > whole_) return Invalid;
        if (m.capturedLength(3) > decimals_) return Invalid;
        // A separator with nothing after it still starts group 3, so with no decimals even "12,"
        // is refused.
        if (decimals_ == 0 && m.capturedStart(3) >= 0) return Invalid;
        return Acceptable;
    }

private:
    int whole_;
    int decimals_;
};

QString fieldName(const QLineEdit* edit) {
    if (edit->objectName().isEmpty()) {
        // The refusal finds the field by its name; a field made without one gets one here.
        const_cast<QLineEdit*>(edit)->setObjectName(u"liczba_%1"_s.arg(reinterpret_cast<quintptr>(edit), 0, 16));
    }
    return edit->objectName();
}

}  // namespace

QLineEdit* numberEdit(QWidget* parent, int width, int decimals, bool negative) {
    auto* e = new QLineEdit(parent);
    // Whole digits are the width less the decimals and their separator, less one place for a minus
    // sign; width 10, 2 decimals, negative gives 10 - 3 - 1 = 6, and width 3 with 2 decimals is
    // held at 1.
    const int whole = std::max(1, width - (decimals > 0 ? decimals + 1 : 0) - (negative ? 1 : 0));
    e->setValidator(new NumberValidator(whole, std::max(0, decimals), e));
    allowNegative(e, negative);
    selectAllOnFocus(e);
    e->setAlignment(Qt::AlignRight);
    e->setMaxLength(width);
    return e;
}

void digitsOnly(QLineEdit* edit) {
    // The validator matches the whole text, so only 0 to maxLength digits pass; maxLength must be
    // set before this call, or the field's default limit is used.
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(u"\\d{0,%1}"_s.arg(std::max(1, edit->maxLength()))), edit));
}

void allowNegative(QLineEdit* edit, bool negative) { edit->setProperty(kNegativeProperty, negative); }

QString notANumberMessage(const QString& typed) {
    return u"Wpisana wartość \"%1\" nie jest liczbą !!!\nProszę wpisać samą liczbę, np. 12,50."_s.arg(typed);
}

double numberValue(const QLineEdit* edit) {
    const QString typed = edit->text().trimmed();
    if (typed.isEmpty()) return 0;
    const QRegularExpressionMatch m = numberShape().match(typed);
    // At least one digit is required on either side of the separator, so "-" or "," alone is
    // refused while ",5" reads 0.5.
    bool ok = m.hasMatch() && (m.capturedLength(2) > 0 || m.capturedLength(3) > 0);
    double v = 0;
    if (ok) v = QString(typed).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    if (!ok || !std::isfinite(v)) throw store::Refusal(notANumberMessage(typed), fieldName(edit));
    // "-0" reads as -0.0, which is not below zero, so it passes even in a field without the
    // negative flag.
    if (v < 0 && !edit->property(kNegativeProperty).toBool())
        throw store::Refusal(QString::fromUtf8(kMsgWartoscUjemna), fieldName(edit));
    return v;
}

double numberSoFar(const QLineEdit* edit) {
    // There is no shape check here, so "1e3" reads 1000 while numberValue refuses it.
    QString t = edit->text().trimmed();
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double v = t.toDouble(&ok);
    return ok && std::isfinite(v) ? v : 0;
}

bool confirmZeroQuantity(QWidget* parent, QWidget* field) {
    if (question(parent, QString::fromUtf8(kMsgZerowaIlosc), u"UWAGA !!!"_s)) return true;
    if (field) {
        field->setFocus(Qt::OtherFocusReason);
        // Only a line edit has its text selected; other widgets just get the focus back.
        if (auto* e = qobject_cast<QLineEdit*>(field)) e->selectAll();
    }
    return false;
}

void setNumber(QLineEdit* edit, double value, int decimals, int minDecimals) {
    QString t = base::formatFixed(value, std::max(0, decimals));
    if (minDecimals >= 0 && decimals > minDecimals) {
        const qsizetype point = t.indexOf(QLatin1Char('.'));
        while (point >= 0 && t.size() - point - 1 > static_cast<qsizetype>(minDecimals) && t.endsWith(QLatin1Char('0'))) t.chop(1);
        // A dot is left at the end only when minDecimals is 0, as with "2.0000" trimmed to "2.".
        if (t.endsWith(QLatin1Char('.'))) t.chop(1);
    }
    edit->setText(t);
}

QLineEdit* shownField(QWidget* parent, const QString& objectName, const QString& text) {
    auto* e = new QLineEdit(text, parent);
    e->setObjectName(objectName);
    e->setReadOnly(true);
    // NoFocus keeps the field out of both Tab order and click focus.
    e->setFocusPolicy(Qt::NoFocus);
    return e;
}

}  // namespace ui
