#pragma once
// The bakery's bank accounts (`banki`, "Rachunki bankowe"): the list, reading one account and
// saving it (a new account gets the highest id + 1, drawn in the saving transaction). A bank
// account travels between the bank list, its editor and the forms that use it (the contractor
// editor, purchases, payments) as the small record Bank.
#include "store/errors.h"

#include <QString>
#include <optional>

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
// Saves the account: a new one (id 0) gets the highest id + 1 and is inserted, otherwise its row
// is updated by id. A text longer than its column is refused (store::DbError with the message of
// the field); a failed step throws store::DbError with its prefix. Returns the id (written into b).
qint64 saveBank(Bank& b);

}  // namespace catalog
