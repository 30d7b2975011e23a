/*
 * Reads and writes recipes (tarn.receptury) and their lines (tarn.poz_rec), where dough lines have
 * sumuj set and semi-product lines have polprodukt set. Every save path validates, opens a
 * transaction, writes, then recomputes the dough weight (waga_c) and piece count (wskaznik) from
 * the dough lines and posts them back, so the recipe totals follow each change of lines. The
 * column arrays drive the SELECT lists, INSERT placeholders and UPDATE sets, so a column added to
 * one must also be read in recipeFrom or lineFrom and bound in recipeParams or lineParams. Copying
 * a recipe passes through the tarntmp buffer tables.
 */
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

QString s(const char* utf8) { return QString::fromUtf8(utf8); }
QString p(const char* name) { return QString::fromLatin1(name); }

// id_w is not listed: reads put it in front of these columns and writes never set it. Each name
// with ':' in front must match a key of recipeParams, or the INSERT and UPDATE would have unbound
// placeholders.
const char* const kRecipeColumns[] = {"numer",     "nazwa",      "opis",       "gatunek",   "waga",      "nawazka",
                                      "wskaznik",  "ciasto",     "id_c",       "waga_c",    "tem_woda",  "tem_ciasto",
                                      "czas_mies1", "czas_mies2", "maxszarza", "czas_wyp1", "tem_wyp1",  "czas_wyp2",
                                      "tem_wyp2",  "ilosc_para", "sposob"};
const char* const kLineColumns[] = {"nr_rec",    "nr_sur", "nazw_sur", "jm_p",       "jm_z", "ile_jm",
                                    "zaokragl",  "ilosc_tmp", "ilosc", "sumuj",      "ile_dod", "polprodukt",
                                    "druk",      "grupa",  "manual"};

// The prefix goes before every name: with ":" the list "numer, nazwa" becomes ":numer, :nazwa",
// the placeholders matching the column list.
QString columnList(const char* const* begin, const char* const* end, const QString& prefix = {}) {
    QStringList out;
    for (auto it = begin; it != end; ++it) out << prefix + QString::fromLatin1(*it);
    return out.join(u", "_s);
}

// Values are read by column name, so the query must select id_w and every name used here. Order
// does not matter. A NULL reads as 0 or as an empty string.
Recipe recipeFrom(const QSqlQuery& q) {
    Recipe r;
    r.rowKey = q.value(p("id_w")).toLongLong();
    r.numer = q.value(p("numer")).toLongLong();
    r.nazwa = q.value(p("nazwa")).toString();
    r.opis = q.value(p("opis")).toString();
    r.gatunek = q.value(p("gatunek")).toString();
    r.waga = q.value(p("waga")).toDouble();
    r.nawazka = q.value(p("nawazka")).toDouble();
    r.wskaznik = q.value(p("wskaznik")).toLongLong();
    r.ciasto = q.value(p("ciasto")).toString();
    r.id_c = q.value(p("id_c")).toLongLong();
    r.waga_c = q.value(p("waga_c")).toDouble();
    r.tem_woda = q.value(p("tem_woda")).toDouble();
    r.tem_ciasto = q.value(p("tem_ciasto")).toDouble();
    r.czas_mies1 = q.value(p("czas_mies1")).toDouble();
    r.czas_mies2 = q.value(p("czas_mies2")).toDouble();
    r.maxszarza = q.value(p("maxszarza")).toDouble();
    r.czas_wyp1 = q.value(p("czas_wyp1")).toDouble();
    r.tem_wyp1 = q.value(p("tem_wyp1")).toDouble();
    r.czas_wyp2 = q.value(p("czas_wyp2")).toDouble();
    r.tem_wyp2 = q.value(p("tem_wyp2")).toDouble();
    r.ilosc_para = q.value(p("ilosc_para")).toDouble();
    r.sposob = q.value(p("sposob")).toString();
    return r;
}

QVariantMap recipeParams(const Recipe& r) {
    return {{p(":numer"), r.numer},           {p(":nazwa"), r.nazwa},           {p(":opis"), r.opis},
            {p(":gatunek"), r.gatunek},       {p(":waga"), r.waga},             {p(":nawazka"), r.nawazka},
            {p(":wskaznik"), r.wskaznik},     {p(":ciasto"), r.ciasto},         {p(":id_c"), r.id_c},
            {p(":waga_c"), r.waga_c},         {p(":tem_woda"), r.tem_woda},     {p(":tem_ciasto"), r.tem_ciasto},
            {p(":czas_mies1"), r.czas_mies1}, {p(":czas_mies2"), r.czas_mies2}, {p(":maxszarza"), r.maxszarza},
            {p(":czas_wyp1"), r.czas_wyp1},   {p(":tem_wyp1"), r.tem_wyp1},     {p(":czas_wyp2"), r.czas_wyp2},
            {p(":tem_wyp2"), r.tem_wyp2},     {p(":ilosc_para"), r.ilosc_para}, {p(":sposob"), r.sposob}};
}

// The flag columns read as true for any nonzero integer.
RecipeLine lineFrom(const QSqlQuery& q) {
    RecipeLine l;
    l.rowKey = q.value(p("id_w")).toLongLong();
    l.nr_rec = q.value(p("nr_rec")).toLongLong();
    l.nr_sur = q.value(p("nr_sur")).toString();
    l.nazw_sur = q.value(p("nazw_sur")).toString();
    l.jm_p = q.value(p("jm_p")).toString();
    l.jm_z = q.value(p("jm_z")).toString();
    l.ile_jm = q.value(p("ile_jm")).toDouble();
    l.zaokragl = q.value(p("zaokragl")).toInt();
    l.ilosc_tmp = q.value(p("ilosc_tmp")).toDouble();
    l.ilosc = q.value(p("ilosc")).toDouble();
    l.sumuj = q.value(p("sumuj")).toInt() != 0;
    l.ile_dod = q.value(p("ile_dod")).toDouble();
    l.polprodukt = q.value(p("polprodukt")).toInt() != 0;
    l.druk = q.value(p("druk")).toString();
    l.grupa = q.value(p("grupa")).toString();
    l.manual = q.value(p("manual")).toInt() != 0;
    return l;
}

// The flags are bound as 1/0, as the "sumuj <> 0" filters in the queries expect.
QVariantMap lineParams(const RecipeLine& l) {
    return {{p(":nr_rec"), l.nr_rec},       {p(":nr_sur"), l.nr_sur},         {p(":nazw_sur"), l.nazw_sur},
            {p(":jm_p"), l.jm_p},           {p(":jm_z"), l.jm_z},             {p(":ile_jm"), l.ile_jm},
            {p(":zaokragl"), l.zaokragl},   {p(":ilosc_tmp"), l.ilosc_tmp},   {p(":ilosc"), l.ilosc},
            {p(":sumuj"), l.sumuj ? 1 : 0}, {p(":ile_dod"), l.ile_dod},       {p(":polprodukt"), l.polprodukt ? 1 : 0},
            {p(":druk"), l.druk},           {p(":grupa"), l.grupa},           {p(":manual"), l.manual ? 1 : 0}};
}

// Only the text columns are checked against poz_rec's widths; numbers are bound as they are.
void checkLineWidths(const RecipeLine& l) {
    store::checkWidth(store::Alias::Tarn, u"poz_rec"_s, u"nr_sur"_s, l.nr_sur);
    store::checkWidth(store::Alias::Tarn, u"poz_rec"_s, u"nazw_sur"_s, l.nazw_sur);
    store::checkWidth(store::Alias::Tarn, u"poz_rec"_s, u"jm_p"_s, l.jm_p);
    store::checkWidth(store::Alias::Tarn, u"poz_rec"_s, u"jm_z"_s, l.jm_z);
    store::checkWidth(store::Alias::Tarn, u"poz_rec"_s, u"druk"_s, l.druk);
    store::checkWidth(store::Alias::Tarn, u"poz_rec"_s, u"grupa"_s, l.grupa);
}

bool recipeExists(qint64 numer) {
    return store::scalar(u"SELECT COUNT(*) FROM tarn.receptury WHERE numer = :n"_s, {{p(":n"), numer}})
               .toInt() > 0;
}

bool doughExists(qint64 id) {
    return store::scalar(u"SELECT COUNT(*) FROM tarn.ciasta WHERE id = :id"_s, {{p(":id"), id}}).toInt() > 0;
}

// COALESCE makes a recipe with no dough lines weigh 0 instead of NULL. The sum is of ilosc_tmp,
// the quantity as entered, not of the rounded ilosc.
double doughLinesWeight(qint64 numer) {
    return store::scalar(u"SELECT COALESCE(SUM(ilosc_tmp), 0) FROM tarn.poz_rec "
                                        "WHERE nr_rec = :n AND sumuj <> 0"_s,
                         {{p(":n"), numer}})
        .toDouble();
}

// The piece count and dough weight go into the recipe, and the dough lines' ile_dod follow the
// piece count (production's semi-product proposal divides a semi-product line by its ile_dod).
void postPieces(qint64 numer, qint64 wskaznik, double wagaC) {
    store::exec(u"UPDATE tarn.receptury SET wskaznik = :w, waga_c = :c WHERE numer = :n"_s,
                {{p(":w"), wskaznik}, {p(":c"), wagaC}, {p(":n"), numer}});
    store::exec(u"UPDATE tarn.poz_rec SET ile_dod = :w WHERE nr_rec = :n AND sumuj <> 0"_s,
                {{p(":w"), wskaznik}, {p(":n"), numer}});
}

// The caller owns the transaction. A missing recipe gives an invalid QVariant and a refusal. A
// naważka of 0 is passed as 1: dough lines summing to 12.5 with naważka 0 give pieceCount(12.5,
// 1).
Pieces refreshPiecesInTransaction(qint64 numer) {
    const QVariant nawazka =
        store::scalar(u"SELECT nawazka FROM tarn.receptury WHERE numer = :n ORDER BY id_w LIMIT 1"_s,
                      {{p(":n"), numer}});
    if (!nawazka.isValid()) throw store::Refusal(s(kMsgRecepturaUsunieta));
    Pieces pc;
    pc.waga_c = doughLinesWeight(numer);
    const double n = nawazka.toDouble();
    pc.wskaznik = pieceCount(pc.waga_c, n == 0 ? 1.0 : n);
    postPieces(numer, pc.wskaznik, pc.waga_c);
    return pc;
}

}  // namespace

// ---- recipes -------------------------------------------------------------------------------

std::optional<Recipe> readRecipe(qint64 numer) {
    // When rows share a number, the one with the lowest id_w is read.
    QSqlQuery q = store::exec(u"SELECT id_w, %1 FROM tarn.receptury WHERE numer = :n "
                                             "ORDER BY id_w LIMIT 1"_s
                                  .arg(columnList(std::begin(kRecipeColumns), std::end(kRecipeColumns))),
                              {{p(":n"), numer}});
    if (!q.next()) return std::nullopt;
    return recipeFrom(q);
}

// The proposed number is only shown; saveRecipe redraws it when it saves.
Recipe newRecipe() {
    Recipe r;
    r.numer = base::proposeNumber(u"receptura"_s);
    return r;
}

// clearDough below resets only the id, name and weight; the temperatures and mixing times copied
// here stay.
void applyDough(Recipe& r, const Dough& d) {
    r.id_c = d.id;
    r.ciasto = d.nazwa;
    r.waga_c = d.waga;
    r.tem_woda = d.tem_woda;
    r.tem_ciasto = d.tem_ciasto;
    r.czas_mies1 = d.czas_mies1;
    r.czas_mies2 = d.czas_mies2;
}

void clearDough(Recipe& r) {
    r.id_c = 0;
    r.ciasto.clear();
    r.waga_c = 0;
}

SavedRecipe saveRecipe(Recipe& recipe) {
    // The caller's record changes only when the transaction commits.
    Recipe r = recipe;
    // A kind (gatunek) is always required, and naważka must be above 0 for finished goods. The !(>
    // 0) form refuses NaN as well.
    if (r.gatunek.trimmed().isEmpty()) throw store::Refusal(s(kMsgGatunek), p("gatunek"));
    if (r.finishedGood() && !(r.nawazka > 0)) throw store::Refusal(s(kMsgNawazka), p("nawazka"));
    store::checkWidth(store::Alias::Tarn, u"receptury"_s, u"nazwa"_s, r.nazwa);
    store::checkWidth(store::Alias::Tarn, u"receptury"_s, u"gatunek"_s, r.gatunek);
    store::checkWidth(store::Alias::Tarn, u"receptury"_s, u"ciasto"_s, r.ciasto);
    store::checkWidth(store::Alias::Tarn, u"receptury"_s, u"sposob"_s, r.sposob);

    SavedRecipe saved;
    store::Transaction tx;
    if (r.isNew()) {
        // The number is redrawn inside the transaction. If the drawn number is already used, the
        // save is refused. numberChanged tells the caller that it differs from the one proposed.
        const base::DrawnNumber d = base::redrawNumber(u"receptura"_s, r.numer);
        if (recipeExists(d.number)) throw store::Refusal(s(kMsgNumeracjaReceptury));
        saved.numberChanged = d.changed;
        r.numer = d.number;
        const QString cols = columnList(std::begin(kRecipeColumns), std::end(kRecipeColumns));
        const QString marks = columnList(std::begin(kRecipeColumns), std::end(kRecipeColumns), p(":"));
        QSqlQuery q = store::exec(u"INSERT INTO tarn.receptury (%1) VALUES (%2)"_s.arg(cols, marks),
                                  recipeParams(r));
        r.rowKey = q.lastInsertId().toLongLong();
    } else {
        // The number is the key and `sposob` is kept by no form: neither is written back.
        QStringList sets;
        // Every column but numer and sposob goes into the SET list, and the :sposob parameter is
        // dropped to match it.
        for (const char* c : kRecipeColumns)
            if (qstrcmp(c, "numer") != 0 && qstrcmp(c, "sposob") != 0)
                sets << u"%1 = :%1"_s.arg(QString::fromLatin1(c));
        QVariantMap params = recipeParams(r);
        params.remove(p(":sposob"));
        params.insert(p(":id_w"), r.rowKey);
        QSqlQuery q = store::exec(
            u"UPDATE tarn.receptury SET %1 WHERE id_w = :id_w"_s.arg(sets.join(u", "_s)),
            params);
        // No row affected means the row was deleted since it was read.
        if (q.numRowsAffected() == 0) throw store::Refusal(s(kMsgRecepturaUsunieta));
    }
    // The dough lines come from the dough as it is now. A dough deleted meanwhile leaves them as
    // they are (the recipe keeps its last copy of the ingredients).
    if (!r.ciasto.trimmed().isEmpty() && doughExists(r.id_c)) {
        // The old dough lines are replaced by fresh copies with ile_dod 0. postPieces below then
        // sets their ile_dod to the piece count.
        store::exec(u"DELETE FROM tarn.poz_rec WHERE nr_rec = :n AND sumuj <> 0"_s, {{p(":n"), r.numer}});
        copyDoughLines(r.id_c, r.numer, 0);
        saved.doughRefreshed = true;
    }
    // The totals are recomputed even when the dough was not refreshed, since saving may change the
    // naważka.
    r.waga_c = doughLinesWeight(r.numer);
    r.wskaznik = pieceCount(r.waga_c, r.nawazka);
    postPieces(r.numer, r.wskaznik, r.waga_c);
    tx.commit();
    // Only after the commit does the caller's record take the new number, row key and totals.
    recipe = r;
    saved.numer = r.numer;
    return saved;
}

QString recipeLabel(const Recipe& r) { return u"receptura „%1” (nr %2)"_s.arg(r.nazwa.trimmed()).arg(r.numer); }

// Products (tarn.towary.nr_rec) are the only listed user of a recipe; deleteRecipe refuses while
// any product names it.
const std::vector<store::Use>& recipeUses() {
    static const std::vector<store::Use> uses{
        {u"tarn.towary"_s, u"nr_rec"_s, u"wyroby i półprodukty z tą recepturą"_s},
    };
    return uses;
}

void clearCopyBuffers() {
    store::Transaction tx;
    store::exec(u"DELETE FROM tarntmp.receptury_tmp"_s);
    store::exec(u"DELETE FROM tarntmp.poz_rec_tmp"_s);
    tx.commit();
}

// A recipe already gone is no error. Its lines are deleted before the recipe row.
void deleteRecipe(qint64 numer) {
    store::Transaction tx;
    const std::optional<Recipe> r = readRecipe(numer);
    if (!r) return;  // deleted meanwhile
    const std::vector<store::UseFound> found = store::usesOf(recipeUses(), numer);
    if (!found.empty()) throw store::Refusal(store::inUseText(u"Nie można usunąć: "_s + recipeLabel(*r), found));
    store::exec(u"DELETE FROM tarn.poz_rec WHERE nr_rec = :n"_s, {{p(":n"), numer}});
    store::exec(u"DELETE FROM tarn.receptury WHERE numer = :n"_s, {{p(":n"), numer}});
    tx.commit();
}

// The copy passes through the tarntmp buffers, which are emptied first. numer is not among the
// copied columns, so the new row gets the drawn number, and the lines' manual flag is not copied.
qint64 copyRecipe(qint64 numer) {
    static const char* const kCopied[] = {"nazwa", "wskaznik", "nawazka", "opis", "waga",
                                          "sposob", "ciasto", "waga_c", "id_c", "gatunek"};
    static const char* const kCopiedLines[] = {"nr_sur", "nazw_sur", "ilosc", "druk", "grupa", "sumuj", "jm_p",
                                               "jm_z", "ile_jm", "zaokragl", "ilosc_tmp", "polprodukt", "ile_dod"};
    const QString cols = columnList(std::begin(kCopied), std::end(kCopied));
    const QString lineCols = columnList(std::begin(kCopiedLines), std::end(kCopiedLines));

    store::Transaction tx;
    store::exec(u"DELETE FROM tarntmp.receptury_tmp"_s);
    store::exec(u"DELETE FROM tarntmp.poz_rec_tmp"_s);
    store::exec(u"INSERT INTO tarntmp.receptury_tmp (numer, %1) SELECT numer, %1 FROM tarn.receptury "
                               "WHERE numer = :n ORDER BY id_w LIMIT 1"_s
                    .arg(cols),
                {{p(":n"), numer}});
    // An empty buffer means the source recipe no longer exists.
    if (store::scalar(u"SELECT COUNT(*) FROM tarntmp.receptury_tmp"_s).toInt() == 0)
        throw store::Refusal(s(kMsgRecepturaUsunieta));
    store::exec(u"INSERT INTO tarntmp.poz_rec_tmp (nr_rec, %1) SELECT nr_rec, %1 FROM tarn.poz_rec "
                               "WHERE nr_rec = :n ORDER BY id_w"_s
                    .arg(lineCols),
                {{p(":n"), numer}});
    // A drawn number that is already in use refuses the whole copy, and nothing is committed.
    const qint64 copy = base::drawNumber(u"receptura"_s);
    if (recipeExists(copy)) throw store::Refusal(s(kMsgNumeracjaReceptury));
    store::exec(u"INSERT INTO tarn.receptury (numer, %1) SELECT :c, %1 FROM tarntmp.receptury_tmp"_s.arg(cols),
                {{p(":c"), copy}});
    // Ordering the buffer by id_w keeps the lines in their recipe order in the copy.
    store::exec(
        u"INSERT INTO tarn.poz_rec (nr_rec, %1) SELECT :c, %1 FROM tarntmp.poz_rec_tmp ORDER BY id_w"_s.arg(lineCols),
        {{p(":c"), copy}});
    tx.commit();
    return copy;
}

// The same recomputation as after a save, in a transaction of its own.
Pieces refreshPieces(qint64 numer) {
    store::Transaction tx;
    const Pieces pc = refreshPiecesInTransaction(numer);
    tx.commit();
    return pc;
}

// Sorted by kind, then by name through store::orderByName, then by number.
QString recipeListSql() {
    return u"SELECT numer, nazwa, nawazka, waga, wskaznik, waga_c, maxszarza, gatunek, opis, ciasto, "
                          "czas_wyp1, tem_wyp1, czas_wyp2, tem_wyp2, ilosc_para FROM tarn.receptury "
                          "ORDER BY gatunek, %1, numer"_s
        .arg(store::orderByName(u"nazwa"_s));
}

// An empty search matches everything. Otherwise it is a substring match on upper-cased text:
// "chleb" matches "CHLEB ŻYTNI".
bool recipeNameMatches(const QString& nazwa, const QString& search) {
    return search.isEmpty() || nazwa.toUpper().contains(search.toUpper());
}

// ---- lines ---------------------------------------------------------------------------------

std::vector<RecipeLine> readLines(qint64 numer) {
    // id_w order is the recipe order, kept by every list and printout.
    QSqlQuery q = store::exec(u"SELECT id_w, %1 FROM tarn.poz_rec WHERE nr_rec = :n ORDER BY id_w"_s
                                  .arg(columnList(std::begin(kLineColumns), std::end(kLineColumns))),
                              {{p(":n"), numer}});
    std::vector<RecipeLine> out;
    while (q.next()) out.push_back(lineFrom(q));
    return out;
}

std::optional<RecipeLine> readLine(qint64 rowKey) {
    QSqlQuery q = store::exec(u"SELECT id_w, %1 FROM tarn.poz_rec WHERE id_w = :id"_s
                                  .arg(columnList(std::begin(kLineColumns), std::end(kLineColumns))),
                              {{p(":id"), rowKey}});
    if (!q.next()) return std::nullopt;
    return lineFrom(q);
}

// COALESCE puts lines with a NULL polprodukt in this list. The semi-product list tests polprodukt
// <> 0, which is not true for NULL, so such lines appear only here.
QString recipeLinesSql() {
    return u"SELECT id_w AS id, nr_sur, nazw_sur, ilosc_tmp, jm_p, jm_z, druk, grupa, "
                          "CASE WHEN sumuj <> 0 THEN 'TAK' ELSE '' END AS sumuj_t, "
                          "CASE WHEN manual <> 0 THEN 'TAK' ELSE '' END AS manual_t "
                          "FROM tarn.poz_rec WHERE nr_rec = :numer AND COALESCE(polprodukt, 0) = 0 ORDER BY id_w"_s;
}

QString semiProductLinesSql() {
    return u"SELECT id_w AS id, nr_sur, nazw_sur, ilosc, jm_z, "
                          "CASE WHEN sumuj <> 0 THEN 'TAK' ELSE '' END AS sumuj_t "
                          "FROM tarn.poz_rec WHERE nr_rec = :numer AND polprodukt <> 0 ORDER BY id_w"_s;
}

// A new line starts as a printed dough line.
RecipeLine newLine(qint64 nrRec) {
    RecipeLine l;
    l.nr_rec = nrRec;
    l.sumuj = true;
    l.druk = u"x"_s;
    return l;
}

// A blank alternative unit falls back to the base unit, and an ile_jm of 0 to 1. A quantity
// already entered is kept, and only 0 becomes 1. ilosc is then recomputed from it.
void chooseIngredient(RecipeLine& l, const QSqlRecord& product) {
    l.nr_sur = product.value(p("indeks")).toString();
    l.nazw_sur = product.value(p("nazwa")).toString();
    l.jm_p = product.value(p("jm")).toString();
    l.jm_z = product.value(p("jm_z")).toString().trimmed().isEmpty() ? l.jm_p : product.value(p("jm_z")).toString();
    l.zaokragl = product.value(p("zaokragl")).toInt();
    l.ile_jm = product.value(p("ile_jm")).toDouble() == 0 ? 1.0 : product.value(p("ile_jm")).toDouble();
    if (l.ilosc_tmp == 0) l.ilosc_tmp = 1;
    l.ilosc = lineQuantity(l.ilosc_tmp, l.ile_jm, l.zaokragl);
    l.sumuj = true;
    l.druk = u"x"_s;
}

namespace {

// Updates write every listed column, nr_rec included, keyed by id_w. No row affected means the
// line was deleted meanwhile.
qint64 writeLine(RecipeLine& l) {
    checkLineWidths(l);
    const QString cols = columnList(std::begin(kLineColumns), std::end(kLineColumns));
    if (l.isNew()) {
        const QString marks = columnList(std::begin(kLineColumns), std::end(kLineColumns), p(":"));
        QSqlQuery q = store::exec(u"INSERT INTO tarn.poz_rec (%1) VALUES (%2)"_s.arg(cols, marks), lineParams(l));
        l.rowKey = q.lastInsertId().toLongLong();
    } else {
        QStringList sets;
        for (const char* c : kLineColumns) sets << u"%1 = :%1"_s.arg(QString::fromLatin1(c));
        QVariantMap params = lineParams(l);
        params.insert(p(":id_w"), l.rowKey);
        QSqlQuery q = store::exec(
            u"UPDATE tarn.poz_rec SET %1 WHERE id_w = :id_w"_s.arg(sets.join(u", "_s)), params);
        if (q.numRowsAffected() == 0) throw store::Refusal(u"Ta pozycja została usunięta z bazy danych !!!"_s);
    }
    return l.rowKey;
}

}  // namespace

// Lines saved here are marked manual and never semi-products. The recipe is checked inside the
// transaction, and the totals are refreshed because the line may be a dough line.
qint64 saveLine(RecipeLine& line) {
    RecipeLine l = line;
    if (l.nr_sur.trimmed().isEmpty()) throw store::Refusal(s(kMsgBrakSkladnika), p("nr_sur"));
    l.ilosc = lineQuantity(l.ilosc_tmp, l.ile_jm, l.zaokragl);
    l.manual = true;
    l.polprodukt = false;
    store::Transaction tx;
    if (!recipeExists(l.nr_rec)) throw store::Refusal(s(kMsgRecepturaUsunieta));
    writeLine(l);
    refreshPiecesInTransaction(l.nr_rec);
    tx.commit();
    line = l;
    return l.rowKey;
}

// A new semi-product line is printed, has ile_dod 100 and no decimals. It is not a dough line
// until saved either way.
RecipeLine newSemiProductLine(qint64 nrRec) {
    RecipeLine l;
    l.nr_rec = nrRec;
    l.polprodukt = true;
    l.ile_dod = 100;
    l.zaokragl = 0;
    l.druk = u"x"_s;
    return l;
}

// Both units come from the product's base unit, matching the ile_jm of 1 set on saving.
void chooseSemiProduct(RecipeLine& l, const QSqlRecord& product) {
    l.nr_sur = product.value(p("indeks")).toString();
    l.nazw_sur = product.value(p("nazwa")).toString();
    l.jm_z = product.value(p("jm")).toString();
    l.jm_p = l.jm_z;
}

// A semi-product line that is also a dough line, as copied from a dough, can be neither edited nor
// deleted here.
void checkSemiProductLineEditable(const RecipeLine& l, bool deleting) {
    if (l.polprodukt && l.sumuj) throw store::Refusal(s(deleting ? kMsgCiastoUsuniecie : kMsgCiastoEdycja));
}

qint64 saveSemiProductLine(RecipeLine& line) {
    RecipeLine l = line;
    if (l.nr_sur.trimmed().isEmpty()) throw store::Refusal(s(kMsgWybierzPolprodukt), p("nr_sur"));
    // For an existing line, only the quantity, ile_dod and zaokragl come from the editor; every
    // other field is kept from the stored row.
    if (!l.isNew()) {
        // What is stored decides, not what the editor was opened with.
        const std::optional<RecipeLine> stored = readLine(l.rowKey);
        if (!stored) throw store::Refusal(u"Ta pozycja została usunięta z bazy danych !!!"_s);
        checkSemiProductLineEditable(*stored, false);
        RecipeLine changed = *stored;
        changed.ilosc_tmp = l.ilosc_tmp;
        changed.ile_dod = l.ile_dod;
        changed.zaokragl = l.zaokragl;
        l = changed;
    } else {
        // New semi-product lines are always printed and never dough lines.
        l.druk = u"x"_s;
        l.sumuj = false;
    }
    // With ile_jm 1, ilosc is the entered quantity, unrounded.
    l.ile_jm = 1;
    l.ilosc = l.ilosc_tmp;
    l.polprodukt = true;
    store::Transaction tx;
    if (!recipeExists(l.nr_rec)) throw store::Refusal(s(kMsgRecepturaUsunieta));
    writeLine(l);
    refreshPiecesInTransaction(l.nr_rec);
    tx.commit();
    line = l;
    return l.rowKey;
}

// A line already gone is no error. The totals are refreshed only when its recipe still exists.
void deleteLine(qint64 rowKey) {
    store::Transaction tx;
    const std::optional<RecipeLine> l = readLine(rowKey);
    if (!l) return;
    checkSemiProductLineEditable(*l, true);
    store::exec(u"DELETE FROM tarn.poz_rec WHERE id_w = :id"_s, {{p(":id"), rowKey}});
    if (recipeExists(l->nr_rec)) refreshPiecesInTransaction(l->nr_rec);
    tx.commit();
}

// sumuj is forced to 1 and a NULL polprodukt becomes 0. The return value is the number of lines
// inserted.
int copyDoughLines(qint64 doughId, qint64 numer, double ile_dod) {
    // Every dough ingredient counts toward the dough weight: the copies are dough lines whatever
    // an older table says, so the next refresh finds and replaces them.
    QSqlQuery q = store::exec(
        u"INSERT INTO tarn.poz_rec (nr_rec, nr_sur, nazw_sur, ilosc, druk, sumuj, jm_p, jm_z, ile_jm, "
                       "zaokragl, ilosc_tmp, polprodukt, ile_dod) "
                       "SELECT :n, nr_sur, nazw_sur, ilosc, druk, 1, jm_p, jm_z, ile_jm, zaokragl, ilosc_tmp, "
                       "COALESCE(polprodukt, 0), :d FROM tarn.poz_rec_c WHERE nr_rec = :id ORDER BY id_w"_s,
        {{p(":n"), numer}, {p(":d"), ile_dod}, {p(":id"), doughId}});
    return q.numRowsAffected();
}

}  // namespace recipes
