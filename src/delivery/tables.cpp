#include "delivery/tables.h"
#include "store/connection.h"

using namespace Qt::StringLiterals;

namespace delivery {

using namespace store;

namespace {


// Net prices may carry more than two decimals (special prices at three, discounted prices
// unrounded); line values taken unrounded from such prices keep four.
Column Price(const char* name) { return N(name, 14, 6); }
Column Value(const char* name) { return N(name, 14, 4); }


// Header of a delivery note; the copy of a day's notes stages headers in a table of the
// same layout.
Columns noteHeaderColumns() {
    return Columns{
        Key("numer"), D("data"), Key("nr_kontr"), C("nzw_kontr", 40), C("kkod", 15), N("rabat", 8, 2),
        Key("trasa"), D("data_trasy"), Key("platnik"), Key("bid"), C("bkod", 10), C("status", 1),
        L("zatwierdz"), L("wystawiony"),
        // Holds an invoice's printed number, the provisional "R-" mark and the "-KOR" mark:
        // as wide as the invoice number plus that suffix.
        C("nr_fa", 40),
        Money("wartosc"), Money("wplacono"),
    } + vatBucketColumns() + Columns{
        Key("sygnatura"), D("termin"), N("sposob", 2), L("pl_dd"), C("info", 100),
    };
}

// Line of a delivery note; the entry buffer has no lot, which is chosen on approval.
Columns noteLineColumns(bool withLot) {
    Columns c{
        Key("nr_dowodu"), C("nr_wyrobu", 5), C("nzw_wyrobu", 50), Qty("ilosc"), Qty("zwrot"), Qty("suma"),
        Price("cena_n"), Value("wrt_n"), C("vat", 2), Price("cena_b"), Value("wrt_b"), C("jm", 4),
        C("sww", 14), Money("kwota_vat"), C("tkod", 8), C("tskrot", 8), N("lp", 5),
    };
    if (withLot) c.push_back(C("partia", 20));
    return c;
}

}  // namespace

Columns vatBucketColumns() {
    return {
        Money("nt22"), Money("nt07"), Money("nt05"), Money("nt03"), Money("nt00"), Money("ntzw"), Money("ntn"),
        Money("vat22"), Money("vat7"), Money("vat5"), Money("vat3"),
    };
}

TableList tables() {
    return {
        // Delivery notes (DD): one header per note.
        {Alias::Tarn, u"dok_dowod"_s, noteHeaderColumns(),
         {I({"numer"}), I({"nr_kontr"}), I({"platnik"}), I({"data"}), I({"nr_fa"})}},
        // Lines of the delivery notes.
        {Alias::Tarn, u"poz_dowod"_s, noteLineColumns(true),
         {I({"nr_dowodu", "nr_wyrobu"})}},
        // Packaging held by each contractor: the current balance per packaging kind.
        {Alias::Tarn, u"opakowania"_s, {Key("idkontr"), C("idopak", 5), Qty("bz")},
         {I({"idkontr", "idopak"})}},

        // Lines of the note being entered.
        {Alias::Tarntmp, u"pozdowtmp"_s, noteLineColumns(false), {}},
        // Headers of the notes being copied from an earlier day.
        {Alias::Tarntmp, u"dokdowtmp"_s, noteHeaderColumns(), {}},
        // Ordered quantities per contractor, route and course, gathered for the generation of notes.
        {Alias::Tarntmp, u"ddzamtmp1"_s,
         {Key("kontrah"), C("towar", 5), Key("trasa"), Qty("ilosc"), N("kurs", 2)},
         {I({"kontrah", "trasa"})}},
    };
}

CleaningParts cleaning() {
    return {{u"Dowody dostawy"_s, Alias::Tarn, {u"dok_dowod"_s, u"poz_dowod"_s}},
            {u"Tymczasowe"_s, Alias::Tarntmp, {u"dokdowtmp"_s, u"pozdowtmp"_s}}};
}

catalog::Belonging belonging() {
    catalog::Belonging b;
    b.contractorDeleted = [](qint64 contractor) {
        store::exec(u"DELETE FROM tarn.opakowania WHERE idkontr = :n"_s, {{u":n"_s, contractor}});
    };
    return b;
}

}  // namespace delivery
