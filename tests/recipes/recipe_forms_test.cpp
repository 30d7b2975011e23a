// The recipe and dough forms driven with keys: the recipe editor's refusal and save from the
// list, the recipe lines deleting a line (and recounting the pieces) and refusing a dough
// semi-product, the finished-good editor choosing its recipe through the recipe list, the dough
// list's update of the recipes, and the recipe printout's preview. With ROGAL_SHOTS set to a
// directory the forms are also written there as PNG pictures.
#include "catalog/forms/commands.h"
#include "catalog/forms/finished_good_editor.h"
#include "catalog/products.h"
#include "recipes/bakery_fixture.h"
#include "recipes/forms/commands.h"
#include "recipes/forms/dough_list.h"
#include "recipes/forms/line_editor.h"
#include "recipes/forms/recipe_editor.h"
#include "recipes/forms/recipe_lines.h"
#include "recipes/forms/recipe_list.h"
#include "recipes/forms/recipe_printout.h"
#include "recipes/forms/semi_product_line_editor.h"
#include "recipes/printouts.h"
#include "recipes/recipes.h"
#include "support/widgets.h"
#include "ui/lent_forms.h"
#include "ui/report_preview.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTextDocument>

using namespace recipes;
using recipes_test::Bakery;
using recipes_test::RecipesTest;
using test_support::activate;
using test_support::retype;
using test_support::shot;
using test_support::typeKeys;

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

class RecipeFormsTest : public RecipesTest {
protected:
};

TEST_F(RecipeFormsTest, RecipeEditorRefusesAFinishedGoodWithoutNawazkaThenSaves) {
    const Bakery b = buildBakery();
    auto* list = new TForm7(nullptr);
    ui::openModal(list);
    activate(list);
    EXPECT_EQ(list->rowCount(), 4);
    EXPECT_FALSE(list->chooseButton()->isEnabled());  // the catalogue chooses nothing
    shot(list, "TForm7");
    QTest::keyClick(list->grid(), Qt::Key_F4);
    QPointer<TForm8> ed = list->findChild<TForm8*>();
    ASSERT_TRUE(ed);
    activate(ed);
    EXPECT_EQ(ed->kindBox()->currentText(), u(kWyrobGotowy));
    retype(ed->edit(u("nazwa")), u("Bułka kajzerka"));
    ed->doughListButton()->click();
    QPointer<TForma86> doughs = ed->findChild<TForma86*>();
    ASSERT_TRUE(doughs);
    ASSERT_TRUE(doughs->locate(u("id"), b.rollDough));
    QTest::keyClick(doughs->grid(), Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return doughs.isNull(); }, 2000));
    EXPECT_EQ(ed->doughName()->text(), u("PSZENNE NA BUŁKI"));
    EXPECT_EQ(ed->doughWeight()->text(), u("41.5"));
    activate(ed);
    shot(ed, "TForm8");
    QTest::keyClick(ed, Qt::Key_F6);
    EXPECT_EQ(boxes_.value(0), u(kMsgNawazka));
    EXPECT_TRUE(ed->edit(u("nawazka"))->hasFocus());
    retype(ed->edit(u("nawazka")), u("55"));
    QTest::keyClick(ed, Qt::Key_F6);
    EXPECT_EQ(boxes_.value(1), u(kMsgSpecyfikacja));
    ASSERT_TRUE(QTest::qWaitFor([&] { return ed.isNull(); }, 2000));
    EXPECT_EQ(list->current(u("nazwa")).toString(), u("Bułka kajzerka"));
    EXPECT_EQ(list->current(u("wskaznik")).toLongLong(), 755);  // 41.5 kg / 0.055 kg = 754.5...
    delete list;
}

TEST_F(RecipeFormsTest, RecipeLinesDeletesALineAndKeepsDoughSemiProducts) {
    const Bakery b = buildBakery();
    auto* sheet = new TForm9(nullptr, b.rye);
    ui::openModal(sheet);
    activate(sheet);
    EXPECT_EQ(sheet->piecesLabel()->text(), u("30"));
    EXPECT_EQ(sheet->rowCount(), 4);  // flour, water, salt, caraway; the sourdough is below
    ASSERT_EQ(sheet->semiProducts().rowCount(), 1);
    EXPECT_EQ(sheet->semiProducts().value(0, u("sumuj_t")).toString(), u("TAK"));
    shot(sheet, "TForm9_rye");

    ASSERT_TRUE(sheet->locate(u("nr_sur"), u("30003")));
    QTest::keyClick(sheet->grid(), Qt::Key_F9);
    EXPECT_EQ(boxes_.value(0), u(kMsgUsunRekord));
    EXPECT_EQ(sheet->rowCount(), 3);
    EXPECT_EQ(sheet->piecesLabel()->text(), u("20"));  // 16.3 kg / 0.8 kg = 20.375
    EXPECT_EQ(readRecipe(b.rye)->wskaznik, 20);

    sheet->semiDeleteButton()->click();
    EXPECT_EQ(boxes_.value(1), u(kMsgCiastoUsuniecie));
    sheet->semiChangeButton()->click();
    EXPECT_EQ(boxes_.value(2), u(kMsgCiastoEdycja));
    EXPECT_EQ(sheet->semiProducts().rowCount(), 1);
    sheet->helpButton()->click();
    EXPECT_EQ(boxes_.value(3), u(kMsgKesy));
    delete sheet;
}

TEST_F(RecipeFormsTest, RecipeLinesAddsALineThroughTheProductChooser) {
    const Bakery b = buildBakery();
    catalog::registerCommands();  // the catalogue lends the product chooser
    auto* sheet = new TForm9(nullptr, b.roll);
    ui::openModal(sheet);
    activate(sheet);
    QTest::keyClick(sheet->grid(), Qt::Key_F4);
    QPointer<TForm10> ed = sheet->findChild<TForm10*>();
    ASSERT_TRUE(ed);
    // The product chooser opened at once over the line editor.
    QPointer<ui::ListForm> chooser = ed->findChild<ui::ListForm*>();
    ASSERT_TRUE(chooser);
    activate(chooser);
    ASSERT_TRUE(chooser->locate(u("indeks"), u("30009")));
    QTest::keyClick(chooser->grid(), Qt::Key_F10);
    ASSERT_TRUE(QTest::qWaitFor([&] { return chooser.isNull(); }, 2000));
    activate(ed);
    EXPECT_TRUE(ed->doughBox()->isChecked());
    EXPECT_FALSE(ed->perPiecesBox()->isVisibleTo(ed));
    ed->doughBox()->click();  // a per-piece line: 100 pieces
    EXPECT_TRUE(ed->perPiecesBox()->isVisibleTo(ed));
    EXPECT_EQ(ed->field("ile_dod")->text(), u("100"));
    retype(ed->field("ilosc_tmp"), u("0,15"));
    EXPECT_EQ(ed->converted()->text(), u("150"));  // grams
    shot(ed, "TForm10");
    QTest::keyClick(ed, Qt::Key_F6);
    ASSERT_TRUE(QTest::qWaitFor([&] { return ed.isNull(); }, 2000));
    EXPECT_EQ(sheet->current(u("nr_sur")).toString(), u("30009"));
    EXPECT_EQ(sheet->current(u("manual_t")).toString(), u("TAK"));
    EXPECT_EQ(sheet->piecesLabel()->text(), u("830"));
    delete sheet;
}

TEST_F(RecipeFormsTest, FinishedGoodEditorAssignsARecipeThroughTheList) {
    const Bakery b = buildBakery();
    recipes::registerCommands();  // installs the recipe chooser of the product editors
    auto* ed = new TForm6(nullptr, *catalog::readProduct(u("20002")));
    ui::openModal(ed);
    activate(ed);
    ed->button(u("przypisz_recepture"))->click();
    QPointer<TForm7> list = ed->findChild<TForm7*>();
    ASSERT_TRUE(list);
    EXPECT_TRUE(list->chooseButton()->isEnabled());
    EXPECT_FALSE(list->detailsPanel()->isVisibleTo(list));  // shown in modes 0 and 2 only
    activate(list);
    typeKeys(list->grid(), u("bułka"));
    EXPECT_EQ(list->rowCount(), 1);
    QTest::keyClick(list->grid(), Qt::Key_F10);
    ASSERT_TRUE(QTest::qWaitFor([&] { return list.isNull(); }, 2000));
    EXPECT_EQ(ed->edit(u("nzw_rec"))->text(), u("BUŁKA PSZENNA Z MAKIEM"));
    EXPECT_EQ(ed->current().value(u("nr_rec")).toLongLong(), b.roll);
    EXPECT_EQ(ed->current().value(u("waga")).toLongLong(), 45);
    delete ed;
    ui::lendForm(ui::lent::kRecipes, ui::FormOpener());
}

TEST_F(RecipeFormsTest, DoughListUpdatesTheRecipesAfterTheQuestion) {
    const Bakery b = buildBakery();
    auto* list = new TForma86(nullptr);
    ui::openModal(list);
    activate(list);
    EXPECT_FALSE(list->chooseButton()->isVisible());
    ASSERT_TRUE(list->locate(u("id"), b.ryeDough));
    EXPECT_EQ(list->parameter("tem_woda")->text(), u("32"));
    shot(list, "TForma86");
    list->updateButton()->click();
    EXPECT_EQ(boxes_.value(0), u(kMsgPytanieAktualizacja));
    EXPECT_EQ(boxes_.value(1), updatedRecipesMessage(1));
    EXPECT_FALSE(list->current(u("data_t")).toString().isEmpty());
    delete list;
}

TEST_F(RecipeFormsTest, RecipePrintoutRefusesZeroAndPreviewsTheReport) {
    const Bakery b = buildBakery();
    auto* form = new TForma95(nullptr, b.doughnut);
    ui::openModal(form);
    activate(form);
    EXPECT_EQ(form->productRows().rowCount(), 1);
    EXPECT_EQ(form->productRows().value(0, u("nazwa")).toString(), u("PĄCZEK Z NADZIENIEM RÓŻANYM"));
    QTest::keyClick(form, Qt::Key_F2);
    EXPECT_EQ(boxes_.value(0), u(kMsgIloscProduktow));
    retype(form->quantityEdit(), u("250"));
    shot(form, "TForma95");
    QTest::keyClick(form, Qt::Key_F2);
    QPointer<ui::ReportPreview> preview = form->findChild<ui::ReportPreview*>();
    ASSERT_TRUE(preview);
    EXPECT_EQ(form->progressBar()->value(), 100);
    EXPECT_GE(preview->pageCount(), 1);
    preview->resize(900, 1100);
    shot(preview, "TForma95_podglad");
    delete form;
}

TEST_F(RecipeFormsTest, RecipeLinesOfTheDoughnutShowsBothGrids) {
    const Bakery b = buildBakery();
    auto* sheet = new TForm9(nullptr, b.doughnut);
    ui::openModal(sheet);
    activate(sheet);
    EXPECT_EQ(sheet->rowCount(), 8);
    ASSERT_EQ(sheet->semiProducts().rowCount(), 1);
    EXPECT_EQ(sheet->semiProducts().value(0, u("nazw_sur")).toString(), u("NADZIENIE RÓŻANE"));
    shot(sheet, "TForm9_paczek");
    sheet->semiChangeButton()->click();
    QPointer<TForma94> ed = sheet->findChild<TForma94*>();
    ASSERT_TRUE(ed);
    activate(ed);
    EXPECT_EQ(ed->field("ile_dod")->text(), u("100"));
    shot(ed, "TForma94");
    retype(ed->field("ilosc_tmp"), u("1,8"));
    QTest::keyClick(ed, Qt::Key_F6);
    ASSERT_TRUE(QTest::qWaitFor([&] { return ed.isNull(); }, 2000));
    EXPECT_DOUBLE_EQ(sheet->semiProducts().value(0, u("ilosc")).toDouble(), 1.8);
    delete sheet;
}

}  // namespace

namespace {

TEST_F(RecipeFormsTest, MenuCommandsOpenTheListsAndTheListOfRecipes) {
    buildBakery();
    recipes::registerCommands();
    for (const char* id : {"ciasta", "receptury", "receptury_lista", "receptury_specyfikacja"})
        EXPECT_TRUE(ui::isLent(QString::fromLatin1(id))) << id;
    QWidget main;
    ui::openLent(u("receptury_lista"), &main);
    QPointer<ui::ReportPreview> preview = main.findChild<ui::ReportPreview*>();
    ASSERT_TRUE(preview);
    EXPECT_EQ(preview->windowTitle(), u(kTitleListaReceptur));
    EXPECT_TRUE(preview->document()->toPlainText().contains(u("PĄCZEK Z NADZIENIEM RÓŻANYM")));
    preview->resize(900, 1100);
    shot(preview, "lista_receptur");
    // "Specyfikacja Receptury": the list in mode 2; choosing opens the printout over the main window.
    ui::openLent(u("receptury_specyfikacja"), &main);
    QPointer<TForm7> list = main.findChild<TForm7*>();
    ASSERT_TRUE(list);
    EXPECT_TRUE(list->detailsPanel()->isVisibleTo(list));
    activate(list);
    ASSERT_TRUE(list->locate(u("nazwa"), u("BUŁKA PSZENNA Z MAKIEM")));
    QTest::keyClick(list->grid(), Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return list.isNull(); }, 2000));
    QPointer<TForma95> printout = main.findChild<TForma95*>();
    ASSERT_TRUE(printout);
    EXPECT_EQ(printout->productRows().value(0, u("indeks")).toString(), u("20002"));
    ui::lendForm(ui::lent::kRecipes, ui::FormOpener());
}

}  // namespace
