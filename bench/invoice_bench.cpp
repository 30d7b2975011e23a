// VAT invoices, measured against the same rows written by the sqlite3 shell:
//  (a) an invoice for a chain's month: 31 approved notes of 60 lines each filled into the
//      invoice and saved (one transaction: counters, header, lines, the notes claimed), against
//      sqlite3 writing the same header, lines, claim rows, note marks and counters in one
//      transaction: at most 3x;
//  (b) the register of 20,000 invoices opened (every row read) and filtered by a buyer code:
//      under 300 ms each.
// Prints the figures; exits 1 when a limit is missed.
#include "base/numbering.h"
#include "demo_root.h"
#include "base/run_state.h"
#include "invoices/invoices.h"
#include "invoices/register.h"
#include "store/aliases.h"
#include "store/connection.h"
#include "store/paths.h"
#include "store/transaction.h"
#include "sqlite_shell.h"
#include "timing.h"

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

// 31 notes of 60 lines each give 1,860 note lines, which the invoice gathers.
constexpr int kNotes = 31;
constexpr int kLines = 60;
// This contractor number is shared by the buyer row and every note, so all 31 notes belong to one
// chain.
constexpr qint64 kBuyer = 10001;

// Everything is written in one transaction. The konfig row is added only when that table is empty,
// so an existing configuration is kept.
void setUp(const QDate& day) {
    store::Transaction tx;
    store::exec(u"INSERT INTO tarn.numery (kontr, wyrob, dowod, sygnatura, fa, korekta, rok) VALUES (10002, 20061, 1, 1, 1, 1, '2026')"_s);
    if (!store::scalar(u"SELECT COUNT(*) FROM tarn.konfig"_s).toLongLong())
        store::exec(u"INSERT INTO tarn.konfig (vvat) VALUES (1)"_s);
    base::addSeries(u"FA"_s, 1, u"SYSTEM"_s);
    store::exec(u"INSERT INTO tarn.kontrah (numer, kkod, nazwa1, ile_dni, pl_dd, wlasny) VALUES (:k, 'SIEC', 'Sieć', 14, 1, 1)"_s,
                {{u":k"_s, kBuyer}});
    // Every third product, where p % 3 == 0, carries 23 % VAT and the others 5 %. The price is 1 +
    // 0.13·p, so p = 10 gives 2.30 at 5 %.
    for (int p = 0; p < kLines; ++p)
        store::exec(u"INSERT INTO tarn.towary (indeks, rodzaj, tkod, nazwa, jm_z, gr_pod, cena_sp, stany, stan) "
                    "VALUES (:i, 'G', :t, :n, 'szt', :v, :c, 'NIE', 0)"_s,
                    {{u":i"_s, QString::number(20001 + p)}, {u":t"_s, u"W%1"_s.arg(p)}, {u":n"_s, u"Wyrób %1"_s.arg(p)},
                     {u":v"_s, p % 3 ? u"5"_s : u"23"_s}, {u":c"_s, 1.0 + p * 0.13}});
    qint64 key = 1;
    // Note n is dated n − 31 days from day. With day 2026-03-31, note 1 falls on 2026-03-01 and
    // note 31 on day itself, all inside the 40-day window main passes to fromNotes. Each note is
    // approved (zatwierdz 1) and not yet invoiced (wystawiony 0, nr_fa '').
    for (int n = 1; n <= kNotes; ++n) {
        store::exec(u"INSERT INTO tarn.dok_dowod (numer, data, nr_kontr, zatwierdz, wystawiony, nr_fa, wartosc, wplacono, pl_dd) "
                    "VALUES (:n, :d, :k, 1, 0, '', 100, 0, 1)"_s,
                    {{u":n"_s, n}, {u":d"_s, day.addDays(n - kNotes).toString(Qt::ISODate)}, {u":k"_s, kBuyer}});
        // Line keys run 1 to 1,860 across all notes. The quantity 1 + (n + p) % 9 stays between 1
        // and 9.
        for (int p = 0; p < kLines; ++p)
            store::exec(u"INSERT INTO tarn.poz_dowod (id_w, nr_dowodu, nr_wyrobu, nzw_wyrobu, ilosc, zwrot, suma, cena_n, vat, tskrot) "
                        "VALUES (:id, :n, :i, :nz, :q, 0, :q, :c, :v, :t)"_s,
                        {{u":id"_s, key++}, {u":n"_s, n}, {u":i"_s, QString::number(20001 + p)}, {u":nz"_s, u"Wyrób %1"_s.arg(p)},
                         {u":q"_s, 1 + (n + p) % 9}, {u":c"_s, 1.0 + p * 0.13}, {u":v"_s, p % 3 ? u"5"_s : u"23"_s},
                         {u":t"_s, u"W%1"_s.arg(p)}});
    }
    tx.commit();
}

// Puts the company back as it was before an invoice was saved, so each of the three timed runs
// does the same work. The invoice tables are emptied, the notes unclaimed and both invoice
// counters reset to 1.
void undoInvoice() {
    store::Transaction tx;
    store::exec(u"DELETE FROM tarn.poz_fakt"_s);
    store::exec(u"DELETE FROM tarn.dok_fakt"_s);
    store::exec(u"DELETE FROM tarn.dok_fakt_dd"_s);
    store::exec(u"UPDATE tarn.dok_dowod SET wystawiony = 0, nr_fa = '', wplacono = 0"_s);
    store::exec(u"UPDATE tarn.numery SET fa = 1"_s);
    store::exec(u"UPDATE tarn.numery_fa SET numer = 1"_s);
    tx.commit();
}

}  // namespace

// dir holds the company root. work holds the byte copies that the sqlite3 shell writes to.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    QTemporaryDir work;
    bench::openDemoCompany(dir.path());
    const QDate day(2026, 3, 31);
    // The working date and year are set before setUp and before the invoice is built from notes.
    base::run().dataPracy = day;
    base::run().rok = 2026;
    setUp(day);

    // ---- (a) an invoice for a chain's month -----------------------------------------------------
    const QString before = work.path() + u"/przed.db"_s;
    // This snapshot is taken before any invoice exists. It is both the starting point for every
    // sqlite3 run and the file whose startup cost is measured.
    QFile::copy(companyFile(), before);
    double best = 1e9, fill = 0;
    invoices::SaveResult saved;
    // Best of three. The fill time kept is the one from the fastest run, so both figures describe
    // the same run.
    for (int run = 0; run < 3; ++run) {
        if (run > 0) undoInvoice();
        QElapsedTimer t;
        t.start();
        invoices::InvoiceEntry e =
            invoices::InvoiceEntry::fromNotes(invoices::InvoiceSettings::read(), day, 1, true, day.addDays(-40), day);
        e.fillFromNotes();
        const double filled = ms(t);
        // After each undoInvoice the counters return to 1, so every run saves the same invoice
        // number. The last run's nrStr is used in the script below.
        saved = invoices::saveInvoice(e);
        if (ms(t) < best) {
            best = ms(t);
            fill = filled;
        }
    }
    // The script holds the header, lines and claim rows that the last run left in the company's
    // tables. It marks notes 1 to 31 as invoiced under the same number and raises both counters to
    // 2, as one saved invoice does.
    const QString script = u"BEGIN IMMEDIATE;\n"_s + inserts(u"dok_fakt"_s, u"1 = 1"_s) + inserts(u"poz_fakt"_s, u"1 = 1"_s) +
                           inserts(u"dok_fakt_dd"_s, u"1 = 1"_s) +
                           u"UPDATE dok_dowod SET nr_fa = '%1', wystawiony = 1, wplacono = wartosc WHERE numer BETWEEN 1 AND %2;\n"
                           "UPDATE numery SET fa = 2;\nUPDATE numery_fa SET numer = 2 WHERE typ = 'FA';\nCOMMIT;\n"_s
                               .arg(saved.nrStr)
                               .arg(kNotes);
    // The shell's own start on the snapshot is measured once and subtracted from every run, so the
    // ratio compares only the transaction.
    const double start = sqliteStart(before, work.path());
    double sqlite = 1e9;
    for (int run = 0; run < 3; ++run) {
        // QFile::copy does not overwrite an existing file, so the old copy is removed first and
        // each run starts from the pre-invoice state.
        QFile::remove(work.path() + u"/kopia.db"_s);
        QFile::copy(before, work.path() + u"/kopia.db"_s);
        sqlite = std::min(sqlite, runSqlite(work.path() + u"/kopia.db"_s, work.path(), script) - start);
    }
    // This counts the invoice lines the last run saved into the company's own database.
    const int lines = store::scalar(u"SELECT COUNT(*) FROM tarn.poz_fakt"_s).toInt();
    std::printf("(a) invoice from %d notes x %d lines (%d invoice lines): best of three %.1f ms (filling %.1f ms); "
                "sqlite3 the same rows in one transaction: %.1f ms; ratio %.2f (limit 3)\n",
                kNotes, kLines, lines, best, fill, sqlite, best / sqlite);

    // ---- (b) the register of 20,000 invoices ----------------------------------------------------
    {
        // Invoice 1 comes from part (a), so numbering continues from 2 to 20,001. Buyers cycle
        // over 300 codes (i = 12 gives K12 and contractor 10012), and dates over 360 days from
        // 2026-01-01.
        store::Transaction tx;
        QSqlQuery q = store::prepare(u"INSERT INTO tarn.dok_fakt (id_w, numer, nr_str, nrdlasep, separator, korekta, nr_kontr, "
                                     "kkod, nzw_kontr, data_w, data_r, wartosc, nt05, vat5) VALUES (:id, :n, :s, :n, 'SYSTEM', "
                                     "'FA', :k, :kk, :nz, :d, :d, 105, 100, 5)"_s);
        for (int i = 2; i <= 20001; ++i)
            store::run(q, {{u":id"_s, i + 10}, {u":n"_s, i}, {u":s"_s, u"%1/2026"_s.arg(i)}, {u":k"_s, 10000 + i % 300},
                           {u":kk"_s, u"K%1"_s.arg(i % 300)}, {u":nz"_s, u"Kontrahent %1"_s.arg(i % 300)},
                           {u":d"_s, QDate(2026, 1, 1).addDays(i % 360).toString(Qt::ISODate)}});
        tx.commit();
    }
    // Builds the query and reads column 1 of each row, three times, and keeps the fastest run. The
    // row count of the last run is written through rows.
    auto timeQuery = [](const invoices::RegisterFilters& f, int* rows) {
        double bestMs = 1e9;
        for (int run = 0; run < 3; ++run) {
            QElapsedTimer t;
            t.start();
            const invoices::GridQuery rq = invoices::registerGridQuery(f);
            QSqlQuery q = store::exec(rq.sql, rq.params);
            int n = 0;
            while (q.next()) {
                q.value(1);
                ++n;
            }
            *rows = n;
            bestMs = std::min(bestMs, ms(t));
        }
        return bestMs;
    };
    int all = 0, filtered = 0;
    const double open = timeQuery({}, &all);
    invoices::RegisterFilters f;
    f.contractor = u"K12"_s;
    f.kind = invoices::KindFilter::Invoices;
    const double filter = timeQuery(f, &filtered);
    std::printf("(b) register of %d invoices: opened (every row read) in %.1f ms; filtered by buyer code to %d rows in "
                "%.1f ms (limit 300 each)\n",
                all, open, filtered, filter);

    // The register checks use strict less-than 300. The invoice ratio allows exactly 3×.
    const bool pass = best <= 3 * sqlite && open < 300 && filter < 300;
    std::printf("%s\n", pass ? "PASS" : "FAIL");
    // The database is shut down before the exit status is returned.
    store::Db::shutdown();
    return pass ? 0 : 1;
}
