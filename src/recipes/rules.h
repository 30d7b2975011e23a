#pragma once
// The arithmetic of recipes, shared by the recipe and dough editors, the recipe printout,
// production (explosion, stock update, printouts, the line transfer) and costing: the quantity
// of a line in its alternative unit, the piece count of a recipe and the requirement rule.
#include <QtGlobal>

namespace recipes {

// A quantity written with `zaokragl` decimals, rounding halves away from zero on the exact
// floating-point value, and read back (base::roundText). A negative `zaokragl` counts as 0.
double roundQuantity(double value, int zaokragl);

// `ilosc` of a recipe or dough line: `ilosc_tmp` (base unit jm_p) × `ile_jm` (1 jm_p = ile_jm
// jm_z), written with `zaokragl` decimals. An empty factor or quantity counts as 0.
double lineQuantity(double ilosc_tmp, double ile_jm, int zaokragl);

// The pieces one recipe makes (`wskaznik`): the dough weight in kilograms divided by the weight
// of one piece of dough (`nawazka`, grams) / 1000, brought to the nearest whole number with
// halves to even (12.75 kg at 500 g give 26, 12.25 kg give 24). 0 when `nawazka` is not above 0.
// The quotient is taken to nine decimals before rounding, so that decimal weights whose binary
// forms fall just short of a half (0.3 kg at 200 g) round as written.
qint64 pieceCount(double doughWeight, double nawazka);

// ---- the requirement rule ----------------------------------------------------------------

// A recipe line as the requirement rule sees it. The three kinds of line differ in one thing:
// a dough line (`sumuj` true, a raw material or a semi-product of the dough) belongs to the
// whole recipe and is divided by the recipe's piece count; a per-piece raw-material line and a
// semi-product line (`sumuj` false) give the consumption of `ile_dod` pieces. `polprodukt`
// plays no part in the quantity.
struct RequirementLine {
    bool sumuj = false;   // dough line
    double ilosc = 0;     // the line's quantity in jm_z (`ile_s` in production's scratch tables)
    double ile_dod = 0;   // pieces a non-dough line's quantity is for; unused for dough lines
    int zaokragl = 0;     // decimals of the result
};

enum class Rounding {
    LineDecimals,  // the need of one line, written with the line's `zaokragl` decimals (printouts)
    None,          // unrounded, for sums that are rounded once in total (the stock update)
};

// The requirement rule: the quantity of `line` needed for `quantity` pieces of a product whose
// recipe makes `wskaznik` pieces:
//   divisor = wskaznik for a dough line, else ile_dod; a divisor of 0 counts as 1;
//   need    = quantity / divisor × ilosc, written with zaokragl decimals (Rounding::LineDecimals).
// Examples: a dough line of 10 kg in a recipe of 40 pieces needs 25 for 100 pieces; a per-piece
// line of 2 kg for 100 pieces needs 5.00 for 250 pieces at 2 decimals.
// Callers that treat a zero divisor otherwise (the line transfer writes 0 and logs it) test
// `line.sumuj ? wskaznik : line.ile_dod` for 0 themselves before calling.
double requirement(double quantity, double wskaznik, const RequirementLine& line,
                   Rounding rounding = Rounding::LineDecimals);

}  // namespace recipes
