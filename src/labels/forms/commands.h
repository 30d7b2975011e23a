#pragma once
// The forms of the food labels that the main window opens.
namespace labels {
void registerCommands();
}
