// The consistency check: a database kept by the real operations is clean; each kind of damage is
// reported with one line naming the table and key; rogaldb check exits 0 only when clean.
#include "maintenance/consistency.h"
#include "base/numbering.h"
#include "base/run_state.h"
#include "store/connection.h"
#include "store/transaction.h"
#include "support/fixture.h"
#include "warehouse/ledger.h"
#include "warehouse/ledger_check.h"
#include "../warehouse/ledger_fixture.h"

#include <QProcess>
#include <functional>

using namespace Qt::StringLiterals;
using namespace warehouse;

namespace {

// Each test starts from a ledger built by real postings in SetUp, so the row ids, balances and
// codes the damage cases expect follow from the order of the postMovement calls below.
class ConsistencyTest : public test_support::StoreTest {
protected:
    void SetUp() override {
        // The work date is after every posting date, so the postings and the invoice inserted by a
        // damage case fall before the current day.
        base::run().dataPracy = QDate(2026, 3, 2);
        store::exec(u"DELETE FROM tarn.numery"_s);
        // The kontr counter starts at 1, so inserting a contractor numbered 5 puts a number in use
        // above the counter, which is the counter damage case.
        store::exec(u"INSERT INTO tarn.numery (dowod, sygnatura, kontr, surowiec, wyrob) VALUES (1, 1, 1, 101, 201)"_s);
        store::exec(u"DELETE FROM tarn.numery_fa"_s);
        // The FA series with separator SYSTEM starts at number 1, so an invoice numbered 9 in that
        // series lies above the series counter.
        store::exec(u"INSERT INTO tarn.numery_fa (typ, numer, separator) VALUES ('FA', 1, 'SYSTEM')"_s);
        ledger_test::addProduct(u"00100"_s, u"S"_s, u"TAK"_s);
        ledger_test::addProduct(u"00200"_s, u"G"_s, u"TAK"_s);
        // Receipts into two lots, a protocol taking from one, a movement without a lot, a purchase of a
        // finished good (which does not move its stock) and a protocol taking some of it.
        postMovement({.typ = typ::ZA, .indeks = u"00100"_s, .nrdok = u"1"_s, .partia = u"A"_s, .ilosc = 10, .data = QDate(2026, 1, 2)});
        // History rows take ids 1 to 7 in posting order. Row 2 is this receipt: the stock of 00100
        // goes from 10 to 15.
        postMovement({.typ = typ::ZA, .indeks = u"00100"_s, .nrdok = u"2"_s, .partia = u"B"_s, .ilosc = 5, .data = QDate(2026, 1, 2)});
        postMovement({.typ = typ::PR, .indeks = u"00100"_s, .nrdok = u"7"_s, .partia = u"A"_s, .ilosc = -4, .data = QDate(2026, 1, 2)});
        postMovement({.typ = typ::PR, .indeks = u"00100"_s, .nrdok = u"3"_s, .ilosc = 1.5, .data = QDate(2026, 1, 2)});
        // Product 00200 reaches a stock of 20 here. The purchase of 3 below does not move it, so
        // the seventh row, the protocol of -6, starts from 20.
        postMovement({.typ = typ::PR, .indeks = u"00200"_s, .nrdok = u"4"_s, .ilosc = 20, .data = QDate(2026, 1, 2)});
        postMovement({.typ = typ::ZA, .indeks = u"00200"_s, .nrdok = u"5"_s, .ilosc = 3, .data = QDate(2026, 1, 2)});
        postMovement({.typ = typ::PR, .indeks = u"00200"_s, .nrdok = u"8"_s, .ilosc = -6, .data = QDate(2026, 1, 2)});
    }
    // Only the list of lines is compared, so an empty list means the database is clean.
    static QStringList violations() { return maintenance::checkConsistency().violations; }
};

TEST_F(ConsistencyTest, DataKeptByTheOperationsIsClean) {
    EXPECT_EQ(violations(), QStringList{});
    // Reversing a document keeps it clean too.
    ASSERT_TRUE(reverseDocument(typ::PR, u"8"_s));
    EXPECT_EQ(violations(), QStringList{});
}

// The SQL in each case breaks exactly one rule. expected is matched as a substring of the first
// reported line.
struct Damage {
    const char* name;
    const char* sql;
    const char* expected;  // a piece of the first line reported
    int lines = 1;         // how many lines the damage gives
};

// Traced example: row 2 is shifted by one, so its before becomes 11 while row 1 ends at 10. Its
// after becomes 16, so the next row of 00100 no longer continues it either, which gives two lines.
TEST_F(ConsistencyTest, EachDamageIsReportedNamingTableAndKey) {
    const Damage cases[] = {
        {"stock differs from the ledger", "UPDATE tarn.towary SET stan = stan + 1 WHERE indeks = '00100'",
         "Tabela towary: stan towaru 00100"},
        // A row shifted by one breaks the chain on both of its sides.
        {"a row does not continue its product",
         "UPDATE tarn.historia SET stanprzed = stanprzed + 1, stanpo = stanpo + 1 WHERE id = 2",
         "wiersz id 2 (towar 00100): stan przed 11.0000 nie jest stanem po poprzednim ruchu towaru (10.0000)", 2},
        // The product's stock then differs from the damaged row as well.
        {"before + quantity is not after", "UPDATE tarn.historia SET stanpo = 99 WHERE id = 7",
         "wiersz id 7 (towar 00200): stan przed 20.0000 + ilość -6.0000 nie daje stanu po 99.0000", 2},
        {"a lot balance does not continue", "UPDATE tarn.historia SET stanpartii = 7 WHERE id = 4",
         "wiersz id 4 (towar 00100): stan partii \"\" 7.0000 nie wynika z poprzedniego ruchu (oczekiwano 7.5000)"},
        {"a duplicated ledger key", "UPDATE tarn.historia SET id = 1 WHERE id = 2", "Tabela historia: klucz id 1"},
        {"a counter below a number in use", "INSERT INTO tarn.kontrah (numer, kkod) VALUES (5, 'SKLEP')",
         "licznik kontr (1) nie przekracza najwyższego numeru w tabeli kontrah (5)"},
        {"a line without its header", "INSERT INTO tarn.poz_ww (numer_d, indeks_w) VALUES (42, '00200')",
         "Tabela poz_ww: pozycje dokumentu 42 nie mają nagłówka"},
        {"a delivery-note line without its note", "INSERT INTO tarn.poz_dowod (nr_dowodu, nr_wyrobu) VALUES (42, '00200')",
         "należy do nieistniejącego dowodu dostawy nr 42"},
        {"an invoice series below its documents",
         "INSERT INTO tarn.dok_fakt (numer, nr_str, nrdlasep, separator, korekta, data_w) "
         "VALUES (1, '9/2026', 9, 'SYSTEM', 'FA', '2026-03-02')",
         "seria FA \"SYSTEM\""},
    };
    for (const Damage& d : cases) {
        SCOPED_TRACE(d.name);
        // Each case works inside a savepoint, so every damage is checked on its own against the
        // clean data and is then undone.
        store::exec(u"SAVEPOINT uszkodzenie"_s);
        store::exec(QString::fromUtf8(d.sql));
        // The findings are read before the rollback, while the damage is still in place.
        const QStringList v = violations();
        // ROLLBACK TO keeps the savepoint open, and RELEASE then drops it, so the next case can
        // create it again under the same name.
        store::exec(u"ROLLBACK TO uszkodzenie"_s);
        store::exec(u"RELEASE uszkodzenie"_s);
        // ASSERT stops the case before v.first() would be called on an empty list.
        ASSERT_EQ(v.size(), d.lines) << qPrintable(v.join(u'\n'));
        EXPECT_TRUE(v.first().contains(QString::fromUtf8(d.expected))) << qPrintable(v.first());
    }
    // A clean result after the loop shows that every rollback undid its damage.
    EXPECT_EQ(violations(), QStringList{});
}

// Runs the built rogaldb executable with the given arguments and waits up to 120 s. Stdout and
// stderr are merged into out for the assertions and for failure messages, and the exit code is
// returned.
int rogaldb(const QStringList& args, QByteArray* out) {
    QProcess p;
    p.start(QStringLiteral(ROGALDB_EXE), args);
    p.waitForFinished(120000);
    *out = p.readAllStandardOutput() + p.readAllStandardError();
    return p.exitCode();
}

TEST_F(ConsistencyTest, RogaldbCheckExitsWithZeroOnlyWhenClean) {
    QByteArray out;
    // The test's own connection is closed before the separate process opens the same root.
    store::Db::shutdown();
    EXPECT_EQ(rogaldb({u"--root"_s, root_.root(), u"check"_s, u"DEMO"_s, u"2026"_s}, &out), 0) << out.constData();
    EXPECT_TRUE(out.contains("baza spójna")) << out.constData();

    test_support::openRootInChild(root_.root());
    // A stock of 0 for 00200 no longer matches its ledger, so the check must exit with 1 and name
    // the table and the key.
    store::exec(u"UPDATE tarn.towary SET stan = 0 WHERE indeks = '00200'"_s);
    store::Db::shutdown();
    // The year is left out of this call, and the damaged stock is still found and reported.
    EXPECT_EQ(rogaldb({u"--root"_s, root_.root(), u"check"_s, u"DEMO"_s}, &out), 1) << out.constData();
    EXPECT_TRUE(out.contains("Tabela towary: stan towaru 00200")) << out.constData();
    // An unknown company also exits with 1, the same code as a damaged database.
    EXPECT_EQ(rogaldb({u"--root"_s, root_.root(), u"check"_s, u"BRAK"_s}, &out), 1);
    test_support::openRootInChild(root_.root());
}

}  // namespace
