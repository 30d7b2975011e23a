// Open lots and the FIFO consumption of raw materials by a production order: oldest lot first,
// the rest of an uncovered need against the newest open lot, nothing for stock without lots.
#include "ledger_fixture.h"

using namespace Qt::StringLiterals;

using namespace warehouse;
using namespace ledger_test;

namespace {

class FifoTest : public LedgerTest {
protected:
    const QString maka = u"00100"_s;
};

TEST_F(FifoTest, ReceiptConsumedUntilTheLotIsGone) {
    addProduct(maka, u"S"_s, u"TAK"_s);
    EXPECT_EQ(receive(maka, u"L1"_s, 10).row.stanpartii, 10);

    const auto first = aktualizacja_stanow_surowca(maka, 4, u"101"_s, kDay);
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0].typ, typ::ZP);
    EXPECT_EQ(first[0].nrdok, u"101"_s);
    EXPECT_EQ(first[0].ilosc, -4);
    EXPECT_EQ(first[0].stanpartii, 6);
    EXPECT_EQ(first[0].fifo, 1);
    auto lots = openLots(maka);
    ASSERT_EQ(lots.size(), 1u);
    EXPECT_EQ(lots[0].partia, u"L1"_s);
    EXPECT_EQ(lots[0].stanpartii, 6);

    aktualizacja_stanow_surowca(maka, 6, u"102"_s, kDay);
    EXPECT_TRUE(openLots(maka).empty());
    EXPECT_EQ(WyodrebnijPartie(maka), 0);
    EXPECT_EQ(stan(maka), 0);
}

struct Expected {
    const char* partia;
    double ilosc;
    double stanpartii;
};

TEST_F(FifoTest, OldestLotFirstAndTheRestAgainstTheNewest) {
    struct Case {
        const char* what;
        double need;
        double stockWithoutLot;  // stock raised by a protocol without a lot
        std::vector<Expected> rows;
        double stanAfter;
        std::vector<std::pair<const char*, double>> open;
        double nowaAfter;  // the newer lot's balance as the next posting will find it
    };
    const Case cases[] = {
        {"need 6 from lots of 5 and 3", 6, 0, {{"STARA", -5, 0}, {"NOWA", -1, 2}}, 2, {{"NOWA", 2}}, 2},
        {"need 10 from lots of 5 and 3 with stock 10", 10, 2,
         {{"STARA", -5, 0}, {"NOWA", -3, 0}, {"NOWA", -2, -2}}, 0, {}, -2},
        {"need 5 exactly the older lot", 5, 0, {{"STARA", -5, 0}}, 3, {{"NOWA", 3}}, 3},
        // The requirement is rounded to the product's 3 decimals first: 2.0004 -> 2.
        {"need rounded to zaokragl", 2.0004, 0, {{"STARA", -2, 3}}, 6, {{"STARA", 3}, {"NOWA", 3}}, 3},
    };
    int n = 0;
    for (const Case& c : cases) {
        const QString indeks = u"%1"_s.arg(++n, 5, 10, QLatin1Char('0'));
        addProduct(indeks, u"S"_s, u"TAK"_s, 0, 3);
        receive(indeks, u"STARA"_s, 5, u"1"_s);
        receive(indeks, u"NOWA"_s, 3, u"2"_s);
        if (c.stockWithoutLot > 0)
            postMovement({.typ = typ::PR, .indeks = indeks, .nrdok = u"1"_s, .ilosc = c.stockWithoutLot, .data = kDay});
        const double before = stan(indeks);

        const auto rows = aktualizacja_stanow_surowca(indeks, c.need, u"77"_s, kDay);
        ASSERT_EQ(rows.size(), c.rows.size()) << c.what;
        double running = before;
        for (size_t i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(rows[i].partia, QLatin1String(c.rows[i].partia)) << c.what << " row " << i;
            EXPECT_EQ(rows[i].ilosc, c.rows[i].ilosc) << c.what << " row " << i;
            EXPECT_EQ(rows[i].stanpartii, c.rows[i].stanpartii) << c.what << " row " << i;
            EXPECT_EQ(rows[i].fifo, rows[i].partia == QLatin1String("STARA") ? 1 : 2) << c.what;
            EXPECT_EQ(rows[i].stanprzed, running) << c.what << " row " << i;
            running += rows[i].ilosc;
            EXPECT_EQ(rows[i].stanpo, running) << c.what << " row " << i;
        }
        EXPECT_EQ(stan(indeks), c.stanAfter) << c.what;
        EXPECT_EQ(stan(indeks), running) << c.what;
        const auto open = openLots(indeks);
        ASSERT_EQ(open.size(), c.open.size()) << c.what;
        for (size_t i = 0; i < open.size(); ++i) {
            EXPECT_EQ(open[i].partia, QLatin1String(c.open[i].first)) << c.what;
            EXPECT_EQ(open[i].stanpartii, c.open[i].second) << c.what;
        }
        // The next receipt into the newer lot continues from what the consumption left.
        EXPECT_EQ(stanPartii(indeks, u"NOWA"_s), c.nowaAfter) << c.what;
        EXPECT_EQ(receive(indeks, u"NOWA"_s, 4).row.stanpartii, c.nowaAfter + 4) << c.what;
    }
}

TEST_F(FifoTest, NothingPostedWithoutOpenLotsOrStockControl) {
    // Stock raised without a lot only.
    addProduct(u"00001"_s, u"S"_s, u"TAK"_s);
    postMovement({.typ = typ::PR, .indeks = u"00001"_s, .nrdok = u"1"_s, .ilosc = 10, .data = kDay});
    // A lot that is used up.
    addProduct(u"00002"_s, u"S"_s, u"TAK"_s);
    receive(u"00002"_s, u"A"_s, 2);
    aktualizacja_stanow_surowca(u"00002"_s, 2, u"1"_s, kDay);
    // Lots, but no stock control.
    addProduct(u"00003"_s, u"S"_s, u"NIE"_s);
    receive(u"00003"_s, u"A"_s, 2);

    for (const char* indeks : {"00001", "00002", "00003"}) {
        const int rows = ledgerRows();
        const double before = stan(QLatin1String(indeks));
        EXPECT_TRUE(aktualizacja_stanow_surowca(QLatin1String(indeks), 1, u"9"_s, kDay).empty()) << indeks;
        EXPECT_EQ(ledgerRows(), rows) << indeks;
        EXPECT_EQ(stan(QLatin1String(indeks)), before) << indeks;
    }
}

TEST_F(FifoTest, OpenLotsFromEachLotsNewestRow) {
    addProduct(maka, u"S"_s, u"TAK"_s);
    addProduct(u"00200"_s, u"S"_s, u"TAK"_s);
    receive(maka, u"A"_s, 5);
    receive(maka, u"B"_s, 3);
    receive(u"00200"_s, u"A"_s, 9);  // the same lot number, another product
    // Lot A goes to 0 and then below, B stays; the older positive rows of A must not make it open.
    postMovement({.typ = typ::DD, .indeks = maka, .nrdok = u"1"_s, .partia = u"A"_s, .ilosc = -5, .data = kDay});
    receive(maka, u"C"_s, 1);
    postMovement({.typ = typ::PR, .indeks = maka, .nrdok = u"1"_s, .ilosc = 4, .data = kDay});  // no lot

    const auto lots = openLots(maka);
    ASSERT_EQ(lots.size(), 2u);
    EXPECT_EQ(lots[0].partia, u"B"_s);
    EXPECT_EQ(lots[0].fifo, 2);
    EXPECT_EQ(lots[1].partia, u"C"_s);
    EXPECT_EQ(lots[1].fifo, 3);

    ASSERT_EQ(WyodrebnijPartie(maka), 2);
    QSqlQuery q = store::exec(u"SELECT id, indeks, partia, stanpartii, stanprzed, ilosc, stanpo "
                                             "FROM tarntmp.stanpartii ORDER BY id"_s);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 2);
    EXPECT_EQ(q.value(1).toString(), maka);
    EXPECT_EQ(q.value(2).toString(), u"B"_s);
    EXPECT_EQ(q.value(3).toDouble(), 3);
    EXPECT_EQ(q.value(4).toDouble(), 5);
    EXPECT_EQ(q.value(5).toDouble(), 3);
    EXPECT_EQ(q.value(6).toDouble(), 8);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(2).toString(), u"C"_s);
    EXPECT_FALSE(q.next());

    // The lot list shows the lot moved most recently first.
    QSqlQuery list = store::exec(openLotsQuery(), {{u"indeks"_s, maka}});
    QStringList order;
    while (list.next()) order << list.value(0).toString();
    EXPECT_EQ(order, (QStringList{u"C"_s, u"B"_s}));

    EXPECT_EQ(stanPartii(u"00200"_s, u"A"_s), 9);
    EXPECT_EQ(stanPartii(maka, u"A"_s), 0);
    EXPECT_EQ(stanPartii(maka, u"BRAK"_s), 0);
}

}  // namespace
