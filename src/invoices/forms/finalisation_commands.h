#pragma once
// The forms of invoice printing lent to the rest of the program.
namespace invoices {
// Lends TfFinalVAT under ui::lent::kInvoiceFinalisation.
void registerFinalisation();
}  // namespace invoices
