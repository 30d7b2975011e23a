#pragma once
// The number forms of the reports and the accounting export with the regional settings passed
// in: the general form (up to 15 significant digits, no trailing zeros, no grouping) and the
// grouped fixed form ("1 234,50"). Amounts are rounded to four decimals before they are written,
// so the leftovers of floating-point sums (0.1 + 0.2) never reach a file.
#include <QChar>
#include <QString>

namespace reports {

struct NumberLocale {
    QChar decimal = QLatin1Char(',');
    QChar group = QChar(0x00A0);  // the Polish settings group with the non-breaking space
    static NumberLocale polish() { return {}; }
};

// The general form of an amount, with the locale's decimal separator.
QString general(double value, const NumberLocale& locale = NumberLocale::polish());
// Fixed decimals, digits before the separator grouped by three, right-aligned in width (never cut).
QString grouped(double value, int width, int decimals, const NumberLocale& locale = NumberLocale::polish());
// The value rounded to `significant` significant digits (halves away from zero), as the margin
// summary rounds before it writes; 0 stays 0.
double roundSignificant(double value, int significant);

// Two amounts of a printout line and their difference as the line shows them: each amount rounded
// to two decimals as text and the difference taken of the rounded amounts, so that every line reads
// first - second = difference and the column totals agree to the grosz.
struct PrintedPair {
    double first = 0, second = 0, difference = 0;
};
PrintedPair printedPair(double first, double second);

}  // namespace reports
