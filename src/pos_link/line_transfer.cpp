/*
 * Moves a production order to a production line's database and back. Transfer::open loads the open
 * order and its explosion and makes one item per exploded product; split then cuts each item into
 * numbered batches. sendBatches writes each batch to zlecenia1, with its ingredient doses in
 * zuzycie1, inside one remote transaction per batch, and then marks the order as sent. The report,
 * mark-all and delete functions find the line's rows by order number and lineDate text.
 * receiveFromLine, once every batch reports a status, posts the dosed ingredients and the received
 * products to the warehouse in one local transaction.
 */
#include "pos_link/line_transfer.h"
#include "production/orders.h"

#include "base/helpers.h"
#include "pos_link/connection.h"
#include "store/connection.h"
#include "store/errors.h"
#include "store/transaction.h"
#include "warehouse/ledger.h"

#include <QSet>
#include <QSqlQuery>
#include <cmath>
#include <map>

using namespace Qt::StringLiterals;

namespace pos_link {

namespace {

// Refuses an order that does not exist or is closed. It is called again at each step, so an order
// closed in the meantime stops the work.
production::OrderHeader openOrder(qint64 numer) {
    const std::optional<production::OrderHeader> o = production::loadOrder(numer);
    if (!o) throw store::Refusal(QString::fromUtf8(production::kMsgBrakZlecenia));
    if (o->closed()) throw store::Refusal(QString::fromUtf8(production::kMsgZamkniete));
    return *o;
}

// A quantity of seconds or minutes the line takes as a whole number.
qint64 whole(double v) { return qint64(base::Zaokraglij(v, 0)); }

// Names written to the line are trimmed and then cut to their first 30 characters.
QString left30(const QString& s) { return s.trimmed().left(30); }

}  // namespace

// Every key on the line uses this text form of the date, so sending, reporting, marking and
// deleting only match rows that were written with the same format.
QString lineDate(const QDate& d) { return d.toString(u"dd-MM-yyyy"_s); }

// ---- batches -------------------------------------------------------------------------------------

Transfer Transfer::open(qint64 numer) {
    Transfer t;
    t.order_ = openOrder(numer);
    t.explosion_ = production::explodeOrder(numer);
    for (const production::ExplodedProduct& p : t.explosion_.products)
        t.items_.push_back({p.indeks, p.tkod, p.nazwa, p.produkcja, p.produkcja, p.nr_rec, p.parametry});
    // For an order already sent, the batches are rebuilt so they can be shown; makeBatches and
    // dropBatches refuse to act on such an order.
    if (t.order_.wyslano == 1) t.split();
    return t;
}

// Sums each ingredient's use over all products, keeping the order of first appearance. Each row
// adds produkcja / wskaznik * ile_s, with a wskaznik of 0 taken as 1. For example, 200 pieces,
// wskaznik 50 and ile_s 2 add 8.
std::vector<IngredientUse> Transfer::ingredients() const {
    std::vector<IngredientUse> out;
    std::map<QString, size_t> at;
    for (const production::ExplodedRow& r : explosion_.rows) {
        const production::ExplodedProduct& p = explosion_.productOf(r);
        const double divisor = p.wskaznik != 0 ? p.wskaznik : 1;
        auto it = at.find(r.indeks_s);
        if (it == at.end()) {
            it = at.emplace(r.indeks_s, out.size()).first;
            out.push_back({r.skod, r.nazwa_s, r.jm_s, 0});
        }
        out[it->second].zuzycie += p.produkcja / divisor * r.ile_s;
    }
    return out;
}

void Transfer::makeBatches() {
    if (order_.wyslano == 1) throw store::Refusal(QString::fromUtf8(kMsgJuzTransferowane));
    split();
}

void Transfer::dropBatches() {
    if (order_.wyslano == 1) throw store::Refusal(QString::fromUtf8(kMsgJuzTransferowane));
    for (TransferItem& i : items_) i.reszta = i.ilosc;
    batches_.clear();
}

// Cuts each item into batches of at most maxszarza, and into a single batch when maxszarza is 0 or
// less. For example, 250 with a maximum of 100 gives 100, 100 and 50, numbered 1, 2 and 3.
// Batch.item holds the item's position, which sendBatches uses as the position in
// explosion_.products. An item with a quantity of 0 or less gets no batch.
void Transfer::split() {
    for (TransferItem& i : items_) i.reszta = i.ilosc;
    batches_.clear();
    for (size_t n = 0; n < items_.size(); ++n) {
        TransferItem& i = items_[n];
        const double limit = i.maxszarza() > 0 ? i.maxszarza() : i.reszta;
        int szarza = 0;
        // A remainder left by floating-point subtraction (a few millionths) is no batch.
        while (i.reszta > 1e-9) {
            const double q = std::min(i.reszta, limit);
            batches_.push_back({int(n), i.indeks, i.tkod, i.nazwa, q, ++szarza, i.nr_rec});
            i.reszta -= q;
        }
        i.reszta = 0;
    }
}

// ---- sending -------------------------------------------------------------------------------------

void sendBatches(const QSqlDatabase& line, const Transfer& t, const std::function<void(const QString&)>& log,
                 const std::function<void(int)>& progress) {
    // The order is read again instead of using the Transfer's copy, so a close or a send by
    // another workstation since open() is caught before anything is written.
    const production::OrderHeader order = openOrder(t.order().numer);
    if (order.wyslano == 1) throw store::Refusal(QString::fromUtf8(kMsgPrzetransferowane));
    if (t.batches().empty()) throw store::Refusal(QString::fromUtf8(kMsgBrakPozycji));
    const production::Explosion& e = t.explosion();
    // The line knows an ingredient by its index as a number.
    QStringList notNumbers;
    // Only printed rows are checked, and each bad index is listed once. The refusal comes before
    // any row is written to the line.
    for (const production::ExplodedRow& r : e.rows) {
        bool ok = false;
        r.indeks_s.trimmed().toLongLong(&ok);
        if (r.printed() && !ok && !notNumbers.contains(r.indeks_s)) notNumbers << r.indeks_s;
    }
    if (!notNumbers.isEmpty())
        throw store::Refusal(u"Linia produkcyjna przyjmuje tylko surowce o indeksach liczbowych: "_s + notNumbers.join(u", "_s));

    const QString date = lineDate(order.data);
    const QString eq(77, u'=');
    int done = 0;
    for (const Batch& b : t.batches()) {
        const production::ExplodedProduct& p = e.products[size_t(b.item)];
        const QVariantMap key{{u":z"_s, order.numer}, {u":r"_s, b.nr_rec}, {u":s"_s, b.szarza}, {u":d"_s, date}};
        const QString head = p.nazwa + u" Szarża: "_s + QString::number(b.szarza) + u" Ilość: "_s + QString::number(b.ilosc);
        // A batch already on the line, with the same order, recipe, batch number and date, is
        // logged and skipped rather than written again. A repeated send therefore adds only the
        // batches that are missing.
        const int present = rscalar(line, u"SELECT count(*) FROM zlecenia1 WHERE zlecenieID = :z AND receptaID = :r "
                                          "AND szarzaID = :s AND datazlecenia = :d"_s,
                                    key).toInt();
        if (present > 0) {
            log(eq);
            log(head + u" : NOk !! - JUZ ISTNIEJE !!!"_s);
            log(eq);
        } else {
            QStringList lines;
            // The batch row and its ingredient rows are committed together. The per-ingredient
            // lines are kept in `lines` and logged only after the commit.
            RemoteTransaction tx(line);
            const production::RecipeParameters& rp = p.parametry;
            QVariantMap v = key;
            // Recipe parameters 1 to 9 fill the line's temperature, time and steam columns; the
            // four kneading and baking times are rounded to whole numbers.
            v.insert({{u":nazwa"_s, left30(p.nazwa)}, {u":ilosc"_s, b.ilosc}, {u":zmiana"_s, order.zmiana},
                      {u":tw"_s, rp[1]}, {u":tc"_s, rp[2]}, {u":m1"_s, whole(rp[3])}, {u":m2"_s, whole(rp[4])},
                      {u":w1"_s, whole(rp[5])}, {u":w2"_s, whole(rp[6])}, {u":tw1"_s, rp[7]}, {u":tw2"_s, rp[8]},
                      {u":para"_s, rp[9]}});
            rexec(line, u"INSERT INTO zlecenia1 (zlecenieID, receptaID, szarzaID, datazlecenia, nazwa_recepta, ilosc_sztuk, "
                        "zmiana, temp_wody, temp_ciasta, czas_miesiania_wolno, czas_miesiania_szybko, czas_wypiek_faza1, "
                        "czas_wypiek_faza2, temp_wypiek_faza1, temp_wypiek_faza2, ilosc_pary, status) "
                        "VALUES (:z, :r, :s, :d, :nazwa, :ilosc, :zmiana, :tw, :tc, :m1, :m2, :w1, :w2, :tw1, :tw2, :para, 0)"_s,
                  v);
            for (const production::ExplodedRow& r : e.rows) {
                if (r.product != b.item || !r.printed()) continue;
                const QString who = u"__"_s + r.skod + u" "_s + r.nazwa_s;
                double qty = 0;
                // With sumuj, the dose is batch / wskaznik * ile_s; otherwise it is batch /
                // ile_dod * ile_s, rounded to zaokragl decimals in both cases. For example, a
                // batch of 100 with ile_dod 20 and ile_s 1.2 gives 6. When the divisor is 0, qty
                // stays 0, a warning line is added and the row is still inserted.
                if (r.sumuj) {
                    if (p.wskaznik != 0) qty = base::Zaokraglij(b.ilosc / p.wskaznik * r.ile_s, r.zaokragl);
                } else if (r.ile_dod != 0) {
                    qty = base::Zaokraglij(b.ilosc / r.ile_dod * r.ile_s, r.zaokragl);
                } else {
                    lines << who + u": Ilosc dodatku=0 !!!"_s;
                }
                if (p.wskaznik == 0) lines << who + u": Wskaznik=0 !!!"_s;
                QVariantMap u = key;
                u.insert({{u":sur"_s, r.indeks_s.trimmed().toLongLong()}, {u":nr"_s, left30(p.nazwa)},
                          {u":ns"_s, left30(r.nazwa_s)}, {u":zmiana"_s, order.zmiana}, {u":q"_s, qty},
                          {u":st1"_s, r.stacja1}, {u":st2"_s, r.stacja2}, {u":tol"_s, r.tol_doz}});
                rexec(line, u"INSERT INTO zuzycie1 (zlecenieID, receptaID, szarzaID, data_zlecenia, surowiecID, nazwa_recepta, "
                            "nazwa_surowiec, zmiana, ilosczadana, stacja_dozujaca_nr, podstacja_dozujaca_nr, tolerancja, status) "
                            "VALUES (:z, :r, :s, :d, :sur, :nr, :ns, :zmiana, :q, :st1, :st2, :tol, 0)"_s,
                      u);
                lines << who + u" Ilość: "_s + QString::number(qty) + u" : ok !"_s;
            }
            tx.commit();
            log(eq);
            log(head + u" : OK !"_s);
            log(eq);
            for (const QString& l : lines) log(l);
        }
        ++done;
        // Percent done, rounded: three batches report 33, 67 and 100.
        if (progress) progress(int(std::lround(100.0 * done / double(t.batches().size()))));
    }
    // The order is marked sent only if it is still open and not sent by another workstation.
    store::Transaction tx;
    // Read inside the local transaction so the check and the mark are written together.
    const production::OrderHeader now = openOrder(order.numer);
    if (now.wyslano != 1) production::markOrderSentToLine(order.numer);
    tx.commit();
}

// ---- the line's report ------------------------------------------------------------------------------

void makeEveryBatch(const QSqlDatabase& line, const production::OrderHeader& order) {
    const QVariantMap key{{u":z"_s, order.numer}, {u":d"_s, lineDate(order.data)}};
    rexec(line, u"UPDATE zlecenia1 SET status = 1 WHERE zlecenieID = :z AND datazlecenia = :d"_s, key);
    rexec(line, u"UPDATE zuzycie1 SET status = 1, iloscwykonana = ilosczadana WHERE zlecenieID = :z AND data_zlecenia = :d"_s,
          key);
}

// Batches come ordered by recipe and batch, and usage rows by recipe, batch and ingredient; status
// is true for any non-zero value.
LineReport readLineReport(const QSqlDatabase& line, const production::OrderHeader& order) {
    const QVariantMap key{{u":z"_s, order.numer}, {u":d"_s, lineDate(order.data)}};
    LineReport r;
    for (const QVariantMap& row : rrows(line, u"SELECT zlecenieID, receptaID, szarzaID, nazwa_recepta, ilosc_sztuk, status "
                                              "FROM zlecenia1 WHERE zlecenieID = :z AND datazlecenia = :d "
                                              "ORDER BY receptaID, szarzaID"_s,
                                        key))
        r.batches.push_back({row.value(u"zlecenieID"_s).toLongLong(), row.value(u"receptaID"_s).toLongLong(),
                             row.value(u"szarzaID"_s).toLongLong(), row.value(u"nazwa_recepta"_s).toString().trimmed(),
                             row.value(u"ilosc_sztuk"_s).toDouble(), row.value(u"status"_s).toInt() != 0});
    for (const QVariantMap& row :
         rrows(line, u"SELECT receptaID, szarzaID, surowiecID, nazwa_surowiec, ilosczadana, iloscwykonana, tolerancja, status "
                     "FROM zuzycie1 WHERE zlecenieID = :z AND data_zlecenia = :d ORDER BY receptaID, szarzaID, surowiecID"_s,
               key))
        r.usage.push_back({row.value(u"receptaID"_s).toLongLong(), row.value(u"szarzaID"_s).toLongLong(),
                           row.value(u"surowiecID"_s).toLongLong(), row.value(u"nazwa_surowiec"_s).toString().trimmed(),
                           row.value(u"ilosczadana"_s).toDouble(), row.value(u"iloscwykonana"_s).toDouble(),
                           row.value(u"tolerancja"_s).toDouble(), row.value(u"status"_s).toInt() != 0});
    return r;
}

// The ingredient rows are deleted before their batch row, both in one remote transaction.
void deleteLineBatch(const QSqlDatabase& line, const production::OrderHeader& order, qint64 receptaID, qint64 szarzaID) {
    const QVariantMap key{{u":z"_s, order.numer}, {u":r"_s, receptaID}, {u":s"_s, szarzaID}, {u":d"_s, lineDate(order.data)}};
    RemoteTransaction tx(line);
    rexec(line, u"DELETE FROM zuzycie1 WHERE zlecenieID = :z AND receptaID = :r AND szarzaID = :s AND data_zlecenia = :d"_s, key);
    rexec(line, u"DELETE FROM zlecenia1 WHERE zlecenieID = :z AND receptaID = :r AND szarzaID = :s AND datazlecenia = :d"_s, key);
    tx.commit();
}

// ---- receiving ---------------------------------------------------------------------------------------

ReceiptResult receiveFromLine(const QSqlDatabase& line, qint64 numer, const QDate& workingDate) {
    ReceiptResult result;
    const production::OrderHeader order = openOrder(numer);
    const LineReport report = readLineReport(line, order);
    // With no batches on the line, the result is returned empty with posted false, and nothing is
    // written.
    if (report.batches.empty()) return result;
    // A single batch without a status refuses the whole receipt.
    for (const LineBatch& b : report.batches)
        if (!b.status) throw store::Refusal(QString::fromUtf8(kMsgNieWszystkieOk));

    // The dosed quantities per ingredient.
    std::map<QString, double> dosed;
    // The numeric ingredient id is turned back into a five-digit index (42 becomes "00042"), and
    // doses of the same ingredient from all batches are added together. Longer ids are kept as
    // they are.
    for (const LineUsage& u : report.usage) dosed[QString::number(u.surowiecID).rightJustified(5, u'0')] += u.wykonana;

    store::Transaction tx;
    // Read again inside the transaction: another workstation may have closed it meanwhile.
    openOrder(numer);
    QStringList unknown;
    for (const auto& [indeks, qty] : dosed) {
        // Each dosed index is looked up in the product file; missing ones are collected and
        // refused together after the loop, before anything is posted.
        QSqlQuery q = store::exec(u"SELECT tkod, nazwa, jm, stan, stany, zaokragl, rodzaj FROM tarn.towary WHERE indeks = :i"_s,
                                  {{u":i"_s, indeks}});
        if (!q.next()) {
            unknown << indeks;
            continue;
        }
        production::Requirement r;
        r.indeks_s = indeks;
        r.skod = q.value(0).toString().trimmed();
        r.nazwa_s = q.value(1).toString().trimmed();
        r.jm_s = q.value(2).toString().trimmed();
        r.sstan = q.value(3).toDouble();
        r.sstany = q.value(4).toString();
        r.zaokragl = q.value(5).toInt();
        r.rodzaj_s = q.value(6).toString().trimmed();
        r.polprodukt = r.rodzaj_s == u"P"_s;
        r.produkcja = qty;
        result.consumed.push_back(r);
    }
    if (!unknown.isEmpty())
        throw store::Refusal(u"Linia produkcyjna zgłosiła zużycie surowców, których nie ma w kartotece: "_s + unknown.join(u", "_s) +
                             u" !"_s);
    // A shortage is a stock-controlled ingredient whose dose exceeds its stock. Any shortage
    // returns the list with posted false.
    for (const production::Requirement& r : result.consumed)
        if (r.controlled() && r.produkcja > r.sstan) result.shortages.push_back(r);
    if (!result.shortages.empty()) return result;  // nothing written; the transaction rolls back

    const QString nrdok = QString::number(numer);
    for (const production::Requirement& r : result.consumed) {
        // Uncontrolled ingredients and doses of zero or less are not posted.
        if (!r.controlled() || r.produkcja <= 0) continue;
        // A semi-product leaves stock through a negative ZP movement. A raw material goes through
        // aktualizacja_stanow_surowca and is listed in withoutLots when that call returns an empty
        // result.
        if (r.polprodukt) {
            warehouse::Movement m;
            m.typ = warehouse::typ::ZP;
            m.indeks = r.indeks_s;
            m.nrdok = nrdok;
            m.ilosc = -r.produkcja;
            m.data = workingDate;
            warehouse::postMovement(m);
        } else if (warehouse::aktualizacja_stanow_surowca(r.indeks_s, r.produkcja, nrdok, workingDate).empty()) {
            result.withoutLots << (r.indeks_s + u" "_s + r.nazwa_s).trimmed();
        }
    }
    // The products come in as the order's lines, those of finished goods and semi-products under
    // stock control.
    const std::vector<production::OrderLine> lines = production::orderLines(numer);
    // Only products of kind G or P whose tstany answers yes are received; the quantities come from
    // the order's own lines, and lines with a quantity of zero or less are skipped.
    const production::Explosion e = production::explode(lines);
    QSet<QString> received;
    for (const production::ExplodedProduct& p : e.products)
        if ((p.rodzaj == u"G"_s || p.rodzaj == u"P"_s) && production::isTak(p.tstany)) received << p.indeks;
    for (const production::OrderLine& l : lines) {
        if (!(l.ilosc > 0) || !received.contains(l.indeks)) continue;
        warehouse::Movement m;
        m.typ = warehouse::typ::ZP;
        m.indeks = l.indeks;
        m.nrdok = nrdok;
        m.ilosc = l.ilosc;
        m.data = workingDate;
        warehouse::postMovement(m);
    }
    // The order is marked as received in the same transaction as the postings, so either both are
    // committed or neither is.
    production::markOrderReceivedFromLine(numer);
    tx.commit();
    result.posted = true;
    return result;
}

}  // namespace pos_link
