// E-invoices of a month: about 400 invoices of 8 lines each (5 %, 8 % and 23 %), each one's FA(3)
// XML generated from the stored document and validated against the schema: under 2 s in all.
// Also the export of the month into files (made, stored, validated, written). Prints the figures;
// exits 1 when the limit is missed.
#include "base/numbering.h"
#include "demo_root.h"
#include "base/run_state.h"
#include "base/vat.h"
#include "invoices/ksef_schema.h"
#include "invoices/ksef_seller.h"
#include "invoices/ksef_store.h"
#include "invoices/ksef_xml.h"
#include "invoices/money.h"
#include "store/aliases.h"
#include "store/connection.h"
#include "store/paths.h"
#include "store/transaction.h"
#include "ksef_month.h"
#include "timing.h"

#include <QCoreApplication>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

constexpr int kInvoices = 400;
using ksef_month::kLines;

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir, out;
    bench::openDemoCompany(dir.path());
    const QDate first(2026, 3, 1);
    base::run().dataPracy = first;
    base::run().rok = 2026;
    base::run().firma = u"DEMO"_s;
    ksef_month::setUp(first, kInvoices);

    // The schema is read once per program run: its loading is shown apart.
    QElapsedTimer load;
    load.start();
    (void)invoices::ksef::validateXml("<x/>");
    const double schemaMs = bench::ms(load);

    const std::vector<invoices::ksef::DocumentRef> docs = invoices::ksef::documentsOfPeriod(first, first.addDays(31));
    double best = 1e9, cpu = 0;
    qint64 bytes = 0;
    int invalid = 0;
    for (int run = 0; run < 3; ++run) {
        QElapsedTimer t;
        t.start();
        const double c0 = bench::cpuMs();
        bytes = 0;
        invalid = 0;
        for (const invoices::ksef::DocumentRef& d : docs) {
            const invoices::ksef::XmlBuilt b = invoices::ksef::buildXml(d.numer, d.korekta, QDateTime::currentDateTimeUtc());
            bytes += b.xml.size();
            if (!invoices::ksef::validateXml(b.xml).empty()) ++invalid;
        }
        if (bench::ms(t) < best) {
            best = bench::ms(t);
            cpu = bench::cpuMs() - c0;
        }
    }
    QElapsedTimer e;
    e.start();
    const std::vector<invoices::ksef::ExportResult> files = invoices::ksef::exportPeriod(first, first.addDays(31), out.path());
    const double exportMs = bench::ms(e);

    std::printf("schemat FA(3) wczytany: %.1f ms\n", schemaMs);
    std::printf("%zu faktur (%d pozycji każda): XML zbudowany i sprawdzony ze schematem w %.1f ms (procesor %.1f ms), "
                "%.1f ms na fakturę, %lld KB, niepoprawnych %d (limit 2000 ms)\n",
                docs.size(), kLines, best, cpu, best / static_cast<double>(docs.size()), bytes / 1024, invalid);
    std::printf("eksport miesiąca do plików (XML zapisany w bazie, sprawdzony, plik): %.1f ms, plików %zu\n", exportMs,
                files.size());
    store::Db::shutdown();
    const bool ok = best < 2000 && invalid == 0 && docs.size() == static_cast<size_t>(kInvoices);
    if (!ok) std::printf("LIMIT PRZEKROCZONY\n");
    return ok ? 0 : 1;
}
