#pragma once
// The printouts of an invoice or a correction: the text printout favat.txt (kind 13) with its
// posting scheme, the cash receipt or disbursement voucher (kind 14), the buyer's total debt, and
// the invoice as a report form (HTML for the preview, the printer and PDF, for sending by
// e-mail).
#include "print/printing.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace invoices {

inline constexpr int kInvoiceKind = 13;
inline constexpr int kReceiptKind = 14;

inline constexpr char kMsgBladZadluzenia[] = "Błąd pobierania informacji o zadłużeniu !";

// What the finalisation form sets for the invoice printout.
struct InvoicePrintOptions {
    QString osoba{};          // "Osoba wystawiająca dokument:"
    bool sortByName = false;  // lines by name, else by product code
    bool debt = false;        // "Drukuj zadłużenie kontrahenta"
};

// What one copy of the invoice printout reports.
struct InvoicePrinted {
    int copy = 1;
    // The gross total of the printout: the document gross of an invoice, the gross difference of
    // a correction. The receipt states it.
    double total = 0;
    // What the user is told after printing (the debt that could not be read).
    QStringList warnings;
};

// Writes one copy of the invoice printout into the job's file: copy 1 starts the file, copy 2
// continues it. With `update` set, copy 1 stores each printed line's net, VAT and gross. A table
// that cannot be read throws store::Refusal ("Błąd odczytu tabeli: " + text) before the copy is
// written, so nothing half-written is sent; a debt that cannot be read leaves the debt block out
// and is reported in `warnings`.
InvoicePrinted DrukujFaktureVat2(const print::PrintJob& job, qint64 numer, const QString& korekta,
                                 const InvoicePrintOptions& options);
// The producer of kind 13 for the print dialog; `printed` (optional) hears of every copy.
print::Producer invoiceProducer(qint64 numer, const QString& korekta, const InvoicePrintOptions& options,
                                std::function<void(const InvoicePrinted&)> printed = {});

// The buyer's total debt: unpaid invoices and corrections, unpaid notes of a buyer who pays per
// note, hand-entered receivables, less what is owed to the buyer (overpaid corrections and
// notes, hand-entered liabilities). Throws store::DbError when it cannot be read.
double buyerDebt(qint64 nrKontr);

// The cash receipt ("D O W O D  W P L A T Y", total above 0) or disbursement voucher (else) of a
// document for the gross total of its last printout, written into the job's file.
void DrukujKP(const print::PrintJob& job, qint64 numer, const QString& korekta, double total);
print::Producer receiptProducer(qint64 numer, const QString& korekta, double total);

// The document as a report form: a self-contained HTML page with the same figures as the text
// printout. Throws store::Refusal as DrukujFaktureVat2 does.
QString invoiceReportHtml(qint64 numer, const QString& korekta, const InvoicePrintOptions& options);
// The report's title: "Faktura VAT nr …" or "Faktura VAT korekta nr …".
QString invoiceReportTitle(qint64 numer, const QString& korekta);

}  // namespace invoices
