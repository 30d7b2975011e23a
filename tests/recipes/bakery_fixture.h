#pragma once
// A small bakery for the recipe tests: raw materials, semi-products and finished goods, three
// doughs (rye on sourdough, wheat for rolls, sweet yeast dough) and four recipes made through
// the recipe operations: a rye bread from the sourdough dough with caraway per piece, a wheat
// roll with poppy seed, a rose filling made as a semi-product, and a doughnut from the sweet
// dough with the filling as a semi-product line, icing sugar and frying oil (not printed).
#include "catalog/catalog_fixture.h"

#include <QString>

namespace recipes_test {

struct Bakery {
    qint64 ryeDough = 0, rollDough = 0, sweetDough = 0;  // dough ids
    qint64 rye = 0, roll = 0, filling = 0, doughnut = 0;  // recipe numbers
};

class RecipesTest : public catalog_test::CatalogTest {
protected:
    void SetUp() override;
    void TearDown() override;
    // Adds the products and builds the doughs and recipes (products G and P point to them).
    Bakery buildBakery();
    // Adds one product (indeks, rodzaj, nazwa, jm, price; jm_z and factor for a converted unit).
    static void product(const char* indeks, char rodzaj, const char* nazwa, const char* jm, double cenaZak,
                        const char* jmZ = nullptr, double ileJm = 1, int zaokragl = 3);
    // Adds an ingredient to a dough through the ingredient editor's save.
    static void ingredient(qint64 dough, const char* indeks, double iloscTmp, bool semiProduct = false);
    // Adds a per-piece raw-material line through TForm10's save: `ilosc_tmp` for `ileDod` pieces.
    static qint64 perPiece(qint64 recipe, const char* indeks, double iloscTmp, double ileDod, const QString& druk = QStringLiteral("x"),
                           const QString& grupa = {});
    // A new recipe from a dough (0: none), saved through the editor's save.
    static qint64 recipe(const char* nazwa, const char* gatunek, double waga, double nawazka, qint64 dough,
                         const char* opis = "");
    // The messages the forms showed.
    QStringList boxes_;
};

}  // namespace recipes_test
