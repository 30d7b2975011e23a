#pragma once
// Standing orders: the nine order tables of one layout (weekly, weekend, one per weekday), one
// row per contractor and product with the quantity of each of the six courses; the contractor-level
// values (the route of each course `t1`..`t6`, the acceptance mark `akc`, the document kind `dd`)
// stored on every row of the contractor; the order screen's lists, acceptance, the lines of one
// contractor, and copying one order set over another.
#include "store/errors.h"

#include <QString>
#include <QVariantMap>
#include <array>
#include <optional>
#include <vector>

namespace base {
struct RunState;
}

namespace orders {

// ---- order sets ------------------------------------------------------------------------------

struct OrderSet {
    QString table;  // zamowienia, zamow_week, zamowienia1 ... zamowienia7 (company database)
    QString label;  // "TYGODNIOWE", "WEEKEND`OWE", or the weekday name
    int kind = 0;   // the order-list kind: 0 weekly, 1 weekend, 2 Monday ... 7 Saturday, 8 Sunday
};

// The nine sets in the order the copy form offers them: weekly, weekend, Monday ... Sunday.
const std::vector<OrderSet>& orderSets();
// The set of a table name; nullopt for a name that is no order table.
std::optional<OrderSet> orderSetOfTable(const QString& table);
// The set of an order-list kind (0, 1, 2..8); nullopt for another number.
std::optional<OrderSet> orderSetOfKind(int kind);
// The order table in use of the run state (system of work and weekday of the working date).
OrderSet orderSetInUse(const base::RunState& state);

// ---- the order screen ------------------------------------------------------------------------

// The filters of the order screen; each applies when it is not blank after trimming.
struct OrderFilter {
    QString trasa;       // a route number equal to any of t1..t6
    QString kontrahent;  // the contractor's kkod contains the text (case ignored)
    QString wyrob;       // the contractor has a line whose product's tkod contains the text
};

struct ListQuery {
    QString sql;
    QVariantMap params;
};

// The contractors of an order table with the filters: nr_kontrah, akc, kkod, nazwa1, nazwa2,
// nazwa3, wlasny, t1..t6, dd; one row per contractor (its contractor-level values are those of
// its first row), joined to kontrah, ordered by contractor number.
ListQuery contractorQuery(const OrderSet& set, const OrderFilter& filter);
// The parameters of contractorQuery for a filter (its text is the same for every filter).
QVariantMap contractorParams(const OrderFilter& filter);
// The lines of one contractor on the order screen (parameter :k): nr_towaru, tkod, nazwa, ilosc,
// k2..k6; a line whose product was deleted is kept without code and name. By product name when
// byName (configuration `sortekran`), else by product code.
ListQuery productQuery(const OrderSet& set, qint64 contractor, bool byName);
// The lines of one contractor in its own order form: as productQuery, but lines whose product no
// longer exists are left out.
ListQuery contractorLinesQuery(const OrderSet& set, qint64 contractor, bool byName);
// Configuration `sortekran`.
bool sortByName();

// One contractor of the order screen.
struct ContractorOrder {
    qint64 numer = 0;
    QString akc, kkod, nazwa1, nazwa2, nazwa3, dd;
    int wlasny = 0;
    std::array<int, 6> trasy{};  // t1..t6
    bool accepted() const { return akc == QLatin1String("T"); }
};
// The contractors of contractorQuery, read into memory (the printouts use the screen's list).
std::vector<ContractorOrder> listContractors(const OrderSet& set, const OrderFilter& filter);

// A contractor of kontrah as an order shows it; nullopt when there is none.
struct ContractorInfo {
    qint64 numer = 0;
    QString kkod, nazwa1, nazwa2, nazwa3;
    int wlasny = 0;
};
std::optional<ContractorInfo> contractorInfo(qint64 numer);
// The contractor-level values of a contractor with an order (its first row); nullopt without rows.
std::optional<ContractorOrder> contractorOrder(const OrderSet& set, qint64 contractor);
// The contractor chooser of a new order: numer, kkod, nazwa1, nazwa2, nazwa3, wlasny of every
// contractor, by code.
QString contractorPickSql();
// Whether the contractor has at least one row in the table.
bool hasOrder(const OrderSet& set, qint64 contractor);

// "F6 - Zaznacz": akc becomes "T" when it was anything else and empty when it was "T", on all
// the contractor's rows. Returns the new mark.
bool toggleAcceptance(const OrderSet& set, qint64 contractor);
// "F7 - Odznacz wszystkie": akc emptied on every row of the table.
void clearAcceptance(const OrderSet& set);

inline constexpr char kMsgZaakceptowane[] =
    "Zamówienie jest zaakceptowane ! - Aby dokonać zmian w zamówieniu, musisz je najpierw odznaczyć !";
inline constexpr char kMsgOdznaczWszystkie[] = "Czy na pewno odznaczyć wszystkie zaakceptowane zamówienia ?!";
inline constexpr char kTitleOdznaczWszystkie[] = "Pytanie !";
inline constexpr char kMsgJuzWprowadzone[] = "Zamówienie dla tego kontrahenta już jest wprowadzone !!!";

// ---- one contractor's order ----------------------------------------------------------------

struct OrderLine {
    QString nrTowaru;
    std::array<double, 6> ilosc{};  // courses 1..6 (ilosc, k2..k6)
};

inline constexpr char kMsgPozycjaIstnieje[] = "Ta pozycja istnieje już na zamówieniu !!!";
inline constexpr char kMsgUsunPozycje[] = "Czy usunąć tę pozycję z bazy danych ?";
inline constexpr char kMsgUsunWszystkie[] = "Czy usunąć wszystkie pozycje z bazy danych ?";
inline constexpr char kTitleUsunPozycje[] = "UWAGA - USUWANIE !!!!";

// The code and name of a product of the catalogue; both empty when there is no such product.
struct ProductNames {
    QString tkod, nazwa;
};
ProductNames productNames(const QString& indeks);
// The line of a contractor and product; nullopt when there is none.
std::optional<OrderLine> loadLine(const OrderSet& set, qint64 contractor, const QString& nrTowaru);


// Adds a product line to a contractor's order. The same product twice is refused
// (Refusal, "Ta pozycja istnieje już na zamówieniu !!!"). The new row takes the
// contractor-level values of the contractor's other rows (routes 0, not accepted and no
// document kind for a contractor without rows), so the rows of a contractor always agree.
void addLine(const OrderSet& set, qint64 contractor, const OrderLine& line);
// Adds several lines to a contractor's order in one transaction, each as addLine adds it; a
// product that is on the order already or named twice refuses the whole batch (store::Refusal,
// nothing written).
void addLines(const OrderSet& set, qint64 contractor, const std::vector<OrderLine>& lines);
// Updates the six quantities of the line.
void changeLine(const OrderSet& set, qint64 contractor, const OrderLine& line);
void deleteLine(const OrderSet& set, qint64 contractor, const QString& nrTowaru);
void deleteAllLines(const OrderSet& set, qint64 contractor);
// The contractor-level values saved when the contractor's order closes: the six routes and the
// document kind ("FA" or "PA"), on all the contractor's rows.
void saveContractorValues(const OrderSet& set, qint64 contractor, const std::array<int, 6>& trasy, const QString& dd);
// "FA" for "Faktura", "PA" for "Paragon": the first two letters of the type in capitals.
QString documentKindOf(const QString& typ);

// ---- copying order sets --------------------------------------------------------------------

inline constexpr char kMsgTakieSame[] = "Zamówienia źrodłowe nie mogą być takie same jak zamówienia docelowe !!!";
inline constexpr char kMsgSkopiowane[] = "Zamówienia bieżące zostały skopiowane - pomyślnie !!!";
inline constexpr char kMsgNieSkopiowane[] = "Z przyczyn nieznanych - zamówienia nie zostały skopiowane !!!";

// Whether a source label and a target label name the same set (compared in capitals).
bool sameOrderSet(const QString& sourceLabel, const QString& targetLabel);

// Copies the source set over the target set in one transaction: the target's rows are replaced
// by the source's rows, each with `akc` "T" (accept) or empty and `dd` emptied. A failure leaves
// the target exactly as it was (throws DbError). The same set as source and target throws
// Refusal with kMsgTakieSame.
void copyOrderSet(const OrderSet& source, const OrderSet& target, bool accept);

}  // namespace orders
