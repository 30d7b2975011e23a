#pragma once
// The shared helpers of money, quantities and text printouts: the rounding `Zaokraglij`, the
// two-decimal text rounding (a value written with fixed decimals and read back), fixed-decimal
// formatting as the printouts write numbers ("%8.2f"), and the column helpers `Wypelnij` and
// `Centruj`. Every subsystem rounds and lays out through these, so the results agree everywhere.
#include <QChar>
#include <QString>

namespace base {

// Rounds to `decimals` places (0..255; values outside are clamped), halves away from zero, with
// a nudge of 10^-9 away from zero after scaling that absorbs the representation error of
// decimal fractions: Zaokraglij(1.005, 2) is 1.01 although 1.005 is stored as 1.00499999...
// Never returns a negative zero.
double Zaokraglij(double value, int decimals);

// The value written with `decimals` fixed decimals ("." as the separator, no thousands
// separator, no padding), rounding halves away from zero on the exact floating-point value
// with no nudge: 0.125 gives "0.13", while 1.005 (stored as 1.00499999...) gives "1.00".
// A result that is zero is written without a minus sign; infinities and NaN as "inf", "nan".
QString formatFixed(double value, int decimals);

// printf's "%<width>.<decimals>f" with the rounding of formatFixed: right-aligned in `width`,
// never cut.
QString formatNumber(double value, int width, int decimals);

// The general number format of printouts and exports, as the Polish regional settings write a
// value: up to 15 significant digits, no trailing zeros, no thousands separator, "," before the
// decimals: 70 gives "70", 12.5 gives "12,5", -0.25 gives "-0,25", 0.1 + 0.2 gives "0,3". A value
// of 10^15 or more, or below 10^-5, is written in exponent form ("1,5E20", "2E-7"); infinities
// and NaN as "INF", "-INF", "NAN".
QString formatGeneral(double value);

// printf's "%<width>.<decimals>n" of the Polish regional settings: fixed decimals rounded as by
// formatFixed, "," before the decimals and the digits before it grouped by three with the
// non-breaking space (U+00A0, byte 160 in Windows-1250), right-aligned in `width`, never cut:
// 1234567.891 with 2 decimals gives "1 234 567,89" (the blanks being U+00A0).
QString formatGrouped(double value, int width, int decimals);

// Text rounding: the value written with `decimals` fixed decimals and read back.
double roundText(double value, int decimals);
// The two-decimal text rounding of money.
inline double roundText2(double value) { return roundText(value, 2); }

// Pads `text` with `fill` to `width`: side "L" puts the fill in front (right-aligned), any other
// side ("P") after it (left-aligned). A text as long as the width or longer comes back unchanged.
QString Wypelnij(const QString& side, const QString& text, int width, QChar fill = QLatin1Char(' '));

// Puts (width - length of the trimmed text) div 2 blanks in front of the text; none when the
// trimmed text is as wide as the width or wider.
QString Centruj(const QString& text, int width);

}  // namespace base
