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

using namespace Qt::StringLiterals;

using namespace orders;
using orders_test::OrdersTest;
using test_support::compareLines;
using test_support::expectedLines;
using test_support::printedLines;

namespace {

const QString kWeekly = u"zamowienia"_s;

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
        addContractor(10001, u"SKLEP1"_s, u"Sklep Pod Lipą"_s, u"ul. Długa 5"_s);
        addContractor(10002, u"ZABKA"_s, u"Żabka Rynek"_s);
        addContractor(10003, u"PIEK"_s, u"Piekarnia - sklep firmowy"_s, {}, 0);
        addProduct(u"20001"_s, u"CH01"_s, u"Chleb zwykły 500g"_s);
        addProduct(u"20002"_s, u"BU02"_s, u"Bułka kajzerka"_s);
        addProduct(u"20003"_s, u"RO03"_s, u"Rogal świętomarciński z nadzieniem makowym XL"_s);
        addOrder(kWeekly, 10001, u"20002"_s, {20, 0, 3, 0, 0, 0}, {1, 2, 0, 0, 0, 0}, u"T"_s, u"FA"_s);
        addOrder(kWeekly, 10001, u"20001"_s, {10, 5, 0, 0, 0, 0}, {1, 2, 0, 0, 0, 0}, u"T"_s, u"FA"_s);
        addOrder(kWeekly, 10002, u"20003"_s, {0, 0, 0, 0, 0, 6}, {1, 0, 0, 0, 0, 12});
        addOrder(kWeekly, 10002, u"20009"_s, {2, 0, 0, 0, 0, 0}, {1, 0, 0, 0, 0, 12});
        addOrder(kWeekly, 10002, u"20002"_s, {12.5, 7, 0, 0, 0, 4}, {1, 0, 0, 0, 0, 12});
        addOrder(u"zamowienia3"_s, 10003, u"20001"_s, {40, 0, 0, 0, 0, 0}, {3, 0, 0, 0, 0, 0});
    }
    QStringList productsOf(const ListQuery& q, qint64 k) const {
        QVariantMap params = q.params;
        params.insert(u":k"_s, k);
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
    EXPECT_FALSE(orderSetOfTable(u"kontrah"_s));
}

TEST_F(StandingOrdersTest, TheScreenListsEachContractorOnceWithItsFilters) {
    const OrderSet set = weekly();
    const std::vector<ContractorOrder> all = listContractors(set, {});
    ASSERT_EQ(numbers(all), (QList<qint64>{10001, 10002}));
    EXPECT_TRUE(all[0].accepted());
    EXPECT_EQ(all[0].dd, u"FA"_s);
    EXPECT_EQ(all[1].trasy, (std::array<int, 6>{1, 0, 0, 0, 0, 12}));

    const struct {
        OrderFilter filter;
        QList<qint64> shown;
    } cases[] = {
        {{u"12"_s, {}, {}}, {10002}},
        {{u" 2 "_s, {}, {}}, {10001}},
        {{u"1"_s, {}, {}}, {10001, 10002}},
        {{u"7"_s, {}, {}}, {}},
        {{{}, u"kle"_s, {}}, {10001}},  // contains, case ignored
        {{{}, u"   "_s, {}}, {10001, 10002}},
        {{{}, u"%"_s, {}}, {}},  // typed characters are taken literally
        {{{}, {}, u"_"_s}, {}},
        {{{}, {}, u"ro"_s}, {10002}},
        {{{}, {}, u"BU"_s}, {10001, 10002}},
        {{u"2"_s, {}, u"RO"_s}, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(numbers(listContractors(set, c.filter)), c.shown)
            << c.filter.trasa.toStdString() << "|" << c.filter.kontrahent.toStdString() << "|" << c.filter.wyrob.toStdString();

    // The screen lists a line of a deleted product without code; the contractor's own order
    // form leaves it out. Sorted by code or by name as the configuration says.
    EXPECT_EQ(productsOf(productQuery(set, 10002, false), 10002),
              (QStringList{u"20009/"_s, u"20002/BU02"_s, u"20003/RO03"_s}));
    EXPECT_EQ(productsOf(contractorLinesQuery(set, 10002, true), 10002),
              (QStringList{u"20002/BU02"_s, u"20003/RO03"_s}));
    EXPECT_EQ(productsOf(contractorLinesQuery(set, 10001, true), 10001),
              (QStringList{u"20002/BU02"_s, u"20001/CH01"_s}));
    EXPECT_EQ(productsOf(contractorLinesQuery(set, 10001, false), 10001),
              (QStringList{u"20002/BU02"_s, u"20001/CH01"_s}));
}

TEST_F(StandingOrdersTest, AcceptanceTogglesOnEveryRowOfTheContractor) {
    const OrderSet set = weekly();
    EXPECT_FALSE(toggleAcceptance(set, 10001));
    EXPECT_EQ(count(kWeekly, u"nr_kontrah = 10001 AND akc = ''"_s), 2);
    EXPECT_TRUE(toggleAcceptance(set, 10002));
    EXPECT_EQ(count(kWeekly, u"nr_kontrah = 10002 AND akc = 'T'"_s), 3);
    // Anything but "T" counts as not accepted.
    store::exec(u"UPDATE tarn.zamowienia SET akc = 'N' WHERE nr_kontrah = 10001"_s);
    EXPECT_TRUE(toggleAcceptance(set, 10001));
    clearAcceptance(set);
    EXPECT_EQ(count(kWeekly, u"akc = 'T'"_s), 0);
    EXPECT_EQ(count(u"zamowienia3"_s), 1);  // other sets untouched
}

TEST_F(StandingOrdersTest, LinesOfAContractor) {
    const OrderSet set = weekly();
    EXPECT_TRUE(hasOrder(set, 10001));
    EXPECT_FALSE(hasOrder(set, 10003));
    try {
        addLine(set, 10001, {u"20001"_s, {1, 1, 1, 1, 1, 1}});
        ADD_FAILURE() << "the same product twice";
    } catch (const store::Refusal& r) {
        EXPECT_EQ(r.message(), QString::fromUtf8(kMsgPozycjaIstnieje));
    }
    // A new line takes the contractor-level values of the contractor's rows.
    addLine(set, 10001, {u"20003"_s, {1, 2, 3, 4, 5, 6.5}});
    EXPECT_EQ(numbers(listContractors(set, {})).size(), 2);
    EXPECT_EQ(count(kWeekly, u"nr_kontrah = 10001 AND akc = 'T' AND dd = 'FA' AND t1 = 1 AND t2 = 2"_s), 3);
    const auto line = loadLine(set, 10001, u"20003"_s);
    ASSERT_TRUE(line);
    EXPECT_EQ(line->ilosc, (std::array<double, 6>{1, 2, 3, 4, 5, 6.5}));
    changeLine(set, 10001, {u"20003"_s, {0, 0, 0, 0, 0, 9}});
    EXPECT_DOUBLE_EQ(loadLine(set, 10001, u"20003"_s)->ilosc[5], 9);

    // The contractor-level save writes routes and document kind on all its rows.
    saveContractorValues(set, 10001, {4, 0, 0, 0, 0, 5}, documentKindOf(u"Paragon"_s));
    EXPECT_EQ(count(kWeekly, u"nr_kontrah = 10001 AND t1 = 4 AND t6 = 5 AND dd = 'PA'"_s), 3);
    EXPECT_EQ(count(kWeekly, u"nr_kontrah = 10002 AND t1 = 1"_s), 3);

    deleteLine(set, 10001, u"20003"_s);
    EXPECT_EQ(count(kWeekly, u"nr_kontrah = 10001"_s), 2);
    deleteAllLines(set, 10001);
    EXPECT_FALSE(hasOrder(set, 10001));
    EXPECT_EQ(count(kWeekly), 3);
}

TEST_F(StandingOrdersTest, SeveralLinesAreAddedWholeOrNotAtAll) {
    const OrderSet set = weekly();
    const OrderLine fresh{u"20003"_s, {1, 0, 0, 0, 0, 2}};
    // A product already on the order, or named twice, refuses the batch: nothing is written.
    for (const std::vector<OrderLine>& refused :
         {std::vector<OrderLine>{fresh, {u"20001"_s, {5, 0, 0, 0, 0, 0}}}, std::vector<OrderLine>{fresh, fresh}}) {
        EXPECT_THROW(addLines(set, 10001, refused), store::Refusal);
        EXPECT_EQ(count(kWeekly, u"nr_kontrah = 10001"_s), 2);
    }
    // Every new row takes the contractor-level values of the contractor's rows...
    addLines(set, 10001, {fresh, {u"20004"_s, {3, 0, 0, 0, 0, 0}}});
    EXPECT_EQ(count(kWeekly, u"nr_kontrah = 10001 AND akc = 'T' AND dd = 'FA' AND t1 = 1 AND t2 = 2"_s), 4);
    EXPECT_EQ(loadLine(set, 10001, u"20003"_s)->ilosc, fresh.ilosc);
    // ...and a contractor without rows starts with none.
    addLines(set, 10003, {fresh});
    EXPECT_EQ(count(kWeekly, u"nr_kontrah = 10003 AND akc = '' AND dd = '' AND t1 + t2 + t3 + t4 + t5 + t6 = 0"_s), 1);
}

TEST_F(StandingOrdersTest, CopyingReplacesTheTargetWholeInOneTransaction) {
    const OrderSet source = weekly();
    const OrderSet tuesday = *orderSetOfTable(u"zamowienia2"_s);
    const OrderSet wednesday = *orderSetOfTable(u"zamowienia3"_s);
    EXPECT_TRUE(sameOrderSet(u"Wtorek"_s, u"WTOREK"_s));
    EXPECT_THROW(copyOrderSet(tuesday, tuesday, false), store::Refusal);

    copyOrderSet(source, wednesday, false);
    EXPECT_EQ(count(u"zamowienia3"_s), 5);
    EXPECT_EQ(count(u"zamowienia3"_s, u"nr_kontrah = 10003"_s), 0);  // the old orders are gone
    EXPECT_EQ(count(u"zamowienia3"_s, u"akc = '' AND dd = ''"_s), 5);
    EXPECT_EQ(count(u"zamowienia3"_s, u"nr_kontrah = 10002 AND nr_towaru = '20002' "
                                                                  "AND ilosc = 12.5 AND k2 = 7 AND k6 = 4 AND t6 = 12"_s),
              1);
    copyOrderSet(source, tuesday, true);
    EXPECT_EQ(count(u"zamowienia2"_s, u"akc = 'T' AND dd = ''"_s), 5);
    EXPECT_EQ(count(kWeekly, u"dd = 'FA'"_s), 2);  // the source is left as it was

    // A copy that fails leaves the target as it was, not empty.
    store::exec(u"CREATE TEMP TRIGGER fail_copy BEFORE INSERT ON tarn.zamowienia3 WHEN NEW.nr_kontrah = 10002 "
                               "BEGIN SELECT RAISE(ABORT, 'awaria'); END"_s);
    store::exec(u"DELETE FROM tarn.zamowienia WHERE nr_kontrah = 10001"_s);
    EXPECT_THROW(copyOrderSet(source, wednesday, true), store::DbError);
    EXPECT_EQ(count(u"zamowienia3"_s), 5);
    EXPECT_EQ(count(u"zamowienia3"_s, u"nr_kontrah = 10001"_s), 2);
}

class OrderPrintoutsTest : public StandingOrdersTest {
protected:
    void SetUp() override {
        StandingOrdersTest::SetUp();
        base::SprawdzKonfigPrn({});
        setKonfig("nk1", 27);
        setKonfig("nk2", 64);
        for (const print::Scheme& s : print::readSchemes())
            if (s.nazwa == u"IGŁOWA - OKI"_s) oki_ = s;
    }
    OrderPrintRequest request(bool onlyAccepted = false, const OrderFilter& filter = {}) const {
        return {weekly(), filter, onlyAccepted, QDate(2026, 5, 4)};
    }
    print::PrintJob job(int kind) const { return {oki_, kind, 1, 1, print::pathOfKind(kind)}; }
    print::Scheme oki_;
};

TEST_F(OrderPrintoutsTest, DetailedMatchesTheExpectedFile) {
    EXPECT_EQ(print::fileOfKind(kKindOrdersDetailed), u"zamow1.txt"_s);
    ordersProducer(true, request())(job(kKindOrdersDetailed));
    compareLines(printedLines(print::pathOfKind(kKindOrdersDetailed)), expectedLines(u"orders/zamow1.txt"_s));
}

TEST_F(OrderPrintoutsTest, SummaryCountsOnlyCoursesWithARouteAndPositiveQuantities) {
    EXPECT_EQ(print::fileOfKind(kKindOrdersSummary), u"zamow2.txt"_s);
    ordersProducer(false, request())(job(kKindOrdersSummary));
    compareLines(printedLines(print::pathOfKind(kKindOrdersSummary)), expectedLines(u"orders/zamow2.txt"_s));
    // One scratch row per product line, course and route with a quantity above 0.
    EXPECT_EQ(store::scalar(u"SELECT COUNT(*) FROM tarntmp.zamowienia_tmp"_s).toInt(), 7);
    EXPECT_EQ(store::scalar(u"SELECT COUNT(*) FROM tarntmp.zamowienia_tmp WHERE ilosc <= 0 OR t1 <= 0"_s).toInt(), 0);
}

TEST_F(OrderPrintoutsTest, OnlyAcceptedLeavesOutTheOthersAndTheScreenFiltersApply) {
    ordersProducer(false, request(true))(job(kKindOrdersSummary));
    compareLines(printedLines(print::pathOfKind(kKindOrdersSummary)), expectedLines(u"orders/zamow2_akc.txt"_s));
    // The screen's filters choose the contractors too: route 12 is Żabka's only.
    ordersProducer(true, request(false, {u"12"_s, {}, {}}))(job(kKindOrdersDetailed));
    const QStringList lines = printedLines(print::pathOfKind(kKindOrdersDetailed));
    EXPECT_EQ(lines.filter(u"|K. 1|"_s).size(), 1);
    EXPECT_EQ(lines.filter(u"Żabka Rynek"_s).size(), 1);
    EXPECT_EQ(quantityText(0), u"0"_s);
    EXPECT_EQ(quantityText(12.5), u"12.5"_s);
    EXPECT_EQ(quantityText(100), u"100"_s);
}

}  // namespace
