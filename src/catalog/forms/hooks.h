#pragma once
// What the product forms open in subsystems built on top of the catalogue: the recipe list as a
// chooser (assigning a recipe to a finished good or semi-product), the non-raw-material cost
// calculation of a finished good, the point-of-sale link of a product. Those subsystems install
// their openers when they register their commands; until then the buttons are disabled (or, for
// the point-of-sale link, hidden).
#include "ui/list_form.h"

#include <functional>

class QWidget;

namespace catalog {

// Opens a chooser over `caller` in a mode of the opened list (the recipe list: 1 assign to a
// finished good, 3 to a semi-product); the callback gets the chosen record (numer, nazwa, waga).
using ChooserOpener = std::function<void(QWidget* caller, int mode, ui::ChooserCallback onChosen)>;
// Opens a form for the product with this index over `caller`.
using ProductAction = std::function<void(QWidget* caller, const QString& indeks)>;

void setRecipeChooser(ChooserOpener opener);
const ChooserOpener& recipeChooser();
void setCostCalculation(ProductAction action);
const ProductAction& costCalculation();
void setPosLink(ProductAction action);
const ProductAction& posLink();

}  // namespace catalog
