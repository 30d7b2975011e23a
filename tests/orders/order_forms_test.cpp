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

using orders_test::OrdersTest;
using test_support::activate;
using test_support::typeKeys;

namespace {

class OrderFormsTest : public OrdersTest {
protected:
    void SetUp() override {
        OrdersTest::SetUp();
        base::run().dataPracy = QDate(2026, 5, 3);  // a Sunday
        addContractor(10001, QStringLiteral("SKLEP1"), QStringLiteral("Sklep Pod Lipą"));
        addContractor(10002, QStringLiteral("ZABKA"), QStringLiteral("Żabka Rynek"));
        addContractor(10003, QStringLiteral("PIEK"), QStringLiteral("Piekarnia - sklep firmowy"), {}, 0);
        addProduct(QStringLiteral("20001"), QStringLiteral("CH01"), QStringLiteral("Chleb zwykły"));
        addProduct(QStringLiteral("20002"), QStringLiteral("BU02"), QStringLiteral("Bułka kajzerka"));
        addProduct(QStringLiteral("20003"), QStringLiteral("RO03"), QStringLiteral("Rogal"));
        for (const char* t : {"zamowienia", "zamowienia7"}) {
            const QString table = QString::fromLatin1(t);
            addOrder(table, 10001, QStringLiteral("20001"), {10, 0, 0, 0, 0, 0}, {1, 0, 0, 0, 0, 0});
            addOrder(table, 10001, QStringLiteral("20002"), {20, 5, 0, 0, 0, 0}, {1, 0, 0, 0, 0, 0});
            addOrder(table, 10002, QStringLiteral("20003"), {3, 0, 0, 0, 0, 0}, {2, 0, 0, 0, 0, 0});
        }
        main_ = new QWidget;
        main_->resize(400, 300);
        main_->show();
    }
    void TearDown() override {
        delete main_;
        OrdersTest::TearDown();
    }
    TForm80* openScreen(const char* command) {
        orders::registerCommands();
        ui::openLent(QString::fromLatin1(command), main_);
        auto* screen = main_->findChild<TForm80*>();
        if (screen) activate(screen);
        return screen;
    }
    static QStringList shown(const ui::RowsModel& m, const char* field) {
        QStringList out;
        for (int i = 0; i < m.rowCount(); ++i) out << m.value(i, QString::fromLatin1(field)).toString();
        return out;
    }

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
    EXPECT_EQ(daily->orderSet().table, QStringLiteral("zamowienia7"));
    EXPECT_EQ(daily->setLabel()->text(), QStringLiteral("Niedziela"));
    EXPECT_EQ(daily->windowTitle(), QStringLiteral("Zestawienie wprowadzonych zamówień:"));
    delete daily;
    TForm80* weekly = openScreen("zamowienia_tyg");
    ASSERT_TRUE(weekly);
    EXPECT_EQ(weekly->orderSet().table, QStringLiteral("zamowienia"));
    EXPECT_EQ(weekly->setLabel()->text(), QStringLiteral("TYGODNIOWE"));
}

TEST_F(OrderFormsTest, TheProductsFollowTheContractorAndTypingFilters) {
    TForm80* screen = openScreen("zamowienia_tyg");
    ASSERT_TRUE(screen);
    EXPECT_EQ(shown(screen->rows(), "nr_kontrah"), (QStringList{QStringLiteral("10001"), QStringLiteral("10002")}));
    EXPECT_EQ(shown(screen->products(), "tkod"), (QStringList{QStringLiteral("BU02"), QStringLiteral("CH01")}));
    QTest::keyClick(screen->grid(), Qt::Key_Down);
    EXPECT_EQ(screen->currentContractor(), 10002);
    EXPECT_EQ(shown(screen->products(), "tkod"), QStringList{QStringLiteral("RO03")});
    EXPECT_EQ(screen->products().data(screen->products().index(0, 3)).toString(), QStringLiteral("3"));

    typeKeys(screen->productGrid(), QStringLiteral("sk"));
    EXPECT_EQ(screen->kontrahentFilter()->text(), QStringLiteral("sk"));
    EXPECT_EQ(shown(screen->rows(), "nr_kontrah"), QStringList{QStringLiteral("10001")});
    EXPECT_EQ(shown(screen->products(), "tkod"), (QStringList{QStringLiteral("BU02"), QStringLiteral("CH01")}));
    QTest::keyClick(screen->grid(), Qt::Key_Backspace);
    QTest::keyClick(screen->grid(), Qt::Key_Backspace);
    EXPECT_EQ(screen->rowCount(), 2);
    screen->trasaFilter()->setText(QStringLiteral("2"));
    EXPECT_EQ(shown(screen->rows(), "nr_kontrah"), QStringList{QStringLiteral("10002")});
    EXPECT_EQ(shown(screen->products(), "tkod"), QStringList{QStringLiteral("RO03")});
}

TEST_F(OrderFormsTest, EveryColumnSaysWhatItHolds) {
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
              (QStringList{QStringLiteral("AKCEPT"), QStringLiteral("Indeks"), QStringLiteral("Kod"),
                           QStringLiteral("Nazwa kontrahenta cz.1"), QStringLiteral("Nazwa kontrahenta cz.2"),
                           QStringLiteral("Trasa\nkurs 1"), QStringLiteral("Trasa\nkurs 2"), QStringLiteral("Trasa\nkurs 3"),
                           QStringLiteral("Trasa\nkurs 4"), QStringLiteral("Trasa\nkurs 5"), QStringLiteral("Trasa\nkurs 6"),
                           QStringLiteral("DD")}));
    // The contractor's order heads the index and the code each over its own values.
    QTest::keyClick(screen, Qt::Key_F5);
    QPointer<TForm34> order = qobject_cast<TForm34*>(screen->openChild());
    ASSERT_TRUE(order);
    activate(order);
    const QStringList h = headers(order->grid()->model());
    ASSERT_GE(h.size(), 3);
    EXPECT_EQ(h.mid(0, 3), (QStringList{QStringLiteral("Indeks"), QStringLiteral("Kod"), QStringLiteral("Nazwa wyrobu")}));
    EXPECT_EQ(order->rows().data(order->rows().index(0, 0)).toString(), QStringLiteral("20002"));
    EXPECT_EQ(order->rows().data(order->rows().index(0, 1)).toString(), QStringLiteral("BU02"));
    const QString dir = qEnvironmentVariable("ROGAL_SHOTS");
    if (!dir.isEmpty()) {
        EXPECT_TRUE(screen->grab().save(dir + QStringLiteral("/order_screen.png")));
        EXPECT_TRUE(order->grab().save(dir + QStringLiteral("/contractor_order.png")));
    }
    // The line form shows the contractor's and the product's codes under "Kod ...".
    QTest::keyClick(order, Qt::Key_F5);
    QPointer<TForm35> line = qobject_cast<TForm35*>(order->openChild());
    ASSERT_TRUE(line);
    activate(line);
    EXPECT_EQ(line->findChild<QLabel*>(QStringLiteral("kkod"))->text(), QStringLiteral("SKLEP1"));
    EXPECT_EQ(line->productLabel()->text(), QStringLiteral("BU02"));
    if (!dir.isEmpty()) {
        EXPECT_TRUE(line->grab().save(dir + QStringLiteral("/order_line.png")));
    }
}

TEST_F(OrderFormsTest, AnAcceptedOrderCannotBeChangedUntilF6RemovesTheMark) {
    TForm80* screen = openScreen("zamowienia_tyg");
    ASSERT_TRUE(screen);
    QTest::keyClick(screen, Qt::Key_F6);
    EXPECT_EQ(screen->current(QStringLiteral("akc")).toString(), QStringLiteral("T"));
    EXPECT_EQ(count(QStringLiteral("zamowienia"), QStringLiteral("nr_kontrah = 10001 AND akc = 'T'")), 2);
    QTest::keyClick(screen, Qt::Key_F5);
    EXPECT_EQ(boxes_.value(0), QStringLiteral("UWAGA !!!|Zamówienie jest zaakceptowane ! - Aby dokonać zmian w zamówieniu, "
                                              "musisz je najpierw odznaczyć !"));
    EXPECT_FALSE(screen->openChild());
    QTest::keyClick(screen, Qt::Key_F6);
    EXPECT_EQ(screen->current(QStringLiteral("akc")).toString(), QString());
    EXPECT_EQ(screen->currentContractor(), 10001);

    QTest::keyClick(screen, Qt::Key_F6);
    answer_ = false;
    QTest::keyClick(screen, Qt::Key_F7);
    EXPECT_EQ(boxes_.last(), QStringLiteral("Pytanie !|Czy na pewno odznaczyć wszystkie zaakceptowane zamówienia ?!"));
    EXPECT_EQ(count(QStringLiteral("zamowienia"), QStringLiteral("akc = 'T'")), 2);
    answer_ = true;
    QTest::keyClick(screen, Qt::Key_F7);
    EXPECT_EQ(count(QStringLiteral("zamowienia"), QStringLiteral("akc = 'T'")), 0);
}

TEST_F(OrderFormsTest, TheContractorsOrderSavesItsRoutesAndTakesANewLine) {
    catalog::registerCommands();  // the catalogue lends the product chooser of the line form
    setKonfig("trasy", 1);
    TForm80* screen = openScreen("zamowienia_tyg");
    ASSERT_TRUE(screen);
    QTest::keyClick(screen, Qt::Key_F5);
    QPointer<TForm34> order = qobject_cast<TForm34*>(screen->openChild());
    ASSERT_TRUE(order);
    activate(order);
    EXPECT_EQ(order->windowTitle(), QStringLiteral("Zamówienia stałe - TYGODNIOWE"));
    EXPECT_TRUE(order->routePanel()->isVisible());
    EXPECT_EQ(order->routeField(1)->text(), QStringLiteral("1"));
    EXPECT_EQ(order->documentButton()->text(), QStringLiteral("Zrób DD"));

    // F4: the line form opens with the product chooser at once.
    QTest::keyClick(order, Qt::Key_F4);
    QPointer<TForm35> line = qobject_cast<TForm35*>(order->openChild());
    ASSERT_TRUE(line);
    auto* chooser = qobject_cast<TForm5*>(line->openChooser());
    ASSERT_TRUE(chooser);
    activate(chooser);
    ASSERT_TRUE(chooser->locate(QStringLiteral("indeks"), QStringLiteral("20001")));
    QTest::keyClick(chooser->grid(), Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !chooser->isVisible(); }, 2000));
    activate(line);
    EXPECT_EQ(line->productLabel()->text(), QStringLiteral("CH01"));  // "Kod wyrobu:" shows the code
    line->quantityField(2)->selectAll();
    QTest::keyClicks(line->quantityField(2), QStringLiteral("4"));
    QTest::keyClick(line, Qt::Key_F6);
    EXPECT_EQ(boxes_.value(0), QStringLiteral("UWAGA !!!|Ta pozycja istnieje już na zamówieniu !!!"));
    ASSERT_TRUE(line && line->isVisible());
    line->setProduct(QStringLiteral("20003"), QStringLiteral("RO03"), QStringLiteral("Rogal"));
    QTest::keyClick(line, Qt::Key_F6);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !line; }, 2000));
    EXPECT_EQ(order->current(QStringLiteral("nr_towaru")).toString(), QStringLiteral("20003"));
    EXPECT_EQ(order->rowCount(), 3);

    order->routeField(2)->setText(QStringLiteral("7"));
    activate(order);
    QTest::keyClick(order, Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !order; }, 2000));
    EXPECT_EQ(count(QStringLiteral("zamowienia"), QStringLiteral("nr_kontrah = 10001 AND t1 = 1 AND t2 = 7 AND dd = 'FA'")), 3);
    EXPECT_EQ(count(QStringLiteral("zamowienia"), QStringLiteral("nr_kontrah = 10001 AND nr_towaru = '20003' AND k2 = 4")), 1);
    EXPECT_EQ(screen->currentContractor(), 10001);
    EXPECT_EQ(screen->products().rowCount(), 3);
}

TEST_F(OrderFormsTest, ANewOrderRefusesAContractorThatHasOneAndClosesWithoutAContractor) {
    TForm80* screen = openScreen("zamowienia_tyg");
    ASSERT_TRUE(screen);
    QTest::keyClick(screen, Qt::Key_F4);
    QPointer<TForm34> order = qobject_cast<TForm34*>(screen->openChild());
    ASSERT_TRUE(order);
    EXPECT_FALSE(order->documentButton()->isVisibleTo(order));
    auto* pick = qobject_cast<OrderContractorPick*>(order->openChild());
    ASSERT_TRUE(pick);
    activate(pick);
    ASSERT_TRUE(pick->locate(QStringLiteral("numer"), 10002));
    QTest::keyClick(pick->grid(), Qt::Key_Return);
    EXPECT_EQ(boxes_.value(0), QStringLiteral("UWAGA !!!|Zamówienie dla tego kontrahenta już jest wprowadzone !!!"));
    EXPECT_TRUE(pick->isVisible());
    ASSERT_TRUE(pick->locate(QStringLiteral("numer"), 10003));
    QTest::keyClick(pick->grid(), Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !pick->isVisible(); }, 2000));
    EXPECT_EQ(order->contractor(), 10003);
    EXPECT_EQ(order->contractorLabel("nazwa1")->text(), QStringLiteral("Piekarnia - sklep firmowy"));
    EXPECT_EQ(order->documentButton()->text(), QStringLiteral("Zrób WW"));
    order->close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !order; }, 2000));

    // A pick that is cancelled closes the empty order.
    activate(screen);
    QTest::keyClick(screen, Qt::Key_F4);
    order = qobject_cast<TForm34*>(screen->openChild());
    ASSERT_TRUE(order);
    auto* again = qobject_cast<QDialog*>(order->openChild());
    ASSERT_TRUE(again);
    again->reject();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !order; }, 2000));
}

TEST_F(OrderFormsTest, TheRouteListPastesTheTemplateAndTheRouteFormNamesWhatIsMissing) {
    base::run().dataPracy = QDate(2026, 5, 4);
    addRoute(QStringLiteral("trasytmp"), 1, QDate(2026, 5, 1), QStringLiteral("PÓŁNOC"));
    auto* list = new TForm53(main_);
    ui::openModal(list);
    activate(list);
    EXPECT_EQ(list->rowCount(), 0);
    list->pasteButton()->click();
    EXPECT_EQ(boxes_.value(0), QStringLiteral("Informacja|Wklejanie tras zakończono pomyślnie !!!"));
    ASSERT_EQ(list->rowCount(), 1);
    EXPECT_EQ(list->rows().data(list->rows().index(0, 1)).toString(), QStringLiteral("04-05-2026"));

    QTest::keyClick(list, Qt::Key_F4);
    auto* ed = qobject_cast<TForm54*>(list->openEditor());
    ASSERT_TRUE(ed);
    activate(ed);
    QTest::keyClicks(ed->numerField(), QStringLiteral("1"));
    QTest::keyClicks(ed->godzinaField(), QStringLiteral("5"));
    QTest::keyClicks(ed->nazwaField(), QStringLiteral("rynek"));
    EXPECT_EQ(ed->nazwaField()->text(), QStringLiteral("RYNEK"));
    QTest::keyClick(ed, Qt::Key_F6);
    EXPECT_EQ(boxes_.value(1), QStringLiteral("UWAGA !!!|Brak kierowcy !!!"));
    ed->setDriver(70001);
    QTest::keyClick(ed, Qt::Key_F6);
    EXPECT_EQ(boxes_.value(2), QStringLiteral("UWAGA !!!|Taki numer trasy już istnieje !!!"));
    EXPECT_TRUE(ed->numerField()->hasFocus());
}

TEST_F(OrderFormsTest, RouteAndDriverDeletionsNameTheRecordAndSayWhereItIsUsed) {
    base::run().dataPracy = QDate(2026, 5, 4);
    orders::Person driver;
    driver.imie = QStringLiteral("Jan");
    driver.nazwisko = QStringLiteral("Kowalski");
    const qint64 d = orders::addPerson(orders::PersonTable::Kierowcy, driver);
    addRoute(QStringLiteral("trasy"), 1, QDate(2026, 5, 4), QStringLiteral("PÓŁNOC"), d);
    addRoute(QStringLiteral("trasy"), 3, QDate(2026, 5, 4), QStringLiteral("POŁUDNIE"));
    auto* list = new TForm53(main_);
    ui::openModal(list);
    activate(list);
    ASSERT_TRUE(list->locate(QStringLiteral("numer"), 1));
    QTest::keyClick(list, Qt::Key_F9);
    ASSERT_EQ(boxes_.size(), 2);
    EXPECT_EQ(boxes_[0], QStringLiteral("UWAGA !!! USUWANIE !!!|Czy usunąć tę trasę z bazy danych ?\n\n"
                                        "Trasa 1 „PÓŁNOC” z dnia 04-05-2026"));
    EXPECT_EQ(boxes_[1], QStringLiteral("UWAGA !!!|Nie można usunąć: trasa 1 „PÓŁNOC” z dnia 04-05-2026 - występuje w danych: "
                                        "zamówienia stałe TYGODNIOWE (2), zamówienia stałe Niedziela (2) !!!"));
    EXPECT_EQ(list->rowCount(), 2);
    ASSERT_TRUE(list->locate(QStringLiteral("numer"), 3));
    QTest::keyClick(list, Qt::Key_F9);
    EXPECT_EQ(boxes_.value(2), QStringLiteral("UWAGA !!! USUWANIE !!!|Czy usunąć tę trasę z bazy danych ?\n\n"
                                              "Trasa 3 „POŁUDNIE” z dnia 04-05-2026"));
    EXPECT_EQ(list->rowCount(), 1);

    // A departure hour of 25 is refused at the hour.
    QTest::keyClick(list, Qt::Key_F4);
    auto* ed = qobject_cast<TForm54*>(list->openEditor());
    ASSERT_TRUE(ed);
    activate(ed);
    QTest::keyClicks(ed->numerField(), QStringLiteral("4"));
    QTest::keyClicks(ed->godzinaField(), QStringLiteral("25"));
    QTest::keyClicks(ed->nazwaField(), QStringLiteral("rynek"));
    ed->setDriver(d);
    QTest::keyClick(ed, Qt::Key_F6);
    EXPECT_EQ(boxes_.value(3), QStringLiteral("UWAGA !!!|Godzina wyjazdu musi być liczbą od 0 do 23 !!!"));
    EXPECT_TRUE(ed->godzinaField()->hasFocus());
    QTest::keyClick(ed, Qt::Key_F7);

    // The driver of route 1.
    auto* drivers = new TForma102(main_, 0);
    ui::openModal(drivers);
    activate(drivers);
    ASSERT_TRUE(drivers->locate(QStringLiteral("id"), d));
    QTest::keyClick(drivers, Qt::Key_F9);
    EXPECT_EQ(boxes_.value(4), QStringLiteral("UWAGA - USUWANIE !!!|Czy usunąć ten rekord z bazy danych ?\n\n"
                                              "Kierowca Jan Kowalski (indeks 70001)"));
    EXPECT_EQ(boxes_.value(5), QStringLiteral("UWAGA !!!|Nie można usunąć: kierowca Jan Kowalski (indeks 70001) - występuje w "
                                              "danych: trasy (1) !!!"));
    EXPECT_EQ(drivers->rowCount(), 1);
    delete drivers;
    delete list;
}

TEST_F(OrderFormsTest, TheDriverCatalogueAddsUnderTheCounterAndSearchesBySurname) {
    auto* list = new TForma102(main_, 0);
    ui::openModal(list);
    activate(list);
    EXPECT_EQ(list->windowTitle(), QStringLiteral("Kierowcy"));
    QTest::keyClick(list, Qt::Key_F4);
    auto* ed = qobject_cast<TForma103*>(list->openEditor());
    ASSERT_TRUE(ed);
    activate(ed);
    EXPECT_EQ(ed->idField()->text(), QStringLiteral("70001"));
    ed->field("nazwisko")->setText(QStringLiteral("Łukasiewicz"));
    ed->field("z1")->setText(QStringLiteral("5"));
    EXPECT_EQ(ed->fromZ1()->text(), QStringLiteral("5"));
    QTest::keyClick(ed, Qt::Key_F6);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !list->openEditor(); }, 2000));
    EXPECT_EQ(list->current(QStringLiteral("id")).toLongLong(), 70001);
    orders::Person other;
    other.nazwisko = QStringLiteral("Nowak");
    orders::addPerson(orders::PersonTable::Kierowcy, other);
    list->refresh();
    EXPECT_EQ(list->rowCount(), 2);
    typeKeys(list->grid(), QStringLiteral("łuk"));
    EXPECT_EQ(list->searchEdit()->text(), QStringLiteral("ŁUK"));
    EXPECT_EQ(list->rowCount(), 1);

    auto* reps = ui::openChooser(new TForma102(main_, 11), 11, [](const QSqlRecord&) { return true; });
    EXPECT_EQ(reps->windowTitle(), QStringLiteral("WYBIERZ POZYCJĘ !!! - Handlowcy"));
    EXPECT_EQ(reps->rowCount(), 0);
}

}  // namespace
