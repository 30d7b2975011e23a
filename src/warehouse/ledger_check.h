#pragma once
// The stock ledger's invariants, for the consistency check.
#include "store/check_report.h"

namespace warehouse {

// Every product's `stan` equals the `stanpo` of its newest movement; each movement continues the
// previous movement of its product (`stanprzed` = previous `stanpo`, `stanprzed` + `ilosc` =
// `stanpo`) and of its lot (`stanpartii`); ledger keys are unique; all rows of a lot carry one
// `fifo`. A purchase row of a finished good does not move its stock, so it is left out of the
// stock chain (it still counts in its lot's balance).
void checkLedger(store::CheckReport& r);

}  // namespace warehouse
