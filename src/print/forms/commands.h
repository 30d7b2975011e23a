#pragma once
// The main-window commands of the printing subsystem.
namespace print {
void registerCommands();
}
