#pragma once
// The consistency rules of discrepancy protocols and stock-takings.
#include "store/check_report.h"

namespace warehouse {

// Each protocol's PR rows equal its positions (per product and lot: the same signed quantity)
// and each stock-taking's BO rows equal its stock-controlled positions (count − book quantity);
// no PR or BO row names a document that does not exist.
void checkCountDocuments(store::CheckReport& r);

}  // namespace warehouse
