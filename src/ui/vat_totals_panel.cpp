/*
 * A group box of labels laid out as a table: column 0 names the rows, and columns 1 to 8 hold the
 * seven buckets and the total. Captions sit on row 0, with net, VAT and gross on rows 1 to 3.
 * setTotals rewrites every caption and cell, and the constructor calls it with empty totals so the
 * panel starts at zeros.
 */
#include "ui/vat_totals_panel.h"

#include "base/helpers.h"

#include <QGridLayout>
#include <QLabel>

using namespace Qt::StringLiterals;

namespace ui {

VatTotalsPanel::VatTotalsPanel(QWidget* parent) : QGroupBox(u" Wartości wg stawek VAT: "_s, parent) {
    setObjectName(u"sumyVat"_s);
    auto* grid = new QGridLayout(this);
    grid->setHorizontalSpacing(14);
    grid->setVerticalSpacing(2);
    const QString rows[] = {u"Netto:"_s, u"VAT:"_s, u"Brutto:"_s};
    for (int r = 0; r < 3; ++r) grid->addWidget(new QLabel(rows[r], this), r + 1, 0);
    for (int c = 0; c <= kBuckets; ++c) {
        auto* cap = new QLabel(this);
        cap->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        QFont f = cap->font();
        f.setBold(true);
        cap->setFont(f);
        captions_[static_cast<size_t>(c)] = cap;
        grid->addWidget(cap, 0, c + 1);
        for (int r = 0; r < 3; ++r) {
            auto* l = new QLabel(this);
            l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            l->setMinimumWidth(fontMetrics().horizontalAdvance(u"0000000.00"_s));
            if (c == kBuckets) l->setFont(f);
            // Names such as suma_2_7 (the gross of the total column) let a cell be found by its
            // object name.
            l->setObjectName(u"suma_%1_%2"_s.arg(r).arg(c));
            cells_[static_cast<size_t>(r)][static_cast<size_t>(c)] = l;
            grid->addWidget(l, r + 1, c + 1);
        }
    }
    // The empty column after the last bucket takes the spare width, which keeps the figures packed
    // to the left.
    grid->setColumnStretch(kBuckets + 2, 1);
    setTotals({}, 0);
}

void VatTotalsPanel::setTotals(const base::VatTotals& t, int vvat) {
    totals_ = t;
    const base::VatRates rates = base::VatRates::of(vvat);
    const QString caps[] = {u"3 %"_s,           u"5 %"_s, u"%1 %"_s.arg(rates.r07), u"%1 %"_s.arg(rates.r22),
                            u"0 %"_s,           u"ZW"_s,  u"N"_s,                   u"Razem"_s};
    const double net[] = {t.nt03, t.nt05, t.nt07, t.nt22, t.nt00, t.ntzw, t.ntn, t.netto};
    // The 0 %, exempt and not-subject buckets carry no VAT.
    const double vat[] = {t.vat3, t.vat5, t.vat7, t.vat22, 0, 0, 0, t.vatTotal()};
    for (size_t c = 0; c <= kBuckets; ++c) {
        captions_[c]->setText(caps[c]);
        // A bucket's gross is its net plus its VAT, so net 100 and VAT 23 give 123.00. The total
        // column shows the stored wartosc instead of a sum.
        const double gross = c == kBuckets ? t.wartosc : net[c] + vat[c];
        cells_[0][c]->setText(base::formatFixed(net[c], 2));
        cells_[1][c]->setText(base::formatFixed(vat[c], 2));
        cells_[2][c]->setText(base::formatFixed(gross, 2));
    }
}

QString VatTotalsPanel::cell(int row, int column) const {
    // at() throws std::out_of_range for a row outside 0..2 or a column outside 0..7.
    return cells_.at(static_cast<size_t>(row)).at(static_cast<size_t>(column))->text();
}

QString VatTotalsPanel::bucketCaption(int column) const { return captions_.at(static_cast<size_t>(column))->text(); }

}  // namespace ui
