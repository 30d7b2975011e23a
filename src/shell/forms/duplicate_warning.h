#pragma once
// TForma149, "UWAGA !!!": the number an invoice would print already exists; shows the type, the
// series and the number by the numbering, lets the user change the series counter and save again.
#include "base/numbering.h"
#include "ui/form.h"

#include <functional>

class QLineEdit;

class TForma149 : public ui::Form {
    Q_OBJECT
public:
    // The invoice form opens it with the refused number; onSave runs the invoice form's save
    // again after "F6 - Zapisz" has closed the warning.
    TForma149(QWidget* invoiceForm, const base::DuplicateInvoiceNumber& duplicate, std::function<void()> onSave);

    // Opens the warning window-modally over the invoice form (which is disabled until it closes).
    static TForma149* pokaz(QWidget* invoiceForm, const base::DuplicateInvoiceNumber& duplicate,
                            std::function<void()> onSave);

    QLineEdit* typ() const { return typ_; }
    QLineEdit* separator() const { return separator_; }
    QLineEdit* numer() const { return numer_; }

private:
    void openSeries();
    void rebuildNumber();

    QString typText_;
    QString separatorText_;
    QDate issued_;
    std::function<void()> onSave_;
    QLineEdit* typ_ = nullptr;
    QLineEdit* separator_ = nullptr;
    QLineEdit* numer_ = nullptr;
};
