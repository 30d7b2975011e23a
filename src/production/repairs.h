#pragma once
// The administrator's repairs of the production orders' data (the administration window runs them).
#include <QString>
#include <functional>

namespace production {

// Every production line takes its product's code again.
void AktualizujRaportyProdukcyjne(const std::function<void(int row, int rows)>& progress = {});

}  // namespace production
