#pragma once
// The invariants of the delivery notes, checked on a company database: every line belongs to a
// note; note numbers are unique; the counters `dowod` and `sygnatura` of `numery` are above the
// highest number in use; a note's DD rows of the stock ledger belong to an approved note and
// equal its stock-controlled lines (product by product, quantity and count).
#include "store/check_report.h"

namespace delivery {

// Adds one Polish line per violation, naming the table and the key.
void checkConsistency(store::CheckReport& report);

}  // namespace delivery
