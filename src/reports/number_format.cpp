/*
 * Implements the number forms by taking the base library's text and swapping its separators: a
 * comma becomes locale.decimal and a non-breaking space becomes locale.group. roundSignificant and
 * printedPair only round and use no locale.
 */
#include "reports/number_format.h"

#include "base/helpers.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace reports {

namespace {

// Assumes the base text uses a comma and U+00A0. With the default polish locale nothing changes.
QString withSeparators(QString s, const NumberLocale& locale) {
    for (QChar& c : s) {
        if (c == u',') c = locale.decimal;
        else if (c == QChar(0x00A0)) c = locale.group;
    }
    return s;
}

}  // namespace

QString general(double value, const NumberLocale& locale) {
    // Non-finite values skip both the rounding and the separator swap.
    if (!std::isfinite(value)) return base::formatGeneral(value);
    return withSeparators(base::formatGeneral(base::Zaokraglij(value, 4)), locale);
}

QString grouped(double value, int width, int decimals, const NumberLocale& locale) {
    return withSeparators(base::formatGrouped(value, width, decimals), locale);
}

double roundSignificant(double value, int significant) {
    if (value == 0 || !std::isfinite(value)) return value;
    // Counts the digits before the point. For 1234.5 with significant 2: floor(log10) gives 3, so
    // magnitude is 4 and decimals is -2. Then f is 100, 12.345 rounds to 12, and the result is
    // 1200.
    const int magnitude = static_cast<int>(std::floor(std::log10(std::fabs(value)))) + 1;
    const int decimals = significant - magnitude;
    if (decimals >= 0) return base::Zaokraglij(value, decimals);
    const double f = std::pow(10.0, -decimals);
    return base::Zaokraglij(value / f, 0) * f;
}

PrintedPair printedPair(double first, double second) {
    const double a = base::roundText2(first), b = base::roundText2(second);
    return {a, b, base::roundText2(a - b)};
}

}  // namespace reports
