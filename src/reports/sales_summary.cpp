/*
 * Builds the quantity and value sales summaries for one source (delivery notes, internal releases
 * or invoices) and the summed summaries that join two sources. documentRows sums note or release
 * lines per product in SQL. invoiceRows walks each invoice through countedLines and sums in a map.
 * The producers pass the resulting ProductRow lists to writeQuantityTable or writeInvoiceSummary.
 * Each closure holds only the request and queries again every time it runs. Rows come out ordered
 * by product name first.
 */
#include "reports/sales_summary.h"

#include "base/helpers.h"
#include "base/run_state.h"
#include "invoices/invoice.h"
#include "reports/invoice_lines.h"
#include "reports/number_format.h"
#include "store/connection.h"

#include <QSqlQuery>
#include <algorithm>
#include <cmath>
#include <map>

using namespace Qt::StringLiterals;

namespace reports {

namespace {

using base::formatNumber;
using base::Wypelnij;

QString dateText(const QDate& d) { return d.isValid() ? d.toString(u"dd-MM-yyyy"_s) : QString(); }
QString padded(const QString& s, int width) { return Wypelnij(u"P"_s, s, width); }
QString right(const QString& s, int width) { return Wypelnij(u"L"_s, s, width); }
QString iso(const QDate& d) { return d.toString(Qt::ISODate); }

// Rows of a delivery-note or release selection summed per product by SQL, ordered by name.
std::vector<ProductRow> documentRows(SummarySource source, const QString& price, const QDate& od, const QDate& to,
                                     qint64 contractor, const CodeFilter& products) {
    // Every column and table name below switches on this flag, so the note and release queries
    // share one shape.
    const bool notes = source == SummarySource::Notes;
    const QString code = notes ? u"p.nr_wyrobu"_s : u"p.indeks_w"_s;
    const QString name = notes ? u"p.nzw_wyrobu"_s : u"p.nazwa_w"_s;
    const QString issued = notes ? u"p.ilosc"_s : u"p.ilosc_w"_s;
    // price is spliced into the SQL as a column name after "p.", so it must name a line column;
    // the callers pass cena_n, cena_b or cena_j. MAX(t.waga) gives one mass per group, and a
    // product missing from towary reads as 0.
    QString sql = u"SELECT %1, %2, SUM(%3), SUM(p.zwrot), SUM(%3 * p.%4), SUM(p.zwrot * p.%4), MAX(t.waga) "_s.arg(code, name, issued, price);
    sql += notes ? u"FROM tarn.poz_dowod p JOIN tarn.dok_dowod d ON p.nr_dowodu = d.numer "
                   "LEFT JOIN tarn.towary t ON t.indeks = p.nr_wyrobu WHERE d.data >= :od AND d.data <= :do"_s
                 : u"FROM tarn.poz_ww p JOIN tarn.dok_ww d ON p.numer_d = d.numer "
                   "LEFT JOIN tarn.towary t ON t.indeks = p.indeks_w WHERE d.data_w >= :od AND d.data_w <= :do"_s;
    // Lines with a null or blank product code are left out.
    sql += u" AND %1 IS NOT NULL AND TRIM(%1) <> ''"_s.arg(code);
    QVariantMap params{{u":od"_s, iso(od)}, {u":do"_s, iso(to)}};
    // Notes are filtered by nr_kontr and releases by kod_k. A contractor of 0 or below means all
    // contractors.
    if (contractor > 0) {
        sql += notes ? u" AND d.nr_kontr = :k"_s : u" AND d.kod_k = :k"_s;
        params.insert(u":k"_s, contractor);
    }
    // The filter may add its own parameters under the "pr" prefix. An empty condition means no
    // product filter.
    if (const QString c = products.condition(code, u"pr"_s, params); !c.isEmpty()) sql += u" AND "_s + c;
    // Grouping by both code and name gives two rows for a code stored under two names.
    sql += u" GROUP BY %1, %2 ORDER BY %2, %1"_s.arg(code, name);
    QSqlQuery q = store::exec(sql, params);
    std::vector<ProductRow> out;
    while (q.next()) {
        ProductRow r;
        r.code = q.value(0).toString();
        r.name = q.value(1).toString();
        r.issued = q.value(2).toDouble();
        r.returned = q.value(3).toDouble();
        r.issueValue = q.value(4).toDouble();
        r.returnValue = q.value(5).toDouble();
        r.waga = q.value(6).toDouble();
        out.push_back(r);
    }
    return out;
}

// Invoice rows per document kind and product (an invoice's lines, a correction's changes), by name.
std::vector<ProductRow> invoiceRows(const QDate& od, const QDate& to, qint64 contractor, const CodeFilter& products,
                                    bool byKind) {
    // Selects every invoice and correction in the period; countedLines supplies the lines each one
    // counts.
    QString sql = u"SELECT numer, korekta, oryginal, data_w FROM tarn.dok_fakt WHERE data_w >= :od AND data_w <= :do"_s;
    QVariantMap params{{u":od"_s, iso(od)}, {u":do"_s, iso(to)}};
    if (contractor > 0) {
        sql += u" AND nr_kontr = :k"_s;
        params.insert(u":k"_s, contractor);
    }
    QSqlQuery q = store::exec(sql + u" ORDER BY numer, korekta"_s, params);
    // Reads the settings once per call, not once per invoice.
    const bool cenysp = invoices::InvoiceSettings::read().cenysp;
    std::map<std::tuple<QString, QString, QString>, ProductRow> sums;  // (name, kind, code)
    while (q.next()) {
        const QString korekta = q.value(1).toString().trimmed();
        for (const CountedLine& l : countedLines(q.value(0).toLongLong(), korekta, q.value(2).toString(),
                                                 QDate::fromString(q.value(3).toString().left(10), Qt::ISODate), cenysp)) {
            // Applies the product filter in C++ here, because the lines come from countedLines and
            // not from SQL.
            if (l.nrTowar.trimmed().isEmpty() || !products.passes(l.nrTowar)) continue;
            // With byKind false, every kind is merged under an empty kind, leaving one row per
            // name and code.
            const QString kind = byKind ? korekta : QString();
            ProductRow& r = sums[{l.nzwTowar, kind, l.nrTowar}];
            r.kind = kind;
            r.code = l.nrTowar;
            r.name = l.nzwTowar;
            r.issued += l.ilosc;
            // The net the invoice bills the line at: a price of four decimals times the quantity
            // would drift from the invoices' own totals (and from the VAT register) by grosze a line.
            r.issueValue += l.net;
        }
    }
    std::vector<ProductRow> out;
    // Runs one query per summed row for its mass. An unknown code gets 0.
    for (auto& [key, row] : sums) {
        row.waga = store::scalar(u"SELECT waga FROM tarn.towary WHERE indeks = :i ORDER BY id_w LIMIT 1"_s,
                                 {{u":i"_s, row.code}})
                       .toDouble();
        out.push_back(row);
    }
    return out;
}

// A mass of 500 gives 0.5, so 40 issued prints as 20. A product without a mass prints 0 under
// byMass.
double factorOf(const ProductRow& r, bool byMass) { return byMass ? r.waga / 1000 : 1; }

// The delivery-note / release table and its totals; `massTotals` picks the totals line with quantities.
void writeQuantityTable(print::TextFile& f, const std::vector<ProductRow>& rows, bool byMass, bool massTotals) {
    const QString rule = u"+"_s + QString(134, u'=') + u"+"_s;
    f.line(rule);
    f.line(u"|  Kod   |              Nazwa wyrobu            |            I L O Ś Ć              |              W A R T O Ś Ć             |  ZWROT  |"_s);
    f.line(u"| wyrobu |                                      | [wydana] | [zwrócona] | [różnica] |  [wydania]  |  [zwrotu]  |  [różnica]  |   [%]   |"_s);
    f.line(rule);
    // Sums the printed, rounded values rather than the raw ones, so each total equals its column
    // as shown.
    double t[6] = {};
    for (const ProductRow& r : rows) {
        const double k = factorOf(r, byMass);
        // byMass scales only the quantities; the values stay as summed.
        const PrintedPair q = printedPair(r.issued * k, r.returned * k), m = printedPair(r.issueValue, r.returnValue);
        const double v[6] = {q.first, q.second, q.difference, m.first, m.second, m.difference};
        for (int i = 0; i < 6; ++i) t[i] += v[i];
        f.line(u"|"_s + padded(r.code, 8) + u"| "_s + padded(r.name.left(36).trimmed(), 36) + u" |"_s + formatNumber(v[0], 9, 2) +
               u" |"_s + formatNumber(v[1], 11, 2) + u" |"_s + formatNumber(v[2], 10, 2) + u" |"_s + formatNumber(v[3], 11, 2) +
               u"  |"_s + formatNumber(v[4], 10, 2) + u"  |"_s + formatNumber(v[5], 11, 2) + u"  |"_s +
               formatNumber(r.returnPercent(), 9, 2) + u"|"_s);
    }
    f.line(rule);
    const QString values = formatNumber(t[3], 11, 2) + u"  |"_s + formatNumber(t[4], 10, 2) + u"  |"_s + formatNumber(t[5], 11, 2) +
                           u"  |         |"_s;
    // Only the mass mode prints quantity totals. The other layout shifts the value totals right by
    // 77 spaces.
    if (massTotals) {
        f.line(QString(41, u' ') + u"|RAZEM:|"_s + right(base::formatFixed(t[0], 2), 10) + u"|"_s + right(base::formatFixed(t[1], 2), 12) +
               u"|"_s + right(base::formatFixed(t[2], 2), 11) + u"|"_s + values);
        f.line(QString(41, u' ') + u"+"_s + QString(93, u'-') + u"+"_s);
    } else {
        f.line(QString(77, u' ') + u"|RAZEM:|"_s + values);
        f.line(QString(77, u' ') + u"+"_s + QString(57, u'-') + u"+"_s);
    }
    f.line(u"Koniec wydruku !"_s);
}

QString contractorLine(const SummaryRequest& r) {
    return u"wg kontrahenta: "_s + (r.contractor > 0 ? QString::number(r.contractor) : QString()) + u" "_s + r.contractorName.trimmed();
}
QString periodLine(const QDate& od, const QDate& to) { return u"za okres od: "_s + dateText(od) + u" do: "_s + dateText(to); }

void writeInvoiceSummary(print::TextFile& f, const print::Scheme& sc, const SummaryRequest& r, const std::vector<ProductRow>& rows) {
    f.line(sc.waski() + u"Zestawienie sprzedazy (ilosciowo-wartosciowe) na dzien: "_s + dateText(base::workingDate()));
    f.line(QString(53, u'='));
    f.line(contractorLine(r));
    f.line(periodLine(r.od, r.do_));
    f.line();
    f.line(r.byMass ? u"wg dokumentów: FAKTURA VAT  (w przeliczeniu na jednostkę masy)"_s : u"wg dokumentów: FAKTURA VAT"_s);
    f.line();
    const QString rule = u"+"_s + QString(85, u'=') + u"+"_s;
    f.line(rule);
    f.line(u"|Typ dok.|Kod wyr.| Nazwa  wyrobu                            |  Wydano  | Wart. Netto |"_s);
    f.line(rule);
    double quantity = 0;
    // Adding whole ten-thousandths avoids float drift. For example, 0.1 + 0.2 becomes 1000 + 2000
    // = 3000, which prints as 0.30.
    qint64 value = 0;  // fixed point, four decimals
    for (const ProductRow& p : rows) {
        // The quantity is rounded to a whole number, halves to the even neighbour.
        const double q = std::nearbyint(p.issued) * factorOf(p, r.byMass);
        // The total adds the quantities as printed, after rounding and scaling.
        quantity += q;
        value += std::llround(p.issueValue * 10000);
        f.line(u"|"_s + padded(p.kind, 8) + u"|"_s + padded(p.code, 8) + u"| "_s + padded(p.name.left(40), 40) + u" | "_s +
               right(general(q), 8) + u" | "_s + formatNumber(p.issueValue, 11, 2) + u" |"_s);
    }
    f.line(rule);
    // The whole totals text is placed in an 85-character field before the closing bar.
    f.line(right(u"        | RAZEM: "_s + formatNumber(quantity, 10, 2) + u" |"_s + formatNumber(static_cast<double>(value) / 10000.0, 12, 2), 85) + u" |"_s);
    f.line(QString(52, u' ') + u"+"_s + QString(33, u'=') + u"+"_s);
    f.line();
    f.line(u"Koniec wydruku !"_s);
}

// Sums rows by code and name, ordered by name.
std::vector<ProductRow> summed(const std::vector<ProductRow>& rows) {
    std::map<std::pair<QString, QString>, ProductRow> m;
    for (const ProductRow& r : rows) {
        ProductRow& s = m[{r.name, r.code}];
        s.code = r.code;
        s.name = r.name;
        s.issued += r.issued;
        s.returned += r.returned;
        s.issueValue += r.issueValue;
        s.returnValue += r.returnValue;
    }
    std::vector<ProductRow> out;
    for (auto& [k, r] : m) out.push_back(r);
    return out;
}

}  // namespace

// Notes are valued at cena_n and releases at cena_b; invoices are kept apart by kind. A value
// outside the three cases returns no rows.
std::vector<ProductRow> summaryRows(const SummaryRequest& r) {
    switch (r.source) {
    case SummarySource::Notes: return documentRows(r.source, u"cena_n"_s, r.od, r.do_, r.contractor, r.products);
    case SummarySource::Releases: return documentRows(r.source, u"cena_b"_s, r.od, r.do_, r.contractor, r.products);
    case SummarySource::Invoices: return invoiceRows(r.od, r.do_, r.contractor, r.products, true);
    }
    return {};
}

print::Producer summaryProducer(const SummaryRequest& r) {
    return [r](const print::PrintJob& job) {
        const std::vector<ProductRow> rows = summaryRows(r);
        print::TextFile f(job.path);
        // Invoices use their own layout. For the other sources byMass also selects the quantity
        // totals line.
        if (r.source == SummarySource::Invoices) {
            writeInvoiceSummary(f, job.scheme, r, rows);
        } else {
            f.line(job.scheme.waski() + u"Zestawienie wydania i zwrotow pieczywa na dzien: "_s + dateText(base::workingDate()));
            if (r.source == SummarySource::Releases)
                f.line(r.byMass ? u"wg dokumentów: WYDANIE WEWNETRZNE  (wg cen BRUTTO ! ...w przeliczeniu na jednostkę masy)"_s
                                : u"wg dokumentów: WYDANIE WEWNETRZNE  (wg cen BRUTTO !)"_s);
            else
                f.line(r.byMass ? u"wg dokumentów: DOWODY DOSTAW (w przeliczeniu na jednostkę masy)"_s : u"wg dokumentów: DOWODY DOSTAW"_s);
            f.line(QString(53, u'='));
            f.line(contractorLine(r));
            f.line(periodLine(r.od, r.do_));
            writeQuantityTable(f, rows, r.byMass, r.byMass);
        }
        f.close();
    };
}

// Has no contractor or product filter. Notes and releases are both valued at cena_b. Otherwise the
// invoice rows, merged across kinds, are joined by releases at cena_j.
std::vector<ProductRow> summedRows(SummedKind kind, const QDate& od, const QDate& to) {
    std::vector<ProductRow> rows;
    if (kind == SummedKind::NotesAndReleases) {
        rows = documentRows(SummarySource::Notes, u"cena_b"_s, od, to, 0, {});
        for (const ProductRow& r : documentRows(SummarySource::Releases, u"cena_b"_s, od, to, 0, {})) rows.push_back(r);
    } else {
        rows = invoiceRows(od, to, 0, {}, false);
        for (const ProductRow& r : documentRows(SummarySource::Releases, u"cena_j"_s, od, to, 0, {})) rows.push_back(r);
    }
    // The catalogue name of each code (empty for a code the catalogue does not hold); the invoice
    // summary values at the catalogue price where it is above 0.
    std::map<QString, std::pair<QString, double>> catalogue;
    for (ProductRow& r : rows) {
        // Caches one catalogue lookup per code, so a code repeated across sources is queried once.
        auto it = catalogue.find(r.code);
        if (it == catalogue.end()) {
            QSqlQuery q = store::exec(u"SELECT nazwa, cena_sp FROM tarn.towary WHERE indeks = :i ORDER BY id_w LIMIT 1"_s,
                                      {{u":i"_s, r.code}});
            it = catalogue.emplace(r.code, q.next() ? std::pair{q.value(0).toString(), q.value(1).toDouble()}
                                                    : std::pair{QString(), 0.0})
                     .first;
        }
        // Replaces the row's name with the catalogue name, or with an empty one. Codes missing
        // from the catalogue stay separate, because summed keys on the code as well.
        r.name = it->second.first;
        const double cenaSp = it->second.second;
        // Revalues release rows as well as invoice rows: cena_sp 1.25 with 3 issued gives 3.75.
        // When cena_sp is 0 or below, the values from the source stay.
        if (kind == SummedKind::InvoicesAndReleases && cenaSp > 0) {
            r.issueValue = base::Zaokraglij(cenaSp * r.issued, 2);
            r.returnValue = base::Zaokraglij(cenaSp * r.returned, 2);
        }
    }
    // Merges the same code from both sources into one row.
    return summed(rows);
}

// Passes no mass option, so quantities are unscaled and only value totals are printed.
print::Producer summedProducer(SummedKind kind, const QDate& od, const QDate& to) {
    return [kind, od, to](const print::PrintJob& job) {
        const std::vector<ProductRow> rows = summedRows(kind, od, to);
        print::TextFile f(job.path);
        f.line(job.scheme.waski() + u"Zestawienie wydania i zwrotow pieczywa na dzien: "_s + dateText(base::workingDate()));
        f.line(kind == SummedKind::NotesAndReleases
                   ? u"...sumarycznie wg dokumentów: DOWODY DOSTAW + WYDANIA WEWNĘTRZNE   --->>>  (wydruk w cenach BRUTTO)"_s
                   : u"...sumarycznie wg dokumentów: Faktury VAT + WYDANIA WEWNĘTRZNE   --->>>  (wydruk w cenach NETTO)"_s);
        f.line(QString(53, u'='));
        f.line(periodLine(od, to));
        writeQuantityTable(f, rows, false, false);
        f.close();
    };
}

}  // namespace reports
