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
    ed->vatBox()->setEditText(QStringLiteral("23"));
    retype(ed->edit(QStringLiteral("cena_zak")), QStringLiteral("1"));
    retype(ed->edit(QStringLiteral("marza")), QStringLiteral("0.5"));
    retype(ed->edit(QStringLiteral("MARZA_S")), QStringLiteral("2.5"));
    QTest::keyClick(ed, Qt::Key_F2);
    EXPECT_EQ(ed->edit(QStringLiteral("cena_sp"))->text(), QStringLiteral("1.00"));  // 1.005 by the text rounding
    EXPECT_EQ(ed->edit(QStringLiteral("cena_b"))->text(), QStringLiteral("1.23"));
    EXPECT_EQ(ed->edit(QStringLiteral("cena_bs"))->text(), QStringLiteral("1.26"));
    EXPECT_EQ(ed->edit(QStringLiteral("cena_ns"))->text(), QStringLiteral("1.0244"));  // 1.26 / 1.23, shown to 4 places
    EXPECT_DOUBLE_EQ(ed->current().value(QStringLiteral("cena_ns")).toDouble(), 1.26 / 1.23);  // stored unrounded

    retype(ed->edit(QStringLiteral("cena_b")), QStringLiteral("0"));
    ed->button(QStringLiteral("marza_detal"))->click();
    EXPECT_EQ(boxes_.value(0), QStringLiteral("Brak ceny detalicznej BRUTTO !"));
    EXPECT_TRUE(ed->edit(QStringLiteral("cena_b"))->hasFocus());
    retype(ed->edit(QStringLiteral("cena_b")), QStringLiteral("2"));
    retype(ed->edit(QStringLiteral("cena_bs")), QStringLiteral("2.5"));
    ed->button(QStringLiteral("marza_detal"))->click();
    EXPECT_EQ(ed->edit(QStringLiteral("MARZA_S"))->text(), QStringLiteral("25.00"));
    // "<<" beside the gross price: the net price from it.
    ed->button(QStringLiteral("netto_z_brutto"))->click();
    EXPECT_EQ(ed->edit(QStringLiteral("cena_sp"))->text(), QStringLiteral("1.63"));  // 2 / 1.23
    delete ed;
}

TEST_F(ProductEditorsTest, PkwiuChooserOfTheEditorFillsSymbolAndRate) {
    catalog::savePkwiu({0, QStringLiteral("10.71.11"), QStringLiteral("5"), QStringLiteral("Pieczywo świeże")});
    auto* ed = new TForm6(nullptr, catalog::newProduct(QLatin1Char('G')));
    ed->show();
    activate(ed);
    ed->findChild<QPushButton*>(QStringLiteral("wybierz_pkwiu"))->click();
    QPointer<TForm83> list = ed->findChild<TForm83*>();
    ASSERT_TRUE(list);
    activate(list);
    EXPECT_EQ(list->description()->text(), QStringLiteral("Pieczywo świeże"));
    QTest::keyClick(list->grid(), Qt::Key_F10);
    ASSERT_TRUE(QTest::qWaitFor([&] { return list.isNull(); }, 2000));
    EXPECT_EQ(ed->edit(QStringLiteral("sww"))->text(), QStringLiteral("10.71.11"));
    EXPECT_EQ(ed->vatBox()->currentText(), QStringLiteral("5"));
    delete ed;
}

TEST_F(ProductEditorsTest, StockDetailsOpenTheLotWindowOfARawMaterialOnly) {
    addProduct({{QStringLiteral("indeks"), QStringLiteral("30001")}, {QStringLiteral("rodzaj"), QStringLiteral("S")},
                {QStringLiteral("nazwa"), QStringLiteral("Mąka")}});
    addProduct({{QStringLiteral("indeks"), QStringLiteral("40001")}, {QStringLiteral("rodzaj"), QStringLiteral("O")},
                {QStringLiteral("nazwa"), QStringLiteral("Skrzynka")}});
    warehouse::registerCommands();  // the warehouse lends the lot window
    auto* list = new TForm5(nullptr, QLatin1Char('S'));
    ui::openChooser(list, 2, [](const QSqlRecord&) { return true; });
    activate(list);
    QAction* details = list->popupMenu()->actions().value(1);
    ASSERT_TRUE(details);
    EXPECT_EQ(details->text(), QStringLiteral("Szczegóły stanów"));
    list->locate(QStringLiteral("indeks"), QStringLiteral("40001"));
    details->trigger();
    EXPECT_EQ(list->findChild<warehouse::TForm73*>(), nullptr);
    list->locate(QStringLiteral("indeks"), QStringLiteral("30001"));
    details->trigger();
    EXPECT_NE(list->findChild<warehouse::TForm73*>(), nullptr);
    delete list;
}

}  // namespace
