/*
 * Computes the money of invoice lines and invoices. billedPrice fixes the price a line is billed
 * at, and lineFigures derives the line's net, VAT, gross and grid VAT from that price.
 * invoiceTotals passes only the line nets to a per-bucket builder, which computes the VAT of each
 * bucket. correctionTotals runs invoiceTotals on both sides and subtracts them field by field.
 */
#include "invoices/money.h"

#include "base/helpers.h"

namespace invoices {

double billedPrice(double cenaJ, bool cenysp) {
    const double p = base::Zaokraglij(cenaJ, 3);
    // Rounds in two steps, to three decimals and then to two. For example, 1.2344 becomes 1.234
    // and then 1.23 unless `cenysp` keeps 1.234.
    return cenysp ? p : base::Zaokraglij(p, 2);
}

LineFigures lineFigures(const MoneyLine& l, bool cenysp) {
    LineFigures f;
    f.price = billedPrice(l.cenaJ, cenysp);
    f.net = base::Zaokraglij(f.price * l.ilosc, 2);
    const int rate = base::vatRate(l.vat);
    f.vat = rate >= 1 ? base::Zaokraglij(rate * f.net / 100, 2) : 0.0;
    f.gross = base::Zaokraglij(f.net + f.vat, 2);
    f.gridVat = base::roundText2(rate * f.net) / 100;
    return f;
}

base::VatTotals invoiceTotals(const std::vector<MoneyLine>& lines, bool cenysp, int vvat) {
    base::VatTotalsBuilder b;
    for (const MoneyLine& l : lines) b.addNet(l.vat, lineFigures(l, cenysp).net);
    return b.finish(base::BucketVatRule::Zaokraglij, vvat);
}

base::VatTotals correctionTotals(const std::vector<MoneyLine>& original, const std::vector<MoneyLine>& corrected,
                                 bool cenysp, int vvat) {
    const base::VatTotals a = invoiceTotals(original, cenysp, vvat);
    const base::VatTotals b = invoiceTotals(corrected, cenysp, vvat);
    const auto d = [](double x, double y) { return base::Zaokraglij(x - y, 2); };
    base::VatTotals t;
    t.nt22 = d(b.nt22, a.nt22);
    t.nt07 = d(b.nt07, a.nt07);
    t.nt05 = d(b.nt05, a.nt05);
    t.nt03 = d(b.nt03, a.nt03);
    t.nt00 = d(b.nt00, a.nt00);
    t.ntzw = d(b.ntzw, a.ntzw);
    t.ntn = d(b.ntn, a.ntn);
    t.vat22 = d(b.vat22, a.vat22);
    t.vat7 = d(b.vat7, a.vat7);
    t.vat5 = d(b.vat5, a.vat5);
    t.vat3 = d(b.vat3, a.vat3);
    t.netto = d(b.netto, a.netto);
    // `wartosc` is summed from the differences just stored rather than subtracted from the two
    // sides' values. This keeps it equal to the sum of the stored parts.
    t.wartosc = base::Zaokraglij(t.nt22 + t.nt07 + t.nt05 + t.nt03 + t.nt00 + t.ntzw + t.ntn + t.vatTotal(), 2);
    return t;
}

}  // namespace invoices
