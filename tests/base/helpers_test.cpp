// The shared rounding and column helpers: Zaokraglij with its nudge, the two-decimal text
// rounding (halves away from zero on the exact value, no nudge), the cases where the two
// disagree, and Wypelnij / Centruj.
#include "base/helpers.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using namespace Qt::StringLiterals;

using namespace base;
using namespace Qt::StringLiterals;

namespace {

struct RoundCase {
    double value;
    int decimals;
    double expected;
};

TEST(ZaokraglijTest, RoundsHalvesAwayFromZeroWithTheNudge) {
    const RoundCase cases[] = {
        // Halves, both signs.
        {2.5, 0, 3.0},
        {-2.5, 0, -3.0},
        {0.5, 0, 1.0},
        {-0.5, 0, -1.0},
        {1.5, 0, 2.0},
        {2.4999, 0, 2.0},
        {-2.4999, 0, -2.0},
        {0.125, 2, 0.13},
        {-0.125, 2, -0.13},
        // Stored just below the half: the 10^-9 nudge carries them up.
        {1.005, 2, 1.01},
        {2.675, 2, 2.68},
        {0.285, 2, 0.29},
        {-1.005, 2, -1.01},
        {-2.675, 2, -2.68},
        {1.0049999999991, 2, 1.01},
        // ... but not values really below the half.
        {1.0049, 2, 1.0},
        {1.00499999, 2, 1.0},
        {-1.00499999, 2, -1.0},
        // Other places.
        {1234.5678, 3, 1234.568},
        {0.00005, 4, 0.0001},
        {2.5, 1, 2.5},
        {19.999, 2, 20.0},
        {-19.999, 2, -20.0},
        {123.0, 2, 123.0},
        // Too large to carry any fraction at that scale: unchanged, not overflowed.
        {1e300, 2, 1e300},
        {1.5, 255, 1.5},
    };
    for (const RoundCase& c : cases)
        EXPECT_EQ(Zaokraglij(c.value, c.decimals), c.expected) << c.value << " to " << c.decimals;
}

TEST(ZaokraglijTest, NeverGivesNegativeZero) {
    for (double v : {0.0, -0.0, -0.001, -0.004999, 0.001}) {
        const double r = Zaokraglij(v, 2);
        EXPECT_EQ(r, 0.0) << v;
        EXPECT_FALSE(std::signbit(r)) << v;
        EXPECT_EQ(formatFixed(r, 2), u"0.00"_s) << v;
    }
}

TEST(TextRoundingTest, FormatsHalvesAwayFromZeroOnTheExactValue) {
    const struct {
        double value;
        int decimals;
        const char* text;
    } cases[] = {
        // Exact halves (odd multiples of 2^-(d+1)): away from zero, not to even as printf does.
        {0.125, 2, "0.13"},
        {0.375, 2, "0.38"},
        {-0.125, 2, "-0.13"},
        {-9.875, 2, "-9.88"},
        {2.5, 0, "3"},
        {0.5, 0, "1"},
        {-2.5, 0, "-3"},
        {99.5, 0, "100"},
        {-999.5, 0, "-1000"},
        {0.25, 1, "0.3"},
        {0.0625, 3, "0.063"},
        // Stored below the half: no nudge, so they go down.
        {1.005, 2, "1.00"},
        {2.675, 2, "2.67"},
        {0.285, 2, "0.28"},
        {-1.005, 2, "-1.00"},
        {9.995, 2, "9.99"},
        {9.995, 3, "9.995"},
        // Ordinary values, carries and zeros.
        {9.9951, 2, "10.00"},
        {1234567.891, 2, "1234567.89"},
        {12.0, 2, "12.00"},
        {0.001, 2, "0.00"},
        {-0.001, 2, "0.00"},
        {-0.0, 2, "0.00"},
        {3.14159, 4, "3.1416"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(formatFixed(c.value, c.decimals), QLatin1String(c.text)) << c.value << " to " << c.decimals;
    EXPECT_EQ(formatFixed(std::numeric_limits<double>::quiet_NaN(), 2), u"nan"_s);
}

TEST(TextRoundingTest, DiffersFromZaokraglijWhereTheNudgeMatters) {
    const struct {
        double value;
        double zaokraglij;
        double text;
    } cases[] = {
        {1.005, 1.01, 1.00},
        {2.675, 2.68, 2.67},
        {0.285, 0.29, 0.28},
        {-1.005, -1.01, -1.00},
        {1.025, 1.03, 1.02},  // 1.025 is stored as 1.02499999999999991...
        // Where the two agree: exact halves and values clear of the half.
        {0.125, 0.13, 0.13},
        {-0.375, -0.38, -0.38},
        {2.6751, 2.68, 2.68},
        {7.0, 7.0, 7.0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Zaokraglij(c.value, 2), c.zaokraglij) << c.value;
        EXPECT_EQ(roundText2(c.value), c.text) << c.value;
    }
    // A product whose representation error decides: 2.5 x 0.41 is stored below 1.025.
    EXPECT_EQ(Zaokraglij(2.5 * 0.41, 2), 1.03);
    EXPECT_EQ(roundText2(2.5 * 0.41), 1.02);
}

TEST(TextRoundingTest, FormatNumberIsPrintfWidthNeverCut) {
    EXPECT_EQ(formatNumber(3.14159, 8, 2), u"    3.14"_s);
    EXPECT_EQ(formatNumber(-3.145, 8, 2), u"   -3.15"_s);  // -3.145 is stored above the half
    EXPECT_EQ(formatNumber(123456789.0, 8, 2), u"123456789.00"_s);
    EXPECT_EQ(formatNumber(5.0, 4, 1), u" 5.0"_s);
}

TEST(PolishNumberFormatTest, GeneralFormatKeepsTheSignificantDigitsWithAComma) {
    const struct {
        double value;
        const char* expected;
    } cases[] = {
        {70, "70"},
        {12.5, "12,5"},
        {-0.25, "-0,25"},
        {0, "0"},
        {-0.0, "0"},
        {1234.56, "1234,56"},        // no thousands separator
        {0.1 + 0.2, "0,3"},          // 15 significant digits hide the representation error
        {1.0 / 3, "0,333333333333333"},
        {123456789012.34, "123456789012,34"},
        {100000, "100000"},
        {0.00012, "0,00012"},
        {1.5e20, "1,5E20"},
        {2e-7, "2E-7"},
        {999999999999999.0, "999999999999999"},
    };
    for (const auto& c : cases) EXPECT_EQ(formatGeneral(c.value).toStdString(), c.expected) << c.value;
}

TEST(PolishNumberFormatTest, GroupedFormatSeparatesThousandsWithANonBreakingSpace) {
    const QString nb(QChar(0x00A0));
    const struct {
        double value;
        int width;
        int decimals;
        QString expected;
    } cases[] = {
        {1234567.891, 8, 2, u"1"_s + nb + u"234"_s + nb + u"567,89"_s},  // wider than 8: never cut
        {12.5, 8, 2, u"   12,50"_s},
        {999.995, 8, 2, u"1"_s + nb + u"000,00"_s},  // the carry makes a new group
        {-1234.5, 10, 2, u" -1"_s + nb + u"234,50"_s},
        {-123.4, 8, 2, u" -123,40"_s},               // no separator after the sign
        {123456, 0, 0, u"123"_s + nb + u"456"_s},
        {0.005, 6, 2, u"  0,01"_s},
    };
    for (const auto& c : cases) EXPECT_EQ(formatGrouped(c.value, c.width, c.decimals), c.expected) << c.value;
}

TEST(WypelnijTest, PadsOnTheChosenSideAndNeverCuts) {
    const QString name32 = u"Przedsiębiorstwo Handlowe ŚWIT 1"_s;
    ASSERT_EQ(name32.size(), 32);
    const struct {
        const char* side;
        QString text;
        int width;
        QChar fill;
        QString expected;
    } cases[] = {
        {"L", u"abcd"_s, 8, QLatin1Char(' '), u"    abcd"_s},
        {"P", u"abcd"_s, 8, QLatin1Char(' '), u"abcd    "_s},
        {"X", u"abcd"_s, 8, QLatin1Char(' '), u"abcd    "_s},  // any side but L pads after
        {"L", u"12"_s, 5, QLatin1Char('0'), u"00012"_s},
        {"P", u"Łódź"_s, 6, QLatin1Char(' '), u"Łódź  "_s},  // a Polish letter is one column
        {"L", QString(), 3, QLatin1Char('*'), u"***"_s},
        {"P", u"abcd"_s, 4, QLatin1Char(' '), u"abcd"_s},
        {"L", u"abcd"_s, 0, QLatin1Char(' '), u"abcd"_s},
        {"P", name32, 30, QLatin1Char(' '), name32},
        {"L", name32, 30, QLatin1Char(' '), name32},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Wypelnij(QLatin1String(c.side), c.text, c.width, c.fill), c.expected) << c.side << " " << c.width;
    EXPECT_EQ(Wypelnij(u"P"_s, name32, 30).size(), 32);
}

TEST(CentrujTest, PutsHalfTheRemainingWidthInFront) {
    EXPECT_EQ(Centruj(u"abc"_s, 9), u"   abc"_s);
    EXPECT_EQ(Centruj(u"ab"_s, 5), u" ab"_s);  // (5 - 2) div 2 = 1
    // The width of the trimmed text counts; the text itself is kept as it is.
    EXPECT_EQ(Centruj(u"  abc  "_s, 9), u"     abc  "_s);
    EXPECT_EQ(Centruj(u"FAKTURA VAT"_s, 11), u"FAKTURA VAT"_s);
    EXPECT_EQ(Centruj(u"za długi tekst"_s, 5), u"za długi tekst"_s);
    EXPECT_EQ(Centruj(QString(), 4), u"  "_s);
}

}  // namespace
