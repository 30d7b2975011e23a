#include "reports/traceability.h"

#include "base/helpers.h"
#include "base/run_state.h"
#include "production/explosion.h"
#include "store/connection.h"

#include <QSqlQuery>
#include <algorithm>
#include <map>
#include <set>

using namespace Qt::StringLiterals;

namespace reports {
namespace {

// A semi-product is followed through at most this many orders (a sourdough in a dough in a bread).
constexpr int kDepth = 4;

QString dateParam(const QDate& d) { return d.toString(Qt::ISODate); }
QDate dateOf(const QVariant& v) { return QDate::fromString(v.toString().left(10), Qt::ISODate); }

QString productName(const QString& indeks) {
    return store::scalar(u"SELECT nazwa FROM tarn.towary WHERE indeks = :i"_s, {{u":i"_s, indeks}}).toString().trimmed();
}

QString productKind(const QString& indeks) {
    return store::scalar(u"SELECT rodzaj FROM tarn.towary WHERE indeks = :i"_s, {{u":i"_s, indeks}}).toString().trimmed();
}

struct Order {
    qint64 numer = 0;
    QDate data;
    int zmiana = 0;
};

// The header of a production order that was posted (stany "TAK").
std::optional<Order> postedOrder(qint64 numer) {
    QSqlQuery q = store::exec(u"SELECT numer, data, zmiana FROM tarn.dok_prd WHERE numer = :n AND stany = 'TAK'"_s,
                              {{u":n"_s, numer}});
    if (!q.next()) return std::nullopt;
    return Order{q.value(0).toLongLong(), dateOf(q.value(1)), q.value(2).toInt()};
}

// The order made before `later` runs: an earlier day, or the same day with a smaller number.
bool before(const Order& earlier, const Order& later) {
    return earlier.data < later.data || (earlier.data == later.data && earlier.numer < later.numer);
}

// An order's products that use the ingredient, with the quantities made, from its exploded recipes.
std::vector<std::pair<QString, double>> productsUsing(qint64 order, const QString& ingredient) {
    const production::Explosion e = production::explodeOrder(order);
    std::vector<std::pair<QString, double>> out;
    std::set<int> seen;
    for (const production::ExplodedRow& r : e.rows) {
        if (r.indeks_s.trimmed() != ingredient || !seen.insert(r.product).second) continue;
        const production::ExplodedProduct& p = e.productOf(r);
        out.emplace_back(p.indeks.trimmed(), p.produkcja);
    }
    return out;
}

// The ZP rows of an ingredient in an order, summed per lot (taken: positive).
std::vector<std::pair<QString, double>> lotsTaken(qint64 order, const QString& ingredient) {
    std::vector<std::pair<QString, double>> out;
    QSqlQuery q = store::exec(
        u"SELECT partia, -SUM(ilosc) FROM tarn.historia WHERE typ = 'ZP' AND nrdok = :n AND indeks = :i AND ilosc < 0 "
        "GROUP BY partia ORDER BY partia"_s,
        {{u":n"_s, QString::number(order)}, {u":i"_s, ingredient}});
    while (q.next()) out.emplace_back(q.value(0).toString().trimmed(), q.value(1).toDouble());
    return out;
}

// The posted orders that consumed a product (ZP rows below 0), with the quantity.
std::vector<std::pair<Order, double>> ordersConsuming(const QString& indeks) {
    std::vector<std::pair<Order, double>> out;
    QSqlQuery q = store::exec(
        u"SELECT nrdok, -SUM(ilosc) FROM tarn.historia WHERE typ = 'ZP' AND indeks = :i AND ilosc < 0 GROUP BY nrdok"_s,
        {{u":i"_s, indeks}});
    while (q.next())
        if (const std::optional<Order> o = postedOrder(q.value(0).toString().toLongLong())) out.emplace_back(*o, q.value(1).toDouble());
    std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return before(a.first, b.first); });
    return out;
}

// The posted orders that made a product (ZP rows above 0).
std::vector<Order> ordersMaking(const QString& indeks) {
    std::vector<Order> out;
    QSqlQuery q = store::exec(
        u"SELECT DISTINCT nrdok FROM tarn.historia WHERE typ = 'ZP' AND indeks = :i AND ilosc > 0"_s, {{u":i"_s, indeks}});
    while (q.next())
        if (const std::optional<Order> o = postedOrder(q.value(0).toString().toLongLong())) out.push_back(*o);
    std::sort(out.begin(), out.end(), before);
    return out;
}

bool withinShelfLife(const QDate& made, int days, const QDate& day) { return day >= made && day <= made.addDays(days); }

// Deliveries of a product dated in [from, to]: delivery notes, invoices typed by hand, releases.
std::vector<Delivery> deliveriesOf(const QString& indeks, const QDate& from, const QDate& to,
                                   std::optional<qint64> customer = std::nullopt) {
    std::vector<Delivery> out;
    const QVariantMap p{{u":i"_s, indeks}, {u":od"_s, dateParam(from)}, {u":do"_s, dateParam(to)}};
    const auto who = [&customer](const QString& column) { return customer ? u" AND "_s + column + u" = :k"_s : QString(); };
    QVariantMap pk = p;
    if (customer) pk.insert(u":k"_s, *customer);
    auto read = [&](const QString& rodzaj, const QString& sql) {
        QSqlQuery q = store::exec(sql, pk);
        while (q.next()) {
            Delivery d;
            d.rodzaj = rodzaj;
            d.dokument = q.value(0).toString().trimmed();
            d.data = dateOf(q.value(1));
            d.kontrahent = q.value(2).toLongLong();
            d.odbiorca = q.value(3).toString().trimmed();
            d.indeks = indeks;
            d.nazwa = q.value(4).toString().trimmed();
            d.ilosc = q.value(5).toDouble();
            out.push_back(d);
        }
    };
    read(u"DD"_s, u"SELECT d.numer, d.data, d.nr_kontr, d.nzw_kontr, MAX(p.nzw_wyrobu), SUM(p.ilosc) FROM tarn.dok_dowod d "
                  "JOIN tarn.poz_dowod p ON p.nr_dowodu = d.numer WHERE p.nr_wyrobu = :i AND d.data >= :od AND d.data <= :do"_s +
                      who(u"d.nr_kontr"_s) + u" GROUP BY d.numer, d.data, d.nr_kontr, d.nzw_kontr"_s);
    read(u"FV"_s, u"SELECT f.nr_str, f.data_w, f.nr_kontr, f.nzw_kontr, MAX(p.nzw_towar), SUM(p.ilosc) FROM tarn.dok_fakt f "
                  "JOIN tarn.poz_fakt p ON p.nr_fa = f.numer AND p.korekta = f.korekta WHERE f.korekta = 'FA' "
                  "AND COALESCE(f.jestdok, 0) = 0 AND p.nr_towar = :i AND f.data_w >= :od AND f.data_w <= :do"_s +
                      who(u"f.nr_kontr"_s) + u" GROUP BY f.numer, f.nr_str, f.data_w, f.nr_kontr, f.nzw_kontr"_s);
    read(u"WW"_s, u"SELECT w.numer, w.data_w, w.kod_k, w.nazwa_k, MAX(p.nazwa_w), SUM(p.ilosc_w) FROM tarn.dok_ww w "
                  "JOIN tarn.poz_ww p ON p.numer_d = w.numer WHERE p.indeks_w = :i AND w.data_w >= :od AND w.data_w <= :do"_s +
                      who(u"w.kod_k"_s) + u" GROUP BY w.numer, w.data_w, w.kod_k, w.nazwa_k"_s);
    return out;
}

QString via(qint64 order, const QString& indeks) { return u"ZP %1: %2 %3"_s.arg(order).arg(indeks, productName(indeks)); }

// Forward from what an order made with an ingredient: the products, and a semi-product on into
// the orders after it within its shelf life.
void followProducts(LotTrace& t, const Order& order, const QString& ingredient, const QString& przez, int depth,
                    std::set<std::pair<qint64, QString>>& done) {
    if (depth > kDepth || !done.insert({order.numer, ingredient}).second) return;
    for (const auto& [indeks, ilosc] : productsUsing(order.numer, ingredient)) {
        const int life = shelfLife(indeks);
        // A product made both straight from the lot and through a semi-product is listed once.
        const bool listed = std::any_of(t.made.begin(), t.made.end(), [&](const MadeProduct& m) {
            return m.zlecenie == order.numer && m.indeks == indeks;
        });
        if (!listed) t.made.push_back({order.numer, order.data, indeks, productName(indeks), ilosc, life, przez});
        if (productKind(indeks) != u"P"_s) continue;
        for (const auto& [later, used] : ordersConsuming(indeks)) {
            if (!before(order, later) || !withinShelfLife(order.data, life, later.data)) continue;
            t.uses.push_back({later.numer, later.data, later.zmiana, indeks, productName(indeks), used, via(order.numer, indeks)});
            followProducts(t, later, indeks, via(order.numer, indeks), depth + 1, done);
        }
    }
}

QString number(double v) {
    QString s = base::formatFixed(v, 3);
    while (s.contains(u'.') && (s.endsWith(u'0') || s.endsWith(u'.'))) s.chop(1);
    return s;
}

QString dateText(const QDate& d) { return d.toString(u"dd-MM-yyyy"_s); }

QString cell(const QString& s, int width, bool right = false) {
    return right ? s.left(width).rightJustified(width) : s.left(width).leftJustified(width);
}

QString deliveryLine(const Delivery& d) {
    QStringList orders;
    for (qint64 o : d.zlecenia) orders << QString::number(o);
    return u"|"_s + cell(d.rodzaj, 3) + u"|"_s + cell(d.dokument, 12) + u"|"_s + cell(dateText(d.data), 10) + u"|"_s +
           cell(QString::number(d.kontrahent) + u" "_s + d.odbiorca, 36) + u"|"_s + cell(d.indeks + u" "_s + d.nazwa, 32) +
           u"|"_s + cell(number(d.ilosc), 10, true) + u"|"_s + cell(orders.join(u","_s), 12) + u"|"_s;
}

QString esc(const QString& s) { return s.toHtmlEscaped(); }

QString table(const QStringList& headers, const std::vector<QStringList>& rows) {
    QString h = u"<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\" width=\"100%\"><tr>"_s;
    for (const QString& c : headers) h += u"<th>"_s + esc(c) + u"</th>"_s;
    h += u"</tr>"_s;
    for (const QStringList& r : rows) {
        h += u"<tr>"_s;
        for (const QString& c : r) h += u"<td>"_s + esc(c) + u"</td>"_s;
        h += u"</tr>"_s;
    }
    if (rows.empty()) h += u"<tr><td colspan=\"%1\">brak</td></tr>"_s.arg(headers.size());
    return h + u"</table>"_s;
}

std::vector<QStringList> deliveryRows(const std::vector<Delivery>& ds) {
    std::vector<QStringList> rows;
    for (const Delivery& d : ds) {
        QStringList orders;
        for (qint64 o : d.zlecenia) orders << QString::number(o);
        rows.push_back({d.rodzaj, d.dokument, dateText(d.data), QString::number(d.kontrahent) + u" "_s + d.odbiorca,
                        d.indeks + u" "_s + d.nazwa, number(d.ilosc), orders.join(u", "_s)});
    }
    return rows;
}

const QStringList kDeliveryHeaders{u"Dok."_s, u"Numer"_s, u"Data"_s, u"Odbiorca"_s, u"Wyrób"_s, u"Ilość"_s, u"Zlecenia"_s};

}  // namespace

QString traceRule() {
    return u"Dostawa należy do produkcji dnia, gdy dokument wyrobu (dowód dostawy, faktura VAT wpisana ręcznie, "
           "wydanie wewnętrzne) ma datę od dnia produkcji do dnia produkcji powiększonego o okres przydatności wyrobu "
           "w dniach (0 liczy się jako 1). Półprodukt przechodzi do zleceń wykonanych po nim w okresie jego przydatności. "
           "Wyroby zlecenia wg obecnych receptur."_s;
}

int shelfLife(const QString& indeks) {
    const int d = store::scalar(u"SELECT trwalosc FROM tarn.towary WHERE indeks = :i"_s, {{u":i"_s, indeks}}).toInt();
    return d < 1 ? 1 : d;
}

QStringList lotsOf(const QString& indeks) {
    QStringList out;
    QSqlQuery q = store::exec(u"SELECT DISTINCT partia FROM tarn.historia WHERE indeks = :i AND partia <> '' ORDER BY partia"_s,
                              {{u":i"_s, indeks}});
    while (q.next()) out << q.value(0).toString().trimmed();
    return out;
}

LotTrace traceLot(const QString& indeksIn, const QString& partiaIn) {
    LotTrace t;
    t.indeks = indeksIn.trimmed();
    t.partia = partiaIn.trimmed();
    t.nazwa = productName(t.indeks);
    const QVariantMap lot{{u":i"_s, t.indeks}, {u":p"_s, t.partia}};
    {
        QSqlQuery q = store::exec(
            u"SELECT h.nrdok, SUM(h.ilosc), MIN(h.data) FROM tarn.historia h WHERE h.typ = 'ZA' AND h.indeks = :i "
            "AND h.partia = :p AND h.ilosc > 0 GROUP BY h.nrdok ORDER BY MIN(h.id)"_s,
            lot);
        while (q.next()) {
            LotPurchase p;
            p.pozycjaR = q.value(0).toString().toLongLong();
            p.ilosc = q.value(1).toDouble();
            p.data = dateOf(q.value(2));
            QSqlQuery h = store::exec(u"SELECT numer, nzw_kontr, data_r FROM tarn.dok_zak WHERE pozycja_r = :r"_s,
                                      {{u":r"_s, p.pozycjaR}});
            if (h.next()) {
                p.numer = h.value(0).toString().trimmed();
                p.dostawca = h.value(1).toString().trimmed();
                if (dateOf(h.value(2)).isValid()) p.data = dateOf(h.value(2));
            }
            t.purchases.push_back(p);
        }
    }
    std::vector<Order> direct;
    {
        QSqlQuery q = store::exec(
            u"SELECT nrdok, -SUM(ilosc) FROM tarn.historia WHERE typ = 'ZP' AND indeks = :i AND partia = :p AND ilosc < 0 "
            "GROUP BY nrdok"_s,
            lot);
        while (q.next())
            if (const std::optional<Order> o = postedOrder(q.value(0).toString().toLongLong())) {
                t.uses.push_back({o->numer, o->data, o->zmiana, t.indeks, t.nazwa, q.value(1).toDouble(), {}});
                direct.push_back(*o);
            }
    }
    std::sort(direct.begin(), direct.end(), before);
    std::set<std::pair<qint64, QString>> done;
    for (const Order& o : direct) followProducts(t, o, t.indeks, {}, 0, done);
    std::stable_sort(t.uses.begin(), t.uses.end(),
                     [](const LotUse& a, const LotUse& b) { return a.data < b.data || (a.data == b.data && a.zlecenie < b.zlecenie); });

    // The customers: each finished good's documents within the shelf life of each day it was made.
    std::map<QString, std::vector<std::pair<QDate, qint64>>> days;  // finished good -> (day, order)
    for (const MadeProduct& m : t.made)
        if (productKind(m.indeks) != u"P"_s) days[m.indeks].emplace_back(m.data, m.zlecenie);
    for (auto& [indeks, made] : days) {
        std::sort(made.begin(), made.end());
        const int life = shelfLife(indeks);
        std::map<std::pair<QString, QString>, Delivery> byDocument;
        for (const auto& [day, order] : made)
            for (Delivery d : deliveriesOf(indeks, day, day.addDays(life))) {
                Delivery& into = byDocument.try_emplace({d.rodzaj, d.dokument}, d).first->second;
                if (!into.zlecenia.contains(order)) into.zlecenia << order;
            }
        for (auto& [key, d] : byDocument) t.deliveries.push_back(d);
    }
    std::sort(t.deliveries.begin(), t.deliveries.end(), [](const Delivery& a, const Delivery& b) {
        if (a.data != b.data) return a.data < b.data;
        if (a.kontrahent != b.kontrahent) return a.kontrahent < b.kontrahent;
        if (a.rodzaj != b.rodzaj) return a.rodzaj < b.rodzaj;
        return a.indeks < b.indeks;
    });
    return t;
}

namespace {

// Backward from a product an order made: the lots of its raw materials, and a semi-product back
// to the orders before it that made it within its shelf life.
void followLots(CustomerTrace& t, const Delivery& d, const Order& order, const QString& product, const QString& przez,
                int depth) {
    if (depth > kDepth) return;
    const production::Explosion e = production::explodeOrder(order.numer);
    std::set<QString> ingredients;
    for (const production::ExplodedRow& r : e.rows)
        if (e.productOf(r).indeks.trimmed() == product) ingredients.insert(r.indeks_s.trimmed());
    for (const QString& ing : ingredients) {
        if (productKind(ing) == u"P"_s) {
            const int life = shelfLife(ing);
            for (const Order& maker : ordersMaking(ing))
                if (before(maker, order) && withinShelfLife(maker.data, life, order.data))
                    followLots(t, d, maker, ing, via(maker.numer, ing), depth + 1);
            continue;
        }
        for (const auto& [partia, ilosc] : lotsTaken(order.numer, ing)) {
            ReceivedLot r;
            r.delivery = d;
            r.delivery.zlecenia = {order.numer};
            r.zlecenie = order.numer;
            r.dataZlecenia = order.data;
            r.surowiec = ing;
            r.nazwaSurowca = productName(ing);
            r.partia = partia;
            r.ilosc = ilosc;
            r.przez = przez;
            t.lots.push_back(r);
        }
    }
}

}  // namespace

CustomerTrace traceCustomer(qint64 kontrahent, const QDate& day) {
    CustomerTrace t;
    t.kontrahent = kontrahent;
    t.data = day;
    t.odbiorca = store::scalar(u"SELECT nazwa1 FROM tarn.kontrah WHERE numer = :k"_s, {{u":k"_s, kontrahent}}).toString().trimmed();
    // What the customer received that day, product by product.
    QStringList products;
    {
        QSqlQuery q = store::exec(
            u"SELECT p.nr_wyrobu FROM tarn.dok_dowod d JOIN tarn.poz_dowod p ON p.nr_dowodu = d.numer "
            "WHERE d.nr_kontr = :k AND d.data = :d UNION SELECT p.nr_towar FROM tarn.dok_fakt f JOIN tarn.poz_fakt p "
            "ON p.nr_fa = f.numer AND p.korekta = f.korekta WHERE f.korekta = 'FA' AND COALESCE(f.jestdok, 0) = 0 "
            "AND f.nr_kontr = :k AND f.data_w = :d UNION SELECT p.indeks_w FROM tarn.dok_ww w JOIN tarn.poz_ww p "
            "ON p.numer_d = w.numer WHERE w.kod_k = :k AND w.data_w = :d"_s,
            {{u":k"_s, kontrahent}, {u":d"_s, dateParam(day)}});
        while (q.next()) products << q.value(0).toString().trimmed();
    }
    products.sort();
    for (const QString& indeks : products) {
        const int life = shelfLife(indeks);
        for (const Delivery& d : deliveriesOf(indeks, day, day, kontrahent)) {
            t.received.push_back(d);
            for (const Order& o : ordersMaking(indeks))
                if (withinShelfLife(o.data, life, day)) followLots(t, d, o, indeks, {}, 0);
        }
    }
    if (t.odbiorca.isEmpty() && !t.received.empty()) t.odbiorca = t.received.front().odbiorca;
    return t;
}

print::Producer lotTraceProducer(const LotTrace& t) {
    return [t](const print::PrintJob& job) {
        const print::Scheme& sc = job.scheme;
        print::TextFile f(job.path);
        f.line(sc.normal() + u"Śledzenie partii surowca - wydruk z dnia "_s + dateText(base::workingDate()));
        f.line(u"Surowiec: "_s + t.indeks + u" "_s + t.nazwa + u"   partia: "_s + t.partia);
        f.line();
        f.line(u"Zakup partii:"_s);
        for (const LotPurchase& p : t.purchases)
            f.line(u"  rejestr "_s + QString::number(p.pozycjaR) + u", dokument "_s + p.numer + u", "_s + p.dostawca + u", "_s +
                   dateText(p.data) + u", ilość "_s + number(p.ilosc));
        if (t.purchases.empty()) f.line(u"  brak zakupu tej partii"_s);
        f.line();
        f.line(u"Zlecenia produkcyjne, które pobrały partię:"_s);
        for (const LotUse& u : t.uses)
            f.line(u"  ZP "_s + QString::number(u.zlecenie) + u", "_s + dateText(u.data) + u", zmiana "_s +
                   QString::number(u.zmiana) + u": "_s + u.indeks + u" "_s + u.nazwa + u" "_s + number(u.ilosc) +
                   (u.przez.isEmpty() ? QString() : u" (przez "_s + u.przez + u")"_s));
        f.line();
        f.line(u"Wyroby i półprodukty wykonane z partii:"_s);
        for (const MadeProduct& m : t.made)
            f.line(u"  ZP "_s + QString::number(m.zlecenie) + u", "_s + dateText(m.data) + u": "_s + m.indeks + u" "_s + m.nazwa +
                   u" "_s + number(m.ilosc) + u", przydatność "_s + QString::number(m.trwalosc) + u" dni"_s +
                   (m.przez.isEmpty() ? QString() : u" (przez "_s + m.przez + u")"_s));
        f.line();
        f.line(u"Odbiorcy:"_s);
        const QString rule(124, u'-');
        f.line(sc.waski() + rule);
        f.line(u"|Dok|Numer       |Data      |Odbiorca                            |Wyrób                           |     Ilość|Zlecenia    |"_s);
        f.line(rule);
        for (const Delivery& d : t.deliveries) f.line(deliveryLine(d));
        f.line(rule);
        f.line(sc.normal() + traceRule());
        f.close();
    };
}

print::Producer customerTraceProducer(const CustomerTrace& t) {
    return [t](const print::PrintJob& job) {
        const print::Scheme& sc = job.scheme;
        print::TextFile f(job.path);
        f.line(sc.normal() + u"Partie surowców w dostawach odbiorcy - wydruk z dnia "_s + dateText(base::workingDate()));
        f.line(u"Odbiorca: "_s + QString::number(t.kontrahent) + u" "_s + t.odbiorca + u"   dzień: "_s + dateText(t.data));
        f.line();
        f.line(u"Otrzymane wyroby:"_s);
        const QString rule(124, u'-');
        f.line(sc.waski() + rule);
        for (const Delivery& d : t.received) f.line(deliveryLine(d));
        f.line(rule);
        f.line(sc.normal());
        f.line(u"Partie surowców:"_s);
        for (const ReceivedLot& r : t.lots)
            f.line(u"  "_s + r.delivery.rodzaj + u" "_s + r.delivery.dokument + u" "_s + r.delivery.indeks + u" "_s + r.delivery.nazwa +
                   u" <- ZP "_s + QString::number(r.zlecenie) + u" ("_s + dateText(r.dataZlecenia) + u"): "_s + r.surowiec +
                   u" "_s + r.nazwaSurowca + u", partia "_s + r.partia + u", "_s + number(r.ilosc) +
                   (r.przez.isEmpty() ? QString() : u" (przez "_s + r.przez + u")"_s));
        if (t.lots.empty()) f.line(u"  brak"_s);
        f.line();
        f.line(traceRule());
        f.close();
    };
}

QString lotTraceHtml(const LotTrace& t) {
    QString h = u"<h2>Śledzenie partii surowca</h2><p><b>Surowiec:</b> %1 %2 &nbsp; <b>Partia:</b> %3</p>"_s.arg(
        esc(t.indeks), esc(t.nazwa), esc(t.partia));
    std::vector<QStringList> rows;
    for (const LotPurchase& p : t.purchases)
        rows.push_back({QString::number(p.pozycjaR), p.numer, p.dostawca, dateText(p.data), number(p.ilosc)});
    h += u"<h3>Zakup partii</h3>"_s + table({u"Rejestr"_s, u"Dokument"_s, u"Dostawca"_s, u"Data"_s, u"Ilość"_s}, rows);
    rows.clear();
    for (const LotUse& u : t.uses)
        rows.push_back({QString::number(u.zlecenie), dateText(u.data), QString::number(u.zmiana), u.indeks + u" "_s + u.nazwa,
                        number(u.ilosc), u.przez});
    h += u"<h3>Zlecenia produkcyjne</h3>"_s +
         table({u"Zlecenie"_s, u"Data"_s, u"Zmiana"_s, u"Pobrano"_s, u"Ilość"_s, u"Przez półprodukt"_s}, rows);
    rows.clear();
    for (const MadeProduct& m : t.made)
        rows.push_back({QString::number(m.zlecenie), dateText(m.data), m.indeks + u" "_s + m.nazwa, number(m.ilosc),
                        QString::number(m.trwalosc), m.przez});
    h += u"<h3>Wykonane wyroby i półprodukty</h3>"_s +
         table({u"Zlecenie"_s, u"Data"_s, u"Wyrób"_s, u"Ilość"_s, u"Przydatność (dni)"_s, u"Przez półprodukt"_s}, rows);
    h += u"<h3>Odbiorcy</h3>"_s + table(kDeliveryHeaders, deliveryRows(t.deliveries));
    return h + u"<p><i>"_s + esc(traceRule()) + u"</i></p>"_s;
}

QString customerTraceHtml(const CustomerTrace& t) {
    QString h = u"<h2>Partie surowców w dostawach odbiorcy</h2><p><b>Odbiorca:</b> %1 %2 &nbsp; <b>Dzień:</b> %3</p>"_s.arg(
        QString::number(t.kontrahent), esc(t.odbiorca), dateText(t.data));
    h += u"<h3>Otrzymane wyroby</h3>"_s + table(kDeliveryHeaders, deliveryRows(t.received));
    std::vector<QStringList> rows;
    for (const ReceivedLot& r : t.lots)
        rows.push_back({r.delivery.rodzaj + u" "_s + r.delivery.dokument, r.delivery.indeks + u" "_s + r.delivery.nazwa,
                        QString::number(r.zlecenie), dateText(r.dataZlecenia), r.surowiec + u" "_s + r.nazwaSurowca, r.partia,
                        number(r.ilosc), r.przez});
    h += u"<h3>Partie surowców</h3>"_s + table({u"Dokument"_s, u"Wyrób"_s, u"Zlecenie"_s, u"Data"_s, u"Surowiec"_s,
                                                 u"Partia"_s, u"Ilość"_s, u"Przez półprodukt"_s},
                                                rows);
    return h + u"<p><i>"_s + esc(traceRule()) + u"</i></p>"_s;
}

}  // namespace reports
