// The invoice register's grid over 20,000 invoices and corrections: opened (every row and every
// column read, as the grid's model does) and filtered by buyer text, by date range and by kind,
// each under 300 ms. Prints the figures; exits 1 when a limit is missed.
#include "invoices/register.h"
#include "demo_root.h"
#include "store/aliases.h"
#include "store/connection.h"
#include "store/paths.h"
#include "store/transaction.h"
#include "grid_rows.h"
#include "timing.h"

#include <QCoreApplication>
#include <QDate>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

// Building the SQL is inside the timed region, so the time covers query construction, execution
// and reading every cell. The best of three is returned, and rows holds the last run's count.
double timeGrid(const invoices::RegisterFilters& f, int* rows) {
    double best = 1e9;
    for (int run = 0; run < 3; ++run) {
        QElapsedTimer t;
        t.start();
        const invoices::GridQuery gq = invoices::registerGridQuery(f);
        QSqlQuery q = store::exec(gq.sql, gq.params);
        *rows = bench::readEveryCell(q);
        best = std::min(best, bench::ms(t));
    }
    return best;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    bench::openDemoCompany(dir.path());
    {
        store::Transaction tx;
        // Every 20th document (i % 20 == 0) is a KOR correction, 1,000 in all. Documents with i %
        // 3 == 0 are fully paid (105 of 105), the rest unpaid. So corrections at multiples of 60
        // are paid (333) and the other 667 are not.
        QSqlQuery q = store::prepare(
            u"INSERT INTO tarn.dok_fakt (numer, nr_str, nrdlasep, separator, korekta, nr_kontr, kkod, nzw_kontr, "
            "data_w, data_r, wartosc, wplacono, nt05, vat5, jestdok) VALUES (:n, :s, :n, 'SYSTEM', :kor, :k, :kk, :nz, "
            ":d, :d, 105, :wpl, 100, 5, 0)"_s);
        // Buyer codes cycle K0 to K299 and dates i % 360 days from 2026-01-01. Documents with i %
        // 360 from 59 to 89 land in March.
        for (int i = 1; i <= 20000; ++i)
            store::run(q, {{u":n"_s, i}, {u":s"_s, u"%1/2026"_s.arg(i)}, {u":kor"_s, i % 20 == 0 ? u"KOR"_s : u"FA"_s},
                           {u":k"_s, 10000 + i % 300}, {u":kk"_s, u"K%1"_s.arg(i % 300)},
                           {u":nz"_s, u"Kontrahent %1"_s.arg(i % 300)},
                           {u":d"_s, QDate(2026, 1, 1).addDays(i % 360).toString(Qt::ISODate)},
                           {u":wpl"_s, i % 3 == 0 ? 105 : 0}});
        tx.commit();
    }
    int all = 0, byText = 0, byDates = 0, byKind = 0;
    const double open = timeGrid({}, &all);
    invoices::RegisterFilters text;
    // The text is lower case, while the codes are stored as 'K…'.
    text.contractor = u"k12"_s;
    const double textMs = timeGrid(text, &byText);
    invoices::RegisterFilters dates;
    dates.from = QDate(2026, 3, 1);
    dates.to = QDate(2026, 3, 31);
    const double datesMs = timeGrid(dates, &byDates);
    invoices::RegisterFilters kind;
    kind.kind = invoices::KindFilter::Corrections;
    kind.paid = invoices::PaidFilter::Unpaid;
    const double kindMs = timeGrid(kind, &byKind);
    std::printf("register grid of %d documents: opened in %.1f ms; buyer text %d rows in %.1f ms; "
                "March %d rows in %.1f ms; unpaid corrections %d rows in %.1f ms (limit 300 each)\n",
                all, open, byText, textMs, byDates, datesMs, byKind, kindMs);
    // Every one of the four grid timings must be strictly under 300 ms for PASS.
    const bool pass = open < 300 && textMs < 300 && datesMs < 300 && kindMs < 300;
    std::printf("%s\n", pass ? "PASS" : "FAIL");
    store::Db::shutdown();
    return pass ? 0 : 1;
}
