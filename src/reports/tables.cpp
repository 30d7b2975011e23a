#include "reports/tables.h"

using namespace Qt::StringLiterals;

namespace reports {

using namespace store;

namespace {


// One line of a VAT register: document, its totals, date and kind ("FA" or "KOR").
std::vector<Column> registerLine() {
    return {N("numer", 10), Money("netto"), Money("vat"), Money("brutto"), D("data_w"), C("korekta", 3)};
}

}  // namespace

TableList tables() {
    return {
        // Work table of the VAT registers, emptied before every register printout.
        {Alias::Tarn, u"rejfakt"_s, registerLine(), {}},

        // Scratch lines of the VAT register being printed.
        {Alias::Tarntmp, u"rej_tmp"_s, registerLine(), {}},

        // Scratch document headers of the sales summaries, emptied at the start of every run.
        {Alias::Tarntmp, u"dok_tmp"_s,
         {N("numer", 10), C("korekta", 3), D("data"), N("nr_kontr", 10)},
         {}},

        // Product rows of the sales summaries: quantities and values per source and product.
        {Alias::Tarntmp, u"poz_tmp"_s,
         {C("nr_wyrobu", 5), C("nzw_wyrobu", 50), N("ilosc", 14, 4), N("zwrot", 14, 4), N("razem", 14, 4),
          N("wrt_n", 14, 4), N("wrt_sp", 14, 4), N("wrt_zw", 14, 4)},
         {I({"nr_wyrobu"})}},

        // Postings of the daily report being exported for the accounting program.
        {Alias::Tarntmp, u"dekrettmp"_s,
         {C("konto", 30), C("strona", 2), N("kwota", 14, 4), C("opist", 30), N("id", 10)},
         {}},

        // The document list of the document totals form as older installations kept it in the company
        // database, where every workstation filled and emptied the same rows; kept for their data.
        {Alias::Tarn, u"dokumenty"_s, {C("rodzaj", 7), N("numer", 10)}, {}},
        // The document list the form uses: private to the program that fills it, kept between uses.
        {Alias::Tarntmp, u"dokumenty"_s, {C("rodzaj", 7), N("numer", 10)}, {}},

        // Lines of the listed documents (and of the loading list), summed per product.
        {Alias::Tarn, u"pozsumy"_s, {C("nr_w", 8), C("nazwa_w", 50), N("ilosc", 14, 4)}, {}},
    };
}

CleaningParts cleaning() {
    return {{u"Tymczasowe"_s, Alias::Tarntmp, {u"dok_tmp"_s, u"rej_tmp"_s}}};
}

}  // namespace reports
