#include "shell/tables.h"

#include "shell/users.h"

using namespace Qt::StringLiterals;

namespace shell {

using namespace store;

namespace {

// Users and their rights; no key column, a user is found by name. Only the first 15
// characters of a name take part in reading the rights, so a name is at most 15 long.
// `haslo` holds the salted hash of the password (an older installation's plain password
// until that user's next login). One logical column per right, in the order of kRights.
Table uzytkownicy() {
    std::vector<Column> c{C("nazwa", kUserNameLength), C("haslo", 128), C("imie", 20), C("nazwisko", 30)};
    for (const Right& r : kRights) c.push_back(L(r.column));
    return {Alias::Tarn, u"uzytkownicy"_s, std::move(c), {I({"nazwa"})}};
}

// The company register: one row per company, whose short name names its directory.
Table firmy() {
    return {Alias::Konfig,
            u"firmy"_s,
            {N("id", 10), C("skrot", 20), C("nazwa", 80)},
            {I({"id"}), I({"skrot"})}};
}

}  // namespace

TableList tables() {
    return {uzytkownicy(), firmy()};
}

}  // namespace shell
