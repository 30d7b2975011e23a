#pragma once
// Sales and commission by driver, route and sales representative (TForma104): five printouts of
// the approved delivery notes of a period. A note's driver is the driver of its route on its date in
// the route plan; a plan holding the same route twice on one day still gives one driver (the first
// row), so no line is counted twice.
#include "print/printing.h"

#include <QDate>
#include <QString>
#include <vector>

namespace reports {

enum class CommissionMode {
    DriverDetailed = 10,    // zestkier.txt
    DriverBalance = 11,     // zestkierS.txt
    Salesman = 26,          // zesthandl.txt
    DriverCommission = 39,  // prowkier.txt
    RouteCommission = 41,   // prowTrasa.txt
};

inline const QString kMsgWybierzHandlowca = QStringLiteral("Wybierz handlowca ze zbioru !!!");
inline const QString kMsgBrakPowiazania =
    QStringLiteral("Brak powiązania wybranego handlowca z katalogiem kontrahentów !!!");
inline const QString kMsgWybierzKierowce = QStringLiteral("Wybierz kierowcę ze zbioru !!!");
inline const QString kMsgPodajTrase = QStringLiteral("Podaj numer trasy !!!");

struct CommissionRequest {
    CommissionMode mode = CommissionMode::DriverDetailed;
    QDate od, do_;
    qint64 person = 0;  // the chosen driver or sales representative, 0 for none
    int route = 0;      // the route of the route commission, 0 for none
};

// One line of an approved note with its route's driver (0 when the plan has no such route), or,
// in the sales-representative mode, with the representative's percentage for the note's contractor.
struct SaleLine {
    QDate data;
    int trasa = 0;
    qint64 kierowca = 0;
    qint64 kindeks = 0;
    double procent = 0;
    QString indeks, tkod, nazwa;
    double ilosc = 0, zwrot = 0, cenaN = 0;
};

// The checks of F2: store::Refusal for a sales report without a representative or one without
// contractors, a driver commission without a driver, a route commission without a route.
void checkCommissionRequest(const CommissionRequest& r);
// The lines the printout counts (only the chosen person's, when one is chosen).
std::vector<SaleLine> saleLines(const CommissionRequest& r);
print::Producer commissionProducer(const CommissionRequest& r);
// The file of each mode.
int commissionKind(CommissionMode m);

}  // namespace reports
