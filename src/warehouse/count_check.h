#pragma once
// The consistency rules of discrepancy protocols and stock-takings.
#include "store/check_report.h"

namespace warehouse {

// Each protocol's PR rows equal its positions (per product and lot: the same signed quantity)
// and each stock-taking's BO rows equal its stock-controlled positions (count − book quantity).
// PR and BO rows whose number names no stored protocol or stock-taking are stock movements of
// their own (corrections posted directly) and are not matched against any document.
void checkCountDocuments(store::CheckReport& r);

}  // namespace warehouse
