// The label of a finished good from its recipe, against labels worked out by hand.
#include "labels/label_fixture.h"

#include "catalog/food_data.h"
#include "labels/label.h"
#include "store/connection.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace labels_test {
namespace {

using catalog::Nutrient;

// One hand-worked label. The texts are compared as UTF-8, and the seven nutrition strings in the
// order of the printed table.
struct Expected {
    const char* indeks;
    const char* skladniki;
    const char* mozeZawierac;
    const char* alergeny;
    const char* wartosci[7];  // energy, fat, saturates, carbohydrate, sugars, protein, salt
    const char* najlepiej;    // from 13-12-2026
    double netto;
};

// Rye bread: a loaf is 800 g of dough (1/30 of 24 kg: 400 g rye flour, 200 g sourdough, 190 g
// water, 10 g salt) and 2 g caraway, 700 g baked. Raw: 500 g flour, 290 g water, 10 g salt, 2 g
// caraway. Per 100 g: fat (7.5 + 0.292) / 7 = 1.113 -> 1,1; saturates 1.012 / 7 = 0.1446 -> 0,1;
// carbohydrate 351 / 7 = 50.14 -> 50; sugars 5.012 / 7 = 0.716 -> 0,7; protein 40.396 / 7 = 5.771
// -> 5,8; salt 10.0008 / 7 = 1.4287 -> 1,4; kJ (6907.5 + 34.536) / 7 = 991.7 -> 992; kcal
// (1627.5 + 8.212) / 7 = 233.67 -> 234.
// Poppy-seed roll: 80 g of dough (1/100 of 8000 g: 50 g wheat flour, 20.6 g milk, 5 g eggs, 4.4 g
// sugar), 20 g poppy filling and 1 g poppy seed, 85 g baked. Per 100 g: fat 5.1792 / 0.85 = 6.093
// -> 6,1; saturates 1.072 / 0.85 = 1.261 -> 1,3; carbohydrate 52.6988 / 0.85 = 61.999 -> 62;
// sugars 14.1988 / 0.85 = 16.70 -> 17; protein 8.5848 / 0.85 = 10.0998 -> 10; salt 0.0484 / 0.85
// = 0.0569 -> 0,06; kJ 1235.903 / 0.85 = 1454.0 -> 1454; kcal 292.335 / 0.85 = 343.92 -> 344
// (milk's energy is typed: 268 kJ, 64.05 kcal).
const Expected kExpected[] = {
    {"20001", "MĄKA ŻYTNIA, zakwas żytni (MĄKA ŻYTNIA, woda), woda, sól, kminek.", "Może zawierać: sezam.",
     "Zboża zawierające gluten (żyto)", {"992 kJ / 234 kcal", "1,1 g", "0,1 g", "50 g", "0,7 g", "5,8 g", "1,4 g"},
     "18-12-2026", 700},
    {"20002",
     "MĄKA PSZENNA, MLEKO, masa makowa (mak 50%, cukier, syrop glukozowy, MLEKO w proszku), JAJA, cukier, mak.",
     "Może zawierać: sezam.", "Zboża zawierające gluten (pszenica)|Jaja|Mleko (łącznie z laktozą)",
     {"1454 kJ / 344 kcal", "6,1 g", "1,3 g", "62 g", "17 g", "10 g", "0,06 g"}, "15-12-2026", 85},
};

TEST_F(LabelTest, RyeBreadAndPoppyRollMatchTheLabelsWorkedOutByHand) {
    buildShop();
    const labels::LabelData data = labels::LabelData::load();
    for (const Expected& e : kExpected) {
        // SCOPED_TRACE adds the product's index to every failure inside this pass.
        SCOPED_TRACE(e.indeks);
        // One LabelData loaded once serves both products. When no label comes back, brakuje lists
        // why, and the list is printed with the failure.
        const labels::LabelResult r = labels::computeLabel(data, QString::fromLatin1(e.indeks));
        ASSERT_TRUE(r.label) << qPrintable(r.brakuje.join(u"\n"_s));
        const labels::Label& l = *r.label;
        EXPECT_EQ(l.ingredientsText(), QString::fromUtf8(e.skladniki));
        EXPECT_EQ(l.mayContainLine(), QString::fromUtf8(e.mozeZawierac));
        // The allergen names are joined with '|' to check their order, with gluten carrying its
        // cereal in brackets.
        EXPECT_EQ(l.allergenNames().join(u"|"_s), QString::fromUtf8(e.alergeny));
        const std::vector<labels::NutritionLine> table = l.nutritionTable();
        ASSERT_EQ(table.size(), 7u);
        // Values are compared as printed, with a decimal comma. For example, 1.4287 g of salt
        // shows as '1,4 g'.
        for (size_t i = 0; i < 7; ++i) EXPECT_EQ(table[i].wartosc, QString::fromUtf8(e.wartosci[i])) << qPrintable(table[i].nazwa);
        EXPECT_EQ(l.bestBefore(QDate(2026, 12, 13)).toString(u"dd-MM-yyyy"_s), QString::fromLatin1(e.najlepiej));
        EXPECT_DOUBLE_EQ(l.netto, e.netto);
        EXPECT_EQ(l.producent, u"Piekarnia „ROGAL” Sp. z o.o."_s);
        // The address is firma2 and firma3 joined by ', '.
        EXPECT_EQ(l.adres, u"ul. Piekarska 12, 62-300 Września"_s);
    }
}

TEST_F(LabelTest, BoldOnPrintIsTheUpperCaseOfPlainText) {
    buildShop();
    const labels::LabelResult r = labels::computeLabel(u"20002"_s);
    ASSERT_TRUE(r.label);
    // The HTML keeps the names as written and makes the allergens bold, where the plain text puts
    // them in upper case instead. Inside the filling's own list, only the word already typed as
    // MLEKO is bold.
    EXPECT_EQ(r.label->ingredientsHtml(),
              u"<b>mąka pszenna</b>, <b>mleko</b>, masa makowa (mak 50%, cukier, syrop glukozowy, <b>MLEKO</b> w proszku), "
              "<b>jaja</b>, cukier, mak."_s);
}

TEST_F(LabelTest, PlainTextLabelHoldsEveryPartInOrder) {
    buildShop();
    const labels::LabelResult r = labels::computeLabel(u"20001"_s);
    ASSERT_TRUE(r.label);
    const QString t = labels::labelText(*r.label, QDate(2026, 12, 13));
    const QStringList parts = {u"CHLEB ŻYTNI NA ZAKWASIE"_s, u"Składniki: MĄKA ŻYTNIA, zakwas"_s,
                               u"Może zawierać: sezam."_s, u"Wartość odżywcza w 100 g:"_s,
                               u"Wartość energetyczna"_s, u"992 kJ / 234 kcal"_s, u"w tym cukry"_s,
                               u"Najlepiej spożyć przed: 18-12-2026"_s,
                               u"Przechowywanie: w suchym i chłodnym miejscu"_s, u"Masa netto: 700 g"_s,
                               u"Producent: Piekarnia „ROGAL” Sp. z o.o., ul. Piekarska 12, 62-300 Września"_s,
                               u"EAN: 5901234123457"_s};
    // Unlike expectInOrder in the output tests, each search here starts where the previous part
    // began, so parts may overlap.
    qsizetype at = 0;
    for (const QString& p : parts) {
        const qsizetype found = t.indexOf(p, at);
        EXPECT_GE(found, 0) << qPrintable(p) << "\n" << qPrintable(t);
        if (found >= 0) at = found;
    }
}

// The rounding of the declaration at each threshold: energy to whole numbers; fat, carbohydrate,
// sugars, protein: 1 g from 10 g, 0.1 g above 0.5 g, "0" at 0.5 g and below; saturates the same
// with 0.1 g; salt 0.1 g from 1 g, 0.01 g above 0.0125 g, "0" below.
TEST(NutritionRounding, EveryThresholdCase) {
    struct Case {
        Nutrient n;
        double grams;
        const char* shown;
    };
    // The cases sit on both sides of each threshold, and the threshold is judged on the unrounded
    // grams. So 9.96 g of fat counts as below 10 g and keeps one decimal, '10,0', and 0.995 g of
    // salt keeps two, '1,00'. Exactly 0.5 g of fat, 0.1 g of saturates and 0.0125 g of salt all
    // show '0'.
    const Case cases[] = {
        {Nutrient::Tluszcz, 12.5, "13"},     {Nutrient::Tluszcz, 10.0, "10"},    {Nutrient::Tluszcz, 9.94, "9,9"},
        {Nutrient::Tluszcz, 9.96, "10,0"},   {Nutrient::Tluszcz, 0.55, "0,6"},   {Nutrient::Tluszcz, 0.51, "0,5"},
        {Nutrient::Tluszcz, 0.5, "0"},       {Nutrient::Tluszcz, 0.0, "0"},      {Nutrient::Weglowodany, 49.5, "50"},
        {Nutrient::Cukry, 0.49, "0"},        {Nutrient::Bialko, 10.49, "10"},    {Nutrient::Nasycone, 10.0, "10"},
        {Nutrient::Nasycone, 0.15, "0,2"},   {Nutrient::Nasycone, 0.11, "0,1"},  {Nutrient::Nasycone, 0.1, "0"},
        {Nutrient::Nasycone, 0.3, "0,3"},    {Nutrient::Sol, 1.0, "1,0"},        {Nutrient::Sol, 1.25, "1,3"},
        {Nutrient::Sol, 0.995, "1,00"},      {Nutrient::Sol, 0.125, "0,13"},     {Nutrient::Sol, 0.013, "0,01"},
        {Nutrient::Sol, 0.0125, "0"},        {Nutrient::Sol, 0.0, "0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(labels::roundedNutrient(c.n, c.grams), QString::fromLatin1(c.shown))
            << qPrintable(catalog::nutrientName(c.n)) << " " << c.grams;
    // Energy rounds half up: 991.5 becomes 992 and 991.49 becomes 991.
    EXPECT_EQ(labels::roundedEnergy(991.5), u"992"_s);
    EXPECT_EQ(labels::roundedEnergy(991.49), u"991"_s);
    EXPECT_EQ(labels::roundedEnergy(0.4), u"0"_s);
}

TEST_F(LabelTest, MissingFoodDataGivesNoLabelButTheListOfWhatIsMissing) {
    buildShop();
    // Several gaps at once: two caraway values, the eggs' unit weight, water's whole row and the
    // company address. The checks show that all of them are listed, not just the first.
    store::exec(u"UPDATE tarn.sur_etyk SET tluszcz = NULL, sol = NULL WHERE indeks = '30009'"_s);
    store::exec(u"UPDATE tarn.sur_etyk SET waga_jm = NULL WHERE indeks = '30015'"_s);
    store::exec(u"DELETE FROM tarn.sur_etyk WHERE indeks = '30003'"_s);
    setKonfig("firma2", QString());
    setKonfig("firma3", QString());

    const labels::LabelData data = labels::LabelData::load();
    const labels::LabelResult rye = labels::computeLabel(data, u"20001"_s);
    // With any gap, the result carries no label, only the list.
    EXPECT_FALSE(rye.label);
    EXPECT_TRUE(rye.brakuje.contains(u"surowiec 30009 „KMINEK”: tłuszcz, sól"_s)) << qPrintable(rye.brakuje.join(u"\n"_s));
    EXPECT_TRUE(rye.brakuje.contains(u"surowiec 30003 „WODA”: brak danych do etykiety"_s));
    EXPECT_TRUE(rye.brakuje.contains(u"dane firmy: adres producenta"_s));
    // The roll needs the eggs' unit weight because its dough counts eggs in pieces.
    const labels::LabelResult roll = labels::computeLabel(data, u"20002"_s);
    EXPECT_FALSE(roll.label);
    EXPECT_TRUE(roll.brakuje.contains(u"surowiec 30015 „JAJA ŚWIEŻE”: waga jednostki „szt”"_s))
        << qPrintable(roll.brakuje.join(u"\n"_s));
}

TEST_F(LabelTest, RecipeFaultsAreListedNotGuessed) {
    const Shop s = buildShop();
    // A sourdough made with itself, a loaf without weight, a product without recipe.
    store::exec(u"INSERT INTO tarn.poz_rec (nr_rec, nr_sur, jm_p, ilosc_tmp, ile_dod, sumuj, polprodukt) "
                "VALUES (:r, '50001', 'kg', 1, 1, 0, 1)"_s,
                {{u":r"_s, s.sourdough}});
    // Both the product's weight and the recipe's weight are zeroed before 'waga wyrobu' is
    // expected as missing.
    store::exec(u"UPDATE tarn.towary SET waga = 0 WHERE indeks = '20001'"_s);
    store::exec(u"UPDATE tarn.receptury SET waga = 0 WHERE numer = :r"_s, {{u":r"_s, s.rye}});
    store::exec(u"UPDATE tarn.towary SET nr_rec = 0 WHERE indeks = '20002'"_s);
    const labels::LabelData data = labels::LabelData::load();
    const labels::LabelResult rye = labels::computeLabel(data, u"20001"_s);
    EXPECT_FALSE(rye.label);
    EXPECT_TRUE(rye.brakuje.contains(u"półprodukt 50001 „ZAKWAS ŻYTNI”: receptura zawiera samą siebie"_s))
        << qPrintable(rye.brakuje.join(u"\n"_s));
    EXPECT_TRUE(rye.brakuje.contains(u"wyrób 20001 „CHLEB ŻYTNI NA ZAKWASIE”: waga wyrobu"_s));
    const labels::LabelResult roll = labels::computeLabel(data, u"20002"_s);
    // A product without a recipe gets exactly this one line and nothing else.
    EXPECT_EQ(roll.brakuje, QStringList{u"wyrób 20002 „BUŁKA MAKOWA”: brak receptury"_s});
}

TEST_F(LabelTest, FoodDataEnergyIsCountedUnlessTypedAndBadValuesAreRefused) {
    catalog::FoodData f;
    f.wartosci[0] = 10;   // fat
    f.wartosci[2] = 50;   // carbohydrate
    f.wartosci[4] = 10;   // protein
    catalog::Energy e = catalog::energyOf(f);
    // Counted energy: 37·10 + 17·50 + 17·10 = 1390 kJ and 9·10 + 4·50 + 4·10 = 330 kcal.
    EXPECT_DOUBLE_EQ(e.kj, 37 * 10 + 17 * 50 + 17 * 10);
    EXPECT_DOUBLE_EQ(e.kcal, 9 * 10 + 4 * 50 + 4 * 10);
    // Typed energy takes precedence, and kcal then follows from it: 418.4 kJ gives 100 kcal.
    f.energia = 418.4;
    e = catalog::energyOf(f);
    EXPECT_DOUBLE_EQ(e.kj, 418.4);
    EXPECT_NEAR(e.kcal, 100, 1e-9);

    struct Bad {
        const char* what;
        std::function<void(catalog::FoodData&)> change;
        const char* field;
    };
    const Bad bad[] = {
        {"no name", [](catalog::FoodData& d) { d.nazwa_et.clear(); }, "nazwa_et"},
        {"unknown allergen", [](catalog::FoodData& d) { d.alergeny = u"gluten,orzech"_s; }, "alergeny"},
        {"gluten without its cereal", [](catalog::FoodData& d) { d.zboze.clear(); }, "zboze"},
        {"saturates above fat", [](catalog::FoodData& d) { d.wartosci[1] = 2; }, "nasycone"},
        {"sugars above carbohydrate", [](catalog::FoodData& d) { d.wartosci[3] = 80; }, "cukry"},
        {"over 100 g", [](catalog::FoodData& d) { d.wartosci[5] = 101; }, "sol"},
        {"unit weight 0", [](catalog::FoodData& d) { d.waga_jm = 0; }, "waga_jm"},
    };
    // Each case starts from the same valid rye flour data and breaks one thing. checkFoodData must
    // name that field, and saveFoodData must throw.
    for (const Bad& b : bad) {
        catalog::FoodData d;
        // The base has no unit weight and no typed energy and still passes, so only the changed
        // field is refused. A unit weight of 0 is refused, while an unset one is not.
        d.indeks = u"30001"_s;
        d.nazwa_et = u"mąka żytnia"_s;
        d.alergeny = u"gluten"_s;
        d.zboze = u"żyto"_s;
        d.wartosci[0] = 1.5;
        d.wartosci[2] = 70;
        b.change(d);
        const std::optional<store::Refusal> r = catalog::checkFoodData(d);
        ASSERT_TRUE(r) << b.what;
        EXPECT_EQ(r->field, QString::fromLatin1(b.field)) << b.what;
        EXPECT_THROW(catalog::saveFoodData(d), store::Refusal) << b.what;
    }
    // None of the refused saves left a row behind.
    EXPECT_EQ(count(u"sur_etyk"_s), 0);
}

}  // namespace
}  // namespace labels_test
