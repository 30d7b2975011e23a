// The order screen's exchange: the standing orders as the delivery matrix workbook (read back with
// openpyxl), and the shops' point-of-sale orders imported through ODBC into the weekday's order
// table in one transaction, also when the program is killed in the middle.
#include "pos_link/order_exchange.h"

#include "orders/orders_fixture.h"
#include "pos_link/connection.h"
#include "pos_link/odbc_emulation.h"
#include "store/connection.h"
#include "store/transaction.h"
#include "support/child.h"
#include "support/xlsx_reader.h"

#include <QProcess>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <gtest/gtest.h>
#include <thread>

using namespace Qt::StringLiterals;
using namespace pos_link;

namespace {

const QDate kMonday(2026, 12, 14);

orders::OrderSet monday() { return *orders::orderSetOfKind(2); }
orders::OrderSet weekly() { return *orders::orderSetOfKind(0); }

// The six quantities and six routes and akc of a row of the Monday table.
struct Row {
    std::array<double, 6> q{};
    std::array<int, 6> t{};
    QString akc;
    bool operator==(const Row&) const = default;
};

std::optional<Row> rowOf(qint64 k, const QString& indeks) {
    QSqlQuery q = store::exec(u"SELECT ilosc, k2, k3, k4, k5, k6, t1, t2, t3, t4, t5, t6, akc FROM tarn.%1 "
                              "WHERE nr_kontrah = :k AND nr_towaru = :t"_s.arg(monday().table),
                              {{u":k"_s, k}, {u":t"_s, indeks}});
    if (!q.next()) return std::nullopt;
    Row r;
    for (int i = 0; i < 6; ++i) {
        r.q[static_cast<size_t>(i)] = q.value(i).toDouble();
        r.t[static_cast<size_t>(i)] = q.value(6 + i).toInt();
    }
    r.akc = q.value(12).toString();
    EXPECT_FALSE(q.next()) << "two rows of one contractor and product";
    return r;
}

class OrderExchangeTest : public orders_test::OrdersTest {
protected:
    void SetUp() override {
        OrdersTest::SetUp();
        addContractor(5, u"SKLEP5"_s, u"Sklep przy rynku"_s, {}, 0);
        addContractor(6, u"ABC"_s, u"Sklep ABC"_s, {}, 0);
        addProduct(u"00012"_s, u"B01"_s, u"Chleb żytni"_s);
        addProduct(u"00020"_s, u"B02"_s, u"Bułka"_s);
        addProduct(u"00030"_s, u"C01"_s, u"Pączek"_s);
        store::exec(u"UPDATE tarn.towary SET gatunek = 1 WHERE indeks = '00030'"_s);
    }
};

// ---- export ------------------------------------------------------------------------------------

TEST_F(OrderExchangeTest, ExportWritesTheMatrixOfTheChosenKind) {
    // Contractor 5 goes on route 2 in courses 1 and 3 (one column, 10 + 4) and on route 3 in course 2.
    addOrder(monday().table, 5, u"00012"_s, {10, 6, 4, 0, 0, 0}, {2, 3, 2, 0, 0, 0}, u"T"_s);
    addOrder(monday().table, 5, u"00030"_s, {0, 0, 0, 0, 0, 7}, {2, 3, 2, 0, 0, 1}, u"T"_s);
    addOrder(monday().table, 6, u"00020"_s, {3, 0, 0, 0, 0, 0}, {2, 0, 0, 0, 0, 0});
    addOrder(monday().table, 6, u"00012"_s, {0, 0, 0, 0, 0, 0}, {2, 0, 0, 0, 0, 0});  // nothing ordered
    QTemporaryDir dir;
    OrderExport r{monday(), ProductKind::Piekarnicze, 0, false, kMonday, dir.filePath(u"z.xlsx"_s)};
    eksportujZamowienia(r);
    const QMap<QString, QVariant> expected{
        {u"A1"_s, u"Poniedziałek"_s}, {u"B1"_s, kMonday},
        {u"C1"_s, u"Trasa"_s}, {u"C2"_s, u"Kontrahent"_s}, {u"A3"_s, u"Indeks"_s}, {u"B3"_s, u"Kod"_s},
        {u"C3"_s, u"Nazwa wyrobu"_s},
        {u"D1"_s, 2.0}, {u"E1"_s, 2.0}, {u"F1"_s, 3.0},
        {u"D2"_s, 6.0}, {u"E2"_s, 5.0}, {u"F2"_s, 5.0},
        {u"D3"_s, u"ABC"_s}, {u"E3"_s, u"SKLEP5"_s}, {u"F3"_s, u"SKLEP5"_s},
        {u"H3"_s, u"S U M A"_s},
        {u"A4"_s, u"00012"_s}, {u"B4"_s, u"B01"_s}, {u"C4"_s, u"Chleb żytni"_s},
        {u"E4"_s, 14.0}, {u"F4"_s, 6.0}, {u"H4"_s, 20.0},
        {u"A5"_s, u"00020"_s}, {u"B5"_s, u"B02"_s}, {u"C5"_s, u"Bułka"_s}, {u"D5"_s, 3.0}, {u"H5"_s, 3.0},
    };
    EXPECT_EQ(test_support::readXlsxCells(r.path), expected);

    // Confectionery only: the doughnut on route 1 (course 6) of contractor 5.
    r.rodzaj = ProductKind::Cukiernicze;
    eksportujZamowienia(r);
    QMap<QString, QVariant> cells = test_support::readXlsxCells(r.path);
    EXPECT_EQ(cells.value(u"A4"_s), QVariant(u"00030"_s));
    EXPECT_EQ(cells.value(u"D1"_s), QVariant(1.0));
    EXPECT_EQ(cells.value(u"D4"_s), QVariant(7.0));
    EXPECT_FALSE(cells.contains(u"A5"_s));

    // Accepted rows on route 3 only, both kinds.
    r = {monday(), ProductKind::Lacznie, 3, true, kMonday, r.path};
    eksportujZamowienia(r);
    cells = test_support::readXlsxCells(r.path);
    EXPECT_EQ(cells.value(u"A4"_s), QVariant(u"00012"_s));
    EXPECT_EQ(cells.value(u"A5"_s), QVariant(u"00030"_s));
    EXPECT_FALSE(cells.contains(u"A6"_s));  // contractor 6 is not accepted
}

TEST_F(OrderExchangeTest, DefaultFileNameFollowsTheKind) {
    EXPECT_TRUE(defaultExportPath(ProductKind::Cukiernicze, kMonday).endsWith(u"/cukiernia_14-12-2026.xlsx"_s));
    EXPECT_TRUE(defaultExportPath(ProductKind::Lacznie, kMonday).endsWith(u"/razem_14-12-2026.xlsx"_s));
}

// ---- import ------------------------------------------------------------------------------------

void addPosOrder(const test_support::OdbcEmulation& odbc, int id, const QString& punkt, const QString& indeks,
                 double ilosc, const QString& termin, const QVariant& kurs, int imported = 0) {
    odbc.exec(u"NOVIX"_s,
              u"INSERT INTO zamowienia (id, punkt, indeks, tkod, nazwa, ilosc, termin, kurs, import) "
              "VALUES (:id, :p, :i, :t, :n, :q, :d, :k, :imp)"_s,
              {{u":id"_s, id}, {u":p"_s, punkt}, {u":i"_s, indeks}, {u":t"_s, u"K"_s + indeks}, {u":n"_s, u"N"_s + indeks},
               {u":q"_s, ilosc}, {u":d"_s, termin}, {u":k"_s, kurs}, {u":imp"_s, imported}});
}

class OrderImportTest : public OrderExchangeTest {
protected:
    void SetUp() override {
        OrderExchangeTest::SetUp();
        odbc_ = std::make_unique<test_support::OdbcEmulation>();
        const QString day = u"2026-12-14"_s;
        addPosOrder(*odbc_, 1, u"5"_s, u"00012"_s, 10, day, 1);
        addPosOrder(*odbc_, 2, u"5"_s, u"00012"_s, 4, day, 3);
        addPosOrder(*odbc_, 3, u"5"_s, u"00012"_s, 6, day, 3);        // the same course again: adds up
        addPosOrder(*odbc_, 4, u"5"_s, u"00020"_s, 3, u"2026-12-21"_s, 2);  // next Monday: not today
        addPosOrder(*odbc_, 5, u"5"_s, u"00020"_s, 9, day, 1, 1);     // imported before
        addPosOrder(*odbc_, 6, u"6"_s, u"12"_s, 2, day, 2);            // a short index
        addPosOrder(*odbc_, 7, u"99"_s, u"00012"_s, 1, day, 1);        // unknown shop
        addPosOrder(*odbc_, 8, u"6"_s, u"00555"_s, 1, day, 1);         // unknown product
        addPosOrder(*odbc_, 9, u"6"_s, u"00020"_s, 1, day, 7);         // no such course
        addPosOrder(*odbc_, 10, u"6"_s, u"00020"_s, 1, u"2026-1X-14"_s, 1);  // unreadable date
        // Standing orders: contractor 5's bread is replaced whole, its rolls stay; contractor 6
        // has routes and acceptance that a new row takes.
        addOrder(monday().table, 5, u"00012"_s, {1, 2, 0, 0, 0, 9}, {3, 4, 0, 0, 0, 0});
        addOrder(monday().table, 5, u"00020"_s, {5, 0, 0, 0, 0, 0}, {3, 4, 0, 0, 0, 0});
        addOrder(monday().table, 6, u"00020"_s, {1, 1, 0, 0, 0, 0}, {4, 5, 0, 0, 0, 0}, u"T"_s);
    }
    PosOrderList read(const orders::OrderSet& set = monday()) {
        return readPosOrders(odbc_->open(u"NOVIX"_s), set, kMonday, kMonday);
    }
    std::unique_ptr<test_support::OdbcEmulation> odbc_;
};

TEST_F(OrderImportTest, ListsTheDaysOrdersAndNamesTheBadOnes) {
    const PosOrderList list = read();
    std::vector<std::tuple<qint64, QString, int, double>> listed;
    for (const PosOrder& o : list.listed) listed.emplace_back(o.punkt, o.indeks, o.kurs, o.ilosc);
    const std::vector<std::tuple<qint64, QString, int, double>> expected{
        {5, u"00012"_s, 1, 10}, {5, u"00012"_s, 3, 4}, {5, u"00012"_s, 3, 6}, {6, u"00012"_s, 2, 2}};
    EXPECT_EQ(listed, expected);
    ASSERT_EQ(list.skipped.size(), 4) << list.skipped.join(u"\n"_s).toStdString();
    const QString all = list.skipped.join(u"\n"_s);
    for (const QString& reason : {u"Punkt 99, K00012"_s, u"nieznany towar 00555"_s, u"kurs spoza zakresu 1-6"_s,
                                  u"2026-1X-14\", kurs 1: błędny termin"_s})
        EXPECT_TRUE(all.contains(reason)) << reason.toStdString() << "\n" << all.toStdString();

    // The weekly and weekend tables have no weekday: nothing is listed.
    EXPECT_TRUE(read(weekly()).listed.empty());
    EXPECT_EQ(weekdayNumberOfLabel(u"Niedziela"_s), 1);
    EXPECT_EQ(weekdayNumberOfLabel(u"Sobota"_s), 7);
    EXPECT_EQ(weekdayNumberOfLabel(u"WEEKEND`OWE"_s), 0);
}

TEST_F(OrderImportTest, ImportReplacesCoursesAddsUpAndKeepsContractorValues) {
    importujZamowienia(monday(), read().listed);
    // All courses of the standing order replaced; course 3 is 4 + 6; its routes stay.
    EXPECT_EQ(rowOf(5, u"00012"_s), (Row{{10, 0, 10, 0, 0, 0}, {3, 4, 0, 0, 0, 0}, {}}));
    EXPECT_EQ(rowOf(5, u"00020"_s), (Row{{5, 0, 0, 0, 0, 0}, {3, 4, 0, 0, 0, 0}, {}}));
    // A new row of contractor 6 takes its routes and acceptance.
    EXPECT_EQ(rowOf(6, u"00012"_s), (Row{{0, 2, 0, 0, 0, 0}, {4, 5, 0, 0, 0, 0}, u"T"_s}));
    EXPECT_EQ(count(monday().table), 4);
    // The point-of-sale orders are not marked.
    EXPECT_EQ(odbc_->rows(u"NOVIX"_s, u"SELECT id FROM zamowienia WHERE import = 0"_s).size(), 9);
}

TEST_F(OrderImportTest, AFailureHalfWayWritesNothing) {
    // The second line cannot be written.
    store::exec(u"CREATE TRIGGER tarn.nie_wolno BEFORE INSERT ON %1 WHEN NEW.nr_kontrah = 6 "
                "BEGIN SELECT RAISE(ABORT, 'zapis zabroniony'); END"_s.arg(monday().table));
    EXPECT_THROW(importujZamowienia(monday(), read().listed), store::DbError);
    EXPECT_EQ(rowOf(5, u"00012"_s), (Row{{1, 2, 0, 0, 0, 9}, {3, 4, 0, 0, 0, 0}, {}}));
    EXPECT_EQ(count(monday().table), 3);
}

void say(const char* text) {
    std::printf("%s\n", text);
    std::fflush(stdout);
}

// The import of the day's orders, inside a transaction that is never committed.
[[maybe_unused]] test_support::ChildMode killedImport("import-zamowien-killed", [](const QStringList& args) {
    test_support::openRootInChild(args.value(0));
    std::vector<PosOrder> listed{{5, u"00012"_s, {}, {}, 10, {}, 1}, {6, u"00012"_s, {}, {}, 2, {}, 2}};
    store::Transaction tx;
    importujZamowienia(monday(), listed);
    say("INSIDE");
    std::this_thread::sleep_for(std::chrono::minutes(5));
    return 0;
});

TEST_F(OrderImportTest, KilledDuringTheImportLeavesTheOrderTableAsItWas) {
    store::Db::shutdown();
    QProcess child;
    test_support::startChild(child, u"import-zamowien-killed"_s, {root_.root()});
    QByteArray out;
    while (!out.contains("INSIDE") && child.waitForReadyRead(60000)) out += child.readAllStandardOutput();
    ASSERT_TRUE(out.contains("INSIDE")) << out.toStdString();
    child.kill();
    ASSERT_TRUE(child.waitForFinished(30000));
    test_support::openRootInChild(root_.root());
    EXPECT_EQ(rowOf(5, u"00012"_s), (Row{{1, 2, 0, 0, 0, 9}, {3, 4, 0, 0, 0, 0}, {}}));
    EXPECT_FALSE(rowOf(6, u"00012"_s));
    EXPECT_EQ(count(monday().table), 3);
}

}  // namespace
