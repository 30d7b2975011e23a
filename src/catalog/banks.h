#pragma once
// The bakery's bank accounts (`banki`, "Rachunki bankowe"): the list, reading one account and
// saving it (a new account gets the highest id + 1, drawn in the saving transaction). A bank
// account travels between the bank list, its editor and the forms that use it (the contractor
// editor, purchases, payments) as the small record Bank.
#include "catalog/identifiers.h"
#include "catalog/products.h"
#include "store/errors.h"
#include "store/uses.h"

#include <QString>
#include <optional>
#include <vector>

namespace catalog {

struct Bank {
    qint64 id = 0;  // 0 for an account not stored yet
    QString bkod;    // "Kod (skrót):"
    QString bnazwa;  // "Nazwa:"
    QString bkonto;  // "Konto:"
};

// A failed operation on `banki` throws store::DbError whose message() is the whole text to show:
// the documented prefix below followed by the engine's error text.
inline constexpr char kMsgBankRead[] = "Nie można pobrać danych z tabeli banki: ";
inline constexpr char kMsgBankInsert[] = "Błąd dodawania rekordu: ";
inline constexpr char kMsgBankUpdate[] = "Błąd aktualizacji rekordu: ";
inline constexpr char kMsgBankId[] = "Błąd pobierania ID: ";

// The bank list: id, bkod, bnazwa, bkonto of every account, ordered by id.
QString bankListSql();
// The account with this id; nullopt when there is none. A failed read throws DbError with kMsgBankRead.
std::optional<Bank> readBank(qint64 id);
// The editor's checks: an account number with letters or a wrong number of digits, then a text
// longer than its column. The first failure.
std::optional<store::Refusal> checkBank(const Bank& b);
// Saves the account: a new one (id 0) gets the highest id + 1 and is inserted, otherwise its row
// is updated by id. An account number with letters or a wrong number of digits and a text longer
// than its column are refused (store::Refusal with the message of the field); a failed step throws
// store::DbError with its prefix. Returns the id (written into b).
qint64 saveBank(Bank& b);

// The account as messages name it: "bank „PKO BP” (kod PKO, konto 12 1020 …)".
QString bankLabel(const Bank& b);
// The questions before saving the account: its code (case and blanks aside) is another
// account's code, the check digits of its number are wrong.
std::vector<Doubt> bankDoubts(const Bank& b);

// Where other data names an account: contractors, delivery notes, invoices, purchases, payments,
// cash and bank transactions.
const std::vector<store::Use>& bankUses();
inline constexpr char kMsgUsunBank[] = "Czy usunąć ten rekord z bazy danych ?";
inline constexpr char kTitleUsunBank[] = "UWAGA - USUWANIE DANYCH !!!";
// Deletes the account in one transaction; refused (store::Refusal, nothing deleted) while
// bankUses() finds it. An account deleted meanwhile is left as it is.
void deleteBank(qint64 id);

}  // namespace catalog
