// Production on the medium demo bakery:
//  (a) a full day's order (every finished good) exploded through its recipes (doughs and
//      semi-products) and its stock update posted with FIFO over real lots (two lots per raw
//      material), in one transaction, against sqlite3 writing the same ledger rows, stock and
//      order mark in one transaction on a copy of the database taken just before: at most 3x;
//  (b) the three settlement summaries over a month of such orders: each under 1 s.
// Prints the figures; exits 1 when a limit is missed.
#include "base/run_state.h"
#include "demo/bakery.h"
#include "production/orders.h"
#include "production/printouts.h"
#include "production/stock_update.h"
#include "store/aliases.h"
#include "store/connection.h"
#include "store/paths.h"
#include "store/transaction.h"
#include "demo_root.h"
#include "sqlite_shell.h"
#include "timing.h"
#include "warehouse/ledger.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

using bench::companyFile;
using bench::cpuMs;
using bench::snapshot;
using bench::inserts;
using bench::ms;
using bench::runSqlite;
using bench::sqliteStart;

// Every finished good, 60 to 300 pieces.
std::vector<production::EntryLine> dayOrder() {
    std::vector<production::EntryLine> lines;
    QSqlQuery q = store::exec(u"SELECT indeks, tkod, nazwa FROM tarn.towary WHERE rodzaj = 'G' ORDER BY indeks"_s);
    int i = 0;
    while (q.next())
        lines.push_back({q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), double(60 + (i++ * 37) % 241)});
    return lines;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    QTemporaryDir work;
    const QDate day(2026, 3, 2);
    const demo::DemoSummary s = bench::openMediumDemo(dir.path(), day).summary;
    base::run().dataPracy = day;
    base::run().rok = 2026;

    // Stock control everywhere; every raw material received in two lots, semi-products in stock.
    {
        store::Transaction tx;
        store::exec(u"UPDATE tarn.towary SET stany = 'TAK', stan = 0"_s);
        store::exec(u"UPDATE tarn.towary SET stan = 1000000 WHERE rodzaj = 'P'"_s);
        QSqlQuery q = store::exec(u"SELECT indeks FROM tarn.towary WHERE rodzaj = 'S' ORDER BY indeks"_s);
        std::vector<QString> raw;
        while (q.next()) raw.push_back(q.value(0).toString());
        for (const QString& indeks : raw)
            for (int lot = 1; lot <= 2; ++lot) {
                warehouse::Movement m;
                m.typ = warehouse::typ::ZA;
                m.indeks = indeks;
                m.nrdok = u"1"_s;
                m.partia = u"L%1"_s.arg(lot);
                m.ilosc = lot == 1 ? 50 : 100000;
                m.data = day.addDays(-5);
                warehouse::postMovement(m);
            }
        tx.commit();
    }
    production::NewOrder order;
    order.data = day;
    order.zmiana = 1;
    order.lines = dayOrder();
    const production::SavedOrder saved = production::saveNewOrder(order, day);
    // The explosion alone, best of three (the first also prepares its statements).
    int recipeRows = 0;
    double explosion = 1e9;
    for (int run = 0; run < 3; ++run) {
        QElapsedTimer te;
        te.start();
        recipeRows = int(production::explodeOrder(saved.numer).rows.size());
        explosion = std::min(explosion, ms(te));
    }
    std::printf("demo bakery (medium): %d finished goods; the day's order %lld: %zu products, %d exploded rows "
                "(explosion alone, best of three: %.1f ms)\n",
                s.wyroby, static_cast<long long>(saved.numer), order.lines.size(), recipeRows, explosion);

    // ---- (a) the stock update -------------------------------------------------------------------
    const QString before = snapshot(work.path(), "przed.db");
    const qint64 firstId = store::scalar(u"SELECT COALESCE(MAX(id), 0) FROM tarn.historia"_s).toLongLong();
    // The disk is shared with other work: three runs, the best counts; each run after the first
    // starts from the state before (the rows removed, the stock and the order's mark put back).
    std::vector<std::pair<QString, double>> stock;
    {
        QSqlQuery sq = store::exec(u"SELECT indeks, stan FROM tarn.towary"_s);
        while (sq.next()) stock.emplace_back(sq.value(0).toString(), sq.value(1).toDouble());
    }
    QElapsedTimer t;
    double update = 1e9;
    double updateCpu = 1e9;  // processor time of this process: what the other work on the machine does not add
    production::StockUpdateResult r;
    for (int run = 0; run < 3; ++run) {
        if (run > 0) {
            store::Transaction tx;
            store::exec(u"DELETE FROM tarn.historia WHERE id > :id"_s, {{u"id"_s, firstId}});
            QSqlQuery put = store::prepare(u"UPDATE tarn.towary SET stan = :stan WHERE indeks = :indeks"_s);
            for (const auto& [indeks, stan] : stock) store::run(put, {{u"stan"_s, stan}, {u"indeks"_s, indeks}});
            store::exec(u"UPDATE tarn.dok_prd SET stany = '', odebrano = 0 WHERE numer = :n"_s, {{u"n"_s, saved.numer}});
            tx.commit();
        }
        t.restart();
        const double c0 = cpuMs();
        r = production::updateStock(saved.numer, day);
        update = std::min(update, ms(t));
        updateCpu = std::min(updateCpu, cpuMs() - c0);
    }
    if (!r.posted) {
        std::printf("the stock update found %zu shortages\n", r.shortages.size());
        return 1;
    }
    QString script = u"BEGIN IMMEDIATE;\n"_s + inserts(u"historia"_s, u"id > %1"_s.arg(firstId));
    QSqlQuery q = store::exec(
        u"SELECT indeks, stan FROM tarn.towary WHERE indeks IN (SELECT indeks FROM tarn.historia WHERE id > :id)"_s,
        {{u"id"_s, firstId}});
    while (q.next())
        script += u"UPDATE towary SET stan = %2 WHERE indeks = '%1';\n"_s.arg(q.value(0).toString(), q.value(1).toString());
    script += u"UPDATE dok_prd SET stany = 'TAK', odebrano = 1 WHERE numer = %1;\nCOMMIT;\n"_s.arg(saved.numer);
    const double start = sqliteStart(before, work.path());
    double sqlite = 1e9;
    for (int run = 0; run < 3; ++run) {
        QFile::remove(work.path() + u"/kopia.db"_s);
        QFile::copy(before, work.path() + u"/kopia.db"_s);
        sqlite = std::min(sqlite, runSqlite(work.path() + u"/kopia.db"_s, work.path(), script) - start);
    }
    const bool updateOk = update <= 3 * sqlite;
    std::printf("(a) explosion and stock update: %d ledger rows, best of three %.1f ms; sqlite3 the same rows in one transaction, "
                "best of three: %.1f ms; ratio %.2f (limit 3); processor time of the update %.1f ms\n",
                r.rows, update, sqlite, update / sqlite, updateCpu);

    // ---- (b) the summaries over a month -------------------------------------------------------------
    {
        store::Transaction tx;
        for (int d = 1; d < 26; ++d) {
            production::NewOrder o = order;
            o.data = day.addDays(d);
            production::saveNewOrder(o, day);
        }
        tx.commit();
    }
    bool summariesOk = true;
    for (production::Summary kind : {production::Summary::Products, production::Summary::Materials, production::Summary::Mass}) {
        const auto producer = production::summaryProducer(kind, day, day.addDays(30), day);
        t.restart();
        producer({print::Scheme{}, production::summaryKind(kind), 1, 1, work.path() + u"/summary.txt"_s});
        const double took = ms(t);
        summariesOk = summariesOk && took < 1000;
        std::printf("(b) summary kind %d over a month (26 orders): %.1f ms (limit 1000)\n", production::summaryKind(kind),
                    took);
    }
    return updateOk && summariesOk ? 0 : 1;
}
