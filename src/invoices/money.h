#pragma once
// The money of an invoice line and of an invoice, in one place for the invoice form, the save,
// corrections, the printout and every summary that reads invoices.
//
// A line is billed at P = Zaokraglij(cena_j, 3), then Zaokraglij(P, 2) unless `cenysp` keeps the
// three decimals; its net is Zaokraglij(P × ilosc, 2). The header sums the nets per VAT bucket and
// computes each taxed bucket's VAT once from the bucket's net (Zaokraglij of net × rate factor);
// the gross value is the net total plus those VATs. The printout uses the same price and the same
// buckets, so what is printed equals what is stored.
#include "base/vat.h"

#include <QString>
#include <vector>

namespace invoices {

// What the totals need of a line.
struct MoneyLine {
    double cenaJ = 0;
    double ilosc = 0;
    QString vat{};
};

// The price a line is billed at.
double billedPrice(double cenaJ, bool cenysp);

// The figures of one line. `vat` is Zaokraglij(rate × net / 100, 2) for a rate of at least 1,
// else 0; `gross` is Zaokraglij(net + vat, 2). The grid's VAT column (`gridVat`) keeps four
// decimals: the two-decimal text rounding of rate × net, divided by 100.
struct LineFigures {
    double price = 0;
    double net = 0;
    double vat = 0;
    double gross = 0;
    double gridVat = 0;
};
LineFigures lineFigures(const MoneyLine& l, bool cenysp);

// The header totals of lines: bucket nets, bucket VATs from the bucket nets, gross value.
base::VatTotals invoiceTotals(const std::vector<MoneyLine>& lines, bool cenysp, int vvat);

// The totals a correction stores: every bucket's net and every taxed bucket's VAT as the corrected
// lines' figure minus the original lines' figure (each side computed per rate from its line sums,
// as invoiceTotals does), `netto` as the difference of the net totals, and `wartosc` as the sum of
// the seven nets and the four VATs stored.
base::VatTotals correctionTotals(const std::vector<MoneyLine>& original, const std::vector<MoneyLine>& corrected,
                                 bool cenysp, int vvat);

}  // namespace invoices
