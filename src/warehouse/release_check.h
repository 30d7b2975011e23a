#pragma once
// The internal releases' rules, for the consistency check.
#include "store/check_report.h"

namespace warehouse {

// WW rows of the ledger against the releases: every row belongs to an approved release and to a
// product on it, and each
// stock-controlled product is posted once. Quantities and missing rows are not compared: the
// specyfikacja may change or add lines of an approved release without touching stock.
void checkReleases(store::CheckReport& r);

}  // namespace warehouse
