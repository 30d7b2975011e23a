/*
 * Sets up and tears down the state that every report test shares, and inserts its sample
 * documents. SetUp clears the run state, fixes the working day, firm, year and version, and saves
 * the default configuration with cenysp 0 and vvat 1. TearDown clears the run state again. The
 * helpers add the account configuration and contractors 5 and 7, sales invoice 12/2026 and its
 * correction 1/K/2026, a purchase from contractor 7, and a cash report with one KP and one KW. The
 * invoice and the correction both go through addSalesDocument, which merges a header over
 * contractor-5 defaults. Each test calls only the helpers it needs after SetUp.
 */
#include "reports/reports_fixture.h"

#include "base/config.h"
#include "base/run_state.h"
#include "support/rows.h"

using namespace Qt::StringLiterals;
using test_support::insertRow;

namespace reports_test {

// The run state is replaced whole first, so nothing set by an earlier test survives. The working
// day is then kDzien, the firm DEMO and the year 2026.
void ReportsTest::SetUp() {
    base::run() = base::RunState{};
    base::run().dataPracy = kDzien;
    base::run().firma = u"DEMO"_s;
    base::run().rok = 2026;
    base::run().wersja = u"3.0.6"_s;
    // The default configuration is saved, then cenysp and vvat are set on top of it.
    base::saveKonfig(base::defaultKonfig());
    test_support::setKonfig("cenysp", 0);
    test_support::setKonfig("vvat", 1);
}

// Only the run state is reset; database rows are not removed here.
void ReportsTest::TearDown() { base::run() = base::RunState{}; }

void ReportsTest::addAccountsAndContractors() {
    // Pairs of a configuration column and an account number, each written with setKonfig.
    const std::pair<const char*, const char*> accounts[] = {
        {"swg", "701"}, {"sm", "702"},  {"st", "703"},  {"so", "704"},  {"vatn1", "221"}, {"vatkn1", "222"}, {"zu", "401"},
        {"zm", "310"},  {"zt", "330"},  {"zo", "340"},  {"vatn2", "223"}, {"k_rb", "131"}, {"k_rk", "101"}};
    for (const auto& [column, value] : accounts) test_support::setKonfig(column, QString::fromLatin1(value));
    // Contractor 5 is the customer that every sales document below names, with its address, NIP
    // and kkn/kkz accounts 201 and 202.
    test_support::addContractor(5, u"SKLEP5"_s, u"Sklep Pod Kłosem "_s,
                                {{u"nazwa2"_s, u"s.c."_s}, {u"miasto"_s, u"Kraków"_s}, {u"ulica"_s, u"Długa 5"_s},
                                 {u"kod"_s, u"30-001"_s}, {u"nip"_s, u"675-000-00-01"_s}, {u"kkn"_s, u"201"_s},
                                 {u"kkz"_s, u"202"_s}});
    // Contractor 7 carries dostawca 1 and is the seller on addPurchase's document.
    test_support::addContractor(7, u"MLYN"_s, u"Młyn Zbożowy"_s,
                                {{u"miasto"_s, u"Wieliczka"_s}, {u"ulica"_s, u"Polna 1"_s}, {u"kod"_s, u"32-020"_s},
                                 {u"nip"_s, u"683-000-00-02"_s}, {u"kkn"_s, u"203"_s}, {u"kkz"_s, u"204"_s}, {u"dostawca"_s, 1}});
}

// Starts from contractor 5's fields, the SYSTEM series, nothing paid and zeros in all eleven rate
// columns; header entries then replace these by key. The lines take nr_fa and korekta from the
// merged header.
void ReportsTest::addSalesDocument(const QVariantMap& header, const std::vector<Line>& lines) {
    QVariantMap h{{u"nr_kontr"_s, 5},  {u"nzw_kontr"_s, u"Sklep Pod Kłosem"_s}, {u"nzw_kontr2"_s, u"s.c."_s},
                  {u"kkod"_s, u"SKLEP5"_s}, {u"nip"_s, u"675-000-00-01"_s}, {u"separator"_s, u"SYSTEM"_s},
                  {u"wplacono"_s, 0}};
    for (const char* c : {"nt22", "nt07", "nt05", "nt03", "nt00", "ntzw", "ntn", "vat22", "vat7", "vat5", "vat3"})
        h.insert(QString::fromLatin1(c), 0);
    for (auto it = header.cbegin(); it != header.cend(); ++it) h.insert(it.key(), it.value());
    insertRow(u"dok_fakt"_s, h);
    // cena fills both cena_j and cena_kat, and tskrot is the last three characters of the index
    // ("00050" gives "050"). typd is FA on every line.
    for (const Line& l : lines)
        insertRow(u"poz_fakt"_s, {{u"nr_fa"_s, h.value(u"numer"_s)}, {u"korekta"_s, h.value(u"korekta"_s)},
                                  {u"nr_towar"_s, l.indeks}, {u"nzw_towar"_s, l.nazwa}, {u"rodzaj"_s, l.rodzaj},
                                  {u"vat"_s, l.vat}, {u"ilosc"_s, l.ilosc}, {u"cena_j"_s, l.cena}, {u"cena_kat"_s, l.cena},
                                  {u"tskrot"_s, l.indeks.right(3)}, {u"typd"_s, u"FA"_s}, {u"jm"_s, u"szt"_s}});
}

// The lines give 10 × 4.5 + 100 × 0.6 = 105.00 at 5 % (VAT 5.25) and 2 × 12.5 = 25.00 at 23 % (VAT
// 5.75, kept in nt22/vat22). 105 + 5.25 + 25 + 5.75 = 141.00.
void ReportsTest::addInvoice() {
    addSalesDocument({{u"numer"_s, 12}, {u"nr_str"_s, u"12/2026"_s}, {u"nrdlasep"_s, 12}, {u"korekta"_s, u"FA"_s},
                      {u"data_w"_s, u"2026-03-02"_s}, {u"data_r"_s, u"2026-03-02"_s}, {u"data_s1"_s, u"2026-03-01"_s},
                      {u"data_s2"_s, u"2026-03-02"_s}, {u"wartosc"_s, 141.0}, {u"wplacono"_s, 50.0},
                      {u"nt05"_s, 105.0}, {u"vat5"_s, 5.25}, {u"nt22"_s, 25.0}, {u"vat22"_s, 5.75}},
                     {{u"00001"_s, u"Chleb wiejski"_s, u"G"_s, u"5"_s, 10, 4.5},
                      {u"00002"_s, u"Bułka kajzerka"_s, u"G"_s, u"5"_s, 100, 0.6},
                      {u"00050"_s, u"Skrzynka"_s, u"O"_s, u"23"_s, 2, 12.5}});
}

// The correction of 12/2026 has 8 on the bread line against the invoice's 10. 2 × 4.5 = 9.00 net
// plus 0.45 VAT at 5 % gives −9.45.
void ReportsTest::addCorrection() {
    addSalesDocument({{u"numer"_s, 1}, {u"nr_str"_s, u"1/K/2026"_s}, {u"nrdlasep"_s, 1}, {u"korekta"_s, u"KOR"_s},
                      {u"oryginal"_s, u"12/2026"_s}, {u"data_w"_s, u"2026-03-05"_s}, {u"data_r"_s, u"2026-03-05"_s},
                      {u"data_s1"_s, u"2026-03-01"_s}, {u"data_s2"_s, u"2026-03-02"_s}, {u"wartosc"_s, -9.45},
                      {u"nt05"_s, -9.0}, {u"vat5"_s, -0.45}},
                     {{u"00001"_s, u"Chleb wiejski"_s, u"G"_s, u"5"_s, 8, 4.5},
                      {u"00002"_s, u"Bułka kajzerka"_s, u"G"_s, u"5"_s, 100, 0.6},
                      {u"00050"_s, u"Skrzynka"_s, u"O"_s, u"23"_s, 2, 12.5}});
}

// pozycja_r 4 ties the header to both lines. They give 100 + 23 = 123 at 23 % and 50 × 2.1 = 105,
// plus 5.25 VAT, = 110.25 at 5 %. The totals are 205 net, 28.25 VAT and 233.25 gross, and the
// other rate columns are zeroed.
void ReportsTest::addPurchase() {
    QVariantMap h{{u"pozycja_r"_s, 4}, {u"numer"_s, u"FV/123/2026"_s}, {u"nr_str"_s, u"4/2026"_s}, {u"nr_kontr"_s, 7},
                  {u"kkod"_s, u"MLYN"_s}, {u"nzw_kontr"_s, u"Młyn Zbożowy"_s}, {u"nip"_s, u"683-000-00-02"_s},
                  {u"typ_dok"_s, 3}, {u"typdz"_s, 1}, {u"okres"_s, u"202603"_s}, {u"data_w"_s, u"2026-03-03"_s},
                  {u"data_r"_s, u"2026-03-04"_s}, {u"nt22"_s, 100.0}, {u"vat22"_s, 23.0}, {u"br22"_s, 123.0},
                  {u"nt05"_s, 105.0}, {u"vat05"_s, 5.25}, {u"br05"_s, 110.25}, {u"netto"_s, 205.0}, {u"podatek"_s, 28.25},
                  {u"brutto"_s, 233.25}, {u"splacono"_s, 0}};
    for (const char* c : {"nt07", "nt03", "nt00", "ntzw", "ntn", "vat07", "vat03", "br07", "br03"})
        h.insert(QString::fromLatin1(c), 0);
    insertRow(u"dok_zak"_s, h);
    insertRow(u"poz_zak"_s, {{u"pozycja_r"_s, 4}, {u"indeks"_s, u"K0001"_s}, {u"nzw_towar"_s, u"Usługa transportowa"_s},
                             {u"rodzaj"_s, u""_s}, {u"gr_pod"_s, u"23"_s}, {u"ilosc"_s, 1}, {u"cena"_s, 100.0},
                             {u"wartosc"_s, 100.0}, {u"podatek"_s, 23.0}, {u"brutto"_s, 123.0}});
    insertRow(u"poz_zak"_s, {{u"pozycja_r"_s, 4}, {u"indeks"_s, u"00100"_s}, {u"nzw_towar"_s, u"Mąka żytnia 720"_s},
                             {u"rodzaj"_s, u"S"_s}, {u"gr_pod"_s, u"5"_s}, {u"ilosc"_s, 50}, {u"cena"_s, 2.1},
                             {u"wartosc"_s, 105.0}, {u"podatek"_s, 5.25}, {u"brutto"_s, 110.25}});
}

// Cash report 2: 500 carried over + 141 in − 80 out = 561.
void ReportsTest::addCashReport() {
    insertRow(u"dok_raptr"_s, {{u"numer"_s, 2}, {u"data"_s, u"2026-03-05"_s}, {u"typ"_s, u"KASA"_s},
                               {u"osoba_n"_s, u"Anna Nowak"_s}, {u"ilosc_tr"_s, 2}, {u"przenies"_s, 500.0},
                               {u"obrwn"_s, 141.0}, {u"obrma"_s, 80.0}, {u"stan"_s, 561.0}});
    // A KP of 141 from contractor 5 paying invoice 12/2026. The KW of 80 below names no document
    // and has kindeks 99999. Both link to the report by numer_r 2, matching ilosc_tr 2.
    insertRow(u"dok_trans"_s, {{u"id"_s, 1}, {u"typ"_s, u"KP"_s}, {u"numer"_s, 7}, {u"data_w"_s, u"2026-03-05"_s},
                               {u"kindeks"_s, 5}, {u"dtyp"_s, u"DFAK"_s}, {u"dnumer"_s, u"12/2026"_s}, {u"dwplata"_s, 141.0},
                               {u"numer_r"_s, 2}});
    insertRow(u"dok_trans"_s, {{u"id"_s, 2}, {u"typ"_s, u"KW"_s}, {u"numer"_s, 3}, {u"data_w"_s, u"2026-03-05"_s},
                               {u"kindeks"_s, 99999}, {u"dtyp"_s, u""_s}, {u"dwplata"_s, 80.0}, {u"numer_r"_s, 2}});
}

}  // namespace reports_test
