/*
 * Declares TForm32, the VAT register dialog, and exposes its widgets through accessors. bySeries()
 * and series() return null in purchase mode, and purchaseKind() returns null in sales mode.
 */
#pragma once
// TForm32: the sales VAT register (rejestrvat.txt) or the purchase VAT register (rejzakupvat.txt)
// of a period.
#include "reports/vat_register.h"
#include "ui/form.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QRadioButton;

namespace reports {

class TForm32 : public ui::Form {
    Q_OBJECT
public:
    TForm32(RegisterMode mode, QWidget* parent = nullptr);
    RegisterRequest request() const;

    QDateEdit* od() const { return od_; }
    QDateEdit* to() const { return do_; }
    // i is 1-based and must be 1, 2 or 3: choice(1) is the first radio button, and any other value
    // indexes outside choices_.
    QRadioButton* choice(int i) const { return choices_[i - 1]; }
    QCheckBox* onlyTotals() const { return onlyTotals_; }
    QCheckBox* descending() const { return descending_; }
    QCheckBox* bySeries() const { return bySeries_; }
    QComboBox* series() const { return series_; }
    QComboBox* purchaseKind() const { return kind_; }

private:
    RegisterMode mode_;
    QDateEdit* od_ = nullptr;
    QDateEdit* do_ = nullptr;
    QRadioButton* choices_[3]{};
    QCheckBox* onlyTotals_ = nullptr;
    QCheckBox* descending_ = nullptr;
    QCheckBox* bySeries_ = nullptr;
    QComboBox* series_ = nullptr;
    QComboBox* kind_ = nullptr;
};

}  // namespace reports
