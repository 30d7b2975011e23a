/*
 * Traces one raw-material lot forward to the customers whose goods were made from it, and traces
 * one customer's deliveries of one day back to the raw-material lots in them; either trace then
 * prints as text or HTML. Each trace makes its own Reader, which caches products, production
 * orders (ZP), their recipe explosions and ingredient needs, so the recursive walks read each of
 * them once. traceLot reads the lot's purchases, its other stock movements and the orders that
 * took it. followProducts then walks products and semi-products forward, and deliveries are
 * matched to the days of making by shelf life. traceCustomer reads the day's deliveries, and
 * followLots walks each product's making orders back to the ZP takings of lots. The producers and
 * the Html functions only format a finished LotTrace or CustomerTrace.
 */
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

// Every date parameter in the queries of this file goes in as ISO text (yyyy-MM-dd).
QString dateParam(const QDate& d) { return d.toString(Qt::ISODate); }
// Only the first 10 characters are parsed, so a date-time text still gives its date; a text that
// is not ISO gives an invalid QDate.
QDate dateOf(const QVariant& v) { return QDate::fromString(v.toString().left(10), Qt::ISODate); }

// Cached facts of one product; trwalosc keeps 1 for a product the catalogue does not have.
struct ProductInfo {
    QString nazwa, rodzaj;
    int trwalosc = 1;
};

struct Order {
    qint64 numer = 0;
    QDate data;
    int zmiana = 0;
};

// Orders sort by date, and orders of the same date sort by number, so traces run in production
// order.
bool earlier(const Order& a, const Order& b) { return a.data < b.data || (a.data == b.data && a.numer < b.numer); }

// What one trace reads more than once, read once: products, orders and their explosions.
class Reader {
public:
    // On a miss the catalogue is read once and the result is cached, even when no row is found, so
    // an unknown index gives an empty name, a kind that is not "P" and a life of 1.
    const ProductInfo& product(const QString& indeks) {
        auto it = products_.find(indeks);
        if (it != products_.end()) return it->second;
        ProductInfo p;
        QSqlQuery q = store::exec(u"SELECT nazwa, rodzaj, trwalosc FROM tarn.towary WHERE indeks = :i"_s, {{u":i"_s, indeks}});
        if (q.next()) {
            p.nazwa = q.value(0).toString().trimmed();
            p.rodzaj = q.value(1).toString().trimmed();
            // A shelf life below 1 (0 or none) becomes 1, as traceRule states.
            p.trwalosc = std::max(1, q.value(2).toInt());
        }
        // The reference stays valid while the Reader lives, because std::map keeps its elements in
        // place when new ones are inserted.
        return products_.emplace(indeks, p).first->second;
    }
    QString name(const QString& indeks) { return product(indeks).nazwa; }
    bool semiProduct(const QString& indeks) { return product(indeks).rodzaj == u"P"_s; }
    int life(const QString& indeks) { return product(indeks).trwalosc; }

    // An order number missing from dok_prd is cached as nullopt, so it is looked up only once, and
    // callers skip it.
    std::optional<Order> order(qint64 numer) {
        auto it = orders_.find(numer);
        if (it != orders_.end()) return it->second;
        std::optional<Order> o;
        QSqlQuery q = store::exec(u"SELECT numer, data, zmiana FROM tarn.dok_prd WHERE numer = :n"_s, {{u":n"_s, numer}});
        if (q.next()) o = Order{q.value(0).toLongLong(), dateOf(q.value(1)), q.value(2).toInt()};
        return orders_.emplace(numer, o).first->second;
    }

    const production::Explosion& explosion(qint64 numer) {
        auto it = explosions_.find(numer);
        // explodeOrder runs once per order number; productsUsing, need and ingredientsOf share the
        // cached explosion.
        if (it == explosions_.end()) it = explosions_.emplace(numer, production::explodeOrder(numer)).first;
        return it->second;
    }

    // An order's products that use the ingredient, with the quantities made, from its exploded recipes.
    std::vector<std::pair<QString, double>> productsUsing(qint64 numer, const QString& ingredient) {
        const production::Explosion& e = explosion(numer);
        std::vector<std::pair<QString, double>> out;
        // A product can have several exploded rows with the same ingredient; seen keeps one entry
        // per product. The quantity is what the order makes of that product, not how much of the
        // ingredient it takes.
        std::set<int> seen;
        for (const production::ExplodedRow& r : e.rows) {
            if (r.indeks_s.trimmed() != ingredient || !seen.insert(r.product).second) continue;
            const production::ExplodedProduct& p = e.productOf(r);
            out.emplace_back(p.indeks.trimmed(), p.produkcja);
        }
        return out;
    }

    // How much of an ingredient an order needs by its exploded recipes (the stock update's sum).
    double need(qint64 numer, const QString& ingredient) {
        // On first use the order's requirements are summed into a map by trimmed ingredient index,
        // so two requirement rows of 2 and 3 for one ingredient give 5. An ingredient not in the
        // map gives 0.
        auto it = needs_.find(numer);
        if (it == needs_.end()) {
            std::map<QString, double> m;
            for (const production::Requirement& r : production::requirementPerIngredient(explosion(numer)))
                m[r.indeks_s.trimmed()] += r.produkcja;
            it = needs_.emplace(numer, std::move(m)).first;
        }
        const auto n = it->second.find(ingredient);
        return n == it->second.end() ? 0.0 : n->second;
    }

    // The ingredients of one product of an order.
    std::set<QString> ingredientsOf(qint64 numer, const QString& product) {
        const production::Explosion& e = explosion(numer);
        std::set<QString> out;
        // Rows are matched by their product's trimmed index; the set removes duplicates and sorts
        // the ingredients.
        for (const production::ExplodedRow& r : e.rows)
            if (e.productOf(r).indeks.trimmed() == product) out.insert(r.indeks_s.trimmed());
        return out;
    }

    // The orders whose own lines make the product, dated in [from, to]: stock-controlled or not,
    // whether their stock update ran or not.
    std::vector<Order> ordersMaking(const QString& indeks, const QDate& from, const QDate& to) {
        // The sum of an order's lines for the product must be above 0, so an order whose lines for
        // it cancel out to 0 or less is left out. Both date bounds are inclusive.
        return ordersOf(store::exec(
            u"SELECT d.numer FROM tarn.dok_prd d JOIN tarn.poz_prd p ON p.nr_dok = d.numer WHERE p.indeks = :i "
            "AND d.data >= :od AND d.data <= :do GROUP BY d.numer HAVING SUM(p.ilosc) > 0"_s,
            {{u":i"_s, indeks}, {u":od"_s, dateParam(from)}, {u":do"_s, dateParam(to)}}));
    }

    // The orders dated in [from, to] whose products' recipes take the semi-product.
    std::vector<Order> ordersUsing(const QString& semi, const QDate& from, const QDate& to) {
        // The join goes through the recipe the product has now (towary.nr_rec), not one kept with
        // the order. Only lines with a positive quantity count.
        return ordersOf(store::exec(
            u"SELECT DISTINCT d.numer FROM tarn.dok_prd d JOIN tarn.poz_prd p ON p.nr_dok = d.numer "
            "JOIN tarn.towary t ON t.indeks = p.indeks JOIN tarn.poz_rec r ON r.nr_rec = t.nr_rec "
            "WHERE r.nr_sur = :s AND p.ilosc > 0 AND d.data >= :od AND d.data <= :do"_s,
            {{u":s"_s, semi}, {u":od"_s, dateParam(from)}, {u":do"_s, dateParam(to)}}));
    }

    // The orders whose numbers the query gives, earliest first.
    std::vector<Order> ordersOf(QSqlQuery q) {
        // Numbers unknown to dok_prd are dropped by order(); the rest are sorted with earlier.
        std::vector<Order> out;
        while (q.next())
            if (const std::optional<Order> o = order(q.value(0).toLongLong())) out.push_back(*o);
        std::sort(out.begin(), out.end(), earlier);
        return out;
    }

private:
    std::map<QString, ProductInfo> products_;
    std::map<qint64, std::optional<Order>> orders_;
    std::map<qint64, production::Explosion> explosions_;
    std::map<qint64, std::map<QString, double>> needs_;
};

// The ZP rows of an ingredient in an order, summed per lot (taken: positive).
std::vector<std::pair<QString, double>> lotsTaken(qint64 order, const QString& ingredient) {
    std::vector<std::pair<QString, double>> out;
    // ZP takings are stored as negative quantities, so the sum is negated and 5 taken shows as 5.
    // The order number is bound as text.
    QSqlQuery q = store::exec(
        u"SELECT partia, -SUM(ilosc) FROM tarn.historia WHERE typ = 'ZP' AND nrdok = :n AND indeks = :i AND ilosc < 0 "
        "GROUP BY partia ORDER BY partia"_s,
        {{u":n"_s, QString::number(order)}, {u":i"_s, ingredient}});
    while (q.next()) out.emplace_back(q.value(0).toString().trimmed(), q.value(1).toDouble());
    return out;
}

// Deliveries dated in [from, to], one per document and product: delivery notes, invoices typed by
// hand, releases; of one customer, when given.
std::vector<Delivery> deliveriesBetween(const QDate& from, const QDate& to, std::optional<qint64> customer = std::nullopt) {
    // One parameter map serves all three queries; :k is added only when a customer is given, and
    // the same is true of the filter that who() appends.
    std::vector<Delivery> out;
    QVariantMap p{{u":od"_s, dateParam(from)}, {u":do"_s, dateParam(to)}};
    if (customer) p.insert(u":k"_s, *customer);
    const auto who = [&customer](const QString& column) { return customer ? u" AND "_s + column + u" = :k"_s : QString(); };
    auto read = [&](const QString& rodzaj, const QString& sql) {
        QSqlQuery q = store::exec(sql, p);
        while (q.next()) {
            Delivery d;
            d.rodzaj = rodzaj;
            d.dokument = q.value(0).toString().trimmed();
            d.data = dateOf(q.value(1));
            d.kontrahent = q.value(2).toLongLong();
            d.odbiorca = q.value(3).toString().trimmed();
            d.indeks = q.value(4).toString().trimmed();
            d.nazwa = q.value(5).toString().trimmed();
            d.ilosc = q.value(6).toDouble();
            out.push_back(d);
        }
    };
    // DD: delivery-note lines are summed per note and product; the name comes from MAX because the
    // query groups by product code only.
    read(u"DD"_s, u"SELECT d.numer, d.data, d.nr_kontr, d.nzw_kontr, p.nr_wyrobu, MAX(p.nzw_wyrobu), SUM(p.ilosc) "
                  "FROM tarn.dok_dowod d JOIN tarn.poz_dowod p ON p.nr_dowodu = d.numer WHERE d.data >= :od AND d.data <= :do"_s +
                      who(u"d.nr_kontr"_s) + u" GROUP BY d.numer, d.data, d.nr_kontr, d.nzw_kontr, p.nr_wyrobu"_s);
    // FV: only original invoices (korekta 'FA') whose jestdok is 0 or null. Lines join on both
    // number and korekta, so correction lines are not mixed in. The printed number nr_str is the
    // document text.
    read(u"FV"_s, u"SELECT f.nr_str, f.data_w, f.nr_kontr, f.nzw_kontr, p.nr_towar, MAX(p.nzw_towar), SUM(p.ilosc) "
                  "FROM tarn.dok_fakt f JOIN tarn.poz_fakt p ON p.nr_fa = f.numer AND p.korekta = f.korekta "
                  "WHERE f.korekta = 'FA' AND COALESCE(f.jestdok, 0) = 0 AND f.data_w >= :od AND f.data_w <= :do"_s +
                      who(u"f.nr_kontr"_s) + u" GROUP BY f.numer, f.nr_str, f.data_w, f.nr_kontr, f.nzw_kontr, p.nr_towar"_s);
    // WW: internal releases, with the customer taken from kod_k and nazwa_k.
    read(u"WW"_s, u"SELECT w.numer, w.data_w, w.kod_k, w.nazwa_k, p.indeks_w, MAX(p.nazwa_w), SUM(p.ilosc_w) "
                  "FROM tarn.dok_ww w JOIN tarn.poz_ww p ON p.numer_d = w.numer WHERE w.data_w >= :od AND w.data_w <= :do"_s +
                      who(u"w.kod_k"_s) + u" GROUP BY w.numer, w.data_w, w.kod_k, w.nazwa_k, p.indeks_w"_s);
    return out;
}

// Sorting by date, customer, kind and document puts the lines of one document next to each other;
// the grouping in lotTraceHtml relies on this.
bool deliveryBefore(const Delivery& a, const Delivery& b) {
    if (a.data != b.data) return a.data < b.data;
    if (a.kontrahent != b.kontrahent) return a.kontrahent < b.kontrahent;
    if (a.rodzaj != b.rodzaj) return a.rodzaj < b.rodzaj;
    if (a.dokument != b.dokument) return a.dokument < b.dokument;
    return a.indeks < b.indeks;
}

// Text of a semi-product step, "ZP order: index name", stored as przez. Only the nearest step is
// kept, not the whole chain.
QString via(Reader& rd, qint64 order, const QString& indeks) { return u"ZP %1: %2 %3"_s.arg(order).arg(indeks, rd.name(indeks)); }

// Forward from what an order made with an ingredient: the products, and a semi-product on into
// the orders that used it (the same day, or later within its shelf life).
void followProducts(Reader& rd, LotTrace& t, const Order& order, const QString& ingredient, const QString& przez, int depth,
                    std::set<std::pair<qint64, QString>>& done) {
    // A call deeper than kDepth returns at once. done holds (order, ingredient) pairs across the
    // whole trace, so a pair reached twice, or a recipe that loops back, is expanded only once.
    if (depth > kDepth || !done.insert({order.numer, ingredient}).second) return;
    for (const auto& [indeks, ilosc] : rd.productsUsing(order.numer, ingredient)) {
        // Shelf life of the product, with 0 counted as 1; a semi-product's life also bounds its
        // later users.
        const int life = rd.life(indeks);
        // A product made both straight from the lot and through a semi-product is listed once.
        const bool listed = std::any_of(t.made.begin(), t.made.end(), [&](const MadeProduct& m) {
            return m.zlecenie == order.numer && m.indeks == indeks;
        });
        // The entry records the order's date and the path by which the ingredient arrived; an
        // empty path means the lot went in straight.
        if (!listed) t.made.push_back({order.numer, order.data, indeks, rd.name(indeks), ilosc, life, przez});
        if (!rd.semiProduct(indeks)) continue;
        // A semi-product made on day D with a life of 2 reaches orders dated D, D+1 and D+2 that
        // use it in their current recipes.
        for (const Order& later : rd.ordersUsing(indeks, order.data, order.data.addDays(life))) {
            const QString how = via(rd, order.numer, indeks);
            // The quantity is that order's whole need of the semi-product by its recipes, not a
            // share traced back to this lot.
            t.uses.push_back({later.numer, later.data, later.zmiana, indeks, rd.name(indeks), rd.need(later.numer, indeks), how});
            followProducts(rd, t, later, indeks, how, depth + 1, done);
        }
    }
}

QString number(double v) {
    QString s = base::formatFixed(v, 3);
    while (s.contains(u'.') && (s.endsWith(u'0') || s.endsWith(u'.'))) s.chop(1);
    return s;
}

QString dateText(const QDate& d) { return d.toString(u"dd-MM-yyyy"_s); }

// The text is cut to width first, so the result is always exactly width characters, padded right
// or, for numbers, padded left.
QString cell(const QString& s, int width, bool right = false) {
    return right ? s.left(width).rightJustified(width) : s.left(width).leftJustified(width);
}

// One row of the fixed-width delivery table; the making orders are joined with commas and cut to
// 12 characters like every other cell.
QString deliveryLine(const Delivery& d) {
    QStringList orders;
    for (qint64 o : d.zlecenia) orders << QString::number(o);
    return u"|"_s + cell(d.rodzaj, 3) + u"|"_s + cell(d.dokument, 12) + u"|"_s + cell(dateText(d.data), 10) + u"|"_s +
           cell(QString::number(d.kontrahent) + u" "_s + d.odbiorca, 36) + u"|"_s + cell(d.indeks + u" "_s + d.nazwa, 32) +
           u"|"_s + cell(number(d.ilosc), 10, true) + u"|"_s + cell(orders.join(u","_s), 12) + u"|"_s;
}

QString esc(const QString& s) { return s.toHtmlEscaped(); }

// Headers and cells are HTML-escaped. With no rows the table gets a single "brak" row spanning all
// header columns.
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

// Seven headers, one for each cell that deliveryRows builds, in the same order.
const QStringList kDeliveryHeaders{u"Dok."_s, u"Numer"_s, u"Data"_s, u"Odbiorca"_s, u"Wyrób"_s, u"Ilość"_s, u"Zlecenia"_s};

}  // namespace

// The matching rule in the user's language, printed at the end of every printout and HTML view of
// this file.
QString traceRule() {
    return u"Dostawa należy do produkcji dnia, gdy dokument wyrobu (dowód dostawy, faktura VAT wpisana ręcznie, "
           "wydanie wewnętrzne) ma datę od dnia produkcji do dnia produkcji powiększonego o okres przydatności wyrobu "
           "w dniach (0 liczy się jako 1). Półprodukt przechodzi do zleceń tego samego dnia, które go zużywają, "
           "i do zleceń dni następnych w okresie jego przydatności. Wyroby zlecenia wg jego pozycji i obecnych receptur, "
           "także wyroby i półprodukty bez kontroli stanów."_s;
}

// Same rule as Reader::life: a missing product or a life below 1 gives 1.
int shelfLife(const QString& indeks) {
    const int d = store::scalar(u"SELECT trwalosc FROM tarn.towary WHERE indeks = :i"_s, {{u":i"_s, indeks}}).toInt();
    return d < 1 ? 1 : d;
}

QString movementLabel(const QString& typ) {
    // Stock-history kinds mapped to readable labels; BO is shown as an inventory (INW).
    static const std::map<QString, QString> labels{
        {u"ZA"_s, u"ZA - zakup"_s},          {u"ZK"_s, u"ZK - korekta zakupu"_s},
        {u"PR"_s, u"PR - protokół rozbieżności"_s}, {u"BO"_s, u"INW - inwentaryzacja"_s},
        {u"ZP"_s, u"ZP - zlecenie produkcyjne"_s},  {u"FA"_s, u"FA - faktura VAT"_s},
        {u"FK"_s, u"FK - korekta faktury"_s}, {u"DD"_s, u"DD - dowód dostawy"_s},
        {u"WW"_s, u"WW - wydanie wewnętrzne"_s}};
    const auto it = labels.find(typ.trimmed());
    // An unknown kind is shown as its own trimmed code.
    return it == labels.end() ? typ.trimmed() : it->second;
}

// Every non-empty lot the product has in the stock history, each once, in sorted order.
QStringList lotsOf(const QString& indeks) {
    QStringList out;
    QSqlQuery q = store::exec(u"SELECT DISTINCT partia FROM tarn.historia WHERE indeks = :i AND partia <> '' ORDER BY partia"_s,
                              {{u":i"_s, indeks}});
    while (q.next()) out << q.value(0).toString().trimmed();
    return out;
}

// The order of steps matters: uses must be collected before followProducts, made products before
// deliveries are matched, and deliveries sorted before the per-customer summary.
LotTrace traceLot(const QString& indeksIn, const QString& partiaIn) {
    Reader rd;
    LotTrace t;
    t.indeks = indeksIn.trimmed();
    t.partia = partiaIn.trimmed();
    t.nazwa = rd.name(t.indeks);
    const QVariantMap lot{{u":i"_s, t.indeks}, {u":p"_s, t.partia}};
    {
        // Purchases are positive ZA rows of the lot, summed per register position (nrdok), in the
        // order of each one's first history row.
        QSqlQuery q = store::exec(
            u"SELECT h.nrdok, SUM(h.ilosc), MIN(h.data) FROM tarn.historia h WHERE h.typ = 'ZA' AND h.indeks = :i "
            "AND h.partia = :p AND h.ilosc > 0 GROUP BY h.nrdok ORDER BY MIN(h.id)"_s,
            lot);
        while (q.next()) {
            LotPurchase p;
            // nrdok is text in the history; it is converted to the register position used as the
            // key of dok_zak.
            p.pozycjaR = q.value(0).toString().toLongLong();
            p.ilosc = q.value(1).toDouble();
            p.data = dateOf(q.value(2));
            QSqlQuery h = store::exec(u"SELECT numer, nzw_kontr, data_r FROM tarn.dok_zak WHERE pozycja_r = :r"_s,
                                      {{u":r"_s, p.pozycjaR}});
            if (h.next()) {
                p.numer = h.value(0).toString().trimmed();
                p.dostawca = h.value(1).toString().trimmed();
                // The purchase document's own date replaces the earliest history date only when it
                // parses.
                if (dateOf(h.value(2)).isValid()) p.data = dateOf(h.value(2));
            }
            t.purchases.push_back(p);
        }
    }
    {
        // Everything else the lot went through but production: protocols, stock-takings, sales.
        QSqlQuery q = store::exec(
            u"SELECT typ, nrdok, data, ilosc, stanpartii FROM tarn.historia WHERE indeks = :i AND partia = :p "
            "AND typ <> 'ZP' AND NOT (typ = 'ZA' AND ilosc > 0) ORDER BY id"_s,
            lot);
        // Positive ZA rows are listed as purchases and ZP rows as uses, so they are left out here;
        // a ZA with a negative quantity stays here.
        while (q.next())
            t.movements.push_back({q.value(0).toString().trimmed(), q.value(1).toString().trimmed(), dateOf(q.value(2)),
                                   q.value(3).toDouble(), q.value(4).toDouble()});
    }
    std::vector<Order> direct;
    {
        // Direct uses: ZP takings of the lot summed per order and shown as positive quantities.
        QSqlQuery q = store::exec(
            u"SELECT nrdok, -SUM(ilosc) FROM tarn.historia WHERE typ = 'ZP' AND indeks = :i AND partia = :p AND ilosc < 0 "
            "GROUP BY nrdok"_s,
            lot);
        // An order missing from dok_prd is skipped altogether: it gets neither a use line nor a
        // forward trace.
        while (q.next())
            if (const std::optional<Order> o = rd.order(q.value(0).toString().toLongLong())) {
                // An empty przez marks a use of the lot itself rather than of a semi-product.
                t.uses.push_back({o->numer, o->data, o->zmiana, t.indeks, t.nazwa, q.value(1).toDouble(), {}});
                direct.push_back(*o);
            }
    }
    // Direct orders are followed earliest first, so made products are listed in production order.
    std::sort(direct.begin(), direct.end(), earlier);
    // One done set for the whole trace, so paths from different direct orders do not expand the
    // same pair again.
    std::set<std::pair<qint64, QString>> done;
    for (const Order& o : direct) followProducts(rd, t, o, t.indeks, {}, 0, done);
    // The stable sort keeps the order of discovery among lines with the same date and order
    // number.
    std::stable_sort(t.uses.begin(), t.uses.end(),
                     [](const LotUse& a, const LotUse& b) { return a.data < b.data || (a.data == b.data && a.zlecenie < b.zlecenie); });

    // The customers: each product's documents within the shelf life of each day it was made,
    // read in one pass over the documents of the whole span.
    std::map<QString, std::vector<std::pair<QDate, qint64>>> days;  // product -> (day, order)
    // from is the earliest day of making; to is the latest day of making plus its product's life.
    // This span bounds one read of all deliveries.
    QDate from, to;
    for (const MadeProduct& m : t.made) {
        days[m.indeks].emplace_back(m.data, m.zlecenie);
        // A product made on day D with a life of 3 can match deliveries up to D+3.
        const QDate last = m.data.addDays(rd.life(m.indeks));
        if (!from.isValid() || m.data < from) from = m.data;
        if (!to.isValid() || last > to) to = last;
    }
    // When nothing was made, from stays invalid and the trace gets no deliveries and no customers.
    if (from.isValid()) {
        for (auto& [indeks, made] : days) std::sort(made.begin(), made.end());
        // The delivery is a copy, because its list of making orders is filled here. The read
        // covers every customer in the span.
        for (Delivery d : deliveriesBetween(from, to)) {
            const auto it = days.find(d.indeks);
            if (it == days.end()) continue;
            // A delivery on day X is tied to each order that made its product on a day D with D ≤
            // X ≤ D + life; one delivery can be tied to several orders and several days.
            const int life = rd.life(d.indeks);
            for (const auto& [day, order] : it->second)
                if (d.data >= day && d.data <= day.addDays(life) && !d.zlecenia.contains(order)) d.zlecenia << order;
            // Deliveries of made products that fall outside every window are dropped.
            if (!d.zlecenia.isEmpty()) t.deliveries.push_back(d);
        }
    }
    // Sorted by deliveryBefore, which the printouts and the HTML grouping expect.
    std::sort(t.deliveries.begin(), t.deliveries.end(), deliveryBefore);

    // std::map keys the summaries by contractor number, so customers come out in ascending number
    // order.
    std::map<qint64, CustomerSummary> customers;
    for (const Delivery& d : t.deliveries) {
        CustomerSummary& c = customers[d.kontrahent];
        c.kontrahent = d.kontrahent;
        // The name shown is the one on the customer's first delivery in sorted order.
        if (c.odbiorca.isEmpty()) c.odbiorca = d.odbiorca;
        const QString doc = d.rodzaj + u" "_s + d.dokument;
        // A document counts once even when it carries several of the lot's products.
        if (!c.dokumenty.contains(doc)) c.dokumenty << doc;
        // The quantity sums all products delivered, in whatever units each one has.
        c.ilosc += d.ilosc;
        if (!c.od.isValid() || d.data < c.od) c.od = d.data;
        if (!c.do_.isValid() || d.data > c.do_) c.do_ = d.data;
    }
    for (auto& [k, c] : customers) t.customers.push_back(c);
    return t;
}

namespace {

// Backward from a product an order made: the lots of its raw materials, and a semi-product back
// to the orders that made it (the same day, or earlier within its shelf life).
void followLots(Reader& rd, CustomerTrace& t, const Delivery& d, const Order& order, const QString& product,
                const QString& przez, int depth) {
    // Depth bounds the walk back through semi-products to kDepth steps; no visited set is kept
    // here, and duplicate lots are caught further down.
    if (depth > kDepth) return;
    // Ingredients come from the order's current exploded recipes for this one product.
    for (const QString& ing : rd.ingredientsOf(order.numer, product)) {
        if (rd.semiProduct(ing)) {
            // Orders that made the semi-product from its life before the order's day up to that
            // day, both inclusive; for example a life of 2 and day D searches D-2 to D.
            for (const Order& maker : rd.ordersMaking(ing, order.data.addDays(-rd.life(ing)), order.data))
                followLots(rd, t, d, maker, ing, via(rd, maker.numer, ing), depth + 1);
            // A semi-product's own lots are reached only through the orders that made it, never
            // from this order's takings.
            continue;
        }
        // The lots and quantities are what the whole order took of the raw material, across all
        // its products, not a share for this product.
        for (const auto& [partia, ilosc] : lotsTaken(order.numer, ing)) {
            // A lot line is known when it has the same delivery document and product, order, raw
            // material and lot.
            const bool known = std::any_of(t.lots.begin(), t.lots.end(), [&](const ReceivedLot& r) {
                return r.delivery.rodzaj == d.rodzaj && r.delivery.dokument == d.dokument && r.delivery.indeks == d.indeks &&
                       r.zlecenie == order.numer && r.surowiec == ing && r.partia == partia;
            });
            if (known) continue;  // the same semi-product order reached through two orders
            ReceivedLot r;
            r.delivery = d;
            // The copied delivery lists only the order this lot line came through.
            r.delivery.zlecenia = {order.numer};
            r.zlecenie = order.numer;
            r.dataZlecenia = order.data;
            r.surowiec = ing;
            r.nazwaSurowca = rd.name(ing);
            r.partia = partia;
            r.ilosc = ilosc;
            // Empty when the product's order took the lot straight; otherwise the nearest
            // semi-product step.
            r.przez = przez;
            t.lots.push_back(r);
        }
    }
}

}  // namespace

// Returns the deliveries of one contractor on one day and, for each of them, the raw-material lots
// its making orders took.
CustomerTrace traceCustomer(qint64 kontrahent, const QDate& day) {
    Reader rd;
    CustomerTrace t;
    t.kontrahent = kontrahent;
    t.data = day;
    // The name comes from the contractor file; if it is empty, the name on the first delivery is
    // used further down.
    t.odbiorca = store::scalar(u"SELECT nazwa1 FROM tarn.kontrah WHERE numer = :k"_s, {{u":k"_s, kontrahent}}).toString().trimmed();
    // The same day is both bounds, so only deliveries dated exactly that day count.
    std::vector<Delivery> received = deliveriesBetween(day, day, kontrahent);
    // Grouped by product first, then in the usual delivery order.
    std::stable_sort(received.begin(), received.end(), [](const Delivery& a, const Delivery& b) {
        return a.indeks != b.indeks ? a.indeks < b.indeks : deliveryBefore(a, b);
    });
    for (const Delivery& d : received) {
        t.received.push_back(d);
        // For a delivery of a product with a life of 3, orders that made it from 3 days before up
        // to the day itself are traced. The Reader cache keeps repeated products from being read
        // again.
        for (const Order& o : rd.ordersMaking(d.indeks, day.addDays(-rd.life(d.indeks)), day)) followLots(rd, t, d, o, d.indeks, {}, 0);
    }
    if (t.odbiorca.isEmpty() && !t.received.empty()) t.odbiorca = t.received.front().odbiorca;
    return t;
}

print::Producer lotTraceProducer(const LotTrace& t) {
    // The trace is captured by copy, so the producer does not refer to the caller's object once it
    // is built.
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
        // Each section prints a "brak" line when it has no entries, so the headings never stand
        // empty.
        if (t.purchases.empty()) f.line(u"  brak zakupu tej partii"_s);
        f.line();
        f.line(u"Inne ruchy partii (protokoły, inwentaryzacje, sprzedaż surowca):"_s);
        for (const LotMovement& m : t.movements)
            f.line(u"  "_s + movementLabel(m.typ) + u" nr "_s + m.nrdok + u", "_s + dateText(m.data) + u", ilość "_s +
                   number(m.ilosc) + u", stan partii po "_s + number(m.stanpartii));
        if (t.movements.empty()) f.line(u"  brak"_s);
        f.line();
        f.line(u"Podsumowanie wg odbiorców:"_s);
        // The summary table and the delivery table are 124 characters wide and are printed with
        // the scheme's waski() text before them and normal() after them.
        const QString sumRule(124, u'-');
        f.line(sc.waski() + sumRule);
        f.line(u"|Odbiorca                            |Dok.|Od dnia   |Do dnia   |     Ilość|Dokumenty                                     |"_s);
        f.line(sumRule);
        for (const CustomerSummary& c : t.customers)
            f.line(u"|"_s + cell(QString::number(c.kontrahent) + u" "_s + c.odbiorca, 36) + u"|"_s +
                   cell(QString::number(c.dokumenty.size()), 4, true) + u"|"_s + cell(dateText(c.od), 10) + u"|"_s +
                   cell(dateText(c.do_), 10) + u"|"_s + cell(number(c.ilosc), 10, true) + u"|"_s +
                   cell(c.dokumenty.join(u", "_s), 46) + u"|"_s);
        // The empty row is 1 + 4 + 118 + 1 = 124 characters, the width of the table's rule.
        if (t.customers.empty()) f.line(u"|brak"_s + QString(118, u' ') + u"|"_s);
        f.line(sumRule);
        f.line(sc.normal());
        f.line(u"Zlecenia produkcyjne, które pobrały partię:"_s);
        for (const LotUse& u : t.uses)
            f.line(u"  ZP "_s + QString::number(u.zlecenie) + u", "_s + dateText(u.data) + u", zmiana "_s +
                   QString::number(u.zmiana) + u": "_s + u.indeks + u" "_s + u.nazwa + u" "_s + number(u.ilosc) +
                   (u.przez.isEmpty() ? QString() : u" (przez "_s + u.przez + u")"_s));
        f.line();
        f.line(u"Wyroby i półprodukty wykonane z partii:"_s);
        // The text printout keeps one line per order and product; the HTML view sums them per
        // product.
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
        // The rule text is printed last, in the normal style.
        f.line(sc.normal() + traceRule());
        f.close();
    };
}

// Prints the day's received products and, for each delivery, the lot lines found behind it.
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

// Builds the same sections as lotTraceProducer as HTML tables, except that made products are
// summed and the deliveries are shown as preformatted text.
QString lotTraceHtml(const LotTrace& t) {
    QString h = u"<h2>Śledzenie partii surowca</h2><p><b>Surowiec:</b> %1 %2 &nbsp; <b>Partia:</b> %3</p>"_s.arg(
        esc(t.indeks), esc(t.nazwa), esc(t.partia));
    std::vector<QStringList> rows;
    for (const CustomerSummary& c : t.customers)
        rows.push_back({QString::number(c.kontrahent) + u" "_s + c.odbiorca, QString::number(c.dokumenty.size()),
                        c.dokumenty.join(u", "_s), number(c.ilosc), dateText(c.od), dateText(c.do_)});
    h += u"<h3>Odbiorcy - podsumowanie</h3>"_s +
         table({u"Odbiorca"_s, u"Dok."_s, u"Dokumenty"_s, u"Ilość"_s, u"Od dnia"_s, u"Do dnia"_s}, rows);
    rows.clear();
    for (const LotPurchase& p : t.purchases)
        rows.push_back({QString::number(p.pozycjaR), p.numer, p.dostawca, dateText(p.data), number(p.ilosc)});
    h += u"<h3>Zakup partii</h3>"_s + table({u"Rejestr"_s, u"Dokument"_s, u"Dostawca"_s, u"Data"_s, u"Ilość"_s}, rows);
    rows.clear();
    for (const LotMovement& m : t.movements)
        rows.push_back({movementLabel(m.typ), m.nrdok, dateText(m.data), number(m.ilosc), number(m.stanpartii)});
    h += u"<h3>Inne ruchy partii</h3>"_s +
         table({u"Ruch"_s, u"Numer"_s, u"Data"_s, u"Ilość"_s, u"Stan partii po"_s}, rows);
    rows.clear();
    for (const LotUse& u : t.uses)
        rows.push_back({QString::number(u.zlecenie), dateText(u.data), QString::number(u.zmiana), u.indeks + u" "_s + u.nazwa,
                        number(u.ilosc), u.przez});
    h += u"<h3>Zlecenia produkcyjne</h3>"_s +
         table({u"Zlecenie"_s, u"Data"_s, u"Zmiana"_s, u"Pobrano"_s, u"Ilość"_s, u"Przez półprodukt"_s}, rows);
    // What was made from the lot, per product: the days and orders summed (the text printout
    // keeps every order).
    struct Made {
        QString nazwa;
        double ilosc = 0;
        QDate od, do_;
        int zlecenia = 0;
        int trwalosc = 1;
        bool przez = false;
    };
    std::map<QString, Made> made;
    for (const MadeProduct& m : t.made) {
        // Entries are summed per product index, so a product made on three days by three orders
        // gives one row: the total quantity, the first and last day and an order count of 3.
        Made& x = made[m.indeks];
        x.nazwa = m.nazwa;
        x.ilosc += m.ilosc;
        if (!x.od.isValid() || m.data < x.od) x.od = m.data;
        if (!x.do_.isValid() || m.data > x.do_) x.do_ = m.data;
        ++x.zlecenia;
        // The life is the same for each entry of one product, because it comes from the product's
        // catalogue row.
        x.trwalosc = m.trwalosc;
        // "tak" is shown when at least one of the product's entries came through a semi-product.
        x.przez = x.przez || !m.przez.isEmpty();
    }
    rows.clear();
    for (const auto& [indeks, m] : made)
        rows.push_back({indeks + u" "_s + m.nazwa, number(m.ilosc), dateText(m.od), dateText(m.do_), QString::number(m.zlecenia),
                        QString::number(m.trwalosc), m.przez ? u"tak"_s : QString()});
    h += u"<h3>Wykonane wyroby i półprodukty</h3>"_s +
         table({u"Wyrób"_s, u"Ilość"_s, u"Od dnia"_s, u"Do dnia"_s, u"Zleceń"_s, u"Przydatność (dni)"_s, u"Przez półprodukt"_s}, rows);
    // The detail: one line per document, in fixed columns (a table of thousands of rows would
    // take the preview seconds to lay out).
    QString detail;
    // Rows that share kind, document, customer and date are merged into one line, with the number
    // of products, the summed quantity and each order once; this relies on the deliveryBefore
    // order that traceLot set.
    for (size_t i = 0; i < t.deliveries.size();) {
        const Delivery& d = t.deliveries[i];
        double ilosc = 0;
        int products = 0;
        QStringList orders;
        size_t j = i;
        for (; j < t.deliveries.size() && t.deliveries[j].rodzaj == d.rodzaj && t.deliveries[j].dokument == d.dokument &&
               t.deliveries[j].kontrahent == d.kontrahent && t.deliveries[j].data == d.data;
             ++j) {
            ilosc += t.deliveries[j].ilosc;
            ++products;
            for (qint64 o : t.deliveries[j].zlecenia)
                if (!orders.contains(QString::number(o))) orders << QString::number(o);
        }
        detail += cell(d.rodzaj + u" "_s + d.dokument, 16) + u" "_s + dateText(d.data) + u" "_s +
                  cell(QString::number(d.kontrahent) + u" "_s + d.odbiorca, 40) + u" "_s + cell(QString::number(products), 5, true) +
                  u" "_s + cell(number(ilosc), 10, true) + u"  ZP "_s + orders.join(u","_s) + u"\n"_s;
        i = j;
    }
    // The header and the detail are escaped as a whole inside pre, so names containing < or &
    // print as text.
    h += u"<h3>Odbiorcy - dokumenty</h3><pre>"_s +
         esc(cell(u"Dokument"_s, 16) + u" "_s + cell(u"Data"_s, 10) + u" "_s + cell(u"Odbiorca"_s, 40) + u" "_s +
             cell(u"Wyr."_s, 5, true) + u" "_s + cell(u"Ilość"_s, 10, true) + u"  Zlecenia\n"_s) +
         (detail.isEmpty() ? u"brak\n"_s : esc(detail)) + u"</pre>"_s;
    return h + u"<p><i>"_s + esc(traceRule()) + u"</i></p>"_s;
}

// HTML counterpart of customerTraceProducer: the received deliveries use the shared delivery
// columns, and each lot line shows its document, product, order, raw material, lot, quantity and
// semi-product step.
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
