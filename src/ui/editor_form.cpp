/*
 * Builds the base editor form with F6/F7 and binds its fields to catalogue columns by lower-cased
 * name. setColumnTable must come before the field makers, since the column's width and decimals
 * are read when a field is made. Each field gets a Bound entry: text and number fields carry their
 * line edit, while bindField only records a widget to focus. A number field keeps the exact value
 * written by setComputed until its text changes again, so number() returns that value rather than
 * the rounded text.
 */
#include "ui/editor_form.h"

#include "store/catalogue.h"
#include "ui/fields.h"
#include "ui/messages.h"

#include <QLineEdit>
#include <QPushButton>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace ui {

EditorForm::EditorForm(QWidget* parent, const QString& title) : Form(parent, title) {
    // The stretch goes before the buttons, so save and cancel sit after the free space of the key
    // bar.
    keyBar()->addStretch();
    save_ = addKeyButton(u"F6 - Zapisz"_s, QKeySequence(Qt::Key_F6), [this] {
        if (save()) accept();
    });
    cancel_ = addKeyButton(u"F7 - Anuluj"_s, QKeySequence(Qt::Key_F7), [this] { cancel(); });
}

void EditorForm::setColumnTable(store::Alias alias, const QString& table) {
    alias_ = alias;
    table_ = table;
}

int EditorForm::fieldWidth(const QString& column) const {
    // No table set, an unknown table or an unknown column all give 0.
    const store::Table* t = table_.isEmpty() ? nullptr : store::findTable(alias_, table_);
    const store::Column* c = t ? t->column(column) : nullptr;
    return c ? c->width : 0;
}

int EditorForm::fieldDecimals(const QString& column) const {
    const store::Table* t = table_.isEmpty() ? nullptr : store::findTable(alias_, table_);
    const store::Column* c = t ? t->column(column) : nullptr;
    return c ? c->decimals : 0;
}

EditorForm::Bound* EditorForm::bound(const QString& column) {
    // Keys are stored lower-cased, so the lookup ignores case.
    const auto it = fields_.find(column.toLower());
    return it == fields_.end() ? nullptr : &it.value();
}

const EditorForm::Bound* EditorForm::bound(const QString& column) const {
    const auto it = fields_.constFind(column.toLower());
    return it == fields_.cend() ? nullptr : &it.value();
}

QLineEdit* EditorForm::textField(const QString& column, const QString& value, bool readOnly) {
    auto* e = new QLineEdit(this);
    e->setObjectName(column);
    if (const int w = fieldWidth(column); w > 0) e->setMaxLength(w);
    e->setText(value);
    e->setCursorPosition(0);
    e->setReadOnly(readOnly);
    if (readOnly) e->setFocusPolicy(Qt::NoFocus);
    // Decimals -1 marks a text field, so isNumberField is false for it.
    fields_.insert(column.toLower(), Bound{e, e, -1, 0, std::nullopt});
    order_.append(column);
    return e;
}

QLineEdit* EditorForm::numberField(const QString& column, const QVariant& value, int minDecimals, bool negative,
                                   bool readOnly) {
    // Example: minDecimals 2 with a 4-decimal column shows 2 decimals; with a 0-decimal column, 0.
    const int width = std::max(1, fieldWidth(column));
    const int decimals = fieldDecimals(column);
    const int shown = std::min(minDecimals, decimals);
    QLineEdit* e = numberEdit(this, width, decimals, negative);
    e->setObjectName(column);
    const int digit = fontMetrics().horizontalAdvance(QLatin1Char('0'));
    // Example: width 8 with 7-pixel digits gives at most 7*10+12 = 82 px and at least 7*9+12 = 75;
    // the minimum stops growing at 10 digits.
    e->setMaximumWidth(digit * (width + 2) + 12);
    e->setMinimumWidth(digit * std::min(width + 1, 10) + 12);
    Bound b{e, e, decimals, shown, std::nullopt};
    // An empty column shows an empty field (a new record), so what is typed is all there is.
    if (value.isValid() && !value.isNull()) {
        setNumber(e, value.toDouble(), decimals, shown);
        // Keeps the full value, since the text holds it only to the shown decimals.
        b.exact = value.toDouble();
    }
    e->setReadOnly(readOnly);
    if (readOnly) e->setFocusPolicy(Qt::NoFocus);
    fields_.insert(column.toLower(), b);
    order_.append(column);
    // Any other text than the one setComputed wrote (typed or set) is read as it stands.
    connect(e, &QLineEdit::textChanged, this, [this, column] {
        if (Bound* f = bound(column)) f->exact.reset();
    });
    return e;
}

void EditorForm::bindField(const QString& column, QWidget* field) {
    // An existing field keeps its line edit for reading values; only the widget that takes the
    // focus changes.
    if (Bound* f = bound(column)) {
        f->widget = field;
        return;
    }
    // A widget bound alone has no line edit, so text() and number() give empty and 0, and it stays
    // out of boundColumns().
    fields_.insert(column.toLower(), Bound{field, nullptr, -1, 0, std::nullopt});
}

QWidget* EditorForm::fieldOf(const QString& column) const {
    const Bound* f = bound(column);
    return f ? f->widget : nullptr;
}

QLineEdit* EditorForm::edit(const QString& column) const {
    const Bound* f = bound(column);
    return f ? f->edit : nullptr;
}

bool EditorForm::isNumberField(const QString& column) const {
    const Bound* f = bound(column);
    return f && f->edit && f->decimals >= 0;
}

QString EditorForm::text(const QString& column) const {
    const Bound* f = bound(column);
    return f && f->edit ? f->edit->text() : QString();
}

double EditorForm::number(const QString& column) const {
    const Bound* f = bound(column);
    if (!f || !f->edit) return 0;
    // A computed value wins over the rounded text until the text changes.
    if (f->exact) return *f->exact;
    return numberValue(f->edit);
}

void EditorForm::setComputed(const QString& column, double value) {
    Bound* f = bound(column);
    if (!f || !f->edit) return;
    // A text field's -1 decimals is written as 0.
    setNumber(f->edit, value, std::max(0, f->decimals), f->minDecimals);
    f->exact = value;  // after the text, whose change drops the exact value
}

void EditorForm::refuse(const QString& message, const QString& column, const QString& title) {
    // With no title of its own, warning's default title is used.
    if (title.isEmpty())
        warning(this, message);
    else
        warning(this, message, title);
    focusField(column);
}

void EditorForm::focusField(const QString& column) {
    // An empty or unbound column moves no focus.
    QWidget* w = column.isEmpty() ? nullptr : fieldOf(column);
    if (!w) return;
    w->setFocus(Qt::OtherFocusReason);
    if (auto* e = qobject_cast<QLineEdit*>(w)) e->selectAll();
}

}  // namespace ui
