#pragma once
// The main-window commands of the catalogue: the product lists of the five kinds, the PKWiU list
// and the product reports.
namespace catalog {
void registerCommands();
}
