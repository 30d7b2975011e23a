#pragma once
// The forms of the reports that the main window and other lists open.
namespace reports {
void registerCommands();
}
