// Two workstations and a stopped program: notes saved at the same moment get distinct numbers,
// a note approved from two workstations at once is released once, and a program killed in the
// middle of the morning run or of "approve all" leaves no half-made note, the counters where the
// last commit left them and a consistent database.
#include "delivery/approval.h"
#include "delivery/generation.h"
#include "delivery/notes.h"
#include "delivery_fixture.h"
#include "orders/standing_orders.h"
#include "base/run_state.h"
#include "store/connection.h"
#include "store/transaction.h"
#include "support/child.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlQuery>
#include <chrono>
#include <cstdio>
#include <set>
#include <thread>

using namespace delivery;
using namespace delivery_test;
using namespace Qt::StringLiterals;

namespace {

// Each saver child saves this many notes, so two children must produce the numbers 1 to 50 between
// them.
constexpr int kNotesPerWorkstation = 25;

// The parent learns where a child is from its standard output, so every marker is flushed at once;
// left in the buffer, it would not reach the parent before it kills the child.
void say(const char* text) {
    std::printf("%s\n", text);
    std::fflush(stdout);
}

// A child process shares none of the parent's state, so it opens the test root itself and sets the
// working date that the notes are saved on.
void childStart(const QString& root) {
    test_support::openRootInChild(root);
    base::run().dataPracy = kDzien;
}

// Polls every 2 ms for the go file that start() creates once every child has said READY, so all
// children begin together.
void waitForGo(const QString& root) {
    while (!QFileInfo::exists(root + u"/go"_s)) std::this_thread::sleep_for(std::chrono::milliseconds(2));
}

// A workstation typing notes one after another.
[[maybe_unused]] test_support::ChildMode saver("dd-saver", [](const QStringList& args) {
    childStart(args.value(0));
    say("READY");
    waitForGo(args.value(0));
    // Quantities 1 to 25 make the lines of one workstation differ from each other.
    for (int i = 0; i < kNotesPerWorkstation; ++i) {
        NoteEntry e(NoteSettings::read());
        e.setContractor(*contractorForNote(10001));
        e.addLine(*productForNote(u"20001"_s), {double(i + 1), 0, true});
        saveNewNote(e.note(), {kDzien, std::nullopt});
    }
    say("DONE");
    return 0;
});

// A workstation approving one note.
[[maybe_unused]] test_support::ChildMode approver("dd-approver", [](const QStringList& args) {
    childStart(args.value(0));
    // The proposal is read before READY, so both approvers hold the same input, taken before
    // either has approved.
    const ApprovalInput in = inputFrom(proposeApproval(args.value(1).toLongLong(), kDzien));
    say("READY");
    waitForGo(args.value(0));
    const ApprovalResult r = approveNote(in);
    std::printf("OUTCOME %d\n", int(r.outcome));
    std::fflush(stdout);
    return 0;
});

// The morning run, slowed down while its transaction is open so that it is killed inside it.
[[maybe_unused]] test_support::ChildMode generator("dd-generator", [](const QStringList& args) {
    childStart(args.value(0));
    generateNotes({kDzien, *orders::orderSetOfTable(u"zamowienia"_s), std::nullopt, std::nullopt, true, false, 0},
                  ExistingNotes::Refuse, [](int done, int) {
                      // From the fifth step on, each step sleeps 50 ms, keeping the transaction
                      // open long enough for the parent to kill the child after INSIDE.
                      if (done == 5) say("INSIDE");
                      if (done >= 5) std::this_thread::sleep_for(std::chrono::milliseconds(50));
                      return true;
                  });
    say("COMMITTED");
    return 0;
});

// "Approve all" over every note to approve.
[[maybe_unused]] test_support::ChildMode approveAllChild("dd-approve-all", [](const QStringList& args) {
    childStart(args.value(0));
    approveAll(listedNotes({}, kDzien, 30), kDzien, [](int done, int) {
        // THREE is printed when the third note is reported done; the parent kills the child on
        // reading it.
        if (done == 3) say("THREE");
    });
    say("ALL");
    return 0;
});

class ConcurrencyTest : public DeliveryTest {
protected:
    void SetUp() override {
        DeliveryTest::SetUp();
        addContractor(10001, u"SKLEP1"_s, u"Sklep 1"_s);
        // Both products have stany TAK and stan 100000, so an approval shows up as a drop in stan
        // from that round number.
        addProduct({u"20001"_s, u"CHL"_s, u"Chleb"_s, 2.00, u"5"_s, u"G"_s, u"TAK"_s, 100000});
        addProduct({u"20002"_s, u"BUL"_s, u"Bułka"_s, 0.40, u"5"_s, u"G"_s, u"TAK"_s, 100000});
    }

    // Starts the children, waits until each says `ready` (when given), then lets them go.
    void start(std::vector<std::unique_ptr<QProcess>>& children, const QString& mode, const std::vector<QStringList>& args,
               const QByteArray& ready) {
        // The parent's own connection is shut down before the children start; the tests open it
        // again with reopen() once the children are done.
        store::Db::shutdown();
        for (const QStringList& a : args) {
            children.push_back(std::make_unique<QProcess>());
            test_support::startChild(*children.back(), mode, QStringList{root_.root()} + a);
        }
        // With no ready marker, the children are not waited for and no go file is made; the
        // generator and approve-all children do not wait for one.
        if (ready.isEmpty()) return;
        for (auto& c : children) {
            // Output is accumulated until it holds the marker, since it may arrive over several
            // reads; a read that waits 60 s with nothing ends the loop and the assertion fails.
            QByteArray out;
            while (!out.contains(ready) && c->waitForReadyRead(60000)) out += c->readAllStandardOutput();
            ASSERT_TRUE(out.contains(ready));
        }
        // Creating the empty go file is the whole signal; the file is closed when go goes out of
        // scope.
        QFile go(root_.root() + u"/go"_s);
        ASSERT_TRUE(go.open(QIODevice::WriteOnly));
    }

    // Waits for a line of the child's output, then kills it.
    static void killAfter(QProcess& p, const QByteArray& marker) {
        QByteArray out;
        while (!out.contains(marker) && p.waitForReadyRead(60000)) out += p.readAllStandardOutput();
        ASSERT_TRUE(out.contains(marker)) << out.toStdString();
        // SIGKILL lets no code run in the child, so whatever it had not committed must be gone
        // from the database; CrashExit confirms it was killed and did not finish.
        p.kill();  // SIGKILL
        ASSERT_TRUE(p.waitForFinished(30000));
        EXPECT_EQ(p.exitStatus(), QProcess::CrashExit);
    }

    // Opens the root the same way the children do.
    void reopen() { test_support::openRootInChild(root_.root()); }

    void expectClean() {
        const store::CheckReport r = check();
        EXPECT_TRUE(r.clean()) << r.violations.join(u"\n"_s).toStdString();
    }
};

TEST_F(ConcurrencyTest, TwoWorkstationsSavingAtOnceGetDistinctNumbers) {
    std::vector<std::unique_ptr<QProcess>> children;
    start(children, u"dd-saver"_s, {{}, {}}, "READY");
    for (auto& c : children) {
        ASSERT_TRUE(c->waitForFinished(240000));
        ASSERT_EQ(c->exitCode(), 0);
    }
    reopen();
    std::set<qint64> numbers;
    QSqlQuery q = store::exec(u"SELECT numer FROM tarn.dok_dowod"_s);
    while (q.next()) numbers.insert(q.value(0).toLongLong());
    // Fifty distinct numbers running from 1 to 50 mean no number was given twice and none was
    // skipped. SetUp starts counter dowod at 1, so it now reads 51.
    EXPECT_EQ(numbers.size(), size_t(2 * kNotesPerWorkstation));
    EXPECT_EQ(*numbers.begin(), 1);
    EXPECT_EQ(*numbers.rbegin(), 2 * kNotesPerWorkstation);
    EXPECT_EQ(counter("dowod"), 2 * kNotesPerWorkstation + 1);
    EXPECT_EQ(count(u"tarn.poz_dowod"_s), 2 * kNotesPerWorkstation);
    expectClean();
}

TEST_F(ConcurrencyTest, TwoWorkstationsApprovingOneNoteReleaseItOnce) {
    const qint64 n = saveNote(10001, {{u"20001"_s, 10, 0}, {u"20002"_s, 4, 0}});
    std::vector<std::unique_ptr<QProcess>> children;
    start(children, u"dd-approver"_s, {{QString::number(n)}, {QString::number(n)}}, "READY");
    std::multiset<int> outcomes;
    for (auto& c : children) {
        ASSERT_TRUE(c->waitForFinished(120000));
        ASSERT_EQ(c->exitCode(), 0);
        const QString out = QString::fromLatin1(c->readAllStandardOutput());
        outcomes.insert(out.section(u"OUTCOME "_s, 1).trimmed().toInt());
    }
    // One child approved and the other found the note already approved; the order of the two does
    // not matter to the multiset.
    EXPECT_EQ(outcomes, (std::multiset<int>{int(ApprovalOutcome::Approved), int(ApprovalOutcome::AlreadyApproved)}));
    reopen();
    // Two DD ledger rows for the note's two lines, stan of 20001 lowered by 10 only once, and
    // counter sygnatura moved from 1 to 2: one approval took place.
    EXPECT_EQ(count(u"tarn.historia"_s, u"typ = 'DD'"_s), 2);
    EXPECT_DOUBLE_EQ(stan(u"20001"_s), 100000 - 10);
    EXPECT_EQ(counter("sygnatura"), 2);
    expectClean();
}

TEST_F(ConcurrencyTest, KilledDuringGenerationLeavesNothing) {
    {
        // All 40 contractors and their 80 order rows are written in one transaction.
        store::Transaction tx;
        for (int k = 0; k < 40; ++k) {
            addContractor(11000 + k, u"K%1"_s.arg(k), u"Sklep %1"_s.arg(k));
            addOrder(u"zamowienia"_s, 11000 + k, u"20001"_s, {2, 0, 0, 0, 0, 0});
            addOrder(u"zamowienia"_s, 11000 + k, u"20002"_s, {5, 0, 0, 0, 0, 0});
        }
        tx.commit();
    }
    // Set to 500 so that an unchanged counter after the kill shows no number was taken.
    setCounter("dowod", 500);
    std::vector<std::unique_ptr<QProcess>> children;
    start(children, u"dd-generator"_s, {{}}, {});
    killAfter(*children[0], "INSIDE");
    reopen();
    EXPECT_EQ(count(u"tarn.dok_dowod"_s), 0);
    EXPECT_EQ(count(u"tarn.poz_dowod"_s), 0);
    // The counter is still 500, so the killed run's number reservations went with its transaction.
    EXPECT_EQ(counter("dowod"), 500);
    expectClean();
    // The run made again completes.
    EXPECT_EQ(generateNotes({kDzien, *orders::orderSetOfTable(u"zamowienia"_s), std::nullopt, std::nullopt, true, false, 0},
                            ExistingNotes::Refuse)
                  .notes.size(),
              40u);
    expectClean();
}

TEST_F(ConcurrencyTest, KilledDuringApproveAllKeepsWholeApprovalsOnly) {
    // Sixty notes, each with 1 of 20001 and 2 of 20002 with zwrot 1, so every approval moves stan
    // and zwrot by exactly 1.
    for (int i = 0; i < 60; ++i) saveNote(10001, {{u"20001"_s, 1, 0}, {u"20002"_s, 2, 1}});
    std::vector<std::unique_ptr<QProcess>> children;
    start(children, u"dd-approve-all"_s, {{}}, {});
    killAfter(*children[0], "THREE");
    reopen();
    const int approved = count(u"tarn.dok_dowod"_s, u"zatwierdz = 1"_s);
    // At least the three approvals reported before THREE and fewer than all 60, so the kill came
    // in the middle of the run.
    EXPECT_GE(approved, 3);
    EXPECT_LT(approved, 60);
    // Each total is a fixed multiple of the approved count: two ledger rows, one signature, one
    // off stan and one onto zwrot per note. A half-finished approval would make one of them
    // disagree.
    EXPECT_EQ(count(u"tarn.historia"_s, u"typ = 'DD'"_s), 2 * approved);
    EXPECT_EQ(counter("sygnatura"), approved + 1);
    EXPECT_DOUBLE_EQ(stan(u"20001"_s), 100000 - approved);
    EXPECT_DOUBLE_EQ(zwrot(u"20002"_s), approved);
    expectClean();
}

}  // namespace
