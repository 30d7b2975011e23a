// The price arithmetic of a product, as tables of cases. Every step rounds with the two-decimal
// text rounding, which rounds the exact floating-point value: 1.005 (stored as 1.00499...) gives
// 1.00, where the shared Zaokraglij (with its 10^-9 nudge) gives 1.01. The cases marked so are
// the ones where the two roundings part; an implementation that used Zaokraglij fails them.
#include "catalog/prices.h"
#include "base/helpers.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

using namespace catalog;

namespace {

struct MarginCase {
    double zak, marza, sp;
    bool roundingsDiffer;
};

TEST(PricesTest, NetFromMargin) {
    const MarginCase cases[] = {
        {10.00, 25.0, 12.50, false},
        {2.50, 5.0, 2.63, false},   // 2.625 is exact: half away from zero
        {1.00, 0.5, 1.00, true},    // 1.005 -> 1.00 (Zaokraglij: 1.01)
        {3.00, 22.5, 3.67, true},   // 3.675 -> 3.67 (Zaokraglij: 3.68)
        {10.00, -15.0, 8.50, false},
        {0.00, 30.0, 0.00, false},
    };
    for (const MarginCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.zak << " + " << c.marza << "%");
        EXPECT_DOUBLE_EQ(netFromMargin(c.zak, c.marza), c.sp);
        const double raw = c.zak + c.zak * c.marza / 100.0;
        EXPECT_EQ(base::Zaokraglij(raw, 2) != c.sp, c.roundingsDiffer);
    }
}

TEST(PricesTest, VatRateOfTheRateText) {
    EXPECT_EQ(vatRate(u"23"_s), 23);
    EXPECT_EQ(vatRate(u" 7"_s), 7);
    EXPECT_EQ(vatRate(u"zw"_s), 0);
    EXPECT_EQ(vatRate(u"N "_s), 0);
    EXPECT_EQ(vatRate(QString()), 0);
}

struct GrossCase {
    double net;
    const char* grPod;
    double gross;
};

TEST(PricesTest, GrossFromNet) {
    const GrossCase cases[] = {
        {10.00, "23", 12.30},
        {1.05, "8", 1.13},   // vat 0.084 -> 0.08
        {1.50, "23", 1.84},  // vat 0.345 -> 0.34 (Zaokraglij would give 0.35 and 1.85)
        {0.15, "5", 0.16},   // vat 0.0075 -> 0.01
        {12.34, "zw", 12.34},
        {12.34, "0", 12.34},
        {12.34, "", 12.34},
    };
    for (const GrossCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.net << " VAT " << c.grPod);
        EXPECT_DOUBLE_EQ(grossFromNet(c.net, QString::fromLatin1(c.grPod)), c.gross);
    }
    EXPECT_DOUBLE_EQ(base::Zaokraglij(23 * 1.50 / 100.0, 2), 0.35);  // where the roundings part
}

TEST(PricesTest, NetFromGross) {
    const GrossCase cases[] = {
        {10.00, "23", 12.30},
        {0.81, "23", 1.00},   // 1.00 / 1.23 = 0.813...
        {9.26, "8", 10.00},   // 10 / 1.08 = 9.259...
        {12.34, "zw", 12.34}, // factor 1
    };
    for (const GrossCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.gross << " VAT " << c.grPod);
        EXPECT_DOUBLE_EQ(netFromGross(c.gross, QString::fromLatin1(c.grPod)), c.net);
    }
}

TEST(PricesTest, ShopGrossAndUnroundedShopNet) {
    EXPECT_DOUBLE_EQ(shopGross(2.00, 25.0), 2.50);
    EXPECT_DOUBLE_EQ(shopGross(1.00, 2.5), 1.02);  // 1.025 -> 1.02 (Zaokraglij: 1.03)
    EXPECT_DOUBLE_EQ(shopGross(1.23, 0.0), 1.23);
    // The shop net price is kept as divided.
    EXPECT_DOUBLE_EQ(shopNet(1.00, u"8"_s), 1.00 / 1.08);
    EXPECT_NE(shopNet(1.00, u"8"_s), base::roundText2(1.00 / 1.08));
    EXPECT_DOUBLE_EQ(shopNet(5.00, u"zw"_s), 5.00);
}

TEST(PricesTest, ShopMargin) {
    struct Case {
        double b, bs, margin;
    };
    const Case cases[] = {
        {2.00, 2.50, 25.00},
        {3.00, 4.00, 33.33},     // 33.333...
        {2.00, 1.50, -25.00},
        {3.00, 35.00, 1066.7},   // five significant digits leave one decimal
        {1.00, 1.00, 0.00},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.b << " -> " << c.bs);
        const ShopMargin m = shopMargin(c.b, c.bs);
        ASSERT_TRUE(m.value.has_value());
        EXPECT_DOUBLE_EQ(*m.value, c.margin);
    }
    // A missing price is refused before any division, the wholesale gross price first.
    ShopMargin m = shopMargin(0.0, 0.0);
    EXPECT_FALSE(m.value);
    EXPECT_EQ(m.error, u"Brak ceny detalicznej BRUTTO !"_s);
    EXPECT_EQ(m.field, u"cena_b"_s);
    m = shopMargin(2.00, 0.0);
    EXPECT_FALSE(m.value);
    EXPECT_EQ(m.error, u"Brak ceny detalicznej NETTO !"_s);
    EXPECT_EQ(m.field, u"cena_bs"_s);
}

TEST(PricesTest, RecalculateRunsNetGrossShopInThatOrder) {
    Prices p;
    p.cenaZak = 1.00;
    p.marza = 0.5;
    p.marzaS = 2.5;
    recalculate(p, u"23"_s, true);
    EXPECT_DOUBLE_EQ(p.cenaSp, 1.00);   // from the margin (1.005)
    EXPECT_DOUBLE_EQ(p.cenaB, 1.23);    // from the new net price
    EXPECT_DOUBLE_EQ(p.cenaBs, 1.26);   // from the new gross price (1.26075)
    EXPECT_DOUBLE_EQ(p.cenaNs, 1.26 / 1.23);

    Prices semi;
    semi.cenaZak = 4.00;
    semi.marza = 10;
    semi.cenaBs = 9.99;
    recalculate(semi, u"8"_s, false);
    EXPECT_DOUBLE_EQ(semi.cenaSp, 4.40);
    EXPECT_DOUBLE_EQ(semi.cenaB, 4.75);  // 4.40 + 0.352 -> 0.35
    EXPECT_DOUBLE_EQ(semi.cenaBs, 9.99); // no shop prices for a semi-product
}

}  // namespace
