/*
 * Reads demand rows for a new production order from standing orders, delivery notes, invoices or
 * internal releases, each with one SQL query run through demand(). The schema is spliced into the
 * query text, while dates and the shift are bound as parameters. Rows come back in document and
 * line order, so one product can appear many times; gatherLines sums them later.
 */
#include "production/imports.h"

#include "base/config.h"
#include "store/connection.h"

#include <QSqlQuery>

using namespace Qt::StringLiterals;

namespace production {

namespace {

// Column 0 is always read as the product index and column 1 as the quantity, so every query must
// select them in that order.
std::vector<DemandRow> demand(const QString& sql, const QVariantMap& params) {
    std::vector<DemandRow> out;
    QSqlQuery q = store::exec(sql, params);
    while (q.next()) out.push_back({q.value(0).toString(), q.value(1).toDouble()});
    return out;
}

QString iso(const QDate& d) { return d.toString(Qt::ISODate); }

}  // namespace

ImportSettings importSettings() {
    const base::Konfig k = base::readKonfig();
    ImportSettings s;
    // The keys count courses from 1, so array slot 0 holds kz1.
    for (int c = 0; c < 6; ++c) s.kz[std::size_t(c)] = k.number(u"kz%1"_s.arg(c + 1));
    s.trasy = k.flag(u"trasy"_s);
    return s;
}

std::vector<DemandRow> fromStandingOrders(const orders::OrderSet& set, int zmiana, const ImportSettings& s,
                                          const QString& schema) {
    std::vector<DemandRow> out;
    for (int c = 1; c <= 6; ++c) {
        // Only courses of the requested shift are read: with kz1 = 1 and kz2 = 2, shift 2 reads
        // the k2 column alone.
        if (s.kz[std::size_t(c - 1)] != zmiana) continue;
        // Column and table names are fixed words of the order tables, never user text.
        const QString qty = c == 1 ? u"ilosc"_s : u"k%1"_s.arg(c);
        const QString route = s.trasy ? u" AND t%1 > 0"_s.arg(c) : QString();
        const auto rows = demand(u"SELECT nr_towaru, %1 FROM %2.%3 WHERE %1 > 0 AND akc = 'T'%4 ORDER BY id_w"_s.arg(
                                     qty, schema, set.table, route),
                                 {});
        out.insert(out.end(), rows.begin(), rows.end());
    }
    return out;
}

std::vector<DemandRow> fromDeliveryNotes(const QDate& day, int zmiana, const ImportSettings& s, const QString& schema) {
    const QString onRoute =
        s.trasy ? u" AND d.trasa IN (SELECT r.numer FROM %1.trasy r WHERE r.data = :day AND r.zmiana = :zmiana)"_s.arg(schema)
                : QString();
    QVariantMap params{{u"day"_s, iso(day)}};
    // The shift is bound only when routes are in use, because only then does the query contain
    // :zmiana.
    if (s.trasy) params.insert(u"zmiana"_s, zmiana);
    return demand(u"SELECT l.nr_wyrobu, l.ilosc FROM %1.poz_dowod l JOIN %1.dok_dowod d ON d.numer = l.nr_dowodu "
                  "WHERE d.data = :day AND COALESCE(d.zatwierdz, 0) = 0%2 ORDER BY d.numer, l.id_w"_s.arg(schema, onRoute),
                  params);
}

std::vector<DemandRow> fromInvoices(const QDate& from, const QDate& to, const QString& schema) {
    // Joining on korekta as well keeps a correction's lines off an invoice that shares its number;
    // both period ends are inclusive.
    return demand(u"SELECT l.nr_towar, l.ilosc FROM %1.poz_fakt l "
                  "JOIN %1.dok_fakt d ON d.numer = l.nr_fa AND d.korekta = l.korekta "
                  "WHERE d.data_w >= :od AND d.data_w <= :do ORDER BY d.numer, l.id_w"_s.arg(schema),
                  {{u"od"_s, iso(from)}, {u"do"_s, iso(to)}});
}

std::vector<DemandRow> fromReleases(const QDate& from, const QDate& to, const QString& schema) {
    return demand(u"SELECT l.indeks_w, l.ilosc_w FROM %1.poz_ww l JOIN %1.dok_ww d ON d.numer = l.numer_d "
                  "WHERE d.data_w >= :od AND d.data_w <= :do ORDER BY d.numer, l.id_w"_s.arg(schema),
                  {{u"od"_s, iso(from)}, {u"do"_s, iso(to)}});
}

}  // namespace production
