#pragma once
// EAN-13 bar codes: the check digit and the 95 modules of the symbol (1 a bar, 0 a space), drawn
// by the label printout.
#include <QString>

namespace labels {

// The check digit of the first twelve digits.
int eanCheckDigit(const QString& twelveDigits);
// Whether the text is thirteen digits with the right check digit.
bool validEan13(const QString& ean);
// The modules of an EAN-13 ("101" ... "101", 95 characters); empty for a text that is not a
// valid EAN-13.
QString ean13Modules(const QString& ean);

}  // namespace labels
