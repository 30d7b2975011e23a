#pragma once
// The payment rules of the consistency check: invoices' paid amounts equal their settlements,
// settlements name documents that exist, advance balances equal their movements, daily reports
// hold the transactions that name them, and the voucher and report counters run above the
// numbers in use.
#include "store/check_report.h"

namespace payments {

void checkConsistency(store::CheckReport& r);

}  // namespace payments
