#pragma once
// The main-window commands of the discrepancy protocols and the stock-takings.
namespace warehouse {
void registerCountCommands();
}
