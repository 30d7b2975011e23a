#include "payments/tables.h"
#include "store/connection.h"

using namespace Qt::StringLiterals;

namespace payments {

using namespace store;

namespace {

// Transaction amounts are stored with four decimals.
Column Amount(const char* name) { return N(name, 14, 4); }

}  // namespace

TableList tables() {
    return {
        // Contractors' advance balances: surpluses paid in minus amounts drawn, one row per contractor.
        {Alias::Tarn, u"akonto"_s, {N("nrkontr", 10), Money("kwota")}, {I({"nrkontr"})}},

        // Receivables and liabilities entered by hand (document type "INNY").
        {Alias::Tarn, u"platnosci"_s,
         {N("id", 10), N("nrkontr", 10), C("kkod", 15), C("nazwa1", 50), C("opis", 50), D("ddata"),
          Money("wartosc"), Money("splacono"), D("termin"), N("sposob", 2), C("rodzaj", 3), N("bid", 10),
          C("bkod", 15)},
         {I({"id"}), I({"nrkontr"})}},

        // Rows of the register of unsettled documents, as the register query yields them.
        {Alias::Tarntmp, u"splata"_s,
         {C("typdok", 4), C("nrdok", 25), D("datadok"), N("nrkontr", 10), C("kkodkontr", 15), C("nzwkontr", 50),
          Money("dlugdok"), D("termdok"), C("rodzajk", 3), C("tt", 1), Money("wartdok"), N("sposob", 2),
          C("opis", 50), N("bid", 10), C("bkod", 15)},
         {}},

        // Daily cash and bank reports; the number comes from the counter `transakcja`.
        {Alias::Tarn, u"dok_raptr"_s,
         {N("numer", 10), D("data"), D("okres_od"), D("okres_do"), C("typ", 4), C("osoba_n", 50), N("ilosc_tr", 10),
          Amount("przenies"), Amount("obrwn"), Amount("obrma"), Amount("stan"), C("eksport", 3)},
         {I({"numer"}), I({"typ", "numer"})}},

        // Cash and bank transactions (KP, KW, BP, BW), each paying one document or booking a surplus.
        {Alias::Tarn, u"dok_trans"_s,
         {N("id", 10),       C("typ", 2),       N("numer", 10),     D("data_w"),      D("data_r"),
          N("kindeks", 10),  C("kkod", 15),     C("knazwa1", 50),   C("knazwa2", 50), C("knazwa3", 50),
          C("kkodm", 10),    C("kmiasto", 40),  C("kulica", 50),    C("dtyp", 6),     C("dnumer", 25),
          D("ddata"),        D("dtermin"),      Amount("ddlug"),    Amount("dwplata"), Amount("akonto"),
          N("bid", 10),      C("bkod", 15),     N("numer_r", 10)},
         {I({"id"}), I({"typ", "numer"}), I({"numer_r"}), I({"data_w"})}},

        // Takings, deliveries and stock counts of the own points of sale.
        {Alias::Tarn, u"utargi"_s,
         {N("id", 10), N("indeksp", 10), C("kodp", 15), C("nazwap", 50), C("miastop", 40), C("rodzaj", 8), D("data"),
          Money("wartosc")},
         {I({"id"}), I({"indeksp", "rodzaj", "data"}), I({"data"})}},
    };
}

CleaningParts cleaning() {
    return {{u"Transakcje płatnicze"_s, Alias::Tarn, {u"dok_trans"_s}}};
}

catalog::Belonging belonging() {
    catalog::Belonging b;
    b.contractorDeleted = [](qint64 contractor) {
        store::exec(u"DELETE FROM tarn.akonto WHERE nrkontr = :n"_s, {{u":n"_s, contractor}});
    };
    return b;
}

}  // namespace payments
