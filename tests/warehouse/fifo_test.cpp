// Open lots and the FIFO consumption of raw materials by a production order: oldest lot first,
// the rest of an uncovered need against the newest open lot, nothing for stock without lots.
#include "ledger_fixture.h"

using namespace warehouse;
using namespace ledger_test;

namespace {

class FifoTest : public LedgerTest {
protected:
    const QString maka = QStringLiteral("00100");
};

TEST_F(FifoTest, ReceiptConsumedUntilTheLotIsGone) {
    addProduct(maka, QStringLiteral("S"), QStringLiteral("TAK"));
    EXPECT_EQ(receive(maka, QStringLiteral("L1"), 10).row.stanpartii, 10);

    const auto first = aktualizacja_stanow_surowca(maka, 4, QStringLiteral("101"), kDay);
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0].typ, typ::ZP);
    EXPECT_EQ(first[0].nrdok, QStringLiteral("101"));
    EXPECT_EQ(first[0].ilosc, -4);
    EXPECT_EQ(first[0].stanpartii, 6);
    EXPECT_EQ(first[0].fifo, 1);
    auto lots = openLots(maka);
    ASSERT_EQ(lots.size(), 1u);
    EXPECT_EQ(lots[0].partia, QStringLiteral("L1"));
    EXPECT_EQ(lots[0].stanpartii, 6);

    aktualizacja_stanow_surowca(maka, 6, QStringLiteral("102"), kDay);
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
        const QString indeks = QStringLiteral("%1").arg(++n, 5, 10, QLatin1Char('0'));
        addProduct(indeks, QStringLiteral("S"), QStringLiteral("TAK"), 0, 3);
        receive(indeks, QStringLiteral("STARA"), 5, QStringLiteral("1"));
        receive(indeks, QStringLiteral("NOWA"), 3, QStringLiteral("2"));
        if (c.stockWithoutLot > 0)
            postMovement({.typ = typ::PR, .indeks = indeks, .nrdok = QStringLiteral("1"), .ilosc = c.stockWithoutLot, .data = kDay});
        const double before = stan(indeks);

        const auto rows = aktualizacja_stanow_surowca(indeks, c.need, QStringLiteral("77"), kDay);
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
        EXPECT_EQ(stanPartii(indeks, QStringLiteral("NOWA")), c.nowaAfter) << c.what;
        EXPECT_EQ(receive(indeks, QStringLiteral("NOWA"), 4).row.stanpartii, c.nowaAfter + 4) << c.what;
    }
}

TEST_F(FifoTest, NothingPostedWithoutOpenLotsOrStockControl) {
    // Stock raised without a lot only.
    addProduct(QStringLiteral("00001"), QStringLiteral("S"), QStringLiteral("TAK"));
    postMovement({.typ = typ::PR, .indeks = QStringLiteral("00001"), .nrdok = QStringLiteral("1"), .ilosc = 10, .data = kDay});
    // A lot that is used up.
    addProduct(QStringLiteral("00002"), QStringLiteral("S"), QStringLiteral("TAK"));
    receive(QStringLiteral("00002"), QStringLiteral("A"), 2);
    aktualizacja_stanow_surowca(QStringLiteral("00002"), 2, QStringLiteral("1"), kDay);
    // Lots, but no stock control.
    addProduct(QStringLiteral("00003"), QStringLiteral("S"), QStringLiteral("NIE"));
    receive(QStringLiteral("00003"), QStringLiteral("A"), 2);

    for (const char* indeks : {"00001", "00002", "00003"}) {
        const int rows = ledgerRows();
        const double before = stan(QLatin1String(indeks));
        EXPECT_TRUE(aktualizacja_stanow_surowca(QLatin1String(indeks), 1, QStringLiteral("9"), kDay).empty()) << indeks;
        EXPECT_EQ(ledgerRows(), rows) << indeks;
        EXPECT_EQ(stan(QLatin1String(indeks)), before) << indeks;
    }
}

TEST_F(FifoTest, OpenLotsFromEachLotsNewestRow) {
    addProduct(maka, QStringLiteral("S"), QStringLiteral("TAK"));
    addProduct(QStringLiteral("00200"), QStringLiteral("S"), QStringLiteral("TAK"));
    receive(maka, QStringLiteral("A"), 5);
    receive(maka, QStringLiteral("B"), 3);
    receive(QStringLiteral("00200"), QStringLiteral("A"), 9);  // the same lot number, another product
    // Lot A goes to 0 and then below, B stays; the older positive rows of A must not make it open.
    postMovement({.typ = typ::DD, .indeks = maka, .nrdok = QStringLiteral("1"), .partia = QStringLiteral("A"), .ilosc = -5, .data = kDay});
    receive(maka, QStringLiteral("C"), 1);
    postMovement({.typ = typ::PR, .indeks = maka, .nrdok = QStringLiteral("1"), .ilosc = 4, .data = kDay});  // no lot

    const auto lots = openLots(maka);
    ASSERT_EQ(lots.size(), 2u);
    EXPECT_EQ(lots[0].partia, QStringLiteral("B"));
    EXPECT_EQ(lots[0].fifo, 2);
    EXPECT_EQ(lots[1].partia, QStringLiteral("C"));
    EXPECT_EQ(lots[1].fifo, 3);

    ASSERT_EQ(WyodrebnijPartie(maka), 2);
    QSqlQuery q = store::exec(QStringLiteral("SELECT id, indeks, partia, stanpartii, stanprzed, ilosc, stanpo "
                                             "FROM tarntmp.stanpartii ORDER BY id"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 2);
    EXPECT_EQ(q.value(1).toString(), maka);
    EXPECT_EQ(q.value(2).toString(), QStringLiteral("B"));
    EXPECT_EQ(q.value(3).toDouble(), 3);
    EXPECT_EQ(q.value(4).toDouble(), 5);
    EXPECT_EQ(q.value(5).toDouble(), 3);
    EXPECT_EQ(q.value(6).toDouble(), 8);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(2).toString(), QStringLiteral("C"));
    EXPECT_FALSE(q.next());

    // The lot list shows the lot moved most recently first.
    QSqlQuery list = store::exec(openLotsQuery(), {{QStringLiteral("indeks"), maka}});
    QStringList order;
    while (list.next()) order << list.value(0).toString();
    EXPECT_EQ(order, (QStringList{QStringLiteral("C"), QStringLiteral("B")}));

    EXPECT_EQ(stanPartii(QStringLiteral("00200"), QStringLiteral("A")), 9);
    EXPECT_EQ(stanPartii(maka, QStringLiteral("A")), 0);
    EXPECT_EQ(stanPartii(maka, QStringLiteral("BRAK")), 0);
}

}  // namespace
