#pragma once
// The base of every editor: "F6 - Zapisz" saves and closes when save() succeeds,
// "F7 - Anuluj" discards and closes.
//
// Column-bound fields: an editor of a table's row makes its fields for the columns of that table
// (setColumnTable, then textField / numberField, or bindField for a combo box or a button). A
// bound field is named after its column, holds no more than the column's width (and decimals),
// and is found again by the column's name: values are read back by column (text, number), and a
// refusal of the rules names its column, so refuse() shows the message and puts the cursor on
// that field.
#include "store/errors.h"
#include "store/aliases.h"
#include "ui/form.h"

#include <QHBoxLayout>
#include <QHash>
#include <QStringList>
#include <optional>

class QLineEdit;

namespace ui {

class EditorForm : public Form {
    Q_OBJECT
public:
    explicit EditorForm(QWidget* parent = nullptr, const QString& title = {});
    QPushButton* saveButton() const { return save_; }
    QPushButton* cancelButton() const { return cancel_; }

    // The field bound to a column (case does not matter); nullptr when none is.
    QWidget* fieldOf(const QString& column) const;
    // The line edit of a bound text or number field; nullptr for other fields.
    QLineEdit* edit(const QString& column) const;
    // The columns of the bound text and number fields, in the order they were made.
    QStringList boundColumns() const { return order_; }
    bool isNumberField(const QString& column) const;

    // What a bound field holds: its text as typed; a number field's value ("," read as ".", an
    // empty field is 0), or the exact value written by setComputed while the user has not
    // typed into the field since.
    QString text(const QString& column) const;
    double number(const QString& column) const;
    // Writes a computed value into a number field with its column's decimals (down to the
    // field's minimum decimals), keeping the exact value for number().
    void setComputed(const QString& column, double value);

    // Shows a refusal in the warning box ("UWAGA !!!" or its own title) and puts the cursor on
    // the field of the column it names (the whole text selected), when there is one.
    void refuse(const QString& message, const QString& column = {}, const QString& title = {});
    void refuse(const store::Refusal& r) { refuse(r.message(), r.field, r.title); }
    void focusField(const QString& column);

protected:
    // Checks and saves; shows its own refusal messages (refuse) and returns false to keep the
    // editor open. A DbError shows the general error box and keeps the editor open.
    virtual bool save() = 0;
    virtual void cancel() { reject(); }

    // The catalogue table whose columns the bound fields edit; the width and decimals of a
    // column of it (0 when unknown).
    void setColumnTable(store::Alias alias, const QString& table);
    int fieldWidth(const QString& column) const;
    int fieldDecimals(const QString& column) const;

    // A text field of a column with its value; read-only fields take no focus.
    QLineEdit* textField(const QString& column, const QString& value, bool readOnly = false);
    // A number field of a column (see ui::numberEdit) with its value (an invalid or null value
    // leaves it empty), shown with at least minDecimals decimals and at most the column's.
    QLineEdit* numberField(const QString& column, const QVariant& value, int minDecimals = 0, bool negative = false,
                           bool readOnly = false);
    // Binds another widget (a combo box, a check box, the button of a chooser) to a column, so
    // that a refusal of that column puts the cursor on it.
    void bindField(const QString& column, QWidget* field);

private:
    struct Bound {
        QWidget* widget = nullptr;
        QLineEdit* edit = nullptr;
        int decimals = -1;  // -1: a text field
        int minDecimals = 0;
        std::optional<double> exact;  // a computed value not retyped since
    };
    Bound* bound(const QString& column);
    const Bound* bound(const QString& column) const;

    QPushButton* save_ = nullptr;
    QPushButton* cancel_ = nullptr;
    store::Alias alias_ = store::Alias::Tarn;
    QString table_;
    QHash<QString, Bound> fields_;  // by lower-case column name
    QStringList order_;
};

}  // namespace ui
