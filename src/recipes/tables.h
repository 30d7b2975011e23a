#pragma once
// Declarations of the tables this subsystem owns.
#include "store/schema.h"
#include "store/table_cleaning.h"
#include "catalog/belongings.h"

#include <vector>

namespace recipes {
store::TableList tables();
// What the boxes of the table cleaning do to this subsystem's tables.
store::CleaningParts cleaning();
// What this subsystem keeps of one contractor or product and drops with it.
catalog::Belonging belonging();

// Columns of a recipe line (poz_rec), in table order. Production scratch tables copy
// these values and take their columns from here so that the widths stay the same.
std::vector<store::Column> recipeLineColumns();
// One mixing, baking or batch parameter of a dough or recipe (tem_woda, czas_mies1,
// maxszarza, ilosc_para ...); every such parameter has the same numeric width.
store::Column recipeParameter(const char* name);
// The batch limit and the mixing and baking parameters of a recipe, in the order the production
// scratch tables and the line transfer carry them.
std::vector<store::Column> recipeLineParameters();
// The column of that name from a column list; throws std::logic_error when absent
// (a declaration error, found the first time the catalogue is built).
store::Column pick(const std::vector<store::Column>& from, const char* name);
}  // namespace recipes
