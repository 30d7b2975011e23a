// Labels kept true to the recipes: a printed label whose recipe or food data changed is flagged,
// and the consistency check names the finished goods whose raw materials lack food data.
#include "labels/label_fixture.h"

#include "labels/label_check.h"
#include "maintenance/consistency.h"
#include "recipes/recipes.h"
#include "store/connection.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace labels_test {
namespace {

TEST_F(LabelTest, ARecipeChangeFlagsThePrintedLabel) {
    const Shop s = buildShop();
    labels::LabelData data = labels::LabelData::load();
    labels::rememberPrinted({*labels::computeLabel(data, u"20001"_s).label, *labels::computeLabel(data, u"20002"_s).label},
                            QDate(2026, 12, 13));
    EXPECT_TRUE(labels::changedLabels(data).empty());

    // More caraway per loaf: the rye bread's nutrition changes, the roll's label does not.
    for (const recipes::RecipeLine& l : recipes::readLines(s.rye))
        if (l.nr_sur == u"30009"_s) {
            recipes::RecipeLine c = l;
            c.ilosc_tmp = 2.0;
            recipes::saveLine(c);
        }
    data = labels::LabelData::load();
    std::vector<labels::LabelChange> changed = labels::changedLabels(data);
    ASSERT_EQ(changed.size(), 1u);
    EXPECT_EQ(changed[0].indeks, u"20001"_s);
    EXPECT_EQ(changed[0].powod, u"zmieniony skład lub wartość odżywcza"_s);

    // A raw material's data gone: the roll has no label any more.
    store::exec(u"DELETE FROM tarn.sur_etyk WHERE indeks = '30012'"_s);
    changed = labels::changedLabels(labels::LabelData::load());
    ASSERT_EQ(changed.size(), 2u);
    EXPECT_EQ(changed[0].indeks, u"20002"_s);  // "BUŁKA" before "CHLEB"
    EXPECT_EQ(changed[0].powod, u"brak danych do etykiety"_s);
}

TEST_F(LabelTest, CheckNamesFinishedGoodsWhoseRawMaterialsLackFoodData) {
    buildShop();
    EXPECT_TRUE(maintenance::checkConsistency().violations.filter(u"Etykieta"_s).isEmpty());
    // Through the sourdough: rye flour without its values.
    store::exec(u"UPDATE tarn.sur_etyk SET cukry = NULL WHERE indeks = '30001'"_s);
    store::exec(u"DELETE FROM tarn.sur_etyk WHERE indeks = '30016'"_s);
    const QStringList v = maintenance::checkConsistency().violations.filter(u"Etykieta"_s);
    EXPECT_EQ(v, (QStringList{u"Etykieta wyrobu 20002 „BUŁKA MAKOWA”: surowiec 30016 „MASA MAKOWA WIADRO 5 KG”: brak danych do etykiety"_s,
                              u"Etykieta wyrobu 20001 „CHLEB ŻYTNI NA ZAKWASIE”: surowiec 30001 „MĄKA ŻYTNIA TYP 720”: cukry"_s}));
    // A bakery that keeps no food data at all is not told about every product.
    store::exec(u"DELETE FROM tarn.sur_etyk"_s);
    EXPECT_TRUE(maintenance::checkConsistency().violations.filter(u"Etykieta"_s).isEmpty());
}

}  // namespace
}  // namespace labels_test
