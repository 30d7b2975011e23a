/*
 * Keeps drivers and sales representatives, the dated route plan in tarn.trasy and its one-day
 * template tarn.trasytmp. SQL text is built from fixed column lists and fixed table names, and
 * every value is bound as a parameter. Adds and deletes run their checks (checkRoute, loadRoute,
 * store::usesOf) before any write and refuse with store::Refusal. KopiujTrasy and WklejTrasy move
 * a whole day between plan and template. SprawdzTrasy offers the paste when the configuration uses
 * routes and the date has none.
 */
#include "orders/routes.h"

#include "orders/standing_orders.h"
#include "base/numbering.h"
#include "base/config.h"
#include "store/connection.h"
#include "store/transaction.h"

#include <QSqlQuery>

using namespace Qt::StringLiterals;

namespace orders {

using store::exec;
using store::scalar;

namespace {

QString p(const char* name) { return QString::fromLatin1(name); }

// This order is the positional order loadPerson reads, so telefon1 is column 4 and nrrej column 5.
const QString kPersonColumns =
    u"id, imie, nazwisko, pojazd, telefon1, nrrej, telefon2, z1, p1, z2, p2, z3, p3"_s;

// It holds every placeholder of the insert; the update uses the same map, with :id only in its
// WHERE.
QVariantMap personParams(const Person& x) {
    return {{p(":id"), x.id},
            {p(":imie"), x.imie},
            {p(":nazwisko"), x.nazwisko},
            {p(":pojazd"), x.pojazd},
            {p(":nrrej"), x.nrrej},
            {p(":telefon1"), x.telefon1},
            {p(":telefon2"), x.telefon2},
            {p(":z1"), x.z1},
            {p(":p1"), x.p1},
            {p(":z2"), x.z2},
            {p(":p2"), x.p2},
            {p(":z3"), x.z3},
            {p(":p3"), x.p3}};
}

// The table name comes from the fixed pair above, never from input.
QString qualified(PersonTable t) { return u"tarn."_s + personTableName(t); }

// The typed values of RouteFields once checkRoute has accepted them.
struct ParsedRoute {
    int numer = 0;
    double godzina = 0;
    QString nazwa;
    qint64 kierowca = 0;
    int zmiana = 0;
};

// The blank checks of the route form, in its order.
ParsedRoute checkRoute(const RouteFields& f) {
    bool ok = false;
    ParsedRoute r;
    // " 12 " gives 12, while "12a" fails the conversion and is refused on the numer field named by
    // the second argument.
    r.numer = f.numer.trimmed().toInt(&ok);
    if (f.numer.trimmed().isEmpty() || !ok) throw store::Refusal(QString::fromUtf8(kMsgBrakNumeru), u"numer"_s);
    // A comma is accepted as the decimal sign: "6,5" gives 6.5, which the range check below
    // accepts, while 24 is refused.
    r.godzina = f.godzina.trimmed().replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    if (f.godzina.trimmed().isEmpty() || !ok) throw store::Refusal(QString::fromUtf8(kMsgBrakGodziny), u"godzina"_s);
    // A day has 24 hours: a departure at 25 or -1 is a typo that would print on every note.
    if (r.godzina < 0 || r.godzina >= 24) throw store::Refusal(QString::fromUtf8(kMsgZlaGodzina), u"godzina"_s);
    r.nazwa = f.nazwa.trimmed();
    if (r.nazwa.isEmpty()) throw store::Refusal(QString::fromUtf8(kMsgBrakNazwy), u"nazwa"_s);
    r.kierowca = f.kierowca.trimmed().toLongLong(&ok);
    if (f.kierowca.trimmed().isEmpty() || !ok) throw store::Refusal(QString::fromUtf8(kMsgBrakKierowcy), u"kierowca"_s);
    // zmiana is not checked: blank or non-numeric text becomes 0.
    r.zmiana = f.zmiana.trimmed().toInt();
    return r;
}

const QString kRouteColumns = u"numer, data, nazwa, godzina, kierowca, zmiana"_s;

}  // namespace

// ---- drivers and sales representatives ---------------------------------------------------

QString personTableName(PersonTable t) {
    // Every value other than Kierowcy maps to handlowcy.
    return t == PersonTable::Kierowcy ? u"kierowcy"_s : u"handlowcy"_s;
}

QString personListSql(PersonTable t) {
    return u"SELECT %1 FROM %2 ORDER BY id_w"_s.arg(kPersonColumns, qualified(t));
}

bool personMatches(const QString& nazwisko, const QString& search) {
    // Case-insensitive: the search "kowal" matches "KOWALSKI"; an empty search matches every row.
    return search.isEmpty() || nazwisko.toUpper().contains(search.toUpper());
}

std::optional<Person> loadPerson(PersonTable t, qint64 id) {
    QSqlQuery q = exec(u"SELECT %1 FROM %2 WHERE id = :id"_s.arg(kPersonColumns, qualified(t)),
                       {{p(":id"), id}});
    if (!q.next()) return std::nullopt;
    Person x;
    x.id = q.value(0).toLongLong();
    x.imie = q.value(1).toString();
    x.nazwisko = q.value(2).toString();
    x.pojazd = q.value(3).toString();
    x.telefon1 = q.value(4).toString();
    x.nrrej = q.value(5).toString();
    x.telefon2 = q.value(6).toString();
    x.z1 = q.value(7).toDouble();
    x.p1 = q.value(8).toDouble();
    x.z2 = q.value(9).toDouble();
    x.p2 = q.value(10).toDouble();
    x.z3 = q.value(11).toDouble();
    x.p3 = q.value(12).toDouble();
    return x;
}

qint64 proposePersonId() { return base::proposeNumber(u"kierowca"_s); }

qint64 addPerson(PersonTable t, Person& x) {
    store::Transaction tx;
    // Both tables draw from the counter named kierowca, and the draw happens inside the saving
    // transaction.
    x.id = base::drawNumber(u"kierowca"_s);
    exec(u"INSERT INTO %1 (%2) VALUES (:id, :imie, :nazwisko, :pojazd, :telefon1, :nrrej, :telefon2, "
                        ":z1, :p1, :z2, :p2, :z3, :p3)"_s
             .arg(qualified(t), kPersonColumns),
         personParams(x));
    tx.commit();
    return x.id;
}

void updatePerson(PersonTable t, const Person& x) {
    exec(u"UPDATE %1 SET imie = :imie, nazwisko = :nazwisko, pojazd = :pojazd, nrrej = :nrrej, "
                        "telefon1 = :telefon1, telefon2 = :telefon2, z1 = :z1, p1 = :p1, z2 = :z2, p2 = :p2, "
                        "z3 = :z3, p3 = :p3 WHERE id = :id"_s
             .arg(qualified(t)),
         personParams(x));
}

QString personLabel(PersonTable t, const Person& x) {
    const QString who = t == PersonTable::Kierowcy ? u"kierowca"_s : u"handlowiec"_s;
    // The name is trimmed as a whole, so a person with imie "Jan" and an empty nazwisko reads
    // "kierowca Jan (indeks 3)" with no trailing space.
    return u"%1 %2 (indeks %3)"_s.arg(who, (x.imie.trimmed() + u' ' + x.nazwisko.trimmed()).trimmed()).arg(x.id);
}

const std::vector<store::Use>& personUses(PersonTable t) {
    static const std::vector<store::Use> drivers{
        {u"tarn.trasy"_s, u"kierowca"_s, u"trasy"_s},
        {u"tarn.trasytmp"_s, u"kierowca"_s, u"trasy w pamięci"_s},
    };
    static const std::vector<store::Use> salesmen{
        {u"tarn.kontrhand"_s, u"khandl"_s, u"kontrahenci przypisani do handlowca"_s},
    };
    return t == PersonTable::Kierowcy ? drivers : salesmen;
}

void deletePerson(PersonTable t, qint64 id) {
    store::Transaction tx;
    const std::optional<Person> x = loadPerson(t, id);
    // Returning here skips the commit, and nothing is written.
    if (!x) return;  // deleted meanwhile
    const std::vector<store::UseFound> found = store::usesOf(personUses(t), id);
    if (!found.empty())
        throw store::Refusal(store::inUseText(u"Nie można usunąć: "_s + personLabel(t, *x), found));
    exec(u"DELETE FROM %1 WHERE id = :id"_s.arg(qualified(t)), {{p(":id"), id}});
    tx.commit();
}

std::pair<QString, QString> driverName(qint64 id) {
    QSqlQuery q = exec(u"SELECT imie, nazwisko FROM tarn.kierowcy WHERE id = :id"_s, {{p(":id"), id}});
    if (!q.next()) return {};
    return {q.value(0).toString(), q.value(1).toString()};
}

double returnsShare(double delivered, double returned) {
    // Delivered 200 and returned 30 gives 15. A zero or negative value on either side gives 0,
    // which also keeps the division from dividing by zero.
    if (delivered <= 0 || returned <= 0) return 0;
    return returned / delivered * 100;
}

double commissionRate(const Person& x, double share) {
    // The first band whose bound is at least the share wins. With z1 5, p1 10, z2 10, p2 5, z3 20,
    // p3 2, a share of 7 gives 5, and a share of 25 gives 0.
    if (share <= x.z1) return x.p1;
    if (share <= x.z2) return x.p2;
    if (share <= x.z3) return x.p3;
    return 0;
}

double commission(double valueDelivered, double valueReturned, double rate) {
    // 1000 delivered, 150 returned at rate 5 gives 42.5.
    return (valueDelivered - valueReturned) * rate / 100;
}

// ---- the route plan ----------------------------------------------------------------------

QString dateParam(const QDate& d) { return d.toString(Qt::ISODate); }

QString routeListSql() {
    // data is stored as YYYY-MM-DD text, and the substr calls rebuild it as DD-MM-YYYY. The LEFT
    // JOIN keeps a route whose driver row is gone, with empty names.
    return u"SELECT t.numer, t.data, substr(t.data, 9, 2) || '-' || substr(t.data, 6, 2) || '-' || substr(t.data, 1, 4) "
        "AS data_wyjazdu, t.godzina, t.nazwa, k.imie, "
        "k.nazwisko, t.zmiana, t.kierowca "
        "FROM tarn.trasy t LEFT JOIN tarn.kierowcy k ON k.id = t.kierowca "
        "WHERE t.data = :data ORDER BY t.numer"_s;
}

std::optional<Route> loadRoute(const QDate& data, int numer) {
    QSqlQuery q = exec(u"SELECT %1 FROM tarn.trasy WHERE data = :data AND numer = :numer"_s.arg(kRouteColumns),
                       {{p(":data"), dateParam(data)}, {p(":numer"), numer}});
    if (!q.next()) return std::nullopt;
    Route r;
    r.numer = q.value(0).toInt();
    // Text that is not an ISO date gives a null QDate.
    r.data = QDate::fromString(q.value(1).toString(), Qt::ISODate);
    r.nazwa = q.value(2).toString();
    r.godzina = q.value(3).toDouble();
    r.kierowca = q.value(4).toLongLong();
    r.zmiana = q.value(5).toInt();
    return r;
}

int routeCount(const QDate& data) {
    return scalar(u"SELECT COUNT(*) FROM tarn.trasy WHERE data = :data"_s, {{p(":data"), dateParam(data)}})
        .toInt();
}

void addRoute(const QDate& data, const RouteFields& f) {
    const ParsedRoute r = checkRoute(f);
    store::Transaction tx;
    // The number is looked up inside the transaction, and a number already used on that date
    // refuses before the insert.
    if (loadRoute(data, r.numer))
        throw store::Refusal(QString::fromUtf8(kMsgNumerIstnieje), u"numer"_s);
    exec(u"INSERT INTO tarn.trasy (%1) VALUES (:numer, :data, :nazwa, :godzina, :kierowca, :zmiana)"_s
             .arg(kRouteColumns),
         {{p(":numer"), r.numer},
          {p(":data"), dateParam(data)},
          {p(":nazwa"), r.nazwa},
          {p(":godzina"), r.godzina},
          {p(":kierowca"), r.kierowca},
          {p(":zmiana"), r.zmiana}});
    tx.commit();
}

void changeRoute(const QDate& data, const RouteFields& f) {
    const ParsedRoute r = checkRoute(f);
    exec(u"UPDATE tarn.trasy SET nazwa = :nazwa, godzina = :godzina, kierowca = :kierowca, "
                        "zmiana = :zmiana WHERE data = :data AND numer = :numer"_s,
         {{p(":numer"), r.numer},
          {p(":data"), dateParam(data)},
          {p(":nazwa"), r.nazwa},
          {p(":godzina"), r.godzina},
          {p(":kierowca"), r.kierowca},
          {p(":zmiana"), r.zmiana}});
}

QString routeLabel(const Route& r) {
    return u"trasa %1 „%2” z dnia %3"_s.arg(r.numer).arg(r.nazwa.trimmed(), r.data.toString(u"dd-MM-yyyy"_s));
}

const std::vector<store::Use>& routeUses() {
    // Built once, on first call, from orderSets(): delivery notes limited to :data, then one entry
    // per order set over its six route columns.
    static const std::vector<store::Use> uses = [] {
        std::vector<store::Use> u{
            {u"tarn.dok_dowod"_s, u"trasa"_s, u"dowody dostawy tego dnia"_s, u"data_trasy = :data"_s},
        };
        for (const OrderSet& set : orderSets())
            u.push_back({u"tarn."_s + set.table, u"t1|t2|t3|t4|t5|t6"_s, u"zamówienia stałe "_s + set.label});
        return u;
    }();
    return uses;
}

void deleteRoute(const QDate& data, int numer) {
    store::Transaction tx;
    const std::optional<Route> r = loadRoute(data, numer);
    if (!r) return;  // deleted meanwhile
    // :data serves the delivery-note entry only. The standing-order entries carry no date, so a
    // route number used by any standing order blocks deletion on every date.
    const std::vector<store::UseFound> found = store::usesOf(routeUses(), numer, {{p(":data"), dateParam(data)}});
    if (!found.empty())
        throw store::Refusal(store::inUseText(u"Nie można usunąć: "_s + routeLabel(*r), found));
    exec(u"DELETE FROM tarn.trasy WHERE data = :data AND numer = :numer"_s,
         {{p(":data"), dateParam(data)}, {p(":numer"), numer}});
    tx.commit();
}

// ---- template ------------------------------------------------------------------------------

CopyResult KopiujTrasy(const QDate& data) {
    store::Transaction tx;
    // The count comes before the template is emptied, so copying a day without routes leaves the
    // old template intact.
    if (routeCount(data) == 0) return CopyResult::NothingToCopy;
    exec(u"DELETE FROM tarn.trasytmp"_s);
    exec(u"INSERT INTO tarn.trasytmp (%1) SELECT %1 FROM tarn.trasy WHERE data = :data ORDER BY numer"_s
             .arg(kRouteColumns),
         {{p(":data"), dateParam(data)}});
    tx.commit();
    return CopyResult::Copied;
}

PasteResult WklejTrasy(const QDate& data) {
    store::Transaction tx;
    // An empty template returns before the day's routes are deleted, so the plan stays as it was.
    if (scalar(u"SELECT COUNT(*) FROM tarn.trasytmp"_s).toInt() == 0) return PasteResult::EmptyTemplate;
    const QVariantMap d{{p(":data"), dateParam(data)}};
    exec(u"DELETE FROM tarn.trasy WHERE data = :data"_s, d);
    // The template itself is redated before the copy, so it keeps the pasted date afterwards.
    exec(u"UPDATE tarn.trasytmp SET data = :data"_s, d);
    exec(u"INSERT INTO tarn.trasy (%1) SELECT %1 FROM tarn.trasytmp ORDER BY id_w"_s.arg(kRouteColumns));
    tx.commit();
    return PasteResult::Pasted;
}

// ---- route check -----------------------------------------------------------------------------

bool routesInUse() { return base::readKonfig().flag(u"trasy"_s); }

QString routeCheckQuestion(const QDate& data) {
    return u"W katalogu tras stwierdzono brak wpisów na dzień: "_s +
           data.toString(u"dd-MM-yyyy"_s) + u" !\nCzy chcesz wkleić teraz bazę tras ?"_s;
}

RouteCheck SprawdzTrasy(const QDate& data, const std::function<bool(const QString&, const QString&)>& ask) {
    // The configuration is read first; with routes not in use, the date is never counted and
    // nothing is asked.
    if (!routesInUse() || routeCount(data) > 0) return RouteCheck::NotNeeded;
    // A missing ask function counts as a refusal.
    if (!ask || !ask(QString::fromUtf8(kTitleBrakTras), routeCheckQuestion(data))) return RouteCheck::Declined;
    // EmptyTemplate means the user agreed but the template had no rows, and the day stays without
    // routes.
    return WklejTrasy(data) == PasteResult::Pasted ? RouteCheck::Pasted : RouteCheck::EmptyTemplate;
}

}  // namespace orders
