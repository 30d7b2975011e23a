/*
 * Reads the products of a release's lines in one pass, and the checks and the posting work from
 * that map. releaseProducts feeds firstLineWithoutLot and shortages, which productsShort trims to
 * indexes, and postRelease reads the map afresh inside its own transaction. The checks and the
 * posting pass over any line whose product has no map entry or is not stock-controlled.
 * reverseRelease leaves the ledger rows to warehouse::reverseDocument and then lowers the returns
 * counter itself from the lines.
 */
#include "documents/stock_release.h"

#include "store/connection.h"
#include "store/transaction.h"
#include "warehouse/ledger.h"

#include <QSqlQuery>
#include <QStringList>

using namespace Qt::StringLiterals;

namespace documents {

namespace {

// A stany value counts as yes whatever its padding or case, so a padded lower-case tak marks a
// controlled product.
bool isYes(const QString& s) { return s.trimmed().compare("TAK"_L1, Qt::CaseInsensitive) == 0; }

}  // namespace

std::map<QString, ReleaseProduct> releaseProducts(const std::vector<ReleaseLine>& lines) {
    std::map<QString, ReleaseProduct> out;
    QStringList wanted;
    // Each index enters once, in the order of its first line, so a product on two lines is bound
    // only once.
    for (const ReleaseLine& l : lines)
        if (!wanted.contains(l.indeks)) wanted << l.indeks;
    // A few hundred products at most per statement, each bound as its own parameter.
    constexpr qsizetype kChunk = 200;
    // With 450 products the loop sends three statements, with 200, 200 and 50 parameters.
    for (qsizetype from = 0; from < wanted.size(); from += kChunk) {
        QStringList names;
        QVariantMap params;
        for (qsizetype i = from; i < std::min(from + kChunk, wanted.size()); ++i) {
            // Parameter names restart at :i0 in each chunk.
            const QString n = u":i%1"_s.arg(i - from);
            names << n;
            params.insert(n, wanted.at(i));
        }
        QSqlQuery q = store::exec(u"SELECT indeks, tkod, nazwa, rodzaj, stany, stan FROM tarn.towary WHERE indeks IN (%1)"_s
                                      .arg(names.join(u", "_s)),
                                  params);
        while (q.next()) {
            const QString indeks = q.value(0).toString();
            if (out.count(indeks)) continue;  // the first row of a product counts, as the ledger reads it
            ReleaseProduct p;
            p.indeks = indeks;
            p.tkod = q.value(1).toString();
            p.nazwa = q.value(2).toString();
            // Trimmed and upper-cased so that the "S" test also finds a padded or lower-case kind.
            p.rodzaj = q.value(3).toString().trimmed().toUpper();
            p.controlled = isYes(q.value(4).toString());
            p.stan = q.value(5).toDouble();
            out.emplace(indeks, p);
        }
    }
    return out;
}

std::optional<size_t> firstLineWithoutLot(const std::vector<ReleaseLine>& lines,
                                          const std::map<QString, ReleaseProduct>& products) {
    for (size_t i = 0; i < lines.size(); ++i) {
        const auto it = products.find(lines[i].indeks);
        if (it == products.end() || !it->second.controlled || it->second.rodzaj != "S"_L1) continue;
        if (lines[i].partia.trimmed().isEmpty()) return i;
    }
    return std::nullopt;
}

std::vector<Shortage> shortages(const std::vector<ReleaseLine>& lines, const std::map<QString, ReleaseProduct>& products) {
    std::vector<QString> order;
    std::map<QString, double> need;
    for (const ReleaseLine& l : lines) {
        const auto it = products.find(l.indeks);
        if (it == products.end() || !it->second.controlled) continue;
        // order keeps each product's first appearance while need sums its quantities; lines A 3, B
        // 1, A 2 give A a need of 5, reported before B.
        if (!need.count(l.indeks)) order.push_back(l.indeks);
        need[l.indeks] += l.ilosc;
    }
    std::vector<Shortage> out;
    for (const QString& indeks : order) {
        const ReleaseProduct& p = products.at(indeks);
        // Both sides pass through the same rounding before they are compared.
        const double wanted = warehouse::roundQuantity(need[indeks]);
        const double stan = warehouse::roundQuantity(p.stan);
        if (stan < wanted) out.push_back({indeks, p.tkod, p.nazwa, wanted, stan});
    }
    return out;
}

std::vector<QString> productsShort(const std::vector<ReleaseLine>& lines,
                                   const std::map<QString, ReleaseProduct>& products) {
    std::vector<QString> out;
    for (const Shortage& s : shortages(lines, products)) out.push_back(s.indeks);
    return out;
}

int postRelease(const QString& typ, const QString& nrdok, const QDate& data, const std::vector<ReleaseLine>& lines) {
    store::Transaction tx;
    // Read inside the transaction, so the controlled flags are those at posting time.
    const std::map<QString, ReleaseProduct> products = releaseProducts(lines);
    int rows = 0;
    for (const ReleaseLine& l : lines) {
        const auto it = products.find(l.indeks);
        if (it == products.end() || !it->second.controlled) continue;
        warehouse::Movement m;
        m.typ = typ;
        m.indeks = l.indeks;
        m.nrdok = nrdok;
        m.data = data;
        m.partia = l.partia.trimmed();
        m.ilosc = -l.ilosc;
        m.zwrot = l.zwrot;
        // Only the rows that postMovement reports as written are counted, so the result can be
        // below the number of controlled lines.
        if (warehouse::postMovement(m).written) ++rows;
    }
    tx.commit();
    return rows;
}

int releaseRowCount(const QString& typ, const QString& nrdok) {
    return store::scalar(u"SELECT COUNT(*) FROM tarn.historia WHERE nrdok = :nrdok AND typ = :typ"_s,
                         {{u":nrdok"_s, nrdok}, {u":typ"_s, typ}})
        .toInt();
}

bool reverseRelease(const QString& typ, const QString& nrdok, const std::vector<ReleaseLine>& lines) {
    store::Transaction tx;
    const QStringList posted = warehouse::productsOfDocument(typ, nrdok);
    // A document with no ledger rows has nothing to reverse and counts as reversed.
    if (posted.isEmpty()) {
        tx.commit();
        return true;
    }
    if (!warehouse::reverseDocument(typ, nrdok)) return false;
    // The rows do not hold the returns: the lines that were released give them back.
    std::map<QString, double> returned;
    for (const ReleaseLine& l : lines)
        if (posted.contains(l.indeks)) returned[l.indeks] += l.zwrot;
    for (const auto& [indeks, zwrot] : returned) {
        if (zwrot == 0) continue;
        const QVariant now = store::scalar(u"SELECT zwrot FROM tarn.towary WHERE indeks = :i LIMIT 1"_s, {{u":i"_s, indeks}});
        // A product missing from the catalogue yields no value and is skipped.
        if (!now.isValid()) continue;
        store::exec(u"UPDATE tarn.towary SET zwrot = :z WHERE indeks = :i"_s,
                    {{u":z"_s, warehouse::roundQuantity(now.toDouble() - zwrot)}, {u":i"_s, indeks}});
    }
    tx.commit();
    return true;
}

}  // namespace documents
