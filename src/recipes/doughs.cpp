/*
 * Maintains doughs (tarn.ciasta) and their ingredient lines (tarn.poz_rec_c), and pushes a dough
 * into the recipes of the products made from it (tarn.receptury and tarn.poz_rec). Each change
 * runs in a store::Transaction. Saves work on a copy of the caller's record and copy it back only
 * after the commit. A dough's weight is the sum of its lines' ilosc_tmp and is rewritten by
 * storeWeight whenever a line is saved or deleted, so the stored waga follows the lines. A new
 * dough's proposed id from the counter "ciasto" is redrawn when it is saved. Deletion is refused
 * while a recipe refers to the dough through id_c.
 */
#include "recipes/doughs.h"

#include "recipes/recipes.h"
#include "recipes/rules.h"
#include "base/numbering.h"
#include "store/catalogue.h"
#include "store/collation.h"
#include "store/connection.h"
#include "store/transaction.h"

#include <QSqlQuery>

using namespace Qt::StringLiterals;

namespace recipes {
namespace {

// s converts the UTF-8 message constants, and p converts column and placeholder names from
// Latin-1.
QString s(const char* utf8) { return QString::fromUtf8(utf8); }
QString p(const char* name) { return QString::fromLatin1(name); }

const QString kDoughColumns = u"id, nazwa, waga, data, tem_woda, tem_ciasto, czas_mies1, czas_mies2"_s;
// The column order matches the VALUES list of the insert in saveDoughLine, which writes 'x' and 1
// literally for druk and sumuj.
const QString kDoughLineColumns =
    u"nr_rec, nr_sur, nazw_sur, ilosc, druk, sumuj, jm_p, jm_z, ile_jm, zaokragl, ilosc_tmp, polprodukt"_s;

Dough doughFrom(const QSqlQuery& q) {
    Dough d;
    d.rowKey = q.value(p("id_w")).toLongLong();
    d.id = q.value(p("id")).toLongLong();
    d.nazwa = q.value(p("nazwa")).toString();
    d.waga = q.value(p("waga")).toDouble();
    // data is stored as ISO text, so an empty or malformed value gives an invalid QDate.
    d.data = QDate::fromString(q.value(p("data")).toString(), Qt::ISODate);
    d.tem_woda = q.value(p("tem_woda")).toDouble();
    d.tem_ciasto = q.value(p("tem_ciasto")).toDouble();
    d.czas_mies1 = q.value(p("czas_mies1")).toDouble();
    d.czas_mies2 = q.value(p("czas_mies2")).toDouble();
    return d;
}

DoughLine doughLineFrom(const QSqlQuery& q) {
    DoughLine l;
    l.rowKey = q.value(p("id_w")).toLongLong();
    l.nr_rec = q.value(p("nr_rec")).toLongLong();
    l.nr_sur = q.value(p("nr_sur")).toString();
    l.nazw_sur = q.value(p("nazw_sur")).toString();
    l.ilosc = q.value(p("ilosc")).toDouble();
    l.druk = q.value(p("druk")).toString();
    l.sumuj = q.value(p("sumuj")).toInt() != 0;
    l.jm_p = q.value(p("jm_p")).toString();
    l.jm_z = q.value(p("jm_z")).toString();
    l.ile_jm = q.value(p("ile_jm")).toDouble();
    l.zaokragl = q.value(p("zaokragl")).toInt();
    l.ilosc_tmp = q.value(p("ilosc_tmp")).toDouble();
    l.polprodukt = q.value(p("polprodukt")).toInt() != 0;
    return l;
}

bool doughExists(qint64 id) {
    return store::scalar(u"SELECT COUNT(*) FROM tarn.ciasta WHERE id = :id"_s, {{p(":id"), id}}).toInt() > 0;
}

// This opens no transaction of its own. Callers run it inside theirs so that the weight changes
// together with the line change.
double storeWeight(qint64 id) {
    const double w = doughWeight(id);
    store::exec(u"UPDATE tarn.ciasta SET waga = :w WHERE id = :id"_s, {{p(":w"), w}, {p(":id"), id}});
    return w;
}

}  // namespace

// ---- doughs --------------------------------------------------------------------------------

std::optional<Dough> readDough(qint64 id) {
    QSqlQuery q = store::exec(
        u"SELECT id_w, %1 FROM tarn.ciasta WHERE id = :id ORDER BY id_w LIMIT 1"_s.arg(kDoughColumns),
        {{p(":id"), id}});
    // LIMIT 1 ordered by id_w picks the oldest row if an id is repeated.
    if (!q.next()) return std::nullopt;
    return doughFrom(q);
}

Dough newDough() {
    Dough d;
    // The id is only proposed here; saveDoughl draws the real number inside its transaction.
    d.id = base::proposeNumber(u"ciasto"_s);
    return d;
}

qint64 saveDough(Dough& dough) {
    Dough d = dough;  // the caller's record changes only when the transaction commits
    store::checkWidth(store::Alias::Tarn, u"ciasta"_s, u"nazwa"_s, d.nazwa);
    const QVariantMap params{{p(":nazwa"), d.nazwa},           {p(":tem_woda"), d.tem_woda},
                             {p(":tem_ciasto"), d.tem_ciasto}, {p(":czas_mies1"), d.czas_mies1},
                             {p(":czas_mies2"), d.czas_mies2}};
    store::Transaction tx;
    if (d.isNew()) {
        // The proposed id is handed to redrawNumber. A drawn number that already exists in the
        // table is refused rather than skipped.
        const base::DrawnNumber n = base::redrawNumber(u"ciasto"_s, d.id);
        if (doughExists(n.number)) throw store::Refusal(s(kMsgNumeracjaCiasta));
        d.id = n.number;
        // A new dough has no lines yet, so its weight starts at 0.
        d.waga = 0;
        QVariantMap insert = params;
        insert.insert(p(":id"), d.id);
        QSqlQuery q = store::exec(u"INSERT INTO tarn.ciasta (id, nazwa, waga, tem_woda, tem_ciasto, czas_mies1, "
                                                 "czas_mies2) VALUES (:id, :nazwa, 0, :tem_woda, :tem_ciasto, :czas_mies1, "
                                                 ":czas_mies2)"_s,
                                  insert);
        // Later updates match on this rowKey (id_w), not on id.
        d.rowKey = q.lastInsertId().toLongLong();
    } else {
        QVariantMap update = params;
        update.insert(p(":id_w"), d.rowKey);
        QSqlQuery q = store::exec(u"UPDATE tarn.ciasta SET nazwa = :nazwa, tem_woda = :tem_woda, tem_ciasto = "
                                                 ":tem_ciasto, czas_mies1 = :czas_mies1, czas_mies2 = :czas_mies2 "
                                                 "WHERE id_w = :id_w"_s,
                                  update);
        // Zero affected rows means the row with this id_w is gone, and the save is refused.
        if (q.numRowsAffected() == 0) throw store::Refusal(s(kMsgCiastoUsuniete));
    }
    tx.commit();
    dough = d;
    return d.id;
}

QString doughLabel(const Dough& d) { return u"ciasto „%1” (indeks %2)"_s.arg(d.nazwa.trimmed()).arg(d.id); }

const std::vector<store::Use>& doughUses() {
    static const std::vector<store::Use> uses{
        {u"tarn.receptury"_s, u"id_c"_s, u"receptury wyrobów z tego ciasta"_s},
    };
    return uses;
}

void deleteDough(qint64 id) {
    store::Transaction tx;
    const std::optional<Dough> d = readDough(id);
    // A dough that is already gone returns quietly without a refusal.
    if (!d) return;  // deleted meanwhile
    const std::vector<store::UseFound> found = store::usesOf(doughUses(), id);
    if (!found.empty()) throw store::Refusal(store::inUseText(u"Nie można usunąć: "_s + doughLabel(*d), found));
    // The lines are deleted before the header, and both deletes commit together.
    store::exec(u"DELETE FROM tarn.poz_rec_c WHERE nr_rec = :id"_s, {{p(":id"), id}});
    store::exec(u"DELETE FROM tarn.ciasta WHERE id = :id"_s, {{p(":id"), id}});
    tx.commit();
}

QString doughListSql() {
    // The CASE rebuilds the ISO text as day-month-year from characters 9–10, 6–7 and 1–4. A NULL
    // or empty date gives an empty string.
    return u"SELECT id, nazwa, waga, data, CASE WHEN COALESCE(data, '') = '' THEN '' ELSE "
                          "substr(data, 9, 2) || '-' || substr(data, 6, 2) || '-' || substr(data, 1, 4) END AS data_t, "
                          "tem_woda, tem_ciasto, czas_mies1, czas_mies2 FROM tarn.ciasta ORDER BY %1, id"_s.arg(store::orderByName(u"nazwa"_s));
}

bool doughNameMatches(const QString& nazwa, const QString& search) {
    // The match is a case-insensitive substring search, and a blank search matches every name.
    const QString text = search.trimmed().toUpper();
    return text.isEmpty() || nazwa.toUpper().contains(text);
}

// ---- ingredients ---------------------------------------------------------------------------

QString ingredientListSql() {
    // id_w is listed as id, and polprodukt is shown as 'TAK' or as an empty string.
    return u"SELECT id_w AS id, nr_sur, nazw_sur, ilosc_tmp, jm_z, "
                          "CASE WHEN polprodukt <> 0 THEN 'TAK' ELSE '' END AS polprodukt_t "
                          "FROM tarn.poz_rec_c WHERE nr_rec = :id ORDER BY id_w"_s;
}

double doughWeight(qint64 id) {
    return store::scalar(u"SELECT COALESCE(SUM(ilosc_tmp), 0) FROM tarn.poz_rec_c WHERE nr_rec = :id"_s,
                         {{p(":id"), id}})
        .toDouble();
}

// This wraps storeWeight in a transaction of its own for callers outside one.
double storeDoughWeight(qint64 id) {
    store::Transaction tx;
    const double w = storeWeight(id);
    tx.commit();
    return w;
}

std::optional<DoughLine> readDoughLine(qint64 rowKey) {
    QSqlQuery q = store::exec(
        u"SELECT id_w, %1 FROM tarn.poz_rec_c WHERE id_w = :id"_s.arg(kDoughLineColumns),
        {{p(":id"), rowKey}});
    if (!q.next()) return std::nullopt;
    return doughLineFrom(q);
}

DoughLine newDoughLine(qint64 id, bool semiProduct) {
    DoughLine l;
    l.nr_rec = id;
    l.polprodukt = semiProduct;
    return l;
}

void chooseDoughIngredient(DoughLine& l, const QSqlRecord& product) {
    l.nr_sur = product.value(p("indeks")).toString();
    l.nazw_sur = product.value(p("nazwa")).toString();
    l.jm_p = product.value(p("jm")).toString();
    l.jm_z = product.value(p("jm_z")).toString();
    l.ile_jm = product.value(p("ile_jm")).toDouble();
    l.zaokragl = product.value(p("zaokragl")).toInt();
    // ilosc is recomputed from the entered ilosc_tmp using the chosen product's ile_jm and
    // zaokragl.
    l.ilosc = lineQuantity(l.ilosc_tmp, l.ile_jm, l.zaokragl);
}

qint64 saveDoughLine(DoughLine& line) {
    DoughLine l = line;  // the caller's record changes only when the transaction commits
    // The defaults are applied before validation: an empty jm_z falls back to jm_p, and an ile_jm
    // of 0 becomes 1.
    if (l.jm_z.trimmed().isEmpty()) l.jm_z = l.jm_p;
    if (l.ile_jm == 0) l.ile_jm = 1;
    if (l.nr_sur.trimmed().isEmpty()) throw store::Refusal(s(kMsgWprowadzSkladnik), p("nr_sur"));
    // The negated test rejects zero, negative and NaN quantities.
    if (!(l.ilosc_tmp > 0)) throw store::Refusal(s(kMsgIloscCiasta), p("ilosc_tmp"));
    store::checkWidth(store::Alias::Tarn, u"poz_rec_c"_s, u"nr_sur"_s, l.nr_sur);
    store::checkWidth(store::Alias::Tarn, u"poz_rec_c"_s, u"nazw_sur"_s, l.nazw_sur);
    store::checkWidth(store::Alias::Tarn, u"poz_rec_c"_s, u"jm_p"_s, l.jm_p);
    store::checkWidth(store::Alias::Tarn, u"poz_rec_c"_s, u"jm_z"_s, l.jm_z);
    // The quantity is computed before the transaction opens, after the width checks have passed.
    l.ilosc = lineQuantity(l.ilosc_tmp, l.ile_jm, l.zaokragl);
    const QVariantMap values{{p(":ilosc"), l.ilosc}, {p(":jm_p"), l.jm_p},         {p(":jm_z"), l.jm_z},
                             {p(":ile_jm"), l.ile_jm}, {p(":zaokragl"), l.zaokragl}, {p(":ilosc_tmp"), l.ilosc_tmp}};

    store::Transaction tx;
    // The dough's existence is rechecked inside the transaction, so a line is never added to a
    // dough deleted in the meantime.
    if (!doughExists(l.nr_rec)) throw store::Refusal(s(kMsgCiastoUsuniete));
    if (l.isNew()) {
        // Duplicates are checked only for new lines. The UPDATE never changes nr_sur, so an edited
        // line keeps its ingredient.
        if (store::scalar(u"SELECT COUNT(*) FROM tarn.poz_rec_c WHERE nr_rec = :id AND nr_sur = :s"_s,
                          {{p(":id"), l.nr_rec}, {p(":s"), l.nr_sur}})
                .toInt() > 0)
            throw store::Refusal(s(kMsgSkladnikJest), p("nr_sur"));
        // New lines always get druk 'x' and sumuj true, matching the literals in the insert.
        l.druk = u"x"_s;
        l.sumuj = true;
        QVariantMap insert = values;
        insert.insert(p(":nr_rec"), l.nr_rec);
        insert.insert(p(":nr_sur"), l.nr_sur);
        insert.insert(p(":nazw_sur"), l.nazw_sur);
        insert.insert(p(":polprodukt"), l.polprodukt ? 1 : 0);
        QSqlQuery q = store::exec(u"INSERT INTO tarn.poz_rec_c (%1) VALUES (:nr_rec, :nr_sur, :nazw_sur, "
                                                 ":ilosc, 'x', 1, :jm_p, :jm_z, :ile_jm, :zaokragl, :ilosc_tmp, :polprodukt)"_s
                                      .arg(kDoughLineColumns),
                                  insert);
        l.rowKey = q.lastInsertId().toLongLong();
    } else {
        QVariantMap update = values;
        update.insert(p(":id_w"), l.rowKey);
        QSqlQuery q = store::exec(u"UPDATE tarn.poz_rec_c SET ilosc = :ilosc, jm_p = :jm_p, jm_z = :jm_z, "
                                                 "ile_jm = :ile_jm, zaokragl = :zaokragl, ilosc_tmp = :ilosc_tmp "
                                                 "WHERE id_w = :id_w"_s,
                                  update);
        if (q.numRowsAffected() == 0) throw store::Refusal(u"Ta pozycja została usunięta z bazy danych !!!"_s);
    }
    // The dough's weight is rewritten in the same transaction as the line.
    storeWeight(l.nr_rec);
    tx.commit();
    line = l;
    return l.rowKey;
}

void deleteDoughLine(qint64 rowKey) {
    store::Transaction tx;
    const QVariant id = store::scalar(u"SELECT nr_rec FROM tarn.poz_rec_c WHERE id_w = :r"_s, {{p(":r"), rowKey}});
    // An invalid result means the line no longer exists, so nothing is deleted or reweighed.
    if (!id.isValid()) return;
    store::exec(u"DELETE FROM tarn.poz_rec_c WHERE id_w = :r"_s, {{p(":r"), rowKey}});
    storeWeight(id.toLongLong());
    tx.commit();
}

// ---- recipes from a dough ------------------------------------------------------------------

int updateRecipesFromDough(qint64 id, const QDate& workingDate) {
    store::Transaction tx;
    std::optional<Dough> d = readDough(id);
    if (!d) throw store::Refusal(s(kMsgCiastoUsuniete));
    // The weight of the ingredients as they are now (the stored weight follows every change).
    d->waga = storeWeight(id);
    QSqlQuery q = store::exec(u"SELECT numer, nawazka FROM tarn.receptury WHERE id_c = :id ORDER BY id_w"_s,
                              {{p(":id"), id}});
    std::vector<std::pair<qint64, double>> made;
    while (q.next()) made.emplace_back(q.value(0).toLongLong(), q.value(1).toDouble());
    for (const auto& [numer, nawazka] : made) {
        const qint64 pieces = pieceCount(d->waga, nawazka);
        // Only the lines with sumuj set are replaced; lines with sumuj 0 stay in the recipe.
        store::exec(u"DELETE FROM tarn.poz_rec WHERE nr_rec = :n AND sumuj <> 0"_s, {{p(":n"), numer}});
        // The dough's lines are copied into the recipe with the piece count passed as a double.
        copyDoughLines(id, numer, static_cast<double>(pieces));
        store::exec(u"UPDATE tarn.receptury SET waga_c = :c, wskaznik = :w, tem_woda = :tw, tem_ciasto = :tc, "
                                   "czas_mies1 = :m1, czas_mies2 = :m2 WHERE numer = :n"_s,
                    {{p(":c"), d->waga},
                     {p(":w"), pieces},
                     {p(":tw"), d->tem_woda},
                     {p(":tc"), d->tem_ciasto},
                     {p(":m1"), d->czas_mies1},
                     {p(":m2"), d->czas_mies2},
                     {p(":n"), numer}});
    }
    // The dough's date is stamped only when at least one recipe was updated.
    if (!made.empty())
        store::exec(u"UPDATE tarn.ciasta SET data = :d WHERE id = :id"_s,
                    {{p(":d"), workingDate.toString(Qt::ISODate)}, {p(":id"), id}});
    tx.commit();
    // The return value is the number of recipes updated, which updatedRecipesMessage puts into its
    // text.
    return static_cast<int>(made.size());
}

QString updatedRecipesMessage(int count) {
    return u"Zaktualizowano: %1 receptur wyrobów gotowych ! - Operacja aktualizacji przebiegła pomyślnie !!!"_s
        .arg(count);
}

}  // namespace recipes
