/*
 * Keeps the three openers that other subsystems install in file-local globals. Each setter
 * replaces the stored function by moving it in, and each getter returns a reference to it, which
 * stays empty until set.
 */
#include "catalog/forms/hooks.h"

namespace catalog {
namespace {
ChooserOpener g_recipes;
ProductAction g_cost;
ProductAction g_pos;
}  // namespace

void setRecipeChooser(ChooserOpener opener) { g_recipes = std::move(opener); }
const ChooserOpener& recipeChooser() { return g_recipes; }
void setCostCalculation(ProductAction action) { g_cost = std::move(action); }
const ProductAction& costCalculation() { return g_cost; }
void setPosLink(ProductAction action) { g_pos = std::move(action); }
const ProductAction& posLink() { return g_pos; }

}  // namespace catalog
