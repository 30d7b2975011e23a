#pragma once
// A small bakery whose labels are worked out by hand: a rye bread from a rye dough that holds a
// sourdough made as a semi-product, with caraway per piece, and a poppy-seed roll from a sweet
// dough (milk in litres, eggs in pieces) with a bought poppy filling (a compound ingredient with
// its own list) and poppy seed per piece. Every raw material has its food data; the company
// header names the producer.
#include "recipes/bakery_fixture.h"

#include "catalog/food_data.h"

namespace labels_test {

struct Shop {
    qint64 ryeDough = 0, rollDough = 0;
    qint64 sourdough = 0, rye = 0, roll = 0;  // recipes
};

class LabelTest : public recipes_test::RecipesTest {
protected:
    // Products, food data, doughs, recipes and the producer.
    Shop buildShop();
    // Food data of a raw material: name, allergens, cereal, traces and the six values
    // (fat, saturates, carbohydrate, sugars, protein, salt); energy typed when above 0.
    static void food(const char* indeks, const char* nazwa, const char* alergeny, const char* zboze,
                     const char* sladowe, std::initializer_list<double> values, double energia = 0,
                     double wagaJm = 0, const char* sklad = "");
};

}  // namespace labels_test
