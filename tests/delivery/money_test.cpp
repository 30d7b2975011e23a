// The money rules of delivery notes without a database: VAT codes and buckets, the contractor
// price, the values of a line under each rule, and the two totals rules (text rounding of the
// entry, Zaokraglij of the generation), including the cases where the two roundings differ.
#include "catalog/special_prices.h"
#include "delivery/note.h"
#include "base/vat.h"

#include <gtest/gtest.h>

using namespace delivery;
using namespace Qt::StringLiterals;
using base::VatBucket;

namespace {

// Builds a bare line for the money rules. suma is set here as delivered less returned, the
// quantity the entry rules bill.
NoteLine line(double cenaN, double ilosc, const QString& vat, double zwrot = 0) {
    NoteLine l;
    l.cenaN = cenaN;
    l.ilosc = ilosc;
    l.zwrot = zwrot;
    l.suma = ilosc - zwrot;
    l.vat = vat;
    return l;
}

// Codes are matched after trimming and without regard to case ("7 ", " 8", "zw"). 23 shares bucket
// B22 and 8 shares B07. An unknown code such as "12" keeps its numeric rate but has no bucket. The
// empty code and "NP" have rate 0 and no bucket.
TEST(VatCodes, RateAndBucketOfEveryCode) {
    const struct {
        const char* code;
        int rate;
        VatBucket bucket;
    } cases[] = {
        {"22", 22, VatBucket::B22}, {"23", 23, VatBucket::B22}, {"7", 7, VatBucket::B07},  {"7 ", 7, VatBucket::B07},
        {" 8", 8, VatBucket::B07},  {"5", 5, VatBucket::B05},   {"3", 3, VatBucket::B03},  {"0", 0, VatBucket::B00},
        {"00", 0, VatBucket::B00},  {"ZW", 0, VatBucket::ZW},   {"zw", 0, VatBucket::ZW},  {"N ", 0, VatBucket::N},
        {"N", 0, VatBucket::N},     {"", 0, VatBucket::None},   {"12", 12, VatBucket::None}, {"NP", 0, VatBucket::None},
    };
    for (const auto& c : cases) {
        // Streaming the code names the failing case in the test output.
        EXPECT_EQ(base::vatRate(QString::fromLatin1(c.code)), c.rate) << c.code;
        EXPECT_EQ(base::bucketOf(QString::fromLatin1(c.code)), c.bucket) << c.code;
    }
}

// contractorPrice(base, rabat, special). A nonzero discount is taken off the base price and the
// special price is then ignored: 2.00 less 10 % = 1.80. Without a discount the special price is
// rounded to three decimals, and a binary value just below the half is lifted. A discounted price
// is not rounded: 1.235 × 0.95 = 1.17325.
TEST(ContractorPrice, DiscountWinsOverSpecialPriceAndSpecialPriceIsRoundedToThreeDecimals) {
    const struct {
        const char* what;
        double base, rabat;
        std::optional<double> special;
        double expected;
    } cases[] = {
        {"discount with a special price present: the special price is ignored", 2.00, 10, 1.50, 1.80},
        {"special price of 2.3456 kept with three decimals", 2.00, 0, 2.3456, 2.346},
        {"1.2345 lies just below the half and the nudge lifts it", 2.00, 0, 1.2345, 1.235},
        {"1.2344 stays down", 2.00, 0, 1.2344, 1.234},
        {"no discount, no special price: the base price", 1.999, 0, std::nullopt, 1.999},
        {"generated line: R(3) of 1.2345 less 5 % is not rounded", 1.235, 5, std::nullopt, 1.17325},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(catalog::contractorPrice(c.base, c.rabat, c.special), c.expected) << c.what;
}

// computeLineValues fills cenaB, wrtN, kwotaVat and wrtB from cenaN, the suma or quantity, and the
// VAT code. Entry bills the net price at two decimals (1.005 → 1.01, so 3 × 1.01 = 3.03), takes
// VAT on the line (3.03 × 0.22 = 0.6666 → 0.67), and rounds cenaB (1.01 × 1.22 = 1.2322 → 1.23).
// Specyfikacja keeps 1.2322. Generation at 8 % bills 1.17, giving 3.51, VAT 0.2808 → 0.28, and
// cenaB 1.2636 → 1.26.
TEST(LineValues, EachRuleAsDocumented) {
    const struct {
        const char* what;
        NoteLine in;
        LineRule rule;
        double cenaB, wrtN, kwotaVat, wrtB;
    } cases[] = {
        {"3 x 1.005 at 22 %: P = 1.01", line(1.005, 3, u"22"_s), LineRule::Entry, 1.23, 3.03, 0.67, 3.70},
        {"special price 2.346 is billed at 2.35", line(2.346, 10, u"5"_s), LineRule::Entry, 2.47, 23.5, 1.18, 24.68},
        {"billed quantity is delivered less returned; 1.575 lies below the half", line(1.50, 10, u"5"_s, 2),
         LineRule::Entry, 1.57, 12.0, 0.6, 12.6},
        {"exempt: no VAT, gross price = net price", line(4.00, 2, u"ZW"_s), LineRule::Entry, 4.00, 8.0, 0, 8.0},
        {"specyfikacja keeps the gross price unrounded", line(1.005, 3, u"22"_s), LineRule::Specyfikacja, 1.2322, 3.03,
         0.67, 3.70},
        {"generation rounds the net value", line(1.17325, 3, u"8"_s), LineRule::Generation, 1.26, 3.51, 0.28, 3.79},
        {"generation: no VAT below 1 %", line(1.17325, 3, u"0"_s), LineRule::Generation, 1.17, 3.51, 0, 3.51},
        {"copy rounds the price by text: 1.005 stays 1.00", line(1.005, 3, u"22"_s), LineRule::Copy, 1.22, 3.0, 0.66,
         3.66},
    };
    // Each case works on a copy, so the table's input lines stay unchanged.
    for (const auto& c : cases) {
        NoteLine l = c.in;
        computeLineValues(l, c.rule);
        EXPECT_NEAR(l.cenaB, c.cenaB, 1e-9) << c.what;
        EXPECT_NEAR(l.wrtN, c.wrtN, 1e-9) << c.what;
        EXPECT_NEAR(l.kwotaVat, c.kwotaVat, 1e-9) << c.what;
        EXPECT_NEAR(l.wrtB, c.wrtB, 1e-9) << c.what;
    }
}

// Selects entryTotals without cenysp, entryTotals with cenysp, or generationTotals.
enum class Rule { Entry, EntryCenysp, Generation };

// VAT is taken on each bucket's net sum, not per line. Three lines of 0.07 sum to 0.21, and 0.21 ×
// 0.22 = 0.0462 → 0.05, while per-line VAT would give 3 × 0.02. The two rules part where the
// product lies at a half: 0.30 × 0.05 = 0.015 gives 0.01 by the entry rule and 0.02 by generation,
// and 2.25 × 0.22 = 0.495 gives 0.49 and 0.50. With vvat 1 the B07 and B22 buckets are taxed at 8
// % and 23 % (20 × 0.08 = 1.6, 20 × 0.23 = 4.6). wartosc is every net plus every VAT, so an
// unknown code adds only to the value: 1 + 1 + 2 + 3 + 4 + 10 + 0.3 = 21.3.
TEST(NoteTotals, DocumentedExamplesAndTheCasesWhereTheRulesDiffer) {
    const struct {
        const char* what;
        std::vector<NoteLine> lines;
        Rule rule;
        int vvat;
        base::VatTotals expected;  // buckets, VATs and wartosc; netto checked as the bucket sum
    } cases[] = {
        {"3 x 1.005 at 22 %", {line(1.005, 3, u"22"_s)}, Rule::Entry, 0, {.nt22 = 3.03, .vat22 = 0.67, .wartosc = 3.70}},
        {"two lines of net 0.05 at 22 %: VAT of the bucket",
         {line(0.05, 1, u"22"_s), line(0.05, 1, u"22"_s)}, Rule::Entry, 0, {.nt22 = 0.10, .vat22 = 0.02, .wartosc = 0.12}},
        {"three lines of 0.07 at 22 %: 0.05 on the bucket, not 3 x 0.02",
         {line(0.07, 1, u"22"_s), line(0.07, 1, u"22"_s), line(0.07, 1, u"22"_s)}, Rule::Entry, 0,
         {.nt22 = 0.21, .vat22 = 0.05, .wartosc = 0.26}},
        {"special price 2.346 without cenysp: billed at 2.35", {line(2.346, 10, u"5"_s)}, Rule::Entry, 0,
         {.nt05 = 23.5, .vat5 = 1.18, .wartosc = 24.68}},
        {"special price 2.346 with cenysp: billed at 2.346", {line(2.346, 10, u"5"_s)}, Rule::EntryCenysp, 0,
         {.nt05 = 23.46, .vat5 = 1.17, .wartosc = 24.63}},
        {"a 5 % line of net 0.30 by the entry rule: 0.01", {line(0.30, 1, u"5"_s)}, Rule::Entry, 0,
         {.nt05 = 0.30, .vat5 = 0.01, .wartosc = 0.31}},
        {"a 5 % line of net 0.30 by the generation rule: 0.02", {line(0.30, 1, u"5"_s)}, Rule::Generation, 0,
         {.nt05 = 0.30, .vat5 = 0.02, .wartosc = 0.32}},
        {"a 22 % line of net 2.25 by the entry rule: 0.49", {line(2.25, 1, u"22"_s)}, Rule::Entry, 0,
         {.nt22 = 2.25, .vat22 = 0.49, .wartosc = 2.74}},
        {"a 22 % line of net 2.25 by the generation rule: 0.50", {line(2.25, 1, u"22"_s)}, Rule::Generation, 0,
         {.nt22 = 2.25, .vat22 = 0.50, .wartosc = 2.75}},
        {"8 % and 23 % with vvat 1; codes 7 and 22 go to the same buckets",
         {line(10, 1, u"8"_s), line(10, 1, u"7"_s), line(10, 1, u"23"_s), line(10, 1, u"22"_s)}, Rule::Entry, 1,
         {.nt22 = 20, .nt07 = 20, .vat22 = 4.6, .vat7 = 1.6, .wartosc = 46.2}},
        {"0 and 00 to nt00, ZW and N without VAT, an unknown code in the value only",
         {line(1, 1, u"0"_s), line(1, 1, u"00"_s), line(2, 1, u"ZW"_s), line(3, 1, u"N"_s), line(4, 1, u"12"_s),
          line(10, 1, u"3"_s)},
         Rule::Entry, 0, {.nt03 = 10, .nt00 = 2, .ntzw = 2, .ntn = 3, .vat3 = 0.3, .wartosc = 21.3}},
        {"generation bills the delivered quantity (its lines have no returns)", {line(1.005, 3, u"22"_s, 1)},
         Rule::Generation, 0, {.nt22 = 3.03, .vat22 = 0.67, .wartosc = 3.70}},
    };
    for (const auto& c : cases) {
        const base::VatTotals t = c.rule == Rule::Generation ? generationTotals(c.lines, c.vvat)
                                                                  : entryTotals(c.lines, c.rule == Rule::EntryCenysp, c.vvat);
        const base::VatTotals& e = c.expected;
        // Each pair is (computed, expected). The index printed on failure names the column in this
        // order.
        const double pairs[][2] = {{t.nt22, e.nt22}, {t.nt07, e.nt07}, {t.nt05, e.nt05}, {t.nt03, e.nt03},
                                   {t.nt00, e.nt00}, {t.ntzw, e.ntzw}, {t.ntn, e.ntn},   {t.vat22, e.vat22},
                                   {t.vat7, e.vat7}, {t.vat5, e.vat5}, {t.vat3, e.vat3}, {t.wartosc, e.wartosc}};
        for (size_t i = 0; i < std::size(pairs); ++i) EXPECT_NEAR(pairs[i][0], pairs[i][1], 1e-9) << c.what << " column " << i;
    }
}

// With both flags set, the state is Invoiced, so wystawiony takes precedence over zatwierdz.
TEST(NoteState, FollowsTheHeader) {
    NoteHeader h;
    EXPECT_EQ(stateOf(h), NoteState::New);
    h.zatwierdz = true;
    EXPECT_EQ(stateOf(h), NoteState::Approved);
    h.wystawiony = true;
    EXPECT_EQ(stateOf(h), NoteState::Invoiced);
}

}  // namespace
