/*
 * Keeps standing orders in nine tables of one layout, one per OrderSet (weekly, weekend and one
 * per weekday), with rows per contractor and product. Contractor-level values (routes t1 to t6,
 * acceptance akc, dd) sit on every row of the contractor. Readers take them from the contractor's
 * first row by id_w, and writers set them on all its rows. Every table name passes tableOf, which
 * refuses names outside orderSets() before they enter SQL text. Multi-row additions and set copies
 * run in one store::Transaction.
 */
#include "orders/standing_orders.h"

#include "base/run_state.h"
#include "base/system_of_work.h"
#include "store/collation.h"
#include "base/config.h"
#include "store/connection.h"
#include "store/sql.h"
#include "store/transaction.h"

#include <QSet>
#include <QSqlQuery>

using namespace Qt::StringLiterals;

namespace orders {

using store::exec;
using store::scalar;

namespace {

QString p(const char* name) { return QString::fromLatin1(name); }

// The table of a set, checked against the nine order tables: only those names ever reach SQL text.
QString tableOf(const OrderSet& set) {
    // An unknown name throws store::DbError naming the table, before any statement is built.
    if (!orderSetOfTable(set.table)) throw store::DbError(u"Nieznana tabela zamówień: "_s + set.table);
    return u"tarn."_s + set.table;
}

// ilosc is course 1 and k2 to k6 are courses 2 to 6, paired position by position with t1 to t6 of
// kRoutes.
const QString kQuantities = u"ilosc, k2, k3, k4, k5, k6"_s;
const QString kRoutes = u"t1, t2, t3, t4, t5, t6"_s;
// The position order here must match copyOrderSet's select list: lp, nr_kontrah, nr_towaru,
// quantities, routes, akc, dd.
const QString kAllColumns = u"lp, nr_kontrah, nr_towaru, ilosc, k2, k3, k4, k5, k6, t1, t2, t3, t4, t5, t6, akc, dd"_s;

QString productOrder(bool byName) {
    // nr_towaru breaks ties between equal names or codes.
    return u" ORDER BY %1, o.nr_towaru"_s.arg(store::orderByName(byName ? u"t.nazwa"_s : u"t.tkod"_s));
}

QVariantMap byContractor(qint64 k) { return {{p(":k"), k}}; }

// The column positions follow the select lists of contractorQuery and contractorOrder: 0
// nr_kontrah, 1 akc, 2 to 6 contractor data, 7 to 12 t1 to t6, 13 dd.
ContractorOrder readContractor(const QSqlQuery& q) {
    ContractorOrder c;
    c.numer = q.value(0).toLongLong();
    c.akc = q.value(1).toString();
    c.kkod = q.value(2).toString();
    c.nazwa1 = q.value(3).toString();
    c.nazwa2 = q.value(4).toString();
    c.nazwa3 = q.value(5).toString();
    c.wlasny = q.value(6).toInt();
    for (int i = 0; i < 6; ++i) c.trasy[static_cast<size_t>(i)] = q.value(7 + i).toInt();
    c.dd = q.value(13).toString();
    return c;
}

}  // namespace

// ---- order sets ------------------------------------------------------------------------------

const std::vector<OrderSet>& orderSets() {
    static const std::vector<OrderSet> sets = [] {
        // The weekly set stands first because orderSetInUse falls back to front().
        std::vector<OrderSet> s{{u"zamowienia"_s, u"TYGODNIOWE"_s, 0},
                                {u"zamow_week"_s, u"WEEKEND`OWE"_s, 1}};
        // Monday ... Sunday: 2 January 2023 was a Monday.
        for (int i = 0; i < 7; ++i) {
            const base::Weekday w = base::weekdayOf(QDate(2023, 1, 2).addDays(i));
            s.push_back({w.table, w.name, w.orderListKind});
        }
        return s;
    }();
    return sets;
}

std::optional<OrderSet> orderSetOfTable(const QString& table) {
    for (const OrderSet& s : orderSets())
        if (s.table == table) return s;
    return std::nullopt;
}

std::optional<OrderSet> orderSetOfKind(int kind) {
    for (const OrderSet& s : orderSets())
        if (s.kind == kind) return s;
    return std::nullopt;
}

OrderSet orderSetInUse(const base::RunState& state) {
    // A table name from the run state that is no order table falls back to the weekly set.
    if (const auto s = orderSetOfTable(state.tabelaZamowien)) return *s;
    return orderSets().front();
}

// ---- the order screen ------------------------------------------------------------------------

ListQuery contractorQuery(const OrderSet& set, const OrderFilter& filter) {
    const QString t = tableOf(set);
    // One text for every filter: a filter that is blank is switched off by its flag, so a list
    // re-runs the same statement with new values as the user types.
    ListQuery q;
    q.sql = u"SELECT o.nr_kontrah, o.akc, k.kkod, k.nazwa1, k.nazwa2, k.nazwa3, k.wlasny, "
                "o.t1, o.t2, o.t3, o.t4, o.t5, o.t6, o.dd "
                "FROM %1 o JOIN tarn.kontrah k ON k.numer = o.nr_kontrah "
                "WHERE o.id_w IN (SELECT MIN(id_w) FROM %1 GROUP BY nr_kontrah) "
                "AND (:by_route = 0 OR :trasa IN (o.t1, o.t2, o.t3, o.t4, o.t5, o.t6)) "
                "AND (:by_code = 0 OR UPPER(k.kkod) LIKE :kkod ESCAPE '\\') "
                "AND (:by_product = 0 OR EXISTS (SELECT 1 FROM %1 l JOIN tarn.towary w ON w.indeks = l.nr_towaru "
                "WHERE l.nr_kontrah = o.nr_kontrah AND UPPER(w.tkod) LIKE :tkod ESCAPE '\\')) "
                "ORDER BY o.nr_kontrah"_s
                .arg(t);
    q.params = contractorParams(filter);
    return q;
}

QVariantMap contractorParams(const OrderFilter& filter) {
    const QString trasa = filter.trasa.trimmed();
    const QString kkod = filter.kontrahent.trimmed().toUpper();
    const QString tkod = filter.wyrob.trimmed().toUpper();
    bool ok = false;
    // " 12 " filters route 12 in any of the six courses; "12a" sets by_route to 1 with trasa -1.
    const int route = trasa.toInt(&ok);
    return {{p(":by_route"), trasa.isEmpty() ? 0 : 1},
            {p(":trasa"), ok ? route : -1},  // a route filter that is no number matches nothing
            {p(":by_code"), kkod.isEmpty() ? 0 : 1},
            {p(":kkod"), store::containsPattern(kkod)},
            {p(":by_product"), tkod.isEmpty() ? 0 : 1},
            {p(":tkod"), store::containsPattern(tkod)}};
}

ListQuery productQuery(const OrderSet& set, qint64 contractor, bool byName) {
    // LEFT JOIN: a line whose product is missing from towary still shows, with empty code and
    // name.
    return {u"SELECT o.nr_towaru, t.tkod, t.nazwa, o.ilosc, o.k2, o.k3, o.k4, o.k5, o.k6 "
                           "FROM %1 o LEFT JOIN tarn.towary t ON t.indeks = o.nr_towaru WHERE o.nr_kontrah = :k"_s
                    .arg(tableOf(set)) +
                productOrder(byName),
            byContractor(contractor)};
}

ListQuery contractorLinesQuery(const OrderSet& set, qint64 contractor, bool byName) {
    // Inner join, unlike productQuery: lines whose product is missing from towary are left out.
    return {u"SELECT o.nr_towaru, t.tkod, t.nazwa, o.ilosc, o.k2, o.k3, o.k4, o.k5, o.k6 "
                           "FROM %1 o JOIN tarn.towary t ON t.indeks = o.nr_towaru WHERE o.nr_kontrah = :k"_s
                    .arg(tableOf(set)) +
                productOrder(byName),
            byContractor(contractor)};
}

bool sortByName() { return base::readKonfig().flag(u"sortekran"_s); }

std::vector<ContractorOrder> listContractors(const OrderSet& set, const OrderFilter& filter) {
    const ListQuery lq = contractorQuery(set, filter);
    QSqlQuery q = exec(lq.sql, lq.params);
    std::vector<ContractorOrder> out;
    while (q.next()) out.push_back(readContractor(q));
    return out;
}

std::optional<ContractorInfo> contractorInfo(qint64 numer) {
    // If the number appears on more than one row, the row first stored is taken.
    QSqlQuery q = exec(u"SELECT numer, kkod, nazwa1, nazwa2, nazwa3, wlasny FROM tarn.kontrah "
                                      "WHERE numer = :k ORDER BY id_w LIMIT 1"_s,
                       byContractor(numer));
    if (!q.next()) return std::nullopt;
    ContractorInfo c;
    c.numer = q.value(0).toLongLong();
    c.kkod = q.value(1).toString();
    c.nazwa1 = q.value(2).toString();
    c.nazwa2 = q.value(3).toString();
    c.nazwa3 = q.value(4).toString();
    c.wlasny = q.value(5).toInt();
    return c;
}

std::optional<ContractorOrder> contractorOrder(const OrderSet& set, qint64 contractor) {
    // LEFT JOIN: an order of a contractor missing from kontrah still loads, with empty code and
    // names.
    QSqlQuery q = exec(u"SELECT o.nr_kontrah, o.akc, k.kkod, k.nazwa1, k.nazwa2, k.nazwa3, k.wlasny, "
                                      "o.t1, o.t2, o.t3, o.t4, o.t5, o.t6, o.dd "
                                      "FROM %1 o LEFT JOIN tarn.kontrah k ON k.numer = o.nr_kontrah "
                                      "WHERE o.nr_kontrah = :k ORDER BY o.id_w LIMIT 1"_s
                           .arg(tableOf(set)),
                       byContractor(contractor));
    if (!q.next()) return std::nullopt;
    return readContractor(q);
}

QString contractorPickSql() {
    return u"SELECT numer, kkod, nazwa1, nazwa2, nazwa3, wlasny FROM tarn.kontrah ORDER BY kkod, numer"_s;
}

bool hasOrder(const OrderSet& set, qint64 contractor) {
    return scalar(u"SELECT 1 FROM %1 WHERE nr_kontrah = :k LIMIT 1"_s.arg(tableOf(set)),
                  byContractor(contractor))
        .isValid();
}

bool toggleAcceptance(const OrderSet& set, qint64 contractor) {
    store::Transaction tx;
    // The current state comes from the first row, and the update below writes it to every row of
    // the contractor, so rows that disagreed become equal.
    const auto c = contractorOrder(set, contractor);
    if (!c) return false;
    const bool accept = !c->accepted();
    exec(u"UPDATE %1 SET akc = :akc WHERE nr_kontrah = :k"_s.arg(tableOf(set)),
         {{p(":akc"), accept ? u"T"_s : QString(QLatin1String(""))}, {p(":k"), contractor}});
    tx.commit();
    return accept;
}

void clearAcceptance(const OrderSet& set) {
    exec(u"UPDATE %1 SET akc = ''"_s.arg(tableOf(set)));
}

// ---- one contractor's order ----------------------------------------------------------------

ProductNames productNames(const QString& indeks) {
    // A product not in towary gives empty names.
    QSqlQuery q = exec(u"SELECT tkod, nazwa FROM tarn.towary WHERE indeks = :i ORDER BY id_w LIMIT 1"_s, {{p(":i"), indeks}});
    if (!q.next()) return {};
    return {q.value(0).toString(), q.value(1).toString()};
}

// If the product appears more than once for the contractor, the row first stored is read.
std::optional<OrderLine> loadLine(const OrderSet& set, qint64 contractor, const QString& nrTowaru) {
    QSqlQuery q = exec(u"SELECT nr_towaru, %1 FROM %2 WHERE nr_kontrah = :k AND nr_towaru = :t "
                                      "ORDER BY id_w LIMIT 1"_s
                           .arg(kQuantities, tableOf(set)),
                       {{p(":k"), contractor}, {p(":t"), nrTowaru}});
    if (!q.next()) return std::nullopt;
    OrderLine l;
    l.nrTowaru = q.value(0).toString();
    for (int i = 0; i < 6; ++i) l.ilosc[static_cast<size_t>(i)] = q.value(1 + i).toDouble();
    return l;
}

void addLine(const OrderSet& set, qint64 contractor, const OrderLine& line) { addLines(set, contractor, {line}); }

void addLines(const OrderSet& set, qint64 contractor, const std::vector<OrderLine>& lines) {
    const QString t = tableOf(set);
    store::Transaction tx;
    // The contractor's rows: the products on the order, and the contractor-level values of the
    // first row, which every new row takes (routes 0, not accepted, no document kind without rows).
    QSqlQuery rows = exec(u"SELECT nr_towaru, akc, dd, %1 FROM %2 WHERE nr_kontrah = :k ORDER BY id_w"_s
                              .arg(kRoutes, t),
                          byContractor(contractor));
    QSet<QString> onOrder;
    // values: 0 akc, 1 dd, 2 to 7 the routes. A contractor without rows keeps the defaults of
    // empty text and route 0.
    QVariantList values(9, QVariant(0));
    values[0] = values[1] = QString(QLatin1String(""));
    // Every row records its product; only the first row supplies the contractor-level values.
    for (bool first = true; rows.next(); first = false) {
        onOrder.insert(rows.value(0).toString());
        if (!first) continue;
        values[0] = rows.value(1).toString();
        values[1] = rows.value(2).toString();
        for (int i = 0; i < 6; ++i) values[2 + i] = rows.value(3 + i).toInt();
    }
    for (const OrderLine& line : lines) {
        // All lines are checked before any insert, so a product already on the order, or given
        // twice in the batch, refuses the whole batch with nothing written.
        if (onOrder.contains(line.nrTowaru)) throw store::Refusal(QString::fromUtf8(kMsgPozycjaIstnieje));
        onOrder.insert(line.nrTowaru);
    }
    // Prepared once: the contractor-level values stay bound, each line binds its product and quantities.
    static const std::array<QString, 6> quantity{u":q1"_s, u":q2"_s, u":q3"_s,
                                                 u":q4"_s, u":q5"_s, u":q6"_s};
    const QString sql = u"INSERT INTO %1 (nr_kontrah, nr_towaru, %2, %3, akc, dd) "
                                       "VALUES (:k, :t, :q1, :q2, :q3, :q4, :q5, :q6, :r1, :r2, :r3, :r4, :r5, :r6, :akc, :dd)"_s
                            .arg(t, kQuantities, kRoutes);
    // The contractor-level values are bound once; each line rebinds only :t and :q1 to :q6 before
    // executing.
    QSqlQuery insert = store::prepare(sql);
    insert.bindValue(p(":k"), contractor);
    insert.bindValue(p(":akc"), values[0]);
    insert.bindValue(p(":dd"), values[1]);
    for (int i = 0; i < 6; ++i) insert.bindValue(u":r%1"_s.arg(i + 1), values[2 + i]);
    for (const OrderLine& line : lines) {
        insert.bindValue(p(":t"), line.nrTowaru);
        for (size_t i = 0; i < 6; ++i) insert.bindValue(quantity[i], line.ilosc[i]);
        // A failed insert goes to store::raise with its SQL text, before the commit.
        if (!insert.exec()) store::raise(insert, sql);
    }
    tx.commit();
}

// Only quantities change, on every row of that product; routes, akc and dd stay as they are.
void changeLine(const OrderSet& set, qint64 contractor, const OrderLine& line) {
    QVariantMap v{{p(":k"), contractor}, {p(":t"), line.nrTowaru}};
    for (int i = 0; i < 6; ++i) v.insert(u":q%1"_s.arg(i + 1), line.ilosc[static_cast<size_t>(i)]);
    exec(u"UPDATE %1 SET ilosc = :q1, k2 = :q2, k3 = :q3, k4 = :q4, k5 = :q5, k6 = :q6 "
                        "WHERE nr_kontrah = :k AND nr_towaru = :t"_s
             .arg(tableOf(set)),
         v);
}

void deleteLine(const OrderSet& set, qint64 contractor, const QString& nrTowaru) {
    exec(u"DELETE FROM %1 WHERE nr_kontrah = :k AND nr_towaru = :t"_s.arg(tableOf(set)),
         {{p(":k"), contractor}, {p(":t"), nrTowaru}});
}

void deleteAllLines(const OrderSet& set, qint64 contractor) {
    exec(u"DELETE FROM %1 WHERE nr_kontrah = :k"_s.arg(tableOf(set)), byContractor(contractor));
}

// Routes and dd are written to every row of the contractor, so the first row, which readers use,
// matches the rest.
void saveContractorValues(const OrderSet& set, qint64 contractor, const std::array<int, 6>& trasy, const QString& dd) {
    QVariantMap v{{p(":k"), contractor}, {p(":dd"), dd}};
    for (int i = 0; i < 6; ++i) v.insert(u":r%1"_s.arg(i + 1), trasy[static_cast<size_t>(i)]);
    exec(u"UPDATE %1 SET t1 = :r1, t2 = :r2, t3 = :r3, t4 = :r4, t5 = :r5, t6 = :r6, dd = :dd "
                        "WHERE nr_kontrah = :k"_s
             .arg(tableOf(set)),
         v);
}

// Upper-cased first two characters: "ab-1" gives "AB", and a shorter text stays as it is.
QString documentKindOf(const QString& typ) { return typ.left(2).toUpper(); }

// ---- copying order sets --------------------------------------------------------------------

bool sameOrderSet(const QString& sourceLabel, const QString& targetLabel) {
    // Labels compare ignoring case, so "Tygodniowe" and "TYGODNIOWE" are the same set.
    return sourceLabel.toUpper() == targetLabel.toUpper();
}

void copyOrderSet(const OrderSet& source, const OrderSet& target, bool accept) {
    // The refusal comes before any table name is checked or any row written.
    if (sameOrderSet(source.label, target.label)) throw store::Refusal(QString::fromUtf8(kMsgTakieSame));
    const QString from = tableOf(source);
    const QString to = tableOf(target);
    store::Transaction tx;
    // The target is emptied and refilled in one transaction. Every copied row gets akc "T" or
    // empty text and an empty dd, whatever the source held.
    exec(u"DELETE FROM %1"_s.arg(to));
    exec(u"INSERT INTO %1 (%2) SELECT lp, nr_kontrah, nr_towaru, %3, %4, :akc, '' FROM %5 ORDER BY id_w"_s
             .arg(to, kAllColumns, kQuantities, kRoutes, from),
         {{p(":akc"), accept ? u"T"_s : QString(QLatin1String(""))}});
    tx.commit();
}

}  // namespace orders
