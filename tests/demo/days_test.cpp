// The demo bakery's working days: which days are worked (Sundays skipped, the year's end not
// crossed, a run back from a date kept within its year), and the run itself on a small bakery:
// each day becomes the working date with its weekday's order table, gets the route plan pasted
// from the template and its documents; a week by `rogaldb demo --days` leaves nothing for the
// office (every note and release approved, production received, the accounts of the export and
// the people of the cash reports filled) and checks clean.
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
#include <QSqlDatabase>
#include <QSqlQuery>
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

// What one SQL query answers on the company database a finished rogaldb left behind.
QVariant askDatabase(const QString& file, const QString& sql) {
    QVariant v;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"demo_week"_s);
        db.setDatabaseName(file);
        db.setConnectOptions(u"QSQLITE_OPEN_READONLY"_s);
        if (db.open()) {
            QSqlQuery q(db);
            if (q.exec(sql) && q.next()) v = q.value(0);
        }
    }
    QSqlDatabase::removeDatabase(u"demo_week"_s);
    return v;
}

TEST(RogaldbDemoDaysTest, AWeekLeavesNothingForTheOfficeAndTheDatabaseChecksClean) {
    test_support::TempRoot root(false);
    store::Db::shutdown();  // the program works on the root on its own
    QProcess p;
    p.start(QStringLiteral(ROGALDB_EXE), {u"--root"_s, root.root(), u"demo"_s, u"DEMO"_s,
                                          u"--size"_s, u"small"_s, u"--year"_s,
                                          u"2025"_s, u"--days"_s, u"7"_s});
    ASSERT_TRUE(p.waitForFinished(300000));
    const QString out = QString::fromUtf8(p.readAllStandardOutput()), err = QString::fromUtf8(p.readAllStandardError());
    EXPECT_EQ(p.exitCode(), 0) << err.toStdString() << out.toStdString();
    EXPECT_EQ(err, QString()) << err.toStdString();
    // 2 January 2025 is a Thursday: Thursday to the next Thursday, Sunday skipped.
    EXPECT_TRUE(out.contains(u"Dni robocze: 7 z 7"_s)) << out.toStdString();
    EXPECT_TRUE(out.contains(u"2025-01-04 Sobota: trasy 8 (wklejone z pamięci), zamówienia zamowienia6;"_s))
        << out.toStdString();
    EXPECT_TRUE(out.contains(u"; dowody dostawy: z zamówień "_s)) << out.toStdString();

    const QString db = root.root() + u"/baza/DEMO/2025/tarn.sqlite"_s;
    const struct {
        const char* what;
        const char* sql;
        bool some;  // true: above 0 (something was made); false: 0 (nothing left)
    } facts[] = {
        {"notes", "SELECT COUNT(*) FROM dok_dowod", true},
        {"notes not approved", "SELECT COUNT(*) FROM dok_dowod WHERE COALESCE(zatwierdz, 0) = 0", false},
        {"internal releases", "SELECT COUNT(*) FROM dok_ww", true},
        {"releases not approved", "SELECT COUNT(*) FROM dok_ww WHERE upper(trim(COALESCE(zatwierdz, ''))) <> 'TAK'", false},
        {"production orders without stock update",
         "SELECT COUNT(*) FROM dok_prd WHERE upper(trim(COALESCE(stany, ''))) <> 'TAK'", false},
        {"orders made on the production line", "SELECT COUNT(*) FROM dok_prd WHERE wyslano = 1", true},
        {"purchases of goods for resale and packaging", "SELECT COUNT(*) FROM dok_zak WHERE typ_dok IN (4, 5)", true},
        {"stocked goods and packaging below zero",
         "SELECT COUNT(*) FROM towary WHERE rodzaj IN ('T', 'O', 'S') AND upper(trim(stany)) = 'TAK' AND stan < 0", false},
        {"accounts of the accounting export not configured",
         "SELECT (trim(COALESCE(vatn1, '')) = '') + (trim(COALESCE(vatkn1, '')) = '') + (trim(COALESCE(zu, '')) = '') + "
         "(trim(COALESCE(zo, '')) = '') + (trim(COALESCE(zm, '')) = '') + (trim(COALESCE(zt, '')) = '') + "
         "(trim(COALESCE(vatn2, '')) = '') + (trim(COALESCE(k_rb, '')) = '') + (trim(COALESCE(k_rk, '')) = '') "
         "FROM konfig",
         false},
        {"cash and bank reports", "SELECT COUNT(*) FROM dok_raptr", true},
        {"reports without the person who made them", "SELECT COUNT(*) FROM dok_raptr WHERE trim(COALESCE(osoba_n, '')) = ''",
         false},
    };
    for (const auto& f : facts) {
        const QVariant v = askDatabase(db, QString::fromUtf8(f.sql));
        ASSERT_TRUE(v.isValid()) << f.what;
        if (f.some)
            EXPECT_GT(v.toInt(), 0) << f.what;
        else
            EXPECT_EQ(v.toInt(), 0) << f.what;
    }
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

// The last working days up to a date, never before 1 January: the days before belong to the
// previous year's database.
TEST(DemoDaysTest, DaysBackFromADateStayInItsYear) {
    const struct {
        QDate last;
        int count;
        std::vector<QDate> expected;
    } cases[] = {
        // Tuesday back over Sunday: Friday, Saturday, Monday, Tuesday.
        {d(2026, 3, 10), 4, {d(2026, 3, 6), d(2026, 3, 7), d(2026, 3, 9), d(2026, 3, 10)}},
        // A Sunday is not worked: the run ends on Saturday.
        {d(2026, 3, 8), 2, {d(2026, 3, 6), d(2026, 3, 7)}},
        // 1 January 2026 is a Thursday: of ten days only 1, 2 and 3 January belong to 2026.
        {d(2026, 1, 3), 10, {d(2026, 1, 1), d(2026, 1, 2), d(2026, 1, 3)}},
        {d(2026, 1, 1), 10, {d(2026, 1, 1)}},
        {d(2026, 3, 10), 0, {}},
        {QDate(), 3, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(demo::workingDaysUntil(c.last, c.count), c.expected) << c.last.toString(Qt::ISODate).toStdString();
}

// --until runs the last days up to a date and keeps to the database's year.
TEST(RogaldbDemoDaysTest, UntilRunsTheDaysBackFromADateWithinTheYear) {
    test_support::TempRoot root(false);
    store::Db::shutdown();
    const auto run = [&](const QStringList& args) {
        QProcess p;
        p.start(QStringLiteral(ROGALDB_EXE), QStringList{u"--root"_s, root.root(), u"demo"_s} + args);
        EXPECT_TRUE(p.waitForFinished(300000));
        return std::pair{p.exitCode(), QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError())};
    };
    // 1 January 2025 is a Wednesday: of the three days asked for up to 2 January only 1 and 2
    // January are in 2025.
    const auto [rc, out] = run({u"DEMO"_s, u"--size"_s, u"small"_s, u"--year"_s, u"2025"_s, u"--days"_s, u"3"_s,
                                u"--until"_s, u"2025-01-02"_s});
    EXPECT_EQ(rc, 0) << out.toStdString();
    EXPECT_TRUE(out.contains(u"Dni robocze: 2 z 2"_s)) << out.toStdString();
    EXPECT_TRUE(out.contains(u"tylko 2 dni roboczych"_s)) << out.toStdString();
    EXPECT_TRUE(out.contains(u"  2025-01-01 Środa"_s)) << out.toStdString();
    EXPECT_TRUE(out.contains(u"  2025-01-02 Czwartek"_s)) << out.toStdString();
    EXPECT_EQ(askDatabase(root.root() + u"/baza/DEMO/2025/tarn.sqlite"_s, u"SELECT MAX(data) FROM dok_dowod"_s).toString(),
              u"2025-01-02"_s);
    // A date of a later year than the database's, and a date that is no date, are wrong calls.
    for (const char* bad : {"2026-01-05", "2025-13-01"})
        EXPECT_EQ(run({u"OTHER"_s, u"--year"_s, u"2025"_s, u"--days"_s, u"2"_s, u"--until"_s, QString::fromLatin1(bad)}).first,
                  2)
            << bad;
}

}  // namespace
