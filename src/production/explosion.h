#pragma once
// The explosion of production: a set of order lines (one order, or the orders of a period)
// taken through the products' recipes into one row per product and recipe line, in memory.
// The stock update, the production printouts, the transfer to the production line and the
// settlement summaries each call it and use what it returns; nothing is left in scratch tables.
//
// A recipe's dough lines are already copied into it from the dough, so walking the recipe lines
// walks the doughs too. A semi-product line stays an ingredient here: its own making is the
// business of the semi-product order. Every quantity comes from one rule (recipes::requirement)
// with a zero divisor counted as 1, so what the stock update posts is what the printouts show.
#include "recipes/rules.h"

#include <QDate>
#include <QString>
#include <array>
#include <vector>

namespace production {

// A line of a production order (or of the orders of a period) as the explosion takes it.
struct OrderLine {
    QString indeks{};
    QString tkod{};
    QString nazwa{};  // nzw_towar
    double ilosc = 0;
};

// The batch limit and the mixing and baking parameters of a recipe, in the order the scratch
// tables and the line transfer carry them.
inline constexpr std::array<const char*, 10> kRecipeParameters{
    "maxszarza", "tem_woda", "tem_ciasto", "czas_mies1", "czas_mies2",
    "czas_wyp1", "czas_wyp2", "tem_wyp1",  "tem_wyp2",   "ilosc_para"};
using RecipeParameters = std::array<double, kRecipeParameters.size()>;

// One product of the exploded lines, its quantity summed over its lines, with its recipe's values.
struct ExplodedProduct {
    QString indeks{};
    QString tkod{};
    QString nazwa{};       // the product's name (the order line's when the product is unknown)
    double produkcja = 0;  // pieces to make, summed over the product's lines
    QString rodzaj{};      // G, P, ... (empty: not in the product table)
    int fabryka = 0;       // the product's gatunek: 0 bakery, 1 confectionery (empty counts as 0)
    double tstan = 0;      // the product's stock
    QString tstany{};      // "TAK" when its stock is controlled
    double waga = 0;       // grams of one finished piece
    qint64 nr_rec = 0;     // its recipe (0: none)
    bool hasRecipe = false;
    double wskaznik = 0;   // pieces per recipe
    double nawazka = 0;
    QString ciasto{};
    RecipeParameters parametry{};  // kRecipeParameters
};

// One exploded row: a product of the order and one line of its recipe.
struct ExplodedRow {
    int product = 0;  // index into Explosion::products

    // the ingredient (nr_sur of the line)
    QString indeks_s{};
    QString skod{};
    QString nazwa_s{};
    QString jm_s{};
    QString rodzaj_s{};   // S or P (empty: not a raw material or semi-product in the product table)
    double sstan = 0;
    QString sstany{};
    int stacja1 = 0, stacja2 = 0, tol_doz = 0;  // the ingredient's dosing station

    // the recipe line
    double ile_s = 0;    // the line's quantity (ilosc, in jm_z)
    QString grupa{};
    QString druk{};      // "x" when printed
    bool sumuj = false;  // dough line
    int zaokragl = 0;
    bool polprodukt = false;
    double ile_dod = 0;

    // The divisor of the requirement rule as written on the row: the recipe's wskaznik for a
    // dough line, the line's ile_dod otherwise (0 possible; the rule counts it as 1).
    double divisor(const ExplodedProduct& p) const { return sumuj ? p.wskaznik : ile_dod; }
    // The need of this row for the product's quantity by the requirement rule.
    double need(const ExplodedProduct& p, recipes::Rounding rounding) const {
        return recipes::requirement(p.produkcja, p.wskaznik, {sumuj, ile_s, ile_dod, zaokragl}, rounding);
    }
    bool printed() const { return druk.trimmed().compare(QLatin1String("x"), Qt::CaseInsensitive) == 0; }
};

struct Explosion {
    std::vector<ExplodedProduct> products;  // by indeks
    std::vector<ExplodedRow> rows;          // by product, then recipe line order
    const ExplodedProduct& productOf(const ExplodedRow& r) const { return products[std::size_t(r.product)]; }
    double need(const ExplodedRow& r, recipes::Rounding rounding) const { return r.need(productOf(r), rounding); }
};

// Explodes order lines. Lines of one product are summed first; a product that is not a finished
// good or semi-product, has no recipe, or whose recipe has no lines gives a product row but no
// exploded rows. Reads the company database.
Explosion explode(const std::vector<OrderLine>& lines);

// The lines of one stored order (poz_prd of nr_dok = numer), in row order.
std::vector<OrderLine> orderLines(qint64 numer);
// The lines of all orders whose data lies in [from, to], both ends included.
std::vector<OrderLine> periodLines(const QDate& from, const QDate& to);

inline Explosion explodeOrder(qint64 numer) { return explode(orderLines(numer)); }
inline Explosion explodePeriod(const QDate& from, const QDate& to) { return explode(periodLines(from, to)); }

// The requirement of the stock update, per ingredient: the unrounded needs of its rows summed
// (dough rows over wskaznik, others over ile_dod, a zero divisor counted as 1), rounded once to
// the line's zaokragl decimals; rows whose total is 0 are left out. An ingredient whose rows
// differ in sstany, polprodukt or zaokragl gives one entry per such group.
struct Requirement {
    QString indeks_s{};
    QString skod{};
    QString nazwa_s{};
    QString jm_s{};
    QString rodzaj_s{};
    double produkcja = 0;  // the need, rounded to zaokragl decimals
    double sstan = 0;
    QString sstany{};
    bool polprodukt = false;
    int zaokragl = 0;
    bool controlled() const;  // sstany "TAK"
    bool short_() const { return controlled() && produkcja > sstan; }
};
std::vector<Requirement> requirementPerIngredient(const Explosion& e);

// True for "TAK" (stock control), whatever the case and surrounding spaces.
bool isTak(const QString& stany);

}  // namespace production
