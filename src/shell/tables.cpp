#include "shell/tables.h"

#include "shell/users.h"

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
    return {Alias::Tarn, QStringLiteral("uzytkownicy"), std::move(c), {I({"nazwa"})}};
}

// The number counters of the company database, one row; every counter holds the next
// number to be used. `blokada` is the delivery-note number lock.
Table numery() {
    std::vector<Column> c;
    for (const char* n : {"kontr", "wyrob", "surowiec", "opakowanie", "polprodukt", "towar", "kierowca", "koszt",
                          "receptura", "ciasto", "dowod", "sygnatura", "fa", "korekta", "prd", "ww", "protokol",
                          "zakup", "kp", "kw", "bp", "bw", "transakcja", "inwent"})
        c.push_back(N(n, 10));
    c.push_back(C("rok", 4));
    c.push_back(N("blokada", 1));
    return {Alias::Tarn, QStringLiteral("numery"), std::move(c), {}};
}

// The numbering series of VAT invoices ("FA") and corrections ("KOR"), keyed by type and series.
Table numeryFa() {
    return {Alias::Tarn,
            QStringLiteral("numery_fa"),
            {C("typ", 3), N("numer", 10), C("separator", 10)},
            {I({"typ", "separator"})}};
}

// The company register: one row per company, whose short name names its directory.
Table firmy() {
    return {Alias::Konfig,
            QStringLiteral("firmy"),
            {N("id", 10), C("skrot", 20), C("nazwa", 80)},
            {I({"id"}), I({"skrot"})}};
}

// The gaps found by the invoice numbering check, with the issue dates around each gap.
Table brakinr() {
    return {Alias::Tarntmp, QStringLiteral("brakinr"), {N("nr", 10), D("dt1"), D("dt2")}, {}};
}

}  // namespace

TableList tables() {
    return {uzytkownicy(), numery(), numeryFa(), firmy(), brakinr()};
}

}  // namespace shell
