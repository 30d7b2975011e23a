#pragma once
// The main-window commands of production.
namespace production {
void registerCommands();
}
