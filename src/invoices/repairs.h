#pragma once
// The administrator's repairs of the invoices' data (the administration window runs them).
#include <QString>
#include <functional>

namespace invoices {

// Every invoice's printed number from its number and year.
void AktualizujNrStr();
// Every invoice's register date from its date of issue.
void AktualizujDateRejestru();
// Deletes the invoices without a number; returns how many.
int UsunPusteFaktury();
// The payments recorded on every invoice go to zero (inside the caller's transaction).
void zeroInvoicePayments();

}  // namespace invoices
