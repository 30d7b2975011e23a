#pragma once
// TForm24 "Zestawienie: Sprzedaż pieczywa:" in its three modes (delivery notes, invoices, releases)
// and TfSumZest / TfSumZest2, the summed sales of two sources.
#include "reports/sales_summary.h"
#include "ui/form.h"

class QCheckBox;
class QDateEdit;
class QLineEdit;
class QRadioButton;

namespace reports {
class CodeListBox;
}

namespace reports {

class TForm24 : public ui::Form {
    Q_OBJECT
public:
    TForm24(SummarySource source, QWidget* parent = nullptr);
    // The request the fields make; store::Refusal for a product list the form refuses.
    SummaryRequest request() const;

    QLineEdit* numer() const { return numer_; }
    QLineEdit* nazwa() const { return nazwa_; }
    QDateEdit* od() const { return od_; }
    QDateEdit* to() const { return do_; }
    QCheckBox* byMass() const { return mass_; }
    CodeListBox* products() const { return products_; }

private:
    void chooseContractor();
    SummarySource source_;
    QLineEdit* numer_ = nullptr;
    QLineEdit* nazwa_ = nullptr;
    QDateEdit* od_ = nullptr;
    QDateEdit* do_ = nullptr;
    QCheckBox* mass_ = nullptr;
    CodeListBox* products_ = nullptr;
};

class TfSumZest : public ui::Form {
    Q_OBJECT
public:
    TfSumZest(SummedKind kind, QWidget* parent = nullptr);
    QDateEdit* od() const { return od_; }
    QDateEdit* to() const { return do_; }

private:
    QDateEdit* od_ = nullptr;
    QDateEdit* do_ = nullptr;
};

}  // namespace reports
