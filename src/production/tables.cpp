#include "production/tables.h"

#include "recipes/tables.h"

using namespace Qt::StringLiterals;

namespace production {

using namespace store;

namespace {


void append(Columns& to, const Columns& more) { to.insert(to.end(), more.begin(), more.end()); }

// A recipe-line column under the name a scratch table gives it.
Column line(const char* name) { return recipes::pick(recipes::recipeLineColumns(), name); }

Column productName(const char* name) { return C(name, 50); }

Columns orderHeader() {
    return {
        C("ident", 20),  // "ZP nr: " + the parent order number; wide enough for any number
        N("numer", 10),
        N("rok", 4),
        D("data"),
        C("czas", 8),
        C("stany", 3),
        N("zmiana", 1),
        N("wyslano", 1),
        N("odebrano", 1),
    };
}

Columns batches() {
    Columns cols{C("indeks", 5), C("tkod", 8), productName("nazwa"), Qty("ilosc"), N("szarza", 5), N("nr_rec", 10)};
    append(cols, recipes::recipeLineParameters());
    return cols;
}

}  // namespace

TableList tables() {
    return {
        // Production orders (ZP): one header per order and shift.
        {Alias::Tarn, u"dok_prd"_s, orderHeader(), {I({"numer"}), I({"data"})}},
        // Production order lines: pieces of each product to bake.
        {Alias::Tarn, u"poz_prd"_s,
         {N("nr_dok", 10), C("indeks", 5), C("tkod", 8), C("nzw_towar", 50), Qty("ilosc")},
         {I({"nr_dok"}), I({"indeks"})}},
        // Raw demand rows gathered by the imports of a new order.
        {Alias::Tarntmp, u"prdtmp1"_s, {N("numer", 10), C("indeks", 5), Qty("ilosc")}, {}},
        // Products of the order being entered.
        {Alias::Tarntmp, u"prdtmp2"_s,
         {C("indeks", 5), C("tkod", 8), productName("nazwa"), Qty("ilosc")}, {I({"indeks"})}},
        // Semi-products needed, per product of the order being entered.
        {Alias::Tarntmp, u"prdtmp3"_s,
         {C("indeks", 5), N("nr_rec", 10), C("tkod", 8), line("nr_sur"), line("nazw_sur"), Qty("ilosc"),
          line("jm_z")},
         {}},
        // Semi-products needed in all, net of stock.
        {Alias::Tarntmp, u"prdtmp4"_s,
         {line("nr_sur"), line("nazw_sur"), Qty("ilosc"), line("jm_z"), Qty("stan")}, {I({"nr_sur"})}},
        // Batches of the order being prepared for the production line.
        {Alias::Tarntmp, u"wyroby_exp"_s, batches(), {I({"indeks", "szarza"})}},
    };
}

CleaningParts cleaning() {
    return {{u"Produkcja"_s, Alias::Tarn, {u"dok_prd"_s, u"poz_prd"_s}}};
}

}  // namespace production
