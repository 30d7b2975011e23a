#include "orders/tables.h"
#include "catalog/tables.h"
#include "store/connection.h"

using namespace Qt::StringLiterals;

namespace orders {

using namespace store;

namespace {


Column routeNumber(const char* name) { return N(name, 5); }
Column orderQuantity(const char* name) { return N(name, 10, 1); }

// Drivers and sales representatives share one layout and one id counter.
Columns personColumns() {
    return {
        N("id", 10),       C("imie", 20),     C("nazwisko", 30), C("pojazd", 30),
        C("nrrej", 10),    C("telefon1", 20), C("telefon2", 20),
        // commission bands: upper bound of the returns share and the commission, in per cent
        N("z1", 5, 2), N("p1", 5, 2), N("z2", 5, 2), N("p2", 5, 2), N("z3", 5, 2), N("p3", 5, 2),
    };
}

// The route plan and its one-day template.
Columns routeColumns() {
    return {routeNumber("numer"), D("data"), C("nazwa", 30), N("godzina", 5, 2), N("kierowca", 10), N("zmiana", 1)};
}

// The quantity of each of the six courses (ilosc is course 1) and the route serving each.
Columns courseColumns(Column (*qty)(const char*)) {
    Columns cols{qty("ilosc")};
    for (const char* k : {"k2", "k3", "k4", "k5", "k6"}) cols.push_back(qty(k));
    for (const char* t : {"t1", "t2", "t3", "t4", "t5", "t6"}) cols.push_back(routeNumber(t));
    return cols;
}

Columns orderColumns() {
    Columns cols{N("lp", 10), N("nr_kontrah", 10), C("nr_towaru", 5)};
    for (Column& c : courseColumns(orderQuantity)) cols.push_back(std::move(c));
    cols.push_back(C("akc", 1));
    cols.push_back(C("dd", 2));
    return cols;
}

Table orderTable(const char* name) {
    return {Alias::Tarn, QString::fromLatin1(name), orderColumns(), {I({"nr_kontrah", "nr_towaru"}), I({"nr_towaru"})}};
}

// Lines of approved delivery notes gathered for the sales and commission printouts.
Columns salesColumns() {
    return {N("kindeks", 10), routeNumber("trasa"), D("data"),    C("indeks", 5), C("tkod", 8),
            C("nazwa", 50),   N("ilosc", 14, 4),    N("zwrot", 14, 4), N("cena_n", 14, 4)};
}

// The delivery matrix exported to a spreadsheet (orders here, delivery notes in their list).
// Its quantities also hold delivery-note quantities, hence the wider numeric.
Columns exportColumns() {
    Columns cols{N("nr_kontrah", 10), C("nr_towaru", 5)};
    for (Column& c : courseColumns([](const char* n) { return N(n, 14, 4); })) cols.push_back(std::move(c));
    for (Column c : {N("rodzaj", 1), C("tkod", 8), C("nazwa", 50), C("kkod", 15), C("nazwa1", 50), C("nazwa2", 50),
                     C("nazwa3", 50)})
        cols.push_back(std::move(c));
    return cols;
}

}  // namespace

TableList tables() {
    TableList out{
        // Sales representatives, with their commission bands.
        {Alias::Tarn, u"handlowcy"_s, personColumns(), {I({"id"}), I({"nazwisko"})}},
        // Drivers, with the commission bands that depend on the share of returns.
        {Alias::Tarn, u"kierowcy"_s, personColumns(), {I({"id"}), I({"nazwisko"})}},
        // The dated route plan: one row per route and day.
        {Alias::Tarn, u"trasy"_s, routeColumns(), {I({"data", "numer"})}},
        // The route template ("pamięć"): the routes of one day as copied last.
        {Alias::Tarn, u"trasytmp"_s, routeColumns(), {}},
    };
    // Standing orders: weekly, weekend and one table per weekday (1 Monday ... 7 Sunday).
    for (const char* name : {"zamowienia", "zamow_week", "zamowienia1", "zamowienia2", "zamowienia3", "zamowienia4",
                             "zamowienia5", "zamowienia6", "zamowienia7"})
        out.push_back(orderTable(name));
    TableList scratch{
        // Delivered and returned lines of approved notes, per route and date.
        {Alias::Tarntmp, u"zestkier1"_s, salesColumns(), {}},
        // The same lines with the driver of the route, or the sales representative and his share.
        {Alias::Tarntmp, u"zestkier2"_s, [] {
             Columns c = salesColumns();
             c.push_back(N("kierowca", 10));
             c.push_back(N("handlowiec", 10));
             c.push_back(N("procent", 7, 3));
             return c;
         }(), {}},
        // Quantities per product, course and route for the order summary printout.
        {Alias::Tarntmp, u"zamowienia_tmp"_s,
         {C("nr_towaru", 5), C("tkod", 8), C("nazwa", 50), orderQuantity("ilosc"), routeNumber("t1")}, {}},
        // The delivery matrix being exported to a spreadsheet.
        {Alias::Tarntmp, u"zamExcel"_s, exportColumns(), {}},
        // The installer's copy of the route template, kept across updates.
        {Alias::Tarntmp, u"trasytmp"_s, routeColumns(), {}},
    };
    for (Table& t : scratch) out.push_back(std::move(t));
    return out;
}

CleaningParts cleaning() {
    return {{u"Zamówienia stałe"_s, Alias::Tarn,
             {u"zamowienia"_s, u"zamow_week"_s, u"zamowienia1"_s, u"zamowienia2"_s, u"zamowienia3"_s, u"zamowienia4"_s,
              u"zamowienia5"_s, u"zamowienia6"_s, u"zamowienia7"_s}},
            {u"Trasy"_s, Alias::Tarn, {u"trasy"_s}},
            {u"Tymczasowe"_s, Alias::Tarntmp, {u"trasytmp"_s}}};
}

catalog::Belonging belonging() {
    catalog::Belonging b;
    b.contractorDeleted = [](qint64 contractor) {
        for (const catalog::OrderTable& o : catalog::kOrderTables)
            store::exec(u"DELETE FROM tarn.%1 WHERE nr_kontrah = :n"_s.arg(QLatin1String(o.table)), {{u":n"_s, contractor}});
    };
    return b;
}

}  // namespace orders
