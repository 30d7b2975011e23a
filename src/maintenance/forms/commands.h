#pragma once
// The commands of the main window that open the backup, restore, index rebuilding, program
// history and administrator windows.

namespace maintenance {

void registerCommands();

}  // namespace maintenance
