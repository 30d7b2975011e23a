// The demo bakery's days pay part of the invoices and notes in cash and by bank, close the day's
// cash report and record the own shops' takings, and the data stays consistent.
#include "demo/bakery.h"
#include "demo/days.h"
#include "base/run_state.h"
#include "maintenance/consistency.h"
#include "store/connection.h"
#include "support/fixture.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

TEST(DemoPaymentsTest, DaysSettleInCashAndByBankWithReportsAndTakings) {
    test_support::TempRoot root;
    const base::RunState saved = base::run();
    demo::DemoOptions o;
    o.size = demo::DemoSize::Small;
    o.rok = 2026;
    o.dataTras = QDate(2026, 3, 2);
    demo::fillDemoBakery(o);
    // A week billed on Saturday, then paid on the days after.
    const demo::DayRunReport r = demo::runDays({QDate(2026, 3, 2), 9, 1});
    ASSERT_TRUE(r.complete());
    const auto count = [](const QString& where) {
        return store::scalar(u"SELECT COUNT(*) FROM tarn.dok_trans WHERE "_s + where).toInt();
    };
    EXPECT_GT(count(u"typ = 'KP' AND dtyp IN ('FVAT', 'DOWD')"_s), 0);
    EXPECT_GT(count(u"typ = 'BP'"_s), 0);
    EXPECT_EQ(count(u"COALESCE(numer_r, 0) = 0"_s), 0);  // every day's transactions are on its report
    EXPECT_GT(store::scalar(u"SELECT COUNT(*) FROM tarn.dok_raptr WHERE typ = 'KASA'"_s).toInt(), 0);
    EXPECT_GT(store::scalar(u"SELECT COUNT(*) FROM tarn.utargi WHERE rodzaj = 'UTARG'"_s).toInt(), 0);
    EXPECT_EQ(maintenance::checkConsistency().violations, QStringList{});
    base::run() = saved;
}

}  // namespace
