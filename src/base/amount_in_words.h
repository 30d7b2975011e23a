#pragma once
// KwotaSlownie: a money amount in Polish words, as delivery notes, invoices, corrections, cash
// vouchers, internal releases and payment printouts print it after "Slownie: ". No state, no
// table.
#include <QString>

namespace base {

// The largest amount a document can hold: the money columns are numeric 12 with 2 decimals.
inline constexpr double kNajwiekszaKwota = 999999999.99;
// The largest amount KwotaSlownie spells: below a trillion, where a double still carries the
// grosze exactly.
inline constexpr double kNajwiekszaKwotaSlownie = 999999999999.99;

// The words of a non-negative amount, without a label: the złoty part ("zero zlotych" for less
// than one złoty) and the grosz part ("zero groszy" for none), separated by one blank, every
// word followed by one blank except the last. The grosze are the fraction times 100 rounded to
// the nearest whole number, halves to even; 100 grosze carry into the złoty. The words carry no
// Polish letters except "piętnascie". Thousands, millions and milliards take their Polish
// plural forms ("jeden tysiac", "dwa tysiace", "piec tysiecy"; "jeden milion", "dwa miliony",
// "piec milionow"; "miliard", "miliardy", "miliardow").
//
// A negative amount is spelled by its absolute value: the caller prints "MINUS: " in front.
// An amount that is not a number or above kNajwiekszaKwotaSlownie throws store::DbError.
QString KwotaSlownie(double kwota);

// The same words spelled with Polish letters ("sto szesnaście złotych dwadzieścia sześć groszy"),
// for report forms and PDF files; the text printouts keep KwotaSlownie.
QString KwotaSlowniePoPolsku(double kwota);

}  // namespace base
