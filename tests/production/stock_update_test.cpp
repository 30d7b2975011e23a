// The stock update of a production order: FIFO over the lots of raw materials, semi-products
// consumed, products received, shortages refusing everything, an order posted only once, also
// by two workstations at once, and nothing left behind by a program killed inside it.
#include "maintenance/consistency.h"
#include "production/orders.h"
#include "production/stock_update.h"
#include "production_fixture.h"
#include "store/errors.h"
#include "store/transaction.h"
#include "support/child.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <chrono>
#include <cstdio>
#include <thread>

using namespace Qt::StringLiterals;
using namespace production;
using namespace production_test;

namespace {

// Each test seeds the same bakery through StockUpdateTest, saves an order with saveOrder, runs
// updateStock and reads back the ZP rows, the stock of each indeks, the ledger row count and the
// order header; several then finish with expectClean. The ledger count taken before an update is
// the yardstick for "nothing written". The two process tests close the parent's connection and run
// the update in child processes registered as ChildMode entries under the names passed to
// startChild. They talk to those children through lines on stdout and a go file in the store root,
// and reopen the root before checking.
const QString kChleb = u"00001"_s, kBulka = u"00002"_s, kMaka = u"00100"_s, kZiarno = u"00101"_s,
              kSol = u"00102"_s, kZakwas = u"00200"_s;

// The bakery of the documented example: flour in lots A 10 kg (older) and B 30 kg; a loaf whose
// recipe makes 40 pieces of 10 kg of flour.
void seedBakery() {
    // The loaf has recipe 1 and no stock of its own, so every loaf counted by stan comes from an
    // update.
    addProduct({.indeks = kChleb, .nr_rec = 1, .waga = 500});
    addProduct({.indeks = kMaka, .rodzaj = u"S"_s, .zaokragl = 2});
    addRecipe(1, 40, u"PSZENNE"_s);
    addLine({.nr_rec = 1, .nr_sur = kMaka, .ilosc = 10, .sumuj = true, .ile_dod = 40});
    // Lot A is received first, which makes it the older lot that FIFO empties before touching B;
    // together the two lots put 40 kg of flour in stock.
    receiveLot(kMaka, u"A"_s, 10);
    receiveLot(kMaka, u"B"_s, 30);
}

// Saves an order dated kDay with the given lines and shift and returns its number, the key every
// reader below takes.
qint64 saveOrder(const std::vector<EntryLine>& lines, int zmiana = 1) {
    NewOrder o;
    o.data = kDay;
    o.zmiana = zmiana;
    o.lines = lines;
    return saveNewOrder(o, kDay).numer;
}

// Runs the store's consistency check and, on failure, prints every violation on its own line.
void expectClean() {
    const store::CheckReport r = maintenance::checkConsistency();
    EXPECT_TRUE(r.clean()) << r.violations.join(u"\n"_s).toStdString();
}

class StockUpdateTest : public ProductionTest {
protected:
    // The base SetUp runs first so the work date and the numbering row exist before the products,
    // the recipe and the lots are added.
    void SetUp() override {
        ProductionTest::SetUp();
        seedBakery();
    }
};

TEST_F(StockUpdateTest, FlourTakenOldestLotFirstAndLoavesReceived) {
    const qint64 zp = saveOrder({{kChleb, {}, u"Chleb"_s, 100}});
    const StockUpdateResult r = updateStock(zp, kDay);
    ASSERT_TRUE(r.posted);
    EXPECT_TRUE(r.withoutLots.isEmpty());
    // 100 loaves need 100 / 40 × 10 = 25 kg of flour: all 10 of lot A, then 15 of B; the loaves
    // come in with an empty lot.
    EXPECT_EQ(zpRows(zp), (QStringList{u"00100 A -10"_s, u"00100 B -15"_s, u"00001  100"_s}));
    EXPECT_DOUBLE_EQ(stan(kMaka), 15);
    EXPECT_DOUBLE_EQ(stan(kChleb), 100);
    const OrderHeader h = *loadOrder(zp);
    EXPECT_EQ(h.stany, u"TAK"_s);
    EXPECT_EQ(h.odebrano, 1);
    // The 5 rows dated kDay are the two lot receipts from seedBakery and the three ZP rows above.
    EXPECT_EQ(ledgerRows(u"data = :d"_s, {{u"d"_s, kDay.toString(Qt::ISODate)}}), 5);
    expectClean();

    // A second update is refused and the ledger stays as it is.
    const int rows = ledgerRows();
    // The refusal carries two paragraphs: the order is already updated, and it cannot be updated
    // again.
    try {
        updateStock(zp, kDay);
        FAIL() << "a second update was not refused";
    } catch (const store::Refusal& e) {
        EXPECT_EQ(e.message(), paragraphs(kMsgJuzZaktualizowane, kMsgBrakAktualizacji));
    }
    EXPECT_EQ(ledgerRows(), rows);
    EXPECT_DOUBLE_EQ(stan(kMaka), 15);
    EXPECT_DOUBLE_EQ(stan(kChleb), 100);
}

TEST_F(StockUpdateTest, ShortagesRefuseTheWholeUpdate) {
    struct Case {
        const char* what;
        std::vector<LineSpec> extraLines;  // added to recipe 1
        double loaves;
        std::vector<std::pair<QString, double>> shortages;  // indeks, brak
    };
    // 120 rolls of 0.05 kg of seeds each (per piece) with 2 kg in stock; and flour needed by the
    // dough (25) and by a per-piece line (20) whose sum, not either part, exceeds the 40 in stock.
    const Case cases[] = {
        {"per-piece seeds", {{.nr_rec = 1, .nr_sur = kZiarno, .ilosc = 0.05, .ile_dod = 1}}, 120, {{kZiarno, -4}}},
        {"flour in the dough and per piece", {{.nr_rec = 1, .nr_sur = kMaka, .ilosc = 0.2, .ile_dod = 1}}, 100,
         {{kMaka, -5}}},
    };
    // The seeds have 2 kg of stock, and seedBakery's flour keeps its 40 through every case.
    addProduct({.indeks = kZiarno, .rodzaj = u"S"_s, .stan = 2, .zaokragl = 2});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Only the dough line of recipe 1 has sumuj set, so this removes the previous case's
        // per-piece line and keeps the flour dough line.
        store::exec(u"DELETE FROM tarn.poz_rec WHERE sumuj = 0"_s);
        for (const LineSpec& l : c.extraLines) addLine(l);
        const qint64 zp = saveOrder({{kChleb, {}, {}, c.loaves}});
        const int rows = ledgerRows();
        // Case one needs 120 × 0.05 = 6 kg of seeds against 2, a brak of -4; case two needs 25 +
        // 20 = 45 kg of flour against 40, a brak of -5.
        const StockUpdateResult r = updateStock(zp, kDay);
        EXPECT_FALSE(r.posted);
        ASSERT_EQ(r.shortages.size(), c.shortages.size());
        for (std::size_t i = 0; i < c.shortages.size(); ++i) {
            EXPECT_EQ(r.shortages[i].indeks_s, c.shortages[i].first);
            EXPECT_DOUBLE_EQ(r.shortages[i].brak(), c.shortages[i].second);
        }
        // A refused update writes nothing and leaves the order open, so each case starts from the
        // same stocks.
        EXPECT_EQ(ledgerRows(), rows);
        EXPECT_FALSE(loadOrder(zp)->closed());
    }
    EXPECT_DOUBLE_EQ(stan(kMaka), 40);
    EXPECT_DOUBLE_EQ(stan(kChleb), 0);
}

TEST_F(StockUpdateTest, SemiProductsUncontrolledAndLotlessIngredients) {
    // A roll with a sourdough semi-product, salt without stock control, and seeds in stock
    // without any lot; the roll itself is not under stock control.
    addProduct({.indeks = kBulka, .stany = u"NIE"_s, .nr_rec = 2});
    // The sourdough is a semi-product (rodzaj P) with 50 in stock; the salt and the roll both have
    // stany NIE.
    addProduct({.indeks = kZakwas, .rodzaj = u"P"_s, .stan = 50});
    addProduct({.indeks = kSol, .rodzaj = u"S"_s, .stany = u"NIE"_s});
    addProduct({.indeks = kZiarno, .rodzaj = u"S"_s, .stan = 20, .zaokragl = 2});
    addRecipe(2, 50);
    addLine({.nr_rec = 2, .nr_sur = kMaka, .ilosc = 5, .sumuj = true, .ile_dod = 50});
    addLine({.nr_rec = 2, .nr_sur = kZakwas, .ilosc = 4, .ile_dod = 100, .polprodukt = true});
    addLine({.nr_rec = 2, .nr_sur = kSol, .ilosc = 1, .ile_dod = 100});
    addLine({.nr_rec = 2, .nr_sur = kZiarno, .ilosc = 2, .ile_dod = 100});
    const qint64 zp = saveOrder({{kBulka, {}, {}, 200}, {kChleb, {}, {}, 40}});
    const StockUpdateResult r = updateStock(zp, kDay);
    ASSERT_TRUE(r.posted);
    // flour: 200/50×5 + 40/40×10 = 30 from A 10 and B 20; sourdough 8 without a lot; the loaves in.
    EXPECT_EQ(zpRows(zp),
              (QStringList{u"00100 A -10"_s, u"00100 B -20"_s, u"00200  -8"_s, u"00001  40"_s}));
    // The 8 kg of sourdough is 200 / 100 × 4, taken from the 50 in stock without a lot; the salt
    // writes no row and the rolls are not received.
    EXPECT_DOUBLE_EQ(stan(kZakwas), 42);
    EXPECT_DOUBLE_EQ(stan(kZiarno), 20);  // no open lot: not posted, named at the end
    // The seeds needed 200 / 100 × 2 = 4 kg but have no open lot. They are listed in withoutLots
    // and named by the first closing message, yet the update still posts.
    EXPECT_EQ(r.withoutLots, QStringList{u"00101 Towar 00101"_s});
    EXPECT_TRUE(r.closingMessages().front().contains(u"00101 Towar 00101"_s));
    expectClean();
}

TEST_F(StockUpdateTest, ClosedOrderCannotBeChangedOrDeleted) {
    const qint64 zp = saveOrder({{kChleb, {}, {}, 10}});
    const StoredLine line = loadLines(zp).front();
    // While the order is open, a line change is accepted.
    changeLine(zp, line.rowKey, 20);
    EXPECT_EQ(loadLines(zp).front().ilosc, 20);
    // The update closes the order, and every editing call after it is refused.
    updateStock(zp, kDay);
    // Each refusal must carry the already-updated paragraph followed by the one naming the refused
    // action.
    auto refusedWith = [](const std::function<void()>& f, const char* second) {
        try {
            f();
            ADD_FAILURE() << "not refused";
        } catch (const store::Refusal& e) {
            EXPECT_EQ(e.message(), paragraphs(kMsgJuzZaktualizowane, second));
        }
    };
    refusedWith([&] { deleteOrder(zp); }, kMsgBrakUsuniecia);
    refusedWith([&] { changeLine(zp, line.rowKey, 5); }, kMsgBrakEdycji);
    refusedWith([&] { deleteLine(zp, line.rowKey); }, kMsgBrakEdycji);
    refusedWith([&] { addLine(zp, {0, kChleb, {}, {}, 1}); }, kMsgBrakDodania);
    // None of the refused calls changed the order's single line.
    EXPECT_EQ(loadLines(zp).size(), 1u);
    EXPECT_EQ(loadLines(zp).front().ilosc, 20);

    // An open order is deleted with its lines.
    const qint64 open = saveOrder({{kChleb, {}, {}, 3}});
    deleteOrder(open);
    EXPECT_FALSE(loadOrder(open));
    // Deleting an open order also leaves no poz_prd rows with its number.
    EXPECT_EQ(test_support::count(u"poz_prd"_s, u"nr_dok = :n"_s, {{u"n"_s, open}}), 0);
}

// ---- a second workstation and a killed program ------------------------------------------------

void say(const char* text) {
    // Piped stdout is block-buffered, so without the flush the parent would not see the line while
    // the child sleeps or waits.
    std::printf("%s\n", text);
    std::fflush(stdout);
}

// tx is still open when the child prints INSIDE and sleeps, so the parent's kill lands after
// updateStock returned and before tx goes out of scope.
[[maybe_unused]] test_support::ChildMode killedUpdate("zp-killed", [](const QStringList& args) {
    test_support::openRootInChild(args.value(0));
    base::run().dataPracy = kDay;
    store::Transaction tx;
    updateStock(args.value(1).toLongLong(), kDay);
    say("INSIDE");
    std::this_thread::sleep_for(std::chrono::minutes(5));
    return 0;
});

// Prints READY, then polls every 2 ms for a go file in the store root, so both children start
// their update at nearly the same moment; it reports POSTED, SHORT or REFUSED.
[[maybe_unused]] test_support::ChildMode updater("zp-updater", [](const QStringList& args) {
    test_support::openRootInChild(args.value(0));
    base::run().dataPracy = kDay;
    say("READY");
    while (!QFileInfo::exists(args.value(0) + u"/go"_s)) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    try {
        say(updateStock(args.value(1).toLongLong(), kDay).posted ? "POSTED" : "SHORT");
    } catch (const store::Refusal&) {
        say("REFUSED");
    }
    return 0;
});

class StockUpdateProcessTest : public StockUpdateTest {};

TEST_F(StockUpdateProcessTest, KilledInsideTheUpdateLeavesNothing) {
    const qint64 zp = saveOrder({{kChleb, {}, {}, 100}});
    const int rows = ledgerRows();
    // The parent closes its connection before the child opens the same root, and reopens it with
    // openRootInChild once the child is gone.
    store::Db::shutdown();
    QProcess child;
    test_support::startChild(child, u"zp-killed"_s, {root_.root(), QString::number(zp)});
    QByteArray out;
    while (!out.contains("INSIDE") && child.waitForReadyRead(60000)) out += child.readAllStandardOutput();
    ASSERT_TRUE(out.contains("INSIDE")) << out.constData();
    child.kill();
    ASSERT_TRUE(child.waitForFinished(30000));
    test_support::openRootInChild(root_.root());

    // The ledger count, both stocks, the open order and the consistency check must all match the
    // state from before the child ran.
    EXPECT_EQ(ledgerRows(), rows);
    EXPECT_DOUBLE_EQ(stan(kMaka), 40);
    EXPECT_DOUBLE_EQ(stan(kChleb), 0);
    EXPECT_FALSE(loadOrder(zp)->closed());
    expectClean();
    // The order can still be updated afterwards.
    EXPECT_TRUE(updateStock(zp, kDay).posted);
    // The rows are the two flour rows and the loaf row, as in the first test.
    EXPECT_EQ(zpRows(zp).size(), 3);
}

TEST_F(StockUpdateProcessTest, TwoWorkstationsUpdatingOneOrderPostItOnce) {
    const qint64 zp = saveOrder({{kChleb, {}, {}, 100}});
    store::Db::shutdown();
    QProcess a, b;
    test_support::startChild(a, u"zp-updater"_s, {root_.root(), QString::number(zp)});
    test_support::startChild(b, u"zp-updater"_s, {root_.root(), QString::number(zp)});
    QByteArray outA, outB;
    while (!outA.contains("READY") && a.waitForReadyRead(60000)) outA += a.readAllStandardOutput();
    while (!outB.contains("READY") && b.waitForReadyRead(60000)) outB += b.readAllStandardOutput();
    // Both children have opened the root before the go file appears.
    ASSERT_TRUE(outA.contains("READY") && outB.contains("READY"));
    // Creating the empty go file releases both pollers at once.
    QFile go(root_.root() + u"/go"_s);
    ASSERT_TRUE(go.open(QIODevice::WriteOnly));
    go.close();
    ASSERT_TRUE(a.waitForFinished(60000));
    ASSERT_TRUE(b.waitForFinished(60000));
    outA += a.readAllStandardOutput();
    outB += b.readAllStandardOutput();
    test_support::openRootInChild(root_.root());

    // Exactly one child posts and the other is refused, so the ledger holds one update's rows: 10
    // from A, 15 from B and 100 loaves in.
    EXPECT_EQ(int(outA.contains("POSTED")) + int(outB.contains("POSTED")), 1) << outA.constData() << outB.constData();
    EXPECT_EQ(int(outA.contains("REFUSED")) + int(outB.contains("REFUSED")), 1);
    EXPECT_EQ(zpRows(zp), (QStringList{u"00100 A -10"_s, u"00100 B -15"_s, u"00001  100"_s}));
    EXPECT_DOUBLE_EQ(stan(kMaka), 15);
    EXPECT_DOUBLE_EQ(stan(kChleb), 100);
    expectClean();
}

}  // namespace
