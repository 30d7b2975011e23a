// The write transaction guard: an error midway leaves every table as before, and a process
// killed in the middle of a long transaction leaves the database whole.
#include "store/connection.h"
#include "store/transaction.h"
#include "support/child.h"
#include "support/fixture.h"

#include <QProcess>
#include <QSqlQuery>
#include <csignal>

using namespace store;

namespace {

void makeTables() {
    exec(QStringLiteral("CREATE TABLE tarn.t_dok (numer INTEGER, nazwa TEXT)"));
    exec(QStringLiteral("CREATE TABLE tarn.t_poz (numer INTEGER, ilosc REAL)"));
    exec(QStringLiteral("INSERT INTO tarn.t_dok VALUES (1, 'stary')"));
    exec(QStringLiteral("INSERT INTO tarn.t_poz VALUES (1, 2.5)"));
}

QString dump() {
    QString s;
    for (const char* t : {"t_dok", "t_poz"}) {
        QSqlQuery q = exec(QStringLiteral("SELECT * FROM tarn.%1 ORDER BY rowid").arg(QLatin1String(t)));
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
        Transaction tx;
        exec(QStringLiteral("UPDATE tarn.t_dok SET nazwa = 'nowy'"));
        exec(QStringLiteral("INSERT INTO tarn.t_poz VALUES (2, 1)"));
        exec(QStringLiteral("INSERT INTO tarn.brak_tabeli VALUES (1)"));  // fails
        tx.commit();
        FAIL() << "the failing statement must throw";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.text().contains(QStringLiteral("brak_tabeli")));
    }
    EXPECT_EQ(dump(), before);
    EXPECT_FALSE(Transaction::active());
}

TEST_F(TransactionTest, NestedGuardRollsBackOnlyItsOwnPart) {
    makeTables();
    {
        Transaction outer;
        exec(QStringLiteral("INSERT INTO tarn.t_dok VALUES (2, 'zew')"));
        try {
            Transaction inner;
            exec(QStringLiteral("INSERT INTO tarn.t_poz VALUES (2, 9)"));
            throw DbError(QStringLiteral("odmowa"));
        } catch (const DbError&) {
        }
        outer.commit();
    }
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM tarn.t_dok")).toInt(), 2);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM tarn.t_poz")).toInt(), 1);
}

TEST_F(TransactionTest, CommittedWorkStays) {
    makeTables();
    {
        Transaction tx;
        exec(QStringLiteral("DELETE FROM tarn.t_poz"));
        exec(QStringLiteral("DELETE FROM tarn.t_dok"));
        tx.commit();
    }
    EXPECT_EQ(dump(), QStringLiteral("##"));
}

// The child writes rows into two tables inside one transaction, says so, and keeps writing
// until it is killed.
[[maybe_unused]] test_support::ChildMode longTransaction("long-transaction", [](const QStringList& args) {
    test_support::openRootInChild(args.value(0));
    Transaction tx;
    QSqlQuery d = prepare(QStringLiteral("INSERT INTO tarn.t_dok VALUES (:n, :s)"));
    QSqlQuery p = prepare(QStringLiteral("INSERT INTO tarn.t_poz VALUES (:n, :i)"));
    const QString pad(200, QLatin1Char('x'));
    for (int n = 100; n < 50000000; ++n) {
        run(d, {{QStringLiteral("n"), n}, {QStringLiteral("s"), pad}});
        run(p, {{QStringLiteral("n"), n}, {QStringLiteral("i"), n * 0.5}});
        if (n == 60000) {  // well past the page cache: pages have been written to the file
            fputs("READY\n", stdout);
            fflush(stdout);
        }
    }
    return 0;
});

TEST_F(TransactionTest, KilledProcessLeavesDatabaseAsBeforeTransaction) {
    makeTables();
    const QString before = dump();
    Db::shutdown();

    QProcess child;
    test_support::startChild(child, QStringLiteral("long-transaction"), {root_.root()});
    ASSERT_TRUE(child.waitForStarted());
    bool ready = false;
    while (!ready && child.waitForReadyRead(60000)) ready = child.readAll().contains("READY");
    ASSERT_TRUE(ready);
    ::kill(static_cast<pid_t>(child.processId()), SIGKILL);
    child.waitForFinished();

    test_support::openRootInChild(root_.root());
    EXPECT_EQ(scalar(QStringLiteral("PRAGMA tarn.integrity_check")).toString(), QStringLiteral("ok"));
    EXPECT_EQ(dump(), before);
}

}  // namespace
