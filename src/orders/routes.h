#pragma once
// Routes and drivers: the catalogue of drivers and of sales representatives (one layout, one id
// counter), the dated route plan of `trasy`, its one-day template `trasytmp` ("pamięć"), copying
// a day into the template and pasting it into a day, and the route check that offers the paste
// when the working day has no routes.
//
// Every change that touches more than one row runs in one store::Transaction: pasting replaces
// the day's plan whole or not at all, copying replaces the template whole or not at all.
#include "store/errors.h"
#include "store/uses.h"

#include <QDate>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace orders {

// ---- drivers and sales representatives ---------------------------------------------------

enum class PersonTable { Kierowcy, Handlowcy };

// "kierowcy" or "handlowcy" (company database).
QString personTableName(PersonTable t);

struct Person {
    qint64 id = 0;
    QString imie, nazwisko, pojazd, nrrej, telefon1, telefon2;
    // Commission bands: upper bound of the returns share and the commission, in per cent.
    double z1 = 0, p1 = 0, z2 = 0, p2 = 0, z3 = 0, p3 = 0;
};

// The catalogue's query: id, imie, nazwisko, pojazd, telefon1 and the rest of the row, in the
// table's stored order. The surname search runs over the loaded rows (personMatches).
QString personListSql(PersonTable t);
// The catalogue's search: the upper-cased surname contains the search text (kept in capitals).
bool personMatches(const QString& nazwisko, const QString& search);

std::optional<Person> loadPerson(PersonTable t, qint64 id);
// The id an add form shows: the counter `kierowca` of `numery` as it stands (drivers and sales
// representatives draw from it, so their ids never collide). Nothing is reserved.
qint64 proposePersonId();
// Inserts a new person under an id drawn from the counter in the saving transaction; the id is
// written into `p` and returned. It differs from the proposed one when another workstation took
// that number meanwhile. A cancelled addition never moves the counter.
qint64 addPerson(PersonTable t, Person& p);
// Updates every column but `id`.
void updatePerson(PersonTable t, const Person& p);
// The person as messages name them: "kierowca Jan Kowalski (indeks 3)".
QString personLabel(PersonTable t, const Person& p);
// Where other data names a driver (routes of the plan and of the template) or a sales
// representative (the contractors assigned to them).
const std::vector<store::Use>& personUses(PersonTable t);
// Deletes the row by id in one transaction; refused (store::Refusal, nothing deleted) while
// personUses() finds it. A person deleted meanwhile is left as it is.
void deletePerson(PersonTable t, qint64 id);
// "imie nazwisko" lookup for the route form; both empty when there is no such driver.
std::pair<QString, QString> driverName(qint64 id);

// The share of returns in per cent: returns / deliveries × 100, 0 when either is not above 0.
double returnsShare(double delivered, double returned);
// The commission rate of the bands for a returns share: p1 up to z1, p2 up to z2, p3 up to z3,
// 0 above z3.
double commissionRate(const Person& p, double share);
// (value delivered − value returned) × rate / 100.
double commission(double valueDelivered, double valueReturned, double rate);

// ---- the route plan ----------------------------------------------------------------------

struct Route {
    int numer = 0;
    QDate data;
    QString nazwa;
    double godzina = 0;
    qint64 kierowca = 0;
    int zmiana = 0;
};

// The route list of a date (parameter :data): numer, data, data_wyjazdu (dd-mm-yyyy), godzina,
// nazwa, imie, nazwisko, zmiana, kierowca; each route joined to its driver (kept when none matches), by numer.
QString routeListSql();
QString dateParam(const QDate& d);  // a date as the tables store it (YYYY-MM-DD)

std::optional<Route> loadRoute(const QDate& data, int numer);
int routeCount(const QDate& data);

// The route form's fields as typed. Blank means empty after trimming spaces.
struct RouteFields {
    QString numer, godzina, nazwa, kierowca, zmiana;
};

inline constexpr char kMsgBrakNumeru[] = "Brak numeru trasy !!!";
inline constexpr char kMsgBrakGodziny[] = "Brak godziny wyjazdu !!!";
inline constexpr char kMsgZlaGodzina[] = "Godzina wyjazdu musi być liczbą od 0 do 23 !!!";
inline constexpr char kMsgBrakNazwy[] = "Brak nazwy trasy !!!";
inline constexpr char kMsgBrakKierowcy[] = "Brak kierowcy !!!";
inline constexpr char kMsgNumerIstnieje[] = "Taki numer trasy już istnieje !!!";
inline constexpr char kMsgUsunTrase[] = "Czy usunąć tę trasę z bazy danych ?";
inline constexpr char kTitleUsunTrase[] = "UWAGA !!! USUWANIE !!!";
inline constexpr char kMsgUsunOsobe[] = "Czy usunąć ten rekord z bazy danych ?";
inline constexpr char kTitleUsunOsobe[] = "UWAGA - USUWANIE !!!";

// Adds a route on the date after the blank checks (in the form's order; an hour outside 0-23 is
// refused with the hour) and the check that the number is free on that date. Throws store::Refusal.
void addRoute(const QDate& data, const RouteFields& f);
// Changes name, hour, driver and shift of the route with that number on the date, after the
// blank checks. Number and date never change.
void changeRoute(const QDate& data, const RouteFields& f);
// The route as messages name it: "trasa 1 „CENTRUM” z dnia 02-03-2026".
QString routeLabel(const Route& r);
// Where other data names a route of a date: delivery notes of that date on the route, and the
// standing orders whose course goes by a route of that number.
const std::vector<store::Use>& routeUses();
// Deletes the route of the date in one transaction; refused (store::Refusal, nothing deleted) while
// routeUses() finds it. A route deleted meanwhile is left as it is.
void deleteRoute(const QDate& data, int numer);

// ---- template: copy and paste -------------------------------------------------------------

inline constexpr char kMsgBrakTrasDoSkopiowania[] = "Brak tras do skopiowania !!!";
inline constexpr char kMsgSkopiowano[] = "Trasy zostały pomyślnie skopiowane do pamięci !!!";
inline constexpr char kMsgBrakWPamieci[] = "Brak tras w pamięci !";
inline constexpr char kMsgWklejono[] = "Wklejanie tras zakończono pomyślnie !!!";
inline constexpr char kTitleBrakTras[] = "BRAK TRAS !!!";

enum class CopyResult { Copied, NothingToCopy };
// "Kopiuj trasy": the template becomes the routes of the date (the template is left as it was
// when the date has none).
CopyResult KopiujTrasy(const QDate& data);

enum class PasteResult { Pasted, EmptyTemplate };
// "Wklej trasy": the routes of the date become the template's rows dated with the date (the
// template's own `data` is rewritten to the date). Nothing changes when the template is empty.
PasteResult WklejTrasy(const QDate& data);

// ---- route check of the start-up and of a new working date --------------------------------

// The question of the route check for a date.
QString routeCheckQuestion(const QDate& data);

enum class RouteCheck { NotNeeded, Declined, EmptyTemplate, Pasted };
// When routes are in use (configuration `trasy`) and the date has no route, asks the question
// under "BRAK TRAS !!!" (ask(title, text), OK true) and on OK pastes the template.
RouteCheck SprawdzTrasy(const QDate& data, const std::function<bool(const QString& title, const QString& text)>& ask);

// Whether the configuration says routes are in use.
bool routesInUse();

}  // namespace orders
