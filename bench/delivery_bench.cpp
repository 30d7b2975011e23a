// Delivery notes on the medium demo bakery (about 300 contractors with standing orders), measured
// in one run against the same rows written by the sqlite3 shell:
//  (a) the morning run turning the weekly standing orders into the day's notes, against sqlite3
//      inserting the same header and line rows (and the counter) in one transaction: at most 3x;
//  (b) approving every generated note ("approve all", one transaction per note), against sqlite3
//      running as many transactions writing the same ledger rows, stock updates, approval columns
//      and signature counter: at most 3x;
//  (c) adding a line to a 200-line note and re-totalling it (the specyfikacja's F6, one
//      transaction): under 20 ms beyond what the disk takes to commit any transaction.
// sqlite3 runs on a copy of the company database taken just before the measured operation, so
// both write into the same tables and indexes. Prints the figures; exits 1 when a limit is missed.
#include "delivery/approval.h"
#include "delivery/consistency.h"
#include "delivery/generation.h"
#include "delivery/notes.h"
#include "demo/bakery.h"
#include "base/run_state.h"
#include "store/aliases.h"
#include "store/connection.h"
#include "store/paths.h"
#include "store/transaction.h"
#include "demo_root.h"
#include "sqlite_shell.h"
#include "timing.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

using bench::cpuMs;
using bench::ms;
using bench::companyFile;
using bench::snapshot;
using bench::inserts;
using bench::literal;
using bench::runSqlite;
using bench::sqliteStart;

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    QTemporaryDir work;
    const QDate day(2026, 3, 2);
    const demo::DemoSummary s = bench::openMediumDemo(dir.path(), day).summary;
    base::run().dataPracy = day;
    // Stock control on every product, with stock enough for every note: each line of each note
    // is released on approval.
    store::exec(u"UPDATE tarn.towary SET stan = 1000000, stany = 'TAK'"_s);
    std::printf("demo bakery (medium): %d contractors, %d finished goods, %d order rows\n", s.kontrahenci, s.wyroby,
                s.zamowienia);

    // ---- (a) generation -------------------------------------------------------------------
    const orders::OrderSet weekly = *orders::orderSetOfTable(u"zamowienia"_s);
    const delivery::NoteSettings settings = delivery::NoteSettings::read();
    const QString before = snapshot(work.path(), "przed.db");
    // The disk is shared with other work, so each side runs three times and its best run counts:
    // the program's run is undone (notes, lines and counter) before the next, sqlite3 runs on a
    // fresh copy each time.
    const qint64 counterBefore = store::scalar(u"SELECT dowod FROM tarn.numery"_s).toLongLong();
    QElapsedTimer t;
    double generation = 1e9, generationCpu = 0;
    delivery::GenerationResult g;
    for (int run = 0; run < 3; ++run) {
        if (run > 0) {
            store::Transaction tx;
            store::exec(u"DELETE FROM tarn.poz_dowod"_s);
            store::exec(u"DELETE FROM tarn.dok_dowod"_s);
            store::exec(u"UPDATE tarn.numery SET dowod = :d"_s, {{u":d"_s, counterBefore}});
            tx.commit();
        }
        const double c0 = cpuMs();
        t.restart();
        g = delivery::generateNotes({day, weekly, std::nullopt, std::nullopt, false, settings.trasy, settings.vvat},
                                    delivery::ExistingNotes::Refuse);
        if (ms(t) < generation) {
            generation = ms(t);
            generationCpu = cpuMs() - c0;
        }
    }
    const QString generated = u"numer BETWEEN %1 AND %2"_s.arg(g.notes.front()).arg(g.notes.back());
    const QString lines = u"nr_dowodu BETWEEN %1 AND %2"_s.arg(g.notes.front()).arg(g.notes.back());
    const double start = sqliteStart(before, work.path());
    const QString generationScript = u"BEGIN IMMEDIATE;\n"_s + inserts(u"dok_dowod"_s, generated) +
                                     inserts(u"poz_dowod"_s, lines) +
                                     u"UPDATE numery SET dowod = %1;\nCOMMIT;\n"_s.arg(g.notes.back() + 1);
    double sqliteGeneration = 1e9;
    for (int run = 0; run < 3; ++run) {
        QFile::remove(work.path() + u"/kopia.db"_s);
        QFile::copy(before, work.path() + u"/kopia.db"_s);
        sqliteGeneration = std::min(sqliteGeneration, runSqlite(work.path() + u"/kopia.db"_s, work.path(), generationScript) - start);
    }
    std::printf("(a) generation: %zu notes, %d lines: best of three %.1f ms (processor %.1f ms); sqlite3 the same "
                "rows, best of three: %.1f ms; ratio %.2f (limit 3)\n",
                g.notes.size(), g.lines, generation, generationCpu, sqliteGeneration, generation / sqliteGeneration);

    // ---- (b) approve all ----------------------------------------------------------------------
    const QString approvedBefore = snapshot(work.path(), "przed_zatw.db");
    const qint64 firstLedgerId = store::scalar(u"SELECT COALESCE(max(id), 0) FROM tarn.historia"_s).toLongLong();
    t.restart();
    const delivery::ApproveAllResult a = delivery::approveAll(g.notes, day);
    const double approval = ms(t);
    if (a.stoppedAt) {
        std::printf("approval stopped at note %lld: %s\n", a.stoppedAt.value(), qPrintable(a.stop.message));
        return 1;
    }
    // The same transactions for the shell: per note its ledger rows, the products' stock and
    // returns as they stood after it, its approval columns and the signature counter.
    QString script;
    int ledgerRows = 0;
    for (qint64 numer : g.notes) {
        script += u"BEGIN IMMEDIATE;\n"_s;
        const QString rowsOf = u"typ = 'DD' AND nrdok = '%1' AND id > %2"_s.arg(numer).arg(firstLedgerId);
        script += inserts(u"historia"_s, rowsOf);
        QSqlQuery q = store::exec(u"SELECT indeks, stanpo FROM tarn.historia WHERE "_s + rowsOf + u" ORDER BY id"_s);
        while (q.next()) {
            ++ledgerRows;
            script += u"UPDATE towary SET stan = %1, zwrot = zwrot + 0 WHERE indeks = '%2';\n"_s.arg(
                literal(q.value(1)), q.value(0).toString());
        }
        QSqlQuery h = store::exec(u"SELECT trasa, data_trasy, sygnatura, termin, sposob, pl_dd, status, wplacono "
                                  "FROM tarn.dok_dowod WHERE numer = :n"_s,
                                  {{u":n"_s, numer}});
        h.next();
        script += u"UPDATE dok_dowod SET trasa = %1, data_trasy = %2, zatwierdz = 1, sygnatura = %3, termin = %4, "
                  "sposob = %5, pl_dd = %6, status = %7, wplacono = %8 WHERE numer = %9;\n"_s.arg(
                      literal(h.value(0)), literal(h.value(1)), literal(h.value(2)), literal(h.value(3)),
                      literal(h.value(4)), literal(h.value(5)), literal(h.value(6)), literal(h.value(7)),
                      QString::number(numer));
        script += u"UPDATE numery SET sygnatura = %1;\nCOMMIT;\n"_s.arg(h.value(2).toLongLong() + 1);
    }
    const double sqliteApproval = runSqlite(approvedBefore, work.path(), script) - start;
    std::printf("(b) approve all: %zu notes, %d ledger rows, one transaction each: %.1f ms; sqlite3 the same "
                "transactions: %.1f ms; ratio %.2f (limit 3)\n",
                a.approved.size(), ledgerRows, approval, sqliteApproval, approval / sqliteApproval);

    // ---- (c) a line added to a 200-line note ---------------------------------------------------
    std::vector<QString> products;
    {
        QSqlQuery q = store::exec(u"SELECT indeks FROM tarn.towary ORDER BY indeks"_s);
        while (q.next()) products.push_back(q.value(0).toString());
    }
    if (products.size() < 211) {
        std::printf("the demo has only %zu products\n", products.size());
        return 1;
    }
    delivery::NoteEntry e(settings);
    e.setContractor(*delivery::contractorForNote(store::scalar(u"SELECT min(numer) FROM tarn.kontrah"_s).toLongLong()));
    e.note().header.trasa = 1;
    for (size_t i = 0; i < 200; ++i) e.addLine(*delivery::productForNote(products[i]), {double(i % 7 + 1), 0, true});
    const qint64 big = delivery::saveNewNote(e.note(), {day, std::nullopt});
    // Each addition is one transaction (the line, the re-posting check and the new totals): its
    // wall time includes the journal's synchronisation with the disk, which on a shared machine
    // alone can pass the limit; the time of a transaction that writes one row of the same note is
    // measured beside it, and the processor time of this process.
    std::vector<double> adds, cpu, commits;
    for (size_t i = 200; i < 210; ++i) {
        const double c0 = cpuMs();
        t.restart();
        delivery::addSpecyfikacjaLine(big, products[i], {3, 1, 2.5, true});
        adds.push_back(ms(t));
        cpu.push_back(cpuMs() - c0);
        t.restart();
        {
            store::Transaction tx;
            store::exec(u"UPDATE tarn.dok_dowod SET info = :i WHERE numer = :n"_s,
                        {{u":i"_s, QString::number(i)}, {u":n"_s, big}});
            tx.commit();
        }
        commits.push_back(ms(t));
    }
    for (auto* v : {&adds, &cpu, &commits}) std::sort(v->begin(), v->end());
    const auto median = [](const std::vector<double>& v) { return v[v.size() / 2]; };
    std::printf("(c) a line added to a 200-line note and re-totalled (one transaction): median %.2f ms wall, "
                "%.2f ms processor; a transaction writing one row of the note: median %.2f ms; wall less "
                "that: %.2f ms (limit 20)\n",
                median(adds), median(cpu), median(commits), median(adds) - median(commits));
    const double addCost = median(adds) - median(commits);

    store::CheckReport report;
    delivery::checkConsistency(report);
    for (const QString& v : report.violations) std::printf("  %s\n", qPrintable(v));

    const bool pass = generation <= 3 * sqliteGeneration && approval <= 3 * sqliteApproval && addCost < 20 &&
                      report.clean();
    std::printf("%s\n", pass ? "PASS" : "FAIL");
    store::Db::shutdown();
    return pass ? 0 : 1;
}
