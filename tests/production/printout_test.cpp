// The production printouts line by line: the order (zp.txt), the issue of raw materials
// (zpwyd.txt), the shortage list (braki.txt) and the summary by mass (produkcjaM.txt); and what
// the other printouts must not stumble on.
#include "base/config.h"
#include "production/orders.h"
#include "production/printouts.h"
#include "production_fixture.h"
#include "support/printout.h"
#include "support/rows.h"

#include <QTemporaryDir>

using namespace Qt::StringLiterals;
using namespace production;
using namespace production_test;

namespace {

class ProductionPrintoutTest : public ProductionTest {
protected:
    void SetUp() override {
        ProductionTest::SetUp();
        base::insertDefaultPrinterSchemes();
        // Two bakery products of one dough (one recipe without a piece count) and a
        // confectionery product whose flour is both in its dough and per piece.
        addProduct({.indeks = u"00001"_s, .nr_rec = 1, .waga = 500, .nazwa = u"Chleb zwykły"_s});
        addProduct({.indeks = u"00002"_s, .nr_rec = 2, .waga = 60, .nazwa = u"Bułka maślana"_s});
        addProduct({.indeks = u"00003"_s, .nr_rec = 3, .gatunek = 1, .waga = 55, .nazwa = u"Pączek z różą"_s});
        addProduct({.indeks = u"00100"_s, .rodzaj = u"S"_s, .stan = 40, .jm = u"kg"_s, .nazwa = u"Mąka pszenna"_s});
        addProduct({.indeks = u"00101"_s, .rodzaj = u"S"_s, .stany = u"NIE"_s, .jm = u"kg"_s, .nazwa = u"Sól"_s});
        addRecipe(1, 40, u"PSZENNE"_s);
        addLine({.nr_rec = 1, .nr_sur = u"00100"_s, .ilosc = 10, .sumuj = true, .ile_dod = 40});
        addLine({.nr_rec = 1, .nr_sur = u"00101"_s, .ilosc = 2, .ile_dod = 100, .zaokragl = 3, .druk = u""_s});
        addRecipe(2, 0, u"PSZENNE"_s);
        addLine({.nr_rec = 2, .nr_sur = u"00100"_s, .ilosc = 1, .sumuj = true, .ile_dod = 0});
        addRecipe(3, 20, u"DROŻDŻOWE"_s);
        addLine({.nr_rec = 3, .nr_sur = u"00100"_s, .ilosc = 2, .sumuj = true, .ile_dod = 20});
        addLine({.nr_rec = 3, .nr_sur = u"00100"_s, .ilosc = 5, .ile_dod = 0.0 + 100});
        test_support::setCounter("prd", 12);
        NewOrder o;
        o.data = kDay;
        o.lines = {{u"00001"_s, {}, {}, 100}, {u"00002"_s, {}, {}, 5}, {u"00003"_s, {}, {}, 40}};
        numer_ = saveNewOrder(o, kDay).numer;
        NewOrder next;
        next.data = kDay.addDays(1);
        next.lines = {{u"00001"_s, {}, {}, 100}};
        saveNewOrder(next, kDay);
    }

    static print::Scheme screen() {
        for (const print::Scheme& s : print::readSchemes())
            if (s.isScreen()) return s;
        ADD_FAILURE() << "no EKRAN scheme";
        return {};
    }

    QStringList printed(OrderPrintout which, const QString& ident = {}) {
        PrintedOrder o = printedOrder(*loadOrder(numer_));
        o.ident = ident;
        const QString path = dir_.filePath(u"out.txt"_s);
        writeOrderPrintout(which, explodeOrder(numer_), o, kDay, screen(), path);
        return test_support::printedLines(path);
    }
    QStringList produced(const print::Producer& producer) {
        const QString path = dir_.filePath(u"out.txt"_s);
        producer({screen(), 0, 1, 1, path});
        return test_support::printedLines(path);
    }

    QTemporaryDir dir_;
    qint64 numer_ = 0;
};

// A product without a recipe (a cake bought in and put on the order by hand) stands under a
// heading that says why it has no dough, never under an empty one.
TEST_F(ProductionPrintoutTest, AProductWithoutARecipeIsNotListedUnderAnEmptyDough) {
    addProduct({.indeks = u"00004"_s, .nazwa = u"Tort bez receptury"_s});
    test_support::insertRow(u"poz_prd"_s, {{u"nr_dok"_s, numer_}, {u"indeks"_s, u"00004"_s}, {u"ilosc"_s, 3}});
    for (OrderPrintout which : {OrderPrintout::ZlecenieCiasto, OrderPrintout::RozliczenieCiasto}) {
        const QStringList lines = printed(which);
        EXPECT_FALSE(lines.contains(u"|ROZLICZENIE DLA CIASTA:  |"_s)) << lines.join(u"\n"_s).toStdString();
        EXPECT_TRUE(lines.contains(u"|ROZLICZENIE DLA CIASTA:  |BEZ CIASTA (wyroby bez receptury lub bez ciasta w recepturze)"_s));
    }
}

TEST_F(ProductionPrintoutTest, OrderPrintout) {
    test_support::compareLines(printed(OrderPrintout::Zlecenie), test_support::expectedLines(u"production/zp.txt"_s));
}

TEST_F(ProductionPrintoutTest, IssuePrintoutOfASemiProductOrder) {
    test_support::compareLines(printed(OrderPrintout::Wydanie, u"ZP nr: 13"_s),
                               test_support::expectedLines(u"production/zpwyd.txt"_s));
}

TEST_F(ProductionPrintoutTest, SettlementsAndOrderByDough) {
    // The detailed settlement, the settlement by dough of a semi-product order (parent heading)
    // and the order by dough, which names the order it belongs to like the other printouts.
    const struct {
        OrderPrintout which;
        const char* ident;
        const char* file;
    } cases[] = {
        {OrderPrintout::Rozliczenie, "", "zpzuz.txt"},
        {OrderPrintout::RozliczenieCiasto, "ZP nr: 13", "zpzuzc.txt"},
        {OrderPrintout::ZlecenieCiasto, "", "zpciasto.txt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        test_support::compareLines(printed(c.which, QString::fromUtf8(c.ident)),
                                   test_support::expectedLines(u"production/"_s + QString::fromLatin1(c.file)));
    }
}

TEST_F(ProductionPrintoutTest, SummariesByProductsAndByRawMaterials) {
    // Both orders of the two days: the loaves summed; the raw materials counted whether printed
    // on the order or not, a dough row and a per-piece row of one flour kept apart.
    const struct {
        Summary kind;
        const char* file;
    } cases[] = {{Summary::Products, "produkcjaW.txt"}, {Summary::Materials, "produkcjaS.txt"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        test_support::compareLines(produced(summaryProducer(c.kind, kDay, kDay.addDays(1), kDay)),
                                   test_support::expectedLines(u"production/"_s + QString::fromLatin1(c.file)));
    }
}

TEST_F(ProductionPrintoutTest, ShortageList) {
    const std::vector<Shortage> shortages{{u"00100"_s, u"K00100"_s, u"Mąka pszenna"_s, u"kg"_s, 45, 40},
                                          {u"00102"_s, u"DROZDZE"_s, u"Drożdże"_s, u"kg"_s, 1.255, 0}};
    test_support::compareLines(produced(shortageProducer(shortages)),
                               test_support::expectedLines(u"production/braki.txt"_s));
}

TEST_F(ProductionPrintoutTest, SummaryByMass) {
    test_support::compareLines(produced(summaryProducer(Summary::Mass, kDay, kDay.addDays(1), kDay)),
                               test_support::expectedLines(u"production/produkcjaM.txt"_s));
}

TEST_F(ProductionPrintoutTest, EmptyPeriodAndSectionsSayso) {
    for (Summary s : {Summary::Products, Summary::Materials, Summary::Mass})
        EXPECT_EQ(produced(summaryProducer(s, kDay.addDays(5), kDay.addDays(6), kDay)).count(u"BRAK DANYCH !!!"_s), 2);
    // An order of confectionery only: the bakery section has nothing.
    store::exec(u"DELETE FROM tarn.poz_prd WHERE indeks <> '00003'"_s);
    EXPECT_TRUE(printed(OrderPrintout::Zlecenie).contains(u"BRAK ZLECEŃ !!!"_s));
    EXPECT_TRUE(printed(OrderPrintout::Wydanie).contains(u"BRAK WYDAŃ !!!"_s));
}

TEST_F(ProductionPrintoutTest, SettlementsShowPrintedLinesAndZeroDivisorsDoNotStopThem) {
    // The salt line is not printed: counted in the issue, missing from the settlements.
    const QStringList detailed = printed(OrderPrintout::Rozliczenie);
    EXPECT_FALSE(detailed.join(u"\n"_s).contains(u"Sól"_s));
    EXPECT_TRUE(printed(OrderPrintout::Wydanie).join(u"\n"_s).contains(u"Sól"_s));
    // 100 loaves of a 40-piece recipe with 10 kg of flour: 25.00 in the detailed settlement.
    EXPECT_TRUE(detailed.join(u"\n"_s).contains(u"|       25.00 | kg     |"_s));
    const QStringList byDough = printed(OrderPrintout::RozliczenieCiasto);
    EXPECT_TRUE(byDough.contains(u"|ROZLICZENIE DLA CIASTA:  |PSZENNE"_s));
    EXPECT_EQ(byDough.last(), u"Koniec wydruku !"_s);
    EXPECT_EQ(printed(OrderPrintout::ZlecenieCiasto).last(), u"Koniec wydruku !"_s);
}

}  // namespace
