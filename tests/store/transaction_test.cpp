// The write transaction guard: an error midway leaves every table as before, and a process
// killed in the middle of a long transaction leaves the database whole.
#include "store/connection.h"
#include "store/transaction.h"
#include "support/child.h"
#include "support/fixture.h"

#include <QProcess>
#include <QSqlQuery>
#include <csignal>

using namespace Qt::StringLiterals;

using namespace store;

namespace {

// Two tables with one row each, so a rollback has something to restore.
void makeTables() {
    exec(u"CREATE TABLE tarn.t_dok (numer INTEGER, nazwa TEXT)"_s);
    exec(u"CREATE TABLE tarn.t_poz (numer INTEGER, ilosc REAL)"_s);
    exec(u"INSERT INTO tarn.t_dok VALUES (1, 'stary')"_s);
    exec(u"INSERT INTO tarn.t_poz VALUES (1, 2.5)"_s);
}

// Serialises both tables in rowid order as "a|b;" per row, with "#" after each table. After
// makeTables this gives "1|stary;#1|2.5;#"; with both tables empty it gives "##".
QString dump() {
    QString s;
    for (const char* t : {"t_dok", "t_poz"}) {
        QSqlQuery q = exec(u"SELECT * FROM tarn.%1 ORDER BY rowid"_s.arg(QLatin1String(t)));
        while (q.next()) s += q.value(0).toString() + QLatin1Char('|') + q.value(1).toString() + QLatin1Char(';');
        s += QLatin1Char('#');
    }
    return s;
}

class TransactionTest : public test_support::StoreTest {};

TEST_F(TransactionTest, ErrorMidwayLeavesEveryTableAsBefore) {
    makeTables();
    const QString before = dump();
    try {
        // Without commit, the guard's destruction during unwinding must undo the UPDATE and the
        // INSERT made before the failing statement.
        Transaction tx;
        exec(u"UPDATE tarn.t_dok SET nazwa = 'nowy'"_s);
        exec(u"INSERT INTO tarn.t_poz VALUES (2, 1)"_s);
        exec(u"INSERT INTO tarn.brak_tabeli VALUES (1)"_s);  // fails
        tx.commit();
        // Reached only if the failing exec did not throw.
        FAIL() << "the failing statement must throw";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.text().contains(u"brak_tabeli"_s));
    }
    EXPECT_EQ(dump(), before);
    // No transaction may stay open after the rollback.
    EXPECT_FALSE(Transaction::active());
}

TEST_F(TransactionTest, NestedGuardRollsBackOnlyItsOwnPart) {
    makeTables();
    {
        Transaction outer;
        exec(u"INSERT INTO tarn.t_dok VALUES (2, 'zew')"_s);
        try {
            // The inner guard ends by exception without commit, so only its t_poz row is undone.
            // The outer row survives: t_dok ends with 2 rows, t_poz keeps 1.
            Transaction inner;
            exec(u"INSERT INTO tarn.t_poz VALUES (2, 9)"_s);
            throw DbError(u"odmowa"_s);
        } catch (const DbError&) {
        }
        outer.commit();
    }
    EXPECT_EQ(scalar(u"SELECT COUNT(*) FROM tarn.t_dok"_s).toInt(), 2);
    EXPECT_EQ(scalar(u"SELECT COUNT(*) FROM tarn.t_poz"_s).toInt(), 1);
}

TEST_F(TransactionTest, CommittedWorkStays) {
    makeTables();
    {
        Transaction tx;
        exec(u"DELETE FROM tarn.t_poz"_s);
        exec(u"DELETE FROM tarn.t_dok"_s);
        tx.commit();
    }
    EXPECT_EQ(dump(), u"##"_s);
}

// The child writes rows into two tables inside one transaction, says so, and keeps writing
// until it is killed.
[[maybe_unused]] test_support::ChildMode longTransaction("long-transaction", [](const QStringList& args) {
    test_support::openRootInChild(args.value(0));
    Transaction tx;
    QSqlQuery d = prepare(u"INSERT INTO tarn.t_dok VALUES (:n, :s)"_s);
    QSqlQuery p = prepare(u"INSERT INTO tarn.t_poz VALUES (:n, :i)"_s);
    const QString pad(200, QLatin1Char('x'));
    // The bound is far beyond what runs before the parent kills the child, so return 0 is normally
    // never reached.
    for (int n = 100; n < 50000000; ++n) {
        run(d, {{u"n"_s, n}, {u"s"_s, pad}});
        run(p, {{u"n"_s, n}, {u"i"_s, n * 0.5}});
        if (n == 60000) {  // well past the page cache: pages have been written to the file
            // Flushed at once, because piped stdout is buffered and the parent waits on
            // waitForReadyRead.
            fputs("READY\n", stdout);
            fflush(stdout);
        }
    }
    return 0;
});

TEST_F(TransactionTest, KilledProcessLeavesDatabaseAsBeforeTransaction) {
    makeTables();
    const QString before = dump();
    // The test's own connection is shut down before the child opens the same root, and reopened
    // after the kill with openRootInChild.
    Db::shutdown();

    QProcess child;
    test_support::startChild(child, u"long-transaction"_s, {root_.root()});
    ASSERT_TRUE(child.waitForStarted());
    bool ready = false;
    while (!ready && child.waitForReadyRead(60000)) ready = child.readAll().contains("READY");
    ASSERT_TRUE(ready);
    ::kill(static_cast<pid_t>(child.processId()), SIGKILL);
    child.waitForFinished();

    test_support::openRootInChild(root_.root());
    // integrity_check returns the single value "ok" for a sound file, and dump must match the
    // state before the child's transaction.
    EXPECT_EQ(scalar(u"PRAGMA tarn.integrity_check"_s).toString(), u"ok"_s);
    EXPECT_EQ(dump(), before);
}

}  // namespace
