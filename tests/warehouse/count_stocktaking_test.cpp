// Stock-takings: the positions as started and added, the saved document, its BO rows and the
// stock, and the printout dok_inw.txt.
#include "count_fixture.h"

#include "support/printout.h"
#include "warehouse/history_report.h"

#include <gtest/gtest.h>

using namespace count_test;
using namespace warehouse;
using namespace Qt::StringLiterals;

namespace {

class StocktakingTest : public CountTest {
protected:
    // Adds a counted lot, taking that lot's current book stock as the line's before-figure.
    // Returns the index of the new line in doc.lines.
    static size_t addLot(Stocktaking& doc, const QString& indeks, const QString& partia, double count) {
        return addStocktakingLine(doc, *stocktakingProduct(indeks), partia, stanPartii(indeks, partia), count);
    }
};

// Yeast holds lot A with 5 and lot B with 7, 12 in all. Counting 4 in A posts 4-5=-1, giving stock
// 11 and leaving B at 7.
TEST_F(StocktakingTest, LotsAFiveBSevenCountedAFour) {
    // The document keeps this date when reloaded, while its BO row takes the working date.
    Stocktaking doc = startStocktaking(kSurowce, kDay.addDays(-1));  // counted the evening before
    EXPECT_TRUE(doc.lines.empty());
    doc.przez = u"ANNA"_s;
    const StocktakingLine& l = doc.lines[addLot(doc, kDrozdze, u"A"_s, 4)];
    // ilosc_s is the product's whole book stock, pstanprzed and pstanpo are the lot's book and
    // counted figures, and ilosc_f is the count.
    EXPECT_DOUBLE_EQ(l.ilosc_s, 12);
    EXPECT_DOUBLE_EQ(l.pstanprzed, 5);
    EXPECT_DOUBLE_EQ(l.pstanpo, 4);
    EXPECT_DOUBLE_EQ(l.ilosc_f, 4);

    EXPECT_EQ(saveStocktaking(doc), 1);  // the first document of an empty table: 1, not 0
    EXPECT_DOUBLE_EQ(stan(kDrozdze), 11);
    const auto bo = rowsOf(typ::BO);
    ASSERT_EQ(bo.size(), 1u);
    EXPECT_EQ(bo[0].nrdok, u"1"_s);
    EXPECT_EQ(bo[0].partia, u"A"_s);
    EXPECT_DOUBLE_EQ(bo[0].stanprzed, 12);
    EXPECT_DOUBLE_EQ(bo[0].ilosc, -1);
    EXPECT_DOUBLE_EQ(bo[0].stanpo, 11);
    EXPECT_EQ(bo[0].data, kDay);  // the working date of the save
    EXPECT_DOUBLE_EQ(stanPartii(kDrozdze, u"A"_s), 4);
    EXPECT_DOUBLE_EQ(stanPartii(kDrozdze, u"B"_s), 7);

    const std::optional<Stocktaking> saved = loadStocktaking(1);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->magazyn, kSurowce);
    EXPECT_EQ(saved->przez, u"ANNA"_s);
    EXPECT_EQ(saved->data, kDay.addDays(-1));
    ASSERT_EQ(saved->lines.size(), 1u);
    EXPECT_DOUBLE_EQ(saved->lines[0].pstanprzed, 5);
    expectClean();
}

// Finished goods start with one line per product at its book quantity. Unchanged counts post BO
// rows of 0. The cake is counted as 1 in the second document, but it posts no row and keeps stock
// 3, though its position is still saved.
TEST_F(StocktakingTest, FinishedGoodsSavedUnchangedPostZeroRowsForControlledGoodsOnly) {
    Stocktaking doc = startStocktaking(u"Wyroby gotowe"_s, kDay);
    ASSERT_EQ(doc.lines.size(), 3u);
    for (const StocktakingLine& l : doc.lines) {
        EXPECT_DOUBLE_EQ(l.ilosc_f, l.ilosc_s);
        EXPECT_DOUBLE_EQ(l.pstanprzed, l.ilosc_s);
    }
    EXPECT_EQ(saveStocktaking(doc), 1);
    Stocktaking second = startStocktaking(u"Wyroby gotowe"_s, kDay);
    // The search is by code with an empty lot.
    changeStocktakingCount(second, *second.find(kTort, {}), 1);
    EXPECT_EQ(saveStocktaking(second), 2);

    const auto bo = rowsOf(typ::BO);
    ASSERT_EQ(bo.size(), 4u);  // chleb and bulka twice; the cake has no stock control
    for (const LedgerRow& r : bo) {
        EXPECT_NE(r.indeks, kTort);
        EXPECT_DOUBLE_EQ(r.ilosc, 0);
    }
    EXPECT_DOUBLE_EQ(stan(kChleb), 15);
    EXPECT_DOUBLE_EQ(stan(kBulka), 30);
    EXPECT_DOUBLE_EQ(stan(kTort), 3);
    EXPECT_EQ(test_support::count(u"poz_inw"_s, u"id_inw = 2"_s), 3);
    expectClean();
}

// Bread is listed at 15 and counted 12. The ZP raises the stock to 20 before the save. BO posts
// 12-15=-3 against the ledger's 20, ending at 17, so the count's difference is applied rather than
// the count itself.
TEST_F(StocktakingTest, CountReplacesTheBookQuantityAsItStoodWhenThePositionWasMade) {
    Stocktaking doc = startStocktaking(u"Wyroby gotowe"_s, kDay);
    changeStocktakingCount(doc, *doc.find(kChleb, {}), 12);
    // Bread is produced after the stock was listed: the count still replaces the listed 15.
    postMovement({.typ = typ::ZP, .indeks = kChleb, .nrdok = u"3"_s, .ilosc = 5, .data = kDay});
    saveStocktaking(doc);
    const auto bo = rowsOf(typ::BO);
    ASSERT_EQ(bo.size(), 2u);
    EXPECT_EQ(bo[0].indeks, kChleb);  // list order: by code
    EXPECT_DOUBLE_EQ(bo[0].stanprzed, 20);
    EXPECT_DOUBLE_EQ(bo[0].ilosc, -3);
    EXPECT_DOUBLE_EQ(stan(kChleb), 17);
    EXPECT_NEAR(doc.wartosc, 0, 1e-9);  // no purchase prices in this store
    expectClean();
}

TEST_F(StocktakingTest, AddingRefusesAMissingLotAndTheSamePositionTwice) {
    Stocktaking raw = startStocktaking(kSurowce, kDay);
    try {
        // A lot of one space counts as missing.
        addLot(raw, kDrozdze, u" "_s, 1);
        ADD_FAILURE() << "added";
    } catch (const store::Refusal& r) {
        EXPECT_EQ(r.message(), kMsgPartiaINW);
        EXPECT_EQ(r.field, u"partia"_s);
    }
    addLot(raw, kDrozdze, u"A"_s, 4);
    // The same product and lot a second time is refused, while lot B is accepted, leaving 2 lines.
    EXPECT_THROW(addLot(raw, kDrozdze, u"A"_s, 3), store::Refusal);
    addLot(raw, kDrozdze, u"B"_s, 7);
    EXPECT_EQ(raw.lines.size(), 2u);

    // The started line already holds the sack, so adding it again under lot X is refused as an
    // existing position.
    Stocktaking goods = startStocktaking(u"Opakowania"_s, kDay);
    ASSERT_EQ(goods.lines.size(), 1u);
    try {
        addStocktakingLine(goods, *stocktakingProduct(kWorek), u"X"_s, 0, 1);
        ADD_FAILURE() << "added";
    } catch (const store::Refusal& r) {
        EXPECT_EQ(r.message(), kMsgPozycjaInwIstnieje);
    }

    // A semi-finished document without lines is refused, and no document row is written.
    Stocktaking empty = startStocktaking(u"Półprodukty"_s, kDay);
    EXPECT_THROW(saveStocktaking(empty), store::Refusal);
    EXPECT_EQ(test_support::count(u"dok_inw"_s), 0);
}

TEST_F(StocktakingTest, CheckFindsBoRowsThatDisagreeWithTheirPositions) {
    Stocktaking doc = startStocktaking(kSurowce, kDay);
    addLot(doc, kDrozdze, u"A"_s, 4);
    saveStocktaking(doc);
    // The position now says 3 while its BO row still posts -1 (12 to 11). The check must report
    // this single disagreement, naming poz_inw.
    store::exec(u"UPDATE tarn.poz_inw SET pstanpo = 3"_s);
    store::CheckReport r;
    checkCountDocuments(r);
    ASSERT_EQ(r.violations.size(), 1) << r.violations.join(u"\n"_s).toStdString();
    EXPECT_TRUE(r.violations[0].contains(u"poz_inw"_s));
}

// One lot counted: the position, the document, the history and the printout all set the count
// beside the lot's own book stock (5 of lot A), never the product's whole stock (12).
TEST_F(StocktakingTest, OneLotIsComparedWithTheLotsOwnBookStock) {
    Stocktaking doc = startStocktaking(kSurowce, kDay);
    // Counting 4.5 against lot A's 5 gives a difference of -0.5.
    const size_t i = addLot(doc, kDrozdze, u"A"_s, 4.5);
    EXPECT_DOUBLE_EQ(doc.lines[i].pstanprzed, 5);
    EXPECT_DOUBLE_EQ(doc.lines[i].roznica(), -0.5);
    const QString path = print::pathOfKind(kStocktakingKind);
    stocktakingProducer(doc)({print::Scheme{}, kStocktakingKind, 1, 1, path});
    // A document printed before saving is marked as not saved.
    EXPECT_TRUE(test_support::printedLines(path).join(u"\n"_s).contains(u"dokument nie zapisany"_s));

    // After the save, the same document object prints with its new number.
    EXPECT_EQ(saveStocktaking(doc), 1);
    stocktakingProducer(doc)({print::Scheme{}, kStocktakingKind, 1, 1, path});
    const QStringList lines = test_support::printedLines(path);
    EXPECT_EQ(lines.value(1), u"INWENTARYZACJA nr 1 z dnia 02-03-2026"_s);
    const QString all = lines.join(u"\n"_s);
    EXPECT_TRUE(all.contains(u"| Partia       | Stan księg. | Stan fakt.  |   Różnica   |"_s)) << all.toStdString();
    EXPECT_TRUE(all.contains(u"| A            |      5.0000 |      4.5000 |     -0.5000 |"_s)) << all.toStdString();

    // The history shows a stock-taking, and its filter has the type.
    EXPECT_EQ(shownType(typ::BO), u"INW"_s);
    EXPECT_EQ(historyTypeLabels().last(), u"INW - INWENTARYZACJA"_s);
    EXPECT_EQ(typeOfLabel(u"INW - INWENTARYZACJA"_s), typ::BO);
    EXPECT_EQ(typeOfLabel(u"FK - FAKTURA VAT SPRZEDAŻ - KOREKTA"_s), typ::FK);
    expectClean();
}

TEST_F(StocktakingTest, PrintoutLineByLine) {
    store::exec(u"UPDATE tarn.towary SET cena_zak = 1.35, jm = 'szt', "
                "nazwa = 'Chleb żytni razowy na zakwasie krojony 500 g' WHERE indeks = :i"_s,
                {{u"i"_s, kChleb}});
    store::exec(u"UPDATE tarn.towary SET cena_zak = 0.4567 WHERE indeks = :i"_s, {{u"i"_s, kBulka}});
    Stocktaking doc = startStocktaking(u"Wyroby gotowe"_s, kDay);
    changeStocktakingCount(doc, *doc.find(kBulka, {}), 28.125);
    print::Scheme s;
    s.nazwa = u"OKI"_s;
    s.w = {15, 18, 0, 0, 0, 0};
    const QString path = print::pathOfKind(kStocktakingKind);
    EXPECT_TRUE(path.endsWith(u"dok_inw.txt"_s));
    stocktakingProducer(doc)({s, kStocktakingKind, 1, 1, path});
    test_support::compareLines(test_support::printedLines(path), test_support::expectedLines(u"warehouse/dok_inw.txt"_s));
}

}  // namespace
