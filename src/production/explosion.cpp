/*
 * Turns order lines into the in-memory explosion and into per-ingredient requirements. `explode`
 * first sums the lines per indeks in a sorted map. It then makes three batched passes over the
 * database, each through `forEachChunk` with at most 400 keys per query: products with their
 * recipe heads, the lines of each recipe used, and the ingredients named by those lines. Finally
 * it flattens the map into Explosion, where each row holds the index of its product.
 * `requirementPerIngredient` groups those rows per ingredient and rounds each group once.
 * `orderLines` and `periodLines` read the lines that `explode` takes.
 */
#include "production/explosion.h"

#include "store/connection.h"

#include <QHash>
#include <QSet>
#include <QSqlQuery>
#include <algorithm>
#include <map>
#include <tuple>

using namespace Qt::StringLiterals;

namespace production {

namespace {

QString recipeParameterList() {
    QStringList cols;
    for (const char* p : kRecipeParameters) cols << u"r."_s + QLatin1String(p);
    return cols.join(u", "_s);
}

// Runs `read` once per slice of at most a few hundred keys, with the slice's placeholders
// (":k0, :k1, ...") for an IN list and their values.
template <class Read>
void forEachChunk(const std::vector<QVariant>& keys, Read read) {
    // For example, 950 keys give three calls with 400, 400 and 150 placeholders. The names restart
    // at :k0 in every slice, because each call runs its own query.
    constexpr std::size_t kChunk = 400;
    for (std::size_t from = 0; from < keys.size(); from += kChunk) {
        QStringList names;
        QVariantMap params;
        for (std::size_t i = from; i < std::min(keys.size(), from + kChunk); ++i) {
            const QString name = u"k"_s + QString::number(i - from);
            names << u":"_s + name;
            params.insert(name, keys[i]);
        }
        read(names.join(u", "_s), params);
    }
}

}  // namespace

// " tak " and "Tak" both count, because the text is trimmed and compared without regard to case.
bool isTak(const QString& stany) { return stany.trimmed().compare(QLatin1String("TAK"), Qt::CaseInsensitive) == 0; }

bool Requirement::controlled() const { return isTak(sstany); }

std::vector<OrderLine> orderLines(qint64 numer) {
    std::vector<OrderLine> out;
    QSqlQuery q = store::exec(u"SELECT indeks, tkod, nzw_towar, ilosc FROM tarn.poz_prd WHERE nr_dok = :n ORDER BY id_w"_s,
                              {{u"n"_s, numer}});
    while (q.next())
        out.push_back({q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toDouble()});
    return out;
}

// The dates are bound as ISO text, and both ends are included.
std::vector<OrderLine> periodLines(const QDate& from, const QDate& to) {
    std::vector<OrderLine> out;
    QSqlQuery q = store::exec(
        u"SELECT l.indeks, l.tkod, l.nzw_towar, l.ilosc FROM tarn.poz_prd l JOIN tarn.dok_prd d ON d.numer = l.nr_dok "
        "WHERE d.data >= :od AND d.data <= :do ORDER BY d.numer, l.id_w"_s,
        {{u"od"_s, from.toString(Qt::ISODate)}, {u"do"_s, to.toString(Qt::ISODate)}});
    while (q.next())
        out.push_back({q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toDouble()});
    return out;
}

Explosion explode(const std::vector<OrderLine>& lines) {
    Explosion e;
    // Lines of one product summed first, products by indeks.
    std::map<QString, ExplodedProduct> byIndeks;
    for (const OrderLine& l : lines) {
        // The first line of an indeks supplies its code and name, and later lines only add their
        // quantity. For example, lines A 10 and A 5 give one product A with 15.
        auto [it, added] = byIndeks.try_emplace(l.indeks);
        if (added) {
            it->second.indeks = l.indeks;
            it->second.tkod = l.tkod;
            it->second.nazwa = l.nazwa;
        }
        it->second.produkcja += l.ilosc;
    }
    // With no lines, no query runs and the explosion is empty.
    if (byIndeks.empty()) return e;

    // The products with their recipes, a few hundred keys per query; a product listed twice in
    // the product table counts with its first row. "rodzaj || ''" keeps the planner on the index
    // of indeks (the keys asked for) instead of walking every finished good.
    std::vector<QVariant> keys;
    keys.reserve(byIndeks.size());
    for (const auto& [indeks, p] : byIndeks) keys.emplace_back(indeks);
    forEachChunk(keys, [&](const QString& in, const QVariantMap& params) {
        QSqlQuery q = store::exec(
            u"SELECT t.indeks, t.rodzaj, t.tkod, t.nazwa, t.gatunek, t.stan, t.stany, t.waga, t.nr_rec, r.numer, "
            "r.wskaznik, r.nawazka, r.ciasto, %1 FROM tarn.towary t LEFT JOIN tarn.receptury r ON r.numer = t.nr_rec "
            "WHERE t.rodzaj || '' IN ('G', 'P') AND t.indeks IN (%2) ORDER BY t.id_w, r.id_w"_s.arg(recipeParameterList(), in),
            params);
        while (q.next()) {
            const QString indeks = q.value(0).toString();
            auto it = byIndeks.find(indeks);
            // rodzaj is G or P once read: a second row of the same indeks is left alone
            if (it == byIndeks.end() || !it->second.rodzaj.isEmpty()) continue;
            ExplodedProduct& p = it->second;
            p.rodzaj = q.value(1).toString();
            // Code and name are replaced by the product table's. A product missing from the table
            // keeps the order line's code and name, and an empty rodzaj.
            p.tkod = q.value(2).toString();
            p.nazwa = q.value(3).toString();
            p.fabryka = q.value(4).toInt();
            p.tstan = q.value(5).toDouble();
            p.tstany = q.value(6).toString();
            p.waga = q.value(7).toDouble();
            p.nr_rec = q.value(8).toLongLong();
            // A recipe counts only when the join found one and nr_rec is not 0. Otherwise the
            // product gives no exploded rows.
            p.hasRecipe = !q.value(9).isNull() && p.nr_rec != 0;
            if (p.hasRecipe) {
                p.wskaznik = q.value(10).toDouble();
                p.nawazka = q.value(11).toDouble();
                p.ciasto = q.value(12).toString();
                for (std::size_t i = 0; i < p.parametry.size(); ++i) p.parametry[i] = q.value(13 + int(i)).toDouble();
            }
        }
    });

    // The lines of every recipe the products use, each recipe's in its own order.
    QHash<qint64, std::vector<ExplodedRow>> linesOfRecipe;
    // Each recipe is asked for once, even when several products share it.
    std::vector<QVariant> recipes;
    for (const auto& [indeks, p] : byIndeks)
        if (p.hasRecipe && !linesOfRecipe.contains(p.nr_rec)) {
            linesOfRecipe.insert(p.nr_rec, {});
            recipes.emplace_back(p.nr_rec);
        }
    QSet<QString> ingredients;
    forEachChunk(recipes, [&](const QString& in, const QVariantMap& params) {
        QSqlQuery q = store::exec(
            u"SELECT nr_rec, nr_sur, ilosc, grupa, druk, sumuj, zaokragl, polprodukt, ile_dod FROM tarn.poz_rec "
            "WHERE nr_rec IN (%1) ORDER BY id_w"_s.arg(in),
            params);
        while (q.next()) {
            auto it = linesOfRecipe.find(q.value(0).toLongLong());
            if (it == linesOfRecipe.end()) continue;
            // Every recipe falls in exactly one slice, so its lines arrive together in id_w order.
            ExplodedRow& r = it->emplace_back();
            r.indeks_s = q.value(1).toString();
            r.ile_s = q.value(2).toDouble();
            r.grupa = q.value(3).toString();
            r.druk = q.value(4).toString();
            r.sumuj = q.value(5).toInt() != 0;
            r.zaokragl = q.value(6).toInt();
            r.polprodukt = q.value(7).toInt() != 0;
            r.ile_dod = q.value(8).toDouble();
            ingredients.insert(r.indeks_s);
        }
    });

    // The ingredients once each (raw materials and semi-products; the first row of an indeks
    // listed twice), written into the lines that use them.
    struct Ingredient {
        QString tkod, nazwa, jm, stany, rodzaj;
        double stan = 0;
        int stacja1 = 0, stacja2 = 0, tol_doz = 0;
    };
    QHash<QString, Ingredient> ingredientOf;
    const std::vector<QVariant> ingredientKeys(ingredients.cbegin(), ingredients.cend());
    forEachChunk(ingredientKeys, [&](const QString& in, const QVariantMap& params) {
        QSqlQuery q = store::exec(
            u"SELECT indeks, tkod, nazwa, jm, stan, stany, stacja1, stacja2, tol_doz, rodzaj FROM tarn.towary "
            "WHERE indeks IN (%1) AND rodzaj || '' IN ('S', 'P') ORDER BY id_w"_s.arg(in),
            params);
        while (q.next()) {
            const QString indeks = q.value(0).toString();
            // An indeks listed twice among raw materials and semi-products keeps its first row, by
            // id_w.
            if (ingredientOf.contains(indeks)) continue;
            ingredientOf.insert(indeks, {q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
                                         q.value(5).toString(), q.value(9).toString(), q.value(4).toDouble(),
                                         q.value(6).toInt(), q.value(7).toInt(), q.value(8).toInt()});
        }
    });
    for (std::vector<ExplodedRow>& rowsOfRecipe : linesOfRecipe)
        for (ExplodedRow& r : rowsOfRecipe) {
            const auto it = ingredientOf.constFind(r.indeks_s);
            // An ingredient that is not an S or P product keeps empty fields, and its rodzaj_s
            // stays empty.
            if (it == ingredientOf.cend()) continue;
            r.skod = it->tkod;
            r.nazwa_s = it->nazwa;
            r.jm_s = it->jm;
            r.sstan = it->stan;
            r.sstany = it->stany;
            r.stacja1 = it->stacja1;
            r.stacja2 = it->stacja2;
            r.tol_doz = it->tol_doz;
            r.rodzaj_s = it->rodzaj;
        }

    e.products.reserve(byIndeks.size());
    std::size_t rows = 0;
    for (const auto& [indeks, p] : byIndeks)
        if (p.hasRecipe) rows += linesOfRecipe.constFind(p.nr_rec)->size();
    e.rows.reserve(rows);
    for (auto& [indeks, p] : byIndeks) {
        // The product's position in `products` is what each of its rows stores in `product`.
        // Because `byIndeks` is sorted, that position follows the indeks order.
        const int index = int(e.products.size());
        e.products.push_back(std::move(p));
        const ExplodedProduct& added = e.products.back();
        if (!added.hasRecipe) continue;
        for (const ExplodedRow& line : *linesOfRecipe.constFind(added.nr_rec)) {
            // Each product gets its own copy of its recipe's lines. Two products sharing a recipe
            // therefore each get a full set of rows.
            ExplodedRow& r = e.rows.emplace_back(line);
            r.product = index;
        }
    }
    return e;
}

std::vector<Requirement> requirementPerIngredient(const Explosion& e) {
    // Grouped by ingredient, then by what the posting treats apart.
    using Key = std::tuple<QString, QString, bool, int>;  // indeks_s, sstany, polprodukt, zaokragl
    std::map<Key, Requirement> sums;
    for (const ExplodedRow& r : e.rows) {
        // Lines that name no ingredient are left out.
        if (r.indeks_s.trimmed().isEmpty()) continue;
        // Rows of one ingredient that differ in sstany, polprodukt or zaokragl stay in separate
        // groups.
        auto [it, added] = sums.try_emplace(Key{r.indeks_s, r.sstany, r.polprodukt, r.zaokragl});
        Requirement& q = it->second;
        if (added) {
            q.indeks_s = r.indeks_s;
            q.skod = r.skod;
            q.nazwa_s = r.nazwa_s;
            q.jm_s = r.jm_s;
            q.rodzaj_s = r.rodzaj_s;
            q.sstan = r.sstan;
            q.sstany = r.sstany;
            q.polprodukt = r.polprodukt;
            q.zaokragl = r.zaokragl;
        }
        q.produkcja += e.need(r, recipes::Rounding::None);
    }
    std::vector<Requirement> out;
    for (auto& [key, q] : sums) {
        q.produkcja = recipes::roundQuantity(q.produkcja, q.zaokragl);
        // A group whose rounded total is exactly 0 gives no requirement.
        if (q.produkcja != 0) out.push_back(q);
    }
    return out;
}

}  // namespace production
