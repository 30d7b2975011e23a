// The routes and standing-order forms driven with keys: the order screen opened from the main
// menu on the set of the system of work, moving from contractor to contractor, filtering by
// typing, acceptance with F6 and the refusal of F5 on an accepted order; a contractor's order
// saving its routes on closing and adding a line through the product chooser; a new order whose
// contractor pick refuses a contractor that already has one; the route list's paste and the
// route form's check; deletions from the route and driver lists naming the record and refused
// while in use; every column heading saying what it holds; the driver catalogue adding a driver
// under the counter's id.
#include "catalog/forms/commands.h"
#include "catalog/forms/product_list.h"
#include "orders/forms/commands.h"
#include "orders/forms/contractor_order.h"
#include "orders/forms/contractor_pick.h"
#include "orders/forms/order_line_editor.h"
#include "orders/forms/order_screen.h"
#include "orders/forms/person_editor.h"
#include "orders/forms/person_list.h"
#include "orders/forms/route_editor.h"
#include "orders/forms/route_list.h"
#include "orders_fixture.h"
#include "base/run_state.h"
#include "base/system_of_work.h"
#include "store/connection.h"
#include "support/widgets.h"
#include "ui/lent_forms.h"
#include "ui/rows_model.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTest>

using namespace Qt::StringLiterals;

using orders_test::OrdersTest;
using test_support::activate;
using test_support::typeKeys;

namespace {

// Three contractors and three products are set up. The same three order lines go into both order
// sets: two lines for 10001 on route 1 and one for 10002 on route 2. PIEK has no order, so it is
// the only contractor a new order may take. Opened screens live under main_, which TearDown
// deletes.
class OrderFormsTest : public OrdersTest {
protected:
    void SetUp() override {
        OrdersTest::SetUp();
        // This Sunday makes the daily set zamowienia7, labelled Niedziela.
        base::run().dataPracy = QDate(2026, 5, 3);  // a Sunday
        addContractor(10001, u"SKLEP1"_s, u"Sklep Pod Lipą"_s);
        addContractor(10002, u"ZABKA"_s, u"Żabka Rynek"_s);
        addContractor(10003, u"PIEK"_s, u"Piekarnia - sklep firmowy"_s, {}, 0);
        addProduct(u"20001"_s, u"CH01"_s, u"Chleb zwykły"_s);
        addProduct(u"20002"_s, u"BU02"_s, u"Bułka kajzerka"_s);
        addProduct(u"20003"_s, u"RO03"_s, u"Rogal"_s);
        // Each order line gets a first array of six quantities (k1 to k6) and a second array of
        // six routes (t1 to t6).
        for (const char* t : {"zamowienia", "zamowienia7"}) {
            const QString table = QString::fromLatin1(t);
            addOrder(table, 10001, u"20001"_s, {10, 0, 0, 0, 0, 0}, {1, 0, 0, 0, 0, 0});
            addOrder(table, 10001, u"20002"_s, {20, 5, 0, 0, 0, 0}, {1, 0, 0, 0, 0, 0});
            addOrder(table, 10002, u"20003"_s, {3, 0, 0, 0, 0, 0}, {2, 0, 0, 0, 0, 0});
        }
        main_ = new QWidget;
        main_->resize(400, 300);
        main_->show();
    }
    void TearDown() override {
        // Deleting main_ also deletes every screen still opened under it.
        delete main_;
        OrdersTest::TearDown();
    }
    // Registers the order commands, then opens the screen by its menu command under main_. It
    // returns null if no TForm80 appeared, so callers ASSERT on the result.
    TForm80* openScreen(const char* command) {
        orders::registerCommands();
        ui::openLent(QString::fromLatin1(command), main_);
        auto* screen = main_->findChild<TForm80*>();
        if (screen) activate(screen);
        return screen;
    }
    // Collects one field of every row as text, to compare the rows shown in order.
    static QStringList shown(const ui::RowsModel& m, const char* field) {
        QStringList out;
        for (int i = 0; i < m.rowCount(); ++i) out << m.value(i, QString::fromLatin1(field)).toString();
        return out;
    }

    // boxes_ and answer_ are references into messages_. They are declared after it so they bind to
    // an object that already exists.
    test_support::MessageBoxes messages_;  // answers questions with answer_
    QStringList& boxes_ = messages_.shown;
    bool& answer_ = messages_.answer;
    QWidget* main_ = nullptr;
};

TEST_F(OrderFormsTest, MenuEntriesOpenTheScreenOnTheirOrderSet) {
    base::run().system = base::SystemPracy::Dzien;
    base::DzienTygodnia(base::run());
    base::ZmienSystemPracy(base::run());
    TForm80* daily = openScreen("zamowienia_dzien");
    ASSERT_TRUE(daily);
    EXPECT_EQ(daily->orderSet().table, u"zamowienia7"_s);
    EXPECT_EQ(daily->setLabel()->text(), u"Niedziela"_s);
    EXPECT_EQ(daily->windowTitle(), u"Zestawienie wprowadzonych zamówień:"_s);
    // The daily screen is deleted first, so findChild below finds the weekly screen and not the
    // old one.
    delete daily;
    TForm80* weekly = openScreen("zamowienia_tyg");
    ASSERT_TRUE(weekly);
    EXPECT_EQ(weekly->orderSet().table, u"zamowienia"_s);
    EXPECT_EQ(weekly->setLabel()->text(), u"TYGODNIOWE"_s);
}

TEST_F(OrderFormsTest, TheProductsFollowTheContractorAndTypingFilters) {
    TForm80* screen = openScreen("zamowienia_tyg");
    ASSERT_TRUE(screen);
    // Only contractors with orders are listed. The products follow the current contractor and show
    // codes BU02, then CH01.
    EXPECT_EQ(shown(screen->rows(), "nr_kontrah"), (QStringList{u"10001"_s, u"10002"_s}));
    EXPECT_EQ(shown(screen->products(), "tkod"), (QStringList{u"BU02"_s, u"CH01"_s}));
    QTest::keyClick(screen->grid(), Qt::Key_Down);
    EXPECT_EQ(screen->currentContractor(), 10002);
    // Moving down to 10002 switches the products to its single line. Column 3 shows its first
    // quantity, 3.
    EXPECT_EQ(shown(screen->products(), "tkod"), QStringList{u"RO03"_s});
    EXPECT_EQ(screen->products().data(screen->products().index(0, 3)).toString(), u"3"_s);

    // Keys typed into the product grid go to the contractor filter. "sk" leaves SKLEP1, because
    // PIEK matches too but has no order and is not listed.
    typeKeys(screen->productGrid(), u"sk"_s);
    EXPECT_EQ(screen->kontrahentFilter()->text(), u"sk"_s);
    EXPECT_EQ(shown(screen->rows(), "nr_kontrah"), QStringList{u"10001"_s});
    EXPECT_EQ(shown(screen->products(), "tkod"), (QStringList{u"BU02"_s, u"CH01"_s}));
    QTest::keyClick(screen->grid(), Qt::Key_Backspace);
    QTest::keyClick(screen->grid(), Qt::Key_Backspace);
    // Two backspaces empty the filter, and both contractors return.
    EXPECT_EQ(screen->rowCount(), 2);
    // Route filter 2 leaves 10002, the only contractor whose first route is 2.
    screen->trasaFilter()->setText(u"2"_s);
    EXPECT_EQ(shown(screen->rows(), "nr_kontrah"), QStringList{u"10002"_s});
    EXPECT_EQ(shown(screen->products(), "tkod"), QStringList{u"RO03"_s});
}

TEST_F(OrderFormsTest, EveryColumnSaysWhatItHolds) {
    // With trasy set to 1, the six route columns appear in the grid.
    setKonfig("trasy", 1);
    TForm80* screen = openScreen("zamowienia_tyg");
    ASSERT_TRUE(screen);
    const auto headers = [](const QAbstractItemModel* m) {
        QStringList out;
        for (int c = 0; c < m->columnCount(); ++c) out << m->headerData(c, Qt::Horizontal).toString();
        return out;
    };
    // The six route columns each name their course.
    EXPECT_EQ(headers(screen->grid()->model()),
              (QStringList{u"AKCEPT"_s, u"Indeks"_s, u"Kod"_s,
                           u"Nazwa kontrahenta cz.1"_s, u"Nazwa kontrahenta cz.2"_s,
                           u"Trasa\nkurs 1"_s, u"Trasa\nkurs 2"_s, u"Trasa\nkurs 3"_s,
                           u"Trasa\nkurs 4"_s, u"Trasa\nkurs 5"_s, u"Trasa\nkurs 6"_s,
                           u"DD"_s}));
    // The contractor's order heads the index and the code each over its own values.
    QTest::keyClick(screen, Qt::Key_F5);
    QPointer<TForm34> order = qobject_cast<TForm34*>(screen->openChild());
    ASSERT_TRUE(order);
    activate(order);
    const QStringList h = headers(order->grid()->model());
    ASSERT_GE(h.size(), 3);
    EXPECT_EQ(h.mid(0, 3), (QStringList{u"Indeks"_s, u"Kod"_s, u"Nazwa wyrobu"_s}));
    EXPECT_EQ(order->rows().data(order->rows().index(0, 0)).toString(), u"20002"_s);
    EXPECT_EQ(order->rows().data(order->rows().index(0, 1)).toString(), u"BU02"_s);
    const QString dir = qEnvironmentVariable("ROGAL_SHOTS");
    if (!dir.isEmpty()) {
        EXPECT_TRUE(screen->grab().save(dir + u"/order_screen.png"_s));
        EXPECT_TRUE(order->grab().save(dir + u"/contractor_order.png"_s));
    }
    // The line form shows the contractor's and the product's codes under "Kod ...".
    QTest::keyClick(order, Qt::Key_F5);
    QPointer<TForm35> line = qobject_cast<TForm35*>(order->openChild());
    ASSERT_TRUE(line);
    activate(line);
    EXPECT_EQ(line->findChild<QLabel*>(u"kkod"_s)->text(), u"SKLEP1"_s);
    EXPECT_EQ(line->productLabel()->text(), u"BU02"_s);
    if (!dir.isEmpty()) {
        EXPECT_TRUE(line->grab().save(dir + u"/order_line.png"_s));
    }
}

TEST_F(OrderFormsTest, AnAcceptedOrderCannotBeChangedUntilF6RemovesTheMark) {
    TForm80* screen = openScreen("zamowienia_tyg");
    ASSERT_TRUE(screen);
    // F6 accepts every line of the current contractor: two rows of 10001 get akc T.
    QTest::keyClick(screen, Qt::Key_F6);
    EXPECT_EQ(screen->current(u"akc"_s).toString(), u"T"_s);
    EXPECT_EQ(count(u"zamowienia"_s, u"nr_kontrah = 10001 AND akc = 'T'"_s), 2);
    // F5 on an accepted order shows the warning and opens no child.
    QTest::keyClick(screen, Qt::Key_F5);
    EXPECT_EQ(boxes_.value(0), u"UWAGA !!!|Zamówienie jest zaakceptowane ! - Aby dokonać zmian w zamówieniu, "
                                              "musisz je najpierw odznaczyć !"_s);
    EXPECT_FALSE(screen->openChild());
    // F6 again removes the mark, and the cursor stays on 10001.
    QTest::keyClick(screen, Qt::Key_F6);
    EXPECT_EQ(screen->current(u"akc"_s).toString(), QString());
    EXPECT_EQ(screen->currentContractor(), 10001);

    // The order is accepted again, so F7 has two rows to unmark. The answer no keeps both; yes
    // clears them.
    QTest::keyClick(screen, Qt::Key_F6);
    answer_ = false;
    QTest::keyClick(screen, Qt::Key_F7);
    EXPECT_EQ(boxes_.last(), u"Pytanie !|Czy na pewno odznaczyć wszystkie zaakceptowane zamówienia ?!"_s);
    EXPECT_EQ(count(u"zamowienia"_s, u"akc = 'T'"_s), 2);
    answer_ = true;
    QTest::keyClick(screen, Qt::Key_F7);
    EXPECT_EQ(count(u"zamowienia"_s, u"akc = 'T'"_s), 0);
}

TEST_F(OrderFormsTest, TheContractorsOrderSavesItsRoutesAndTakesANewLine) {
    // Without the catalogue commands, the line form would have no product chooser to open.
    catalog::registerCommands();  // the catalogue lends the product chooser of the line form
    setKonfig("trasy", 1);
    TForm80* screen = openScreen("zamowienia_tyg");
    ASSERT_TRUE(screen);
    QTest::keyClick(screen, Qt::Key_F5);
    QPointer<TForm34> order = qobject_cast<TForm34*>(screen->openChild());
    ASSERT_TRUE(order);
    activate(order);
    EXPECT_EQ(order->windowTitle(), u"Zamówienia stałe - TYGODNIOWE"_s);
    EXPECT_TRUE(order->routePanel()->isVisible());
    // Route field 1 shows the contractor's first route, 1, from the fixture lines.
    EXPECT_EQ(order->routeField(1)->text(), u"1"_s);
    EXPECT_EQ(order->documentButton()->text(), u"Zrób DD"_s);

    // F4: the line form opens with the product chooser at once.
    QTest::keyClick(order, Qt::Key_F4);
    QPointer<TForm35> line = qobject_cast<TForm35*>(order->openChild());
    ASSERT_TRUE(line);
    auto* chooser = qobject_cast<TForm5*>(line->openChooser());
    ASSERT_TRUE(chooser);
    activate(chooser);
    ASSERT_TRUE(chooser->locate(u"indeks"_s, u"20001"_s));
    QTest::keyClick(chooser->grid(), Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !chooser->isVisible(); }, 2000));
    activate(line);
    EXPECT_EQ(line->productLabel()->text(), u"CH01"_s);  // "Kod wyrobu:" shows the code
    line->quantityField(2)->selectAll();
    QTest::keyClicks(line->quantityField(2), u"4"_s);
    QTest::keyClick(line, Qt::Key_F6);
    // CH01 is already on the order, so F6 is refused and the line form stays open.
    EXPECT_EQ(boxes_.value(0), u"UWAGA !!!|Ta pozycja istnieje już na zamówieniu !!!"_s);
    ASSERT_TRUE(line && line->isVisible());
    line->setProduct(u"20003"_s, u"RO03"_s, u"Rogal"_s);
    QTest::keyClick(line, Qt::Key_F6);
    // After switching to RO03, F6 saves the line and the form closes, which nulls the QPointer.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !line; }, 2000));
    EXPECT_EQ(order->current(u"nr_towaru"_s).toString(), u"20003"_s);
    EXPECT_EQ(order->rowCount(), 3);

    // Route 2 is set to 7. On Escape all three lines of 10001 get t1 = 1 and t2 = 7, and the new
    // line keeps k2 = 4.
    order->routeField(2)->setText(u"7"_s);
    activate(order);
    QTest::keyClick(order, Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !order; }, 2000));
    EXPECT_EQ(count(u"zamowienia"_s, u"nr_kontrah = 10001 AND t1 = 1 AND t2 = 7 AND dd = 'FA'"_s), 3);
    EXPECT_EQ(count(u"zamowienia"_s, u"nr_kontrah = 10001 AND nr_towaru = '20003' AND k2 = 4"_s), 1);
    EXPECT_EQ(screen->currentContractor(), 10001);
    // Back on the screen, the products of 10001 now count three lines.
    EXPECT_EQ(screen->products().rowCount(), 3);
}

TEST_F(OrderFormsTest, ANewOrderRefusesAContractorThatHasOneAndClosesWithoutAContractor) {
    TForm80* screen = openScreen("zamowienia_tyg");
    ASSERT_TRUE(screen);
    // F4 starts a new order. Its document button stays hidden until a contractor is chosen.
    QTest::keyClick(screen, Qt::Key_F4);
    QPointer<TForm34> order = qobject_cast<TForm34*>(screen->openChild());
    ASSERT_TRUE(order);
    EXPECT_FALSE(order->documentButton()->isVisibleTo(order));
    auto* pick = qobject_cast<OrderContractorPick*>(order->openChild());
    ASSERT_TRUE(pick);
    activate(pick);
    // 10002 already has an order, so it is refused and the pick stays open.
    ASSERT_TRUE(pick->locate(u"numer"_s, 10002));
    QTest::keyClick(pick->grid(), Qt::Key_Return);
    EXPECT_EQ(boxes_.value(0), u"UWAGA !!!|Zamówienie dla tego kontrahenta już jest wprowadzone !!!"_s);
    EXPECT_TRUE(pick->isVisible());
    // PIEK has no order and is accepted. The order then shows its name and the button reads Zrób
    // WW.
    ASSERT_TRUE(pick->locate(u"numer"_s, 10003));
    QTest::keyClick(pick->grid(), Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !pick->isVisible(); }, 2000));
    EXPECT_EQ(order->contractor(), 10003);
    EXPECT_EQ(order->contractorLabel("nazwa1")->text(), u"Piekarnia - sklep firmowy"_s);
    EXPECT_EQ(order->documentButton()->text(), u"Zrób WW"_s);
    order->close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !order; }, 2000));

    // A pick that is cancelled closes the empty order.
    activate(screen);
    QTest::keyClick(screen, Qt::Key_F4);
    order = qobject_cast<TForm34*>(screen->openChild());
    ASSERT_TRUE(order);
    auto* again = qobject_cast<QDialog*>(order->openChild());
    ASSERT_TRUE(again);
    // A cancelled pick closes the new order, which has no contractor.
    again->reject();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !order; }, 2000));
}

TEST_F(OrderFormsTest, TheRouteListPastesTheTemplateAndTheRouteFormNamesWhatIsMissing) {
    base::run().dataPracy = QDate(2026, 5, 4);
    // The template route is dated 01-05-2026. Pasting copies it under the work date, 04-05-2026.
    addRoute(u"trasytmp"_s, 1, QDate(2026, 5, 1), u"PÓŁNOC"_s);
    auto* list = new TForm53(main_);
    ui::openModal(list);
    activate(list);
    EXPECT_EQ(list->rowCount(), 0);
    list->pasteButton()->click();
    EXPECT_EQ(boxes_.value(0), u"Informacja|Wklejanie tras zakończono pomyślnie !!!"_s);
    ASSERT_EQ(list->rowCount(), 1);
    EXPECT_EQ(list->rows().data(list->rows().index(0, 1)).toString(), u"04-05-2026"_s);

    QTest::keyClick(list, Qt::Key_F4);
    auto* ed = qobject_cast<TForm54*>(list->openEditor());
    ASSERT_TRUE(ed);
    activate(ed);
    QTest::keyClicks(ed->numerField(), u"1"_s);
    QTest::keyClicks(ed->godzinaField(), u"5"_s);
    QTest::keyClicks(ed->nazwaField(), u"rynek"_s);
    // The name is upper-cased while it is typed.
    EXPECT_EQ(ed->nazwaField()->text(), u"RYNEK"_s);
    QTest::keyClick(ed, Qt::Key_F6);
    // The first refusal names the missing driver. With a driver set, number 1 clashes with the
    // pasted route, and focus returns to the number.
    EXPECT_EQ(boxes_.value(1), u"UWAGA !!!|Brak kierowcy !!!"_s);
    ed->setDriver(70001);
    QTest::keyClick(ed, Qt::Key_F6);
    EXPECT_EQ(boxes_.value(2), u"UWAGA !!!|Taki numer trasy już istnieje !!!"_s);
    EXPECT_TRUE(ed->numerField()->hasFocus());
}

TEST_F(OrderFormsTest, RouteAndDriverDeletionsNameTheRecordAndSayWhereItIsUsed) {
    base::run().dataPracy = QDate(2026, 5, 4);
    orders::Person driver;
    driver.imie = u"Jan"_s;
    driver.nazwisko = u"Kowalski"_s;
    // The first driver added takes index 70001 from the counter, as the messages below show.
    const qint64 d = orders::addPerson(orders::PersonTable::Kierowcy, driver);
    addRoute(u"trasy"_s, 1, QDate(2026, 5, 4), u"PÓŁNOC"_s, d);
    addRoute(u"trasy"_s, 3, QDate(2026, 5, 4), u"POŁUDNIE"_s);
    auto* list = new TForm53(main_);
    ui::openModal(list);
    activate(list);
    ASSERT_TRUE(list->locate(u"numer"_s, 1));
    QTest::keyClick(list, Qt::Key_F9);
    ASSERT_EQ(boxes_.size(), 2);
    // Deletion asks first and names the route. Route 1 is the first route of the two 10001 lines
    // in each order set, so it is refused with 2 uses in each.
    EXPECT_EQ(boxes_[0], u"UWAGA !!! USUWANIE !!!|Czy usunąć tę trasę z bazy danych ?\n\n"
                                        "Trasa 1 „PÓŁNOC” z dnia 04-05-2026"_s);
    EXPECT_EQ(boxes_[1], u"UWAGA !!!|Nie można usunąć: trasa 1 „PÓŁNOC” z dnia 04-05-2026 - występuje w danych: "
                                        "zamówienia stałe TYGODNIOWE (2), zamówienia stałe Niedziela (2) !!!"_s);
    EXPECT_EQ(list->rowCount(), 2);
    ASSERT_TRUE(list->locate(u"numer"_s, 3));
    QTest::keyClick(list, Qt::Key_F9);
    // Route 3 is used nowhere, so after the question it is deleted and one row remains.
    EXPECT_EQ(boxes_.value(2), u"UWAGA !!! USUWANIE !!!|Czy usunąć tę trasę z bazy danych ?\n\n"
                                              "Trasa 3 „POŁUDNIE” z dnia 04-05-2026"_s);
    EXPECT_EQ(list->rowCount(), 1);

    // A departure hour of 25 is refused at the hour.
    QTest::keyClick(list, Qt::Key_F4);
    auto* ed = qobject_cast<TForm54*>(list->openEditor());
    ASSERT_TRUE(ed);
    activate(ed);
    QTest::keyClicks(ed->numerField(), u"4"_s);
    QTest::keyClicks(ed->godzinaField(), u"25"_s);
    QTest::keyClicks(ed->nazwaField(), u"rynek"_s);
    ed->setDriver(d);
    QTest::keyClick(ed, Qt::Key_F6);
    // Hour 25 is refused with the range 0 to 23, and focus stays on the hour.
    EXPECT_EQ(boxes_.value(3), u"UWAGA !!!|Godzina wyjazdu musi być liczbą od 0 do 23 !!!"_s);
    EXPECT_TRUE(ed->godzinaField()->hasFocus());
    QTest::keyClick(ed, Qt::Key_F7);

    // The driver of route 1.
    auto* drivers = new TForma102(main_, 0);
    ui::openModal(drivers);
    activate(drivers);
    ASSERT_TRUE(drivers->locate(u"id"_s, d));
    QTest::keyClick(drivers, Qt::Key_F9);
    EXPECT_EQ(boxes_.value(4), u"UWAGA - USUWANIE !!!|Czy usunąć ten rekord z bazy danych ?\n\n"
                                              "Kierowca Jan Kowalski (indeks 70001)"_s);
    // The driver of route 1 is refused, naming the one use in trasy.
    EXPECT_EQ(boxes_.value(5), u"UWAGA !!!|Nie można usunąć: kierowca Jan Kowalski (indeks 70001) - występuje w "
                                              "danych: trasy (1) !!!"_s);
    EXPECT_EQ(drivers->rowCount(), 1);
    delete drivers;
    delete list;
}

TEST_F(OrderFormsTest, TheDriverCatalogueAddsUnderTheCounterAndSearchesBySurname) {
    auto* list = new TForma102(main_, 0);
    ui::openModal(list);
    activate(list);
    EXPECT_EQ(list->windowTitle(), u"Kierowcy"_s);
    QTest::keyClick(list, Qt::Key_F4);
    auto* ed = qobject_cast<TForma103*>(list->openEditor());
    ASSERT_TRUE(ed);
    activate(ed);
    // A new driver gets the counter's next id, 70001.
    EXPECT_EQ(ed->idField()->text(), u"70001"_s);
    ed->field("nazwisko")->setText(u"Łukasiewicz"_s);
    ed->field("z1")->setText(u"5"_s);
    // Typing into z1 also fills the fromZ1 label.
    EXPECT_EQ(ed->fromZ1()->text(), u"5"_s);
    QTest::keyClick(ed, Qt::Key_F6);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !list->openEditor(); }, 2000));
    EXPECT_EQ(list->current(u"id"_s).toLongLong(), 70001);
    orders::Person other;
    other.nazwisko = u"Nowak"_s;
    orders::addPerson(orders::PersonTable::Kierowcy, other);
    list->refresh();
    EXPECT_EQ(list->rowCount(), 2);
    // The search is upper-cased, so "łuk" becomes ŁUK and matches only Łukasiewicz.
    typeKeys(list->grid(), u"łuk"_s);
    EXPECT_EQ(list->searchEdit()->text(), u"ŁUK"_s);
    EXPECT_EQ(list->rowCount(), 1);

    // The chooser over catalogue 11 accepts any record, yet lists none: every person added is a
    // driver.
    auto* reps = ui::openChooser(new TForma102(main_, 11), 11, [](const QSqlRecord&) { return true; });
    EXPECT_EQ(reps->windowTitle(), u"WYBIERZ POZYCJĘ !!! - Handlowcy"_s);
    EXPECT_EQ(reps->rowCount(), 0);
}

}  // namespace
