// A program killed in the middle of a settlement or of a daily report leaves nothing half
// written, and two workstations settling the same invoice at once pay it once.
#include "payments_fixture.h"

#include "base/numbering.h"
#include "base/run_state.h"
#include "payments/settlement.h"
#include "payments/transactions.h"
#include "store/connection.h"
#include "store/errors.h"
#include "support/child.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <chrono>
#include <cstdio>
#include <thread>

using namespace payments;
using namespace payments_test;
using namespace Qt::StringLiterals;

namespace {

// The flush matters because the parent reads these markers through a pipe while the child sleeps
// or is about to be killed. Buffered text would never reach the parent.
void say(const char* text) {
    std::printf("%s\n", text);
    std::fflush(stdout);
}

// The working date is set to kDzien so that registerRows and the settlement in the child use the
// same day as the data the parent prepared.
void childStart(const QString& root) {
    test_support::openRootInChild(root);
    base::run().dataPracy = kDzien;
}

// Takes the first register row for kDzien that matches the document type and number. The proposed
// number is read from the counter of that row's transaction type, and both dates are kDzien. `yes`
// becomes surplusToAdvance.
SettlementInput inputFor(const QString& typdok, const QString& nrdok, double payment, double advance, bool yes) {
    for (const RegisterRow& r : registerRows({}, kDzien)) {
        if (r.typdok != typdok || r.nrdok != nrdok) continue;
        SettlementInput in;
        in.row = r;
        in.proposedNumber = base::proposeNumber(counterOf(transactionType(r.tt, r.rodzajK)));
        in.dataW = in.dataR = kDzien;
        in.payment = payment;
        in.advance = advance;
        in.surplusToAdvance = yes;
        return in;
    }
    // If the invoice is not in the register, the child fails with an error instead of quietly
    // settling nothing.
    throw store::DbError(u"brak wiersza w rejestrze"_s);
}

// Settles invoice 1/2026 with a surplus and an advance drawn, stopping for good after `step`.
[[maybe_unused]] test_support::ChildMode settler("pay-settle-stop", [](const QStringList& args) {
    // Argument 0 is the root and argument 1 the step name. The hook is installed before settle
    // runs. When settle reports the named step, the child prints INSIDE and sleeps 60 s so the
    // parent can kill it mid-write. A name that matches no step, such as "none", lets it run on to
    // COMMITTED.
    childStart(args.value(0));
    const QByteArray stopAt = args.value(1).toLatin1();
    setWriteStepHook([stopAt](const char* step) {
        if (stopAt == step) {
            say("INSIDE");
            std::this_thread::sleep_for(std::chrono::seconds(60));
        }
    });
    // Pays 60 and draws 20 of the advance against the 70 still due (100 − 30), with the surplus
    // going to the advance.
    settle(inputFor(u"FVAT"_s, u"1/2026"_s, 60, 20, true));
    say("COMMITTED");
    return 0;
});

// A daily report of cash stopped after it has marked its transactions or written its row.
[[maybe_unused]] test_support::ChildMode reporter("pay-report-stop", [](const QStringList& args) {
    // Uses the same stop hook as the settler, but around makeDailyReport over the day's cash
    // transactions, made as user JAN.
    childStart(args.value(0));
    const QByteArray stopAt = args.value(1).toLatin1();
    setWriteStepHook([stopAt](const char* step) {
        if (stopAt == step) {
            say("INSIDE");
            std::this_thread::sleep_for(std::chrono::seconds(60));
        }
    });
    TransactionFilter f;
    f.typ = TypeGroup::Kasa;
    f.od = f.do_ = kDzien;
    makeDailyReport(f, kDzien, u"JAN"_s);
    say("COMMITTED");
    return 0;
});

// A workstation that has opened the settlement of invoice 1/2026 for its whole debt.
[[maybe_unused]] test_support::ChildMode twin("pay-settle-twin", [](const QStringList& args) {
    childStart(args.value(0));
    // The input is built before waiting, so both twins read the same 70 due and the same proposed
    // number before either one writes. They pay the whole 70 with no advance and no surplus.
    const SettlementInput in = inputFor(u"FVAT"_s, u"1/2026"_s, 70, 0, false);
    say("READY");
    while (!QFileInfo::exists(args.value(0) + u"/go"_s)) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    try {
        settle(in);
        say("OUTCOME settled");
    } catch (const store::Refusal&) {
        say("OUTCOME refused");
    }
    return 0;
});

// Baseline for every test here. Invoice 1/2026 for 10001 is worth 100 with 30 paid, so 70 is due.
// One KP transaction, number 1, put 50 into the advance. The kp counter is 2 and the advance
// balance is 50. The kill tests check that these values survive unchanged.
class PaymentsCrashTest : public PaymentsTest {
protected:
    void SetUp() override {
        PaymentsTest::SetUp();
        addInvoice(1, u"1/2026"_s, u"FA"_s, 10001, 100, 30);
        store::exec(u"INSERT INTO tarn.dok_trans (id, typ, numer, kindeks, kkod, dtyp, dwplata, akonto, numer_r) "
                    "VALUES (1, 'KP', 1, 10001, 'SKLEP1', 'AKONTO', 50, 0, 0)"_s);
        setCounter("kp", 2);
        store::exec(u"INSERT INTO tarn.akonto (nrkontr, kwota) VALUES (10001, 50)"_s);
    }
    // Keeps appending stdout until the marker appears or 60 s pass with no new data. It returns
    // everything read, so a failed assertion can show it.
    static QByteArray readUntil(QProcess& p, const QByteArray& marker) {
        QByteArray out;
        while (!out.contains(marker) && p.waitForReadyRead(60000)) out += p.readAllStandardOutput();
        return out;
    }
    // Closes this process's connection before the child starts and reopens the root only after the
    // child is dead. The checks that follow therefore see only what the killed child left in the
    // store.
    void killAfter(const QString& mode, const QString& step) {
        store::Db::shutdown();
        QProcess p;
        test_support::startChild(p, mode, {root_.root(), step});
        const QByteArray out = readUntil(p, "INSIDE");
        ASSERT_TRUE(out.contains("INSIDE")) << out.toStdString() << p.readAllStandardError().toStdString();
        // A hard kill gives the child no chance to roll back or clean up, which is exactly the
        // condition being tested.
        p.kill();  // SIGKILL
        ASSERT_TRUE(p.waitForFinished(30000));
        test_support::openRootInChild(root_.root());
    }
    // Runs integrity and payment rules together and prints each violation on its own line when the
    // check fails.
    void expectClean() {
        const store::CheckReport r = paymentsCheck();
        EXPECT_TRUE(r.clean()) << r.violations.join(u"\n"_s).toStdString();
    }
};

// All three kills run on the same root, one after another. Any half-written rows from an earlier
// kill would also upset the later iterations and the final full settlement.
TEST_F(PaymentsCrashTest, KilledDuringASettlementLeavesNothingPartial) {
    for (const char* step : {"transaction", "paid", "advance"}) {
        SCOPED_TRACE(step);
        killAfter(u"pay-settle-stop"_s, QString::fromLatin1(step));
        EXPECT_EQ(count(u"dok_trans"_s), 1);
        EXPECT_EQ(counter("kp"), 2);
        EXPECT_DOUBLE_EQ(paidOf(u"dok_fakt"_s, u"wplacono"_s, u"numer = 1"_s), 30);
        EXPECT_DOUBLE_EQ(advanceOf(10001), 50);
        expectClean();
    }
    // The same settlement afterwards goes through whole: 60 + 20 against 70 leaves 10 surplus.
    store::Db::shutdown();
    QProcess p;
    // "none" matches no step, so the hook never sleeps and the settlement commits.
    test_support::startChild(p, u"pay-settle-stop"_s, {root_.root(), u"none"_s});
    ASSERT_TRUE(p.waitForFinished(60000));
    ASSERT_TRUE(p.readAllStandardOutput().contains("COMMITTED"));
    test_support::openRootInChild(root_.root());
    EXPECT_DOUBLE_EQ(paidOf(u"dok_fakt"_s, u"wplacono"_s, u"numer = 1"_s), 100);
    EXPECT_DOUBLE_EQ(advanceOf(10001), 40);  // 50 - 20 drawn + 10 surplus
    // The fixture's KP plus the two transactions this settlement wrote.
    EXPECT_EQ(count(u"dok_trans"_s), 3);
    expectClean();
}

// Adds a KP of 100 and a KW of 30 on kDzien and sets the transaction counter to 4. After each kill
// there must be no report row, no transaction pointing at a report, and the counter must still be
// 4.
TEST_F(PaymentsCrashTest, KilledDuringADailyReportLeavesNothingPartial) {
    saveManualTransaction({u"KP"_s, 100, {u"a"_s}, kDzien}, kDzien);
    saveManualTransaction({u"KW"_s, 30, {u"b"_s}, kDzien}, kDzien);
    setCounter("transakcja", 4);
    for (const char* step : {"marked", "report"}) {
        SCOPED_TRACE(step);
        killAfter(u"pay-report-stop"_s, QString::fromLatin1(step));
        EXPECT_EQ(count(u"dok_raptr"_s), 0);
        EXPECT_EQ(count(u"dok_trans"_s, u"COALESCE(numer_r, 0) <> 0"_s), 0);
        EXPECT_EQ(counter("transakcja"), 4);
        expectClean();
    }
}

// Both twins are started and must print READY before the go file releases them. Exactly one may
// settle and the other must be refused. The invoice ends at 100 paid, not 170, with one FVAT
// transaction, and the kp counter moves once, from 2 to 3.
TEST_F(PaymentsCrashTest, TwoWorkstationsSettlingOneInvoicePayItOnce) {
    store::Db::shutdown();
    QProcess a, b;
    test_support::startChild(a, u"pay-settle-twin"_s, {root_.root()});
    test_support::startChild(b, u"pay-settle-twin"_s, {root_.root()});
    QByteArray outA = readUntil(a, "READY"), outB = readUntil(b, "READY");
    ASSERT_TRUE(outA.contains("READY") && outB.contains("READY"));
    {
        QFile go(root_.root() + u"/go"_s);
        ASSERT_TRUE(go.open(QIODevice::WriteOnly));
    }
    ASSERT_TRUE(a.waitForFinished(60000));
    ASSERT_TRUE(b.waitForFinished(60000));
    outA += a.readAllStandardOutput();
    outB += b.readAllStandardOutput();
    EXPECT_EQ(int(outA.contains("OUTCOME settled")) + int(outB.contains("OUTCOME settled")), 1)
        << outA.toStdString() << outB.toStdString();
    EXPECT_EQ(int(outA.contains("OUTCOME refused")) + int(outB.contains("OUTCOME refused")), 1);
    test_support::openRootInChild(root_.root());
    EXPECT_DOUBLE_EQ(paidOf(u"dok_fakt"_s, u"wplacono"_s, u"numer = 1"_s), 100);
    EXPECT_EQ(count(u"dok_trans"_s, u"dtyp = 'FVAT'"_s), 1);
    EXPECT_EQ(counter("kp"), 3);
    expectClean();
}

}  // namespace
