#include "production/explosion.h"

#include "store/connection.h"

#include <QHash>
#include <QSqlQuery>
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

}  // namespace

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
        auto [it, added] = byIndeks.try_emplace(l.indeks);
        if (added) {
            it->second.indeks = l.indeks;
            it->second.tkod = l.tkod;
            it->second.nazwa = l.nazwa;
        }
        it->second.produkcja += l.ilosc;
    }
    if (byIndeks.empty()) return e;

    QSqlQuery product = store::prepare(
        u"SELECT t.rodzaj, t.tkod, t.nazwa, t.gatunek, t.stan, t.stany, t.waga, t.nr_rec, r.numer, r.wskaznik, "
        "r.nawazka, r.ciasto, %1 FROM tarn.towary t LEFT JOIN tarn.receptury r ON r.numer = t.nr_rec "
        "WHERE t.indeks = :indeks AND t.rodzaj IN ('G', 'P') ORDER BY t.id_w, r.id_w"_s.arg(recipeParameterList()));
    QSqlQuery recipeLines = store::prepare(
        u"SELECT l.nr_sur, l.ilosc, l.grupa, l.druk, l.sumuj, l.zaokragl, l.polprodukt, l.ile_dod, "
        "s.tkod, s.nazwa, s.jm, s.stan, s.stany, s.stacja1, s.stacja2, s.tol_doz, s.rodzaj "
        "FROM tarn.poz_rec l LEFT JOIN tarn.towary s ON s.indeks = l.nr_sur AND s.rodzaj IN ('S', 'P') "
        "WHERE l.nr_rec = :nr ORDER BY l.id_w"_s);
    QHash<qint64, std::vector<ExplodedRow>> linesOfRecipe;

    for (auto& [indeks, p] : byIndeks) {
        store::run(product, {{u"indeks"_s, indeks}});
        if (product.next()) {
            p.rodzaj = product.value(0).toString();
            p.tkod = product.value(1).toString();
            p.nazwa = product.value(2).toString();
            p.fabryka = product.value(3).toInt();
            p.tstan = product.value(4).toDouble();
            p.tstany = product.value(5).toString();
            p.waga = product.value(6).toDouble();
            p.nr_rec = product.value(7).toLongLong();
            p.hasRecipe = !product.value(8).isNull() && p.nr_rec != 0;
            if (p.hasRecipe) {
                p.wskaznik = product.value(9).toDouble();
                p.nawazka = product.value(10).toDouble();
                p.ciasto = product.value(11).toString();
                for (std::size_t i = 0; i < p.parametry.size(); ++i)
                    p.parametry[i] = product.value(12 + int(i)).toDouble();
            }
        }
        product.finish();
        const int index = int(e.products.size());
        e.products.push_back(p);
        if (!p.hasRecipe) continue;

        auto cached = linesOfRecipe.find(p.nr_rec);
        if (cached == linesOfRecipe.end()) {
            std::vector<ExplodedRow> rows;
            store::run(recipeLines, {{u"nr"_s, p.nr_rec}});
            while (recipeLines.next()) {
                const QSqlQuery& q = recipeLines;
                ExplodedRow r;
                r.indeks_s = q.value(0).toString();
                r.ile_s = q.value(1).toDouble();
                r.grupa = q.value(2).toString();
                r.druk = q.value(3).toString();
                r.sumuj = q.value(4).toInt() != 0;
                r.zaokragl = q.value(5).toInt();
                r.polprodukt = q.value(6).toInt() != 0;
                r.ile_dod = q.value(7).toDouble();
                r.skod = q.value(8).toString();
                r.nazwa_s = q.value(9).toString();
                r.jm_s = q.value(10).toString();
                r.sstan = q.value(11).toDouble();
                r.sstany = q.value(12).toString();
                r.stacja1 = q.value(13).toInt();
                r.stacja2 = q.value(14).toInt();
                r.tol_doz = q.value(15).toInt();
                r.rodzaj_s = q.value(16).toString();
                rows.push_back(r);
            }
            recipeLines.finish();
            cached = linesOfRecipe.insert(p.nr_rec, std::move(rows));
        }
        for (ExplodedRow r : *cached) {
            r.product = index;
            e.rows.push_back(std::move(r));
        }
    }
    return e;
}

std::vector<Requirement> requirementPerIngredient(const Explosion& e) {
    // Grouped by ingredient, then by what the posting treats apart.
    using Key = std::tuple<QString, QString, bool, int>;  // indeks_s, sstany, polprodukt, zaokragl
    std::map<Key, Requirement> sums;
    for (const ExplodedRow& r : e.rows) {
        if (r.indeks_s.trimmed().isEmpty()) continue;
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
        if (q.produkcja != 0) out.push_back(q);
    }
    return out;
}

}  // namespace production
