/*
 * Builds the recipe tests' bakery through the same save operations the editors use. Products are
 * added first, since every dough and recipe line picks its ingredient through catalog::productRow.
 * Then come the three doughs with their ingredients, then the recipes, which copy a dough through
 * applyDough, and last the finished goods and the filling get their recipe numbers. SetUp routes
 * every message box text into boxes_, and TearDown removes that handler.
 */
#include "recipes/bakery_fixture.h"

#include "catalog/products.h"
#include "recipes/doughs.h"
#include "recipes/recipes.h"
#include "store/connection.h"
#include "ui/messages.h"

using namespace Qt::StringLiterals;

namespace recipes_test {

using namespace recipes;

void RecipesTest::SetUp() {
    CatalogTest::SetUp();
    // The handler captures this, so TearDown must reset it; returning true answers each message,
    // questions included, without a dialog.
    ui::setMessageHandler([this](ui::MessageKind, const QString&, const QString& text) {
        boxes_ << text;
        return true;
    });
}

// An empty handler leaves no callback pointing at this finished fixture.
void RecipesTest::TearDown() { ui::setMessageHandler({}); }

void RecipesTest::product(const char* indeks, char rodzaj, const char* nazwa, const char* jm, double cenaZak,
                          const char* jmZ, double ileJm, int zaokragl) {
    // Every product gets a stock of 100 under stock control, a tkod of K plus its indeks, and a
    // jm_z equal to jm unless a converted unit is given; names are read as UTF-8 for their Polish
    // letters.
    addProduct({{u"indeks"_s, QString::fromLatin1(indeks)},
                {u"rodzaj"_s, QString(QLatin1Char(rodzaj))},
                {u"tkod"_s, u"K"_s + QString::fromLatin1(indeks)},
                {u"nazwa"_s, QString::fromUtf8(nazwa)},
                {u"jm"_s, QString::fromUtf8(jm)},
                {u"jm_z"_s, QString::fromUtf8(jmZ ? jmZ : jm)},
                {u"ile_jm"_s, ileJm},
                {u"zaokragl"_s, zaokragl},
                {u"cena_zak"_s, cenaZak},
                {u"stan"_s, 100.0},
                {u"stany"_s, u"TAK"_s}});
}

void RecipesTest::ingredient(qint64 dough, const char* indeks, double iloscTmp, bool semiProduct) {
    // The amount is set after the ingredient is chosen, so the value given here is the one saved.
    DoughLine l = newDoughLine(dough, semiProduct);
    chooseDoughIngredient(l, catalog::productRow(QString::fromLatin1(indeks)));
    l.ilosc_tmp = iloscTmp;
    saveDoughLine(l);
}

qint64 RecipesTest::perPiece(qint64 recipe, const char* indeks, double iloscTmp, double ileDod, const QString& druk,
                             const QString& grupa) {
    RecipeLine l = newLine(recipe);
    chooseIngredient(l, catalog::productRow(QString::fromLatin1(indeks)));
    // sumuj false makes this a per-piece line: iloscTmp is the amount for ileDod pieces, e.g. 0.2
    // kg of caraway for 100 loaves.
    l.sumuj = false;
    l.ile_dod = ileDod;
    l.ilosc_tmp = iloscTmp;
    l.druk = druk;
    l.grupa = grupa;
    return saveLine(l);
}

qint64 RecipesTest::recipe(const char* nazwa, const char* gatunek, double waga, double nawazka, qint64 dough,
                           const char* opis) {
    Recipe r = newRecipe();
    r.nazwa = QString::fromUtf8(nazwa);
    r.opis = QString::fromUtf8(opis);
    r.gatunek = QString::fromUtf8(gatunek);
    r.waga = waga;
    r.nawazka = nawazka;
    // Every recipe gets the same batch limit of 120 and the same two baking stages: 10 min at 250,
    // then 35 min at 210.
    r.maxszarza = 120;
    r.czas_wyp1 = 10;
    r.tem_wyp1 = 250;
    r.czas_wyp2 = 35;
    r.tem_wyp2 = 210;
    r.ilosc_para = 1.5;
    // A dough of 0 leaves the recipe without one, as for the filling; any other value must name a
    // saved dough, since readDough's result is dereferenced.
    if (dough != 0) applyDough(r, *readDough(dough));
    return saveRecipe(r).numer;
}

// The products come first because the dough and recipe lines look them up by indeks.
Bakery RecipesTest::buildBakery() {
    product("30001", 'S', "MĄKA ŻYTNIA TYP 720", "kg", 1.80);
    product("30002", 'S', "MĄKA PSZENNA TYP 650", "kg", 2.10);
    product("30003", 'S', "WODA", "l", 0.01);
    product("30004", 'S', "SÓL", "kg", 1.20);
    product("30005", 'S', "DROŻDŻE", "kg", 0.012, "g", 1000, 0);  // priced per gram
    product("30006", 'S', "CUKIER", "kg", 3.60);
    product("30007", 'S', "MARGARYNA", "kg", 8.00);
    product("30008", 'S', "ŻÓŁTKA", "kg", 14.00);
    product("30009", 'S', "KMINEK", "kg", 0.04, "g", 1000, 0);
    product("30010", 'S', "MARMOLADA RÓŻANA", "kg", 9.00);
    product("30011", 'S', "CUKIER PUDER", "kg", 4.80);
    product("30012", 'S', "MAK NIEBIESKI", "kg", 16.00);
    product("30013", 'S', "OLEJ DO SMAŻENIA", "l", 7.50);
    product("50001", 'P', "ZAKWAS ŻYTNI", "kg", 0.90);
    product("50002", 'P', "NADZIENIE RÓŻANE", "kg", 9.50);
    product("20001", 'G', "CHLEB ŻYTNI NA ZAKWASIE", "szt", 0);
    product("20002", 'G', "BUŁKA PSZENNA Z MAKIEM", "szt", 0);
    product("20003", 'G', "PĄCZEK Z NADZIENIEM RÓŻANYM", "szt", 0);

    Bakery b;
    const auto dough = [](const char* nazwa, double woda, double ciasto, double wolno, double szybko) {
        Dough d = newDough();
        d.nazwa = QString::fromUtf8(nazwa);
        d.tem_woda = woda;
        d.tem_ciasto = ciasto;
        d.czas_mies1 = wolno;
        d.czas_mies2 = szybko;
        return saveDough(d);
    };
    // Each dough takes a water and a dough temperature and two mixing times, slow then fast.
    b.ryeDough = dough("ŻYTNIE NA ZAKWASIE", 32, 29, 6, 2);
    ingredient(b.ryeDough, "30001", 10.0);
    ingredient(b.ryeDough, "50001", 6.0, true);
    ingredient(b.ryeDough, "30003", 7.7);
    ingredient(b.ryeDough, "30004", 0.3);  // 24 kg in all
    b.rollDough = dough("PSZENNE NA BUŁKI", 24, 26, 4, 6);
    ingredient(b.rollDough, "30002", 25.0);
    ingredient(b.rollDough, "30003", 15.0);
    ingredient(b.rollDough, "30005", 0.75);  // 750 g
    ingredient(b.rollDough, "30004", 0.5);
    ingredient(b.rollDough, "30006", 0.25);  // 41.5 kg
    b.sweetDough = dough("DROŻDŻOWE SŁODKIE", 28, 27, 5, 7);
    ingredient(b.sweetDough, "30002", 10.0);
    ingredient(b.sweetDough, "30003", 3.5);
    ingredient(b.sweetDough, "30006", 1.5);
    ingredient(b.sweetDough, "30007", 1.5);
    ingredient(b.sweetDough, "30008", 1.0);
    ingredient(b.sweetDough, "30005", 0.5);  // 18 kg

    b.rye = recipe("CHLEB ŻYTNI NA ZAKWASIE 0,7 KG", kWyrobGotowy, 700, 800, b.ryeDough,
                   "Ciasto dojrzewa 60 min w 30°C. Kęsy formować ręcznie, posypać kminkiem.");  // 24 kg / 0.8 = 30
    perPiece(b.rye, "30009", 0.2, 100, u"x"_s, u"POSYPKA"_s);    // 200 g per 100
    b.roll = recipe("BUŁKA PSZENNA Z MAKIEM", kWyrobGotowy, 45, 50, b.rollDough);          // 41.5 / 0.05 = 830
    perPiece(b.roll, "30012", 0.3, 100, u"x"_s, u"POSYPKA"_s);
    // The filling has no dough: its two lines per single piece add up to 0.9 + 0.1 = 1 kg,
    // matching its waga of 1000.
    b.filling = recipe("NADZIENIE RÓŻANE", kPolprodukt, 1000, 0, 0);
    perPiece(b.filling, "30010", 0.9, 1);
    perPiece(b.filling, "30006", 0.1, 1);
    b.doughnut = recipe("PĄCZEK Z NADZIENIEM RÓŻANYM", kWyrobGotowy, 65, 60, b.sweetDough,  // 18 / 0.06 = 300
                        "Smażyć w oleju w 175°C po 3 min z każdej strony.\nPo ostudzeniu nadziewać i posypać cukrem pudrem.");
    // The filling enters the doughnut as a semi-product line of 1.5 kg per 100 doughnuts, rounded
    // to three decimals.
    RecipeLine filling = newSemiProductLine(b.doughnut);
    chooseSemiProduct(filling, catalog::productRow(u"50002"_s));
    filling.ilosc_tmp = 1.5;  // kg per 100 doughnuts
    filling.zaokragl = 3;
    saveSemiProductLine(filling);
    perPiece(b.doughnut, "30011", 0.5, 100);
    perPiece(b.doughnut, "30013", 2.0, 100, QString());  // frying oil: not printed

    const auto assign = [](const char* indeks, qint64 numer) {
        store::exec(u"UPDATE tarn.towary SET nr_rec = :n WHERE indeks = :i"_s,
                    {{u":n"_s, numer}, {u":i"_s, QString::fromLatin1(indeks)}});
    };
    // Only once the recipes are saved can the finished goods and the filling point at their
    // numbers.
    assign("20001", b.rye);
    assign("20002", b.roll);
    assign("20003", b.doughnut);
    assign("50002", b.filling);
    return b;
}

}  // namespace recipes_test
