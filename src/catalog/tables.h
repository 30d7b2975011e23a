#pragma once
// Declarations of the tables this subsystem owns.
#include "store/schema.h"

#include <vector>

namespace catalog {
store::TableList tables();

// Columns of a product row (towary) and of a contractor row (kontrah), in table order.
// Tables that copy product or contractor values take their columns from here so that the
// widths stay the same.
std::vector<store::Column> productColumns();
std::vector<store::Column> contractorColumns();
}  // namespace catalog
