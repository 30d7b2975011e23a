#pragma once
// The paid amount of a document that a transaction settles: `wplacono` of an invoice, correction
// or delivery note, `splacono` of a purchase or a hand-entered document. Settling raises it by what
// the transaction pays (payment and advance drawn); deleting the transaction lowers it by exactly
// that again. A purchase paid back to the company (an overpaid purchase settled as a receivable)
// moves its `splacono` the other way.
#include <QString>
#include <optional>

namespace payments {

struct PaidDocument {
    QString table;   // dok_fakt, dok_dowod, dok_zak, platnosci
    QString column;  // wplacono or splacono
    qint64 rowKey = 0;
    double value = 0;
    double paid = 0;
    bool invoiced = false;  // a delivery note taken into an invoice
};

// The document a transaction names: dtyp FVAT, FKOR, DOWD, DZAK or INNY; dnumer its number as
// text; for DZAK the purchase is found by its register number nrStr (and the contractor when
// nrkontr is above 0). nullopt when there is no such document (or, for a purchase, more than one).
std::optional<PaidDocument> findPaidDocument(const QString& dtyp, const QString& dnumer, const QString& nrStr,
                                             qint64 nrkontr);

// The debt as the register shows it: value − paid, but paid − value for a purchase settled as a
// receivable (rodzajK "NAL").
double debtOf(const PaidDocument& d, const QString& dtyp, const QString& rodzajK);

// Moves the paid amount by `amount` in the direction of the debt (the debt falls by `amount`),
// rounded to two decimals. Inside the caller's transaction.
void settlePaid(const PaidDocument& d, const QString& dtyp, const QString& rodzajK, double amount);

}  // namespace payments
