// Standing orders: the order set in use by system of work and weekday, the order screen's list
// (one row per contractor, the three filters, lines of deleted products), acceptance, the lines
// of one contractor, copying one set over another in one transaction, and the two printouts
// compared line by line with the expected files of a small fixture.
#include "orders/order_printouts.h"
#include "orders/standing_orders.h"
#include "orders_fixture.h"
#include "print/printing.h"
#include "base/run_state.h"
#include "base/system_of_work.h"
#include "store/connection.h"
#include "base/startup_checks.h"
#include "support/printout.h"

#include <QSqlQuery>

using namespace orders;
using orders_test::OrdersTest;
using test_support::compareLines;
using test_support::expectedLines;
using test_support::printedLines;

namespace {

const QString kWeekly = QStringLiteral("zamowienia");

OrderSet weekly() { return *orderSetOfTable(kWeekly); }

QList<qint64> numbers(const std::vector<ContractorOrder>& list) {
    QList<qint64> out;
    for (const ContractorOrder& c : list) out << c.numer;
    return out;
}

// Two contractors and an own shop with orders in the weekly table:
//  10001 SKLEP1, routes 1 and 2, accepted, invoice: bread and rolls (rolls also in course 3,
//        which has no route);
//  10002 ZABKA, routes 1 and 12: rolls (course 2 without a route), croissants, and a line of a
//        product deleted from the catalogue;
//  10003 PIEK (own shop), route 3: bread.
class StandingOrdersTest : public OrdersTest {
protected:
    void SetUp() override {
        OrdersTest::SetUp();
        addContractor(10001, QStringLiteral("SKLEP1"), QStringLiteral("Sklep Pod Lipą"), QStringLiteral("ul. Długa 5"));
        addContractor(10002, QStringLiteral("ZABKA"), QStringLiteral("Żabka Rynek"));
        addContractor(10003, QStringLiteral("PIEK"), QStringLiteral("Piekarnia - sklep firmowy"), {}, 0);
        addProduct(QStringLiteral("20001"), QStringLiteral("CH01"), QStringLiteral("Chleb zwykły 500g"));
        addProduct(QStringLiteral("20002"), QStringLiteral("BU02"), QStringLiteral("Bułka kajzerka"));
        addProduct(QStringLiteral("20003"), QStringLiteral("RO03"), QStringLiteral("Rogal świętomarciński z nadzieniem makowym XL"));
        addOrder(kWeekly, 10001, QStringLiteral("20002"), {20, 0, 3, 0, 0, 0}, {1, 2, 0, 0, 0, 0}, QStringLiteral("T"), QStringLiteral("FA"));
        addOrder(kWeekly, 10001, QStringLiteral("20001"), {10, 5, 0, 0, 0, 0}, {1, 2, 0, 0, 0, 0}, QStringLiteral("T"), QStringLiteral("FA"));
        addOrder(kWeekly, 10002, QStringLiteral("20003"), {0, 0, 0, 0, 0, 6}, {1, 0, 0, 0, 0, 12});
        addOrder(kWeekly, 10002, QStringLiteral("20009"), {2, 0, 0, 0, 0, 0}, {1, 0, 0, 0, 0, 12});
        addOrder(kWeekly, 10002, QStringLiteral("20002"), {12.5, 7, 0, 0, 0, 4}, {1, 0, 0, 0, 0, 12});
        addOrder(QStringLiteral("zamowienia3"), 10003, QStringLiteral("20001"), {40, 0, 0, 0, 0, 0}, {3, 0, 0, 0, 0, 0});
    }
    QStringList productsOf(const ListQuery& q, qint64 k) const {
        QVariantMap params = q.params;
        params.insert(QStringLiteral(":k"), k);
        QSqlQuery r = store::exec(q.sql, params);
        QStringList out;
        while (r.next()) out << r.value(0).toString() + QLatin1Char('/') + r.value(1).toString();
        return out;
    }
};

TEST(OrderSets, TheSetInUseFollowsTheSystemOfWorkAndTheWeekday) {
    base::RunState s;
    const struct {
        base::SystemPracy system;
        QDate date;
        const char* table;
        const char* label;
        int kind;
    } cases[] = {
        {base::SystemPracy::Tydzien, QDate(2026, 5, 3), "zamowienia", "TYGODNIOWE", 0},
        {base::SystemPracy::Weekend, QDate(2026, 5, 3), "zamow_week", "WEEKEND`OWE", 1},
        {base::SystemPracy::Dzien, QDate(2026, 5, 4), "zamowienia1", "Poniedziałek", 2},
        {base::SystemPracy::Dzien, QDate(2026, 5, 5), "zamowienia2", "Wtorek", 3},
        {base::SystemPracy::Dzien, QDate(2026, 5, 6), "zamowienia3", "Środa", 4},
        {base::SystemPracy::Dzien, QDate(2026, 5, 7), "zamowienia4", "Czwartek", 5},
        {base::SystemPracy::Dzien, QDate(2026, 5, 8), "zamowienia5", "Piątek", 6},
        {base::SystemPracy::Dzien, QDate(2026, 5, 9), "zamowienia6", "Sobota", 7},
        {base::SystemPracy::Dzien, QDate(2026, 5, 3), "zamowienia7", "Niedziela", 8},
    };
    for (const auto& c : cases) {
        s.system = c.system;
        s.dataPracy = c.date;
        base::DzienTygodnia(s);
        base::ZmienSystemPracy(s);
        const OrderSet set = orderSetInUse(s);
        EXPECT_EQ(set.table, QLatin1String(c.table)) << c.date.toString().toStdString();
        EXPECT_EQ(set.label, QString::fromUtf8(c.label));
        EXPECT_EQ(set.kind, c.kind);
        EXPECT_EQ(set.kind, base::orderListKind(s));
        ASSERT_TRUE(orderSetOfKind(c.kind));
        EXPECT_EQ(orderSetOfKind(c.kind)->table, set.table);
    }
    EXPECT_FALSE(orderSetOfTable(QStringLiteral("kontrah")));
}

TEST_F(StandingOrdersTest, TheScreenListsEachContractorOnceWithItsFilters) {
    const OrderSet set = weekly();
    const std::vector<ContractorOrder> all = listContractors(set, {});
    ASSERT_EQ(numbers(all), (QList<qint64>{10001, 10002}));
    EXPECT_TRUE(all[0].accepted());
    EXPECT_EQ(all[0].dd, QStringLiteral("FA"));
    EXPECT_EQ(all[1].trasy, (std::array<int, 6>{1, 0, 0, 0, 0, 12}));

    const struct {
        OrderFilter filter;
        QList<qint64> shown;
    } cases[] = {
        {{QStringLiteral("12"), {}, {}}, {10002}},
        {{QStringLiteral(" 2 "), {}, {}}, {10001}},
        {{QStringLiteral("1"), {}, {}}, {10001, 10002}},
        {{QStringLiteral("7"), {}, {}}, {}},
        {{{}, QStringLiteral("kle"), {}}, {10001}},  // contains, case ignored
        {{{}, QStringLiteral("   "), {}}, {10001, 10002}},
        {{{}, QStringLiteral("%"), {}}, {}},  // typed characters are taken literally
        {{{}, {}, QStringLiteral("_")}, {}},
        {{{}, {}, QStringLiteral("ro")}, {10002}},
        {{{}, {}, QStringLiteral("BU")}, {10001, 10002}},
        {{QStringLiteral("2"), {}, QStringLiteral("RO")}, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(numbers(listContractors(set, c.filter)), c.shown)
            << c.filter.trasa.toStdString() << "|" << c.filter.kontrahent.toStdString() << "|" << c.filter.wyrob.toStdString();

    // The screen lists a line of a deleted product without code; the contractor's own order
    // form leaves it out. Sorted by code or by name as the configuration says.
    EXPECT_EQ(productsOf(productQuery(set, 10002, false), 10002),
              (QStringList{QStringLiteral("20009/"), QStringLiteral("20002/BU02"), QStringLiteral("20003/RO03")}));
    EXPECT_EQ(productsOf(contractorLinesQuery(set, 10002, true), 10002),
              (QStringList{QStringLiteral("20002/BU02"), QStringLiteral("20003/RO03")}));
    EXPECT_EQ(productsOf(contractorLinesQuery(set, 10001, true), 10001),
              (QStringList{QStringLiteral("20002/BU02"), QStringLiteral("20001/CH01")}));
    EXPECT_EQ(productsOf(contractorLinesQuery(set, 10001, false), 10001),
              (QStringList{QStringLiteral("20002/BU02"), QStringLiteral("20001/CH01")}));
}

TEST_F(StandingOrdersTest, AcceptanceTogglesOnEveryRowOfTheContractor) {
    const OrderSet set = weekly();
    EXPECT_FALSE(toggleAcceptance(set, 10001));
    EXPECT_EQ(count(kWeekly, QStringLiteral("nr_kontrah = 10001 AND akc = ''")), 2);
    EXPECT_TRUE(toggleAcceptance(set, 10002));
    EXPECT_EQ(count(kWeekly, QStringLiteral("nr_kontrah = 10002 AND akc = 'T'")), 3);
    // Anything but "T" counts as not accepted.
    store::exec(QStringLiteral("UPDATE tarn.zamowienia SET akc = 'N' WHERE nr_kontrah = 10001"));
    EXPECT_TRUE(toggleAcceptance(set, 10001));
    clearAcceptance(set);
    EXPECT_EQ(count(kWeekly, QStringLiteral("akc = 'T'")), 0);
    EXPECT_EQ(count(QStringLiteral("zamowienia3")), 1);  // other sets untouched
}

TEST_F(StandingOrdersTest, LinesOfAContractor) {
    const OrderSet set = weekly();
    EXPECT_TRUE(hasOrder(set, 10001));
    EXPECT_FALSE(hasOrder(set, 10003));
    try {
        addLine(set, 10001, {QStringLiteral("20001"), {1, 1, 1, 1, 1, 1}});
        ADD_FAILURE() << "the same product twice";
    } catch (const store::Refusal& r) {
        EXPECT_EQ(r.message(), QString::fromUtf8(kMsgPozycjaIstnieje));
    }
    // A new line takes the contractor-level values of the contractor's rows.
    addLine(set, 10001, {QStringLiteral("20003"), {1, 2, 3, 4, 5, 6.5}});
    EXPECT_EQ(numbers(listContractors(set, {})).size(), 2);
    EXPECT_EQ(count(kWeekly, QStringLiteral("nr_kontrah = 10001 AND akc = 'T' AND dd = 'FA' AND t1 = 1 AND t2 = 2")), 3);
    const auto line = loadLine(set, 10001, QStringLiteral("20003"));
    ASSERT_TRUE(line);
    EXPECT_EQ(line->ilosc, (std::array<double, 6>{1, 2, 3, 4, 5, 6.5}));
    changeLine(set, 10001, {QStringLiteral("20003"), {0, 0, 0, 0, 0, 9}});
    EXPECT_DOUBLE_EQ(loadLine(set, 10001, QStringLiteral("20003"))->ilosc[5], 9);

    // The contractor-level save writes routes and document kind on all its rows.
    saveContractorValues(set, 10001, {4, 0, 0, 0, 0, 5}, documentKindOf(QStringLiteral("Paragon")));
    EXPECT_EQ(count(kWeekly, QStringLiteral("nr_kontrah = 10001 AND t1 = 4 AND t6 = 5 AND dd = 'PA'")), 3);
    EXPECT_EQ(count(kWeekly, QStringLiteral("nr_kontrah = 10002 AND t1 = 1")), 3);

    deleteLine(set, 10001, QStringLiteral("20003"));
    EXPECT_EQ(count(kWeekly, QStringLiteral("nr_kontrah = 10001")), 2);
    deleteAllLines(set, 10001);
    EXPECT_FALSE(hasOrder(set, 10001));
    EXPECT_EQ(count(kWeekly), 3);
}

TEST_F(StandingOrdersTest, SeveralLinesAreAddedWholeOrNotAtAll) {
    const OrderSet set = weekly();
    const OrderLine fresh{QStringLiteral("20003"), {1, 0, 0, 0, 0, 2}};
    // A product already on the order, or named twice, refuses the batch: nothing is written.
    for (const std::vector<OrderLine>& refused :
         {std::vector<OrderLine>{fresh, {QStringLiteral("20001"), {5, 0, 0, 0, 0, 0}}}, std::vector<OrderLine>{fresh, fresh}}) {
        EXPECT_THROW(addLines(set, 10001, refused), store::Refusal);
        EXPECT_EQ(count(kWeekly, QStringLiteral("nr_kontrah = 10001")), 2);
    }
    // Every new row takes the contractor-level values of the contractor's rows...
    addLines(set, 10001, {fresh, {QStringLiteral("20004"), {3, 0, 0, 0, 0, 0}}});
    EXPECT_EQ(count(kWeekly, QStringLiteral("nr_kontrah = 10001 AND akc = 'T' AND dd = 'FA' AND t1 = 1 AND t2 = 2")), 4);
    EXPECT_EQ(loadLine(set, 10001, QStringLiteral("20003"))->ilosc, fresh.ilosc);
    // ...and a contractor without rows starts with none.
    addLines(set, 10003, {fresh});
    EXPECT_EQ(count(kWeekly, QStringLiteral("nr_kontrah = 10003 AND akc = '' AND dd = '' AND t1 + t2 + t3 + t4 + t5 + t6 = 0")), 1);
}

TEST_F(StandingOrdersTest, CopyingReplacesTheTargetWholeInOneTransaction) {
    const OrderSet source = weekly();
    const OrderSet tuesday = *orderSetOfTable(QStringLiteral("zamowienia2"));
    const OrderSet wednesday = *orderSetOfTable(QStringLiteral("zamowienia3"));
    EXPECT_TRUE(sameOrderSet(QStringLiteral("Wtorek"), QStringLiteral("WTOREK")));
    EXPECT_THROW(copyOrderSet(tuesday, tuesday, false), store::Refusal);

    copyOrderSet(source, wednesday, false);
    EXPECT_EQ(count(QStringLiteral("zamowienia3")), 5);
    EXPECT_EQ(count(QStringLiteral("zamowienia3"), QStringLiteral("nr_kontrah = 10003")), 0);  // the old orders are gone
    EXPECT_EQ(count(QStringLiteral("zamowienia3"), QStringLiteral("akc = '' AND dd = ''")), 5);
    EXPECT_EQ(count(QStringLiteral("zamowienia3"), QStringLiteral("nr_kontrah = 10002 AND nr_towaru = '20002' "
                                                                  "AND ilosc = 12.5 AND k2 = 7 AND k6 = 4 AND t6 = 12")),
              1);
    copyOrderSet(source, tuesday, true);
    EXPECT_EQ(count(QStringLiteral("zamowienia2"), QStringLiteral("akc = 'T' AND dd = ''")), 5);
    EXPECT_EQ(count(kWeekly, QStringLiteral("dd = 'FA'")), 2);  // the source is left as it was

    // A copy that fails leaves the target as it was, not empty.
    store::exec(QStringLiteral("CREATE TEMP TRIGGER fail_copy BEFORE INSERT ON tarn.zamowienia3 WHEN NEW.nr_kontrah = 10002 "
                               "BEGIN SELECT RAISE(ABORT, 'awaria'); END"));
    store::exec(QStringLiteral("DELETE FROM tarn.zamowienia WHERE nr_kontrah = 10001"));
    EXPECT_THROW(copyOrderSet(source, wednesday, true), store::DbError);
    EXPECT_EQ(count(QStringLiteral("zamowienia3")), 5);
    EXPECT_EQ(count(QStringLiteral("zamowienia3"), QStringLiteral("nr_kontrah = 10001")), 2);
}

class OrderPrintoutsTest : public StandingOrdersTest {
protected:
    void SetUp() override {
        StandingOrdersTest::SetUp();
        base::SprawdzKonfigPrn({});
        setKonfig("nk1", 27);
        setKonfig("nk2", 64);
        for (const print::Scheme& s : print::readSchemes())
            if (s.nazwa == QStringLiteral("IGŁOWA - OKI")) oki_ = s;
    }
    OrderPrintRequest request(bool onlyAccepted = false, const OrderFilter& filter = {}) const {
        return {weekly(), filter, onlyAccepted, QDate(2026, 5, 4)};
    }
    print::PrintJob job(int kind) const { return {oki_, kind, 1, 1, print::pathOfKind(kind)}; }
    print::Scheme oki_;
};

TEST_F(OrderPrintoutsTest, DetailedMatchesTheExpectedFile) {
    EXPECT_EQ(print::fileOfKind(kKindOrdersDetailed), QStringLiteral("zamow1.txt"));
    ordersProducer(true, request())(job(kKindOrdersDetailed));
    compareLines(printedLines(print::pathOfKind(kKindOrdersDetailed)), expectedLines(QStringLiteral("orders/zamow1.txt")));
}

TEST_F(OrderPrintoutsTest, SummaryCountsOnlyCoursesWithARouteAndPositiveQuantities) {
    EXPECT_EQ(print::fileOfKind(kKindOrdersSummary), QStringLiteral("zamow2.txt"));
    ordersProducer(false, request())(job(kKindOrdersSummary));
    compareLines(printedLines(print::pathOfKind(kKindOrdersSummary)), expectedLines(QStringLiteral("orders/zamow2.txt")));
    // One scratch row per product line, course and route with a quantity above 0.
    EXPECT_EQ(store::scalar(QStringLiteral("SELECT COUNT(*) FROM tarntmp.zamowienia_tmp")).toInt(), 7);
    EXPECT_EQ(store::scalar(QStringLiteral("SELECT COUNT(*) FROM tarntmp.zamowienia_tmp WHERE ilosc <= 0 OR t1 <= 0")).toInt(), 0);
}

TEST_F(OrderPrintoutsTest, OnlyAcceptedLeavesOutTheOthersAndTheScreenFiltersApply) {
    ordersProducer(false, request(true))(job(kKindOrdersSummary));
    compareLines(printedLines(print::pathOfKind(kKindOrdersSummary)), expectedLines(QStringLiteral("orders/zamow2_akc.txt")));
    // The screen's filters choose the contractors too: route 12 is Żabka's only.
    ordersProducer(true, request(false, {QStringLiteral("12"), {}, {}}))(job(kKindOrdersDetailed));
    const QStringList lines = printedLines(print::pathOfKind(kKindOrdersDetailed));
    EXPECT_EQ(lines.filter(QStringLiteral("|K. 1|")).size(), 1);
    EXPECT_EQ(lines.filter(QStringLiteral("Żabka Rynek")).size(), 1);
    EXPECT_EQ(quantityText(0), QStringLiteral("0"));
    EXPECT_EQ(quantityText(12.5), QStringLiteral("12.5"));
    EXPECT_EQ(quantityText(100), QStringLiteral("100"));
}

}  // namespace
