#pragma once
// The kneading-trough register's rule, for the consistency check.
#include "store/check_report.h"

namespace pos_link {

// Every trough has a number above 0 that no other trough has (troughs are addressed by it).
void checkTroughs(store::CheckReport& r);

}  // namespace pos_link
