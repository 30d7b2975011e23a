#pragma once
// The start-up upgrade of old purchases, run once after a login (see base/startup_checks.h).
#include "base/startup_checks.h"

namespace warehouse {

// Once: every purchase's `typdz` := 1. Any error is fatal.
void SprawdzTYPDZ(const base::CheckHost& host);

}  // namespace warehouse
