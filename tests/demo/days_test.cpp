// The demo bakery's working days: which days are worked (Sundays skipped, the year's end not
// crossed), and the run itself on a small bakery: each day becomes the working date with its
// weekday's order table, gets the route plan pasted from the template, and the document steps
// the program cannot run yet are reported as not run rather than done; `rogaldb demo --days`
// says so and ends with status 1.
#include "demo/bakery.h"
#include "demo/days.h"
#include "maintenance/consistency.h"
#include "orders/routes.h"
#include "base/run_state.h"
#include "store/connection.h"
#include "support/fixture.h"
#include "support/rows.h"
#include "base/config.h"
#include "warehouse/stocktaking.h"

#include <QProcess>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

QDate d(int y, int m, int day) { return QDate(y, m, day); }

TEST(DemoDaysTest, WorkingDaysSkipSundaysAndStopAtTheYearsEnd) {
    const struct {
        QDate first;
        int count;
        std::vector<QDate> expected;
    } cases[] = {
        // Saturday, then over Sunday to Monday and Tuesday.
        {d(2026, 3, 7), 3, {d(2026, 3, 7), d(2026, 3, 9), d(2026, 3, 10)}},
        // Starting on a Sunday begins on Monday.
        {d(2026, 3, 8), 2, {d(2026, 3, 9), d(2026, 3, 10)}},
        // A whole week is six working days.
        {d(2026, 3, 9), 6, {d(2026, 3, 9), d(2026, 3, 10), d(2026, 3, 11), d(2026, 3, 12), d(2026, 3, 13), d(2026, 3, 14)}},
        // 31 December 2026 is a Thursday: the next year is not entered.
        {d(2026, 12, 29), 5, {d(2026, 12, 29), d(2026, 12, 30), d(2026, 12, 31)}},
        {d(2026, 3, 9), 0, {}},
        {QDate(), 3, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(demo::workingDays(c.first, c.count), c.expected) << c.first.toString(Qt::ISODate).toStdString();
    EXPECT_FALSE(demo::isWorkingDay(d(2026, 3, 8)));
    EXPECT_TRUE(demo::isWorkingDay(d(2026, 3, 7)));
}

class DemoDayRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = base::run();
        demo::DemoOptions o;
        o.size = demo::DemoSize::Small;
        o.rok = 2026;
        o.dataTras = d(2026, 3, 7);
        demo::fillDemoBakery(o);
    }
    void TearDown() override { base::run() = saved_; }
    test_support::TempRoot root_;
    base::RunState saved_;
};

TEST_F(DemoDayRunTest, EachDayIsTheWorkingDateWithItsRoutesAndOrderTable) {
    const int plan = orders::routeCount(d(2026, 3, 7));
    ASSERT_GT(plan, 0);
    const demo::DayRunReport r = demo::runDays({d(2026, 3, 7), 3, 1});

    ASSERT_EQ(r.days.size(), 3u);
    const struct {
        QDate date;
        const char* weekday;
        const char* table;
        bool pasted;
    } expected[] = {{d(2026, 3, 7), "Sobota", "zamowienia6", false},
                    {d(2026, 3, 9), "Poniedziałek", "zamowienia1", true},
                    {d(2026, 3, 10), "Wtorek", "zamowienia2", true}};
    for (size_t i = 0; i < 3; ++i) {
        const demo::DayReport& day = r.days[i];
        EXPECT_EQ(day.date, expected[i].date);
        EXPECT_EQ(day.weekday, QString::fromUtf8(expected[i].weekday));
        EXPECT_EQ(day.orderTable, QString::fromLatin1(expected[i].table));
        EXPECT_EQ(day.routesPasted, expected[i].pasted) << i;
        EXPECT_EQ(day.routes, plan) << i;
        EXPECT_EQ(orders::routeCount(day.date), plan) << i;
        EXPECT_EQ(day.done, demo::documentStepNames()) << i;
        // The day's notes were made through the delivery-note operations and approved.
        EXPECT_GT(store::scalar(u"SELECT COUNT(*) FROM tarn.dok_dowod WHERE data = :d"_s,
                                {{u"d"_s, orders::dateParam(day.date)}})
                      .toInt(),
                  0)
            << i;
        EXPECT_GT(store::scalar(u"SELECT COUNT(*) FROM tarn.dok_dowod WHERE data = :d AND zatwierdz = 1 "
                                               "AND sygnatura > 0"_s,
                                {{u"d"_s, orders::dateParam(day.date)}})
                      .toInt(),
                  0)
            << i;
    }
    // Saturday bills the week's approved notes.
    EXPECT_GT(store::scalar(u"SELECT COUNT(*) FROM tarn.dok_fakt WHERE data_w = :d AND korekta = 'FA'"_s,
                            {{u"d"_s, orders::dateParam(d(2026, 3, 7))}})
                  .toInt(),
              0);
    EXPECT_EQ(orders::routeCount(d(2026, 3, 8)), 0);  // Sunday is not worked
    EXPECT_EQ(base::run().dataPracy, d(2026, 3, 10));
    EXPECT_EQ(base::run().tabelaZamowien, u"zamowienia2"_s);

    // Every document step ran; some lines carry returns; the data stays consistent.
    EXPECT_TRUE(r.notAvailable.isEmpty());
    EXPECT_TRUE(r.complete());
    EXPECT_GT(store::scalar(u"SELECT COUNT(*) FROM tarn.poz_dowod WHERE zwrot > 0"_s).toInt(), 0);
    // The own points of sale got their releases from their standing orders (approved where the
    // stock of their resale goods allows).
    EXPECT_GT(store::scalar(u"SELECT COUNT(*) FROM tarn.dok_ww"_s).toInt(), 0);
    EXPECT_EQ(maintenance::checkConsistency().violations, QStringList{});
}

// Stock control switched on over days of documents saved without it: the check reads the
// finished goods' notes and orders as if their postings were lost, until the stock is opened with
// a stock-taking; then it is clean, and the opening stands in the history as stock-takings.
TEST_F(DemoDayRunTest, SwitchingStockControlOnOpensTheStockAndTheCheckStaysClean) {
    demo::runDays({d(2026, 3, 9), 2, 3});
    ASSERT_EQ(maintenance::checkConsistency().violations, QStringList{});
    ASSERT_GT(store::scalar(u"SELECT COUNT(*) FROM tarn.towary WHERE stany <> 'TAK'"_s).toInt(), 0);

    test_support::setKonfig("stany", u"TAK"_s);  // what the configuration's save does, with OK
    base::setStockControlOfAllProducts(u"TAK"_s);
    EXPECT_FALSE(maintenance::checkConsistency().clean());

    const std::vector<qint64> opened = warehouse::openStock(d(2026, 3, 10), u"ANNA"_s);
    ASSERT_FALSE(opened.empty());
    EXPECT_EQ(opened.front(), 1);  // a real number, not 0
    const store::CheckReport after = maintenance::checkConsistency();
    EXPECT_TRUE(after.clean()) << after.violations.join(u"\n"_s).toStdString();
    // Every product is now followed: a second opening finds nothing to open.
    EXPECT_TRUE(warehouse::openStock(d(2026, 3, 10), u"ANNA"_s).empty());
    EXPECT_EQ(store::scalar(u"SELECT COUNT(*) FROM tarn.towary t WHERE t.rodzaj IN ('G', 'S', 'P', 'O', 'T') AND NOT EXISTS (SELECT 1 FROM tarn.historia h "
                            "WHERE h.indeks = t.indeks AND h.typ <> 'ZA' AND h.typ <> 'PR')"_s)
                  .toInt(),
              0);
}

TEST_F(DemoDayRunTest, RawMaterialsAreBoughtWithLotsAndCountedAtTheMonthsEnd) {
    // Monday 30 March: a delivery day, every raw material bought on the run's first day; Tuesday
    // 31 March: the last working day of the month, the raw-material stock-taking.
    const demo::DayRunReport r = demo::runDays({d(2026, 3, 30), 2, 7});
    ASSERT_EQ(r.days.size(), 2u);
    const int rawMaterials =
        store::scalar(u"SELECT COUNT(*) FROM tarn.towary WHERE rodzaj = 'S' AND stany = 'TAK'"_s).toInt();
    ASSERT_GT(rawMaterials, 0);
    // Every raw material got a lot from a purchase of raw materials (typ_dok 0).
    EXPECT_EQ(store::scalar(u"SELECT COUNT(DISTINCT h.indeks) FROM tarn.historia h JOIN tarn.towary t "
                            "ON t.indeks = h.indeks WHERE h.typ = 'ZA' AND t.rodzaj = 'S' AND h.partia <> ''"_s)
                  .toInt(),
              rawMaterials);
    EXPECT_GT(store::scalar(u"SELECT COUNT(*) FROM tarn.dok_zak WHERE typ_dok = 0 AND data_r = :d"_s,
                            {{u"d"_s, orders::dateParam(d(2026, 3, 30))}})
                  .toInt(),
              0);
    // The stock-taking lists the open lots of the raw materials.
    EXPECT_EQ(store::scalar(u"SELECT COUNT(*) FROM tarn.dok_inw WHERE data = :d AND magazyn = 'Surowce'"_s,
                            {{u"d"_s, orders::dateParam(d(2026, 3, 31))}})
                  .toInt(),
              1);
    EXPECT_GE(store::scalar(u"SELECT COUNT(*) FROM tarn.poz_inw"_s).toInt(), rawMaterials);
    EXPECT_EQ(maintenance::checkConsistency().violations, QStringList{});
}

TEST_F(DemoDayRunTest, TheYearsEndCutsTheRunShort) {
    const demo::DayRunReport r = demo::runDays({d(2026, 12, 30), 4, 1});
    EXPECT_EQ(r.days.size(), 2u);
    EXPECT_TRUE(r.yearEnded());
    EXPECT_FALSE(r.complete());
    EXPECT_EQ(base::run().dataPracy, d(2026, 12, 31));
}

TEST(RogaldbDemoDaysTest, RunsTheDaysWithTheirDocumentsAndTheDatabaseChecksClean) {
    test_support::TempRoot root(false);
    store::Db::shutdown();  // the program works on the root on its own
    QProcess p;
    p.start(QStringLiteral(ROGALDB_EXE), {u"--root"_s, root.root(), u"demo"_s, u"DEMO"_s,
                                          u"--size"_s, u"small"_s, u"--year"_s,
                                          u"2025"_s, u"--days"_s, u"3"_s});
    ASSERT_TRUE(p.waitForFinished(120000));
    const QString out = QString::fromUtf8(p.readAllStandardOutput()), err = QString::fromUtf8(p.readAllStandardError());
    EXPECT_EQ(p.exitCode(), 0) << err.toStdString();
    // 2 January 2025 is a Thursday: Thursday, Friday, Saturday.
    EXPECT_TRUE(out.contains(u"Dni robocze: 3 z 3"_s)) << out.toStdString();
    EXPECT_TRUE(out.contains(u"2025-01-04 Sobota: trasy 8 (wklejone z pamięci), zamówienia zamowienia6;"_s))
        << out.toStdString();
    EXPECT_TRUE(out.contains(u"; dowody dostawy: z zamówień "_s)) << out.toStdString();
    {
        QProcess check;
        check.start(QStringLiteral(ROGALDB_EXE), {u"--root"_s, root.root(), u"check"_s,
                                                  u"DEMO"_s, u"2025"_s});
        ASSERT_TRUE(check.waitForFinished(120000));
        EXPECT_EQ(check.exitCode(), 0) << check.readAllStandardOutput().constData();
    }

    for (const char* bad : {"-1", "abc", "400"}) {
        QProcess q;
        q.start(QStringLiteral(ROGALDB_EXE), {u"--root"_s, root.root(), u"demo"_s,
                                              u"OTHER"_s, u"--days"_s, QString::fromLatin1(bad)});
        ASSERT_TRUE(q.waitForFinished(120000));
        EXPECT_EQ(q.exitCode(), 2) << bad;
    }
}

}  // namespace
