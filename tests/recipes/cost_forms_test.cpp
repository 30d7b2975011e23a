// The calculation beyond raw materials opened from the finished-good editor: it starts from the
// editor's unsaved material price, shows the figures as the costs and pieces change, and hands
// them back into the editor's fields; without a material price the calculated net price stays.
// Also the cost dictionary with its F4 editor. With ROGAL_SCREENSHOT_DIR set, each form is saved
// there as a PNG.
#include "catalog/catalog_fixture.h"
#include "catalog/forms/finished_good_editor.h"
#include "catalog/products.h"
#include "recipes/costing.h"
#include "recipes/forms/commands.h"
#include "recipes/forms/cost_forms.h"
#include "support/widgets.h"
#include "ui/lent_forms.h"
#include "ui/messages.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

using namespace Qt::StringLiterals;
using test_support::activate;
using test_support::retype;

namespace {

void screenshot(QWidget* w, const char* name) {
    const QString dir = qEnvironmentVariable("ROGAL_SCREENSHOT_DIR");
    if (!dir.isEmpty()) w->grab().save(dir + QLatin1Char('/') + QLatin1String(name) + u".png"_s);
}

template <typename T>
T* topLevel() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* t = qobject_cast<T*>(w); t && t->isVisible()) return t;
    return nullptr;
}

class CostFormsTest : public catalog_test::CatalogTest {
protected:
    void SetUp() override {
        CatalogTest::SetUp();
        ui::withdrawAllForms();
        recipes::registerCommands();
        ui::setMessageHandler([this](ui::MessageKind, const QString&, const QString& text) {
            boxes << text;
            return true;
        });
        addProduct({{u"indeks"_s, u"20077"_s}, {u"rodzaj"_s, u"G"_s}, {u"tkod"_s, u"BUL"_s}, {u"nazwa"_s, u"Bułka"_s},
                    {u"gr_pod"_s, u"5"_s}, {u"cena_zak"_s, 0.30}, {u"ilek1h"_s, 300}, {u"km"_s, 20}, {u"jm"_s, u"szt"_s}});
        recipes::saveProductCost(u"20077"_s, {u"1"_s, u"Praca"_s, 120});
        recipes::saveProductCost(u"20077"_s, {u"2"_s, u"Energia"_s, 30});
    }
    void TearDown() override {
        ui::setMessageHandler({});
        ui::withdrawAllForms();
    }
    QStringList boxes;

    // Opens the editor of the bun with an unsaved material price and its calculation.
    std::pair<TForm6*, recipes::TForma145*> openCalculation(const QString& cenaZak) {
        auto* ed = new TForm6(nullptr, *catalog::readProduct(u"20077"_s));
        ed->setAttribute(Qt::WA_DeleteOnClose);
        ed->show();
        activate(ed);
        retype(ed->edit(u"cena_zak"_s), cenaZak);
        QPushButton* b = ed->findChild<QPushButton*>(u"kalkulacja"_s);
        EXPECT_TRUE(b && b->isEnabled());
        b->click();
        auto* calc = topLevel<recipes::TForma145>();
        EXPECT_NE(calc, nullptr);
        return {ed, calc};
    }
};

TEST_F(CostFormsTest, FiguresGoBackIntoTheEditor) {
    auto [ed, calc] = openCalculation(u"0.45"_s);
    ASSERT_NE(calc, nullptr);
    screenshot(calc, "TForma145");
    EXPECT_EQ(calc->materialEdit()->text(), u"0.45"_s) << "the editor's unsaved figure";
    ASSERT_EQ(calc->costGrid()->rowCount(), 2);
    EXPECT_EQ(calc->costGrid()->item(0, 2)->text(), u"80.00"_s);
    EXPECT_EQ(calc->costGrid()->item(1, 2)->text(), u"20.00"_s);
    EXPECT_EQ(calc->findChild<QLabel*>(u"kpr"_s)->text(), u"0.5000"_s);
    EXPECT_EQ(calc->findChild<QLabel*>(u"kr"_s)->text(), u"0.9500"_s);
    EXPECT_EQ(calc->findChild<QLabel*>(u"kcj"_s)->text(), u"1.1400"_s);
    EXPECT_FALSE(calc->noMaterialNote()->isVisible());
    activate(calc);
    QTest::keyClick(calc, Qt::Key_F6);
    // marza (1.14 - 0.45) / 0.45 = 153.33 %, then F2: 0.45 + 0.45 * 153.33 / 100 = 1.139985 -> 1.14.
    EXPECT_EQ(ed->edit(u"marza"_s)->text(), u"153.33"_s);
    EXPECT_EQ(ed->edit(u"cena_sp"_s)->text(), u"1.14"_s);
    EXPECT_EQ(ed->edit(u"cena_b"_s)->text(), u"1.20"_s);  // 1.14 + 5 % VAT 0.057 -> 0.06
    const catalog::Product p = ed->current();
    EXPECT_DOUBLE_EQ(p.value(u"kpr"_s).toDouble(), 0.5);
    EXPECT_DOUBLE_EQ(p.value(u"kcj"_s).toDouble(), 1.14);
    ed->close();
}

// The calculation starts from the material price as the product holds it, four decimals, not
// from the two the eye is shown elsewhere.
TEST_F(CostFormsTest, TheMaterialPriceKeepsItsFourDecimals) {
    auto [ed, calc] = openCalculation(u"0.3934"_s);
    ASSERT_NE(calc, nullptr);
    EXPECT_EQ(calc->materialEdit()->text(), u"0.3934"_s);
    EXPECT_EQ(calc->findChild<QLabel*>(u"kr"_s)->text(), u"0.8934"_s);  // 0.3934 + 150 / 300
    ed->close();
}

TEST_F(CostFormsTest, NoMaterialPriceKeepsTheCalculatedNetPrice) {
    auto [ed, calc] = openCalculation(u"0"_s);
    ASSERT_NE(calc, nullptr);
    retype(calc->piecesEdit(), u"0"_s);  // counts as 1 piece an hour
    EXPECT_EQ(calc->findChild<QLabel*>(u"kcj"_s)->text(), u"180.0000"_s);
    retype(calc->piecesEdit(), u"300"_s);
    EXPECT_TRUE(calc->noMaterialNote()->isVisible());
    screenshot(calc, "TForma145_bez_ceny");
    activate(calc);
    QTest::keyClick(calc, Qt::Key_F6);
    EXPECT_EQ(ed->edit(u"marza"_s)->text(), u"0.00"_s);
    EXPECT_EQ(ed->edit(u"cena_sp"_s)->text(), u"0.60"_s) << "not zeroed by the margin formula";
    EXPECT_EQ(ed->edit(u"cena_b"_s)->text(), u"0.63"_s);
    ed->close();
}

// The costs changed in the calculation are stored with the product: an editor closed without
// saving leaves them as they were, a saved one stores them in its save.
TEST_F(CostFormsTest, CostsChangedInTheCalculationAreStoredOnlyWithTheProduct) {
    const auto stored = [] {
        QStringList out;
        for (const recipes::ProductCost& c : recipes::productCosts(u"20077"_s))
            out << c.indeks + u'=' + QString::number(c.wartosc);
        return out.join(u' ');
    };
    const auto changeCosts = [this](recipes::TForma145* calc) {
        activate(calc);
        calc->costGrid()->selectRow(1);
        QTest::keyClick(calc, Qt::Key_F9);  // Energia goes (the question answered yes)
        calc->costGrid()->selectRow(0);
        QTest::keyClick(calc, Qt::Key_F5);
        auto* cost = topLevel<recipes::TForma146>();
        EXPECT_NE(cost, nullptr);
        if (!cost) return;
        retype(cost->rateEdit(), u"0"_s);
        activate(cost);
        QTest::keyClick(cost, Qt::Key_F6);  // refused: the window stays
        EXPECT_TRUE(cost->isVisible());
        EXPECT_TRUE(boxes.contains(u"Stawka godzinowa musi by większa niż ZERO !"_s));
        retype(cost->rateEdit(), u"150"_s);
        activate(cost);
        QTest::keyClick(cost, Qt::Key_F6);
        EXPECT_EQ(calc->costGrid()->rowCount(), 1);
        EXPECT_EQ(calc->findChild<QLabel*>(u"kpr"_s)->text(), u"0.5000"_s);  // 150 / 300
    };
    ui::setMessageHandler([this](ui::MessageKind, const QString&, const QString& text) {
        boxes << text;
        return true;  // questions answered yes
    });
    {
        auto [ed, calc] = openCalculation(u"0.45"_s);
        ASSERT_NE(calc, nullptr);
        changeCosts(calc);
        activate(calc);
        QTest::keyClick(calc, Qt::Key_F6);
        EXPECT_EQ(stored(), u"1=120 2=30"_s) << "nothing stored before the product is saved";
        activate(ed);
        QTest::keyClick(ed, Qt::Key_F7);
        EXPECT_EQ(stored(), u"1=120 2=30"_s) << "the product editor was cancelled";
    }
    {
        auto [ed, calc] = openCalculation(u"0.45"_s);
        ASSERT_NE(calc, nullptr);
        EXPECT_EQ(calc->costGrid()->rowCount(), 2) << "the stored costs again";
        changeCosts(calc);
        activate(calc);
        QTest::keyClick(calc, Qt::Key_F6);
        // Opened again before the save, the calculation shows what it handed back.
        ed->findChild<QPushButton*>(u"kalkulacja"_s)->click();
        auto* again = topLevel<recipes::TForma145>();
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(again->costGrid()->rowCount(), 1);
        activate(again);
        QTest::keyClick(again, Qt::Key_F6);
        activate(ed);
        QTest::keyClick(ed, Qt::Key_F6);
        EXPECT_EQ(stored(), u"1=150"_s) << "stored with the product " << boxes.join(u" | "_s).toStdString();
        EXPECT_DOUBLE_EQ(catalog::readProduct(u"20077"_s)->value(u"kpr"_s).toDouble(), 0.5);
    }
}

TEST_F(CostFormsTest, DictionaryAddsACostWithF4) {
    test_support::setCounter("koszt", 4);
    auto* list = new recipes::TForma111(nullptr);
    list->setAttribute(Qt::WA_DeleteOnClose);
    list->show();
    activate(list);
    QTest::keyClick(list, Qt::Key_F4);
    auto* ed = topLevel<recipes::TForma112>();
    ASSERT_NE(ed, nullptr);
    EXPECT_EQ(ed->field("indeks")->text(), u"4"_s);
    activate(ed);
    QTest::keyClick(ed, Qt::Key_F6);
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes[0], u"Pole NAZWA - musi być wypełnione !"_s);
    retype(ed->field("nazwa"), u"Czynsz"_s);
    retype(ed->field("tkod"), u"CZYNSZ"_s);
    retype(ed->field("jm"), u"mc"_s);
    retype(ed->field("gr_pod"), u"23"_s);
    screenshot(ed, "TForma112");
    QTest::keyClick(ed, Qt::Key_F6);
    EXPECT_EQ(list->rowCount(), 1);
    EXPECT_EQ(list->current(u"indeks"_s).toString(), u"4"_s);
    screenshot(list, "TForma111");
    list->close();
}

}  // namespace
