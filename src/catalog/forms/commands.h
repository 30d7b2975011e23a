#pragma once
// The main-window commands of the catalogue: the product lists of the five kinds, the PKWiU list,
// the product reports, the contractors, own points of sale, their product codes, the salesmen's
// contractors and the bank accounts.
namespace catalog {
void registerCommands();
}
