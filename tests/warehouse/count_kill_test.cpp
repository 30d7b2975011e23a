// A program killed inside the save of a protocol or a stock-taking leaves nothing of it.
#include "count_fixture.h"

#include "store/transaction.h"
#include "support/child.h"

#include <QProcess>
#include <chrono>
#include <cstdio>
#include <gtest/gtest.h>
#include <thread>

using namespace count_test;
using namespace warehouse;
using namespace Qt::StringLiterals;

namespace {

// Each marker ends with a newline and a flush, so the parent reading the pipe sees it at once.
void say(const char* text) {
    std::printf("%s\n", text);
    std::fflush(stdout);
}

// Saves inside a transaction that is still open when the program is killed.
int saveAndHang(const QStringList& args, const std::function<void()>& save) {
    test_support::openRootInChild(args.value(0));
    base::run().dataPracy = kDay;
    // The transaction is never committed. INSIDE is printed only after the save returns, so the
    // kill lands after every write and before any commit.
    store::Transaction tx;
    save();
    say("INSIDE");
    std::this_thread::sleep_for(std::chrono::minutes(5));
    return 0;
}

// Saves a shortage of 3 on flour lot A1 and a surplus of 4 on sacks in one protocol.
[[maybe_unused]] test_support::ChildMode protocolKilled("prr-killed", [](const QStringList& args) {
    return saveAndHang(args, [] {
        ProtocolLine a = *protocolLineFor(kMaka);
        a.partia = u"A1"_s;
        a.ilosc = -3;
        ProtocolLine b = *protocolLineFor(kWorek);
        b.ilosc = 4;
        saveProtocol({.numer = 0, .data = kDay, .powod = u"Ubytek"_s, .lines = {a, b}});
    });
});

[[maybe_unused]] test_support::ChildMode stocktakingKilled("inw-killed", [](const QStringList& args) {
    return saveAndHang(args, [] {
        Stocktaking doc = startStocktaking(u"Wyroby gotowe"_s, kDay);
        changeStocktakingCount(doc, *doc.find(kChleb, {}), 9);
        saveStocktaking(doc);
    });
});

class CountKillTest : public CountTest {
protected:
    // Closes this process's database before the child opens it. It then waits for INSIDE, kills
    // the child and reopens the store, so the test reads what the kill left.
    void killInside(const char* mode) {
        store::Db::shutdown();
        QProcess child;
        test_support::startChild(child, QString::fromLatin1(mode), {root_.root()});
        QByteArray out;
        while (!out.contains("INSIDE") && child.waitForReadyRead(60000)) out += child.readAllStandardOutput();
        ASSERT_TRUE(out.contains("INSIDE")) << out.constData();
        child.kill();
        ASSERT_TRUE(child.waitForFinished(30000));
        test_support::openRootInChild(root_.root());
    }
};

// Nothing of the protocol survives: the counter is still 5, flour 10, sacks 20 and purchase
// position 1 still 4, so neither the stock nor the lot's purchase balance kept the shortage.
TEST_F(CountKillTest, ProtocolSave) {
    const int rows = ledgerRows();
    killInside("prr-killed");
    EXPECT_EQ(test_support::count(u"dok_prr"_s), 0);
    EXPECT_EQ(test_support::count(u"poz_prr"_s), 0);
    EXPECT_EQ(ledgerRows(), rows);
    EXPECT_EQ(test_support::counter("protokol"), 5);
    EXPECT_DOUBLE_EQ(stan(kMaka), 10);
    EXPECT_DOUBLE_EQ(stan(kWorek), 20);
    EXPECT_DOUBLE_EQ(purchaseBalance(1, kMaka), 4);
    expectClean();
}

TEST_F(CountKillTest, StocktakingSave) {
    const int rows = ledgerRows();
    killInside("inw-killed");
    EXPECT_EQ(test_support::count(u"dok_inw"_s), 0);
    EXPECT_EQ(test_support::count(u"poz_inw"_s), 0);
    EXPECT_EQ(ledgerRows(), rows);
    // Bread keeps its opening 15, not the uncommitted count of 9.
    EXPECT_DOUBLE_EQ(stan(kChleb), 15);
    expectClean();
}

}  // namespace
