// Two workstations invoicing the same notes at once, and a program killed inside the save.
#include "invoice_fixture.h"

#include "base/run_state.h"
#include "store/connection.h"
#include "store/transaction.h"
#include "support/child.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <chrono>
#include <cstdio>
#include <gtest/gtest.h>
#include <memory>
#include <thread>

using namespace invoices;
using namespace invoice_test;
using namespace Qt::StringLiterals;

namespace {

// Flushes after every line because a piped stdout is normally block-buffered. Without it the
// parent's readUntil would not see READY or INSIDE until the buffer filled, and a killed child
// never flushes at all.
void say(const QString& text) {
    std::printf("%s\n", text.toUtf8().constData());
    std::fflush(stdout);
}

// Runs in a child process, which starts without the parent's run state. It opens the root given in
// args[0] and sets the same working date and year as InvoiceTest::SetUp. It then builds an entry
// from the notes of the week ending kDzien, for the note numbered in args[1].
InvoiceEntry filledInChild(const QStringList& args) {
    test_support::openRootInChild(args.value(0));
    base::run().dataPracy = kDzien;
    base::run().rok = 2026;
    InvoiceEntry e = InvoiceEntry::fromNotes(InvoiceSettings::read(), kDzien, args.value(1).toLongLong(), true,
                                             kDzien.addDays(-6), kDzien);
    e.fillFromNotes();
    return e;
}

// A workstation invoicing the buyer's notes once the other one is ready too.
[[maybe_unused]] test_support::ChildMode invoicer("fa-invoicer", [](const QStringList& args) {
    InvoiceEntry e = filledInChild(args);
    // The parent waits for "READY 2": the buyer's note and the chain shop's note the buyer pays
    // for, both taken into this entry.
    say(u"READY %1"_s.arg(e.takenNotes().size()));
    while (!QFileInfo::exists(args.value(0) + u"/go"_s)) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    // Both children are filled and waiting on the go file before either saves, so both hold the
    // same notes. One save then wins, and the other must end in store::Refusal.
    try {
        const SaveResult r = saveInvoice(e);
        say(u"OUTCOME SAVED "_s + r.nrStr);
    } catch (const store::Refusal& r) {
        say(u"OUTCOME REFUSED "_s + r.message());
    }
    // Both outcomes exit with 0, so a non-zero code seen by the parent means a crash rather than a
    // refusal.
    return 0;
});

// A save whose transaction is still open when the program is killed.
[[maybe_unused]] test_support::ChildMode killed("fa-killed", [](const QStringList& args) {
    InvoiceEntry e = filledInChild(args);
    // Ten of the stock-kept 30001 make the save also lower stock, which the parent checks is still
    // 100 afterwards.
    e.changeLine(e.addProduct(*productForInvoice(u"30001"_s)), {10, {}, 0});
    // Opened before saveInvoice and still alive during the sleep, so nothing the save wrote is
    // committed when the parent kills the process.
    store::Transaction tx;
    saveInvoice(e);
    say(u"INSIDE"_s);
    std::this_thread::sleep_for(std::chrono::minutes(5));
    return 0;
});

class InvoiceConcurrencyTest : public InvoiceTest {
protected:
    // Accumulates output across reads, so a marker split between two chunks is still found. It
    // gives up when no data arrives for 60 seconds and returns what it has, leaving the check to
    // the caller.
    static QString readUntil(QProcess& p, const QString& marker) {
        QByteArray out;
        while (!out.contains(marker.toUtf8()) && p.waitForReadyRead(60000)) out += p.readAllStandardOutput();
        return QString::fromUtf8(out);
    }
};

TEST_F(InvoiceConcurrencyTest, TwoWorkstationsInvoicingTheSameNotesExactlyOneWins) {
    const qint64 n1 = approvedNote(kBuyer, {{u"20001"_s, 10, 0}});
    approvedNote(kChainShop, {{u"20002"_s, 2, 0}});
    // The parent's connection is closed before the children open the same root; openRootInChild
    // reopens it for the checks at the end.
    store::Db::shutdown();
    std::vector<std::unique_ptr<QProcess>> children;
    for (int i = 0; i < 2; ++i) {
        children.push_back(std::make_unique<QProcess>());
        test_support::startChild(*children.back(), u"fa-invoicer"_s, {root_.root(), QString::number(n1)});
    }
    for (auto& c : children) ASSERT_TRUE(readUntil(*c, u"READY 2"_s).contains(u"READY 2"_s));
    // The empty go file is the signal both waiting children poll for.
    QFile go(root_.root() + u"/go"_s);
    ASSERT_TRUE(go.open(QIODevice::WriteOnly));
    go.close();
    QStringList outcomes;
    for (auto& c : children) {
        ASSERT_TRUE(c->waitForFinished(120000));
        ASSERT_EQ(c->exitCode(), 0);
        outcomes << QString::fromUtf8(c->readAllStandardOutput()).section(u"OUTCOME "_s, 1).trimmed();
    }
    // Sorting makes the comparison independent of which child won, because "REFUSED" sorts before
    // "SAVED".
    outcomes.sort();
    ASSERT_EQ(outcomes.size(), 2);
    EXPECT_EQ(outcomes[0], u"REFUSED "_s + QString::fromUtf8(kMsgNotaZafakturowana));
    EXPECT_EQ(outcomes[1], u"SAVED 1/2026"_s);
    test_support::openRootInChild(root_.root());
    EXPECT_EQ(count(u"tarn.dok_fakt"_s), 1);
    // Both notes carry the winner's number, not the loser's.
    EXPECT_EQ(count(u"tarn.dok_dowod"_s, u"wystawiony = 1 AND nr_fa = '1/2026'"_s), 2);
    EXPECT_EQ(counter("fa"), 2);
    expectClean();
}

TEST_F(InvoiceConcurrencyTest, KilledInsideTheSaveLeavesNothing) {
    const qint64 n1 = approvedNote(kBuyer, {{u"20001"_s, 10, 0}});
    // This value is one a committed save would move, so finding 7 after the kill shows the
    // numbering was rolled back as well.
    setCounter("fa", 7);
    store::Db::shutdown();
    QProcess child;
    test_support::startChild(child, u"fa-killed"_s, {root_.root(), QString::number(n1)});
    ASSERT_TRUE(readUntil(child, u"INSIDE"_s).contains(u"INSIDE"_s));
    // QProcess::kill ends the child without letting it run any cleanup. Only the store's handling
    // of the still-open transaction decides what remains.
    child.kill();
    ASSERT_TRUE(child.waitForFinished(30000));
    test_support::openRootInChild(root_.root());
    EXPECT_EQ(count(u"tarn.dok_fakt"_s), 0);
    EXPECT_EQ(count(u"tarn.poz_fakt"_s), 0);
    EXPECT_EQ(count(u"tarn.dok_fakt_dd"_s), 0);
    EXPECT_EQ(count(u"tarn.historia"_s, u"typ = 'FA'"_s), 0);
    EXPECT_EQ(count(u"tarn.dok_dowod"_s, u"wystawiony = 1 OR nr_fa <> ''"_s), 0);
    EXPECT_EQ(counter("fa"), 7);
    // 100 is the stock SetUp gave 30001; the killed save had taken 10 of it.
    EXPECT_DOUBLE_EQ(stan(u"30001"_s), 100);
    expectClean();
}

}  // namespace
