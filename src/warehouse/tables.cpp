#include "warehouse/tables.h"
#include "warehouse/ledger.h"

using namespace Qt::StringLiterals;

namespace warehouse {

using namespace store;

namespace {



// Quantities of stock are carried with four decimals.
Column Q(const char* name) { return N(name, 14, 4); }
// Money rounded to grosze.
// Unit prices: typed prices and corrections carry up to four decimals.
Column Price(const char* name) { return N(name, 12, 4); }

// One purchase position as the editor holds it; poz_zak adds the register number in front
// and the correction columns behind, the editor's scratch copy its own bookkeeping columns.
Columns purchasePosition() {
    return {C("indeks", 5),     C("kod", 8),         C("nzw_towar", 50), Price("cena"),   Q("ilosc"),
            Q("stan"),          C("gr_pod", 2),      C("jm", 5),         Money("wartosc"), Money("podatek"),
            Money("brutto"),    C("partia", 20),     C("opakowanie", 30), D("dataw"),      C("rodzaj", 1)};
}

// An internal-release line; the scratch copy of the release being created has the same columns.
Columns releasePosition() {
    return {N("numer_d", 10), C("indeks_w", 5),   C("tkod", 8),    C("nazwa_w", 50), Q("ilosc_w"),
            Q("zwrot"),       Q("suma"),          Price("cena_j"), C("vat", 2),      C("sww", 14),
            C("jm", 4),       Price("cena_hb"),   Price("cena_b"), N("wrt_n", 14, 4), N("wrt_b", 14, 4),
            Money("kwota_vat"), C("partia", 20),  Q("stanpartii")};
}

// The release header up to its dates; the register printout copies exactly these.
Columns releaseHeader() {
    return {N("numer", 10), N("kod_k", 10), C("nazwa_k", 30), D("data_w"), D("data_od"), D("data_do")};
}

// A stock-taking position without the document number (the scratch copy has no document yet).
Columns stocktakingPosition() {
    return {C("indeks", 5), C("tkod", 8),        C("nazwa", 50),   C("jm", 5),       Q("ilosc_s"),
            Q("ilosc_f"),   Price("cena"),       N("wartosc", 14, 4), C("stany", 3), Q("pstanprzed"),
            Q("pstanpo"),   C("partia", 20)};
}

}  // namespace

TableList tables() {
    return {
        // The stock ledger: one row per stock movement of a product, with the running lot balance.
        {Alias::Tarn, u"historia"_s,
         {N("id", 10), C("typ", 2), C("indeks", 5), C("tkod", 8), C("nazwa", 50), Q("stanprzed"), Q("ilosc"),
          Q("stanpo"), C("nrdok", 25), C("partia", 20), Q("stanpartii"), D("data"), N("fifo", 10)},
         // The lot index carries the lot number and balance, so that finding a lot's newest row
         // and a product's highest lot number reads the index alone, however long the ledger.
         // (indeks, fifo) answers a product's highest lot number with one seek.
         {I({"id"}), I({"indeks", "id"}), I({"indeks", "partia", "id", "fifo", "stanpartii"}), I({"nrdok", "typ"}),
          I({"indeks", "fifo"})},
         {u"historia_indeks_partia_id"_s}},

        // The open lots of each product kept beside the ledger, so that production and the lot
        // look-ups read a product's few open lots instead of every lot it ever had: one row per lot
        // whose newest ledger row (`id`) has a balance above 0. Kept in step by every posting, in
        // its transaction; `partie_tow` says up to which ledger row of the product (`ostatni`, its
        // newest row then) the list is in step; a product whose newest row is another is listed
        // again from the ledger before it is read.
        {Alias::Tarn, u"partie_otw"_s, {C("indeks", 5), C("partia", 20), N("id", 10)}, {I({"indeks", "partia"}, true)}},
        {Alias::Tarn, u"partie_tow"_s, {C("indeks", 5), N("ostatni", 10)}, {I({"indeks"}, true)}},

        // Open lots of one product, copied from each lot's newest ledger row.
        {Alias::Tarntmp, u"stanpartii"_s,
         {N("id", 10), C("indeks", 5), C("tkod", 8), C("nazwa", 50), Q("stanprzed"), Q("ilosc"), Q("stanpo"),
          C("partia", 20), Q("stanpartii")},
         {}},

        // Purchase documents (FZ), cost invoices and purchase corrections: one header per document.
        {Alias::Tarn, u"dok_zak"_s,
         {C("numer", 25),      N("nr_kontr", 10),   C("kkod", 15),        C("nzw_kontr", 45),  C("nzw_kontr2", 50),
          N("ile_dni", 4),     D("termin"),         D("data_w"),          D("data_r"),         N("sposob", 2),
          N("typ_dok", 2),     N("pozycja_r", 10),  Money("nt22"),        Money("nt07"),       Money("nt05"),
          Money("nt03"),       Money("ntn"),        Money("ntzw"),        Money("nt00"),       Money("vat22"),
          Money("vat07"),      Money("vat05"),      Money("vat03"),       Money("br22"),       Money("br07"),
          Money("br05"),       Money("br03"),       Money("netto"),       Money("podatek"),    Money("brutto"),
          C("kto_n", 50),      C("kto_m", 50),      Money("splacono"),    C("nip", 20),        C("nr_str", 20),
          C("okres", 6),       N("typdz", 2),       N("bid", 10),         C("bkod", 15),       C("eksport", 3)},
         {I({"pozycja_r"}), I({"nr_str", "nr_kontr"}), I({"numer", "nr_kontr"}), I({"data_r"})}},

        // Purchase positions, with the actual values written by a purchase correction.
        {Alias::Tarn, u"poz_zak"_s,
         Columns{N("pozycja_r", 10)} + purchasePosition() +
             Columns{Q("kilosc"), Price("kcena"), Price("kcena_b"), N("kwartosc", 14, 4), N("kpodatek", 14, 4),
                     N("kbrutto", 14, 4), N("kodbrutto", 1), N("odbrutto", 1)},
         {I({"pozycja_r", "indeks"}), I({"indeks", "partia"})}},

        // Positions of the purchase being edited, with what is already posted to stock for each.
        {Alias::Tarntmp, u"poz_zaktmp"_s,
         purchasePosition() + Columns{L("zmiana"), Q("roznica"), Q("stanold")},
         {I({"indeks"})}},

        // Internal releases (WW) to the bakery's own points of sale.
        {Alias::Tarn, u"dok_ww"_s,
         releaseHeader() + Columns{C("zatwierdz", 3), C("przez", 50), D("data_z")},
         {I({"numer"}), I({"data_w"})}},

        // Internal-release lines: one product at most once per release.
        {Alias::Tarn, u"poz_ww"_s, releasePosition(), {I({"numer_d", "indeks_w"})}},

        // Lines of the internal release being created.
        {Alias::Tarntmp, u"poz_wwtmp"_s, releasePosition(), {I({"indeks_w"})}},

        // Releases of a period chosen for the release register printout.
        {Alias::Tarntmp, u"rej_ww_tmp"_s, releaseHeader(), {I({"numer"})}},

        // Discrepancy protocols (PR).
        {Alias::Tarn, u"dok_prr"_s, {N("numer", 10), D("data"), M("powod")}, {I({"numer"})}},

        // Discrepancy-protocol positions: signed stock differences, per lot for raw materials.
        {Alias::Tarn, u"poz_prr"_s,
         {N("nr_dok", 10), C("indeks", 5), C("kod", 8), C("rodzaj", 1), C("nazwa", 50), Q("stanm"), C("partia", 20),
          Q("stanpartii"), Q("ilosc")},
         {I({"nr_dok"})}},

        // Stock-taking documents, one warehouse (product kind) each.
        {Alias::Tarn, u"dok_inw"_s,
         {N("id", 10), D("data"), C("magazyn", 20), N("wartosc", 14, 4), L("zatw"), D("data_z"), C("przez", 50)},
         {I({"id"}), I({"magazyn"})}},

        // Stock-taking positions: system and counted quantity, per lot for raw materials.
        {Alias::Tarn, u"poz_inw"_s, Columns{N("id_inw", 10)} + stocktakingPosition(),
         {I({"id_inw"})}},

        // Positions of the stock-taking being edited or viewed.
        {Alias::Tarntmp, u"poz_inwtmp"_s, stocktakingPosition(), {I({"indeks", "partia"})}},
    };
}

CleaningParts cleaning() {
    return {{u"Zakupy"_s, Alias::Tarn, {u"dok_zak"_s, u"poz_zak"_s}},
            {u"Wydanie wewnęt."_s, Alias::Tarn, {u"dok_ww"_s, u"poz_ww"_s}},
            {u"Tymczasowe"_s, Alias::Tarntmp, {u"poz_zaktmp"_s, u"rej_ww_tmp"_s}},
            // The open lots kept beside the ledger go with it; the products stay, with no stock.
            {u"Wyczyść stany magazynowe wraz z ich historią"_s, Alias::Tarn,
             {u"historia"_s, u"partie_otw"_s, u"partie_tow"_s}, zeroStockBalances}};
}

}  // namespace warehouse
