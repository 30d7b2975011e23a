#pragma once
// The demo bakery's e-invoice data, put in place before its working days: the seller's data
// completed from its configuration (name, address, NIP of the header lines, its bank account)
// and every buyer's NIP one the e-invoice accepts, so that the e-invoices of its documents can be
// made at once.
#include <QStringList>

namespace demo {

// Returns what was done, for the day's report.
QStringList prepareEInvoiceData();

}  // namespace demo
