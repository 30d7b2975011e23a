#pragma once
// The settlement of returns after a new invoice is saved (AutoKorekta): every product the buyer
// returned is allocated to the buyer's invoices holding it, newest first, and the allocation is
// printed as a suggestion of corrections (zwrotyfa.txt, printout kind 12).
#include "print/printing.h"

#include <QDate>
#include <QString>
#include <vector>

namespace invoices {

inline constexpr int kReturnsKind = 12;

inline constexpr char kCaptionAutokorekta[] = "Proszę czekać !...Trwa proces AUTOKOREKT FA-VAT!!!!";
inline constexpr char kTitleZwroty[] = "UWAGA - ZWROTY !!!";
inline constexpr char kMsgNierozliczoneZwroty[] =
    "ZAREJESTROWANO NIEROZLICZONE ZWROTY !!!\nCzy chcesz wydrukować sugerowane zestawienie rozliczenia dla tych zwrotów ?";

// A line of one of the buyer's invoices holding a returned product.
struct HoldingLine {
    QString nrStr;
    QDate dataW;
    double ilosc = 0;
};

// What one invoice line takes of a return.
struct ReturnAllocation {
    QString nrStr;
    QDate dataW;
    double iloscfa = 0;  // the line's quantity
    double zwrot = 0;    // allocated to it
    double roznica = 0;  // the returned quantity still unallocated before it
};

// Allocates a returned quantity to the lines given newest first: each line takes the smaller of
// its quantity and what is still unallocated; the walk stops after the first line that covers
// the rest, or after the last line. Lines without a positive quantity take nothing and are
// passed over.
std::vector<ReturnAllocation> allocateReturn(double returned, const std::vector<HoldingLine>& newestFirst);

// A returned product: its index, code, name and the quantity returned (above 0).
struct ReturnedProduct {
    QString indeks, tkod, nazwa;
    double zwrot = 0;
};

// The returns on the delivery notes an invoice was made from (the notes whose nr_fa is its
// printed number), by product.
std::vector<ReturnedProduct> noteReturns(const QString& nrStr);

// AutoKorekta for the invoice just saved (`numer`, kind "FA"). The returned products are, with
// `zwrotyfa` set, the negative lines the saving set aside (`setAside`, their quantities made
// positive; nothing runs when there are none), otherwise the returns on the invoice's delivery
// notes. They are gathered in zwrotyfatmp1 by product and allocated into zwrotyfatmp2; a
// returned product that none of the buyer's invoices holds gets one row without an invoice, so
// it is not lost from sight. Returns true when zwrotyfatmp2 holds suggestions. Throws
// store::Refusal ("Błąd odczytu tabeli: " + text) when a table cannot be read; the scratch
// tables are written in one transaction.
bool AutoKorekta(qint64 numer, const std::vector<ReturnedProduct>& setAside);

// Writes the suggestion printout of zwrotyfatmp2 for the invoice into the job's file.
void DrukujRozliczenieZwrotow(const print::PrintJob& job, qint64 numer);
print::Producer returnsProducer(qint64 numer);

}  // namespace invoices
