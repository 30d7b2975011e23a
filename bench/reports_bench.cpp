// The reports over a year of a bakery's documents: 24,000 invoices (every 20th followed by a
// correction of one line), 36,000 delivery notes of 8 lines, 1,200 internal releases. Times the
// sales VAT register of March (limit 1 s), the accounting export of March's invoices (limit 2 s)
// and each sales summary of March (limit 1 s). Prints the figures; exits 1 when a limit is missed.
#include "base/config.h"
#include "demo_root.h"
#include "base/run_state.h"
#include "reports/accounting_export.h"
#include "reports/margin.h"
#include "reports/sales_summary.h"
#include "reports/vat_register.h"
#include "store/aliases.h"
#include "store/connection.h"
#include "store/paths.h"
#include "store/transaction.h"
#include "timing.h"

#include <QCoreApplication>
#include <QDate>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>

using namespace Qt::StringLiterals;

namespace {

// Spreads index i of perYear evenly over 2026 from January 1. With integer division, i = 5000 of
// 24000 gives 5000*365/24000 = 76 days, which is March 18. Invoices 3880 to 5917 land in March.
QString day(int i, int perYear) { return QDate(2026, 1, 1).addDays(i * 365 / perYear).toString(Qt::ISODate); }

// Writes the whole year in one transaction, committed only at the end. An early return or throw
// leaves nothing written.
void generate() {
    store::Transaction tx;
    base::saveKonfig(base::defaultKonfig());
    QSqlQuery product = store::prepare(u"INSERT INTO tarn.towary (indeks, nazwa, rodzaj, waga, cena_sp) VALUES (:i, :n, 'G', 500, :c)"_s);
    // There are 300 products, indexed with five zero-padded digits (p = 7 gives "00007"). Each is
    // priced 2.5, except every third one (p % 3 == 0), which is priced 0.0.
    for (int p = 1; p <= 300; ++p)
        store::run(product, {{u":i"_s, u"%1"_s.arg(p, 5, 10, QLatin1Char('0'))}, {u":n"_s, u"Wyrób %1"_s.arg(p)}, {u":c"_s, p % 3 ? 2.5 : 0.0}});
    QSqlQuery contractor = store::prepare(u"INSERT INTO tarn.kontrah (numer, kkod, nazwa1, kkn, kkz) VALUES (:n, :k, :k, '201', '202')"_s);
    // Contractors are numbered 10001 to 10300, and the code K1..K300 serves as both code and name.
    // Documents below pick 10000 + i % 300.
    for (int k = 1; k <= 300; ++k) store::run(contractor, {{u":n"_s, 10000 + k}, {u":k"_s, u"K%1"_s.arg(k)}});

    QSqlQuery invoice = store::prepare(
        u"INSERT INTO tarn.dok_fakt (numer, nr_str, nrdlasep, separator, korekta, oryginal, nr_kontr, nzw_kontr, data_w, data_r, "
        "data_s1, wartosc, wplacono, nt05, vat5, nt22, vat22) VALUES (:n, :s, :n, 'SYSTEM', :kor, :o, :k, :k, :d, :d, :d, :w, 0, "
        ":nt, :vat, 0, 0)"_s);
    QSqlQuery line = store::prepare(u"INSERT INTO tarn.poz_fakt (nr_fa, korekta, nr_towar, nzw_towar, rodzaj, vat, ilosc, cena_j) "
                                    "VALUES (:n, :kor, :t, :t, 'G', '5', :q, 2.5)"_s);
    // Corrections take their own numbers, 1 to 1200 (one per 20 invoices). The korekta column
    // 'KOR' against 'FA' keeps them apart from invoices that share a number.
    int corrections = 0;
    for (int i = 1; i <= 24000; ++i) {
        const QString d = day(i, 24000);
        // The header totals match the lines written below: 5 lines of 10 at 2.5 give 125.00 net,
        // 5% VAT gives 6.25, so 131.25 gross.
        store::run(invoice, {{u":n"_s, i}, {u":s"_s, u"%1/2026"_s.arg(i)}, {u":kor"_s, u"FA"_s}, {u":o"_s, QString()},
                             {u":k"_s, 10000 + i % 300}, {u":d"_s, d}, {u":w"_s, 131.25}, {u":nt"_s, 125.0}, {u":vat"_s, 6.25}});
        for (int l = 0; l < 5; ++l)
            store::run(line, {{u":n"_s, i}, {u":kor"_s, u"FA"_s}, {u":t"_s, u"%1"_s.arg(1 + (i + l) % 300, 5, 10, QLatin1Char('0'))}, {u":q"_s, 10}});
        if (i % 20 == 0) {
            ++corrections;
            // The correction points at its invoice through nr_str, for example "40/2026". Its
            // first line drops from 10 to 8, so 2 at 2.5 gives -5.00 net, -0.25 VAT and -5.25
            // gross, matching the header.
            store::run(invoice, {{u":n"_s, corrections}, {u":s"_s, u"%1/K/2026"_s.arg(corrections)}, {u":kor"_s, u"KOR"_s},
                                 {u":o"_s, u"%1/2026"_s.arg(i)}, {u":k"_s, 10000 + i % 300}, {u":d"_s, d}, {u":w"_s, -5.25},
                                 {u":nt"_s, -5.0}, {u":vat"_s, -0.25}});
            for (int l = 0; l < 5; ++l)
                store::run(line, {{u":n"_s, corrections}, {u":kor"_s, u"KOR"_s},
                                  {u":t"_s, u"%1"_s.arg(1 + (i + l) % 300, 5, 10, QLatin1Char('0'))}, {u":q"_s, l == 0 ? 8 : 10}});
        }
    }
    // Notes are stored already approved (zatwierdz 1), with the route cycling 0 to 11.
    QSqlQuery note = store::prepare(u"INSERT INTO tarn.dok_dowod (numer, data, nr_kontr, kkod, nzw_kontr, trasa, zatwierdz) "
                                    "VALUES (:n, :d, :k, :k, :k, :t, 1)"_s);
    QSqlQuery noteLine = store::prepare(u"INSERT INTO tarn.poz_dowod (nr_dowodu, nr_wyrobu, nzw_wyrobu, ilosc, zwrot, cena_n, cena_b) "
                                        "VALUES (:n, :t, :t, 20, 1, 2.4, 2.6)"_s);
    for (int i = 1; i <= 36000; ++i) {
        store::run(note, {{u":n"_s, i}, {u":d"_s, day(i, 36000)}, {u":k"_s, 10000 + i % 300}, {u":t"_s, i % 12}});
        // Stepping by i*7 spreads the eight lines of consecutive notes over different products.
        for (int l = 0; l < 8; ++l) store::run(noteLine, {{u":n"_s, i}, {u":t"_s, u"%1"_s.arg(1 + (i * 7 + l) % 300, 5, 10, QLatin1Char('0'))}});
    }
    QSqlQuery release = store::prepare(u"INSERT INTO tarn.dok_ww (numer, kod_k, nazwa_k, data_w) VALUES (:n, :k, 'Sklep', :d)"_s);
    QSqlQuery releaseLine = store::prepare(
        u"INSERT INTO tarn.poz_ww (numer_d, indeks_w, nazwa_w, ilosc_w, zwrot, suma, cena_j, cena_b, cena_hb, vat, wrt_n, wrt_b, "
        "kwota_vat) VALUES (:n, :t, :t, 10, 1, 9, 2.4, 2.6, 2.0, '5', 21.6, 22.68, 1.08)"_s);
    for (int i = 1; i <= 1200; ++i) {
        // Each release goes to one of five codes, 1 to 5, in turn.
        store::run(release, {{u":n"_s, i}, {u":k"_s, 1 + i % 5}, {u":d"_s, day(i, 1200)}});
        for (int l = 0; l < 20; ++l) store::run(releaseLine, {{u":n"_s, i}, {u":t"_s, u"%1"_s.arg(1 + (i + l) % 300, 5, 10, QLatin1Char('0'))}});
    }
    tx.commit();
}

// Only the best wall time of three runs counts against a limit.
double timeIt(const std::function<void()>& f) { return bench::bestOf(3, f); }

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    bench::openDemoCompany(dir.path());
    // The run state is set before the data is generated and the reports run. The working date is
    // the last day of the timed month.
    base::run().firma = u"DEMO"_s;
    base::run().rok = 2026;
    base::run().dataPracy = QDate(2026, 3, 31);
    QElapsedTimer g;
    g.start();
    generate();
    std::printf("a year generated in %.0f ms\n", bench::ms(g));
    const QDate od(2026, 3, 1), to(2026, 3, 31);
    const QString out = dir.path() + u"/out.txt"_s;
    // One job, writing to out.txt in the temporary directory, is handed to every producer in turn.
    const print::PrintJob job{{}, 0, 1, 1, out};
    bool pass = true;
    // A missed limit clears pass, but the remaining reports still run and print. The exit code
    // reflects every limit at once.
    auto report = [&](const char* what, double ms, double limit) {
        std::printf("%-44s %8.1f ms (limit %.0f)\n", what, ms, limit);
        pass = pass && ms < limit;
    };

    reports::RegisterRequest reg;
    reg.od = od;
    reg.do_ = to;
    // The producer is built inside the timed lambda, so its setup counts towards the limit as well
    // as its run on the job.
    report("sales VAT register of March", timeIt([&] { reports::registerProducer(reg)(job); }), 1000);
    // The documents are selected once, outside the timer, so only runExport is timed. Their count
    // goes into the label.
    const std::vector<reports::ExportDocument> docs = reports::documentsForExport(reports::ExportMode::Sales, od, to);
    report(qPrintable(u"export of March's %1 invoices"_s.arg(docs.size())),
           timeIt([&] { reports::runExport(reports::ExportMode::Sales, docs, out, {}); }), 2000);
    // Each of the three sources is timed separately, over the same March range, against its own 1
    // s limit.
    for (reports::SummarySource s : {reports::SummarySource::Notes, reports::SummarySource::Invoices, reports::SummarySource::Releases}) {
        reports::SummaryRequest r;
        r.source = s;
        r.od = od;
        r.do_ = to;
        const char* name = s == reports::SummarySource::Notes      ? "summary of March: delivery notes"
                           : s == reports::SummarySource::Invoices ? "summary of March: invoices"
                                                                   : "summary of March: releases";
        report(name, timeIt([&] { reports::summaryProducer(r)(job); }), 1000);
    }
    report("summed notes + releases of March",
           timeIt([&] { reports::summedProducer(reports::SummedKind::NotesAndReleases, od, to)(job); }), 1000);
    report("summed invoices + releases of March",
           timeIt([&] { reports::summedProducer(reports::SummedKind::InvoicesAndReleases, od, to)(job); }), 1000);
    reports::MarginRequest m;
    m.od = od;
    m.do_ = to;
    report("retail margin of March", timeIt([&] { reports::marginProducer(m)(job); }), 1000);
    report("profitability of March", timeIt([&] { reports::profitProducer(od, to, false)(job); }), 1000);
    std::printf("%s\n", pass ? "PASS" : "FAIL");
    // This closes the store while the temporary directory still exists. dir is destroyed only when
    // main returns.
    store::Db::shutdown();
    return pass ? 0 : 1;
}
