/*
 * Builds the hand-checked bakery in the test database in dependency order: the products first,
 * then their food data, the sourdough recipe, the two doughs, the recipes of the two finished
 * goods, and last the product rows that point at those recipes, plus the company header. buildShop
 * returns the recipe and dough numbers that the tests need afterwards. All food data goes through
 * food and so through catalog::saveFoodData, which throws a refusal on values it rejects, so a bad
 * line here stops buildShop.
 */
#include "labels/label_fixture.h"

#include "catalog/products.h"
#include "recipes/doughs.h"
#include "recipes/recipes.h"
#include "store/connection.h"

using namespace Qt::StringLiterals;

namespace labels_test {

// The six values fill wartosci from index 0 in the order given. Codes (indeks, allergens, traces)
// are read as Latin-1, and the texts that carry Polish letters are read as UTF-8.
void LabelTest::food(const char* indeks, const char* nazwa, const char* alergeny, const char* zboze,
                     const char* sladowe, std::initializer_list<double> values, double energia, double wagaJm,
                     const char* sklad) {
    catalog::FoodData f;
    f.indeks = QString::fromLatin1(indeks);
    f.nazwa_et = QString::fromUtf8(nazwa);
    f.alergeny = QString::fromLatin1(alergeny);
    f.zboze = QString::fromUtf8(zboze);
    f.sladowe = QString::fromLatin1(sladowe);
    int i = 0;
    for (double v : values) f.wartosci[i++] = v;
    // A value of 0 means not given. Energy then stays unset and is counted from the values, and no
    // unit weight is stored.
    if (energia > 0) f.energia = energia;
    if (wagaJm > 0) f.waga_jm = wagaJm;
    f.sklad = QString::fromUtf8(sklad);
    catalog::saveFoodData(f);
}

Shop LabelTest::buildShop() {
    using namespace recipes;
    product("30001", 'S', "MĄKA ŻYTNIA TYP 720", "kg", 1.80);
    product("30002", 'S', "MĄKA PSZENNA TYP 650", "kg", 2.10);
    product("30003", 'S', "WODA", "l", 0.01);
    product("30004", 'S', "SÓL", "kg", 1.20);
    product("30006", 'S', "CUKIER", "kg", 3.60);
    product("30009", 'S', "KMINEK", "kg", 40.0);
    product("30012", 'S', "MAK NIEBIESKI", "kg", 16.00);
    product("30014", 'S', "MLEKO 3,2%", "l", 3.00);
    product("30015", 'S', "JAJA ŚWIEŻE", "szt", 0.60);
    product("30016", 'S', "MASA MAKOWA WIADRO 5 KG", "kg", 14.00);
    product("50001", 'P', "ZAKWAS ŻYTNI", "kg", 0.90);
    product("20001", 'G', "CHLEB ŻYTNI NA ZAKWASIE", "szt", 0);
    product("20002", 'G', "BUŁKA MAKOWA", "szt", 0);

    // Traces are a comma list ('sezam,jaja'). Milk gets a typed energy of 268 kJ and 1030 g a
    // litre, eggs get 50 g a piece, and the poppy filling gets its own ingredient list.
    food("30001", "mąka żytnia", "gluten", "żyto", "", {1.5, 0.2, 70, 1.0, 8, 0});
    food("30002", "mąka pszenna", "gluten", "pszenica", "sezam,jaja", {1.2, 0.2, 72, 1.5, 11, 0});
    food("30003", "woda", "", "", "", {0, 0, 0, 0, 0, 0});
    food("30004", "sól", "", "", "", {0, 0, 0, 0, 0, 100});
    food("30006", "cukier", "", "", "", {0, 0, 100, 100, 0, 0});
    food("30009", "kminek", "", "", "sezam", {14.6, 0.6, 50, 0.6, 19.8, 0.04});
    food("30012", "mak", "", "", "", {42, 4.5, 28, 3, 18, 0.03});
    food("30014", "mleko", "mleko", "", "", {3.2, 2.0, 4.8, 4.8, 3.3, 0.1}, 268, 1030);
    food("30015", "jaja", "jaja", "", "", {10, 3.1, 0.6, 0.6, 12.5, 0.35}, 0, 50);
    food("30016", "masa makowa", "mleko", "", "", {15, 1.8, 55, 40, 8, 0.05}, 0, 0,
         "mak 50%, cukier, syrop glukozowy, MLEKO w proszku");

    Shop s;
    // The sourdough: flour and water half and half.
    s.sourdough = recipe("ZAKWAS ŻYTNI", kPolprodukt, 1000, 0, 0);
    perPiece(s.sourdough, "30001", 5, 1);
    perPiece(s.sourdough, "30003", 5, 1);

    const auto dough = [](const char* nazwa) {
        Dough d = newDough();
        d.nazwa = QString::fromUtf8(nazwa);
        return saveDough(d);
    };
    s.ryeDough = dough("ŻYTNIE NA ZAKWASIE");
    ingredient(s.ryeDough, "30001", 12.0);
    // Only the sourdough line gets the extra true. The labels show this line opened into its own
    // recipe, as 'zakwas żytni (MĄKA ŻYTNIA, woda)'.
    ingredient(s.ryeDough, "50001", 6.0, true);
    ingredient(s.ryeDough, "30003", 5.7);
    ingredient(s.ryeDough, "30004", 0.3);  // 24 kg: a piece of 800 g is 1/30 of it
    // The dough weighs 5000 g flour + 2 × 1030 g milk + 10 × 50 g eggs + 440 g sugar = 8000 g.
    // This total is why milk and eggs need their unit weights.
    s.rollDough = dough("SŁODKIE NA BUŁKI");
    ingredient(s.rollDough, "30002", 5.0);
    ingredient(s.rollDough, "30014", 2.0);   // 2 l of 1030 g
    ingredient(s.rollDough, "30015", 10.0);  // 10 eggs of 50 g
    ingredient(s.rollDough, "30006", 0.44);  // 8000 g: a piece of 80 g is 1/100 of it

    s.rye = recipe("CHLEB ŻYTNI NA ZAKWASIE 0,7 KG", kWyrobGotowy, 700, 800, s.ryeDough);
    perPiece(s.rye, "30009", 0.2, 100);  // 2 g a loaf
    s.roll = recipe("BUŁKA MAKOWA", kWyrobGotowy, 85, 80, s.rollDough);
    perPiece(s.roll, "30016", 2.0, 100);  // 20 g of filling a roll
    perPiece(s.roll, "30012", 0.1, 100);  // 1 g of poppy seed on top

    // Ties a product to its recipe, with its baked weight and its shelf life in days. It runs
    // after the recipes are saved, so their numbers are known.
    const auto assign = [](const char* indeks, qint64 numer, double waga, int trwalosc) {
        store::exec(u"UPDATE tarn.towary SET nr_rec = :n, waga = :w, trwalosc = :t WHERE indeks = :i"_s,
                    {{u":n"_s, numer}, {u":w"_s, waga}, {u":t"_s, trwalosc}, {u":i"_s, QString::fromLatin1(indeks)}});
    };
    assign("50001", s.sourdough, 0, 1);
    // Shelf life gives the best-before dates the tests expect: 13-12-2026 + 5 days = 18-12-2026
    // for the bread, and + 2 days = 15-12-2026 for the roll.
    assign("20001", s.rye, 700, 5);
    assign("20002", s.roll, 85, 2);
    // Only the rye bread gets a storage note and an EAN, and the label tests read both back.
    store::exec(u"UPDATE tarn.towary SET przechow = :p, ean = :e WHERE indeks = '20001'"_s,
                {{u":p"_s, u"w suchym i chłodnym miejscu"_s}, {u":e"_s, u"5901234123457"_s}});
    // The producer's name and two address lines. The label joins firma2 and firma3 as the address,
    // and clearing them makes the address missing.
    setKonfig("firma1", u"Piekarnia „ROGAL” Sp. z o.o."_s);
    setKonfig("firma2", u"ul. Piekarska 12"_s);
    setKonfig("firma3", u"62-300 Września"_s);
    return s;
}

}  // namespace labels_test
