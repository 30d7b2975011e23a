#pragma once
// The VAT registers of TForm32: sales invoices and corrections (rejestrvat.txt, kind 6) and purchase
// documents (rejzakupvat.txt, kind 21), with net and VAT per rate and the totals per rate. The
// rate set printed follows `vvat` (0: 22 %, 7 %, 3 %; 1: 23 %, 8 %, 5 %).
#include "print/printing.h"

#include <QDate>
#include <QString>

namespace reports {

inline constexpr int kSalesRegisterKind = 6;
inline constexpr int kPurchaseRegisterKind = 21;

enum class RegisterMode { Sales, Purchases };

struct RegisterRequest {
    RegisterMode mode = RegisterMode::Sales;
    QDate od, do_;                // by register date, both ends included
    int choice = 3;               // the radio buttons: 1 "tylko FaVAT", 2 "tylko FaVAT-KOR"/"tylko PZ", 3 both
    bool onlyTotals = false;      // "Drukuj tylko salda"
    bool descending = false;      // "Sortowanie malejące"
    bool bySeries = false;        // "Wydruk tylko dla separatora FA:"
    QString series{};             // the chosen series
    int purchaseKind = -1;        // "Typ dokumentu:" code, -1 for "ZAKUP - WSZYSTKIE"
};

// The invoice series offered by the sales mode: distinct `separator` of numery_fa, in order.
QStringList invoiceSeries();
// The purchase kinds of "Typ dokumentu:" with their codes (-1 for all), in the order offered.
std::vector<std::pair<QString, int>> purchaseKinds();

// The printout of the request (the file is written when the print dialog asks for it).
print::Producer registerProducer(const RegisterRequest& request);

}  // namespace reports
