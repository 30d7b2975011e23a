#pragma once
// The production orders' rules, for the consistency check.
#include "store/check_report.h"

namespace production {

// ZP rows of the ledger against the production orders: no order whose stock update has not run
// has rows; an updated order's consumption rows equal, per ingredient, what its
// explosion gives today (semi-products and raw materials with their lots, under stock control)
// and its receipt rows equal its lines. A recipe changed after an update therefore shows here
// as a difference, named with the order and the ingredient.
void checkProductionOrders(store::CheckReport& r);

}  // namespace production
