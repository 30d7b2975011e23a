#include "production/tables.h"

#include "recipes/tables.h"

using namespace Qt::StringLiterals;

namespace production {

using namespace store;

namespace {


void append(Columns& to, const Columns& more) { to.insert(to.end(), more.begin(), more.end()); }

// A recipe-line column under the name a scratch table gives it.
Column line(const char* name) { return recipes::pick(recipes::recipeLineColumns(), name); }
Column renamed(Column c, const char* name) {
    c.name = QString::fromLatin1(name);
    return c;
}

Column productName(const char* name) { return C(name, 50); }
Column unit(const char* name) { return C(name, 5); }

// The batch limit and the mixing and baking parameters of a recipe, in the order the
// production scratch tables and the line transfer carry them.
Columns lineParameters() {
    Columns cols;
    for (const char* p : {"maxszarza", "tem_woda", "tem_ciasto", "czas_mies1", "czas_mies2", "czas_wyp1", "czas_wyp2",
                          "tem_wyp1", "tem_wyp2", "ilosc_para"})
        cols.push_back(recipes::recipeParameter(p));
    return cols;
}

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

// One row per product of the order with its quantity and its recipe's values.
Columns explodedProducts() {
    Columns cols{C("indeks", 5),     C("tkod", 8),       productName("nazwa"), Qty("produkcja"),
                 N("waga", 10, 2),   N("nr_rec", 10),    N("wskaznik", 10),    N("nawazka", 10, 2),
                 C("ciasto", 50)};
    append(cols, lineParameters());
    return cols;
}

// One row per product and recipe line.
Columns explodedLines() {
    Columns cols{
        // the product
        C("indeks_t", 5), C("tkod", 8), productName("nazwa"), N("fabryka", 1), Qty("tstan"), C("tstany", 3),
        N("waga", 10, 2), N("wskaznik", 10), N("nawazka", 10, 2), C("ciasto", 50), Qty("produkcja"),
        // the ingredient
        C("indeks_s", 5), C("skod", 8), productName("nazwa_s"), unit("jm_s"), Qty("sstan"), C("sstany", 3),
        // the recipe line
        renamed(line("ilosc"), "ile_s"), line("grupa"), line("druk"), line("sumuj"), line("zaokragl"),
        line("polprodukt"), line("ile_dod"),
        // the ingredient's dosing station
        N("stacja1", 5), N("stacja2", 5), N("tol_doz", 5),
    };
    // The recipe parameters of the product row (wskaznik, nawazka and ciasto are above).
    append(cols, lineParameters());
    cols.push_back(N("nr_rec", 10));
    return cols;
}

// Requirement per ingredient, for the stock update and the shortage list.
Columns requirement() {
    return {C("indeks_s", 5), C("skod", 8),      productName("nazwa_s"), unit("jm_s"),
            Qty("produkcja"), Qty("sstan"), line("zaokragl"), line("sumuj"),
            C("sstany", 3),   C("tstany", 3),    line("polprodukt")};
}

// Rounded requirement per recipe line, for printouts.
Columns roundedRequirement() {
    return {C("indeks_s", 5), C("skod", 8), productName("nazwa_s"), Qty("ilosc1"), renamed(line("ilosc"), "ile_s"),
            unit("jm_s"),     line("sumuj"), line("polprodukt"),    line("ile_dod")};
}

Columns batches() {
    Columns cols{C("indeks", 5), C("tkod", 8), productName("nazwa"), Qty("ilosc"), N("szarza", 5), N("nr_rec", 10)};
    append(cols, lineParameters());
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
        // The exploded order: one row per product.
        {Alias::Tarntmp, u"pozycje_tmp"_s, explodedProducts(), {I({"indeks"})}},
        // The exploded order: one row per product and recipe line.
        {Alias::Tarntmp, u"pozycje_tmp_1"_s, explodedLines(), {I({"indeks_t"}), I({"indeks_s"})}},
        // Requirement per ingredient for the stock update.
        {Alias::Tarntmp, u"pozycje_tmp_2"_s, requirement(), {I({"indeks_s"})}},
        // Rounded requirement per recipe line, for printouts.
        {Alias::Tarntmp, u"pozycje_tmp_3"_s, roundedRequirement(), {}},
        // Requirement per ingredient summed over dough and other lines.
        {Alias::Tarntmp, u"pozycje_tmp_4"_s, requirement(), {I({"indeks_s"})}},
        // Batches of the order being prepared for the production line.
        {Alias::Tarntmp, u"wyroby_exp"_s, batches(), {I({"indeks", "szarza"})}},
    };
}

CleaningParts cleaning() {
    return {{u"Produkcja"_s, Alias::Tarn, {u"dok_prd"_s, u"poz_prd"_s}},
            {u"Tymczasowe"_s, Alias::Tarntmp, {u"pozycje_tmp"_s, u"pozycje_tmp_1"_s}}};
}

}  // namespace production
