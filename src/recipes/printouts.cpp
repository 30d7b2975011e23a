/*
 * Builds the two recipe reports as HTML strings. fillRecipePrintout checks the quantity and reads
 * the recipe, then, in one transaction, empties three scratch tables and fills them in order: the
 * product row in pozycje_tmp, one row per recipe line in pozycje_tmp_1 built from it, and the
 * printed lines with their computed requirement in pozycje_tmp_3. recipePrintoutHtml calls it
 * first and lays out the lines it returns, so the scratch tables and the document carry the same
 * figures. recipeListHtml reads tarn.receptury directly and uses no scratch table.
 */
#include "recipes/printouts.h"

#include "recipes/recipes.h"
#include "recipes/rules.h"
#include "base/helpers.h"
#include "store/connection.h"
#include "store/transaction.h"

#include <QFileInfo>
#include <QSqlQuery>
#include <QUrl>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace recipes {
namespace {

// s is for the UTF-8 literals (Polish messages and headings); p is for the ASCII placeholder and
// column names.
QString s(const char* utf8) { return QString::fromUtf8(utf8); }
QString p(const char* name) { return QString::fromLatin1(name); }
QString esc(const QString& t) { return t.toHtmlEscaped(); }

// The progress callback is optional: an empty std::function is skipped, since calling it would
// throw std::bad_function_call.
void step(const std::function<void(int)>& progress, int percent) {
    if (progress) progress(percent);
}

struct Ingredient {
    QString tkod, nazwa, jm;
    bool found = false;
};

// When several products share the indeks, the one with the lowest id_w wins. found stays false
// when there is none, so callers can fall back to what the recipe line itself stores.
Ingredient ingredient(const QString& indeks) {
    QSqlQuery q = store::exec(u"SELECT tkod, nazwa, jm FROM tarn.towary WHERE indeks = :i ORDER BY id_w LIMIT 1"_s,
                              {{p(":i"), indeks}});
    Ingredient in;
    if (q.next()) {
        in.tkod = q.value(0).toString();
        in.nazwa = q.value(1).toString();
        in.jm = q.value(2).toString();
        in.found = true;
    }
    return in;
}

// An empty cell stands for "no", as in the 'TAK'/'' columns of the recipe line lists.
QString yesNo(bool v) { return v ? u"TAK"_s : QString(); }

// The title is escaped. The body is left open: callers append their content and close it with
// </body></html>.
QString htmlHead(const QString& title) {
    return u"<html><head><meta charset=\"utf-8\"><title>%1</title></head><body>"_s.arg(esc(title));
}

}  // namespace

// Six fixed decimals, then trailing zeros and a bare point are stripped, but only when the text
// has a '.'. So "2.500000" becomes "2.5" and "200.000000" becomes "200", while a text with no
// point, such as "200", keeps its zeros.
QString quantityText(double v) {
    QString t = base::formatFixed(v, 6);
    if (t.contains(QLatin1Char('.'))) {
        while (t.endsWith(QLatin1Char('0'))) t.chop(1);
        if (t.endsWith(QLatin1Char('.'))) t.chop(1);
    }
    return t;
}

// :numer is left for the caller to bind.
QString recipeProductsSql() {
    return u"SELECT indeks, tkod, nazwa, jm, zdjecie FROM tarn.towary WHERE nr_rec = :numer "
                          "AND rodzaj IN ('G', 'P') ORDER BY indeks"_s;
}

std::vector<PrintoutLine> fillRecipePrintout(qint64 numer, const QString& indeks, double quantity,
                                             const std::function<void(int)>& progress) {
    // Written as !(quantity > 0) so that NaN is refused too, which a quantity <= 0 test would let
    // through.
    if (!(quantity > 0)) throw store::Refusal(s(kMsgIloscProduktow), p("ilosc"));
    step(progress, 0);
    // The recipe is read before the transaction, so a deleted recipe is refused before any scratch
    // table is touched.
    const std::optional<Recipe> r = readRecipe(numer);
    if (!r) throw store::Refusal(s(kMsgRecepturaUsunieta));

    store::Transaction tx;
    // The three tables are emptied first so rows of an earlier printout never mix with this one.
    for (const char* t : {"pozycje_tmp", "pozycje_tmp_1", "pozycje_tmp_3"})
        store::exec(u"DELETE FROM tarntmp.%1"_s.arg(QString::fromLatin1(t)));
    step(progress, 20);

    // The product with the quantity, then its recipe's values.
    store::exec(u"INSERT INTO tarntmp.pozycje_tmp (indeks, tkod, nazwa, produkcja, waga, nr_rec) "
                               "SELECT :i, COALESCE(t.tkod, ''), COALESCE(t.nazwa, ''), :q, COALESCE(t.waga, 0), :n "
                               "FROM (SELECT 1) LEFT JOIN (SELECT tkod, nazwa, waga FROM tarn.towary WHERE indeks = :i "
                               "ORDER BY id_w LIMIT 1) t"_s,
                {{p(":i"), indeks}, {p(":q"), quantity}, {p(":n"), numer}});
    // The row inserted above always exists, because its SELECT starts from (SELECT 1) and LEFT
    // JOINs the product. An indeks naming no product (empty, say) still gives one row with tkod
    // and nazwa '' and waga 0, and this UPDATE by nr_rec then finds it.
    store::exec(u"UPDATE tarntmp.pozycje_tmp SET wskaznik = :w, nawazka = :nw, ciasto = :c WHERE nr_rec = :n"_s,
                {{p(":w"), r->wskaznik}, {p(":nw"), r->nawazka}, {p(":c"), r->ciasto}, {p(":n"), numer}});
    step(progress, 40);

    // One row per recipe line with the product's values.
    store::exec(u"INSERT INTO tarntmp.pozycje_tmp_1 (indeks_t, tkod, nazwa, waga, wskaznik, nawazka, ciasto, "
                               "produkcja, nr_rec, indeks_s, ile_s, grupa, druk, sumuj, zaokragl, polprodukt, ile_dod) "
                               "SELECT x.indeks, x.tkod, x.nazwa, x.waga, x.wskaznik, x.nawazka, x.ciasto, x.produkcja, "
                               "x.nr_rec, l.nr_sur, l.ilosc, l.grupa, l.druk, l.sumuj, l.zaokragl, l.polprodukt, l.ile_dod "
                               "FROM tarntmp.pozycje_tmp x JOIN tarn.poz_rec l ON l.nr_rec = x.nr_rec ORDER BY l.id_w"_s);
    // The join above repeats the single product row for each poz_rec line of the recipe, in the
    // lines' id_w order.
    step(progress, 60);

    // The ingredients' names, units, codes and stock.
    store::exec(u"UPDATE tarntmp.pozycje_tmp_1 SET "
        "nazwa_s = (SELECT t.nazwa FROM tarn.towary t WHERE t.indeks = indeks_s ORDER BY t.id_w LIMIT 1), "
        "jm_s = (SELECT t.jm FROM tarn.towary t WHERE t.indeks = indeks_s ORDER BY t.id_w LIMIT 1), "
        "skod = (SELECT t.tkod FROM tarn.towary t WHERE t.indeks = indeks_s ORDER BY t.id_w LIMIT 1), "
        "sstan = (SELECT t.stan FROM tarn.towary t WHERE t.indeks = indeks_s ORDER BY t.id_w LIMIT 1), "
        "sstany = (SELECT t.stany FROM tarn.towary t WHERE t.indeks = indeks_s ORDER BY t.id_w LIMIT 1) "
        "WHERE indeks_s IN (SELECT indeks FROM tarn.towary)"_s);
    // Each ingredient column comes from its own subquery on the lowest-id_w product. Lines whose
    // ingredient no product has are left out by the WHERE, so their columns stay as inserted.
    step(progress, 80);

    // The requirement of every printed line.
    std::vector<PrintoutLine> out;
    // The returned lines are computed here from the recipe's lines, not read back from
    // pozycje_tmp_1. A druk of "x" in either case, with surrounding spaces, counts as printed.
    for (const RecipeLine& l : readLines(numer)) {
        if (l.druk.trimmed().compare(u"x"_s, Qt::CaseInsensitive) != 0) continue;
        const Ingredient in = ingredient(l.nr_sur);
        PrintoutLine pl;
        pl.indeks_s = l.nr_sur;
        pl.skod = in.tkod;
        pl.nazwa_s = in.found ? in.nazwa : l.nazw_sur;
        pl.ile_s = l.ilosc;
        // The line's quantity is in its alternative unit.
        pl.jm_s = !l.jm_z.trimmed().isEmpty() ? l.jm_z : in.jm;
        pl.sumuj = l.sumuj;
        pl.polprodukt = l.polprodukt;
        pl.ile_dod = l.ile_dod;
        pl.zaokragl = l.zaokragl;
        // The requirement rule gets the ordered quantity, the recipe's piece count and the line's
        // sumuj, ilosc, ile_dod and zaokragl.
        pl.ilosc1 = requirement(quantity, static_cast<double>(r->wskaznik), {l.sumuj, l.ilosc, l.ile_dod, l.zaokragl});
        out.push_back(pl);
    }
    // Dough lines go in group 0, per-piece lines in 1 and semi-products in 2. A line that is both
    // sumuj and polprodukt lands in group 0, because sumuj is tested first. stable_sort keeps
    // recipe order inside each group: dough D1, piece P1, semi S1, dough D2 comes out as D1, D2,
    // P1, S1.
    const auto group = [](const PrintoutLine& l) { return l.sumuj ? 0 : l.polprodukt ? 2 : 1; };
    std::stable_sort(out.begin(), out.end(), [&](const PrintoutLine& a, const PrintoutLine& b) { return group(a) < group(b); });
    // The insert is prepared once and rerun per line, in the sorted order. The flags are bound as
    // 1/0.
    QSqlQuery ins = store::prepare(u"INSERT INTO tarntmp.pozycje_tmp_3 (indeks_s, skod, nazwa_s, ilosc1, ile_s, jm_s, sumuj, polprodukt, ile_dod) "
        "VALUES (:i, :k, :n, :q, :s, :j, :su, :p, :d)"_s);
    for (const PrintoutLine& l : out)
        store::run(ins, {{p(":i"), l.indeks_s},
                         {p(":k"), l.skod},
                         {p(":n"), l.nazwa_s},
                         {p(":q"), l.ilosc1},
                         {p(":s"), l.ile_s},
                         {p(":j"), l.jm_s},
                         {p(":su"), l.sumuj ? 1 : 0},
                         {p(":p"), l.polprodukt ? 1 : 0},
                         {p(":d"), l.ile_dod}});
    step(progress, 90);
    // 100 is reported only after the commit.
    tx.commit();
    step(progress, 100);
    return out;
}

QString recipePrintoutHtml(qint64 numer, const QString& indeks, double quantity, const QDate& workingDate,
                           const std::function<void(int)>& progress) {
    // Refusals from the fill (quantity, deleted recipe) leave before any HTML is built.
    const std::vector<PrintoutLine> lines = fillRecipePrintout(numer, indeks, quantity, progress);
    // The recipe is read again for the heading and footer values.
    const Recipe r = *readRecipe(numer);
    QString jm, zdjecie;
    // With an empty indeks the lookup is skipped, so the quantity shows without a unit and no
    // picture is added.
    if (!indeks.isEmpty()) {
        QSqlQuery q = store::exec(u"SELECT jm, zdjecie FROM tarn.towary WHERE indeks = :i ORDER BY id_w LIMIT 1"_s,
                                  {{p(":i"), indeks}});
        if (q.next()) {
            jm = q.value(0).toString();
            zdjecie = q.value(1).toString().trimmed();
        }
    }

    const QString title = s(kTitleReceptura);
    QString h = htmlHead(title + QLatin1Char(' ') + r.nazwa);
    h += u"<table width=\"100%\" cellspacing=\"0\" cellpadding=\"0\"><tr>"
                        "<td><font size=\"+2\">%1 <b>%2</b></font></td>"
                        "<td align=\"right\">Nr rec.: %3<br>%4</td></tr></table>"_s
             .arg(esc(title), esc(r.nazwa))
             .arg(r.numer)
             .arg(workingDate.toString(u"dd-MM-yyyy"_s));
    h += u"<hr>"_s;
    h += u"<table cellspacing=\"0\" cellpadding=\"2\"><tr><td valign=\"top\">"_s;
    h += u"<table cellspacing=\"0\" cellpadding=\"2\">"_s;
    const auto row = [&h](const QString& caption, const QString& value) {
        h += u"<tr><td>%1</td><td><b>%2</b></td></tr>"_s.arg(esc(caption), value);
    };
    row(u"...wytwarzane z ciasta:"_s, esc(r.ciasto));
    row(u"Gatunek:"_s, esc(r.gatunek));
    row(u"...obliczona na: "_s, esc(quantityText(quantity) + QLatin1Char(' ') + jm));
    h += u"</table></td>"_s;
    // The picture is added only when its path is an existing regular file. It is turned into an
    // absolute file URL, escaped for the attribute.
    if (!zdjecie.isEmpty() && QFileInfo(zdjecie).isFile())
        h += u"<td width=\"40\"></td><td valign=\"top\"><img src=\"%1\" height=\"120\"></td>"_s
                 .arg(esc(QUrl::fromLocalFile(QFileInfo(zdjecie).absoluteFilePath()).toString()));
    h += u"</tr></table>"_s;
    // The description is escaped first and only then gets its newlines turned into <br>, so the
    // inserted tags are not escaped away.
    if (!r.opis.trimmed().isEmpty())
        h += u"<p>%1<br></p>"_s.arg(esc(r.opis).replace(QLatin1Char('\n'), u"<br>"_s));

    // Every column but the name keeps its text on one line; the name takes what is left.
    h += u"<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\" width=\"100%\" "
                        "style=\"font-size: 9pt\"><thead><tr>"_s;
    struct Head {
        const char* text;
        int width;  // per cent of the table; the name takes the rest
    };
    // The fixed widths add up to 66 per cent, leaving 34 per cent to "Nazwa składnika", which has
    // width 0 and so gets no width attribute.
    for (const Head& head : {Head{"Kod", 9}, Head{"Numer", 8}, Head{"Nazwa składnika", 0}, Head{"Ilość<br>oblicz.", 9},
                             Head{"Ilość<br>oryginal.", 9}, Head{"J.m.", 5}, Head{"Proporcja", 9}, Head{"Ciasto", 7},
                             Head{"Półprodukt", 10}})
        h += u"<th bgcolor=\"#e0e0e0\" style=\"white-space: nowrap\"%1>%2</th>"_s
                 .arg(head.width > 0 ? u" width=\"%1%\""_s.arg(head.width) : QString(), s(head.text));
    h += u"</tr></thead><tbody>"_s;
    // The text is inserted as given; callers escape it where needed.
    const auto cell = [&h](const QString& text, const char* align = "left", bool bold = false) {
        h += u"<td align=\"%1\" style=\"white-space: nowrap\">%2%3%4</td>"_s
                 .arg(QString::fromLatin1(align), bold ? u"<b>"_s : QString(), text,
                      bold ? u"</b>"_s : QString());
    };
    for (const PrintoutLine& l : lines) {
        h += u"<tr>"_s;
        cell(esc(l.skod));
        cell(esc(l.indeks_s));
        h += u"<td>%1</td>"_s.arg(esc(l.nazwa_s));
        // The computed quantity uses the line's zaokragl as its decimals, with a negative value
        // clamped to 0. The other numbers use quantityText.
        cell(base::formatFixed(l.ilosc1, std::max(l.zaokragl, 0)), "right", true);
        cell(quantityText(l.ile_s), "right");
        cell(esc(l.jm_s));
        cell(quantityText(l.ile_dod), "right");
        cell(yesNo(l.sumuj), "center");
        cell(yesNo(l.polprodukt), "center");
        h += u"</tr>"_s;
    }
    h += u"</tbody></table>"_s;
    // The footer's piece count, naważka and dough weight are the recipe's stored values.
    h += u"<p>Ilość kęsów: %1 &nbsp;&nbsp; Naważka: %2 &nbsp;&nbsp; Waga ciasta: %3</p>"_s
             .arg(r.wskaznik)
             .arg(quantityText(r.nawazka), quantityText(r.waga_c));
    h += u"</body></html>"_s;
    return h;
}

// One row for each receptury row, by numer and then id_w. count counts the rows written, so an
// empty table still gives the header and "Pozycji: 0".
QString recipeListHtml(const QDate& workingDate) {
    const QString title = s(kTitleListaReceptur);
    QString h = htmlHead(title);
    h += u"<h2 align=\"center\">%1</h2>"_s.arg(esc(title));
    h += u"<p align=\"right\">Data: %1</p>"_s.arg(workingDate.toString(u"dd-MM-yyyy"_s));
    h += u"<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\" width=\"100%\"><thead><tr>"
                        "<th bgcolor=\"#e0e0e0\">Nr rec.</th><th bgcolor=\"#e0e0e0\">Nazwa receptury</th>"
                        "<th bgcolor=\"#e0e0e0\">Wskaźnik</th></tr></thead><tbody>"_s;
    QSqlQuery q = store::exec(u"SELECT numer, nazwa, wskaznik FROM tarn.receptury ORDER BY numer, id_w"_s);
    int count = 0;
    while (q.next()) {
        h += u"<tr><td align=\"right\">%1</td><td>%2</td><td align=\"right\">%3</td></tr>"_s
                 .arg(q.value(0).toLongLong())
                 .arg(esc(q.value(1).toString()))
                 .arg(q.value(2).toLongLong());
        ++count;
    }
    h += u"</tbody></table><p>Pozycji: %1</p></body></html>"_s.arg(count);
    return h;
}

}  // namespace recipes
