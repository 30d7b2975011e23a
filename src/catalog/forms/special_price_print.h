#pragma once
// TForma139, "Opcje wydruku cennika": what the price list prints (special prices only, with the
// rest of the products, or the catalogue prices alone), the contractor's data and the kinds.
#include "catalog/special_prices.h"
#include "ui/form.h"

#include <array>

class QCheckBox;
class QRadioButton;

class TForma139 : public ui::Form {
    Q_OBJECT
public:
    // nrKontrah: the contractor shown in the special price list, 0 for none.
    TForma139(QWidget* parent, qint64 nrKontrah);

    // The options as chosen now.
    catalog::PriceListOptions options() const;
    // F2: fills the price list and opens the print dialog (kind 0) over this window.
    void drukuj();

    QRadioButton* choiceButton(int choice) const;  // 1..3
    QCheckBox* contractorBox() const { return kontrahent_; }
    // The kind boxes in the order G, S, P, O, T.
    QCheckBox* kindBox(QChar rodzaj) const;

private:
    qint64 nrKontrah_;
    std::array<QRadioButton*, 3> choices_{};
    QCheckBox* kontrahent_ = nullptr;
    std::array<QCheckBox*, 5> kinds_{};
};
