// The point-of-sale link's windows driven with keys and buttons: the kneading-trough register,
// the point-of-sale groups over the emulated main database, the order import from the order
// screen's lent key, the Komunikator sending and receiving a production order, and the point
// settings enabling only the fields of the chosen options.
#include "pos_link/forms/commands.h"
#include "pos_link/forms/group_forms.h"
#include "pos_link/forms/line_forms.h"
#include "pos_link/forms/memory_grid.h"
#include "pos_link/forms/order_exchange_forms.h"
#include "pos_link/forms/product_link_forms.h"
#include "pos_link/forms/trough_forms.h"

#include "pos_link/connection.h"
#include "pos_link/odbc_emulation.h"
#include "production/orders.h"
#include "production/production_fixture.h"
#include "store/connection.h"
#include "support/rows.h"
#include "support/widgets.h"
#include "ui/lent_forms.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace pos_link;
using test_support::activate;
using test_support::typeKeys;

namespace {

// Each test gets a visible top-level main_ that parents and calls the forms. It is deleted before
// the base teardown, so forms parented to it go with it.
class PosFormsTest : public production_test::ProductionTest {
protected:
    void SetUp() override {
        ProductionTest::SetUp();
        main_ = new QWidget;
        main_->resize(400, 300);
        main_->show();
    }
    void TearDown() override {
        delete main_;
        ProductionTest::TearDown();
    }
    // Scans top-level widgets and returns the first visible one of type T, or nullptr when none is
    // shown; the tests use it to catch forms the code under test opened itself.
    template <typename T>
    T* opened() const {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* t = qobject_cast<T*>(w); t && t->isVisible()) return t;
        return nullptr;
    }
    QWidget* main_ = nullptr;
};

TEST_F(PosFormsTest, TroughRegisterAddsChangesAndDeletesWithKeys) {
    // boxes.shown collects every message box as "title|text", which is the form the assertions
    // compare against.
    test_support::MessageBoxes boxes(true);
    auto* list = new TfDzieza(main_);
    ui::openModal(list);
    activate(list);
    // F4 opens the edit form. With an empty register it proposes number 1.
    QTest::keyClick(list, Qt::Key_F4);
    auto* ed = opened<TfDziezaDane>();
    ASSERT_TRUE(ed);
    EXPECT_EQ(ed->edit(u"id"_s)->text(), u"1"_s);
    typeKeys(ed->edit(u"nazwa"_s), u"Dzieża żeliwna"_s);
    ed->edit(u"pojemnosc"_s)->setText(u"250"_s);
    test_support::shot(ed, u"TfDziezaDane"_s);
    activate(ed);
    // F6 saves the trough, which then appears both in listTroughs and as the list's single row.
    QTest::keyClick(ed, Qt::Key_F6);
    EXPECT_EQ(listTroughs(), (std::vector<Trough>{{1, u"Dzieża żeliwna"_s, 250}}));
    EXPECT_EQ(list->rowCount(), 1);
    test_support::shot(list, u"TfDzieza"_s);
    activate(list);
    // F9 asks for confirmation first; the empty register afterwards shows the delete went through.
    QTest::keyClick(list, Qt::Key_F9);
    EXPECT_TRUE(boxes.shown.contains(u"Uwaga !|Czy na pewno usunąć ten rekord ?!"_s)) << boxes.shown.join(u"\n"_s).toStdString();
    EXPECT_TRUE(listTroughs().empty());
    list->close();
}

TEST_F(PosFormsTest, GroupsListAddsAndMovesOverTheMainConnection) {
    test_support::MessageBoxes boxes(true);
    {
        // Without the connection the list says so.
        auto* none = new TfGrupyNovix(main_);
        ui::openModal(none);
        EXPECT_TRUE(boxes.shown.filter(u"Brak połączenia z bazą danych !!!"_s).size() == 1) << boxes.shown.join(u"\n"_s).toStdString();
        none->close();
    }
    // The order matters: the data sources must exist and Novix.ini must point at NOVIX before
    // openMainConnection reads them.
    test_support::OdbcEmulation odbc;
    odbc.writeNovixIniForMain();
    openMainConnection();
    // One group with id 1 and the counter set to 1, so the group added below gets id 2.
    odbc.exec(u"NOVIX"_s, u"INSERT INTO grupy (id, idGrupy, nazwa, nrZdjecia, orderG) VALUES (1, 0, 'Chleby', '1', 1)"_s);
    odbc.exec(u"NOVIX"_s, u"UPDATE numery SET numer = 1"_s);
    auto* list = new TfGrupyNovix(main_);
    ui::openModal(list);
    activate(list);
    EXPECT_FALSE(list->button(u"wybierz"_s)->isEnabled());
    list->button(u"dodaj"_s)->click();
    auto* ed = opened<TfGrupyNovixEdycja>();
    ASSERT_TRUE(ed);
    // Saving with no parent number is refused with a message, and the editor stays open for the
    // retry below.
    ed->findChild<QPushButton*>(u"zapisz"_s)->click();  // no parent number
    EXPECT_TRUE(boxes.shown.last().endsWith(u"Numer grupy nadrzędnej musi być podany !"_s)) << boxes.shown.last().toStdString();
    typeKeys(ed->findChild<QLineEdit*>(u"idGrupy"_s), u"1"_s);
    typeKeys(ed->findChild<QLineEdit*>(u"nazwa"_s), u"Bułki pszenne"_s);
    test_support::shot(ed, u"TfGrupyNovixEdycja"_s);
    ed->findChild<QPushButton*>(u"zapisz"_s)->click();
    // The new group is appended as the second row with id 2 and becomes the current row.
    ASSERT_EQ(list->groups().size(), 2u);
    EXPECT_EQ(list->groups()[1].id, 2);
    EXPECT_EQ(list->grid()->current(), 1);
    // Moving it back swaps it to the first place, and the selection follows it to row 0.
    list->button(u"do_tylu"_s)->click();
    EXPECT_EQ(list->groups()[0].nazwa, u"Bułki pszenne"_s);
    EXPECT_EQ(list->grid()->current(), 0);  // the moved group stays selected
    test_support::shot(list, u"TfGrupyNovix"_s);
    list->close();
}

TEST_F(PosFormsTest, ImportFromTheOrderScreensKeyListsAndImports) {
    test_support::MessageBoxes boxes(true);
    test_support::OdbcEmulation odbc;
    odbc.writeNovixIniForMain();
    openMainConnection();
    test_support::addContractor(5, u"SKLEP5"_s, u"Sklep przy rynku"_s, {{u"wlasny"_s, 0}});
    production_test::addProduct({.indeks = u"00012"_s});
    // The working date must match the orders' termin, or nothing is listed for the day.
    base::run().dataPracy = QDate(2026, 3, 16);  // a Monday
    odbc.exec(u"NOVIX"_s, u"INSERT INTO zamowienia (id, punkt, indeks, tkod, nazwa, ilosc, termin, kurs) "
                          "VALUES (1, '5', '00012', 'K00012', 'Towar', 12, '2026-03-16', 2)"_s);
    // Course 9 lies outside 1-6, so this order is listed as skipped rather than imported.
    odbc.exec(u"NOVIX"_s, u"INSERT INTO zamowienia (id, punkt, indeks, tkod, nazwa, ilosc, termin, kurs) "
                          "VALUES (2, '5', '00012', 'K00012', 'Towar', 1, '2026-03-16', 9)"_s);
    // Commands must be registered before openLent can resolve the lent keys.
    pos_link::registerCommands();
    bool done = false;
    ui::FormRequest r;
    r.caller = main_;
    r.args.insert(u"table"_s, orders::orderSetOfKind(2)->table);
    r.onDone = [&](const QVariant&) { done = true; };
    ui::openLent(ui::lent::kOrderImport, r);
    auto* form = opened<TfImportZamowien>();
    ASSERT_TRUE(form);
    activate(form);
    EXPECT_EQ(form->grid()->rowCount(), 1);
    EXPECT_TRUE(form->skippedBox()->toPlainText().contains(u"kurs spoza zakresu 1-6"_s));
    test_support::shot(form, u"TfImportZamowien"_s);
    // F6 imports the single listed order. Course 2 with quantity 12 becomes k2 = 12 on contractor
    // 5's row, as checked below.
    QTest::keyClick(form, Qt::Key_F6);
    EXPECT_TRUE(boxes.shown.contains(u"Informacja|Import wykonany pomyślnie !"_s)) << boxes.shown.join(u"\n"_s).toStdString();
    EXPECT_TRUE(done);
    EXPECT_EQ(test_support::count(orders::orderSetOfKind(2)->table, u"nr_kontrah = 5 AND k2 = 12"_s), 1);
}

TEST_F(PosFormsTest, KomunikatorSendsAndReceivesAnOrder) {
    test_support::MessageBoxes boxes(true);
    test_support::OdbcEmulation odbc;
    odbc.writeNovixIniForMain();
    openMainConnection();
    // A product with recipe 1 whose raw material 00100 has a received lot of 100; the production
    // order for 150 of it is what the Komunikator sends.
    production_test::addProduct({.indeks = u"00001"_s, .nr_rec = 1});
    production_test::addProduct({.indeks = u"00100"_s, .rodzaj = u"S"_s, .zaokragl = 3});
    production_test::addRecipe(1, 40, u"PSZENNE"_s, 100);
    production_test::addLine({.nr_rec = 1, .nr_sur = u"00100"_s, .ilosc = 10, .sumuj = true, .ile_dod = 40, .zaokragl = 3});
    production_test::receiveLot(u"00100"_s, u"A"_s, 100);
    production::NewOrder o;
    o.data = production_test::kDay;
    o.lines = {{u"00001"_s, {}, u"Chleb"_s, 150}};
    const qint64 zp = production::saveNewOrder(o, production_test::kDay).numer;

    pos_link::registerCommands();
    ui::FormRequest r;
    r.caller = main_;
    r.args.insert(u"numer"_s, zp);
    ui::openLent(ui::lent::kLineTransfer, r);
    auto* k = opened<TfKomunikator>();
    ASSERT_TRUE(k);
    activate(k);
    // The button has no object name, so it is found by its caption.
    for (QPushButton* b : k->findChildren<QPushButton*>())
        if (b->text() == u"Prześlij wszystkie pozycje zlecenia"_s) b->click();
    EXPECT_EQ(k->batchesGrid()->rowCount(), 2);
    test_support::shot(k, u"TfKomunikator"_s);
    // F6 sends the batches. The progress window logs " : OK !" and the order is then marked as
    // sent (wyslano = 1).
    QTest::keyClick(k, Qt::Key_F6);
    auto* progress = opened<TfTransfer>();
    ASSERT_TRUE(progress);
    EXPECT_TRUE(progress->log()->toPlainText().contains(u" : OK !"_s));
    test_support::shot(progress, u"TfTransfer"_s);
    progress->close();
    EXPECT_EQ(production::loadOrder(zp)->wyslano, 1);

    // These updates stand in for the point-of-sale side completing the order, with every executed
    // quantity equal to the requested one.
    odbc.exec(u"NOVIX"_s, u"UPDATE zlecenia1 SET status = 1"_s);
    odbc.exec(u"NOVIX"_s, u"UPDATE zuzycie1 SET status = 1, iloscwykonana = ilosczadana"_s);
    activate(k);
    // F8 opens the list of order positions to receive. F6 there books them, marks the stock as
    // updated and closes the Komunikator.
    QTest::keyClick(k, Qt::Key_F8);
    auto* list = opened<TfListaPozycjiZlecenia>();
    ASSERT_TRUE(list);
    activate(list);
    EXPECT_EQ(list->batchesGrid()->rowCount(), 2);
    test_support::shot(list, u"TfListaPozycjiZlecenia"_s);
    QTest::keyClick(list, Qt::Key_F6);
    EXPECT_EQ(production::loadOrder(zp)->stany, u"TAK"_s);
    // The receipt takes 37.5 off the 100 received, leaving 62.5 of 00100.
    EXPECT_DOUBLE_EQ(production_test::stan(u"00100"_s), 100 - 37.5);
    EXPECT_FALSE(opened<TfKomunikator>());  // closed with the receipt
}

TEST_F(PosFormsTest, PointSettingsEnableTheFieldsOfTheChosenOptions) {
    catalog::PosConnection saved;
    // The callback only copies the saved settings into `saved`, so the checks below see what the
    // form would store.
    auto* f = new TfKontrahentNovix(main_, {u"SKLEP1"_s, 0, 0, {}, {}, u"u"_s, u"p"_s},
                                    [&](const catalog::PosConnection& c) { saved = c; });
    ui::openModal(f);
    const auto field = [f](const char* n) { return f->findChild<QLineEdit*>(QString::fromLatin1(n)); };
    // At first only the ODBC name field is enabled, and the SQL server fields are disabled.
    EXPECT_TRUE(field("nazwaODBC")->isEnabled());
    EXPECT_FALSE(field("iSQLserw")->isEnabled());
    EXPECT_FALSE(field("iSQLuser")->isEnabled());
    // Choosing direct connection with MSSQL server authentication swaps this: the ODBC name is
    // disabled and the server, user and password fields are enabled.
    for (QRadioButton* b : f->findChildren<QRadioButton*>())
        if (b->text() == u"Bezpośrednie z bazą danych"_s || b->text() == u"Uwierzytelnianie serwera MSSQL:"_s) b->setChecked(true);
    EXPECT_FALSE(field("nazwaODBC")->isEnabled());
    EXPECT_TRUE(field("iSQLserw")->isEnabled());
    EXPECT_TRUE(field("iSQLpass")->isEnabled());
    typeKeys(field("iSQLserw"), u"SERWER\\SQLEXPRESS"_s);
    test_support::shot(f, u"TfKontrahentNovix"_s);
    f->findChild<QPushButton*>(u"zapisz"_s)->click();
    // Those two choices are saved as iODBC = 1 and iUwierzyt = 1.
    EXPECT_EQ(saved.iODBC, 1);
    EXPECT_EQ(saved.iUwierzyt, 1);
    EXPECT_EQ(saved.iSQLserw, u"SERWER\\SQLEXPRESS"_s);
}

}  // namespace
