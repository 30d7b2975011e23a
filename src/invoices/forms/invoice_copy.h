#pragma once
// TfKopiowanieVAT, "Kopiowanie Faktur VAT": copies a range of the register's invoices into new
// invoices dated the working date ("..od numeru:" ... "..do numeru:", by printed number in
// internal-number order). "F6 - Wykonaj" copies and closes; "F7 - Anuluj" closes.
#include "invoices/invoices.h"
#include "ui/form.h"

#include <vector>

class QComboBox;
class QGroupBox;
class QRadioButton;

class TfKopiowanieVAT : public ui::Form {
    Q_OBJECT
public:
    explicit TfKopiowanieVAT(QWidget* parent);

    QRadioButton* rangeOption() const { return range_; }
    QComboBox* fromField() const { return from_; }
    QComboBox* toField() const { return to_; }
    QPushButton* runButton() const { return run_; }
    // What the last run did (tests).
    const invoices::CopyResult& result() const { return result_; }

private:
    void run();
    const invoices::CopySource* sourceOf(const QString& nrStr) const;

    std::vector<invoices::CopySource> sources_;
    invoices::CopyResult result_;
    QRadioButton* range_ = nullptr;
    QGroupBox* panel_ = nullptr;
    QComboBox* from_ = nullptr;
    QComboBox* to_ = nullptr;
    QPushButton* run_ = nullptr;
};
