/*
 * Builds the bakery fixture and writes invoices, corrections and delivery notes straight into the
 * tables. SetUp fills the configuration, printer schemes, buyers, products, an own code and a
 * bank. addInvoice copies each line's catalogue data from the product row and stores header totals
 * computed by the invoice money functions. For a correction, those totals are the difference
 * against the lines of the corrected invoice. print runs a producer once per copy into the kind's
 * output path and reads back what was printed, and expect compares those lines with a stored file
 * under invoices/.
 */
#include "print_fixture.h"

#include "base/config.h"
#include "base/run_state.h"
#include "base/startup_checks.h"
#include "base/vat.h"
#include "invoices/money.h"
#include "store/connection.h"
#include "support/printout.h"

#include <QSqlQuery>

using namespace Qt::StringLiterals;

namespace invoice_print_test {

void InvoicePrintTest::SetUp() {
    // The base delivery fixture is set up first, and this fixture's configuration is layered on
    // top of it.
    DeliveryTest::SetUp();
    // The printer scheme table is emptied before the defaults are inserted, so scheme() only finds
    // the default schemes.
    store::exec(u"DELETE FROM tarn.konfigprn"_s);
    base::insertDefaultPrinterSchemes();
    store::exec(u"UPDATE tarn.konfig SET firma1 = 'Piekarnia ROGAL s.c.', firma2 = 'Jan i Anna Rogalscy', "
                "firma3 = '', firma4 = '00-950 Warszawa', firma5 = 'ul. Chlebowa 1', firma6 = 'NIP 111-222-33-44', "
                "reklama = 'Dziękujemy i zapraszamy ponownie', miasto = 'Warszawa', szukaj = 'K', "
                "swg = '701-01', sm = '702-01', st = '731-01', so = '733-01', vatn1 = '222-01', vatkn1 = '222-02'"_s);
    // The name update is quoted because UPDATE is an SQL keyword; the flags set here to 1 include
    // okopia, which print() passes to copiesFor.
    for (const char* on : {"okopia", "czydekret", "czyskrot", "kodowanie", "\"update\"", "dowody", "rozldd", "opak"})
        setKonfig(on, 1);
    for (const char* off : {"cenysp", "przerwa", "wysuwfa", "wysuwdd", "sort_fa", "zwrotyfa"}) setKonfig(off, 0);
    setKonfig("vvat", 1);
    base::run().wersja = u"3.0.6"_s;

    // Invoiced as "Sklep Spożywczy "Pod Lipą"", renamed since, with a new tax number.
    addContractor(10001, u"LIPA"_s, u"Delikatesy Lipa Sp. z o.o."_s, 0,
                  {{u"nazwa2"_s, u"Zarząd"_s}, {u"nazwa3"_s, u"Pawilon B"_s}, {u"kod"_s, u"90-001"_s},
                   {u"miasto"_s, u"Łódź"_s}, {u"ulica"_s, u"Piotrkowska 100"_s}, {u"nip"_s, u"725-999-99-99"_s},
                   {u"osoba"_s, u"Anna Kowalczyk"_s}, {u"kkn"_s, u"201-2"_s}, {u"czy_opak"_s, 1}, {u"pl_dd"_s, 1}});
    addContractor(10002, u"BAR"_s, u"Bar Mleczny Żak"_s);
    addProduct({u"20001"_s, u"CHL"_s, u"Chleb wiejski krojony 600 g"_s, 3.25, u"5"_s});
    addProduct({u"20002"_s, u"BUL"_s, u"Bułka pszenna"_s, 0.45, u"5"_s});
    addProduct({u"20003"_s, u"DROZ"_s, u"Drożdżówka z serem"_s, 1.005, u"8"_s});
    addProduct({u"20004"_s, u"ROG"_s, u"Ćwiartka chleba"_s, 1.10, u"5"_s});
    addProduct({u"60001"_s, u"SOK"_s, u"Sok jabłkowy 1 l"_s, 3.90, u"23"_s, u"T"_s});
    addProduct({u"60002"_s, u"H2O"_s, u"Woda źródlana 1,5 l"_s, 1.20, u"zw"_s, u"T"_s});
    addProduct({u"40001"_s, u"SKRZ"_s, u"Skrzynka plastikowa"_s, 25.00, u"23"_s, u"O"_s});
    addOwnCode(10001, u"20001"_s, u"L-CHLEB"_s, u"Chleb Pod Lipą"_s);
    // The header row inserted by addInvoice uses bid 1, so every invoice points at this bank.
    store::exec(u"INSERT INTO tarn.banki (id, bkod, bnazwa, bkonto) VALUES "
                "(1, 'PKO', '  PKO BP S.A. ', ' 12 1020 1026 0000 1102 0123 4567 ')"_s);
}

void InvoicePrintTest::addInvoice(const Invoice& inv) {
    std::vector<invoices::MoneyLine> money;
    for (const Line& l : inv.lines) {
        // Name, PKWiU, unit, VAT code, kind and code come from the product, so a line only needs
        // index, quantity, price and return. A missing product fails the expectation and leaves
        // the later values empty.
        QSqlQuery p = store::exec(u"SELECT nazwa, sww, jm, gr_pod, rodzaj, tkod FROM tarn.towary WHERE indeks = :i"_s,
                                  {{u":i"_s, l.indeks}});
        EXPECT_TRUE(p.next()) << l.indeks.toStdString();
        store::exec(u"INSERT INTO tarn.poz_fakt (nr_fa, korekta, nr_towar, nzw_towar, sww, jm, ilosc, cena_j, cena_kat, "
                    "vat, rodzaj, zwrot, tskrot, typd) VALUES (:n, :k, :i, :nazwa, :sww, :jm, :q, :c, :c, :vat, :r, :z, "
                    ":t, 'DD')"_s,
                    {{u":n"_s, inv.numer},
                     {u":k"_s, inv.korekta},
                     {u":i"_s, l.indeks},
                     {u":nazwa"_s, p.value(0)},
                     {u":sww"_s, p.value(1)},
                     {u":jm"_s, p.value(2)},
                     {u":q"_s, l.ilosc},
                     {u":c"_s, l.cenaJ},
                     {u":vat"_s, p.value(3)},
                     {u":r"_s, p.value(4)},
                     {u":z"_s, l.zwrot},
                     {u":t"_s, p.value(5)}});
        // The money line takes the product's VAT code (gr_pod) as text, the same value stored in
        // the line's vat column.
        money.push_back({l.cenaJ, l.ilosc, p.value(3).toString()});
    }
    base::VatTotals t;
    // The original lines are those of the FA document whose nr_str equals inv.oryginal, so that
    // invoice must be inserted before its correction. correctionTotals receives the original side
    // first and the corrected side second, and stores the corrected side minus the original per
    // rate.
    if (inv.korekta == u"KOR"_s) {
        std::vector<invoices::MoneyLine> original;
        QSqlQuery o = store::exec(u"SELECT p.cena_j, p.ilosc, p.vat FROM tarn.poz_fakt p JOIN tarn.dok_fakt f "
                                  "ON f.numer = p.nr_fa AND f.korekta = p.korekta WHERE f.nr_str = :s AND f.korekta = 'FA'"_s,
                                  {{u":s"_s, inv.oryginal}});
        while (o.next()) original.push_back({o.value(0).toDouble(), o.value(1).toDouble(), o.value(2).toString()});
        t = invoices::correctionTotals(original, money, false, 1);
    } else {
        t = invoices::invoiceTotals(money, false, 1);
    }
    // The named parameters from totalsParams must match the column and value lists filled into %1
    // and %2, so all three come from base.
    QVariantMap v = base::totalsParams(t);
    v.insert(u":numer"_s, inv.numer);
    v.insert(u":s"_s, inv.nrStr);
    v.insert(u":k"_s, inv.korekta);
    v.insert(u":o"_s, inv.oryginal);
    v.insert(u":kontr"_s, inv.nrKontr);
    v.insert(u":dw"_s, inv.dataW.toString(Qt::ISODate));
    // The first sale date falls a week before the issue date, the second sale date the day before,
    // and the payment term two weeks after.
    v.insert(u":d1"_s, inv.dataW.addDays(-7).toString(Qt::ISODate));
    v.insert(u":d2"_s, inv.dataW.addDays(-1).toString(Qt::ISODate));
    v.insert(u":termin"_s, inv.dataW.addDays(14).toString(Qt::ISODate));
    v.insert(u":wplacono"_s, inv.wplacono);
    v.insert(u":rabat"_s, inv.rabat);
    v.insert(u":pl_dd"_s, inv.plDd ? 1 : 0);
    v.insert(u":info2"_s, inv.korekta == u"KOR"_s ? u"- dotyczy zwrotów wyrobów !"_s : QString());
    // The buyer's old name, person and tax number are written as literals, so the header keeps the
    // pre-rename details, while the contractor row holds the new ones.
    store::exec(u"INSERT INTO tarn.dok_fakt (numer, nr_str, korekta, oryginal, nr_kontr, nzw_kontr, nzw_kontr2, nip, kkod, "
                "bid, data_w, data_r, data_s1, data_s2, termin, sposob, transport, rabat, pl_dd, wplacono, info, info2, "
                "%1) VALUES (:numer, :s, :k, :o, :kontr, 'Sklep Spożywczy \"Pod Lipą\"', 'Anna Kowalczyk', "
                "'725-000-11-22', 'LIPA', 1, :dw, :dw, :d1, :d2, :termin, 1, 0, :rabat, :pl_dd, :wplacono, "
                "'  Dostawa tygodniowa ', :info2, %2)"_s.arg(base::totalsColumnList(), base::totalsValueList()),
                v);
}

void InvoicePrintTest::addInvoice7() {
    // Positional fields: number, nr_str, kind, original, buyer, issue date, paid 100, discount
    // 2.5, paid through delivery notes. The crates line also carries a return of 2.
    addInvoice({7, u"7/2026"_s, u"FA"_s, QString(), 10001, QDate(2026, 3, 2), 100, 2.5, true,
                {{u"20001"_s, 120, 3.25},
                 {u"20002"_s, 400, 0.4111},
                 {u"20003"_s, 35, 1.005},
                 {u"60001"_s, 12, 3.90},
                 {u"60002"_s, 24, 1.20},
                 {u"40001"_s, 3, 25.00, 2}}});
    // The notes' paid amounts add up to 40 + 30 + 30 = 100, the same as the invoice's paid amount.
    addNote(101, u"7/2026"_s, 60, 40);
    addNote(102, u"7/2026"_s, 30, 30);
    addNote(105, u"7/2026"_s, 10, 30);
}

void InvoicePrintTest::addLoweringCorrection() {
    // Only two lines change: the bread goes from 120 to 100 and the buns from 35 to 30. Every
    // other line repeats the original, so its difference is zero.
    addInvoice({1, u"1/KOR/2026"_s, u"KOR"_s, u"7/2026"_s, 10001, QDate(2026, 3, 9), 0, 0, false,
                {{u"20001"_s, 100, 3.25},
                 {u"20002"_s, 400, 0.4111},
                 {u"20003"_s, 30, 1.005},
                 {u"60001"_s, 12, 3.90},
                 {u"60002"_s, 24, 1.20},
                 {u"40001"_s, 3, 25.00, 2}}});
}

void InvoicePrintTest::addNote(qint64 numer, const QString& nrFa, double wartosc, double wplacono, bool plDd,
                               qint64 kontrahent) {
    // A note counts as issued (wystawiony 1) only when it names an invoice number.
    store::exec(u"INSERT INTO tarn.dok_dowod (numer, data, nr_kontr, zatwierdz, wystawiony, nr_fa, wartosc, wplacono, "
                "pl_dd) VALUES (:n, '2026-02-25', :k, 1, :w, :fa, :wartosc, :wplacono, :pl)"_s,
                {{u":n"_s, numer},
                 {u":k"_s, kontrahent},
                 {u":w"_s, nrFa.isEmpty() ? 0 : 1},
                 {u":fa"_s, nrFa},
                 {u":wartosc"_s, wartosc},
                 {u":wplacono"_s, wplacono},
                 {u":pl"_s, plDd ? 1 : 0}});
}

print::Scheme InvoicePrintTest::scheme(const QString& nazwa) {
    for (const print::Scheme& s : print::readSchemes())
        if (s.nazwa == nazwa) return s;
    // The failure is non-fatal: the test goes on with a default-constructed scheme.
    ADD_FAILURE() << "no scheme " << nazwa.toStdString();
    return {};
}

QStringList InvoicePrintTest::print(const print::Scheme& s, int kind, const print::Producer& producer) {
    // Each call to the producer gets its copy number from 1 to copies and writes to the same path
    // for the kind. The printed lines are read only after the last copy.
    const int copies = print::copiesFor(s, kind, base::readKonfig().flag(u"okopia"_s));
    for (int copy = 1; copy <= copies; ++copy) producer({s, kind, copy, copies, print::pathOfKind(kind)});
    return test_support::printedLines(print::pathOfKind(kind));
}

void InvoicePrintTest::expect(const QStringList& lines, const char* file) {
    test_support::compareLines(lines, test_support::expectedLines(u"invoices/"_s + QString::fromLatin1(file)));
}

}  // namespace invoice_print_test
