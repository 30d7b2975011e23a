#include "catalog/tables.h"

using namespace Qt::StringLiterals;

namespace catalog {

using namespace store;

namespace {

// Widths shared by the catalogue tables and the tables that copy their values.
constexpr int kIndeks = 5;         // product key, five digits
constexpr int kKod = 8;            // product code
constexpr int kNazwa = 50;         // product name
constexpr int kNazwaKontr = 40;    // one line of a contractor's name
constexpr int kKodKontr = 8;       // contractor code
constexpr int kAccount = 20;       // bookkeeping account
constexpr int kPkwiu = 14;         // PKWiU symbol
constexpr int kJm = 4;             // unit of measure
constexpr int kPath = 254;

Column price(const char* n) { return N(n, 12, 4); }    // unit net prices, kept with four decimals
Column percent(const char* n) { return N(n, 8, 2); }

// Contractor number, product key and net price of a special price.
std::vector<Column> specialPriceColumns() {
    return {Key("nr_kontrah"), C("nr_towaru", kIndeks), price("cena")};
}

// Products of all kinds: finished goods, semi-products, raw materials, packaging, goods.
Table towary() {
    return {Alias::Tarn, u"towary"_s, productColumns(),
            {I({"indeks"}), I({"tkod"}), I({"rodzaj", "tkod"}), I({"rodzaj", "nazwa"})}};
}

// The PKWiU dictionary: symbol, VAT rate text, description.
Table pkwiu() {
    return {Alias::Tarn,
            u"pkwiu"_s,
            {C("pkwiu", kPkwiu), C("vat", 2), C("opis", 100)},
            {I({"pkwiu"})}};
}

// Contractors: customers, suppliers and the bakery's own points of sale.
Table kontrah() {
    return {Alias::Tarn, u"kontrah"_s, contractorColumns(),
            {I({"numer"}), I({"kkod"}), I({"nazwa1"})}};
}

// A contractor's own code and name of a product; `kkod` is the contractor's number.
Table kontrtow() {
    return {Alias::Tarn,
            u"kontrtow"_s,
            {Key("kkod"), C("tkod", kIndeks), C("n_tkod", kKod), C("n_tnazwa", kNazwa)},
            {I({"kkod", "tkod"})}};
}

// Contractors assigned to a salesman with the salesman's share of their sales.
Table kontrhand() {
    return {Alias::Tarn,
            u"kontrhand"_s,
            {Key("khandl"), Key("kindeks"), percent("procent")},
            {I({"khandl", "kindeks"}), I({"kindeks"})}};
}

// The bakery's bank accounts.
Table banki() {
    return {Alias::Tarn,
            u"banki"_s,
            {Key("id"), C("bkod", 10), C("bnazwa", 50), C("bkonto", 40)},
            {I({"id"})}};
}

// Special net prices per contractor and product.
Table cennikspec() {
    return {Alias::Tarn, u"cennikspec"_s, specialPriceColumns(), {I({"nr_kontrah", "nr_towaru"})}};
}

// A contractor's special price list copied "to memory", to be pasted onto another contractor.
Table cennikspectmp() {
    return {Alias::Tarntmp, u"cennikspectmp"_s, specialPriceColumns(), {}};
}

// The rows of a price list being printed.
Table cenniktmp() {
    return {Alias::Tarntmp,
            u"cenniktmp"_s,
            {C("indeks", kIndeks), C("tkod", kKod), C("nazwa", kNazwa), price("cena"), C("rodzaj", 1)},
            {}};
}

// The food data of a raw material or goods bought in: the name in a label's ingredient list,
// allergens and traces (codes), the cereal of gluten, nutrition per 100 g (empty: not known; energy
// empty: counted), the grams of one unit and a compound ingredient's own list.
Table sur_etyk() {
    return {Alias::Tarn,
            u"sur_etyk"_s,
            {C("indeks", kIndeks), C("nazwa_et", 60), C("alergeny", 120), C("zboze", 40), C("sladowe", 120),
             N("energia", 8, 1), N("tluszcz", 7, 2), N("nasycone", 7, 2), N("weglowod", 7, 2), N("cukry", 7, 2),
             N("bialko", 7, 2), N("sol", 7, 3), N("waga_jm", 10, 3), M("sklad")},
            {I({"indeks"})}};
}

}  // namespace

std::vector<Column> productColumns() {
    return {
        C("indeks", kIndeks),
        C("rodzaj", 1),  // G, P, S, O, T
        C("tkod", kKod),
        C("nazwa", kNazwa),
        C("sww", kPkwiu),
        C("jm", kJm),
        C("jm_z", kJm),
        N("ile_jm", 14, 6),  // 1 jm = ile_jm jm_z
        N("zaokragl", 3),
        C("gr_pod", 2),
        N("gatunek", 1),  // 0 bakery, 1 confectionery
        Qty("stan"),
        Qty("zwrot"),
        C("stany", 3),  // "TAK" / "NIE"
        price("cena_zak"),
        percent("marza"),
        price("cena_sp"),
        Money("cena_b"),
        percent("MARZA_S"),
        Money("cena_bs"),
        price("cena_ns"),
        N("waga", 10, 2),
        N("przypiek", 10, 2),
        Key("nr_rec"),
        C("nzw_rec", 50),
        C("lokacja", 30),
        C("zdjecie", kPath),
        C("tks", kAccount),
        C("tkz", kAccount),
        N("stacja1", 3),
        N("stacja2", 3),
        N("tol_doz", 3),
        C("ean", 20),
        Key("idGrupy"),
        C("grupaT", 50),
        N("vatDR", 1),  // 0-6: fiscal printer letters A-G
        N("ilek1h", 10, 2),
        price("kpr"),
        price("kr"),
        percent("km"),
        price("kcj"),
        C("gtu", 6),  // GTU code of the e-invoice ("GTU_01" ... "GTU_13"), copied onto invoice lines
        N("trwalosc", 3),  // shelf life of a finished good or semi-product in days; 0 counts as 1
        C("przechow", 100),  // storage conditions printed on the label of a finished good
        N("netto", 10, 1),   // net quantity on the label in grams; 0: the weight of one piece
    };
}

std::vector<Column> contractorColumns() {
    return {
        Key("numer"),
        C("kkod", kKodKontr),
        C("nazwa1", kNazwaKontr),
        C("nazwa2", kNazwaKontr),
        C("nazwa3", kNazwaKontr),
        C("ulica", 40),
        C("kod", 10),
        C("miasto", 30),
        C("TELEF1", 30),
        C("TELEF2", 30),
        C("TELEF3", 30),
        C("nip", 20),
        C("regon", 14),
        C("bank", 50),
        C("konto", 40),
        C("UWAGA1", 60),
        C("UWAGA2", 60),
        C("osoba", 40),
        C("kkn", kAccount),
        C("kkz", kAccount),
        Key("bid"),
        C("bkod", 10),
        Key("platnik"),
        Key("sprzedawca"),
        N("sposob", 2),  // 0 cash ... 5 compensation
        N("ile_dni", 4),
        N("transport", 2),  // 0 own, 1 outside
        percent("rabat"),
        L("czy_ceny"),
        L("czy_opak"),
        L("pl_dd"),
        L("dostawca"),
        L("aktywny"),
        N("wlasny", 1),  // 1 ordinary contractor, 0 own point of sale
        // Connection to an own point of sale's cash-register database.
        C("nazwaODBC", 60),
        N("iODBC", 1),
        N("iUwierzyt", 1),
        C("iSQLserw", 60),
        C("iSQLbaza", 60),
        C("iSQLuser", 60),
        C("iSQLpass", 60),
    };
}

TableList tables() {
    return {towary(), pkwiu(), kontrah(), kontrtow(), kontrhand(), banki(), cennikspec(), cennikspectmp(), cenniktmp(), sur_etyk()};
}

CleaningParts cleaning() {
    return {{u"Kontrahenci"_s, Alias::Tarn, {u"kontrah"_s}},
            {u"Wyroby gotowe i Surowce"_s, Alias::Tarn, {u"towary"_s}},
            {u"Cennik specjalny"_s, Alias::Tarn, {u"cennikspec"_s}},
            {u"Kontrahenci -> Wyroby"_s, Alias::Tarn, {u"kontrtow"_s}},
            {u"Tymczasowe"_s, Alias::Tarntmp, {u"cennikspectmp"_s}}};
}

}  // namespace catalog
