// Lot traceability on a small bakery: two lots of flour bought, a sourdough made from the first
// and used in the bread of the same day, rolls made on two days, three customers; and a chain
// without stock control: a curd-cheese lot taken into a cheese mass (a semi-product) used by the
// cheese buns of the same day and of the day after, none of which writes output rows. Traced
// forward from each lot and back from each customer's day, against tables worked out by hand.
#include "production/production_fixture.h"

#include "production/orders.h"
#include "production/stock_update.h"
#include "reports/forms/traceability_form.h"
#include "reports/traceability.h"
#include "support/widgets.h"
#include "ui/lent_forms.h"
#include "ui/report_preview.h"
#include "print/forms/print_dialog.h"
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QPointer>
#include <QRadioButton>
#include <QTest>
#include <QTextDocument>
#include "support/printout.h"
#include "warehouse/purchase.h"
#include "warehouse/stocktaking.h"

using namespace Qt::StringLiterals;
using namespace production_test;

namespace {

const QString kMaka = u"30001"_s;    // flour, lots A (55) and B (100)
const QString kZakwas = u"20010"_s;  // sourdough: 50 of flour per 100
const QString kChleb = u"20001"_s;   // bread: 20 of flour and 10 of sourdough per 100
const QString kBulka = u"20002"_s;   // roll: 30 of flour per 100
// The day after kDay; kDay3 and kDay4 are two and three days after it, the days of the cheese
// chain.
const QDate kDay2 = kDay.addDays(1);
const QString kTwarog = u"30002"_s;  // curd cheese, lots T1 (10) and T2 (10)
const QString kMasa = u"20011"_s;    // "Masa serowa", no stock control: 80 of curd cheese per 100, 2 days
const QString kSerowa = u"20003"_s;  // cheese bun, no stock control: 5 of cheese mass per 100, 1 day
const QDate kDay3 = kDay.addDays(2);
const QDate kDay4 = kDay.addDays(3);

// A bakery built on the production fixture: recipes, lots bought, orders booked into stock,
// deliveries and a stock-taking. Each test traces these data forward or back.
class TraceabilityTest : public ProductionTest {
protected:
    void SetUp() override {
        ProductionTest::SetUp();
        // Sets the purchase counter so the four purchases get positions 17 to 20, the number each
        // expected ZA row starts with.
        store::exec(u"UPDATE tarn.numery SET zakup = 17"_s);
        // 500 is the mill every purchase in buy() comes from; 501 to 503 are the customers.
        test_support::addContractor(500, u"MLYN"_s, u"Młyn Zbożowy"_s);
        test_support::addContractor(501, u"LIPA"_s, u"Sklep Pod Lipą"_s);
        test_support::addContractor(502, u"ROGAL"_s, u"Delikatesy Rogal"_s);
        test_support::addContractor(503, u"SF01"_s, u"Sklep Firmowy nr 1"_s);
        // Flour is a raw material (S) in kg, rounded to 2 places. Sourdough is a semi-product (P)
        // on recipe 10; bread and rolls use recipes 11 and 12.
        addProduct({.indeks = kMaka, .rodzaj = u"S"_s, .zaokragl = 2, .jm = u"kg"_s});
        addProduct({.indeks = kZakwas, .rodzaj = u"P"_s, .nr_rec = 10, .jm = u"kg"_s});
        addProduct({.indeks = kChleb, .nr_rec = 11});
        addProduct({.indeks = kBulka, .nr_rec = 12});
        // Each recipe is for 100 units, so 100 loaves take 20 of flour and 10 of sourdough, and
        // those 10 of sourdough take 5 of flour.
        addRecipe(10, 100);
        addRecipe(11, 100);
        addRecipe(12, 100);
        addLine({.nr_rec = 10, .nr_sur = kMaka, .ilosc = 50});
        addLine({.nr_rec = 11, .nr_sur = kMaka, .ilosc = 20});
        // The sourdough line is marked as a semi-product, so the bread's order uses the sourdough
        // from its own semi order.
        addLine({.nr_rec = 11, .nr_sur = kZakwas, .ilosc = 10, .polprodukt = true});
        addLine({.nr_rec = 12, .nr_sur = kMaka, .ilosc = 30});
        // Lot A's 55 is exactly day 1's need: 5 for the sourdough plus 20 + 30 for bread and
        // rolls. Day 2's 30 for the rolls therefore comes only from lot B.
        buy(u"FV 1/03"_s, u"A"_s, 55);
        buy(u"FV 2/03"_s, u"B"_s, 100);

        // Day 1: the sourdough order (1) and the bread and rolls (2); day 2: rolls (3).
        const production::SavedOrder day1 = order(kDay, {{kChleb, 100}, {kBulka, 100}});
        EXPECT_EQ(day1.semiNumer, 1);
        EXPECT_EQ(day1.numer, 2);
        // The semi-product's order is booked into stock first, then the main order, each on its
        // own day.
        production::updateStock(day1.semiNumer, kDay);
        production::updateStock(day1.numer, kDay);
        const production::SavedOrder day2 = order(kDay2, {{kBulka, 100}});
        EXPECT_EQ(day2.numer, 3);
        production::updateStock(day2.numer, kDay2);

        // Note 101 goes to 501, invoice 7 to 502 on day 2, release 5 to 503. The expected forward
        // rows contain neither invoice 8 nor release 6.
        note(101, kDay, 501, {{kChleb, 40}, {kBulka, 10}});
        invoice(7, kDay2, 502, false, {{kBulka, 20}});
        invoice(8, kDay, 501, true, {{kChleb, 40}});  // made from the notes: not counted again
        release(5, kDay, 503, {{kChleb, 30}});
        release(6, kDay.addDays(2), 503, {{kChleb, 5}});  // past the bread's day of shelf life

        // Lot B counted at 68 where the book says 70: a stock-taking movement of the lot.
        warehouse::Stocktaking inw = warehouse::startStocktaking(warehouse::kSurowce, kDay2);
        warehouse::addStocktakingLine(inw, *warehouse::stocktakingProduct(kMaka), u"B"_s, 70, 68);
        warehouse::saveStocktaking(inw);

        // The cheese chain, no output rows: day 3 the mass (4, 8 of T1) and 200 buns (5); day 4
        // the mass (6, 2 of T1 and 2 of T2) and 100 buns (7), which may also take day 3's mass.
        addProduct({.indeks = kTwarog, .rodzaj = u"S"_s, .zaokragl = 2, .jm = u"kg"_s});
        // Both the mass and the buns have stany NIE. trwalosc 2 lets day 4's buns take the mass
        // made on day 3.
        addProduct({.indeks = kMasa, .rodzaj = u"P"_s, .stany = u"NIE"_s, .nr_rec = 13, .jm = u"kg"_s});
        addProduct({.indeks = kSerowa, .stany = u"NIE"_s, .nr_rec = 14});
        store::exec(u"UPDATE tarn.towary SET trwalosc = 2 WHERE indeks = :i"_s, {{u":i"_s, kMasa}});
        addRecipe(13, 100);
        addRecipe(14, 100);
        // 200 buns take 10 of mass, and these take 8 of curd cheese, all from T1. 100 buns take 5
        // of mass and 4 of curd cheese: the 2 left in T1, then 2 from T2.
        addLine({.nr_rec = 13, .nr_sur = kTwarog, .ilosc = 80});
        addLine({.nr_rec = 14, .nr_sur = kMasa, .ilosc = 5, .polprodukt = true});
        buy(u"FV 3/03"_s, u"T1"_s, 10, kTwarog);
        buy(u"FV 4/03"_s, u"T2"_s, 10, kTwarog);
        // Each day saves one bun order and books its semi order, then its main order. This gives
        // orders 4 and 5 on day 3 and 6 and 7 on day 4.
        for (const auto& [day, buns] : {std::pair{kDay3, 200.0}, std::pair{kDay4, 100.0}}) {
            const production::SavedOrder o = order(day, {{kSerowa, buns}});
            production::updateStock(o.semiNumer, day);
            production::updateStock(o.numer, day);
        }
        note(102, kDay3, 501, {{kSerowa, 150}});
        note(103, kDay4, 502, {{kSerowa, 60}});
        // Release 9 comes a day after day 4, so only order 7's buns reach it; note 103 on day 4 is
        // traced to both 5 and 7.
        release(9, kDay4.addDays(1), 503, {{kSerowa, 10}});  // day 4's buns only
    }

    // Saves a one-line raw-material purchase from contractor 500, dated three days before kDay, at
    // price 2 in VAT group 5. The line carries the given lot and product, flour by default. It is
    // accepted, put into the purchase, then saved.
    static void buy(const QString& numer, const QString& partia, double ilosc, const QString& indeks = kMaka) {
        warehouse::Purchase p;
        p.header.numer = numer;
        p.header.nrKontr = 500;
        p.header.kkod = u"MLYN"_s;
        p.header.nzwKontr = u"Młyn Zbożowy"_s;
        p.header.dataW = p.header.dataR = kDay.addDays(-3);
        p.header.termin = p.header.dataW;
        p.header.typDok = warehouse::typdok::Surowiec;
        warehouse::PurchaseLine l;
        l.indeks = indeks;
        l.nzwTowar = u"Towar "_s + indeks;
        l.ilosc = ilosc;
        l.cena = 2;
        l.grPod = u"5"_s;
        l.jm = u"kg"_s;
        l.partia = partia;
        l.opakowanie = u"dobry"_s;
        l.dataw = kDay.addDays(-3);
        l.rodzaj = u"S"_s;
        warehouse::acceptPosition(l, true);
        p.putLine(l, true);
        warehouse::savePurchase(p, u"anna"_s, kDay.addDays(-3));
    }
    // Saves one order on shift 1 for the day. Each line holds the code, "K" plus the code, a name
    // and a quantity. The result carries the main number and semiNumer.
    static production::SavedOrder order(const QDate& day, const std::vector<std::pair<QString, double>>& lines) {
        production::NewOrder o;
        o.data = day;
        o.zmiana = 1;
        for (const auto& [indeks, ilosc] : lines) o.lines.push_back({indeks, u"K"_s + indeks, u"Towar "_s + indeks, ilosc});
        return production::saveNewOrder(o, day);
    }
    using Lines = std::vector<std::pair<QString, double>>;
    // Writes a note header dated day for contractor k, then its lines with a quantity and a name
    // only.
    static void note(qint64 numer, const QDate& day, qint64 k, const Lines& lines) {
        test_support::insertRow(u"dok_dowod"_s, {{u"numer"_s, numer}, {u"data"_s, day.toString(Qt::ISODate)}, {u"nr_kontr"_s, k},
                                                 {u"nzw_kontr"_s, u"Sklep Pod Lipą"_s}});
        for (const auto& [indeks, ilosc] : lines)
            test_support::insertRow(u"poz_dowod"_s, {{u"nr_dowodu"_s, numer}, {u"nr_wyrobu"_s, indeks},
                                                     {u"nzw_wyrobu"_s, u"Towar "_s + indeks}, {u"ilosc"_s, ilosc}});
    }
    // Writes an FA invoice numbered "numer/2026"; jestdok is 1 when the invoice was made from
    // notes.
    static void invoice(qint64 numer, const QDate& day, qint64 k, bool fromNotes, const Lines& lines) {
        test_support::insertRow(u"dok_fakt"_s, {{u"numer"_s, numer}, {u"korekta"_s, u"FA"_s}, {u"nr_str"_s, u"%1/2026"_s.arg(numer)},
                                                {u"jestdok"_s, fromNotes ? 1 : 0}, {u"nr_kontr"_s, k},
                                                {u"nzw_kontr"_s, u"Delikatesy Rogal"_s}, {u"data_w"_s, day.toString(Qt::ISODate)}});
        for (const auto& [indeks, ilosc] : lines)
            test_support::insertRow(u"poz_fakt"_s, {{u"nr_fa"_s, numer}, {u"korekta"_s, u"FA"_s}, {u"nr_towar"_s, indeks},
                                                    {u"nzw_towar"_s, u"Towar "_s + indeks}, {u"ilosc"_s, ilosc}});
    }
    // Writes a release of the firm's shop with one line per product and quantity.
    static void release(qint64 numer, const QDate& day, qint64 k, const Lines& lines) {
        test_support::insertRow(u"dok_ww"_s, {{u"numer"_s, numer}, {u"kod_k"_s, k}, {u"nazwa_k"_s, u"Sklep Firmowy nr 1"_s},
                                              {u"data_w"_s, day.toString(Qt::ISODate)}});
        for (const auto& [indeks, ilosc] : lines)
            test_support::insertRow(u"poz_ww"_s, {{u"numer_d"_s, numer}, {u"indeks_w"_s, indeks},
                                                  {u"nazwa_w"_s, u"Towar "_s + indeks}, {u"ilosc_w"_s, ilosc}});
    }

    // Flattens a trace into text in a fixed order: purchases (ZA), lot movements, uses (ZP),
    // products made, then deliveries. The comparisons therefore check both the content and its
    // order.
    static QStringList rows(const reports::LotTrace& t) {
        QStringList out;
        for (const auto& p : t.purchases)
            out << u"ZA %1 %2 %3 %4 %5"_s.arg(p.pozycjaR).arg(p.numer, p.dostawca, p.data.toString(Qt::ISODate)).arg(p.ilosc);
        for (const auto& m : t.movements)
            out << u"%1 %2 %3 %4 %5"_s.arg(m.typ, m.nrdok, m.data.toString(Qt::ISODate)).arg(m.ilosc).arg(m.stanpartii);
        for (const auto& u : t.uses)
            out << u"ZP %1 %2 %3 %4 %5 [%6]"_s.arg(u.zlecenie).arg(u.data.toString(Qt::ISODate)).arg(u.zmiana).arg(u.indeks).arg(u.ilosc).arg(u.przez);
        for (const auto& m : t.made)
            out << u"made %1 %2 %3 %4 [%5]"_s.arg(m.zlecenie).arg(m.data.toString(Qt::ISODate), m.indeks).arg(m.ilosc).arg(m.przez);
        // Deliveries use the same text as in the customer checks.
        for (const auto& d : deliveries(t.deliveries)) out << d;
        return out;
    }
    // Each delivery as kind, document, date, contractor, product and quantity, then its orders
    // joined by commas in parentheses; the parentheses are empty when there are none.
    static QStringList deliveries(const std::vector<reports::Delivery>& ds) {
        QStringList out;
        for (const auto& d : ds) {
            QStringList orders;
            for (qint64 o : d.zlecenia) orders << QString::number(o);
            out << u"%1 %2 %3 %4 %5 %6 (%7)"_s.arg(d.rodzaj, d.dokument, d.data.toString(Qt::ISODate)).arg(d.kontrahent).arg(d.indeks).arg(d.ilosc).arg(orders.join(u","_s));
        }
        return out;
    }
};

TEST_F(TraceabilityTest, ForwardFromEachLot) {
    // Flour's lots are listed A then B.
    EXPECT_EQ(reports::lotsOf(kMaka), (QStringList{u"A"_s, u"B"_s}));
    // Order 2's 10 of sourdough shows order 1 in brackets as the path the flour took. Every
    // delivery of day 1 is traced to order 2, and invoice 7's rolls as well.
    EXPECT_EQ(rows(reports::traceLot(kMaka, u"A"_s)),
              (QStringList{
                  u"ZA 17 FV 1/03 Młyn Zbożowy 2026-03-13 55"_s,
                  u"ZP 1 2026-03-16 1 30001 5 []"_s,
                  u"ZP 2 2026-03-16 1 30001 50 []"_s,
                  u"ZP 2 2026-03-16 1 20010 10 [ZP 1: 20010 Towar 20010]"_s,
                  u"made 1 2026-03-16 20010 10 []"_s,
                  u"made 2 2026-03-16 20001 100 [ZP 1: 20010 Towar 20010]"_s,
                  u"made 2 2026-03-16 20002 100 []"_s,
                  u"DD 101 2026-03-16 501 20001 40 (2)"_s,
                  u"DD 101 2026-03-16 501 20002 10 (2)"_s,
                  u"WW 5 2026-03-16 503 20001 30 (2)"_s,
                  u"FV 7/2026 2026-03-17 502 20002 20 (2)"_s,
              }));
    // Lot B: the stock-taking's −2, the 30 taken by order 3, and invoice 7's rolls traced to order
    // 3 only.
    EXPECT_EQ(rows(reports::traceLot(kMaka, u"B"_s)), (QStringList{
                                                           u"ZA 18 FV 2/03 Młyn Zbożowy 2026-03-13 100"_s,
                                                           u"BO 1 2026-03-16 -2 68"_s,
                                                           u"ZP 3 2026-03-17 1 30001 30 []"_s,
                                                           u"made 3 2026-03-17 20002 100 []"_s,
                                                           u"FV 7/2026 2026-03-17 502 20002 20 (3)"_s,
                                                       }));
}

TEST_F(TraceabilityTest, BackFromACustomersDay) {
    const auto lots = [](const reports::CustomerTrace& t) {
        QStringList out;
        for (const auto& r : t.lots)
            out << u"%1 %2 %3 <- ZP %4: %5 %6 %7 [%8]"_s.arg(r.delivery.rodzaj, r.delivery.dokument, r.delivery.indeks).arg(r.zlecenie).arg(r.surowiec, r.partia).arg(r.ilosc).arg(r.przez);
        return out;
    };
    // Customer 502 received invoice 7 on day 2. Its rolls go back to both days' rolls orders, lot
    // A through order 2 and lot B through order 3.
    const reports::CustomerTrace k2 = reports::traceCustomer(502, kDay2);
    EXPECT_EQ(deliveries(k2.received), QStringList{u"FV 7/2026 2026-03-17 502 20002 20 ()"_s});
    EXPECT_EQ(lots(k2), (QStringList{u"FV 7/2026 20002 <- ZP 2: 30001 A 50 []"_s, u"FV 7/2026 20002 <- ZP 3: 30001 B 30 []"_s}));

    // Customer 501's bread goes back through the sourdough's order 1 (5 of lot A) and order 2; its
    // rolls go through order 2. Invoice 8 adds nothing.
    const reports::CustomerTrace k1 = reports::traceCustomer(501, kDay);
    EXPECT_EQ(k1.odbiorca, u"Sklep Pod Lipą"_s);
    EXPECT_EQ(lots(k1), (QStringList{u"DD 101 20001 <- ZP 1: 30001 A 5 [ZP 1: 20010 Towar 20010]"_s,
                                     u"DD 101 20001 <- ZP 2: 30001 A 50 []"_s, u"DD 101 20002 <- ZP 2: 30001 A 50 []"_s}));
    // Nothing received: nothing traced.
    EXPECT_TRUE(reports::traceCustomer(503, kDay2).lots.empty());
}

// The cheese chain writes no output rows: the orders' own lines carry the trace, through the
// mass made on the same day and on the day before.
TEST_F(TraceabilityTest, ThroughASemiProductWithoutStockControlBothWays) {
    // Order 7 takes 5 of mass from order 4, made the day before, and 5 from order 6. That is why
    // day 4's buns and note 103 also reach T1.
    EXPECT_EQ(rows(reports::traceLot(kTwarog, u"T1"_s)),
              (QStringList{
                  u"ZA 19 FV 3/03 Młyn Zbożowy 2026-03-13 10"_s,
                  u"ZP 4 2026-03-18 1 30002 8 []"_s,
                  u"ZP 5 2026-03-18 1 20011 10 [ZP 4: 20011 Towar 20011]"_s,
                  u"ZP 6 2026-03-19 1 30002 2 []"_s,
                  u"ZP 7 2026-03-19 1 20011 5 [ZP 4: 20011 Towar 20011]"_s,
                  u"ZP 7 2026-03-19 1 20011 5 [ZP 6: 20011 Towar 20011]"_s,
                  u"made 4 2026-03-18 20011 10 []"_s,
                  u"made 5 2026-03-18 20003 200 [ZP 4: 20011 Towar 20011]"_s,
                  u"made 7 2026-03-19 20003 100 [ZP 4: 20011 Towar 20011]"_s,
                  u"made 6 2026-03-19 20011 5 []"_s,
                  u"DD 102 2026-03-18 501 20003 150 (5)"_s,
                  u"DD 103 2026-03-19 502 20003 60 (5,7)"_s,
                  u"WW 9 2026-03-20 503 20003 10 (7)"_s,
              }));
    // T2 reaches only day 4's chain, orders 6 and 7, and so only their buns.
    const reports::LotTrace t2 = reports::traceLot(kTwarog, u"T2"_s);
    EXPECT_EQ(rows(t2), (QStringList{
                            u"ZA 20 FV 4/03 Młyn Zbożowy 2026-03-13 10"_s,
                            u"ZP 6 2026-03-19 1 30002 2 []"_s,
                            u"ZP 7 2026-03-19 1 20011 5 [ZP 6: 20011 Towar 20011]"_s,
                            u"made 6 2026-03-19 20011 5 []"_s,
                            u"made 7 2026-03-19 20003 100 [ZP 6: 20011 Towar 20011]"_s,
                            u"DD 103 2026-03-19 502 20003 60 (7)"_s,
                            u"WW 9 2026-03-20 503 20003 10 (7)"_s,
                        }));
    // The summary per customer leads the report.
    QStringList summary;
    // Each customer's line holds the contractor, its documents, the quantity, and the first and
    // last day.
    for (const reports::CustomerSummary& c : t2.customers)
        summary << u"%1 %2 %3 %4 %5"_s.arg(c.kontrahent).arg(c.dokumenty.join(u","_s)).arg(c.ilosc).arg(
                       c.od.toString(Qt::ISODate), c.do_.toString(Qt::ISODate));
    EXPECT_EQ(summary, (QStringList{u"502 DD 103 60 2026-03-19 2026-03-19"_s, u"503 WW 9 10 2026-03-20 2026-03-20"_s}));
    const QString html = reports::lotTraceHtml(t2);
    // In the HTML the customer summary comes before the section on the lot's purchase.
    EXPECT_LT(html.indexOf(u"Odbiorcy - podsumowanie"_s), html.indexOf(u"Zakup partii"_s));

    const auto lots = [](qint64 k, const QDate& day) {
        QStringList out;
        for (const auto& r : reports::traceCustomer(k, day).lots)
            out << u"%1 %2 %3 <- ZP %4: %5 %6 %7 [%8]"_s.arg(r.delivery.rodzaj, r.delivery.dokument, r.delivery.indeks)
                       .arg(r.zlecenie)
                       .arg(r.surowiec, r.partia)
                       .arg(r.ilosc)
                       .arg(r.przez);
        return out;
    };
    // Note 102 of day 3 goes back only to order 4 and its 8 of T1.
    EXPECT_EQ(lots(501, kDay3), QStringList{u"DD 102 20003 <- ZP 4: 30002 T1 8 [ZP 4: 20011 Towar 20011]"_s});
    // Note 103 takes buns of days 3 and 4, so it reaches order 4's T1 and both of order 6's lots.
    EXPECT_EQ(lots(502, kDay4), (QStringList{u"DD 103 20003 <- ZP 4: 30002 T1 8 [ZP 4: 20011 Towar 20011]"_s,
                                             u"DD 103 20003 <- ZP 6: 30002 T1 2 [ZP 6: 20011 Towar 20011]"_s,
                                             u"DD 103 20003 <- ZP 6: 30002 T2 2 [ZP 6: 20011 Towar 20011]"_s}));
    // Release 9 is traced through the same three rows as note 103.
    EXPECT_EQ(lots(503, kDay4.addDays(1)), (QStringList{u"WW 9 20003 <- ZP 4: 30002 T1 8 [ZP 4: 20011 Towar 20011]"_s,
                                                        u"WW 9 20003 <- ZP 6: 30002 T1 2 [ZP 6: 20011 Towar 20011]"_s,
                                                        u"WW 9 20003 <- ZP 6: 30002 T2 2 [ZP 6: 20011 Towar 20011]"_s}));
}

TEST_F(TraceabilityTest, PrintoutNamesTheLotItsCustomersAndTheRule) {
    const QString path = print::pathOfKind(reports::kTraceKind);
    // Prints lot A's trace through the producer with a default scheme into the trace kind's file.
    reports::lotTraceProducer(reports::traceLot(kMaka, u"A"_s))({print::Scheme{}, reports::kTraceKind, 1, 1, path});
    const QStringList lines = test_support::printedLines(path);
    const QString all = lines.join(u"\n"_s);
    EXPECT_TRUE(all.contains(u"Surowiec: 30001 Towar 30001   partia: A"_s)) << all.toStdString();
    // A delivery row prints the document kind, number, date as day-month-year, and the contractor
    // with its name.
    EXPECT_TRUE(all.contains(u"|FV |7/2026      |17-03-2026|502 Delikatesy Rogal"_s)) << all.toStdString();
    EXPECT_TRUE(all.contains(reports::traceRule()));
    // Lot B's HTML names its customer 502.
    EXPECT_TRUE(reports::lotTraceHtml(reports::traceLot(kMaka, u"B"_s)).contains(u"Delikatesy Rogal"_s));
}

TEST_F(TraceabilityTest, TheWindowChoosesALotOrACustomersDayAndShowsTheReport) {
    // Message boxes are answered at once; each text shown is kept in boxes.shown.
    test_support::MessageBoxes boxes(true);
    // The products form is replaced by one that checks for raw materials (kind S) and chooses
    // flour at once. It returns no window.
    ui::lendForm(QString::fromLatin1(ui::lent::kProducts), ui::FormOpener([](const ui::FormRequest& r) {
                     EXPECT_EQ(r.args.value(u"kind"_s).toString(), u"S"_s);
                     r.onChosen(test_support::recordOf({{u"indeks"_s, kMaka}, {u"nazwa"_s, u"Mąka"_s}}));
                     return nullptr;
                 }));
    // The contractors form chooses 502 in the same way.
    ui::lendForm(QString::fromLatin1(ui::lent::kContractors), ui::FormOpener([](const ui::FormRequest& r) {
                     r.onChosen(test_support::recordOf({{u"numer"_s, 502}, {u"nazwa1"_s, u"Delikatesy Rogal"_s}}));
                     return nullptr;
                 }));
    reports::TfSledzeniePartii f;
    f.show();
    test_support::activate(&f);
    QTest::keyClick(&f, Qt::Key_F3);  // nothing chosen yet
    EXPECT_TRUE(boxes.shown.value(0).endsWith(u"Wybierz surowiec i jego partię !!!"_s));
    // F4 chooses the raw material through the lent form, which fills the lot list with A and B.
    QTest::keyClick(&f, Qt::Key_F4);
    EXPECT_EQ(f.lots()->count(), 2);
    test_support::shot(&f, u"TfSledzeniePartii"_s);
    // F3 now opens the preview as a child of the form; the preview must show the customer.
    QTest::keyClick(&f, Qt::Key_F3);
    QPointer<ui::ReportPreview> preview = f.findChild<ui::ReportPreview*>();
    ASSERT_TRUE(preview);
    EXPECT_TRUE(preview->document()->toPlainText().contains(u"Delikatesy Rogal"_s));
    EXPECT_GE(preview->pageCount(), 1);
    test_support::shot(preview, u"TfSledzeniePartii_podglad"_s);
    // The QPointer clears itself when the preview is deleted here.
    delete preview;

    test_support::activate(&f);
    // F5 switches to the customer's day; the day is then set to day 2.
    QTest::keyClick(&f, Qt::Key_F5);
    EXPECT_TRUE(f.byCustomer()->isChecked());
    f.day()->setDate(kDay2);
    // F2 opens the print dialog for the trace kind.
    QTest::keyClick(&f, Qt::Key_F2);
    QPointer<TForma91> dialog = f.findChild<TForma91*>();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->kind(), reports::kTraceKind);
    delete dialog;
}

}  // namespace
