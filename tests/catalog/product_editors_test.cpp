// The product editors driven with keys and buttons: F2 of a finished good recomputes net, gross
// and shop prices in that order, the shop-margin "<<" refuses a missing price and focuses it,
// the PKWiU chooser of an editor fills the symbol and the VAT rate, and "Szczegóły stanów" of
// the product list opens the lot window only for a raw material.
#include "catalog/forms/finished_good_editor.h"
#include "catalog/forms/pkwiu_list.h"
#include "catalog/forms/product_list.h"
#include "catalog/pkwiu.h"
#include "catalog/products.h"
#include "catalog_fixture.h"
#include "support/widgets.h"
#include "ui/form.h"
#include "ui/messages.h"
#include "warehouse/forms/commands.h"
#include "warehouse/forms/lot_list.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTest>

using namespace Qt::StringLiterals;

using catalog_test::CatalogTest;
using test_support::activate;
using test_support::retype;

namespace {

class ProductEditorsTest : public CatalogTest {
protected:
    void SetUp() override {
        CatalogTest::SetUp();
        ui::setMessageHandler([this](ui::MessageKind, const QString&, const QString& text) {
            boxes_ << text;
            return true;
        });
    }
    void TearDown() override { ui::setMessageHandler({}); }
    QStringList boxes_;
};

TEST_F(ProductEditorsTest, FinishedGoodF2AndShopMargin) {
    catalog::Product p = catalog::newProduct(QLatin1Char('G'));
    auto* ed = new TForm6(nullptr, p);
    ed->show();
    activate(ed);
    ed->vatBox()->setEditText(u"23"_s);
    retype(ed->edit(u"cena_zak"_s), u"1"_s);
    retype(ed->edit(u"marza"_s), u"0.5"_s);
    retype(ed->edit(u"MARZA_S"_s), u"2.5"_s);
    QTest::keyClick(ed, Qt::Key_F2);
    EXPECT_EQ(ed->edit(u"cena_sp"_s)->text(), u"1.00"_s);  // 1.005 by the text rounding
    EXPECT_EQ(ed->edit(u"cena_b"_s)->text(), u"1.23"_s);
    EXPECT_EQ(ed->edit(u"cena_bs"_s)->text(), u"1.26"_s);
    EXPECT_EQ(ed->edit(u"cena_ns"_s)->text(), u"1.0244"_s);  // 1.26 / 1.23, shown to 4 places
    EXPECT_DOUBLE_EQ(ed->current().value(u"cena_ns"_s).toDouble(), 1.26 / 1.23);  // stored unrounded

    retype(ed->edit(u"cena_b"_s), u"0"_s);
    ed->button(u"marza_detal"_s)->click();
    EXPECT_EQ(boxes_.value(0), u"Brak ceny detalicznej BRUTTO !"_s);
    EXPECT_TRUE(ed->edit(u"cena_b"_s)->hasFocus());
    retype(ed->edit(u"cena_b"_s), u"2"_s);
    retype(ed->edit(u"cena_bs"_s), u"2.5"_s);
    ed->button(u"marza_detal"_s)->click();
    EXPECT_EQ(ed->edit(u"MARZA_S"_s)->text(), u"25.00"_s);
    // "<<" beside the gross price: the net price from it.
    ed->button(u"netto_z_brutto"_s)->click();
    EXPECT_EQ(ed->edit(u"cena_sp"_s)->text(), u"1.63"_s);  // 2 / 1.23
    // The shelf life a lot's trace follows the bread to its customers by.
    EXPECT_TRUE(ed->edit(u"trwalosc"_s)->isVisible());
    test_support::shot(ed, u"TForm6"_s);
    delete ed;
}

TEST_F(ProductEditorsTest, PkwiuChooserOfTheEditorFillsSymbolAndRate) {
    catalog::savePkwiu({0, u"10.71.11"_s, u"5"_s, u"Pieczywo świeże"_s});
    auto* ed = new TForm6(nullptr, catalog::newProduct(QLatin1Char('G')));
    ed->show();
    activate(ed);
    ed->findChild<QPushButton*>(u"wybierz_pkwiu"_s)->click();
    QPointer<TForm83> list = ed->findChild<TForm83*>();
    ASSERT_TRUE(list);
    activate(list);
    EXPECT_EQ(list->description()->text(), u"Pieczywo świeże"_s);
    QTest::keyClick(list->grid(), Qt::Key_F10);
    ASSERT_TRUE(QTest::qWaitFor([&] { return list.isNull(); }, 2000));
    EXPECT_EQ(ed->edit(u"sww"_s)->text(), u"10.71.11"_s);
    EXPECT_EQ(ed->vatBox()->currentText(), u"5"_s);
    delete ed;
}

TEST_F(ProductEditorsTest, StockDetailsOpenTheLotWindowOfARawMaterialOnly) {
    addProduct({{u"indeks"_s, u"30001"_s}, {u"rodzaj"_s, u"S"_s},
                {u"nazwa"_s, u"Mąka"_s}});
    addProduct({{u"indeks"_s, u"40001"_s}, {u"rodzaj"_s, u"O"_s},
                {u"nazwa"_s, u"Skrzynka"_s}});
    warehouse::registerCommands();  // the warehouse lends the lot window
    auto* list = new TForm5(nullptr, QLatin1Char('S'));
    ui::openChooser(list, 2, [](const QSqlRecord&) { return true; });
    activate(list);
    QAction* details = list->popupMenu()->actions().value(1);
    ASSERT_TRUE(details);
    EXPECT_EQ(details->text(), u"Szczegóły stanów"_s);
    list->locate(u"indeks"_s, u"40001"_s);
    details->trigger();
    EXPECT_EQ(list->findChild<warehouse::TForm73*>(), nullptr);
    list->locate(u"indeks"_s, u"30001"_s);
    details->trigger();
    EXPECT_NE(list->findChild<warehouse::TForm73*>(), nullptr);
    delete list;
}

// Without stock control the editor's stock-control field is greyed out and says which setting
// enables it: on its tooltip, and on the status line when it is clicked.
TEST_F(ProductEditorsTest, WithoutStockControlTheStockFieldSaysWhichSettingEnablesIt) {
    addProduct({{u"indeks"_s, u"20001"_s}, {u"rodzaj"_s, u"G"_s}, {u"nazwa"_s, u"Chleb"_s}, {u"stany"_s, u"NIE"_s}});
    for (const QString& setting : {u"NIE"_s, u"TAK"_s}) {
        test_support::setKonfig("stany", setting);
        QStringList status;
        ui::setStatusLine([&status](const QString& t) { status << t; });
        TForm6 ed(nullptr, *catalog::readProduct(u"20001"_s));
        ed.show();
        activate(&ed);
        QComboBox* box = ed.stockControlBox();
        QTest::mouseClick(box, Qt::LeftButton);
        ui::setStatusLine({});
        if (setting == u"NIE"_s) {
            EXPECT_FALSE(box->isEnabled());
            EXPECT_EQ(box->toolTip(), ui::settingHintText(ui::kStockControlSetting));
            EXPECT_EQ(status, QStringList{ui::settingHintText(ui::kStockControlSetting)});
        } else {
            EXPECT_TRUE(box->isEnabled());
            EXPECT_TRUE(box->toolTip().isEmpty());
            EXPECT_TRUE(status.isEmpty());
        }
        ed.close();
    }
}

}  // namespace
