#pragma once
// The totals of a sales document by VAT bucket: for each bucket (3 %, 5 %, 7 %/8 %, 22 %/23 %,
// 0 %, exempt, not subject) its net, VAT and gross, and the document's totals, as the header
// stores them (base::VatTotals). Every document editor shows its totals through it.
#include "base/vat.h"

#include <QGroupBox>
#include <array>

class QLabel;

namespace ui {

class VatTotalsPanel : public QGroupBox {
    Q_OBJECT
public:
    explicit VatTotalsPanel(QWidget* parent = nullptr);

    // Shows the totals; `vvat` chooses the labels of the two main buckets (7/22 or 8/23).
    void setTotals(const base::VatTotals& totals, int vvat);
    const base::VatTotals& totals() const { return totals_; }

    // The shown text of a cell (tests): row 0 net, 1 VAT, 2 gross; column 0..6 the buckets in the
    // order above, 7 the document's totals.
    QString cell(int row, int column) const;
    QString bucketCaption(int column) const;

    static constexpr int kBuckets = 7;

private:
    base::VatTotals totals_{};
    std::array<QLabel*, kBuckets + 1> captions_{};
    std::array<std::array<QLabel*, kBuckets + 1>, 3> cells_{};
};

}  // namespace ui
