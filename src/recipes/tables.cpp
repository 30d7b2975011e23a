#include "recipes/tables.h"
#include "store/connection.h"

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace recipes {

using namespace store;

Column recipeParameter(const char* name) { return N(name, 10, 2); }

Column pick(const std::vector<Column>& from, const char* name) {
    for (const Column& c : from)
        if (c.name == QLatin1String(name)) return c;
    throw std::logic_error(std::string("brak kolumny ") + name);
}

std::vector<Column> recipeLineColumns() {
    return {
        N("nr_rec", 10),
        C("nr_sur", 5),
        C("nazw_sur", 50),
        C("jm_p", 5),
        C("jm_z", 5),
        N("ile_jm", 14, 6),
        N("zaokragl", 3),
        N("ilosc_tmp", 14, 4),
        N("ilosc", 14, 4),
        L("sumuj"),
        N("ile_dod", 10, 2),
        L("polprodukt"),
        C("druk", 1),
        C("grupa", 30),
        L("manual"),
    };
}

Columns recipeLineParameters() {
    Columns cols;
    for (const char* p : {"maxszarza", "tem_woda", "tem_ciasto", "czas_mies1", "czas_mies2", "czas_wyp1", "czas_wyp2",
                          "tem_wyp1", "tem_wyp2", "ilosc_para"})
        cols.push_back(recipeParameter(p));
    return cols;
}

namespace {

void append(Columns& to, const Columns& more) { to.insert(to.end(), more.begin(), more.end()); }

// A recipe-line column under the name a scratch table gives it.
Column line(const char* name) { return pick(recipeLineColumns(), name); }
Column renamed(Column c, const char* name) {
    c.name = QString::fromLatin1(name);
    return c;
}

Column productName(const char* name) { return C(name, 50); }
Column unit(const char* name) { return C(name, 5); }

// One row per product of the order with its quantity and its recipe's values.
Columns explodedProducts() {
    Columns cols{C("indeks", 5),     C("tkod", 8),       productName("nazwa"), Qty("produkcja"),
                 N("waga", 10, 2),   N("nr_rec", 10),    N("wskaznik", 10),    N("nawazka", 10, 2),
                 C("ciasto", 50)};
    append(cols, recipeLineParameters());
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
    append(cols, recipeLineParameters());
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


// Water and dough temperature and the slow and fast mixing times of a dough.
std::vector<Column> mixingColumns() {
    return {recipeParameter("tem_woda"), recipeParameter("tem_ciasto"), recipeParameter("czas_mies1"),
            recipeParameter("czas_mies2")};
}

std::vector<Column> recipeColumns() {
    std::vector<Column> cols{
        N("numer", 10),
        C("nazwa", 50),
        M("opis"),
        C("gatunek", 15),  // "WYRÓB GOTOWY" or "PÓŁPRODUKT"
        N("waga", 10, 2),
        N("nawazka", 10, 2),
        N("wskaznik", 10),
        C("ciasto", 50),
        N("id_c", 10),
        N("waga_c", 14, 4),
    };
    for (Column& c : mixingColumns()) cols.push_back(std::move(c));
    for (const char* p : {"maxszarza", "czas_wyp1", "tem_wyp1", "czas_wyp2", "tem_wyp2", "ilosc_para"})
        cols.push_back(recipeParameter(p));
    cols.push_back(C("sposob", 50));
    return cols;
}

// A dough ingredient carries a subset of the recipe-line columns, in its own order.
std::vector<Column> doughLineColumns() {
    const std::vector<Column> line = recipeLineColumns();
    std::vector<Column> cols;
    for (const char* n : {"nr_rec", "nr_sur", "nazw_sur", "ilosc", "druk", "sumuj", "jm_p", "jm_z", "ile_jm", "zaokragl",
                          "ilosc_tmp", "polprodukt"})
        cols.push_back(pick(line, n));
    return cols;
}

std::vector<Column> doughColumns() {
    std::vector<Column> cols{N("id", 10), C("nazwa", 50), N("waga", 14, 4), D("data")};
    for (Column& c : mixingColumns()) cols.push_back(std::move(c));
    return cols;
}

}  // namespace

TableList tables() {
    return {
        // Recipes: what one batch of a finished good or semi-product is made of and how it is baked.
        {Alias::Tarn, u"receptury"_s, recipeColumns(),
         {I({"numer"}), I({"gatunek", "nazwa"}), I({"id_c"})}},
        // Recipe lines: raw materials, dough ingredients and semi-products with their quantities.
        {Alias::Tarn, u"poz_rec"_s, recipeLineColumns(), {I({"nr_rec", "nr_sur"}), I({"nr_sur"})}},
        // Copy buffer of a recipe being duplicated ("Kopiuj recepturę"); emptied at every start.
        {Alias::Tarntmp, u"receptury_tmp"_s, recipeColumns(), {}},
        // Copy buffer of the lines of a recipe being duplicated; emptied at every start.
        {Alias::Tarntmp, u"poz_rec_tmp"_s, recipeLineColumns(), {}},
        // Doughs with their weight and mixing parameters.
        {Alias::Tarn, u"ciasta"_s, doughColumns(), {I({"id"}), I({"nazwa"})}},
        // Dough ingredients; nr_rec holds the dough's id.
        {Alias::Tarn, u"poz_rec_c"_s, doughLineColumns(), {I({"nr_rec", "nr_sur"}), I({"nr_sur"})}},
        // Non-raw-material costs assigned to a product, as values per hour of production.
        {Alias::Tarn, u"kalkkp"_s,
         {C("id_towaru", 5), C("indeks", 5), C("nazwa", 50), N("wartosc", 12, 2)},
         {I({"id_towaru", "indeks"})}},
        // The production order exploded into its recipes for the recipe printouts: one row per product.
        {Alias::Tarntmp, u"pozycje_tmp"_s, explodedProducts(), {I({"indeks"})}},
        // The exploded order: one row per product and recipe line.
        {Alias::Tarntmp, u"pozycje_tmp_1"_s, explodedLines(), {I({"indeks_t"}), I({"indeks_s"})}},
        // Requirement per ingredient for the stock update.
        {Alias::Tarntmp, u"pozycje_tmp_2"_s, requirement(), {I({"indeks_s"})}},
        // Rounded requirement per recipe line, for printouts.
        {Alias::Tarntmp, u"pozycje_tmp_3"_s, roundedRequirement(), {}},
        // Requirement per ingredient summed over dough and other lines.
        {Alias::Tarntmp, u"pozycje_tmp_4"_s, requirement(), {I({"indeks_s"})}},
        // Dictionary of costs that are not raw materials (labour, energy, rent ...).
        {Alias::Tarn, u"koszty"_s,
         {C("indeks", 5), C("nazwa", 50), C("tkod", 8), C("sww", 20), C("jm", 5), C("gr_pod", 2), N("cena_zak", 14, 4),
          C("tkz", 20), C("kategoria", 30)},
         {I({"indeks"}), I({"tkod"}), I({"nazwa"})}},
    };
}

CleaningParts cleaning() {
    return {{u"Receptury"_s, Alias::Tarn, {u"receptury"_s, u"poz_rec"_s}},
            {u"Tymczasowe"_s, Alias::Tarntmp, {u"pozycje_tmp"_s, u"pozycje_tmp_1"_s}}};
}

catalog::Belonging belonging() {
    catalog::Belonging b;
    b.productDeleted = [](const QString& indeks) {
        store::exec(u"DELETE FROM tarn.kalkkp WHERE id_towaru = :i"_s, {{u":i"_s, indeks}});
    };
    return b;
}

}  // namespace recipes
