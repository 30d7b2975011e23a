// The stock history and the raw-material stock report over a 500,000-row ledger of 1,000
// products (200 of them stock-controlled raw materials) spread over a year: (a) opening the
// history (its first page) and applying filters, each under 300 ms; (b) the stock report for the
// 200 raw materials under 1 s.
#include "store/aliases.h"
#include "store/connection.h"
#include "store/paths.h"
#include "store/transaction.h"
#include "timing.h"
#include "warehouse/history_report.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

// Ledger shape: 1,000 products, of which the first 200 (indeks 00001 to 00200) are written with
// rodzaj 'S' and the rest with 'G'.
constexpr int kProducts = 1000;
constexpr int kRawMaterials = 200;
// Setting HISTORY_BENCH_ROWS overrides the 500,000-row ledger without a rebuild. The recursive CTE
// in fill seeds itself with 1 unconditionally, so it always writes at least one row.
const int kRows = qEnvironmentVariableIsSet("HISTORY_BENCH_ROWS") ? qEnvironmentVariableIntValue("HISTORY_BENCH_ROWS")
                                                                   : 500000;

// Both inserts run in one transaction, and only the commit at the end makes them visible. Product
// i gets indeks printf('%05d', i) and code 'K' || i, so i = 17 gives '00017' and 'K17'.
void fill() {
    store::Transaction tx;
    store::exec(u"WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                "INSERT INTO tarn.towary (indeks, tkod, nazwa, rodzaj, stany, stan, zwrot, zaokragl) "
                "SELECT printf('%05d', i), 'K' || i, 'Towar nr ' || i, CASE WHEN i <= %2 THEN 'S' ELSE 'G' END, "
                "'TAK', 0, 0, 3 FROM n"_s.arg(kProducts)
                    .arg(kRawMaterials));
    // Every product gets a row in turn; the types cycle over the nine movements, the dates over
    // the year, a raw material's rows carry one of five lots.
    store::exec(u"WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                "INSERT INTO tarn.historia (id, typ, indeks, tkod, nazwa, stanprzed, ilosc, stanpo, nrdok, partia, "
                "stanpartii, data, fifo) "
                "SELECT i, substr('ZAZKPRZPFAFKDDWWBO', 1 + 2 * (i % 9), 2), printf('%05d', 1 + i % %2), "
                "'K' || (1 + i % %2), 'Towar nr ' || (1 + i % %2), i % 97, CASE WHEN i % 3 = 0 THEN -1.5 ELSE 2.5 END, "
                "i % 97 + CASE WHEN i % 3 = 0 THEN -1.5 ELSE 2.5 END, CAST(i / 50 AS TEXT), "
                "CASE WHEN 1 + i % %2 <= %3 THEN 'P' || (i % 5) ELSE '' END, i % 50, "
                "date('2026-01-01', '+' || (i * 365 / %1) || ' days'), 1 + i % 5 FROM n"_s.arg(kRows)
                    .arg(kProducts)
                    .arg(kRawMaterials));
    // Without this commit the Transaction's destructor would be left with the whole ledger
    // uncommitted.
    tx.commit();
}

// The first call warms the cache and is not timed. Only the second call is measured. The result is
// 0 or 1 returned as a double, so the sum in main counts the cases over their limit.
double timed(const char* what, double limit, const std::function<size_t()>& run) {
    run();  // warm the cache once
    QElapsedTimer t;
    t.start();
    const size_t n = run();
    const double ms = bench::ms(t);
    std::printf("  %-58s %8.1f ms (%zu rows) %s\n", what, ms, n, ms <= limit ? "OK" : "TOO SLOW");
    return ms <= limit ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    store::Paths::setRoot(dir.path());
    store::Db::open(true, false);
    store::ModyfikujSciezkeAliasu(store::Alias::Tarn, store::Paths::companyYearDir(u"BENCH"_s, 2026));
    store::Db::attach(store::Alias::Tarn, true);
    QElapsedTimer t;
    t.start();
    fill();
    std::printf("Ledger of %d rows over %d products filled in %.0f ms\n", kRows, kProducts, bench::ms(t));

    using warehouse::HistoryFilter;
    // Each closure copies its filter and fetches the first page, offset 0 and 200 rows, the size
    // of the page the grid shows. It returns the number of rows, which timed prints.
    const auto page = [](const HistoryFilter& f) {
        return [f] { return warehouse::historyPage(f, 0, 200).size(); };
    };
    double slow = 0;
    std::printf("Stock history (the first page the grid shows, limit 300 ms):\n");
    slow += timed("opening: every row, newest first", 300, page({}));
    slow += timed("type FK", 300, page({.typ = u"FK"_s}));
    // In fill, row i belongs to product 1 + i % 1000. K17 therefore owns rows 16, 1016, 2016, …
    // and has about 500 rows in the default ledger.
    slow += timed("code of one product", 300, page({.tkod = u"K17"_s}));
    slow += timed("lot P3", 300, page({.partia = u"P3"_s}));
    slow += timed("period of a week in June", 300, page({.okres = true, .od = QDate(2026, 6, 1), .do_ = QDate(2026, 6, 7)}));
    slow += timed("type WW, one product, a month", 300,
                  page({.typ = u"WW"_s, .tkod = u"K17"_s, .okres = true, .od = QDate(2026, 3, 1), .do_ = QDate(2026, 3, 31)}));
    // 'K99' occurs in K99 and K990 to K999, so this search finds rows of eleven products.
    slow += timed("code search \"K99\" (table order)", 300, page({.kodZawiera = u"K99"_s}));
    slow += timed("code search with no match", 300, page({.kodZawiera = u"XYZ"_s}));
    std::printf("Raw-material stock report (%d raw materials, limit 1000 ms):\n", kRawMaterials);
    slow += timed("opening 2026-06-30, closing 2026-09-30", 1000,
                  [] { return warehouse::stockReport(QDate(2026, 6, 30), QDate(2026, 9, 30)).size(); });
    slow += timed("opening 2025-12-31, closing 2026-12-31 (the whole year)", 1000,
                  [] { return warehouse::stockReport(QDate(2025, 12, 31), QDate(2026, 12, 31)).size(); });
    // The process exits 1 when at least one measurement missed its limit.
    return slow > 0 ? 1 : 0;
}
