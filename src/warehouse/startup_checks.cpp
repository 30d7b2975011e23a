/*
 * Sets every purchase's typdz to 1, once, under the upgradeOnce key aktdz.
 */
#include "warehouse/startup_checks.h"

using namespace Qt::StringLiterals;

namespace warehouse {

void SprawdzTYPDZ(const base::CheckHost&) { base::upgradeOnce("aktdz", u"UPDATE tarn.dok_zak SET typdz = 1"_s); }

}  // namespace warehouse
