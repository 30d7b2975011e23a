#pragma once
// The purchases' invariants, for the consistency check.
#include "store/check_report.h"

namespace warehouse {

// The ZA rows of every detailed stock purchase equal its positions (one product, one quantity
// each); every ZA or ZK row naming a registered purchase belongs to one of its positions.
void checkPurchases(store::CheckReport& r);

}  // namespace warehouse
