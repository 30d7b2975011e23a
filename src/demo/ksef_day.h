#pragma once
// The demo day's e-invoices: before the invoices, the bakery's seller data are completed from its
// configuration (name, address, NIP of the header lines, its bank account) and every buyer's NIP
// is one the e-invoice accepts; after them, the e-invoice (FA(3) XML) of each document of the day
// is made and validated, as the office does before sending them to the national system.
#include <QDate>
#include <QStringList>

namespace demo {

// Returns what was done, for the day's report.
QStringList prepareEInvoiceData();
QStringList makeEInvoicesOfDay(const QDate& date);

}  // namespace demo
