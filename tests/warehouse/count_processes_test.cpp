// A program killed inside the save of a protocol or a stock-taking leaves nothing of it, and
// two workstations saving protocols begun at the same moment get numbers of their own.
#include "count_fixture.h"

#include "base/numbering.h"
#include "store/transaction.h"
#include "support/child.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <chrono>
#include <cstdio>
#include <gtest/gtest.h>
#include <thread>

using namespace count_test;
using namespace warehouse;
using namespace Qt::StringLiterals;

namespace {

void say(const char* text) {
    std::printf("%s\n", text);
    std::fflush(stdout);
}

// Saves inside a transaction that is still open when the program is killed.
int saveAndHang(const QStringList& args, const std::function<void()>& save) {
    test_support::openRootInChild(args.value(0));
    base::run().dataPracy = kDay;
    store::Transaction tx;
    save();
    say("INSIDE");
    std::this_thread::sleep_for(std::chrono::minutes(5));
    return 0;
}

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

// A workstation that saves its protocol once the other one is ready too.
[[maybe_unused]] test_support::ChildMode protocolSaver("prr-saver", [](const QStringList& args) {
    test_support::openRootInChild(args.value(0));
    base::run().dataPracy = kDay;
    ProtocolLine l = *protocolLineFor(args.value(1));
    l.ilosc = 1;
    const Protocol p{.numer = base::proposeNumber(u"protokol"_s), .data = kDay, .powod = u"Nadwyżka"_s, .lines = {l}};
    say("READY");
    while (!QFileInfo::exists(args.value(0) + u"/go"_s)) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    std::printf("SAVED %lld\n", static_cast<long long>(saveProtocol(p)));
    std::fflush(stdout);
    return 0;
});

// A workstation that saves a stock-taking of one product once the other one is ready too.
[[maybe_unused]] test_support::ChildMode stocktakingSaver("inw-saver", [](const QStringList& args) {
    test_support::openRootInChild(args.value(0));
    base::run().dataPracy = kDay;
    Stocktaking doc = startStocktaking(u"Wyroby gotowe"_s, kDay);
    const QString mine = args.value(1);
    std::erase_if(doc.lines, [&](const StocktakingLine& l) { return l.indeks != mine; });
    changeStocktakingCount(doc, 0, 1);
    say("READY");
    while (!QFileInfo::exists(args.value(0) + u"/go"_s)) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    std::printf("SAVED %lld\n", static_cast<long long>(saveStocktaking(doc)));
    std::fflush(stdout);
    return 0;
});

class CountProcessesTest : public CountTest {
protected:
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

    // Two workstations (children `mode`, one for bread, one for rolls) save at the same moment,
    // released together by the go file; `saved` gets the numbers they report, sorted.
    void saveAtOnce(const QString& mode, QStringList* saved) {
        store::Db::shutdown();
        QProcess a, b;
        test_support::startChild(a, mode, {root_.root(), kChleb});
        test_support::startChild(b, mode, {root_.root(), kBulka});
        for (QProcess* p : {&a, &b}) {
            QByteArray out;
            while (!out.contains("READY") && p->waitForReadyRead(60000)) out += p->readAllStandardOutput();
            ASSERT_TRUE(out.contains("READY"));
        }
        QFile go(root_.root() + u"/go"_s);
        ASSERT_TRUE(go.open(QIODevice::WriteOnly));
        go.close();
        for (QProcess* p : {&a, &b}) {
            ASSERT_TRUE(p->waitForFinished(120000));
            ASSERT_EQ(p->exitCode(), 0);
            *saved << QString::fromUtf8(p->readAllStandardOutput()).section(u"SAVED "_s, 1).trimmed();
        }
        saved->sort();
    }
};

TEST_F(CountProcessesTest, ProtocolSave) {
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

TEST_F(CountProcessesTest, StocktakingSave) {
    const int rows = ledgerRows();
    killInside("inw-killed");
    EXPECT_EQ(test_support::count(u"dok_inw"_s), 0);
    EXPECT_EQ(test_support::count(u"poz_inw"_s), 0);
    EXPECT_EQ(ledgerRows(), rows);
    EXPECT_DOUBLE_EQ(stan(kChleb), 15);
    expectClean();
}

TEST_F(CountProcessesTest, TwoWorkstationsSavingProtocolsAtOnceGetTheirOwnNumbers) {
    QStringList saved;
    ASSERT_NO_FATAL_FAILURE(saveAtOnce(u"prr-saver"_s, &saved));
    EXPECT_EQ(saved, QStringList({u"5"_s, u"6"_s}));
    test_support::openRootInChild(root_.root());
    EXPECT_EQ(test_support::counter("protokol"), 7);
    EXPECT_DOUBLE_EQ(stan(kChleb), 16);
    EXPECT_DOUBLE_EQ(stan(kBulka), 31);
    expectClean();
}

// Two workstations saving stock-takings at the same moment draw the numbers 1 and 2, never the
// same one, and each count reaches the stock.
TEST_F(CountProcessesTest, TwoWorkstationsSavingStocktakingsAtOnceGetTheirOwnNumbers) {
    QStringList saved;
    ASSERT_NO_FATAL_FAILURE(saveAtOnce(u"inw-saver"_s, &saved));
    EXPECT_EQ(saved, QStringList({u"1"_s, u"2"_s}));
    test_support::openRootInChild(root_.root());
    EXPECT_EQ(test_support::count(u"dok_inw"_s), 2);
    EXPECT_DOUBLE_EQ(stan(kChleb), 1);
    EXPECT_DOUBLE_EQ(stan(kBulka), 1);
    expectClean();
}

}  // namespace
