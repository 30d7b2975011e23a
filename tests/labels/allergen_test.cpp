// Allergen information for the shops: the sheet of a shop's goods in Polish order with their
// allergens and traces (a product without data stays on it, marked), and the products that
// contain or may contain a chosen allergen.
#include "labels/label_fixture.h"

#include "labels/allergen_sheet.h"
#include "labels/forms/allergen_forms.h"
#include "store/connection.h"

#include <QComboBox>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace labels_test {
namespace {

class AllergenTest : public LabelTest {
protected:
    // An own shop that takes only the poppy-seed roll, and an ordinary customer taking the bread.
    void shops() {
        insertRow(u"kontrah"_s, {{u"numer"_s, 7}, {u"kkod"_s, u"SKL1"_s}, {u"nazwa1"_s, u"Sklep firmowy Rynek"_s}, {u"wlasny"_s, 0}});
        insertRow(u"kontrah"_s, {{u"numer"_s, 8}, {u"kkod"_s, u"ODB"_s}, {u"nazwa1"_s, u"Odbiorca"_s}, {u"wlasny"_s, 1}});
        insertRow(u"zamowienia3"_s, {{u"nr_kontrah"_s, 7}, {u"nr_towaru"_s, u"20002"_s}});
        insertRow(u"zamowienia"_s, {{u"nr_kontrah"_s, 8}, {u"nr_towaru"_s, u"20001"_s}});
    }
};

TEST_F(AllergenTest, SheetListsEachGoodOfTheShopInPolishOrder) {
    buildShop();
    shops();
    const labels::LabelData data = labels::LabelData::load();
    const std::vector<labels::SheetRow> all = labels::allergenSheet(data, 0);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].nazwa, u"BUŁKA MAKOWA"_s);
    EXPECT_EQ(all[0].alergeny, u"Zboża zawierające gluten (pszenica), Jaja, Mleko (łącznie z laktozą)"_s);
    EXPECT_EQ(all[0].mozeZawierac, u"sezam"_s);
    EXPECT_EQ(all[1].nazwa, u"CHLEB ŻYTNI NA ZAKWASIE"_s);

    ASSERT_EQ(labels::ownShops().size(), 1u);
    const std::vector<labels::SheetRow> shop = labels::allergenSheet(data, 7);
    ASSERT_EQ(shop.size(), 1u);
    EXPECT_EQ(shop[0].indeks, u"20002"_s);
    EXPECT_TRUE(labels::allergenSheetHtml(data, 7, u"Sklep firmowy Rynek"_s).contains(u"Sklep: Sklep firmowy Rynek"_s));

    // Without data the product stays on the sheet, marked.
    store::exec(u"DELETE FROM tarn.sur_etyk WHERE indeks = '30015'"_s);
    const std::vector<labels::SheetRow> marked = labels::allergenSheet(labels::LabelData::load(), 7);
    ASSERT_EQ(marked.size(), 1u);
    EXPECT_TRUE(marked[0].brakDanych);
    EXPECT_EQ(marked[0].alergeny, u"brak danych"_s);
}

TEST_F(AllergenTest, ProductsWithAChosenAllergen) {
    buildShop();
    const labels::LabelData data = labels::LabelData::load();
    struct Case {
        const char* kod;
        QStringList zawiera, moze;
    };
    const Case cases[] = {
        {"gluten", {u"20002"_s, u"20001"_s}, {}},
        {"mleko", {u"20002"_s}, {}},
        {"jaja", {u"20002"_s}, {}},  // a trace of egg in the flour is no news in a roll with eggs
        {"sezam", {}, {u"20002"_s, u"20001"_s}},
        {"ryby", {}, {}},
    };
    for (const Case& c : cases) {
        const labels::AllergenProducts p = labels::productsWithAllergen(data, QString::fromLatin1(c.kod));
        QStringList z, m;
        for (const auto& g : p.zawiera) z << g.first;
        for (const auto& g : p.mozeZawierac) m << g.first;
        EXPECT_EQ(z, c.zawiera) << c.kod;
        EXPECT_EQ(m, c.moze) << c.kod;
    }
    labels::TfAlergeny form(labels::TfAlergeny::Mode::ProductsWithAllergen);
    form.choice()->setCurrentIndex(form.choice()->findData(u"mleko"_s));
    const QString html = form.reportHtml();
    EXPECT_TRUE(html.contains(u"Wyroby z alergenem: Mleko (łącznie z laktozą)"_s));
    EXPECT_TRUE(html.contains(u"BUŁKA MAKOWA (20002)"_s));
    EXPECT_FALSE(html.contains(u"CHLEB"_s));
}

}  // namespace
}  // namespace labels_test
