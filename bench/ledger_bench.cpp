// The stock ledger under a year's load: (a) 500,000 movements posted over 2,000 products and
// 20,000 lots, in documents of 50 positions, timed per block of 10,000 postings — the cost of a
// posting must not grow with the ledger (last block / first block at most 1.5). The first and the
// last block are then posted again, alternately on copies of the ledger as it stood before each,
// and the medians compared: the figure to quote on a machine others use too. (b) FIFO
// consumption of a raw material with 1,000 open lots (target: under 10 ms). Prints the query
// plans of the posting look-ups first: every one must be an index search.
#include "store/aliases.h"
#include "store/connection.h"
#include "store/paths.h"
#include "store/transaction.h"
#include "warehouse/ledger.h"
#include "timing.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <sqlite3.h>
#include <algorithm>
#include <cstdio>
#include <optional>
#include <random>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// The working date of the documents posted.
const QDate kDay(2026, 3, 2);

constexpr int kProducts = 2000;
constexpr int kLotsPerProduct = 10;
const int kPostings = qEnvironmentVariableIsSet("LEDGER_BENCH_POSTINGS")
                          ? qEnvironmentVariableIntValue("LEDGER_BENCH_POSTINGS")
                          : 500000;
constexpr int kBlock = 10000;
constexpr int kPerDocument = 50;

QString indeksOf(int p) { return u"%1"_s.arg(p + 1, 5, 10, QLatin1Char('0')); }

void makeProducts() {
    store::Transaction tx;
    store::exec(u"WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
        "INSERT INTO tarn.towary (indeks, tkod, nazwa, rodzaj, stany, stan, zwrot, zaokragl) "
        "SELECT printf('%05d', i), 'S' || i, 'Surowiec nr ' || i, 'S', 'TAK', 0, 0, 3 FROM n"_s
                    .arg(kProducts));
    store::exec(u"INSERT INTO tarn.towary (indeks, tkod, nazwa, rodzaj, stany, stan, zwrot, zaokragl) "
                               "VALUES ('99999', 'MAKA', 'Mąka pszenna typ 650', 'S', 'TAK', 0, 0, 3)"_s);
    tx.commit();
}

void printPlans() {
    std::printf("Query plans of the posting look-ups:\n");
    for (const QString& sql : warehouse::postingLookupStatements()) {
        QSqlQuery q = store::prepare(u"EXPLAIN QUERY PLAN "_s + sql);
        const QStringList names{u":indeks"_s, u":partia"_s, u":nrdok"_s,
                                u":typ"_s};
        for (const QString& n : names)
            if (sql.contains(n)) q.bindValue(n, u"00001"_s);
        if (!q.exec()) store::raise(q, sql);
        std::printf("  %s\n", qPrintable(sql.left(110)));
        while (q.next()) std::printf("      %s\n", qPrintable(q.value(3).toString()));
    }
}

using bench::cpuMs;
using bench::ms;
using bench::sysMs;

struct Block {
    double wall = 0;    // ms
    double cpu = 0;     // ms
    double commit = 0;  // ms of wall time in COMMIT (journal and file synchronised)
    double sys = 0;     // ms of the processor time spent in the kernel
    int misses = 0;     // pages the page cache had to read from the file
    int written = 0;    // pages written to the file (each also journaled first)
};

// The connection's page-cache counter since the last call (the counter is reset).
int pageCounter(int op) {
    int cur = 0;
    int hi = 0;
    sqlite3_db_status(store::Db::handle(), op, &cur, &hi, 1);
    return cur;
}

// Attaches the company database of the year from another directory (a copy).
void attachCompany(const QString& dirPath) {
    store::ModyfikujSciezkeAliasu(store::Alias::Tarn, dirPath);
    store::Db::attach(store::Alias::Tarn, true);
}

// A copy of the company database as it stands now, in `to`, page for page (the engine's backup
// copy keeps every b-tree as it lies): the live database stays attached with its cache warm.
void snapshotCompany(const QString& to) {
    QFile::remove(to);
    sqlite3* dest = nullptr;
    if (sqlite3_open(to.toUtf8().constData(), &dest) == SQLITE_OK) {
        sqlite3_backup* b = sqlite3_backup_init(dest, "main", store::Db::handle(), "tarn");
        if (b) {
            sqlite3_backup_step(b, -1);
            sqlite3_backup_finish(b);
        }
    }
    if (sqlite3_errcode(dest) != SQLITE_OK) std::fprintf(stderr, "copy failed: %s\n", qPrintable(to));
    sqlite3_close(dest);
}

struct Timed {
    double wall = 0;
    double cpu = 0;
};

// Posts the movements in documents of kPerDocument, each document one transaction.
Timed postDocuments(const std::vector<warehouse::Movement>& movements) {
    QElapsedTimer t;
    t.start();
    const double cpu0 = cpuMs();
    std::optional<store::Transaction> doc;
    for (size_t i = 0; i < movements.size(); ++i) {
        if (i % kPerDocument == 0) doc.emplace();
        warehouse::postMovement(movements[i]);
        if (i % kPerDocument == kPerDocument - 1) {
            doc->commit();
            doc.reset();
        }
    }
    if (doc) doc->commit();
    return {ms(t), cpuMs() - cpu0};
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    store::Paths::setRoot(dir.path());
    store::Db::open(true, false);
    store::ModyfikujSciezkeAliasu(store::Alias::Tarn, store::Paths::companyYearDir(u"BENCH"_s, 2026));
    store::Db::attach(store::Alias::Tarn, true);
    makeProducts();
    printPlans();
    const QString snapshots = dir.filePath(u"kopie"_s);
    QDir().mkpath(snapshots);
    const QString emptyCopy = snapshots + u"/pusta.db"_s;
    const QString fullCopy = snapshots + u"/pelna.db"_s;
    snapshotCompany(emptyCopy);
    std::vector<warehouse::Movement> firstMovements, lastMovements;

    // (a) Postings: raw materials received into lots, issued from them (delivery notes and
    // releases name their lot), and corrected without a lot now and then.
    std::mt19937 rng(20260302);
    std::vector<double> balance(static_cast<size_t>(kProducts * kLotsPerProduct), 0.0);
    std::vector<Block> blocks;
    Block current;
    QElapsedTimer block;
    block.start();
    double cpuStart = cpuMs();
    double sysStart = sysMs();
    pageCounter(SQLITE_DBSTATUS_CACHE_MISS);
    pageCounter(SQLITE_DBSTATUS_CACHE_WRITE);
    int docNo = 1;
    std::optional<store::Transaction> doc;
    for (int i = 0; i < kPostings; ++i) {
        if (i % kPerDocument == 0) doc.emplace();
        const int p = static_cast<int>(rng() % kProducts);
        const int l = static_cast<int>(rng() % kLotsPerProduct);
        double& b = balance[static_cast<size_t>(p * kLotsPerProduct + l)];
        warehouse::Movement m;
        m.indeks = indeksOf(p);
        m.nrdok = QString::number(docNo);
        m.data = kDay;
        const unsigned roll = rng() % 100;
        if (roll < 8) {
            m.typ = warehouse::typ::PR;
            m.ilosc = (roll < 4 ? 1.0 : -1.0) * 0.25;
        } else {
            m.partia = u"P%1-%2"_s.arg(p).arg(l);
            if (b < 5 || roll < 45) {
                m.typ = warehouse::typ::ZA;
                m.ilosc = 10 + static_cast<double>(rng() % 400) / 10.0;
            } else {
                m.typ = warehouse::typ::DD;
                m.ilosc = -std::min(b / 2, 1 + static_cast<double>(rng() % 50) / 10.0);
            }
            b += m.ilosc;
        }
        if (i < kBlock) firstMovements.push_back(m);
        if (i >= kPostings - kBlock) lastMovements.push_back(m);
        warehouse::postMovement(m);
        if (i % kPerDocument == kPerDocument - 1) {
            QElapsedTimer c;
            c.start();
            doc->commit();
            current.commit += ms(c);
            doc.reset();
            ++docNo;
        }
        if (i % kBlock == kBlock - 1) {
            current.wall = ms(block);
            const double now = cpuMs();
            current.cpu = now - cpuStart;
            cpuStart = now;
            const double sysNow = sysMs();
            current.sys = sysNow - sysStart;
            sysStart = sysNow;
            current.misses = pageCounter(SQLITE_DBSTATUS_CACHE_MISS);
            current.written = pageCounter(SQLITE_DBSTATUS_CACHE_WRITE);
            blocks.push_back(current);
            current = Block{};
            if (i + 1 == kPostings - kBlock) {
                snapshotCompany(fullCopy);  // the ledger before the last block
                cpuStart = cpuMs();
                sysStart = sysMs();
                pageCounter(SQLITE_DBSTATUS_CACHE_MISS);
                pageCounter(SQLITE_DBSTATUS_CACHE_WRITE);
            }
            block.restart();
        }
    }
    const qint64 rows = store::scalar(u"SELECT count(*) FROM tarn.historia"_s).toLongLong();
    const qint64 lots = store::scalar(u"SELECT count(*) FROM (SELECT DISTINCT indeks, partia FROM "
                                                     "tarn.historia WHERE partia <> '')"_s)
                            .toLongLong();
    std::printf("\n(a) %lld ledger rows, %lld lots, %d products, documents of %d postings.\n"
                "    per block of %d postings: wall ms / processor ms / wall ms in COMMIT\n",
                rows, lots, kProducts, kPerDocument, kBlock);
    for (size_t i = 0; i < blocks.size(); ++i)
        std::printf("%s%7.0f/%5.0f/%5.0f", i % 6 == 0 ? "\n   " : "  ", blocks[i].wall, blocks[i].cpu,
                    blocks[i].commit);
    const Block& first = blocks.front();
    const Block& last = blocks.back();
    auto line = [](const char* what, double a, double b) {
        std::printf("   %-28s first 10,000 %8.1f ms (%6.1f us/posting), last 10,000 %8.1f ms (%6.1f us/posting), "
                    "last/first %.2f\n",
                    what, a, a * 1000 / kBlock, b, b * 1000 / kBlock, b / a);
    };
    std::printf("\n");
    line("wall clock:", first.wall, last.wall);
    line("processor time:", first.cpu, last.cpu);
    line("wall clock without COMMIT:", first.wall - first.commit, last.wall - last.commit);
    line("processor time in the kernel:", first.sys, last.sys);
    std::printf("   pages read into the cache per posting: first %.2f, last %.2f; pages written per document: "
                "first %.1f, last %.1f\n",
                first.misses / double(kBlock), last.misses / double(kBlock),
                first.written * double(kPerDocument) / kBlock, last.written * double(kPerDocument) / kBlock);

    // The same two blocks again, alternately, each on a fresh copy of the ledger as it stood
    // before it (empty / 490,000 rows): a single block is at the mercy of whatever else the
    // machine does meanwhile, the median of alternate runs is not.
    const QString ledgerDir = store::Aliases::path(store::Alias::Tarn);
    const QString workDir = dir.filePath(u"powtorka"_s);
    QDir().mkpath(workDir);
    constexpr int kRepeats = 5;
    std::vector<double> firstWall, lastWall, firstCpu, lastCpu;
    store::Db::detach(store::Alias::Tarn);
    for (int r = 0; r < kRepeats; ++r) {
        for (int which = 0; which < 2; ++which) {
            const QString file = store::databaseFileIn(store::Alias::Tarn, workDir);
            QFile::remove(file);
            QFile::copy(which == 0 ? emptyCopy : fullCopy, file);
            attachCompany(workDir);
            const Timed t = postDocuments(which == 0 ? firstMovements : lastMovements);
            store::Db::detach(store::Alias::Tarn);
            (which == 0 ? firstWall : lastWall).push_back(t.wall);
            (which == 0 ? firstCpu : lastCpu).push_back(t.cpu);
        }
    }
    attachCompany(ledgerDir);
    auto middle = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    std::printf("\n   the first and the last 10,000 again, alternately on fresh copies, median of %d:\n", kRepeats);
    line("wall clock:", middle(firstWall), middle(lastWall));
    line("processor time:", middle(firstCpu), middle(lastCpu));
    std::printf("   limit for last/first: 1.50\n");

    // (b) FIFO consumption of a raw material with 1,000 open lots, five times on fresh products;
    // the figures are the medians. Timed inside the production order's own transaction and
    // with its commit.
    constexpr int kRuns = 5;
    std::vector<double> lots0, lots1, smallIn, smallAll, wholeIn, wholeAll;
    int rowsSmall = 0;
    int rowsWhole = 0;
    for (int run = 0; run < kRuns; ++run) {
        const QString indeks = u"9%1"_s.arg(run, 4, 10, QLatin1Char('0'));
        store::exec(u"INSERT INTO tarn.towary (indeks, tkod, nazwa, rodzaj, stany, stan, zwrot, zaokragl) "
                                   "VALUES (:i, 'MAKA', 'Mąka pszenna typ 650', 'S', 'TAK', 0, 0, 3)"_s,
                    {{u"i"_s, indeks}});
        {
            store::Transaction tx;
            for (int l = 0; l < 1000; ++l)
                warehouse::postMovement({.typ = warehouse::typ::ZA,
                                         .indeks = indeks,
                                         .nrdok = u"Z%1"_s.arg(l),
                                         .partia = u"M%1"_s.arg(l, 4, 10, QLatin1Char('0')),
                                         .ilosc = 25,
                                         .data = kDay});
            tx.commit();
        }
        {
            QElapsedTimer t;
            t.start();
            warehouse::openLots(indeks);
            lots0.push_back(ms(t));
        }
        {
            QElapsedTimer t;
            t.start();
            warehouse::WyodrebnijPartie(indeks);
            lots1.push_back(ms(t));
        }
        auto consume = [&](double need, const QString& nr, int* written, std::vector<double>& in,
                           std::vector<double>& all) {
            QElapsedTimer t;
            t.start();
            store::Transaction tx;
            *written = static_cast<int>(warehouse::aktualizacja_stanow_surowca(indeks, need, nr, kDay).size());
            in.push_back(ms(t));
            tx.commit();
            all.push_back(ms(t));
        };
        consume(40, u"ZP1"_s, &rowsSmall, smallIn, smallAll);
        consume(24900, u"ZP2"_s, &rowsWhole, wholeIn, wholeAll);
    }
    auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    std::printf("\n(b) FIFO consumption, product with 1,000 open lots, median of %d (limit 10 ms):\n"
                "   reading the open lots: %.2f ms; copying them into the scratch table (WyodrebnijPartie) %.2f ms\n"
                "   need 40 (%d rows): %.2f ms, with the commit %.2f ms\n"
                "   need 24,900, every lot (%d rows): %.2f ms, with the commit %.2f ms\n",
                kRuns, median(lots0), median(lots1), rowsSmall, median(smallIn), median(smallAll), rowsWhole, median(wholeIn),
                median(wholeAll));
    store::Db::shutdown();
    return 0;
}
