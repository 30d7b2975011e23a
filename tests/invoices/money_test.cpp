// The money of invoice lines, invoices and corrections, on figures worked out by hand.
#include "invoices/money.h"

#include <gtest/gtest.h>

using namespace invoices;
using namespace Qt::StringLiterals;

namespace {

std::vector<MoneyLine> repeated(int n, double cena, const QString& vat) { return std::vector<MoneyLine>(n, {cena, 1, vat}); }

TEST(InvoiceMoney, ALineIsBilledAtThreeDecimalsThenTwo) {
    const struct {
        double cena;
        bool cenysp;
        double billed;
    } cases[] = {
        {1.2345, false, 1.24},  // three decimals first (1.235), then two: not 1.23
        {1.2345, true, 1.235},
        {1.17325, false, 1.17},
        {2.84, false, 2.84},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(billedPrice(c.cena, c.cenysp), c.billed) << c.cena;

    const LineFigures f = lineFigures({1.005, 3, u"22"_s}, false);
    EXPECT_DOUBLE_EQ(f.price, 1.01);
    EXPECT_DOUBLE_EQ(f.net, 3.03);
    EXPECT_DOUBLE_EQ(f.vat, 0.67);
    EXPECT_DOUBLE_EQ(f.gross, 3.70);
    EXPECT_DOUBLE_EQ(f.gridVat, 0.6666);
    const LineFigures zw = lineFigures({2.50, 2, u"ZW"_s}, false);
    EXPECT_DOUBLE_EQ(zw.vat, 0.0);
    EXPECT_DOUBLE_EQ(zw.gross, 5.00);
}

TEST(InvoiceMoney, TheVatOfABucketIsComputedOnceFromItsNet) {
    // Ten lines of 0.05 at 23 %: each line's VAT rounds to 0.01 (0.10 together), the bucket's
    // net of 0.50 gives 0.115, rounded away from zero to 0.12.
    std::vector<MoneyLine> lines = repeated(10, 0.05, u"23"_s);
    lines.push_back({2.00, 5, u"5"_s});   // 10.00 net, 0.50 VAT
    lines.push_back({1.10, 3, u"ZW"_s});  // 3.30 net, no VAT
    const base::VatTotals t = invoiceTotals(lines, false, 1);
    EXPECT_DOUBLE_EQ(t.nt22, 0.50);
    EXPECT_DOUBLE_EQ(t.vat22, 0.12);
    EXPECT_DOUBLE_EQ(t.nt05, 10.00);
    EXPECT_DOUBLE_EQ(t.vat5, 0.50);
    EXPECT_DOUBLE_EQ(t.ntzw, 3.30);
    EXPECT_DOUBLE_EQ(t.netto, 13.80);
    EXPECT_DOUBLE_EQ(t.wartosc, 14.42);
}

TEST(InvoiceMoney, ACorrectionStoresTheDifferenceOfTheTwoSidesPerRate) {
    // 10 × 0.05 corrected to 8 × 0.05 at 23 %: VAT 0.12 on the original, 0.09 (0.092) on the
    // corrected side, so the correction's VAT is -0.03 (line by line it would be -0.02).
    const base::VatTotals t = correctionTotals(repeated(10, 0.05, u"23"_s), repeated(8, 0.05, u"23"_s), false, 1);
    EXPECT_DOUBLE_EQ(t.nt22, -0.10);
    EXPECT_DOUBLE_EQ(t.vat22, -0.03);
    EXPECT_DOUBLE_EQ(t.wartosc, -0.13);
    EXPECT_DOUBLE_EQ(t.nt05, 0.0);
}

}  // namespace
