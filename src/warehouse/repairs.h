#pragma once
// The administrator's repairs of the purchases and internal releases' data (the administration window runs them).
#include <QString>
#include <functional>

namespace warehouse {

// The payments recorded on every purchase go to zero (inside the caller's transaction).
void zeroPurchasePayments();
// Every internal-release line takes its product's shop price again.
void PoprawCenyWW();

}  // namespace warehouse
