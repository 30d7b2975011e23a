/*
 * Fills the open company with one month of sales invoices for the e-invoice benchmarks, all in one
 * transaction after the seller is saved. The rows are products, buyers with computed NIPs, invoice
 * lines and headers. nipOf gives each buyer index a fixed tax number, and the invoice headers call
 * it again with the same index so that their buyer NIP matches the kontrah row. Header totals come
 * from invoiceTotals over the same money lines that were inserted as poz_fakt rows. The run state
 * and the company database must already be open.
 */
#pragma once
// A month of e-invoices for the benchmarks: a seller, 40 buyers with valid NIPs, 30 products at
// 5 %, 8 % and 23 %, and the given number of invoices of 8 lines each spread over 28 days.
#include "base/run_state.h"
#include "base/vat.h"
#include "invoices/ksef_seller.h"
#include "invoices/money.h"
#include "store/connection.h"
#include "store/transaction.h"

#include <QDate>
#include <QString>

namespace ksef_month {

using namespace Qt::StringLiterals;

constexpr int kLines = 8;
constexpr int kBuyers = 40;
constexpr int kProducts = 30;

// The weights are the NIP check-digit weights. The check digit is the weighted sum of the first
// nine digits mod 11.
inline QString nipOf(int n) {
    // A NIP with a valid check digit for buyer n.
    static const int w[] = {6, 5, 7, 2, 3, 4, 5, 6, 7};
    // When the sum mod 11 is 10 (no valid digit) or the second and third digits are '00', k is
    // stepped by 1000 and the loop tries again.
    for (int k = n;; k += 1000) {
        // The nine-digit number 100000000 + 37·k is cut to its last nine digits, prefixed with 7
        // and cut to nine. For n = 0 this gives 710000000: weighted sum 7·6 + 1·5 = 47, 47 % 11 =
        // 3, NIP 7100000003.
        const QString d = u"7%1"_s.arg(100000000 + k * 37, 8, 10, QLatin1Char('0')).right(9).prepend(u'7').left(9);
        int sum = 0;
        for (int i = 0; i < 9; ++i) sum += d.at(i).digitValue() * w[i];
        if (sum % 11 != 10 && d.mid(1, 2) != u"00"_s) return d + QString::number(sum % 11);
    }
}

// Unlike invoice_bench, the konfig row is inserted without checking the table first. Invoice f has
// id_w and numer f, and nr_str 'f/2026'.
inline void setUp(const QDate& first, int kInvoices) {
    invoices::ksef::Seller s;
    s.nip = u"5260250995"_s;
    s.nazwa = u"Piekarnia Rogal Sp. z o.o."_s;
    s.adres1 = u"ul. Piekarska 12"_s;
    s.adres2 = u"62-300 Września"_s;
    s.konto = u"61109010140000071219812874"_s;
    invoices::ksef::saveSeller(s);
    store::Transaction tx;
    store::exec(u"INSERT INTO tarn.konfig (vvat, miasto) VALUES (1, 'Września')"_s);
    // Product p takes rates[p % 5]. Remainders 0, 1 and 4 give 5 %, 2 gives 8 %, 3 gives 23 %, so
    // 5 % is three times as common as each other rate.
    const char* rates[] = {"5", "5", "8", "23", "5"};
    for (int p = 0; p < kProducts; ++p)
        store::exec(u"INSERT INTO tarn.towary (indeks, rodzaj, tkod, nazwa, sww, jm_z, gr_pod, cena_sp, stany, ean) "
                    "VALUES (:i, 'G', :t, :n, '10.71.11.0', 'szt', :v, :c, 'NIE', :e)"_s,
                    {{u":i"_s, QString::number(20001 + p)}, {u":t"_s, u"W%1"_s.arg(p)}, {u":n"_s, u"Wyrób piekarski %1"_s.arg(p)},
                     {u":v"_s, QString::fromLatin1(rates[p % 5])}, {u":c"_s, 1.0 + p * 0.37},
                     {u":e"_s, p % 2 ? u"5901234123457"_s : QString()}});
    // Buyer k gets number 10001 + k and the NIP from nipOf(k). Invoices address buyer f % 40 with
    // the same arithmetic.
    for (int k = 0; k < kBuyers; ++k)
        store::exec(u"INSERT INTO tarn.kontrah (numer, kkod, nazwa1, nip, ulica, kod, miasto) "
                    "VALUES (:n, :k, :nz, :nip, 'Handlowa 5', '62-300', 'Września')"_s,
                    {{u":n"_s, 10001 + k}, {u":k"_s, u"SKLEP%1"_s.arg(k)}, {u":nz"_s, u"Sklep spożywczy nr %1"_s.arg(k)},
                     {u":nip"_s, nipOf(k)}});
    // Line keys are numbered continuously across all invoices, so id_w is unique in poz_fakt.
    qint64 lineKey = 1;
    for (int f = 1; f <= kInvoices; ++f) {
        // Dates cycle over 28 days, so invoice 29 falls on first again.
        const QDate d = first.addDays((f - 1) % 28);
        std::vector<invoices::MoneyLine> money;
        for (int l = 0; l < kLines; ++l) {
            // The line product is (7f + 3l) % 30. For f = 1, l = 0 that is product 7: 8 % VAT,
            // price 1 + 7·0.37 = 3.59, quantity 1 + 1 % 40 = 2.
            const int p = (f * 7 + l * 3) % kProducts;
            const double qty = 1 + (f + l) % 40, price = 1.0 + p * 0.37;
            money.push_back({price, qty, QString::fromLatin1(rates[p % 5])});
            store::exec(u"INSERT INTO tarn.poz_fakt (id_w, nr_fa, korekta, nr_towar, nzw_towar, sww, jm, ilosc, cena_j, cena_kat, "
                        "vat, tskrot, typd, rodzaj) VALUES (:id, :f, 'FA', :i, :n, '10.71.11.0', 'szt', :q, :c, :c, :v, :t, 'FA', 'G')"_s,
                        {{u":id"_s, lineKey++}, {u":f"_s, f}, {u":i"_s, QString::number(20001 + p)},
                         {u":n"_s, u"Wyrób piekarski %1"_s.arg(p)}, {u":q"_s, qty}, {u":c"_s, price},
                         {u":v"_s, QString::fromLatin1(rates[p % 5])}, {u":t"_s, u"W%1"_s.arg(p)}});
        }
        // Totals are computed from the same price, quantity and rate triples that were inserted
        // above, so the header sums agree with the lines.
        const base::VatTotals t = invoices::invoiceTotals(money, false, 1);
        QVariantMap params = base::totalsParams(t);
        params.insert({{u":id"_s, f}, {u":f"_s, f}, {u":nr"_s, u"%1/2026"_s.arg(f)}, {u":d"_s, d.toString(Qt::ISODate)},
                       {u":t"_s, d.addDays(14).toString(Qt::ISODate)}, {u":k"_s, 10001 + f % kBuyers},
                       {u":nz"_s, u"Sklep spożywczy nr %1"_s.arg(f % kBuyers)}, {u":nip"_s, nipOf(f % kBuyers)}});
        // The column list and value list come from the same base helpers as the parameters, which
        // keeps the totals columns and their placeholders in step. The payment term is 14 days
        // after the issue date.
        store::exec(u"INSERT INTO tarn.dok_fakt (id_w, numer, nr_str, korekta, separator, data_w, data_r, data_s1, data_s2, "
                    "termin, nr_kontr, nzw_kontr, nip, sposob, wplacono, "_s +
                        base::totalsColumnList() +
                        u") VALUES (:id, :f, :nr, 'FA', 'SYSTEM', :d, :d, :d, :d, :t, :k, :nz, :nip, 1, 0, "_s +
                        base::totalsValueList() + u")"_s,
                    params);
    }
    tx.commit();
}

}  // namespace ksef_month
