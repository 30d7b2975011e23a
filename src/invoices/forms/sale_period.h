#pragma once
// TForma107, "Uzupełnij dane:": the sale period, the issue and due dates of an invoice and the
// automatic filling that follows ("...dane z Dowodów Dostaw" preselected, or "...dane z
// Zamówień"). "F6 - Zapisz" writes the dates into the invoice and hands the filling on;
// "F7 - Anuluj" leaves the filling out.
#include "invoices/invoice.h"
#include "ui/editor_form.h"

class QDateEdit;
class QRadioButton;

class TForma107 : public ui::EditorForm {
    Q_OBJECT
public:
    TForma107(QWidget* parent, invoices::InvoiceEntry& entry);

    invoices::SalePeriod period() const;
    QDateEdit* odField() const { return od_; }
    QDateEdit* doField() const { return do_; }
    QDateEdit* dataWField() const { return dataW_; }
    QDateEdit* terminField() const { return termin_; }
    QRadioButton* notesOption() const { return notes_; }
    QRadioButton* ordersOption() const { return orders_; }

Q_SIGNALS:
    // The dates were written; the form fills the invoice as chosen.
    void periodSet(invoices::AutoFill fill);

protected:
    bool save() override;

private:
    invoices::InvoiceEntry& entry_;
    QDateEdit* od_ = nullptr;
    QDateEdit* do_ = nullptr;
    QDateEdit* dataW_ = nullptr;
    QDateEdit* termin_ = nullptr;
    QRadioButton* notes_ = nullptr;
    QRadioButton* orders_ = nullptr;
};
