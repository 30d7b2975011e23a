// The demo bakery's e-invoices work out of the box: after a few working days every invoice and
// correction of the period gives a valid XML, with the seller's data taken from its configuration.
#include "base/run_state.h"
#include "demo/bakery.h"
#include "demo/days.h"
#include "invoices/ksef_ids.h"
#include "invoices/ksef_seller.h"
#include "invoices/ksef_store.h"
#include "store/connection.h"
#include "support/fixture.h"

#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

TEST(KsefDemoTest, EveryDocumentOfTheDemoDaysGivesAValidXml) {
    test_support::TempRoot root;
    const base::RunState saved = base::run();
    demo::DemoOptions o;
    o.size = demo::DemoSize::Small;
    o.rok = 2026;
    o.dataTras = QDate(2026, 3, 7);
    demo::fillDemoBakery(o);
    demo::runDays({QDate(2026, 3, 7), 3, 1});

    const invoices::ksef::Seller s = invoices::ksef::readSeller();
    EXPECT_TRUE(invoices::ksef::missingSellerData(s).isEmpty()) << invoices::ksef::missingSellerData(s).join(u", "_s).toStdString();
    // Every buyer's NIP is one the e-invoice accepts.
    const std::vector<QVariant> nips = [] {
        std::vector<QVariant> out;
        QSqlQuery q = store::exec(u"SELECT nip FROM tarn.kontrah WHERE nip IS NOT NULL AND nip <> ''"_s);
        while (q.next()) out.push_back(q.value(0));
        return out;
    }();
    ASSERT_FALSE(nips.empty());
    for (const QVariant& n : nips) EXPECT_TRUE(invoices::ksef::nipValid(invoices::ksef::normaliseNip(n.toString()))) << n.toString().toStdString();

    QTemporaryDir out;
    const std::vector<invoices::ksef::ExportResult> r =
        invoices::ksef::exportPeriod(QDate(2026, 3, 1), QDate(2026, 3, 31), out.path());
    ASSERT_FALSE(r.empty());
    for (const invoices::ksef::ExportResult& e : r)
        EXPECT_TRUE(e.problem.isEmpty()) << e.doc.nrStr.toStdString() << ": " << e.problem.toStdString();
    base::run() = saved;
}

}  // namespace
