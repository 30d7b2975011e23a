#pragma once
// The main-window commands of the invoices and the invoice forms lent to the other subsystems.
namespace invoices {
void registerCommands();
}
