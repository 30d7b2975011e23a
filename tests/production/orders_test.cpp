// The new production order: the imports of demand, the gathering into products, the
// semi-product proposal and the linked semi-product order saved with the main one.
#include "base/numbering.h"
#include "production/imports.h"
#include "production/orders.h"
#include "production_fixture.h"
#include "store/aliases.h"
#include "store/errors.h"
#include "store/other_year.h"
#include "store/paths.h"

#include <QDir>

using namespace Qt::StringLiterals;
using namespace production;
using namespace production_test;

namespace {

QStringList texts(const std::vector<DemandRow>& rows) {
    QStringList out;
    for (const DemandRow& r : rows) out << u"%1=%2"_s.arg(r.indeks).arg(r.ilosc);
    return out;
}

class ImportsTest : public ProductionTest {
protected:
    void SetUp() override {
        ProductionTest::SetUp();
        // Standing orders: two contractors' lines with quantities for courses 1 and 2.
        auto order = [](const char* towar, double ilosc, double k2, int t1, int t2, const char* akc) {
            test_support::insertRow(u"zamowienia"_s, {{u"nr_kontrah"_s, 1}, {u"nr_towaru"_s, QLatin1String(towar)},
                                                      {u"ilosc"_s, ilosc}, {u"k2"_s, k2}, {u"t1"_s, t1},
                                                      {u"t2"_s, t2}, {u"akc"_s, QLatin1String(akc)}});
        };
        order("00001", 10, 4, 1, 2, "T");
        order("00002", 0, 6, 1, 0, "T");  // course 2 without a route
        order("00003", 7, 7, 1, 2, "N");  // not accepted
        // Routes of the day: 1 in the morning, 2 at night; notes on them, approved or not.
        test_support::insertRow(u"trasy"_s, {{u"numer"_s, 1}, {u"data"_s, u"2026-03-16"_s}, {u"zmiana"_s, 1}});
        test_support::insertRow(u"trasy"_s, {{u"numer"_s, 2}, {u"data"_s, u"2026-03-16"_s}, {u"zmiana"_s, 3}});
        auto note = [](int numer, const char* data, int trasa, int zatwierdz, const char* towar, double ilosc) {
            test_support::insertRow(u"dok_dowod"_s, {{u"numer"_s, numer}, {u"data"_s, QLatin1String(data)},
                                                     {u"trasa"_s, trasa}, {u"zatwierdz"_s, zatwierdz}});
            test_support::insertRow(u"poz_dowod"_s, {{u"nr_dowodu"_s, numer}, {u"nr_wyrobu"_s, QLatin1String(towar)},
                                                     {u"ilosc"_s, ilosc}});
        };
        note(1, "2026-03-16", 1, 0, "00001", 5);
        note(2, "2026-03-16", 2, 0, "00002", 8);
        note(3, "2026-03-16", 1, 1, "00003", 9);   // approved
        note(4, "2026-03-15", 1, 0, "00004", 11);  // another day
        // Invoice 1 and correction 1 share the number; each takes only the lines of its kind.
        auto invoice = [](int numer, const char* korekta, const char* data) {
            test_support::insertRow(u"dok_fakt"_s, {{u"numer"_s, numer}, {u"korekta"_s, QLatin1String(korekta)},
                                                    {u"data_w"_s, QLatin1String(data)}});
        };
        auto invoiceLine = [](int nr, const char* korekta, const char* towar, double ilosc) {
            test_support::insertRow(u"poz_fakt"_s, {{u"nr_fa"_s, nr}, {u"korekta"_s, QLatin1String(korekta)},
                                                    {u"nr_towar"_s, QLatin1String(towar)}, {u"ilosc"_s, ilosc}});
        };
        invoice(1, "FA", "2026-03-10");
        invoice(2, "FA", "2026-03-20");  // outside the period
        invoiceLine(1, "FA", "00001", 3);
        invoiceLine(1, "KOR", "00005", 2);  // a correction line of a correction not in the period
        invoiceLine(2, "FA", "00002", 4);
        test_support::insertRow(u"dok_ww"_s, {{u"numer"_s, 1}, {u"data_w"_s, u"2026-03-12"_s}});
        test_support::insertRow(u"poz_ww"_s, {{u"numer_d"_s, 1}, {u"indeks_w"_s, u"00003"_s}, {u"ilosc_w"_s, 12}});
    }
};

TEST_F(ImportsTest, EachSourceGivesItsRows) {
    const orders::OrderSet weekly = *orders::orderSetOfTable(u"zamowienia"_s);
    ImportSettings morning2;  // course 2 belongs to the morning shift, course 1 to the night
    morning2.kz = {3, 1, 2, 2, 2, 2};
    ImportSettings routes = morning2;
    routes.trasy = true;
    ImportSettings allMorning;
    const QDate day = kDay, from{2026, 3, 1}, to{2026, 3, 16};
    struct Case {
        const char* what;
        std::vector<DemandRow> rows;
        QStringList expected;
    };
    const Case cases[] = {
        {"morning: course 2 only", fromStandingOrders(weekly, 1, morning2), {u"00001=4"_s, u"00002=6"_s}},
        {"night: course 1 only", fromStandingOrders(weekly, 3, morning2), {u"00001=10"_s}},
        {"morning with routes: course 2 needs its route", fromStandingOrders(weekly, 1, routes), {u"00001=4"_s}},
        {"every course in the morning", fromStandingOrders(weekly, 1, allMorning),
         {u"00001=10"_s, u"00001=4"_s, u"00002=6"_s}},
        {"afternoon: no course", fromStandingOrders(weekly, 2, allMorning), {}},
        {"notes of the day, not approved", fromDeliveryNotes(day, 1, allMorning), {u"00001=5"_s, u"00002=8"_s}},
        {"notes on the morning routes", fromDeliveryNotes(day, 1, routes), {u"00001=5"_s}},
        {"notes on the night routes", fromDeliveryNotes(day, 3, routes), {u"00002=8"_s}},
        {"invoices of the period, lines of their own kind", fromInvoices(from, to), {u"00001=3"_s}},
        {"releases of the period", fromReleases(from, to), {u"00003=12"_s}},
        {"releases of another period", fromReleases(to, to), {}},
    };
    for (const Case& c : cases) EXPECT_EQ(texts(c.rows), c.expected) << c.what;
}

TEST_F(ImportsTest, AnotherCompanysDatabaseIsReadThroughItsAliasAndNeverWritten) {
    // The other company: a copy of this database, whose release then leaves this one.
    const QString dir = store::Paths::companyYearDir(u"INNA"_s, 2026);
    ASSERT_TRUE(QDir().mkpath(dir));
    store::exec(u"VACUUM tarn INTO :plik"_s, {{u":plik"_s, store::databaseFileIn(store::Alias::Tarn, dir)}});
    store::exec(u"DELETE FROM tarn.poz_ww"_s);
    const QDate from{2026, 3, 1}, to{2026, 3, 16};
    EXPECT_EQ(texts(fromReleases(from, to)), QStringList{});
    {
        store::OtherCompany other(dir);
        ASSERT_TRUE(other.exists());
        EXPECT_EQ(texts(fromReleases(from, to, store::OtherCompany::alias())), QStringList{u"00003=12"_s});
        EXPECT_THROW(store::exec(u"DELETE FROM podmiot.poz_ww"_s), store::DbError);
    }
    // Detached with the object; a directory without a database attaches nothing.
    EXPECT_THROW(store::exec(u"SELECT COUNT(*) FROM podmiot.poz_ww"_s), store::DbError);
    EXPECT_FALSE(store::OtherCompany(store::Paths::companyYearDir(u"BRAK"_s, 2026)).exists());
}

// A chocolate bar, milk or cola ordered by a shop is bought, not baked: the import leaves goods
// for resale, packaging and raw materials out of the production order.
TEST_F(ImportsTest, GoodsThatAreNotProducedStayOutOfTheOrder) {
    addProduct({.indeks = u"00001"_s});
    addProduct({.indeks = u"00002"_s, .rodzaj = u"P"_s});
    addProduct({.indeks = u"00003"_s, .rodzaj = u"T"_s});
    addProduct({.indeks = u"00004"_s, .rodzaj = u"O"_s});
    addProduct({.indeks = u"00005"_s, .rodzaj = u"S"_s});
    NewOrder o;
    o.data = kDay;
    o.addImport({{u"00001"_s, 4}, {u"00002"_s, 6}, {u"00003"_s, 10}, {u"00004"_s, 2}, {u"00005"_s, 1}}, false);
    QStringList got;
    for (const EntryLine& l : o.lines) got << l.indeks;
    EXPECT_EQ(got, (QStringList{u"00001"_s, u"00002"_s}));
}

TEST_F(ImportsTest, ImportsGatheredIntoProductsKeptOrReplaced) {
    addProduct({.indeks = u"00001"_s});
    addProduct({.indeks = u"00002"_s});
    NewOrder o;
    o.data = kDay;
    o.addImport({{u"00001"_s, 4}, {u"00002"_s, 6}, {u"00001"_s, 10}, {u"00002"_s, -2}, {u"00009"_s, 0}}, false);
    ASSERT_EQ(o.lines.size(), 2u);
    EXPECT_EQ(o.lines[0].indeks, u"00001"_s);
    EXPECT_EQ(o.lines[0].ilosc, 14);
    EXPECT_EQ(o.lines[0].nazwa, u"Towar 00001"_s);
    EXPECT_EQ(o.lines[0].tkod, u"K00001"_s);
    EXPECT_EQ(o.lines[1].ilosc, 6);  // the negative row is left out of the sum

    o.lines.push_back({u"00002"_s, {}, {}, 100});  // typed by hand: not kept by the next import
    o.addImport({{u"00001"_s, 1}}, true);
    ASSERT_EQ(o.lines.size(), 2u);
    EXPECT_EQ(o.lines[0].ilosc, 15);
    EXPECT_EQ(o.lines[1].ilosc, 6);
    o.addImport({{u"00002"_s, 1}}, false);
    ASSERT_EQ(o.lines.size(), 1u);
    EXPECT_EQ(o.lines[0].indeks, u"00002"_s);
}

class NewOrderTest : public ProductionTest {
protected:
    void SetUp() override {
        ProductionTest::SetUp();
        // A loaf with 10 kg of sourdough per 100 pieces; a roll with a semi-product covered by stock.
        addProduct({.indeks = u"00001"_s, .nr_rec = 1});
        addProduct({.indeks = u"00002"_s, .nr_rec = 2});
        addProduct({.indeks = u"00200"_s, .rodzaj = u"P"_s, .stan = 8});
        addProduct({.indeks = u"00201"_s, .rodzaj = u"P"_s, .stan = 100});
        addRecipe(1, 40);
        addLine({.nr_rec = 1, .nr_sur = u"00200"_s, .ilosc = 10, .ile_dod = 100, .polprodukt = true});
        addRecipe(2, 40);
        addLine({.nr_rec = 2, .nr_sur = u"00201"_s, .ilosc = 1, .ile_dod = 100, .polprodukt = true});
        test_support::setCounter("prd", 7);
    }
};

TEST_F(NewOrderTest, SemiProductOrderTakesNAndTheMainOrderNPlusOne) {
    NewOrder o;
    o.data = kDay;
    o.zmiana = 3;
    o.lines = {{u"00001"_s, u"K00001"_s, u"Chleb"_s, 250}, {u"00002"_s, u"K00002"_s, u"Bułka"_s, 50}};
    const auto proposal = semiProductProposal(o.lines);
    ASSERT_EQ(proposal.size(), 1u);  // 00201: 0.5 needed, 100 in stock
    EXPECT_EQ(proposal[0].nr_sur, u"00200"_s);
    EXPECT_DOUBLE_EQ(proposal[0].stan, 8);
    EXPECT_DOUBLE_EQ(proposal[0].ilosc, 17);

    o.semiData = kDay.addDays(-1);  // the semi-product order keeps its own date, follows the shift
    const SavedOrder s = saveNewOrder(o, kDay, QTime(6, 5, 4));
    EXPECT_EQ(s.semiNumer, 7);
    EXPECT_EQ(s.numer, 8);
    EXPECT_EQ(test_support::counter("prd"), 9);
    const OrderHeader main = *loadOrder(8), semi = *loadOrder(7);
    EXPECT_EQ(main.ident, u""_s);
    EXPECT_EQ(main.czas, u"06:05:04"_s);
    EXPECT_EQ(main.rok, 2026);
    EXPECT_EQ(main.zmiana, 3);
    EXPECT_EQ(semi.ident, u"ZP nr: 8"_s);
    EXPECT_EQ(semi.data, kDay.addDays(-1));
    EXPECT_EQ(semi.zmiana, 3);
    ASSERT_EQ(loadLines(7).size(), 1u);
    EXPECT_EQ(loadLines(7)[0].indeks, u"00200"_s);
    EXPECT_DOUBLE_EQ(loadLines(7)[0].ilosc, 17);
    EXPECT_EQ(loadLines(8).size(), 2u);
}

TEST_F(NewOrderTest, OrderWithoutSemiProductsTakesN) {
    test_support::setCounter("prd", 123456789);
    NewOrder o;
    o.data = kDay;
    o.lines = {{u"00001"_s, {}, {}, 80}};  // 8 kg needed, 8 in stock
    EXPECT_TRUE(semiProductProposal(o.lines).empty());
    EXPECT_EQ(saveNewOrder(o, kDay).numer, 123456789);
    EXPECT_EQ(saveNewOrder(NewOrder{.data = kDay}, kDay).numer, 123456790);  // an order without lines too

    // A long parent number is kept whole in the ident.
    o.lines[0].ilosc = 1000;
    const SavedOrder s = saveNewOrder(o, kDay);
    EXPECT_EQ(loadOrder(s.semiNumer)->ident, u"ZP nr: 123456792"_s);
}

TEST_F(NewOrderTest, BadInputRefusedAndNothingWritten) {
    struct Case {
        const char* what;
        NewOrder order;
        const char* message;
    };
    const Case cases[] = {
        {"shift 0", {.data = kDay, .zmiana = 0}, kMsgZlaZmiana},
        {"shift 4", {.data = kDay, .zmiana = 4}, kMsgZlaZmiana},
        {"semi-product shift 5", {.data = kDay, .semiZmiana = 5}, kMsgZlaZmiana},
        {"no date", {.data = QDate()}, kMsgZlaData},
        {"negative quantity", {.data = kDay, .lines = {{u"00001"_s, {}, {}, -1}}}, kMsgZlaIlosc},
    };
    for (const Case& c : cases) {
        try {
            saveNewOrder(c.order, kDay);
            ADD_FAILURE() << c.what;
        } catch (const store::Refusal& e) {
            EXPECT_EQ(e.message(), QString::fromUtf8(c.message)) << c.what;
        }
    }
    EXPECT_EQ(test_support::count(u"dok_prd"_s), 0);
    EXPECT_EQ(test_support::counter("prd"), 7);
}

}  // namespace
