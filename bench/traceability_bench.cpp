// The recall report of a demo week: the medium demo bakery runs six working days (purchases with
// lots, production with the stock update, notes, invoices, releases), then the flour lot taken by
// the most production orders is traced forward and laid out as the report form (the summary per
// customer first, then the detail) on A4 pages, as the preview shows it; and one customer's day
// is traced back. Limit: the forward trace with its report form under 1 s. Prints the figures;
// exits 1 when a limit is missed.
#include "base/run_state.h"
#include "demo/days.h"
#include "demo_root.h"
#include "reports/traceability.h"
#include "store/connection.h"
#include "timing.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPageSize>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextDocument>
#include <algorithm>
#include <cstdio>
#include <functional>

using namespace Qt::StringLiterals;

namespace {

// The best of three runs: wall time, and the processor time of that run (the machine is shared).
double g_cpu = 0;
double timeIt(const std::function<void()>& f) { return bench::bestOf(3, f, &g_cpu); }

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // ROGAL_BENCH_ROOT keeps the demo week between runs (laid down there the first time).
    QTemporaryDir dir;
    const QString kept = qEnvironmentVariable("ROGAL_BENCH_ROOT");
    const QString root = kept.isEmpty() ? dir.path() : kept;
    const QDate first(2026, 3, 9);
    QElapsedTimer g;
    g.start();
    if (!kept.isEmpty() && QFileInfo::exists(kept + u"/tydzien.gotowy"_s)) {
        bench::openDemoCompany(root);
        std::printf("demo week of %s opened\n", qPrintable(kept));
    } else {
        bench::openMediumDemo(root, first);
        const demo::DayRunReport week = demo::runDays({first, 6, 2});
        std::printf("demo week laid down in %.0f ms (%zu days)\n", bench::ms(g), week.days.size());
        if (!kept.isEmpty()) QFile(kept + u"/tydzien.gotowy"_s).open(QIODevice::WriteOnly);
    }

    // The flour lot taken by the most orders: the widest recall of the week.
    QSqlQuery q = store::exec(
        u"SELECT h.indeks, h.partia, COUNT(DISTINCT h.nrdok) FROM tarn.historia h JOIN tarn.towary t ON t.indeks = h.indeks "
        "WHERE h.typ = 'ZP' AND h.partia <> '' AND t.rodzaj = 'S' AND LOWER(t.nazwa) LIKE '%mąka%' "
        "GROUP BY h.indeks, h.partia ORDER BY 3 DESC, 1, 2 LIMIT 1"_s);
    if (!q.next()) {
        std::printf("no flour lot taken by production in the demo week\n");
        return 1;
    }
    const QString indeks = q.value(0).toString().trimmed(), partia = q.value(1).toString().trimmed();
    const int orders = q.value(2).toInt();

    bool pass = true;
    auto report = [&](const QString& what, double ms, double limit) {
        std::printf("%-66s %8.1f ms (processor %.1f ms; limit %.0f)\n", qPrintable(what), ms, g_cpu, limit);
        pass = pass && ms < limit;
    };
    reports::LotTrace t;
    int pages = 0;
    const double forward = timeIt([&] {
        t = reports::traceLot(indeks, partia);
        QTextDocument doc;
        doc.setPageSize(QPageSize(QPageSize::A4).sizePoints().transposed());
        doc.setHtml(reports::lotTraceHtml(t));
        pages = doc.pageCount();
    });
    report(u"forward trace of lot %1/%2 (%3 orders) with its report form"_s.arg(indeks, partia).arg(orders), forward, 1000);
    std::printf("  %zu customers, %zu documents' lines, %zu products made, %d pages\n", t.customers.size(), t.deliveries.size(),
                t.made.size(), pages);
    report(u"  of which the trace"_s, timeIt([&] { t = reports::traceLot(indeks, partia); }), 1000);
    QString html;
    report(u"  of which the report form's text"_s, timeIt([&] { html = reports::lotTraceHtml(t); }), 1000);
    report(u"  of which its layout on pages"_s, timeIt([&] {
               QTextDocument doc;
               doc.setPageSize(QPageSize(QPageSize::A4).sizePoints().transposed());
               doc.setHtml(html);
               pages = doc.pageCount();
           }),
           1000);

    // Back from the customer with the most documents of that lot, on the first day.
    if (!t.deliveries.empty()) {
        const reports::Delivery& d = t.deliveries.front();
        reports::CustomerTrace c;
        report(u"back from customer %1 on %2"_s.arg(d.kontrahent).arg(d.data.toString(u"dd-MM-yyyy"_s)),
               timeIt([&] { c = reports::traceCustomer(d.kontrahent, d.data); }), 1000);
        std::printf("  %zu products received, %zu lots found\n", c.received.size(), c.lots.size());
    }
    std::printf(pass ? "PASS\n" : "FAIL\n");
    return pass ? 0 : 1;
}
