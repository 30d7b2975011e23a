#pragma once
// The start-up upgrade of old contractors, run once after a login (see base/startup_checks.h).
#include "base/startup_checks.h"

namespace catalog {

// Once: every contractor active. Any error is fatal.
void SprawdzAktualizacjeKontrahentow(const base::CheckHost& host);

}  // namespace catalog
