#include "base/tables.h"
#include "base/numbering.h"

using namespace Qt::StringLiterals;

namespace base {

using namespace store;

namespace {

// Widths of the configuration row: header lines, account numbers, a numbering series name.
constexpr int kHeaderLine = 60;
constexpr int kAccount = 20;
constexpr int kSeries = 10;
constexpr int kPath = 254;

void add(std::vector<Column>& cols, std::initializer_list<const char*> names, Column (*make)(const char*)) {
    for (const char* n : names) cols.push_back(make(n));
}

Column logical(const char* n) { return L(n); }
Column account(const char* n) { return C(n, kAccount); }
Column headerLine(const char* n) { return C(n, kHeaderLine); }
Column shift(const char* n) { return N(n, 1); }
Column printerCode(const char* n) { return N(n, 3); }

// The configuration row of a company database: switches, defaults for documents and
// printouts, the seller's header, the accounts of the accounting export and the done-flags
// of the one-time upgrades run at start.
Table konfig() {
    std::vector<Column> c{C("v_bazy", 10), C("reklama", 80)};
    add(c, {"ceny", "ddpl", "sort_fa", "pozminfa", "autokor", "zwrotyfa", "sortekran", "cenydd"}, logical);
    c.push_back(C("szukaj", 1));  // K code, N name, I index
    c.push_back(C("system", 1));  // T weekly, W weekend, D daily
    add(c,
        {"opak", "cenyp", "ddokres", "trasy", "kodowanie", "czyskrot", "przerwa", "tylkoplik", "wydruk_txt",
         "podglad", "wysuwdd", "okopia", "pkwiudd", "zeradd", "skrotdd", "rozldd", "dowody", "wysuwfa", "logo",
         "czydekret"},
        logical);
    c.push_back(N("indeks_tow", 1));  // product list order: 1 index, 2 code, 3 name
    add(c, {"kz1", "kz2", "kz3", "kz4", "kz5", "kz6"}, shift);
    c.push_back(N("offset", 4));    // days
    c.push_back(N("stdokres", 4));  // days
    c.push_back(C("stany", 3));     // "TAK" / "NIE"
    c.push_back(N("konwersja", 1));
    c.push_back(N("vvat", 1));
    add(c, {"firma1", "firma2", "firma3", "firma4", "firma5", "firma6"}, headerLine);
    c.push_back(C("miasto", 30));
    c.push_back(C("osoba", 60));  // full name of the user of the latest start: first name, blank, surname
    c.push_back(C("fatekst", 80));
    c.push_back(C("logo_sc", kPath));
    c.push_back(N("wys_logo", 5));
    c.push_back(N("szer_logo", 5));
    add(c, {"rlicznikaf", "czyfraza", "sortlp", "cenysp", "update", "zwrotydd"}, logical);
    c.push_back(C("sepstand", kSeries));
    add(c,
        {"kkz", "kkn", "swg", "sm", "st", "so", "zm", "zt", "zu", "zo", "vatn1", "vatn2", "vatkn1", "vatkn2", "k_rb",
         "k_rk"},
        account);
    add(c, {"nk1", "nk2", "nk3", "nk4", "nk5", "nk6"}, printerCode);
    add(c, {"sprnrsep", "sepfa", "aktdz", "aktkontrah"}, logical);
    c.push_back(N("up285", 3));
    c.push_back(L("ddzwrot"));  // copying delivery notes keeps their returns
    return {Alias::Tarn, u"konfig"_s, std::move(c), {}};
}

// The installation-wide settings kept beside the company register, one row: the archive
// directory of backups, the program that shows screen printouts, and whether F8 in the login
// fills only the administrator's name (so that the password must be typed).
Table ustawienia() {
    return {Alias::Konfig, u"ustawienia"_s, {C("archiwum", kPath), C("edytor", kPath), L("f8nazwa")}, {}};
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
    return {Alias::Tarn, u"numery"_s, std::move(c), {}};
}

// The numbering series of VAT invoices ("FA") and corrections ("KOR"), keyed by type and series.
Table numeryFa() {
    return {Alias::Tarn,
            u"numery_fa"_s,
            {C("typ", 3), N("numer", 10), C("separator", 10)},
            {I({"typ", "separator"})}};
}

// The gaps found by the invoice numbering check, with the issue dates around each gap.
Table brakinr() {
    return {Alias::Tarntmp, u"brakinr"_s, {N("nr", 10), D("dt1"), D("dt2")}, {}};
}

}  // namespace

TableList tables() {
    return {konfig(), ustawienia(), numery(), numeryFa(), brakinr()};
}

CleaningParts cleaning() {
    return {{u"Numerologia"_s, Alias::Tarn, {}, resetDocumentCounters},
            {u"Konfiguracja"_s, Alias::Tarn, {u"konfig"_s}}};
}

}  // namespace base
