#pragma once
// The main-window commands of document numbering.
namespace shell {
void registerNumberingCommands();
}
