// The bakery's whole day on the medium demo bakery, step by step as the office works it: the
// morning's purchases of raw materials with lots, the delivery notes of every course generated,
// production orders from the standing orders with the stock update taking lots first in, first
// out, the notes approved, the chains' invoices from their notes (a Saturday), payments and the
// daily cash report. Each step prints its time, documents and rows written and transactions.
// The floor, measured in the same run: the sqlite3 shell writing the same rows (every row the
// day inserted, changed or deleted) in the same number of transactions on a copy of the
// database taken before the day. Target: the whole day within 1.5x the floor.
#include "base/run_state.h"
#include "demo/bakery.h"
#include "demo/days.h"
#include "demo_root.h"
#include "sqlite_shell.h"
#include "timing.h"
#include "store/transaction.h"
#include "warehouse/open_lots.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

using bench::companyFile;
using bench::snapshot;
using bench::literal;
using bench::ms;

qint64 changes() { return store::scalar(u"SELECT total_changes()"_s).toLongLong(); }

qint64 documents() {
    qint64 n = 0;
    for (const char* t : {"dok_zak", "dok_dowod", "dok_prd", "dok_fakt", "dok_trans", "dok_raptr", "utargi"})
        n += store::scalar(u"SELECT COUNT(*) FROM tarn.%1"_s.arg(QLatin1String(t))).toLongLong();
    return n;
}

// Every row of the company database that differs from the snapshot, as statements for the shell.
QStringList differences(const QString& before) {
    QStringList out;
    store::exec(u"ATTACH DATABASE :f AS przed"_s, {{u":f"_s, before}});
    QStringList tables;
    {
        QSqlQuery q = store::exec(u"SELECT name FROM przed.sqlite_master WHERE type = 'table' ORDER BY name"_s);
        while (q.next()) tables << q.value(0).toString();
    }
    for (const QString& t : tables) {
        const qint64 top = store::scalar(u"SELECT COALESCE(MAX(id_w), 0) FROM przed.%1"_s.arg(t)).toLongLong();
        auto rows = [&](const QString& sql, const QString& verb) {
            QSqlQuery q = store::exec(sql);
            const QSqlRecord rec = q.record();
            QStringList cols;
            for (int i = 0; i < rec.count(); ++i) cols << rec.fieldName(i);
            const QString head = u"%1 INTO %2 (%3) VALUES ("_s.arg(verb, t, cols.join(u", "_s));
            while (q.next()) {
                QStringList vals;
                for (int i = 0; i < rec.count(); ++i) vals << literal(q.value(i));
                out << head + vals.join(u", "_s) + u");"_s;
            }
        };
        rows(u"SELECT * FROM tarn.%1 WHERE id_w > %2"_s.arg(t).arg(top), u"INSERT"_s);
        rows(u"SELECT * FROM tarn.%1 WHERE id_w <= %2 EXCEPT SELECT * FROM przed.%1"_s.arg(t).arg(top), u"REPLACE"_s);
        QSqlQuery gone = store::exec(u"SELECT id_w FROM przed.%1 EXCEPT SELECT id_w FROM tarn.%1"_s.arg(t));
        while (gone.next()) out << u"DELETE FROM %1 WHERE id_w = %2;"_s.arg(t).arg(gone.value(0).toLongLong());
    }
    store::exec(u"DETACH DATABASE przed"_s);
    return out;
}

struct Step {
    const char* id;
    const char* what;
};
const Step kSteps[] = {
    {"zakupy", "purchases of raw materials with lots"},
    {"dd_z_zamowien", "delivery notes of every course"},
    {"produkcja", "production orders and stock update (FIFO)"},
    {"dd_zatwierdzanie", "approval of the notes"},
    {"faktury", "invoices (the chains' from their notes)"},
    {"platnosci", "payments, daily reports, takings"},
};

struct DayFigures {
    double total = 0;  // ms
    qint64 commits = 0, rows = 0, docs = 0;
    std::vector<double> steps{};  // ms of each step, in kSteps' order
    double cpu = 0;                  // processor time of this process, ms
    std::vector<double> stepsCpu{};
};

// Runs the day step by step, printing each step's figures.
DayFigures runDay(const QDate& day, quint32 seed, bool details) {
    std::printf("\n%-44s %10s %10s %10s %10s %8s\n", "step", "ms", "cpu ms", "documents", "rows", "commits");
    DayFigures f;
    for (const Step& st : kSteps) {
        const qint64 c0 = store::Transaction::committed(), r0 = changes(), d0 = documents();
        QElapsedTimer t;
        t.start();
        const double p0 = bench::cpuMs();
        const demo::DayRunReport r = demo::runDays({day, 1, seed, {QLatin1String(st.id)}});
        const double took = ms(t), cpu = bench::cpuMs() - p0;
        f.cpu += cpu;
        f.stepsCpu.push_back(cpu);
        const qint64 c = store::Transaction::committed() - c0, w = changes() - r0, d = documents() - d0;
        f.total += took;
        f.steps.push_back(took);
        f.commits += c;
        f.rows += w;
        f.docs += d;
        std::printf("%-44s %10.0f %10.0f %10lld %10lld %8lld\n", st.what, took, cpu, static_cast<long long>(d),
                    static_cast<long long>(w), static_cast<long long>(c));
        if (details && !r.days.empty())
            for (const QString& n : r.days.front().details) std::printf("      %s\n", qPrintable(n.left(150)));
    }
    std::printf("%-44s %10.0f %10.0f %10lld %10lld %8lld\n", "whole day", f.total, f.cpu, static_cast<long long>(f.docs),
                static_cast<long long>(f.rows), static_cast<long long>(f.commits));
    return f;
}

// Grows the ledger by `n` rows of history before the day: the stocked products in turn, each
// row numbered below the day's, so the index pages interleave as a year of postings leaves them.
// A raw material's rows come in lots of eight (a delivery and its consumptions, long closed:
// balance 0), about three hundred lots a year for the busiest; the others carry no lot.
void growLedger(int n) {
    store::Transaction tx;
    store::exec(u"WITH RECURSIVE k(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM k WHERE i < :n - 1), "
                "t(r, indeks, tkod, nazwa, rodzaj) AS (SELECT row_number() OVER (ORDER BY indeks) - 1, indeks, tkod, "
                "nazwa, rodzaj FROM tarn.towary WHERE upper(trim(stany)) = 'TAK'), "
                "c(m) AS (SELECT count(*) FROM t) "
                "INSERT INTO tarn.historia (id, typ, indeks, tkod, nazwa, stanprzed, ilosc, stanpo, nrdok, partia, "
                "stanpartii, data, fifo) "
                "SELECT k.i - :n, CASE WHEN t.rodzaj = 'S' THEN 'ZP' ELSE 'DD' END, t.indeks, t.tkod, t.nazwa, "
                "0, 0, 0, 'H' || (k.i / 40), CASE WHEN t.rodzaj = 'S' THEN 'H' || (k.i / c.m / 8) ELSE '' END, 0, "
                "date('2026-01-02', '+' || (k.i * 60 / :n) || ' days'), k.i / c.m / 8 + 1 "
                "FROM k, c JOIN t ON t.r = k.i % c.m"_s,
                {{u"n"_s, n}});
    // A year of postings keeps the open lots listed beside the ledger in step with it; rows
    // written straight into the ledger are listed as those postings would have left them.
    warehouse::relistOpenLots();
    tx.commit();
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    QTemporaryDir work;
    const QDate day(2026, 3, 7);  // a Saturday: the chains are invoiced from their notes
    const bench::DemoRoot demoRoot = bench::openMediumDemo(dir.path(), day);
    const demo::DemoOptions& o = demoRoot.options;
    const demo::DemoSummary& s = demoRoot.summary;
    std::printf("demo bakery (medium): %d contractors, %d finished goods, %d raw materials, %d order rows\n",
                s.kontrahenci, s.wyroby, s.surowce, s.zamowienia);
    // The change of date and what the program sets up before the first document, untimed.
    demo::runDays({day, 1, o.seed, {u"-"_s}});

    const QString before = snapshot(work.path(), "przed.db");
    const DayFigures f = runDay(day, o.seed, true);
    const double total = f.total;
    const qint64 commits = f.commits;

    // The floor: the same rows in the same number of transactions by the sqlite3 shell.
    const QStringList statements = differences(before);
    const qint64 groups = std::max<qint64>(commits, 1);
    QString script;
    const qsizetype per = (statements.size() + groups - 1) / groups;
    for (qsizetype i = 0; i < statements.size(); i += per) {
        script += u"BEGIN IMMEDIATE;\n"_s;
        for (qsizetype j = i; j < std::min(statements.size(), i + per); ++j) script += statements[j] + u"\n"_s;
        script += u"COMMIT;\n"_s;
    }
    const double start = bench::sqliteStart(before, work.path());
    double floor = 1e9;
    for (int run = 0; run < 3; ++run) {
        QFile::remove(work.path() + u"/kopia.db"_s);
        QFile::copy(before, work.path() + u"/kopia.db"_s);
        floor = std::min(floor, bench::runSqlite(work.path() + u"/kopia.db"_s, work.path(), script) - start);
    }
    std::printf("\nfloor: sqlite3 writing the same %lld rows (inserted, changed, deleted) in %lld transactions: "
                "%.0f ms (best of three)\nwhole day %.0f ms = %.2f x the floor (target 1.5)\n",
                static_cast<long long>(statements.size()), static_cast<long long>(groups), floor, total, total / floor);

    // Posting as the ledger grows: the same day again on the database as it stood before it,
    // with the ledger grown by a year's rows of history.
    const int grow = qEnvironmentVariableIsSet("WHOLE_DAY_GROW") ? qEnvironmentVariableIntValue("WHOLE_DAY_GROW")
                                                                 : 500000;
    const QString live = companyFile();
    const QString liveDir = store::Aliases::path(store::Alias::Tarn);
    store::Db::detach(store::Alias::Tarn);
    QFile::remove(live);
    QFile::copy(before, live);
    store::ModyfikujSciezkeAliasu(store::Alias::Tarn, liveDir);
    store::Db::attach(store::Alias::Tarn, true);
    const qint64 ledger0 = store::scalar(u"SELECT count(*) FROM tarn.historia"_s).toLongLong();
    growLedger(grow);
    const qint64 ledger1 = store::scalar(u"SELECT count(*) FROM tarn.historia"_s).toLongLong();
    std::printf("\nthe same day on a ledger grown from %lld to %lld rows:", static_cast<long long>(ledger0),
                static_cast<long long>(ledger1));
    const DayFigures g = runDay(day, o.seed, false);
    // The processor time beside the wall time: the machine's other work and the disk's queue add
    // to the wall time of a step, not to its processor time.
    std::printf("\n%-44s %10s %10s %8s %10s %10s %8s\n", "step", "young ms", "grown ms", "ratio", "young cpu", "grown cpu",
                "ratio");
    for (size_t i = 0; i < std::size(kSteps) && i < f.steps.size() && i < g.steps.size(); ++i)
        std::printf("%-44s %10.0f %10.0f %8.2f %10.0f %10.0f %8.2f\n", kSteps[i].what, f.steps[i], g.steps[i],
                    g.steps[i] / std::max(f.steps[i], 1.0), f.stepsCpu[i], g.stepsCpu[i],
                    g.stepsCpu[i] / std::max(f.stepsCpu[i], 1.0));
    std::printf("%-44s %10.0f %10.0f %8.2f %10.0f %10.0f %8.2f\n", "whole day", f.total, g.total, g.total / total, f.cpu,
                g.cpu, g.cpu / std::max(f.cpu, 1.0));
    std::printf("\nwhole day on the grown ledger %.0f ms = %.2f x the day on the young one (posting growth: "
                "target 1.2, every step 1.5)\n",
                g.total, g.total / total);
    return 0;
}
