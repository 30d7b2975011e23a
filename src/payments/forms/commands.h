#pragma once
// The commands of the payments: the register of unsettled documents, the advance list, the
// transaction list, the daily reports and the takings of own shops.

namespace payments {
void registerCommands();
}
