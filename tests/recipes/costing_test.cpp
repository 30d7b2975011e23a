// The cost dictionary, the costs of a product and the calculation of its unit price.
#include "base/numbering.h"
#include "recipes/costing.h"
#include "store/connection.h"
#include "store/errors.h"
#include "support/fixture.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class CostingTest : public test_support::StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        store::exec(u"INSERT INTO tarn.numery (koszt) VALUES (1)"_s);
    }
};

TEST(CostCalculation, FiguresWorkedByHand) {
    struct Case {
        const char* name;
        double suma, ilek1h, cenaMat, km;
        double kpr, kr, kcj, marza;
        bool noMaterialPrice;
    };
    const Case cases[] = {
        // 150 / 300 = 0.5; 0.45 + 0.5 = 0.95; 0.95 * 20 / 100 + 0.95 = 1.14; (1.14 - 0.45) / 0.45 = 153.33 %.
        {"costs 120 + 30 over 300 pieces", 150, 300, 0.45, 20, 0.5, 0.95, 1.14, 153.33, false},
        // Pieces per hour left at 0 count as 1: the whole hourly cost goes on one piece.
        {"no pieces per hour", 150, 0, 0.45, 20, 150, 150.45, 180.54, 40020, false},
        // No material price: the margin is 0 and the net price stays the calculated 0.6.
        {"no material price", 150, 300, 0, 20, 0.5, 0.5, 0.6, 0, true},
        {"no costs", 0, 300, 2, 10, 0, 2, 2.2, 10, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const recipes::CostCalculation r = recipes::calculateCosts(c.suma, c.ilek1h, c.cenaMat, c.km);
        EXPECT_DOUBLE_EQ(r.kpr, c.kpr);
        EXPECT_DOUBLE_EQ(r.kr, c.kr);
        EXPECT_DOUBLE_EQ(r.kcj, c.kcj);
        EXPECT_DOUBLE_EQ(r.cenaSp, c.kcj);
        EXPECT_DOUBLE_EQ(r.marza, c.marza);
        EXPECT_EQ(r.noMaterialPrice, c.noMaterialPrice);
        EXPECT_DOUBLE_EQ(r.ilek1h, c.ilek1h) << "the form keeps what was typed";
    }
    EXPECT_DOUBLE_EQ(recipes::costShare(120, 150), 80.0);
    EXPECT_DOUBLE_EQ(recipes::costShare(30, 150), 20.0);
    EXPECT_DOUBLE_EQ(recipes::costShare(30, 0), 0.0);
}

TEST_F(CostingTest, NewCostDrawsTheCounterAndChecksItsFieldsInOrder) {
    store::exec(u"UPDATE tarn.numery SET koszt = 7"_s);
    recipes::Cost c;
    const struct {
        const char* field;
        QString value;
        QString refusal;
    } steps[] = {
        {"nazwa", u"Energia elektryczna"_s, u"Pole NAZWA - musi być wypełnione !"_s},
        {"tkod", u"PRAD"_s, u"Pole KOD - musi być wypełnione !"_s},
        {"jm", u"kWh"_s, u"Pole JM - musi być wypełnione !"_s},
        {"gr_pod", u"23"_s, u"Pole STAWKA VAT - musi być wypełnione !"_s},
    };
    for (const auto& s : steps) {
        try {
            recipes::saveCost(c, true);
            FAIL() << "saved without " << s.field;
        } catch (const store::Refusal& r) {
            EXPECT_EQ(QString::fromUtf8(r.what()), s.refusal);
        }
        if (QLatin1String(s.field) == "nazwa") c.nazwa = s.value;
        if (QLatin1String(s.field) == "tkod") c.tkod = s.value;
        if (QLatin1String(s.field) == "jm") c.jm = s.value;
        if (QLatin1String(s.field) == "gr_pod") c.gr_pod = s.value;
    }
    EXPECT_EQ(store::scalar(u"SELECT count(*) FROM tarn.koszty"_s).toInt(), 0);
    EXPECT_EQ(recipes::nextCostKey(), u"7"_s);
    // Another workstation moved the counter meanwhile: the current value is taken.
    store::exec(u"UPDATE tarn.numery SET koszt = 9"_s);
    EXPECT_EQ(recipes::saveCost(c, true), u"9"_s);
    EXPECT_EQ(store::scalar(u"SELECT koszt FROM tarn.numery"_s).toInt(), 10);

    // A key that exists already is refused and the counter stays.
    store::exec(u"UPDATE tarn.numery SET koszt = 9"_s);
    try {
        recipes::saveCost(c, true);
        FAIL() << "saved twice under 9";
    } catch (const store::Refusal& r) {
        EXPECT_EQ(QString::fromUtf8(r.what()),
                  u"W słownikach kosztów znajduje się już pozycja o takim numerze ! - Sprawdź numerologię"_s);
    }
    EXPECT_EQ(store::scalar(u"SELECT koszt FROM tarn.numery"_s).toInt(), 9);

    c.indeks = u"9"_s;
    c.cena_zak = 0.85;
    recipes::saveCost(c, false);
    EXPECT_DOUBLE_EQ(recipes::readCost(u"9"_s).cena_zak, 0.85);
    EXPECT_EQ(store::scalar(u"SELECT count(*) FROM tarn.koszty"_s).toInt(), 1);
}

TEST_F(CostingTest, ProductCostIsOnePerCostAndNeedsAPositiveRate) {
    const QString product = u"00010"_s;
    const auto refusal = [&](const recipes::ProductCost& pc) {
        try {
            recipes::saveProductCost(product, pc);
        } catch (const store::Refusal& r) {
            return QString::fromUtf8(r.what());
        }
        return QString();
    };
    EXPECT_EQ(refusal({{}, {}, 10}), u"Koszt nie został wybrany !!!"_s);
    EXPECT_EQ(refusal({u"1"_s, u"Praca"_s, 0}), u"Stawka godzinowa musi by większa niż ZERO !"_s);
    EXPECT_EQ(refusal({u"1"_s, u"Praca"_s, -5}), u"Stawka godzinowa musi by większa niż ZERO !"_s);
    recipes::saveProductCost(product, {u"1"_s, u"Praca"_s, 100});
    recipes::saveProductCost(product, {u"2"_s, u"Energia"_s, 30});
    recipes::saveProductCost(product, {u"1"_s, u"Praca"_s, 120});  // changes the value, adds no row
    recipes::saveProductCost(u"00011"_s, {u"1"_s, u"Praca"_s, 55});
    const auto costs = recipes::productCosts(product);
    ASSERT_EQ(costs.size(), 2u);
    EXPECT_DOUBLE_EQ(costs[0].wartosc, 120);
    EXPECT_DOUBLE_EQ(costs[1].wartosc, 30);
    recipes::deleteProductCost(product, u"2"_s);
    EXPECT_EQ(recipes::productCosts(product).size(), 1u);
    EXPECT_EQ(recipes::productCosts(u"00011"_s).size(), 1u);
}

}  // namespace
