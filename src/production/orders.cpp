/*
 * Stores production orders in tarn.dok_prd and their lines in tarn.poz_prd, and builds a new
 * order's lines and semi-product proposal. Every change to a stored order opens a
 * store::Transaction, re-reads the header through openOrder, which throws store::Refusal when the
 * order is gone or closed, and commits only after its writes. A refusal therefore leaves the
 * transaction uncommitted. A new order goes through NewOrder::addImport, which regathers lines
 * from every demand row, and then saveNewOrder, which validates, draws numbers and writes both
 * orders. The production-line markers run outside any transaction.
 */
#include "production/orders.h"

#include "base/helpers.h"
#include "base/numbering.h"
#include "recipes/rules.h"
#include "store/connection.h"
#include "store/errors.h"
#include "store/transaction.h"

#include <QSqlQuery>
#include <map>

using namespace Qt::StringLiterals;

namespace production {

namespace {

QString tr8(const char* text) { return QString::fromUtf8(text); }

// Columns are read by position, so loadOrder's SELECT must keep this order. The date is parsed
// from ISO text; any other text gives an invalid QDate.
OrderHeader headerFrom(const QSqlQuery& q) {
    OrderHeader h;
    h.numer = q.value(0).toLongLong();
    h.ident = q.value(1).toString();
    h.rok = q.value(2).toInt();
    h.data = QDate::fromString(q.value(3).toString(), Qt::ISODate);
    h.czas = q.value(4).toString();
    h.stany = q.value(5).toString();
    h.zmiana = q.value(6).toInt();
    h.wyslano = q.value(7).toInt();
    h.odebrano = q.value(8).toInt();
    return h;
}

// The order as it is now, inside the caller's transaction; refused when it is gone or closed.
OrderHeader openOrder(qint64 numer, const char* closedMessage) {
    const std::optional<OrderHeader> h = loadOrder(numer);
    if (!h) throw store::Refusal(tr8(kMsgBrakZlecenia));
    // closed() counts any non-blank stany, not only TAK, so such an order is refused too.
    if (h->closed()) throw store::Refusal(paragraphs(kMsgJuzZaktualizowane, closedMessage));
    return *h;
}

void insertHeader(const OrderHeader& h) {
    // A new header is always written open, with stany empty and wyslano and odebrano 0, whatever h
    // holds for them; ident comes from h, so a main order's ident stays empty.
    store::exec(u"INSERT INTO tarn.dok_prd (ident, numer, rok, data, czas, stany, zmiana, wyslano, odebrano) "
                "VALUES (:ident, :numer, :rok, :data, :czas, '', :zmiana, 0, 0)"_s,
                {{u"ident"_s, h.ident},
                 {u"numer"_s, h.numer},
                 {u"rok"_s, h.rok},
                 {u"data"_s, h.data.toString(Qt::ISODate)},
                 {u"czas"_s, h.czas},
                 {u"zmiana"_s, h.zmiana}});
}

qint64 insertLine(qint64 numer, const QString& indeks, const QString& tkod, const QString& nazwa, double ilosc) {
    QSqlQuery q = store::exec(
        u"INSERT INTO tarn.poz_prd (nr_dok, indeks, tkod, nzw_towar, ilosc) VALUES (:n, :indeks, :tkod, :nazwa, :ilosc)"_s,
        {{u"n"_s, numer}, {u"indeks"_s, indeks}, {u"tkod"_s, tkod}, {u"nazwa"_s, nazwa}, {u"ilosc"_s, ilosc}});
    return q.lastInsertId().toLongLong();
}

void refuseNegative(double ilosc) {
    // Zero passes; only quantities below zero are refused, with the field name ilosc attached.
    if (ilosc < 0) throw store::Refusal(tr8(kMsgZlaIlosc), u"ilosc"_s);
}

}  // namespace

QString paragraphs(const char* first, const char* second) { return tr8(first) + u"\n\n"_s + tr8(second); }

QString shiftName(int zmiana) {
    switch (zmiana) {
    case 1: return u"Poranna"_s;
    case 2: return u"Popołudniowa"_s;
    case 3: return u"Nocna"_s;
    default: return {};
    }
}

QString semiProductIdent(qint64 parent) { return u"ZP nr: "_s + QString::number(parent); }

// ---- stored orders ------------------------------------------------------------------------------

std::optional<OrderHeader> loadOrder(qint64 numer) {
    QSqlQuery q = store::exec(u"SELECT numer, ident, rok, data, czas, stany, zmiana, wyslano, odebrano "
                              "FROM tarn.dok_prd WHERE numer = :n ORDER BY id_w"_s,
                              {{u"n"_s, numer}});
    // When several headers share one numer, the one with the lowest id_w is used; no row gives
    // nullopt, which openOrder turns into a refusal.
    if (!q.next()) return std::nullopt;
    return headerFrom(q);
}

std::vector<StoredLine> loadLines(qint64 numer) {
    std::vector<StoredLine> out;
    QSqlQuery q = store::exec(orderLinesSql(), {{u"numer"_s, numer}});
    while (q.next())
        out.push_back({q.value(0).toLongLong(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
                       q.value(4).toDouble()});
    return out;
}

QString orderListSql() {
    return u"SELECT ident, numer, rok, zmiana, data, czas, stany FROM tarn.dok_prd ORDER BY numer DESC, id_w DESC"_s;
}

QString orderLinesSql() {
    return u"SELECT id_w, indeks, tkod, nzw_towar, ilosc FROM tarn.poz_prd WHERE nr_dok = :numer ORDER BY id_w"_s;
}

void deleteOrder(qint64 numer) {
    store::Transaction tx;
    // Called only for its refusal, so the returned header is ignored.
    openOrder(numer, kMsgBrakUsuniecia);
    store::exec(u"DELETE FROM tarn.poz_prd WHERE nr_dok = :n"_s, {{u"n"_s, numer}});
    store::exec(u"DELETE FROM tarn.dok_prd WHERE numer = :n"_s, {{u"n"_s, numer}});
    tx.commit();
}

qint64 addLine(qint64 numer, const StoredLine& line) {
    // Both checks run before the transaction opens, so a bad line never reaches the database; an
    // index of only whitespace counts as no product.
    if (line.indeks.trimmed().isEmpty()) throw store::Refusal(tr8(kMsgWybierzWyrob), u"indeks"_s);
    refuseNegative(line.ilosc);
    store::Transaction tx;
    openOrder(numer, kMsgBrakDodania);
    const qint64 key = insertLine(numer, line.indeks, line.tkod, line.nzw_towar, line.ilosc);
    tx.commit();
    return key;
}

void changeLine(qint64 numer, qint64 rowKey, double ilosc) {
    refuseNegative(ilosc);
    store::Transaction tx;
    openOrder(numer, kMsgBrakEdycji);
    // Matching nr_dok as well as id_w means a row key from another order changes nothing; when no
    // row matches, no error is raised.
    store::exec(u"UPDATE tarn.poz_prd SET ilosc = :ilosc WHERE id_w = :k AND nr_dok = :n"_s,
                {{u"ilosc"_s, ilosc}, {u"k"_s, rowKey}, {u"n"_s, numer}});
    tx.commit();
}

void deleteLine(qint64 numer, qint64 rowKey) {
    store::Transaction tx;
    openOrder(numer, kMsgBrakEdycji);
    store::exec(u"DELETE FROM tarn.poz_prd WHERE id_w = :k AND nr_dok = :n"_s, {{u"k"_s, rowKey}, {u"n"_s, numer}});
    tx.commit();
}

// ---- the new order ------------------------------------------------------------------------------

// Only finished goods and semi-products (and products the table does not know) are gathered:
// goods for resale, packaging and raw materials are not produced.
std::vector<EntryLine> gatherLines(const std::vector<DemandRow>& demand, const QString& schema) {
    std::map<QString, double> sums;
    for (const DemandRow& d : demand)
        if (d.ilosc > 0 && !d.indeks.trimmed().isEmpty()) sums[d.indeks] += d.ilosc;
    std::vector<EntryLine> out;
    if (sums.empty()) return out;
    // The schema is "tarn" or the fixed alias of an attached company, never user text.
    QSqlQuery product =
        store::prepare(u"SELECT tkod, nazwa, rodzaj FROM %1.towary WHERE indeks = :indeks ORDER BY id_w"_s.arg(schema));
    for (const auto& [indeks, ilosc] : sums) {
        EntryLine l{indeks, {}, {}, base::roundText(ilosc, 4)};
        store::run(product, {{u"indeks"_s, indeks}});
        bool made = true;
        // A product missing from the table keeps made true, and its code and name stay empty.
        if (product.next()) {
            l.tkod = product.value(0).toString();
            l.nazwa = product.value(1).toString();
            // Goods for resale, packaging and raw materials ordered by the shops are bought, not
            // baked: they stay out of the production order (they would only sit in it without a
            // recipe, under an empty dough).
            const QString rodzaj = product.value(2).toString().trimmed().toUpper();
            made = rodzaj.isEmpty() || rodzaj == u"G"_s || rodzaj == u"P"_s;
        }
        // Releases the result so the same prepared query can run for the next index.
        product.finish();
        if (made) out.push_back(l);
    }
    return out;
}

std::vector<SemiProductNeed> semiProductProposal(const std::vector<EntryLine>& lines) {
    QSqlQuery semi = store::prepare(
        u"SELECT l.nr_sur, l.nazw_sur, l.jm_z, l.ilosc, l.ile_dod FROM tarn.towary t "
        "JOIN tarn.poz_rec l ON l.nr_rec = t.nr_rec "
        "WHERE t.indeks = :indeks AND l.polprodukt = 1 AND t.nr_rec <> 0 ORDER BY l.id_w"_s);
    std::map<QString, SemiProductNeed> needs;
    for (const EntryLine& line : lines) {
        if (line.indeks.trimmed().isEmpty()) continue;
        store::run(semi, {{u"indeks"_s, line.indeks}});
        while (semi.next()) {
            const QString nr = semi.value(0).toString();
            if (nr.trimmed().isEmpty()) continue;
            // Needs are keyed by semi-product index across all products, so a semi-product used by
            // two recipes is summed into one need.
            auto [it, added] = needs.try_emplace(nr);
            if (added) it->second = {nr, semi.value(1).toString(), semi.value(2).toString(), 0, 0};
            const recipes::RequirementLine rule{false, semi.value(3).toDouble(), semi.value(4).toDouble(), 0};
            // A product line of 50 with a recipe line of 2 per ile_dod 10 adds 10; no rounding
            // happens until after the stock is subtracted.
            it->second.ilosc += recipes::requirement(line.ilosc, 0, rule, recipes::Rounding::None);
        }
        semi.finish();
    }
    std::vector<SemiProductNeed> out;
    QSqlQuery stock =
        store::prepare(u"SELECT stan FROM tarn.towary WHERE indeks = :indeks AND rodzaj = 'P' ORDER BY id_w"_s);
    for (auto& [nr, need] : needs) {
        store::run(stock, {{u"indeks"_s, nr}});
        need.stan = stock.next() ? stock.value(0).toDouble() : 0;
        stock.finish();
        // Continuing the example, a stock of 3 leaves 7; a need covered by stock (0 or below) is
        // dropped.
        need.ilosc = base::roundText(need.ilosc - need.stan, 4);
        if (need.ilosc > 0) out.push_back(need);
    }
    std::stable_sort(out.begin(), out.end(),
                     [](const SemiProductNeed& a, const SemiProductNeed& b) { return a.nazw_sur < b.nazw_sur; });
    return out;
}

void NewOrder::addImport(const std::vector<DemandRow>& rows, bool keep, const QString& schema) {
    // Without keep the earlier rows are discarded; either way the lines are rebuilt from all
    // gathered rows, so quantities edited by hand are lost.
    if (!keep) gathered.clear();
    gathered.insert(gathered.end(), rows.begin(), rows.end());
    lines = gatherLines(gathered, schema);
}

SavedOrder saveNewOrder(const NewOrder& order, const QDate& workingDate, const QTime& now) {
    auto refuseShift = [](int z) {
        if (z < 1 || z > 3) throw store::Refusal(tr8(kMsgZlaZmiana), u"zmiana"_s);
    };
    // Every check comes before the transaction, so a refused order writes nothing and draws no
    // number.
    if (!order.data.isValid() || !order.semiDate().isValid()) throw store::Refusal(tr8(kMsgZlaData), u"data"_s);
    refuseShift(order.zmiana);
    refuseShift(order.semiShift());
    for (const EntryLine& l : order.lines) refuseNegative(l.ilosc);

    store::Transaction tx;
    // Stock read here, inside the transaction, rather than the proposal shown on screen, decides
    // whether a semi-product order is created.
    const std::vector<SemiProductNeed> semi = semiProductProposal(order.lines);
    SavedOrder saved;
    // If the counter yields 120 for two numbers, the semi-product order gets 120 and the main
    // order 121; without semi-products the main order takes the single number drawn.
    const qint64 first = base::drawNumber(u"prd"_s, semi.empty() ? 1 : 2);
    saved.numer = semi.empty() ? first : first + 1;
    saved.semiNumer = semi.empty() ? 0 : first;

    OrderHeader h;
    h.numer = saved.numer;
    h.rok = workingDate.year();
    h.data = order.data;
    h.czas = now.toString(u"HH:mm:ss"_s);
    h.zmiana = order.zmiana;
    insertHeader(h);
    if (!semi.empty()) {
        // The semi-product header copies rok and czas from the main one; its lines are written
        // with an empty tkod.
        OrderHeader s = h;
        s.numer = saved.semiNumer;
        s.ident = semiProductIdent(saved.numer);
        s.data = order.semiDate();
        s.zmiana = order.semiShift();
        insertHeader(s);
        for (const SemiProductNeed& n : semi) insertLine(s.numer, n.nr_sur, QString(), n.nazw_sur, n.ilosc);
    }
    for (const EntryLine& l : order.lines) insertLine(saved.numer, l.indeks, l.tkod, l.nazwa, l.ilosc);
    tx.commit();
    return saved;
}

void markOrderSentToLine(qint64 numer) {
    store::exec(u"UPDATE tarn.dok_prd SET wyslano = 1 WHERE numer = :n AND (wyslano IS NULL OR wyslano <> 1)"_s,
                {{u":n"_s, numer}});
}

void markOrderReceivedFromLine(qint64 numer) {
    // Setting stany makes closed() true, so every later edit or deletion of this order is refused.
    store::exec(u"UPDATE tarn.dok_prd SET stany = 'TAK', odebrano = 1 WHERE numer = :n"_s, {{u":n"_s, numer}});
}

}  // namespace production
