#pragma once
// The commands of the main window: every menu entry, toolbar button and drop-down entry names a
// command, and each subsystem lends the form of a command under its name (ui::lendForm). A
// command nobody has lent is shown disabled (its form arrives with a later part of the program).

namespace shell {

// Lends the forms of every command the program has (called once by the main window).
void registerAllCommands();

}  // namespace shell
