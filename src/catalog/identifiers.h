#pragma once
// Numbers and codes the office types by hand: the tax number NIP, the Polish bank account
// number NRB, and the short codes of products, contractors and banks. Letters or a wrong number
// of digits are refused; a wrong check digit (most often a typo, but a number the tax office
// gave is what it is) and a code that another record has are asked about before saving.
#include <QString>
#include <QVariant>
#include <vector>

namespace catalog {

// A question to ask before a save, with the column whose field takes the cursor when the answer
// is no. The save goes ahead only when every question is answered yes.
struct Doubt {
    QString text;
    QString field;
};

enum class NumberCheck {
    Empty,      // nothing typed: allowed
    Valid,
    WrongCheck, // the digits are complete but the check digits do not agree: ask
    Malformed,  // letters or a wrong number of digits: refuse
};

// The digits of a typed number: spaces and dashes removed, a leading "PL" (any case) dropped.
// Empty when anything else than digits remains.
QString numberDigits(const QString& typed);

// NIP: 10 digits; the tenth is the sum of the first nine weighted 6 5 7 2 3 4 5 6 7, modulo 11
// (a remainder of 10 is never a valid NIP).
NumberCheck checkNip(const QString& typed);
// NRB: 26 digits; as the IBAN with "PL" in front they leave 1 modulo 97.
NumberCheck checkAccount(const QString& typed);

inline constexpr char kMsgNipZnaki[] =
    "Pole: NIP - musi zawierać 10 cyfr (dozwolone są tylko spacje, myślniki i przedrostek PL) !!!";
inline constexpr char kMsgKontoZnaki[] =
    "Pole: konto - numer rachunku musi zawierać 26 cyfr (dozwolone są tylko spacje, myślniki i przedrostek PL) !!!";

// "Numer NIP … ma błędną cyfrę kontrolną …" with "Zapisać mimo to?".
QString nipQuestion(const QString& typed);
// "Numer rachunku … ma błędne cyfry kontrolne …" with "Zapisać mimo to?".
QString accountQuestion(const QString& typed);
// "Taki kod już istnieje - <record>." with "Zapisać mimo to?"; the record names the code.
QString duplicateCodeQuestion(const QString& record);

// Where a kind of record keeps its short code: the table, its key column and its code column.
struct CodeColumn {
    const char* table;  // schema-qualified
    const char* key;
    const char* code;
};
// The key of the first other record (by key; key <> ownKey) whose code is `code`, blanks and case
// aside (Polish letters too); an invalid QVariant when there is none or the code is blank.
QVariant recordWithCode(const CodeColumn& c, const QString& code, const QVariant& ownKey);

// The questions about a typed NIP or account number in field `field` (none when it is empty,
// valid or malformed: a malformed number is refused by the checks).
std::vector<Doubt> nipDoubts(const QString& typed, const QString& field);
std::vector<Doubt> accountDoubts(const QString& typed, const QString& field);

}  // namespace catalog
