/*
 * Reads and writes contractors' special net prices in `tarn.cennikspec` and turns them into a
 * line's price, where a discount always beats a special price. Where a pair has several rows, the
 * one with the highest `id_w` counts: specialPrice sorts it first, and specialPricesOf reads in
 * ascending order and lets later rows overwrite earlier ones. Copying fills
 * `tarntmp.cennikspectmp` from one contractor, and pasting later replaces another contractor's
 * list with it, so a copy must come before any paste. The printout is two steps: fillPriceList
 * rebuilds `tarntmp.cenniktmp`, and writePriceList, or the producer that calls it, reads that
 * table back, so the fill has to run first.
 */
#include "catalog/special_prices.h"

#include "catalog/contractors.h"
#include "catalog/prices.h"
#include "base/helpers.h"
#include "store/catalogue.h"
#include "store/collation.h"
#include "store/connection.h"
#include "store/transaction.h"

#include <QSqlQuery>
#include <set>

using namespace Qt::StringLiterals;

namespace catalog {
namespace {

// Turns the UTF-8 literals of the Polish messages into QString.
QString s(const char* utf8) { return QString::fromUtf8(utf8); }
// The single `:k` binding used by the queries keyed only by contractor.
QVariantMap k(qint64 nrKontrah) { return {{u":k"_s, nrKontrah}}; }

// The largest price the column holds: numeric 12 with 4 decimals leaves 7 whole digits.
double largestPrice() {
    const store::Column& c = store::declaredColumn(store::Alias::Tarn, u"cennikspec"_s, u"cena"_s);
    // The separate 1 is the decimal point's place, taken only when the column has decimals.
    // Numeric 12 with 4 decimals gives 12 - 4 - 1 = 7, and the loop then builds 10^7 = 10,000,000.
    const int whole = c.width - c.decimals - (c.decimals > 0 ? 1 : 0);
    double limit = 1;
    for (int i = 0; i < whole; ++i) limit *= 10;
    return limit;
}

}  // namespace

// ---- the price rule ------------------------------------------------------------------------

std::optional<double> specialPrice(qint64 nrKontrah, const QString& indeks) {
    // Sorting by id_w descending with LIMIT 1 makes the newest row of a duplicated pair win. An
    // invalid result below is taken as no special price.
    const QVariant v = store::scalar(u"SELECT cena FROM tarn.cennikspec WHERE nr_kontrah = :k AND "
                                                    "nr_towaru = :i ORDER BY id_w DESC LIMIT 1"_s,
                                     {{u":k"_s, nrKontrah}, {u":i"_s, indeks}});
    if (!v.isValid()) return std::nullopt;
    return v.toDouble();  // an empty price counts as 0
}

std::map<std::pair<qint64, QString>, double> specialPricesOf(const std::vector<qint64>& contractors) {
    // The set drops repeated contractor numbers, so each one is queried at most once. An empty
    // vector runs no query and returns an empty map.
    const std::set<qint64> wanted(contractors.begin(), contractors.end());
    std::map<std::pair<qint64, QString>, double> out;
    // In the order specialPrice reads the list: a later row of a pair replaces an earlier one. A
    // few contractors (one invoice's) are read through the contractor's index; many (a day's
    // generation) in one pass over the whole list.
    const auto take = [&](QSqlQuery& q) {
        // The check against `wanted` only matters in the full pass; in the per-contractor queries
        // every row already belongs to a wanted contractor.
        while (q.next())
            if (wanted.count(q.value(0).toLongLong()))
                out[{q.value(0).toLongLong(), q.value(1).toString()}] = q.value(2).toDouble();
    };
    // For example, 3 contractors run 3 indexed queries, while 20 run one scan of the whole table,
    // filtered in memory.
    if (wanted.size() <= 8) {
        for (qint64 k : wanted) {
            QSqlQuery q = store::exec(u"SELECT nr_kontrah, nr_towaru, cena FROM tarn.cennikspec WHERE nr_kontrah = :k "
                                      "ORDER BY id_w"_s,
                                      {{u":k"_s, k}});
            take(q);
        }
        return out;
    }
    QSqlQuery q = store::exec(u"SELECT nr_kontrah, nr_towaru, cena FROM tarn.cennikspec ORDER BY id_w"_s);
    take(q);
    return out;
}

double contractorPrice(double basePrice, double rabat, std::optional<double> special) {
    // Only a positive discount counts; zero or negative falls through. For example, base 10 with
    // rabat 15 gives 10 - 1.5 = 8.5.
    if (rabat > 0) return basePrice - basePrice * rabat / 100;
    if (special) return base::Zaokraglij(*special, 3);
    return basePrice;
}

double contractorPrice(qint64 nrKontrah, const QString& indeks, double basePrice, double rabat) {
    // With a discount the special price is never read, which saves a query per line.
    if (rabat > 0) return contractorPrice(basePrice, rabat, std::nullopt);
    return contractorPrice(basePrice, rabat, specialPrice(nrKontrah, indeks));
}

// ---- the list and its rows --------------------------------------------------------------------

QString specialPriceListSql() {
    // The %1 gets the name ordering from orderByName. Ties fall to the product key and then the
    // row id, so duplicated rows keep their entry order.
    return u"SELECT c.id_w AS rid, c.nr_towaru, t.tkod, t.nazwa, c.cena FROM tarn.cennikspec c "
        "LEFT JOIN tarn.towary t ON t.indeks = c.nr_towaru "
        "WHERE c.nr_kontrah = :k ORDER BY %1, c.nr_towaru, c.id_w"_s.arg(store::orderByName(u"t.nazwa"_s));
}

int specialPriceCount(qint64 nrKontrah) {
    return store::scalar(u"SELECT COUNT(*) FROM tarn.cennikspec WHERE nr_kontrah = :k"_s, k(nrKontrah))
        .toInt();
}

void saveSpecialPrice(qint64 nrKontrah, const QString& indeks, double cena) {
    // Contractor 0 is refused before any lookup.
    if (nrKontrah == 0 || !contractorExists(nrKontrah))
        throw store::Refusal(s("Wybierz kontrahenta !!!"));
    if (indeks.trimmed().isEmpty() || !productExists(indeks)) throw store::Refusal(s("Wybierz wyrób !!!"));
    // Written as !(cena >= 0) so that NaN is refused too, not only negative prices.
    if (!(cena >= 0)) throw store::Refusal(s("Cena specjalna nie może być ujemna !!!"), u"cena"_s);
    // The limit is derived from the declared column on every call, so it follows any change of the
    // column's width.
    if (cena >= largestPrice()) throw store::Refusal(s("Cena specjalna jest zbyt duża !!!"), u"cena"_s);
    const QVariantMap p{{u":k"_s, nrKontrah}, {u":i"_s, indeks}, {u":c"_s, cena}};
    store::Transaction tx;
    // Delete and insert are committed together; every older row of the pair, duplicates included,
    // is removed before the single new row goes in.
    store::exec(u"DELETE FROM tarn.cennikspec WHERE nr_kontrah = :k AND nr_towaru = :i"_s,
                {{u":k"_s, nrKontrah}, {u":i"_s, indeks}});
    store::exec(u"INSERT INTO tarn.cennikspec (nr_towaru, cena, nr_kontrah) VALUES (:i, :c, :k)"_s, p);
    tx.commit();
}

void deleteSpecialPrice(qint64 nrKontrah, const QString& indeks) {
    // No checks and no transaction: a pair without rows simply deletes nothing.
    store::exec(u"DELETE FROM tarn.cennikspec WHERE nr_kontrah = :k AND nr_towaru = :i"_s,
                {{u":k"_s, nrKontrah}, {u":i"_s, indeks}});
}

std::optional<double> netFromGrossPrice(double gross, const QString& grPod) {
    // The negated test treats zero, negative and NaN gross values all as nothing to compute.
    if (!(gross > 0)) return std::nullopt;
    if (grPod.trimmed().isEmpty()) throw store::Refusal(s(kMsgBladStawki), u"gr_pod"_s);
    // When vatRate gives 23, the factor is 1.23, and a gross of 123 then gives a net of 100.0000.
    const double factor = base::roundText(vatRate(grPod) / 100.0 + 1, 4);
    return base::roundText(gross / factor, 4);
}

// ---- copy and paste --------------------------------------------------------------------------

int copySpecialPrices(qint64 nrKontrah) {
    // The count is read before the transaction, so a refusal leaves the memory as it was.
    const int n = specialPriceCount(nrKontrah);
    if (n == 0) throw store::Refusal(s(kMsgBrakDoSkopiowania));
    store::Transaction tx;
    // Emptying first makes the memory hold exactly one contractor's list.
    store::exec(u"DELETE FROM tarntmp.cennikspectmp"_s);
    store::exec(u"INSERT INTO tarntmp.cennikspectmp (nr_kontrah, nr_towaru, cena) "
                               "SELECT nr_kontrah, nr_towaru, cena FROM tarn.cennikspec WHERE nr_kontrah = :k "
                               "ORDER BY id_w"_s,
                k(nrKontrah));
    tx.commit();
    return n;
}

int rememberedCount() {
    return store::scalar(u"SELECT COUNT(*) FROM tarntmp.cennikspectmp"_s).toInt();
}

int pasteSpecialPrices(qint64 nrKontrah) {
    // Contractor 0 is refused before the memory is read.
    if (nrKontrah == 0) throw store::Refusal(s("Wybierz kontrahenta !!!"));
    store::Transaction tx;
    // Counting inside the transaction makes the refusal and the insert see the same memory.
    const int n = rememberedCount();
    if (n == 0) throw store::Refusal(s(kMsgBrakDoWklejenia));
    // The whole list is removed first, so pasting onto the contractor that was copied restores the
    // copy exactly.
    store::exec(u"DELETE FROM tarn.cennikspec WHERE nr_kontrah = :k"_s, k(nrKontrah));
    store::exec(u"INSERT INTO tarn.cennikspec (nr_kontrah, nr_towaru, cena) "
                               "SELECT :k, nr_towaru, cena FROM tarntmp.cennikspectmp ORDER BY id_w"_s,
                k(nrKontrah));
    tx.commit();
    return n;
}

// ---- the price-list printout -------------------------------------------------------------------

QString priceListKindName(QChar rodzaj) {
    // Unknown letters give an empty name, which leaves the Grupa cell blank.
    switch (rodzaj.unicode()) {
    case 'G': return u"W.Gotowe"_s;
    case 'S': return u"Surowce"_s;
    case 'P': return s("Półprodukty");
    case 'O': return u"Opakowania"_s;
    case 'T': return u"Towary"_s;
    default: return {};
    }
}

int fillPriceList(const PriceListOptions& o) {
    store::Transaction tx;
    // Emptied on every fill so rows of an earlier printout never mix in.
    store::exec(u"DELETE FROM tarntmp.cenniktmp"_s);
    // Choices 1 and 2 add the special rows. Choice 2 then adds the rest through NOT EXISTS, and
    // choice 3 adds every product unfiltered.
    if (o.choice != PriceListChoice::CatalogueOnly)
        store::exec(u"INSERT INTO tarntmp.cenniktmp (indeks, tkod, nazwa, cena, rodzaj) "
                                   "SELECT c.nr_towaru, t.tkod, t.nazwa, c.cena, t.rodzaj FROM tarn.cennikspec c "
                                   "LEFT JOIN tarn.towary t ON t.indeks = c.nr_towaru "
                                   "WHERE c.nr_kontrah = :k ORDER BY c.id_w"_s,
                    k(o.nrKontrah));
    if (o.choice != PriceListChoice::SpecialOnly) {
        QString sql = u"INSERT INTO tarntmp.cenniktmp (indeks, tkod, nazwa, cena, rodzaj) "
                                     "SELECT t.indeks, t.tkod, t.nazwa, t.cena_sp, t.rodzaj FROM tarn.towary t"_s;
        if (o.choice == PriceListChoice::SpecialAndRest)
            sql += u" WHERE NOT EXISTS (SELECT 1 FROM tarn.cennikspec c WHERE c.nr_kontrah = :k "
                                  "AND c.nr_towaru = t.indeks)"_s;
        sql += u" ORDER BY t.id_w"_s;
        // `:k` is bound only when the NOT EXISTS clause uses it.
        store::exec(sql, o.choice == PriceListChoice::SpecialAndRest ? k(o.nrKontrah) : QVariantMap{});
    }
    // The count includes rows of kinds that writePriceList will later skip as unticked.
    const int n = store::scalar(u"SELECT COUNT(*) FROM tarntmp.cenniktmp"_s).toInt();
    tx.commit();
    return n;
}

void writePriceList(const print::PrintJob& job, const PriceListOptions& o) {
    using base::Wypelnij;
    const auto left = [](const QString& t, int w) { return Wypelnij(u"P"_s, t, w); };
    const auto right = [](const QString& t, int w) { return Wypelnij(u"L"_s, t, w); };
    // The border is 92 characters: '+', then 90 dashes, then '+'.
    const QString border = QLatin1Char('+') + QString(90, QLatin1Char('-')) + QLatin1Char('+');
    print::TextFile f(job.path);
    f.line(job.scheme.waski() + u"C E N N I K  na dzien: "_s + o.date.toString(u"dd-MM-yyyy"_s));
    f.line(QString(53, QLatin1Char('=')));
    f.line();
    // The contractor block appears only when asked for, with a non-zero number and a row read
    // back; otherwise the heading goes straight to the table.
    if (o.withContractor && o.nrKontrah != 0) {
        if (const std::optional<Contractor> c = readContractor(o.nrKontrah)) {
            const QString indent(12, QLatin1Char(' '));
            f.line(u"Kontrahent: "_s + QString::number(o.nrKontrah));
            // The three name lines are always written, each indented by 12 spaces, including empty
            // ones.
            for (const char* n : {"nazwa1", "nazwa2", "nazwa3"}) f.line(indent + c->text(QString::fromLatin1(n)));
        }
    }
    f.line();
    f.line(border);
    f.line(u"| Indeks |  Kod     | Nazwa wyrobu                             | Cena [jedn] |    Grupa    |"_s);
    f.line(border);
    QSqlQuery q = store::exec(u"SELECT indeks, tkod, nazwa, cena, rodzaj FROM tarntmp.cenniktmp "
                                             "ORDER BY rodzaj DESC, tkod, id_w"_s);
    while (q.next()) {
        const QString rodzaj = q.value(4).toString().trimmed();
        // Rows whose kind is blank or longer than one letter are skipped, as are unticked kinds.
        // The default option prints only G.
        if (rodzaj.size() != 1 || !o.kinds.contains(rodzaj.at(0))) continue;
        // Stored with four decimals, shown with two.
        const double cena = base::Zaokraglij(q.value(3).toDouble(), 2);
        // The name is cut to 40 characters before padding to 41, so the column never overflows.
        f.line(u"| "_s + left(q.value(0).toString(), 7) + u"| "_s +
               left(q.value(1).toString(), 9) + u"| "_s + left(q.value(2).toString().left(40), 41) +
               u"| "_s + right(base::formatNumber(cena, 9, 2), 11) + u" | "_s +
               left(priceListKindName(rodzaj.at(0)), 12) + QLatin1Char('|'));
    }
    f.line(border);
    f.line();
    f.line(u"Koniec wydruku !"_s);
    f.close();
}

print::Producer priceListProducer(const PriceListOptions& o) {
    // The options are captured by value, so the producer still works after the caller's options
    // are gone. It prints whatever `cenniktmp` holds when it runs.
    return [o](const print::PrintJob& job) { writePriceList(job, o); };
}

}  // namespace catalog
