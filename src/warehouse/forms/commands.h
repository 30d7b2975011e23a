#pragma once
// The forms of the warehouse that other parts of the program open.
namespace warehouse {
void registerCommands();
}
