// Purchases, measured against the same rows written by the sqlite3 shell: a purchase of 100
// raw materials, each with its lot, saved (one transaction: the counter, the header, the
// positions, 100 ledger rows, the products' stock and prices) against sqlite3 writing the same
// header, positions, ledger rows, product updates and counter in one transaction: at most 3x.
// Prints the figures; exits 1 when the limit is missed.
#include "base/run_state.h"
#include "demo_root.h"
#include "store/aliases.h"
#include "store/connection.h"
#include "store/paths.h"
#include "store/transaction.h"
#include "sqlite_shell.h"
#include "timing.h"
#include "warehouse/purchase.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

using bench::ms;
using bench::companyFile;
using bench::inserts;
using bench::runSqlite;
using bench::sqliteStart;

constexpr int kPositions = 100;

// Creates one supplier (501) and 100 raw materials, each with stock 5 and purchase price 1. Every
// third product (p % 3 == 0) gets VAT group 23 and the others group 5.
void setUp() {
    store::Transaction tx;
    store::exec(u"INSERT INTO tarn.numery (kontr, surowiec, zakup, rok) VALUES (600, 1000, 1, '2026')"_s);
    store::exec(u"INSERT INTO tarn.kontrah (numer, kkod, nazwa1, ile_dni, dostawca, wlasny) VALUES (501, 'MLYN', 'Młyn', 14, 1, 1)"_s);
    for (int p = 0; p < kPositions; ++p)
        store::exec(u"INSERT INTO tarn.towary (indeks, rodzaj, tkod, nazwa, jm, gr_pod, marza, stany, stan, cena_zak) "
                    "VALUES (:i, 'S', :t, :n, 'kg', :v, 20, 'TAK', 5, 1)"_s,
                    {{u":i"_s, u"%1"_s.arg(100 + p, 5, 10, QLatin1Char('0'))}, {u":t"_s, u"S%1"_s.arg(p)},
                     {u":n"_s, u"Surowiec %1"_s.arg(p)}, {u":v"_s, p % 3 ? u"5"_s : u"23"_s}});
    tx.commit();
}

// Builds the purchase outside the timed span. Its indexes 00100 to 00199 match setUp, with
// quantities 10 to 16, prices from 1.50 to 2.49 and one lot per position.
warehouse::Purchase filled(const QDate& day) {
    warehouse::Purchase pur;
    pur.header.numer = u"FV 1"_s;
    pur.header.nrKontr = 501;
    pur.header.kkod = u"MLYN"_s;
    pur.header.nzwKontr = u"Młyn"_s;
    pur.header.dataW = day;
    pur.header.termin = day.addDays(14);
    for (int p = 0; p < kPositions; ++p) {
        warehouse::PurchaseLine l;
        l.indeks = u"%1"_s.arg(100 + p, 5, 10, QLatin1Char('0'));
        l.kod = u"S%1"_s.arg(p);
        l.nzwTowar = u"Surowiec %1"_s.arg(p);
        l.ilosc = 10 + p % 7;
        l.cena = 1.5 + p * 0.01;
        l.grPod = p % 3 ? u"5"_s : u"23"_s;
        l.jm = u"kg"_s;
        l.partia = u"L%1"_s.arg(p);
        l.opakowanie = u"dobry"_s;
        l.dataw = day;
        l.stan = 5;
        // Each position goes through acceptPosition before putLine adds it to the purchase.
        warehouse::acceptPosition(l, true);
        pur.putLine(l, true);
    }
    return pur;
}

// Restores the state setUp left: empty purchase tables and ledger, stock 5, price 1 and counter 1,
// so the second and third runs repeat the first.
void undo() {
    store::Transaction tx;
    store::exec(u"DELETE FROM tarn.poz_zak"_s);
    store::exec(u"DELETE FROM tarn.dok_zak"_s);
    store::exec(u"DELETE FROM tarn.historia"_s);
    store::exec(u"UPDATE tarn.towary SET stan = 5, cena_zak = 1"_s);
    store::exec(u"UPDATE tarn.numery SET zakup = 1"_s);
    tx.commit();
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    QTemporaryDir work;
    bench::openDemoCompany(dir.path());
    const QDate day(2026, 3, 31);
    base::run().dataPracy = day;
    base::run().rok = 2026;
    setUp();

    // Copy of the company taken before any purchase is saved, so the sqlite3 script runs against
    // the same starting state.
    const QString before = work.path() + u"/przed.db"_s;
    QFile::copy(companyFile(), before);
    double best = 1e9;
    for (int run = 0; run < 3; ++run) {
        // Runs 2 and 3 start from the state undo restores.
        if (run > 0) undo();
        warehouse::Purchase p = filled(day);
        QElapsedTimer t;
        t.start();
        warehouse::savePurchase(p, u"bench"_s, day);
        best = std::min(best, ms(t));
    }
    // Since undo clears these tables before each run, 1 = 1 exports exactly the rows the last save
    // wrote.
    QString script = u"BEGIN IMMEDIATE;\n"_s + inserts(u"dok_zak"_s, u"1 = 1"_s) + inserts(u"poz_zak"_s, u"1 = 1"_s) +
                     inserts(u"historia"_s, u"1 = 1"_s);
    // Writes every product's stock and prices as left by the last save; all 100 products are in
    // the purchase.
    QSqlQuery q = store::exec(u"SELECT indeks, stan, cena_zak, cena_b, cena_sp FROM tarn.towary"_s);
    while (q.next())
        script += u"UPDATE towary SET stan = %2, cena_zak = %3, cena_b = %4, cena_sp = %5 WHERE indeks = '%1';\n"_s
                      .arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
                           q.value(4).toString());
    // Sets the counter to 2, one past the value undo restores.
    script += u"UPDATE numery SET zakup = 2;\nCOMMIT;\n"_s;
    // This figure is subtracted from every shell run below, so only the script's work is compared.
    const double start = sqliteStart(before, work.path());
    double sqlite = 1e9;
    for (int run = 0; run < 3; ++run) {
        // A fresh copy for each run, so the inserts never meet rows from the run before.
        QFile::remove(work.path() + u"/kopia.db"_s);
        QFile::copy(before, work.path() + u"/kopia.db"_s);
        sqlite = std::min(sqlite, runSqlite(work.path() + u"/kopia.db"_s, work.path(), script) - start);
    }
    const int rows = store::scalar(u"SELECT COUNT(*) FROM tarn.historia"_s).toInt();
    std::printf("purchase of %d positions (%d ledger rows): best of three %.1f ms; sqlite3 the same rows in one "
                "transaction: %.1f ms; ratio %.2f (limit 3)\n",
                kPositions, rows, best, sqlite, best / sqlite);
    // Passes when the save is at most three times the sqlite3 time.
    return best <= 3 * sqlite ? 0 : 1;
}
