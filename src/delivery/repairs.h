#pragma once
// The administrator's repairs of the delivery notes' data (the administration window runs them).
#include <QString>
#include <functional>

namespace delivery {

// Each note takes its contractor's way of paying again (pl_dd), and with it what is paid of it.
void AktualizujPlDd(const std::function<void(int row, int rows)>& progress = {});
// The payments recorded on every note go to zero (inside the caller's transaction).
void zeroNotePayments();

}  // namespace delivery
