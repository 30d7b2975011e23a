#pragma once
// The wiring of the main window: what every command opens, and the choosers one subsystem
// lends another.

namespace shell {

// Registers the commands of every form the program has (called once by the main window).
void registerAllCommands();

}  // namespace shell
