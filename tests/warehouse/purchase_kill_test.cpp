// A program killed inside a purchase save or a correction save leaves nothing behind.
#include "purchase_fixture.h"

#include "store/connection.h"
#include "store/transaction.h"
#include "support/child.h"
#include "support/rows.h"

#include <QProcess>
#include <chrono>
#include <cstdio>
#include <gtest/gtest.h>
#include <thread>

using namespace Qt::StringLiterals;
using namespace warehouse;

namespace purchase_test {
namespace {

// Flushes right after printing because the parent reads this output through a pipe and waits for
// the marker; without the flush the text could stay in the buffer until the process ends, which
// here is never.
void say(const QString& text) {
    std::printf("%s\n", text.toUtf8().constData());
    std::fflush(stdout);
}

// Prints INSIDE, the marker killInside waits for, and then sleeps five minutes so the parent can
// kill the process while the caller's transaction is still open; the return is reached only if
// nobody kills the process.
int waitToBeKilled() {
    say(u"INSIDE"_s);
    std::this_thread::sleep_for(std::chrono::minutes(5));
    return 0;
}

// A new purchase of two raw materials, saved inside a transaction that is never committed.
[[maybe_unused]] test_support::ChildMode killedSave("zakup-killed", [](const QStringList& args) {
    // args.value(0) is the root directory that killInside passes, so the child works on the same
    // store the parent inspects afterwards.
    test_support::openRootInChild(args.value(0));
    base::run().dataPracy = kReg;
    Purchase p = purchase(typdok::Surowiec,
                          {line(u"00100"_s, 10, 2.345, u"5"_s, u"L1"_s), line(u"00200"_s, 4, 1, u"23"_s, u"L2"_s)});
    // tx is declared before the save and stays in scope through waitToBeKilled, so the save's
    // writes are still pending when the process dies.
    store::Transaction tx;
    savePurchase(p, u"anna"_s, kReg);
    return waitToBeKilled();
});

// A correction of purchase 17 to 0, inside a transaction that is never committed.
[[maybe_unused]] test_support::ChildMode killedCorrection("korekta-killed", [](const QStringList& args) {
    test_support::openRootInChild(args.value(0));
    base::run().dataPracy = kReg;
    // Relies on the parent having saved purchase 17 before starting this mode, as the correction
    // test does.
    Purchase original = loadPurchase(17);
    const PurchaseLine pos = original.lines.front();
    store::Transaction tx;
    saveCorrection(original, {{pos, correctPosition(pos, 0, pos.cena, 0, false)}}, {.numer = u"K"_s, .dataW = kReg},
                   u"anna"_s, kReg);
    return waitToBeKilled();
});

class PurchaseKillTest : public PurchaseTest {
protected:
    // The parent closes its own connection first, starts the child on the same root and reads its
    // output until INSIDE appears or 60 s pass without output; it then kills the child, waits for
    // it to end and reopens the root to look at what the killed transaction left.
    void killInside(const QString& mode) {
        store::Db::shutdown();
        QProcess child;
        test_support::startChild(child, mode, {root_.root()});
        QByteArray out;
        while (!out.contains("INSIDE") && child.waitForReadyRead(60000)) out += child.readAllStandardOutput();
        ASSERT_TRUE(out.contains("INSIDE")) << out.toStdString();
        child.kill();
        ASSERT_TRUE(child.waitForFinished(30000));
        test_support::openRootInChild(root_.root());
    }
};

TEST_F(PurchaseKillTest, KilledInsideThePurchaseSaveLeavesNothing) {
    killInside(u"zakup-killed"_s);
    EXPECT_EQ(test_support::count(u"dok_zak"_s), 0);
    EXPECT_EQ(test_support::count(u"poz_zak"_s), 0);
    EXPECT_EQ(ledgerRows(), 0);
    // 17 is still the next number, so drawing the number was undone together with the rows.
    EXPECT_EQ(test_support::counter("zakup"), 17);
    // 3 is the stock the fixture gives 00100 before any purchase; the killed save posted 10 of it.
    EXPECT_DOUBLE_EQ(stan(u"00100"_s), 3);
    EXPECT_DOUBLE_EQ(productColumn(u"00100"_s, u"cena_zak"_s).toDouble(), 0);
    expectClean();
}

TEST_F(PurchaseKillTest, KilledInsideTheCorrectionSaveLeavesNothing) {
    Purchase p = purchase(typdok::Surowiec, {line(u"00100"_s, 10, 2, u"5"_s, u"L1"_s)});
    savePurchase(p, u"anna"_s, kReg);
    killInside(u"korekta-killed"_s);
    EXPECT_EQ(test_support::count(u"dok_zak"_s), 1);
    // The correction would have set kilosc on the position; no position carries a nonzero kilosc.
    EXPECT_EQ(test_support::count(u"poz_zak"_s, u"kilosc <> 0"_s), 0);
    EXPECT_EQ(ledgerRows(), 1);
    // 18 is the counter after the parent's own save; the number the correction drew was rolled
    // back.
    EXPECT_EQ(test_support::counter("zakup"), 18);
    // 13 = 3 from the fixture + 10 from the parent's committed purchase.
    EXPECT_DOUBLE_EQ(stan(u"00100"_s), 13);
    expectClean();
}

}  // namespace
}  // namespace purchase_test
