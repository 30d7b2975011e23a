#pragma once
// Lot traceability for a recall: one step back and one step forward from a raw-material lot.
//
// Forward, from a lot: the purchases that brought it, its other movements (protocols,
// stock-takings, sales of the raw material itself), the production orders that took from it
// (their ledger rows of that lot), the products those orders made with the raw material (by the
// orders' exploded recipes), a semi-product made from it followed into the orders that used it,
// and the customers who received those products, summed per customer first. Backward, from a
// customer and a day: what they received and the raw-material lots that went into it.
//
// What an order made is read from its own product lines (`poz_prd`), never from the ledger: in
// most bakeries finished goods and semi-products have no stock control and production writes no
// output rows for them. Only the raw-material lots come from the ledger (the ZP rows of the lot).
//
// A delivery is linked to a production day by the product's shelf life (`trwalosc`, in days, 0
// counting as 1): a document of the product dated from the production day through the production
// day plus the shelf life belongs to that day's production. A semi-product made by an order goes
// into every order of the same day that uses it (whatever their numbers: a semi-product order
// may be saved before or after the order it serves) and into the orders of the days after it
// within its own shelf life. Deliveries are delivery notes, invoices typed by hand (an invoice
// made from notes repeats its notes) and internal releases. The recipes are read as they stand now.
#include "print/printing.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <vector>

namespace reports {

inline constexpr int kTraceKind = 50;  // partie.txt

// The rule written on the report.
QString traceRule();

// Shelf life of a product in days as the rule counts it (0 or empty: 1).
int shelfLife(const QString& indeks);

// The ledger type of a lot movement as the report names it ("BO" -> "INW - inwentaryzacja").
QString movementLabel(const QString& typ);

struct LotPurchase {
    qint64 pozycjaR = 0;  // the purchase's register number
    QString numer{};      // the supplier's document number
    QString dostawca{};
    QDate data{};         // registration date
    double ilosc = 0;
};

// A production order that took a raw material of the lot, directly or through a semi-product.
struct LotUse {
    qint64 zlecenie = 0;
    QDate data{};
    int zmiana = 0;
    QString indeks{}, nazwa{};  // what the order took: the raw material, or the semi-product
    double ilosc = 0;           // taken from the lot (raw material), or the semi-product consumed
    QString przez{};            // empty: straight from the lot; else "ZP 12: 20010 Zakwas"
};

struct MadeProduct {
    qint64 zlecenie = 0;
    QDate data{};
    QString indeks{}, nazwa{};
    double ilosc = 0;
    int trwalosc = 1;
    QString przez{};
};

struct Delivery {
    QString rodzaj{};    // "DD", "FV", "WW"
    QString dokument{};  // its number
    QDate data{};
    qint64 kontrahent = 0;
    QString odbiorca{};
    QString indeks{}, nazwa{};
    double ilosc = 0;
    QList<qint64> zlecenia{};  // the production orders it may come from
};

// A movement of the lot other than its purchase and production: a discrepancy protocol, a
// stock-taking, a purchase correction, the raw material sold or released under the lot.
struct LotMovement {
    QString typ{};    // the ledger's type: PR, BO, ZK, DD, FA, FK, WW
    QString nrdok{};
    QDate data{};
    double ilosc = 0;       // signed
    double stanpartii = 0;  // the lot's balance after it
};

// What one customer received of the lot's products.
struct CustomerSummary {
    qint64 kontrahent = 0;
    QString odbiorca{};
    QStringList dokumenty{};  // "DD 101", "FV 7/2026", in date order, each once
    double ilosc = 0;         // all the products together
    QDate od{}, do_{};        // the first and the last day
};

struct LotTrace {
    QString indeks{}, nazwa{}, partia{};
    std::vector<LotPurchase> purchases;
    std::vector<LotMovement> movements;
    std::vector<LotUse> uses;
    std::vector<MadeProduct> made;  // finished goods and semi-products
    std::vector<Delivery> deliveries;
    std::vector<CustomerSummary> customers;  // by customer number
};

// The lots a raw material has ever had in the ledger, by name.
QStringList lotsOf(const QString& indeks);

LotTrace traceLot(const QString& indeks, const QString& partia);

// One thing a customer received and one lot that went into it.
struct ReceivedLot {
    Delivery delivery;      // what was received (zlecenia: the one order of this line)
    qint64 zlecenie = 0;    // the production order that made it
    QDate dataZlecenia{};
    QString surowiec{}, nazwaSurowca{}, partia{};
    double ilosc = 0;       // taken from the lot by that order (or the semi-product's order)
    QString przez{};        // empty, or the semi-product and its order
};

struct CustomerTrace {
    qint64 kontrahent = 0;
    QString odbiorca{};
    QDate data{};
    std::vector<Delivery> received;
    std::vector<ReceivedLot> lots;
};

CustomerTrace traceCustomer(qint64 kontrahent, const QDate& day);

// The text printout partie.txt and the report form's HTML.
print::Producer lotTraceProducer(const LotTrace& t);
print::Producer customerTraceProducer(const CustomerTrace& t);
QString lotTraceHtml(const LotTrace& t);
QString customerTraceHtml(const CustomerTrace& t);

}  // namespace reports
