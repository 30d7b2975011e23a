// Two workstations approving one release, and a program killed inside the save and the approval.
#include "release_fixture.h"

#include "base/run_state.h"
#include "maintenance/consistency.h"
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

using namespace warehouse;
using namespace release_test;
using namespace Qt::StringLiterals;

namespace {

// Flushes so the parent, reading through a pipe, sees each marker as soon as it is printed.
void say(const QString& text) {
    std::printf("%s\n", text.toUtf8().constData());
    std::fflush(stdout);
}

// Gives the child the parent's work date and year, so releases are read and approved on the same
// day as the parent's.
void openInChild(const QStringList& args) {
    test_support::openRootInChild(args.value(0));
    base::run().dataPracy = delivery_test::kDzien;
    base::run().rok = 2026;
}

// A workstation approving the release once the other one is ready too.
[[maybe_unused]] test_support::ChildMode approver("ww-approver", [](const QStringList& args) {
    openInChild(args);
    say(u"READY"_s);
    while (!QFileInfo::exists(args.value(0) + u"/go"_s)) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    const ReleaseApproval r = approveRelease(args.value(1).toLongLong(), u"Stanowisko"_s, delivery_test::kDzien);
    // The outcome is printed as its integer value; the parent takes the text after "OUTCOME " and
    // compares it with the enum values.
    say(u"OUTCOME %1"_s.arg(static_cast<int>(r.outcome)));
    return 0;
});

// A save whose transaction is still open when the program is killed.
[[maybe_unused]] test_support::ChildMode killedSave("ww-killed-save", [](const QStringList& args) {
    openInChild(args);
    // The release issues 10 loaves with 2 returned, and 5 rolls.
    ReleaseEntry e(delivery_test::kDzien);
    e.kodK = kShop;
    e.nazwaK = u"Sklep"_s;
    e.setQuantities(e.addProduct(kBread), 10, 2);
    e.setQuantities(e.addProduct(kRolls), 5, 0);
    // Declared before saveRelease, so the save runs inside this transaction, which the kill leaves
    // uncommitted.
    store::Transaction tx;
    saveRelease(e);
    // INSIDE is printed only after saveRelease has returned, so the kill lands after all of the
    // save's writes.
    say(u"INSIDE"_s);
    std::this_thread::sleep_for(std::chrono::minutes(5));
    return 0;
});

// An approval whose transaction is still open when the program is killed.
[[maybe_unused]] test_support::ChildMode killedApproval("ww-killed-approval", [](const QStringList& args) {
    openInChild(args);
    store::Transaction tx;
    const ReleaseApproval r = approveRelease(args.value(1).toLongLong(), u"Stanowisko"_s, delivery_test::kDzien);
    say(u"INSIDE %1"_s.arg(static_cast<int>(r.outcome)));
    std::this_thread::sleep_for(std::chrono::minutes(5));
    return 0;
});

}  // namespace

class ReleaseConcurrencyTest : public ReleaseTest {
protected:
    // Collects standard output until it holds the marker or 60 s pass with no new output, and
    // returns everything read, so callers must still check for the marker.
    static QString readUntil(QProcess& p, const QString& marker) {
        QByteArray out;
        while (!out.contains(marker.toUtf8()) && p.waitForReadyRead(60000)) out += p.readAllStandardOutput();
        return QString::fromUtf8(out);
    }
    // Closes the parent's connection, starts the child on the same root with extra arguments,
    // waits for INSIDE, kills the child and reopens the root to inspect what the killed
    // transaction left.
    void kill(const char* mode, const QStringList& more) {
        store::Db::shutdown();
        QProcess child;
        test_support::startChild(child, QString::fromLatin1(mode), QStringList{root_.root()} + more);
        ASSERT_TRUE(readUntil(child, u"INSIDE"_s).contains(u"INSIDE"_s));
        child.kill();
        ASSERT_TRUE(child.waitForFinished(30000));
        test_support::openRootInChild(root_.root());
    }
};

TEST_F(ReleaseConcurrencyTest, TwoWorkstationsApprovingOneReleasePostItOnce) {
    const qint64 numer = save(kShop, {{kBread, 10, 2}});
    store::Db::shutdown();
    std::vector<std::unique_ptr<QProcess>> children;
    for (int i = 0; i < 2; ++i) {
        children.push_back(std::make_unique<QProcess>());
        test_support::startChild(*children.back(), u"ww-approver"_s, {root_.root(), QString::number(numer)});
    }
    for (auto& c : children) ASSERT_TRUE(readUntil(*c, u"READY"_s).contains(u"READY"_s));
    QFile go(root_.root() + u"/go"_s);
    ASSERT_TRUE(go.open(QIODevice::WriteOnly));
    go.close();
    QStringList outcomes;
    for (auto& c : children) {
        ASSERT_TRUE(c->waitForFinished(120000));
        ASSERT_EQ(c->exitCode(), 0);
        outcomes << QString::fromUtf8(c->readAllStandardOutput()).section(u"OUTCOME "_s, 1).trimmed();
    }
    // Sorting removes the dependence on which workstation won: exactly one reports Approved and
    // the other AlreadyApproved.
    outcomes.sort();
    EXPECT_EQ(outcomes, (QStringList{QString::number(static_cast<int>(ReleaseApprovalOutcome::Approved)),
                                     QString::number(static_cast<int>(ReleaseApprovalOutcome::AlreadyApproved))}));
    test_support::openRootInChild(root_.root());
    EXPECT_EQ(wwRows(numer), 1);
    // 42 = 50 at the start - 10 issued + 2 returned, posted once in a single WW row.
    EXPECT_DOUBLE_EQ(stan(kBread), 42);
    EXPECT_DOUBLE_EQ(zwrot(kBread), 2);
    EXPECT_TRUE(maintenance::checkConsistency().clean());
}

TEST_F(ReleaseConcurrencyTest, KilledInsideTheSaveLeavesNothing) {
    setCounter("ww", 7);
    kill("ww-killed-save", {});
    EXPECT_EQ(count(u"tarn.dok_ww"_s), 0);
    EXPECT_EQ(count(u"tarn.poz_ww"_s), 0);
    // The counter set to 7 stays 7, so the number drawn by the killed save was rolled back.
    EXPECT_EQ(counter("ww"), 7);
    EXPECT_TRUE(maintenance::checkConsistency().clean());
}

TEST_F(ReleaseConcurrencyTest, KilledInsideTheApprovalLeavesTheReleaseUnapprovedAndTheStockWhole) {
    const qint64 numer = save(kShop, {{kBread, 10, 2}});
    kill("ww-killed-approval", {QString::number(numer)});
    EXPECT_FALSE(readRelease(numer)->zatwierdz);
    EXPECT_EQ(wwRows(numer), 0);
    // 50 is the bread's starting stock; nothing of the killed approval remains.
    EXPECT_DOUBLE_EQ(stan(kBread), 50);
    EXPECT_DOUBLE_EQ(zwrot(kBread), 0);
    // Approving again in the parent succeeds, so the killed approval left nothing behind that
    // blocks it.
    EXPECT_EQ(approveRelease(numer, u"x"_s, delivery_test::kDzien).outcome, ReleaseApprovalOutcome::Approved);
    EXPECT_EQ(wwRows(numer), 1);
    EXPECT_TRUE(maintenance::checkConsistency().clean());
}
