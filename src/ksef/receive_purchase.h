#pragma once
// A supplier's invoice from the inbox taken into a purchase: the supplier found by NIP (or a new
// contractor proposed from the seller's data), each line matched to a product by what was
// remembered for the supplier (the line's GTIN, else its index, else its name), proposed when
// nothing was, the quantity converted to the product's unit, price and VAT rate from the line,
// and the document's totals compared with the invoice's. The save stores the purchase, remembers
// the products the lines were taken as and marks the invoice as taken, in one transaction: an
// invoice is taken once, whichever workstation comes second is refused with the purchase's
// number. A supplier's correction becomes a correction of the purchase its corrected invoice was
// taken into, posting only the change.
#include "catalog/contractors.h"
#include "ksef/receive.h"
#include "warehouse/purchase.h"

#include <QDate>
#include <QString>
#include <vector>

namespace ksef {

struct TakeLine {
    ReceivedLine source;
    QString indeks;      // the product; empty while not matched
    QString matchedBy;   // "gtin", "indeks", "nazwa" (remembered), "propozycja" (proposed), empty
    QString kod, nazwa, jm, rodzaj;
    double ilosc = 0;    // in the product's unit
    double cena = 0;     // net, per the product's unit, after the line's discount
    QString grPod;
    QString problem;     // why the line cannot be taken as it is; empty when it can
    bool skipped = false;  // left out by the user, to be typed into the purchase by hand
};

struct TakeDraft {
    QString ksefNumber;
    ReceivedInvoice invoice;
    qint64 supplier = 0;              // the contractor with the seller's NIP; 0: none
    catalog::Contractor newSupplier;  // proposed from the seller's data when there is none
    std::vector<TakeLine> lines;
    qint64 corrected = 0;             // a correction: the purchase its corrected invoice became
};

// The draft of invoice `ksefNumber`. store::Refusal (Polish): no such invoice, already taken (with
// the purchase's number), a currency other than PLN, a correction whose corrected invoice was not
// taken into a purchase.
TakeDraft prepareTakeover(const QString& ksefNumber);
// The user's choice of the product for a line: unit, price and problem worked out again.
void chooseProduct(TakeDraft& d, size_t line, const QString& indeks);
// Leaves a line out of the purchase (or takes it back): the user types it by hand in the editor;
// the totals' check then shows what it is missing.
void skipLine(TakeDraft& d, size_t line, bool skip);

// The purchase the draft makes, as the editor opens it (lines of one product added together).
// store::Refusal naming the first line without a product or with a problem (a unit the product
// does not use, a product of another kind than the rest).
warehouse::Purchase purchaseOf(const TakeDraft& d, const QDate& workingDate);

// The document's totals against the invoice's P_13, P_14 and P_15.
struct TotalsCheck {
    double netto = 0, podatek = 0, brutto = 0;
    double fNetto = 0, fVat = 0, fBrutto = 0;
    bool agree() const;
    // "Różnica względem faktury: netto 0,01 zł, VAT 0,00 zł, brutto 0,01 zł".
    QString difference() const;
};
TotalsCheck checkTotals(const warehouse::PurchaseTotals& t, const ReceivedInvoice& inv);

// Saves purchase `p` (as the editor left it) made from the draft: the proposed supplier stored when
// the purchase has none, every line's product remembered for the supplier, the purchase saved and
// the invoice marked as taken into it, in one transaction. Refused (nothing written) when the
// invoice was taken meanwhile (with that purchase's number), when a raw material's line has no
// lot, and when the totals differ from the invoice's unless `acceptDifference`. Returns the
// purchase's register number (pozycja_r).
qint64 takeIntoPurchase(const TakeDraft& d, warehouse::Purchase& p, const QString& user, const QDate& workingDate,
                        bool acceptDifference);

// A correction invoice saved as the correction of the purchase it corrects: each product's actual
// quantity and price after the correction; the change alone is posted. Refused as above.
qint64 takeCorrection(const TakeDraft& d, const QString& user, const QDate& workingDate, bool acceptDifference);

}  // namespace ksef
