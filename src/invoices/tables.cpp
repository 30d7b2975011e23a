#include "invoices/tables.h"

#include "delivery/tables.h"

using namespace Qt::StringLiterals;

namespace invoices {

using namespace store;

namespace {


// Net prices: discounted and special prices, and prices taken from delivery notes, may
// carry more than two decimals.
Column Price(const char* name) { return N(name, 14, 6); }
// The printed number "number/series/yyyy" (also "number/month/yyyy" and "number/yyyy").
Column NumberText(const char* name) { return C(name, 40); }


Columns invoiceHeaderColumns() {
    return Columns{
        Key("numer"), NumberText("nr_str"), Key("nrdlasep"), C("separator", 10), C("korekta", 3),
        NumberText("oryginal"), N("jestdok", 1), Key("nr_kontr"), C("nzw_kontr", 40), C("nzw_kontr2", 40),
        C("nip", 20), C("kkod", 15), Key("bid"), C("bkod", 10),
        D("data_w"), D("data_r"), D("data_s1"), D("data_s2"), D("termin"),
        N("ile_dni", 5), N("sposob", 2), N("transport", 2), N("rabat", 8, 2), N("opc_rabat", 2), L("pl_dd"),
        Money("wartosc"), Money("wplacono"), Money("wplata_dd"),
    } + delivery::vatBucketColumns() + Columns{
        C("info", 100), C("info2", 100), C("eksport", 3),
        D("data_oryg"),  // a correction: the issue date of the invoice it corrects
    };
}

Columns invoiceLineColumns() {
    return {
        Key("nr_fa"), C("korekta", 3), C("nr_towar", 5), C("nzw_towar", 50), C("sww", 15), C("jm", 5),
        Qty("ilosc"), Price("cena_j"), Price("cena_kat"), C("vat", 2),
        Money("wrt_netto"), Money("kwota_vat"), Money("wrt_brutto"),
        C("rodzaj", 1), Qty("zwrot"), C("tskrot", 8), C("typd", 2), C("partia", 20),
        C("gtu", 6),  // the product's GTU code when the line was saved
    };
}

// Delivery-note lines taken into an invoice (and the same grouped by product and price).
Columns takenNoteLineColumns() {
    return {
        Key("nr_dowodu"), Money("wplacono"), C("nr_wyrobu", 5), C("nzw_wyrobu", 50), Qty("ilosc"), Qty("zwrot"),
        C("tskrot", 8), Price("cena_j"),
    };
}

// Invoice lines while they are edited, with what the invoice form works out for each.
Columns editedLineColumns() {
    return {
        C("nr_wyrobu", 5), C("nzw_wyrobu", 50), C("sww", 15), Qty("ilosc"), C("jm", 5), Price("cena_j"),
        C("vat", 2), Key("nr_fa"), C("korekta", 3), C("rodzaj", 1), Qty("zwrot"), C("tskrot", 8),
        C("partia", 20), Qty("roznica"), Qty("stanpartii"), L("zmiany"), C("typd", 2), Price("cena_kat"),
        Money("wartosc"), N("podatek", 14, 4), Money("wartoscb"),
    };
}

// A returned product of the invoice just saved.
Columns returnColumns() { return {C("indeks", 5), C("tkod", 8), C("nazwa", 50), Qty("zwrot")}; }

}  // namespace

TableList tables() {
    return {
        // VAT invoices and their corrections: one header per document.
        {Alias::Tarn, u"dok_fakt"_s, invoiceHeaderColumns(),
         {I({"numer", "korekta"}), I({"nr_str", "korekta"}), I({"nr_kontr"}), I({"oryginal"}), I({"data_w"}),
          I({"data_r"}), I({"separator", "korekta", "nrdlasep"})}},
        // Lines of the invoices and corrections.
        {Alias::Tarn, u"poz_fakt"_s, invoiceLineColumns(),
         {I({"nr_fa", "korekta"}), I({"nr_towar"})}},

        // The delivery notes each invoice claimed, with the amount a note had paid before the
        // invoice set it to its value (restored when the invoice is deleted).
        {Alias::Tarn, u"dok_fakt_dd"_s, {Key("nr_fa"), C("korekta", 3), Key("nr_dowodu"), Money("wplacono")},
         {I({"nr_fa", "korekta"}), I({"nr_dowodu"})}},

        // The bakery as the seller of its e-invoices (one row): tax number, full name, address,
        // contact, bank account and the legal basis printed for exempt sales.
        {Alias::Tarn, u"ksef_firma"_s,
         {C("nip", 10), C("nazwa", 240), C("kraj", 2), C("adres1", 240), C("adres2", 240), C("email", 120),
          C("telefon", 16), C("konto", 34), C("bank", 60), C("zwolnienie", 240)},
         {}},
        // The e-invoice of a document: its XML exactly as made (bytes and SHA-256), whether it was
        // issued in the national system (`wystawiona`) and the KSeF number received. An issued
        // document keeps its XML byte for byte.
        {Alias::Tarn, u"dok_fakt_ksef"_s,
         {Key("nr_fa"), C("korekta", 3), M("xml"), C("skrot", 43), C("data_xml", 20), L("wystawiona"),
          C("nr_ksef", 35), D("data_ksef")},
         {I({"nr_fa", "korekta"}, true), I({"nr_ksef"})}},
        // Installation settings of the e-invoices: the address of the national system whose
        // verification links are printed (test or production).
        {Alias::Konfig, u"ksef_ustawienia"_s, {C("adres", 200)}, {}},

        // Delivery-note lines taken into the invoice being made.
        {Alias::Tarntmp, u"fatmp1"_s, takenNoteLineColumns(), {}},
        // The same lines summed by product, name, code and price.
        {Alias::Tarntmp, u"fatmp2"_s, takenNoteLineColumns(), {}},
        // Lines of the invoice or correction being edited.
        {Alias::Tarntmp, u"fatmp3"_s, editedLineColumns(), {}},
        // Lines of the corrected invoice, shown above the correction's own.
        {Alias::Tarntmp, u"fatmp4"_s, editedLineColumns(), {}},
        // Negative lines (returned goods) set aside when an invoice is saved.
        {Alias::Tarntmp, u"famintmp"_s, editedLineColumns(), {}},
        // Returned products awaiting allocation to the buyer's earlier invoices.
        {Alias::Tarntmp, u"zwrotyfatmp1"_s, returnColumns(), {}},
        // Returns allocated to earlier invoices, for the suggested corrections printout.
        {Alias::Tarntmp, u"zwrotyfatmp2"_s,
         returnColumns() + Columns{NumberText("numerfa"), D("datafa"), Qty("iloscfa"), Qty("roznica")}, {}},
    };
}

CleaningParts cleaning() {
    return {{u"Faktury Vat"_s, Alias::Tarn, {u"dok_fakt"_s, u"poz_fakt"_s}},
            {u"Tymczasowe"_s, Alias::Tarntmp, {u"famintmp"_s, u"fatmp1"_s, u"fatmp2"_s, u"fatmp3"_s, u"fatmp4"_s}}};
}

}  // namespace invoices
