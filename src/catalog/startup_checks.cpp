#include "catalog/startup_checks.h"

using namespace Qt::StringLiterals;

namespace catalog {

void SprawdzAktualizacjeKontrahentow(const base::CheckHost&) { base::upgradeOnce("aktkontrah", u"UPDATE tarn.kontrah SET aktywny = 1"_s); }

}  // namespace catalog
