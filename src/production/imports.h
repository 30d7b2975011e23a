#pragma once
// Where a new production order takes its demand from (the add menu of TForm28): the standing
// orders of the order's shift, the unapproved delivery notes of the working date, the invoices
// or the internal releases of a period. Each gives demand rows (indeks, ilosc) to be gathered
// into the order's products. `schema` is "tarn", or the alias of another company's database
// attached read-only ("Pobierz z innego podmiotu").
#include "orders/standing_orders.h"
#include "production/orders.h"

#include <QDate>
#include <QString>
#include <array>
#include <vector>

namespace production {

inline constexpr char kMsgDodacDoObecnych[] = "Czy pobrane dane dodać do obecnych danych ?!";
inline constexpr char kTitlePytanie[] = "Pytanie";

// The configuration the imports read: the shift of each delivery course (kz1 ... kz6) and
// whether routes are in use (trasy).
struct ImportSettings {
    std::array<int, 6> kz{1, 1, 1, 1, 1, 1};
    bool trasy = false;
};
ImportSettings importSettings();

// The standing orders of `set` for every course whose shift is `zmiana`: nr_towaru with the
// course's quantity (ilosc for course 1, k2 ... k6), accepted rows (akc "T") with a quantity
// above 0 and, with routes in use, a route for the course.
std::vector<DemandRow> fromStandingOrders(const orders::OrderSet& set, int zmiana, const ImportSettings& s,
                                          const QString& schema = QStringLiteral("tarn"));
// The lines of the delivery notes of `day` not yet approved; with routes in use only those on a
// route of that day and shift.
std::vector<DemandRow> fromDeliveryNotes(const QDate& day, int zmiana, const ImportSettings& s,
                                         const QString& schema = QStringLiteral("tarn"));
// The lines of the invoices and corrections issued in the period, each line with its own
// document's kind.
std::vector<DemandRow> fromInvoices(const QDate& from, const QDate& to, const QString& schema = QStringLiteral("tarn"));
// The lines of the internal releases issued in the period.
std::vector<DemandRow> fromReleases(const QDate& from, const QDate& to, const QString& schema = QStringLiteral("tarn"));

}  // namespace production
