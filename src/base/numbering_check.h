#pragma once
// Numbering's invariants, for the consistency check.
#include "store/check_report.h"

namespace base {

// Every counter of `numery` stands above the highest number in use of what it numbers (an empty
// counter counts as 1), and every invoice series of `numery_fa` above the numbers of its
// documents (a monthly series: above those of the month of its newest document).
void checkCounters(store::CheckReport& r);

}  // namespace base
