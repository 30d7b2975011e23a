// The food-data tab of the raw-material editor: what is typed there is saved with the product in
// one go (energy left empty is counted and shown), a bad value brings the tab forward and saves
// neither the product nor its food data, and packaging has no such tab.
#include "catalog/food_data.h"
#include "catalog/forms/food_data_tab.h"
#include "catalog/forms/material_editor.h"
#include "catalog/products.h"
#include "catalog/catalog_fixture.h"
#include "support/widgets.h"
#include "ui/messages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Each test runs against the catalog database. Every message the editor would show is caught as
// text in boxes_, so a test can check that a save went through silently or which refusal came
// first.
class FoodDataTabTest : public catalog_test::CatalogTest {
protected:
    void SetUp() override {
        CatalogTest::SetUp();
        // Each message only adds its text to boxes_, and its kind and title are ignored. The
        // lambda holds this, so it must not outlive the fixture.
        ui::setMessageHandler([this](ui::MessageKind, const QString&, const QString& text) {
            boxes_ << text;
            return true;
        });
    }
    // Clears the handler set in SetUp so nothing calls into this fixture's list after the test
    // ends.
    void TearDown() override { ui::setMessageHandler({}); }

    // Opens an editor for a new raw material ('S') with name, code, unit and VAT rate filled in,
    // so a save can only stop on the food-data tab. The caller deletes it.
    TForm85* rawMaterial() {
        auto* ed = new TForm85(nullptr, catalog::newProduct(QLatin1Char('S')));
        ed->show();
        test_support::activate(ed);
        test_support::retype(ed->edit(u"nazwa"_s), u"Mąka żytnia typ 720 worek 25 kg"_s);
        test_support::retype(ed->edit(u"tkod"_s), u"MZ720"_s);
        test_support::retype(ed->edit(u"jm"_s), u"kg"_s);
        ed->vatBox()->setEditText(u"5"_s);
        return ed;
    }
    // Finds a line edit of the food-data tab by its object name. Qt's findChild gives null when no
    // child has that name.
    static QLineEdit* field(TForm85* ed, const char* name) {
        return ed->foodDataTab()->findChild<QLineEdit*>(QString::fromLatin1(name));
    }
    QStringList boxes_;
};

TEST_F(FoodDataTabTest, TypedFoodDataIsSavedWithTheRawMaterial) {
    TForm85* ed = rawMaterial();
    ASSERT_TRUE(ed->foodDataTab());
    ed->tabs()->setCurrentWidget(ed->foodDataTab());
    test_support::retype(field(ed, "nazwa_et"), u"mąka żytnia"_s);
    ed->foodDataTab()->findChild<QCheckBox*>(u"alergen_gluten"_s)->setChecked(true);
    ed->foodDataTab()->findChild<QCheckBox*>(u"sladowe_sezam"_s)->setChecked(true);
    test_support::retype(field(ed, "zboze"), u"żyto"_s);
    // Decimals are typed both with a comma and with a point. The saved fat of 1.5 shows that the
    // comma form is read.
    const char* values[][2] = {{"tluszcz", "1,5"}, {"nasycone", "0.2"}, {"weglowod", "70"},
                               {"cukry", "1"},     {"bialko", "8"},     {"sol", "0"}};
    for (const auto& v : values) test_support::retype(field(ed, v[0]), QString::fromLatin1(v[1]));
    // Energy is left empty, so it is counted: 37·1.5 + 17·70 + 17·8 = 1381.5 kJ, shown as 1382,
    // and 9·1.5 + 4·70 + 4·8 = 325.5 kcal, shown as 326.
    EXPECT_EQ(ed->foodDataTab()->energyShown()->text(), u"= 1382 kJ / 326 kcal (liczona)"_s);
    test_support::shot(ed, u"TForm85_etykieta"_s);
    // F6 saves. A successful save shows no message and closes the editor.
    QTest::keyClick(ed, Qt::Key_F6);
    EXPECT_TRUE(boxes_.isEmpty()) << qPrintable(boxes_.join(u"\n"_s));
    EXPECT_FALSE(ed->isVisible());
    const QString indeks = ed->savedIndeks();
    ASSERT_FALSE(indeks.isEmpty());
    const std::optional<catalog::FoodData> f = catalog::readFoodData(indeks);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->nazwa_et, u"mąka żytnia"_s);
    EXPECT_EQ(f->alergeny, u"gluten"_s);
    EXPECT_EQ(f->sladowe, u"sezam"_s);
    EXPECT_EQ(f->zboze, u"żyto"_s);
    EXPECT_DOUBLE_EQ(f->value(catalog::Nutrient::Tluszcz).value_or(-1), 1.5);
    EXPECT_DOUBLE_EQ(f->value(catalog::Nutrient::Sol).value_or(-1), 0);  // typed 0 is a value
    EXPECT_FALSE(f->energia);                                            // left to be counted
    delete ed;
}

TEST_F(FoodDataTabTest, ABadValueShowsTheTabAndSavesNothing) {
    TForm85* ed = rawMaterial();
    test_support::retype(field(ed, "nazwa_et"), u"mąka żytnia"_s);
    test_support::retype(field(ed, "tluszcz"), u"1"_s);
    test_support::retype(field(ed, "nasycone"), u"2"_s);
    QTest::keyClick(ed, Qt::Key_F6);
    // Saturates of 2 g against fat of 1 g are refused. The tab comes forward with focus in the
    // offending field, and neither table gains a row, so the product and its food data are saved
    // together or not at all.
    EXPECT_EQ(boxes_.value(0), u"Kwasy nasycone nie mogą przekraczać tłuszczu !!!"_s);
    EXPECT_TRUE(ed->isVisible());
    EXPECT_EQ(ed->tabs()->currentWidget(), ed->foodDataTab());
    EXPECT_TRUE(field(ed, "nasycone")->hasFocus());
    EXPECT_EQ(count(u"towary"_s), 0);
    EXPECT_EQ(count(u"sur_etyk"_s), 0);
    // Nothing typed on the tab: the raw material is saved without food data.
    for (const char* f : {"nazwa_et", "tluszcz", "nasycone"}) field(ed, f)->clear();
    QTest::keyClick(ed, Qt::Key_F6);
    EXPECT_EQ(boxes_.size(), 1) << qPrintable(boxes_.join(u"\n"_s));
    EXPECT_EQ(count(u"towary"_s), 1);
    EXPECT_EQ(count(u"sur_etyk"_s), 0);
    delete ed;
}

// Packaging ('O') gets no food-data tab and goods ('T') get one. The editors are never shown,
// because building them is enough to decide.
TEST_F(FoodDataTabTest, PackagingHasNoFoodData) {
    auto* ed = new TForm85(nullptr, catalog::newProduct(QLatin1Char('O')));
    EXPECT_FALSE(ed->foodDataTab());
    delete ed;
    auto* goods = new TForm85(nullptr, catalog::newProduct(QLatin1Char('T')));
    EXPECT_TRUE(goods->foodDataTab());
    delete goods;
}

}  // namespace
