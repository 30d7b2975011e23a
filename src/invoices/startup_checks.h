#pragma once
// The start-up upgrades of old invoices, run once each after a login (see base/startup_checks.h).
#include "base/startup_checks.h"

namespace invoices {

// Once per database: `nrdlasep` of every invoice from its printed number. Reading the
// done-flag fails fatally (FatalCheckError); other errors surface as DbError.
void SprawdzNrDlaSEP(const base::CheckHost& host);
// Once: every invoice's series := "SYSTEM". Any error is fatal.
void SprawdzPustySeparatorFA(const base::CheckHost& host);
// Once: marks the invoices that have a correction (`jestdok`) and deletes invoices without a
// number. An error is reported through host.warn ("Błąd aktualizacji bazy faktur: ...") and the
// start goes on.
void AktualizujKorektyFA(const base::CheckHost& host);
QString invoiceUpgradeErrorPrefix();

}  // namespace invoices
