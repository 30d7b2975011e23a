// The transfer of a production order to the emulated production line over ODBC: batches of at
// most maxszarza with their ingredient rows, batches already on the line skipped, the line's
// report received only when every batch is done, the dosed quantities posted and the order
// closed, and last year's order of the same number never taken for this year's.
#include "pos_link/line_transfer.h"

#include "maintenance/consistency.h"
#include "pos_link/connection.h"
#include "pos_link/odbc_emulation.h"
#include "production/orders.h"
#include "production/production_fixture.h"
#include "store/errors.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace pos_link;
using namespace production_test;

namespace {

// Indexes of the loaf and its three ingredients. On the line, an ingredient id is the index read
// as a number, so 00100 becomes 100.
const QString kChleb = u"00001"_s, kMaka = u"00100"_s, kSol = u"00102"_s, kZiarno = u"00103"_s;

class LineTransferTest : public ProductionTest {
protected:
    void SetUp() override {
        ProductionTest::SetUp();
        // A loaf whose recipe makes 40 pieces from 10 kg of flour (dough line), 2 kg of salt per
        // 100 pieces, and seeds that are not printed (no row for the line); at most 100 a batch.
        addProduct({.indeks = kChleb, .nr_rec = 1, .waga = 500});
        addProduct({.indeks = kMaka, .rodzaj = u"S"_s, .zaokragl = 3});
        addProduct({.indeks = kSol, .rodzaj = u"S"_s, .zaokragl = 3});
        addProduct({.indeks = kZiarno, .rodzaj = u"S"_s, .zaokragl = 3});
        // Per the comment above: 40 pieces per recipe quantity and a limit of 100 pieces a batch.
        addRecipe(1, 40, u"PSZENNE"_s, 100);
        addLine({.nr_rec = 1, .nr_sur = kMaka, .ilosc = 10, .sumuj = true, .ile_dod = 40, .zaokragl = 3});
        addLine({.nr_rec = 1, .nr_sur = kSol, .ilosc = 2, .ile_dod = 100, .zaokragl = 3});
        // An empty druk marks the seeds as not printed, so they get no row on the line.
        addLine({.nr_rec = 1, .nr_sur = kZiarno, .ilosc = 1, .ile_dod = 100, .druk = u""_s});
        // Stock comes to 140 of flour in two lots, 10 of salt and 10 of seeds.
        receiveLot(kMaka, u"A"_s, 40);
        receiveLot(kMaka, u"B"_s, 100);
        receiveLot(kSol, u"S1"_s, 10);
        receiveLot(kZiarno, u"Z1"_s, 10);
        // The line's database is the NOVIX source of the ODBC emulation, opened once for each
        // test.
        odbc_ = std::make_unique<test_support::OdbcEmulation>();
        line_ = odbc_->open(u"NOVIX"_s);
    }
    // Saves a production order for kDay, shift 2, with one line of loaves, and returns the order
    // number.
    qint64 order(double loaves) {
        production::NewOrder o;
        o.data = kDay;
        o.zmiana = 2;
        o.lines = {{kChleb, {}, u"Chleb pszenny"_s, loaves}};
        return production::saveNewOrder(o, kDay).numer;
    }
    // Makes the batches and sends them. When log is given, the line messages are collected into
    // it.
    void send(qint64 zp, QStringList* log = nullptr) {
        Transfer t = Transfer::open(zp);
        t.makeBatches();
        sendBatches(line_, t, [&](const QString& l) {
            if (log) *log << l;
        });
    }
    QList<QVariantMap> rows(const QString& sql) const { return odbc_->rows(u"NOVIX"_s, sql); }
    void lineSets(const QString& sql) const { odbc_->exec(u"NOVIX"_s, sql); }
    static void expectClean() {
        const store::CheckReport r = maintenance::checkConsistency();
        EXPECT_TRUE(r.clean()) << r.violations.join(u"\n"_s).toStdString();
    }
    // Members are destroyed in reverse order, so line_ goes before the emulation it was opened
    // from.
    std::unique_ptr<test_support::OdbcEmulation> odbc_;
    QSqlDatabase line_;
};

TEST_F(LineTransferTest, TwoHundredFiftyLoavesGoInBatchesOf100_100_50WithTheirFlour) {
    const qint64 zp = order(250);
    Transfer t = Transfer::open(zp);
    t.makeBatches();
    std::vector<std::pair<int, double>> batches;
    for (const Batch& b : t.batches()) batches.emplace_back(b.szarza, b.ilosc);
    EXPECT_EQ(batches, (std::vector<std::pair<int, double>>{{1, 100}, {2, 100}, {3, 50}}));
    // No remainder is left: 100 + 100 + 50 covers all 250 loaves.
    EXPECT_DOUBLE_EQ(t.items().at(0).reszta, 0);

    QStringList log;
    int lastProgress = 0;
    // The progress callback ends at 100 once every batch has been sent.
    sendBatches(line_, t, [&](const QString& l) { log << l; }, [&](int p) { lastProgress = p; });
    EXPECT_EQ(lastProgress, 100);
    const auto head = rows(u"SELECT zlecenieID, receptaID, szarzaID, datazlecenia, nazwa_recepta, ilosc_sztuk, zmiana, status "
                           "FROM zlecenia1 ORDER BY szarzaID"_s);
    ASSERT_EQ(head.size(), 3);
    EXPECT_EQ(head[0].value(u"zlecenieID"_s).toLongLong(), zp);
    EXPECT_EQ(head[0].value(u"receptaID"_s).toInt(), 1);
    EXPECT_EQ(head[2].value(u"szarzaID"_s).toInt(), 3);
    // The line gets the order date as day-month-year text.
    EXPECT_EQ(head[2].value(u"datazlecenia"_s).toString(), u"16-03-2026"_s);
    EXPECT_EQ(head[2].value(u"nazwa_recepta"_s).toString(), u"Towar 00001"_s);
    EXPECT_DOUBLE_EQ(head[2].value(u"ilosc_sztuk"_s).toDouble(), 50);
    EXPECT_EQ(head[2].value(u"zmiana"_s).toInt(), 2);

    // Flour: 100 / 40 × 10 per full batch; salt: 100 / 100 × 2; no row for the unprinted seeds.
    QStringList usage;
    for (const QVariantMap& r : rows(u"SELECT szarzaID, surowiecID, ilosczadana FROM zuzycie1 ORDER BY szarzaID, surowiecID"_s))
        usage << u"%1 %2 %3"_s.arg(r.value(u"szarzaID"_s).toInt()).arg(r.value(u"surowiecID"_s).toInt()).arg(
                     r.value(u"ilosczadana"_s).toDouble());
    // Batch 3 of 50 loaves gets 50 / 40 × 10 = 12.5 of flour and 50 / 100 × 2 = 1 of salt.
    EXPECT_EQ(usage, (QStringList{u"1 100 25"_s, u"1 102 2"_s, u"2 100 25"_s, u"2 102 2"_s, u"3 100 12.5"_s, u"3 102 1"_s}));
    EXPECT_TRUE(log.contains(u"Towar 00001 Szarża: 3 Ilość: 50 : OK !"_s)) << log.join(u"\n"_s).toStdString();
    EXPECT_TRUE(log.contains(u"__K00100 Towar 00100 Ilość: 12.5 : ok !"_s)) << log.join(u"\n"_s).toStdString();
    // The order is marked as sent.
    EXPECT_EQ(production::loadOrder(zp)->wyslano, 1);

    // Sent: the window shows the batches again, and they can be neither remade nor sent again.
    Transfer again = Transfer::open(zp);
    EXPECT_EQ(again.batches().size(), 3u);
    // Once sent, the batches can't be made again or dropped, and sending again is refused.
    EXPECT_THROW(again.makeBatches(), store::Refusal);
    EXPECT_THROW(again.dropBatches(), store::Refusal);
    EXPECT_THROW(sendBatches(line_, again, [](const QString&) {}), store::Refusal);
    // The refused send wrote nothing more to the line.
    EXPECT_EQ(rows(u"SELECT szarzaID FROM zlecenia1"_s).size(), 3);
}

TEST_F(LineTransferTest, ABatchAlreadyOnTheLineIsSkippedAndOneBatchWithoutALimit) {
    const qint64 zp = order(250);
    // Batch 2 of this order is already on the line with 7 pieces.
    lineSets(u"INSERT INTO zlecenia1 (zlecenieID, receptaID, szarzaID, datazlecenia, ilosc_sztuk) VALUES (%1, 1, 2, '16-03-2026', 7)"_s.arg(zp));
    QStringList log;
    send(zp, &log);
    EXPECT_TRUE(log.contains(u"Towar 00001 Szarża: 2 Ilość: 100 : NOk !! - JUZ ISTNIEJE !!!"_s)) << log.join(u"\n"_s).toStdString();
    // The batch already on the line gets no ingredient rows. Batches 1 and 3 bring two rows each,
    // four in all.
    EXPECT_EQ(rows(u"SELECT szarzaID FROM zuzycie1 WHERE szarzaID = 2"_s).size(), 0);
    EXPECT_EQ(rows(u"SELECT szarzaID FROM zuzycie1"_s).size(), 4);

    // A limit of 0 means no limit, so the whole 250 goes into a single batch.
    store::exec(u"UPDATE tarn.receptury SET maxszarza = 0"_s);
    Transfer t = Transfer::open(order(250));
    t.makeBatches();
    ASSERT_EQ(t.batches().size(), 1u);
    EXPECT_DOUBLE_EQ(t.batches()[0].ilosc, 250);
}

TEST_F(LineTransferTest, ReceivingNeedsEveryBatchDoneThenPostsWhatWasDosed) {
    const qint64 zp = order(250);
    send(zp);
    // Batch 2 is left not done.
    lineSets(u"UPDATE zlecenia1 SET status = 1 WHERE szarzaID <> 2"_s);
    // Each ingredient is dosed 0.5 more than asked.
    lineSets(u"UPDATE zuzycie1 SET iloscwykonana = ilosczadana + 0.5"_s);
    const int ledgerBefore = ledgerRows();
    try {
        receiveFromLine(line_, zp, kDay);
        FAIL() << "received with a batch not done";
    } catch (const store::Refusal& e) {
        EXPECT_EQ(e.message(), QString::fromUtf8(kMsgNieWszystkieOk));
    }
    // The refusal posted nothing to the ledger and did not close the order.
    EXPECT_EQ(ledgerRows(), ledgerBefore);
    EXPECT_TRUE(production::loadOrder(zp)->stany.isEmpty());

    // Done; the line left one salt quantity empty (counted as 0).
    lineSets(u"UPDATE zlecenia1 SET status = 1"_s);
    lineSets(u"UPDATE zuzycie1 SET iloscwykonana = NULL WHERE surowiecID = 102 AND szarzaID = 3"_s);
    const ReceiptResult r = receiveFromLine(line_, zp, kDay);
    ASSERT_TRUE(r.posted);
    // Flour is dosed 25 + 0.5 in each full batch and 12.5 + 0.5 in batch 3: 140 − 64 = 76.
    EXPECT_DOUBLE_EQ(stan(kMaka), 140 - (25.5 + 25.5 + 13));
    // Salt is dosed 2.5 in batches 1 and 2, and the empty batch 3 counts as 0: 10 − 5 = 5.
    EXPECT_DOUBLE_EQ(stan(kSol), 10 - (2.5 + 2.5));
    EXPECT_DOUBLE_EQ(stan(kZiarno), 10);  // not dosed, not consumed
    EXPECT_DOUBLE_EQ(stan(kChleb), 250);
    const production::OrderHeader h = *production::loadOrder(zp);
    EXPECT_EQ(h.stany, u"TAK"_s);
    EXPECT_EQ(h.odebrano, 1);
    expectClean();
    // A closed order can't be received again.
    EXPECT_THROW(receiveFromLine(line_, zp, kDay), store::Refusal);  // closed
}

TEST_F(LineTransferTest, LastYearsOrderOfTheSameNumberIsNeverReceived) {
    const qint64 zp = order(100);
    // Order zp of last year, done, with a lot of flour dosed.
    lineSets(u"INSERT INTO zlecenia1 (zlecenieID, receptaID, szarzaID, datazlecenia, ilosc_sztuk, status) "
             "VALUES (%1, 1, 1, '16-03-2025', 100, 1)"_s.arg(zp));
    lineSets(u"INSERT INTO zuzycie1 (zlecenieID, receptaID, szarzaID, data_zlecenia, surowiecID, iloscwykonana, status) "
             "VALUES (%1, 1, 1, '16-03-2025', 100, 999, 1)"_s.arg(zp));
    // Last year's rows are not taken, so nothing is posted and the flour stays at 140.
    ReceiptResult r = receiveFromLine(line_, zp, kDay);
    EXPECT_FALSE(r.posted);
    EXPECT_DOUBLE_EQ(stan(kMaka), 140);

    QStringList log;
    send(zp, &log);  // the same key of last year does not stop this year's batch
    EXPECT_TRUE(log.contains(u"Towar 00001 Szarża: 1 Ilość: 100 : OK !"_s)) << log.join(u"\n"_s).toStdString();
    lineSets(u"UPDATE zlecenia1 SET status = 1"_s);
    // Only this year's rows are marked as dosed. Last year's 999 stays on the line and must be
    // ignored.
    lineSets(u"UPDATE zuzycie1 SET iloscwykonana = ilosczadana WHERE data_zlecenia = '16-03-2026'"_s);
    r = receiveFromLine(line_, zp, kDay);
    ASSERT_TRUE(r.posted);
    // Only this year's 25 is taken. Last year's 999 would have exceeded the stock.
    EXPECT_DOUBLE_EQ(stan(kMaka), 140 - 25);
}

TEST_F(LineTransferTest, AnUnknownIngredientOrAShortagePostsNothing) {
    const qint64 zp = order(100);
    send(zp);
    lineSets(u"UPDATE zlecenia1 SET status = 1"_s);
    lineSets(u"UPDATE zuzycie1 SET iloscwykonana = ilosczadana"_s);
    // An ingredient id 999 that matches no product.
    lineSets(u"INSERT INTO zuzycie1 (zlecenieID, receptaID, szarzaID, data_zlecenia, surowiecID, iloscwykonana) "
             "VALUES (%1, 1, 1, '16-03-2026', 999, 1)"_s.arg(zp));
    try {
        receiveFromLine(line_, zp, kDay);
        FAIL() << "an unknown ingredient was accepted";
    } catch (const store::Refusal& e) {
        // The refusal names the unknown ingredient as a five-digit index.
        EXPECT_TRUE(e.message().contains(u"00999"_s)) << e.message().toStdString();
    }
    lineSets(u"DELETE FROM zuzycie1 WHERE surowiecID = 999"_s);
    // 500 of flour dosed against 140 in stock is a shortage. Nothing is posted and the order stays
    // open.
    lineSets(u"UPDATE zuzycie1 SET iloscwykonana = 500 WHERE surowiecID = 100"_s);
    const ReceiptResult r = receiveFromLine(line_, zp, kDay);
    EXPECT_FALSE(r.posted);
    ASSERT_EQ(r.shortages.size(), 1u);
    EXPECT_EQ(r.shortages[0].indeks_s, kMaka);
    EXPECT_DOUBLE_EQ(stan(kMaka), 140);
    EXPECT_TRUE(production::loadOrder(zp)->stany.isEmpty());

    // "Usuń" takes a batch and its rows off the line.
    deleteLineBatch(line_, *production::loadOrder(zp), 1, 1);
    EXPECT_TRUE(rows(u"SELECT szarzaID FROM zlecenia1"_s).isEmpty());
    EXPECT_TRUE(rows(u"SELECT szarzaID FROM zuzycie1"_s).isEmpty());
}

}  // namespace
