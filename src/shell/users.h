#pragma once
// Users of the system and their rights: the 26 rights, the built-in administrator, the login
// check against `uzytkownicy` with salted password hashes, the reading of a logged user's
// rights, and adding, changing and deleting users.
#include "base/run_state.h"
#include "store/errors.h"

#include <QString>
#include <QAnyStringView>
#include <array>
#include <optional>

namespace shell {

// One right: its logical column in `uzytkownicy` and its text in the check lists.
struct Right {
    const char* column;  // ASCII
    const char* text;    // UTF-8
    QString caption() const { return QString::fromUtf8(text); }
};

inline constexpr int kRightCount = 26;

// The rights in the order of the check lists; the main window and the user editor read this table.
inline constexpr std::array<Right, kRightCount> kRights{{
    {"nume", "Numerologia"},
    {"konf", "Konfiguracja programu"},
    {"uzyt", "Użytkownicy systemu"},
    {"kont", "Kontrahenci"},
    {"punk", "Punkty własne"},
    {"cenn", "Cennik specjalny"},
    {"wyro", "Wyroby gotowe"},
    {"suro", "Surowce"},
    {"polp", "Półprodukty"},
    {"opak", "Opakowania"},
    {"pkwi", "PKWiU"},
    {"tras", "Trasy"},
    {"rece", "Receptury"},
    {"zamo", "Zamówienia"},
    {"dowo", "Dowody dostaw"},
    {"fakt", "Faktury VAT"},
    {"wyda", "Wydanie wewnętrzne"},
    {"zaku", "Zakup"},
    {"prod", "Produkcja"},
    {"prot", "Protokół rozbieżności"},
    {"zest", "Zestawienia"},
    {"plat", "Płatności"},
    {"arch", "Archiwizacja"},
    {"zamk", "Zamknięcie / Otwarcie roku"},
    {"czys", "Czyszczenie zbiorów"},
    {"inde", "Indeksacja bazy"},
}};

// The position of a right's column in kRights; -1 for an unknown column.
int rightIndex(QAnyStringView column);

// The rights of one user, indexed as kRights.
using Rights = std::array<bool, kRightCount>;

// The built-in administrator (base::kAdminName): always logs in with this password, without a
// row in `uzytkownicy` and without reading rights.
inline constexpr char kAdminPassword[] = "ROGALPIEKARZA";
// True when the trimmed name and the trimmed password are the administrator's.
bool isAdministrator(const QString& nazwa, const QString& haslo);

// Whether the company database open now has any user (anyone the administrator gave rights to).
bool anyUser();

// Only the first 15 characters of a user name take part in reading the rights.
inline constexpr int kUserNameLength = 15;

// "Błąd inicjowania uprawnień !!!": no row for the logged user when its rights are read.
class RightsError : public store::DbError {
public:
    RightsError() : store::DbError(QStringLiteral("Błąd inicjowania uprawnień !!!")) {}
};


// Passwords are stored as a salted argon2id hash of libsodium (crypto_pwhash_str, the
// INTERACTIVE limits: about 50 ms per hash or check). A stored value that does not begin with
// "$argon2" is a plain password left by an older installation.
QString hashPassword(const QString& haslo);
bool isPasswordHash(const QString& stored);
// Checks a typed password against a stored value: a hash is verified, a plain value compared.
bool passwordMatches(const QString& stored, const QString& typed);

// The user found by the login.
struct User {
    QString nazwa;
    QString imie;
    QString nazwisko;
    QString fullName() const { return imie + QLatin1Char(' ') + nazwisko; }
};

// Finds the row of `uzytkownicy` whose `nazwa` equals the typed name exactly and whose password
// matches the typed one. A row still holding a plain password is rehashed on this login (in a
// transaction, only when nobody changed it meanwhile). Nothing when no row matches.
std::optional<User> authenticate(const QString& nazwa, const QString& haslo);

// The rights of the logged user, read from the row named by the first 15 characters of the user
// name. Throws RightsError when there is no such row.
Rights readRights(const QString& nazwa);

// What the user editor shows and saves. `haslo` is never filled from the table; on a change an
// empty `haslo` keeps the stored password.
struct UserData {
    QString nazwa;
    QString haslo;
    QString imie;
    QString nazwisko;
    Rights rights{};
};

// The query of the user list: row key as `id`, then `nazwa`, `imie`, `nazwisko`, in name order.
QString userListSql();
// One row by its id (row key); the password stays empty. Nothing when the row is gone.
std::optional<UserData> loadUser(qint64 id);
// The rights of the row with this id; all false when the row is gone.
Rights userRights(qint64 id);

// Adds a user: the name is trimmed and upper-cased; an empty name, a name over 15 characters and
// a name that already exists are refused with Refusal. The password is stored hashed.
// Returns the id of the new row.
qint64 addUser(const UserData& u);
// Changes the first name, surname and rights of the row (its name stays), and the password
// when one was typed.
void changeUser(qint64 id, const UserData& u);
void deleteUser(qint64 id);

}  // namespace shell
