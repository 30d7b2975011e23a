/*
 * Reads and writes the cost dictionary (tarn.koszty) and the costs assigned to products
 * (tarn.kalkkp) through store::exec and store::scalar. Input is checked and refused with
 * store::Refusal before any statement runs. Saves, deletes and replacements open a
 * store::Transaction and commit it only after all their statements have run. New dictionary keys
 * come from the counter "koszt": nextCostKey only proposes a key, while saveCost draws it.
 * calculateCosts and costShare are plain arithmetic on figures the caller supplies, and
 * costListSql only builds the list query.
 */
#include "recipes/costing.h"

#include "base/helpers.h"
#include "base/numbering.h"
#include "store/connection.h"
#include "store/errors.h"
#include "store/transaction.h"

#include <QSqlQuery>

using namespace Qt::StringLiterals;

namespace recipes {

namespace {

// The keys carry the leading colon to match the placeholders of both the INSERT and the UPDATE.
// The UPDATE uses :indeks only in its WHERE clause.
QVariantMap costParams(const Cost& c) {
    return {{u":indeks"_s, c.indeks},   {u":nazwa"_s, c.nazwa}, {u":tkod"_s, c.tkod},
            {u":sww"_s, c.sww},         {u":jm"_s, c.jm},       {u":gr_pod"_s, c.gr_pod},
            {u":cena_zak"_s, c.cena_zak}, {u":tkz"_s, c.tkz},   {u":kategoria"_s, c.kategoria}};
}

// Fields are checked in this order, so with both name and code blank only the name refusal is
// raised. The second argument names the field.
void checkCost(const Cost& c) {
    if (c.nazwa.trimmed().isEmpty()) throw store::Refusal(u"Pole NAZWA - musi być wypełnione !"_s, u"nazwa"_s);
    if (c.tkod.trimmed().isEmpty()) throw store::Refusal(u"Pole KOD - musi być wypełnione !"_s, u"tkod"_s);
    if (c.jm.trimmed().isEmpty()) throw store::Refusal(u"Pole JM - musi być wypełnione !"_s, u"jm"_s);
    if (c.gr_pod.trimmed().isEmpty())
        throw store::Refusal(u"Pole STAWKA VAT - musi być wypełnione !"_s, u"gr_pod"_s);
}

bool costExists(const QString& indeks) {
    return store::scalar(u"SELECT COUNT(*) FROM tarn.koszty WHERE indeks = :i"_s, {{u":i"_s, indeks}}).toInt() > 0;
}

}  // namespace

QString nextCostKey() { return QString::number(base::proposeNumber(u"koszt"_s)); }

QString saveCost(Cost cost, bool isNew) {
    checkCost(cost);
    store::Transaction t;
    if (isNew) {
        // The key is drawn inside the transaction, and the existence check then refuses a counter
        // that lags behind the table.
        cost.indeks = QString::number(base::drawNumber(u"koszt"_s));
        if (costExists(cost.indeks))
            throw store::Refusal(
                u"W słownikach kosztów znajduje się już pozycja o takim numerze ! - Sprawdź numerologię"_s);
        store::exec(u"INSERT INTO tarn.koszty (indeks, nazwa, tkod, sww, jm, gr_pod, cena_zak, tkz, kategoria) "
                    "VALUES (:indeks, :nazwa, :tkod, :sww, :jm, :gr_pod, :cena_zak, :tkz, :kategoria)"_s,
                    costParams(cost));
    } else {
        store::exec(u"UPDATE tarn.koszty SET nazwa = :nazwa, tkod = :tkod, sww = :sww, jm = :jm, gr_pod = :gr_pod, "
                    "cena_zak = :cena_zak, tkz = :tkz, kategoria = :kategoria WHERE indeks = :indeks"_s,
                    costParams(cost));
    }
    t.commit();
    return cost.indeks;
}

Cost readCost(const QString& indeks) {
    QSqlQuery q = store::exec(u"SELECT indeks, nazwa, tkod, sww, jm, gr_pod, cena_zak, tkz, kategoria FROM tarn.koszty "
                              "WHERE indeks = :i ORDER BY id_w LIMIT 1"_s,
                              {{u":i"_s, indeks}});
    Cost c;
    // No row yields a default Cost whose indeks is empty.
    if (!q.next()) return c;
    c.indeks = q.value(0).toString();
    c.nazwa = q.value(1).toString();
    c.tkod = q.value(2).toString();
    c.sww = q.value(3).toString();
    c.jm = q.value(4).toString();
    c.gr_pod = q.value(5).toString();
    c.cena_zak = q.value(6).toDouble();
    c.tkz = q.value(7).toString();
    c.kategoria = q.value(8).toString();
    return c;
}

void deleteCost(const QString& indeks) {
    store::Transaction t;
    store::exec(u"DELETE FROM tarn.koszty WHERE indeks = :i"_s, {{u":i"_s, indeks}});
    t.commit();
}

QStringList costCategories() {
    QSqlQuery q = store::exec(
        u"SELECT DISTINCT kategoria FROM tarn.koszty WHERE kategoria IS NOT NULL AND kategoria <> '' ORDER BY kategoria"_s);
    QStringList out;
    while (q.next()) {
        // Values are trimmed and deduplicated again because SQL DISTINCT compares untrimmed text,
        // so "A" and "A " end up as one entry.
        const QString k = q.value(0).toString().trimmed();
        if (!k.isEmpty() && !out.contains(k)) out << k;
    }
    return out;
}

std::vector<ProductCost> productCosts(const QString& idTowaru) {
    QSqlQuery q = store::exec(u"SELECT indeks, nazwa, wartosc FROM tarn.kalkkp WHERE id_towaru = :t ORDER BY id_w"_s,
                              {{u":t"_s, idTowaru}});
    std::vector<ProductCost> out;
    while (q.next()) out.push_back({q.value(0).toString(), q.value(1).toString(), q.value(2).toDouble()});
    return out;
}

void checkProductCost(const ProductCost& cost) {
    if (cost.indeks.trimmed().isEmpty()) throw store::Refusal(u"Koszt nie został wybrany !!!"_s, u"koszt"_s);
    if (!(cost.wartosc > 0))
        throw store::Refusal(u"Stawka godzinowa musi by większa niż ZERO !"_s, u"wartosc"_s);
}

void replaceProductCosts(const QString& idTowaru, const std::vector<ProductCost>& costs) {
    // Every cost is checked before the transaction opens, so one bad cost leaves the stored ones
    // untouched.
    for (const ProductCost& c : costs) checkProductCost(c);
    store::Transaction t;
    // The stored costs are deleted and the given ones inserted in list order. An empty list just
    // clears the product's costs.
    store::exec(u"DELETE FROM tarn.kalkkp WHERE id_towaru = :t"_s, {{u":t"_s, idTowaru}});
    for (const ProductCost& c : costs)
        store::exec(u"INSERT INTO tarn.kalkkp (id_towaru, indeks, nazwa, wartosc) VALUES (:t, :i, :n, :w)"_s,
                    {{u":t"_s, idTowaru}, {u":i"_s, c.indeks}, {u":n"_s, c.nazwa}, {u":w"_s, c.wartosc}});
    t.commit();
}

QVariantList costsToVariant(const std::vector<ProductCost>& costs) {
    QVariantList out;
    for (const ProductCost& c : costs)
        out << QVariantMap{{u"indeks"_s, c.indeks}, {u"nazwa"_s, c.nazwa}, {u"wartosc"_s, c.wartosc}};
    return out;
}

std::vector<ProductCost> costsFromVariant(const QVariantList& list) {
    std::vector<ProductCost> out;
    for (const QVariant& v : list) {
        const QVariantMap m = v.toMap();
        out.push_back({m.value(u"indeks"_s).toString(), m.value(u"nazwa"_s).toString(), m.value(u"wartosc"_s).toDouble()});
    }
    return out;
}

void saveProductCost(const QString& idTowaru, const ProductCost& cost) {
    checkProductCost(cost);
    const QVariantMap p{{u":t"_s, idTowaru}, {u":i"_s, cost.indeks}, {u":n"_s, cost.nazwa}, {u":w"_s, cost.wartosc}};
    store::Transaction t;
    // An existing product/cost pair gets only its wartosc updated and keeps its stored name. The
    // map p is used only by the insert.
    const bool exists =
        store::scalar(u"SELECT COUNT(*) FROM tarn.kalkkp WHERE id_towaru = :t AND indeks = :i"_s,
                      {{u":t"_s, idTowaru}, {u":i"_s, cost.indeks}})
            .toInt() > 0;
    if (exists)
        store::exec(u"UPDATE tarn.kalkkp SET wartosc = :w WHERE id_towaru = :t AND indeks = :i"_s,
                    {{u":t"_s, idTowaru}, {u":i"_s, cost.indeks}, {u":w"_s, cost.wartosc}});
    else
        store::exec(u"INSERT INTO tarn.kalkkp (id_towaru, indeks, nazwa, wartosc) VALUES (:t, :i, :n, :w)"_s, p);
    t.commit();
}

void deleteProductCost(const QString& idTowaru, const QString& indeks) {
    store::Transaction t;
    store::exec(u"DELETE FROM tarn.kalkkp WHERE id_towaru = :t AND indeks = :i"_s,
                {{u":t"_s, idTowaru}, {u":i"_s, indeks}});
    t.commit();
}

// For example, a value of 25 in a sum of 200 gives 12.5.
double costShare(double wartosc, double suma) { return suma != 0 ? wartosc / suma * 100.0 : 0.0; }

CostCalculation calculateCosts(double sumaWartosci, double ilek1h, double cenaMaterialowa, double km) {
    CostCalculation c;
    c.ilek1h = ilek1h;
    c.km = km;
    // Example: S=120, H=60, material 1.5 and km 20 give kpr=2, kr=3.5, kcj=3.5*20/100+3.5=4.2 and
    // marza=(4.2-1.5)/1.5*100=180. An H of 0 divides by 1 instead.
    const double h = ilek1h == 0 ? 1.0 : ilek1h;
    c.kpr = base::Zaokraglij(sumaWartosci / h, 4);
    c.kr = base::Zaokraglij(cenaMaterialowa + c.kpr, 4);
    c.kcj = base::Zaokraglij(c.kr * km / 100.0 + c.kr, 4);
    c.cenaSp = c.kcj;
    // The negated test also treats a negative material price as no price, which keeps the margin
    // formula from dividing by zero.
    c.noMaterialPrice = !(cenaMaterialowa > 0);
    c.marza = c.noMaterialPrice ? 0.0 : base::Zaokraglij((c.kcj - cenaMaterialowa) / cenaMaterialowa * 100.0, 2);
    return c;
}

QString costListSql(int indeksTow) {
    // Sorting by LENGTH first puts shorter keys first, so "9" comes before "10".
    const QString order = indeksTow == 1 ? u"LENGTH(indeks), indeks"_s : indeksTow == 2 ? u"tkod, indeks"_s : u"nazwa, indeks"_s;
    return u"SELECT indeks, tkod, nazwa, cena_zak, jm, gr_pod, sww, kategoria FROM tarn.koszty ORDER BY "_s + order;
}

void setCostPurchasePrice(const QString& indeks, double cena) {
    // This opens no transaction of its own and runs in whatever transaction the caller has open.
    store::exec(u"UPDATE tarn.koszty SET cena_zak = :c WHERE indeks = :i"_s, {{u":c"_s, cena}, {u":i"_s, indeks}});
}

}  // namespace recipes
