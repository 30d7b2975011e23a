/*
 * Implements the recipe arithmetic: line quantities are rounded through base::roundText, the piece
 * count rounds its quotient halves to even, and a line's requirement is divided by the piece count
 * or by ile_dod.
 */
#include "recipes/rules.h"

#include "base/helpers.h"

#include <algorithm>
#include <cmath>

namespace recipes {

double roundQuantity(double value, int zaokragl) { return base::roundText(value, std::max(zaokragl, 0)); }

double lineQuantity(double ilosc_tmp, double ile_jm, int zaokragl) { return roundQuantity(ilosc_tmp * ile_jm, zaokragl); }

qint64 pieceCount(double doughWeight, double nawazka) {
    if (!(nawazka > 0)) return 0;
    // Multiplying first keeps decimal weights exact more often than dividing by nawazka / 1000.
    const double quotient = base::roundText(doughWeight * 1000.0 / nawazka, 9);
    if (!std::isfinite(quotient)) return 0;
    double whole = std::floor(quotient);
    const double fraction = quotient - whole;
    // Halves to even: a quotient of 25.5 gives 26 because 25 is odd, while 24.5 stays 24.
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(whole, 2.0) != 0.0)) whole += 1;  // halves to even
    return static_cast<qint64>(whole);
}

double requirement(double quantity, double wskaznik, const RequirementLine& line, Rounding rounding) {
    double divisor = line.sumuj ? wskaznik : line.ile_dod;
    // With a zero divisor the need is simply quantity × ilosc.
    if (divisor == 0) divisor = 1;
    const double need = quantity / divisor * line.ilosc;
    return rounding == Rounding::LineDecimals ? roundQuantity(need, line.zaokragl) : need;
}

}  // namespace recipes
