/*
 * Builds the production printouts from an exploded order or period: fixed-width text tables
 * written line by line into a print::TextFile, and two HTML tables for the report preview. Every
 * printout walks sections 0 and 1 in turn. Product rows come from sectionProducts; ingredient rows
 * come from groups, which sums the explosion's rows by ingredient and sorts them by name.
 * writeOrder picks one of five layouts, and writeOrderPrintout opens and closes the file around
 * it. The shortage and period-summary producers capture their input and do the same work only when
 * the print job runs, while consumption and wynik compute the consumption window's figures.
 */
#include "production/printouts.h"

#include "base/helpers.h"

#include <QDir>
#include <functional>
#include <algorithm>
#include <map>
#include <set>
#include <tuple>

using namespace Qt::StringLiterals;

namespace production {

namespace {

using base::Centruj;
using base::formatNumber;
using base::Wypelnij;
using recipes::Rounding;

// left first cuts the text to width characters; right hands it on whole, so right does not cut a
// longer value here.
QString left(const QString& s, int width) { return Wypelnij(u"P"_s, s.left(width), width); }
QString right(const QString& s, int width) { return Wypelnij(u"L"_s, s, width); }
QString dateText(const QDate& d) { return d.toString(u"dd-MM-yyyy"_s); }
QString border(int n) { return QString(n, u'-'); }

const QString kOrderHeading = u"|Indeks   |Kod      | Nazwa wyrobu                                       | Produkcja   |"_s;
const QString kIssueHeading =
    u"|Indeks   |Kod      | Nazwa wyrobu                                       | do wydania: |   Jm   |"_s;
const QString kLineHeading =
    u"|Indeks   |Kod      | Nazwa składnika                                    |   Zużycie:  |   Jm   |"_s;
const QString kShortageHeading =
    u"|Indeks   | Kod      | Nazwa surowca                                      |  Zuzycie    |     Stan    |     Brak    |    Jm   |"_s;
const QString kMaterialsHeading =
    u"|Indeks   |Kod      | Nazwa asortymentu                                  |   Zużycie   |   Jm   |"_s;
const QString kMassHeading = u"|Indeks   |Kod      | Nazwa wyrobu                                       | Prod. [KG]  |"_s;
const QString kKoniec = u"Koniec wydruku !"_s;

// A product row of the order tables: index and code in 9, name in 50, the quantity in 12.
QString productRow(const QString& indeks, const QString& tkod, const QString& nazwa, const QString& qty) {
    // Index and code are cut to 9 characters and the name to 50, so a row keeps the heading's
    // columns; left does not cut the quantity.
    return u"|"_s + left(indeks, 9) + u"|"_s + left(tkod, 9) + u"| "_s + left(nazwa, 50) + u" |"_s + right(qty, 12) + u" |"_s;
}
// An ingredient row with a quantity and the unit.
QString ingredientRow(const QString& indeks, const QString& kod, const QString& nazwa, const QString& qty,
                      const QString& jm) {
    return productRow(indeks, kod, nazwa, qty) + u" "_s + left(jm, 7) + u"|"_s;
}

// The header every production printout starts with.
void header(print::TextFile& f, const print::Scheme& sc, const QString& dateLabel, const QDate& date,
            const QString& title, const QString& subtitle = {}) {
    // The date label is pushed right in a field of 78 characters; the title and an underline of
    // the title's own length are centred in 48.
    f.line(sc.normal() + right(dateLabel + dateText(date), 78));
    f.line();
    f.line(Centruj(title, 48));
    f.line(Centruj(border(int(title.size())), 48));
    if (!subtitle.isEmpty()) f.line(Centruj(subtitle, 48));
}

void orderHeader(print::TextFile& f, const print::Scheme& sc, const PrintedOrder& o, const QDate& workingDate,
                 const QString& title, const QString& subtitle, bool regarding) {
    header(f, sc, u"Data wystawienia: "_s, workingDate, title, subtitle);
    f.line();
    f.line(shiftLine(o.zmiana));
    // With regarding set, a line names the order by number and by its own date, as opposed to the
    // working date in the header.
    if (regarding)
        f.line(u"Dotyczy zlecenia produkcyjnego nr: "_s + QString::number(o.numer) + u" z dnia: "_s + dateText(o.data));
    // The parent heading is printed only when it holds something besides spaces, and then trimmed.
    if (!o.ident.trimmed().isEmpty()) f.line(Centruj(u"ZLECENIE NADRZĘDNE: "_s + o.ident.trimmed(), 78));
    f.line();
}

void sectionTitle(print::TextFile& f, int fabryka) {
    f.line(u"DZIAŁ: "_s + sectionName(fabryka));
}

// The section's products as rows, the table closed by the section's total.
void productTable(print::TextFile& f, const std::vector<const ExplodedProduct*>& products, bool total) {
    f.line(border(int(kOrderHeading.size())));
    f.line(kOrderHeading);
    f.line(border(int(kOrderHeading.size())));
    // The total adds the unformatted produkcja values, not the numbers as printed in the rows.
    double sum = 0;
    for (const ExplodedProduct* p : products) {
        f.line(productRow(p->indeks, p->tkod, p->nazwa, formatNumber(p->produkcja, 3, 2)));
        sum += p->produkcja;
    }
    f.line(border(int(kOrderHeading.size())));
    if (total) f.line(u"Łączna produkcja:"_s + formatNumber(sum, 8, 2));
}

// The need of one row by its own kind's quantity, unrounded.
double rowNeed(const Explosion& e, const ExplodedRow& r) { return e.need(r, Rounding::None); }

// Ingredient sums of a set of rows grouped by (indeks_s, skod, nazwa_s, jm_s, zaokragl, sumuj), by name.
struct Group {
    QString indeks_s, skod, nazwa_s, jm_s;
    int zaokragl = 0;
    bool sumuj = false;
    double sum = 0;
};
// With doughApart false an ingredient of both dough and other lines (salt in the dough and on
// top) is one group: the issue from the store gives it out once, as the stock update takes it.
template <class Pred>
std::vector<Group> groups(const Explosion& e, Pred keep, bool doughApart = true) {
    using Key = std::tuple<QString, QString, QString, QString, int, bool>;
    // One Group per key; m[] creates it empty on first use and the copies below fill in its
    // fields.
    std::map<Key, Group> m;
    for (const ExplodedRow& r : e.rows) {
        if (!keep(r)) continue;
        // With doughApart false, sumuj is false in every key, so dough and non-dough rows of one
        // ingredient fall into one group: 2 kg of salt in the dough and 0.5 kg on top give one row
        // of 2.5.
        Group& g = m[Key{r.indeks_s, r.skod, r.nazwa_s, r.jm_s, r.zaokragl, doughApart && r.sumuj}];
        g.indeks_s = r.indeks_s;
        g.skod = r.skod;
        g.nazwa_s = r.nazwa_s;
        g.jm_s = r.jm_s;
        g.zaokragl = r.zaokragl;
        g.sumuj = doughApart && r.sumuj;
        g.sum += rowNeed(e, r);
    }
    std::vector<Group> out;
    for (auto& [k, g] : m) out.push_back(g);
    // The map already orders by the whole key; the stable sort by name keeps that order among
    // equal names, so two ingredients of one name stay ordered by indeks_s.
    std::stable_sort(out.begin(), out.end(), [](const Group& a, const Group& b) { return a.nazwa_s < b.nazwa_s; });
    return out;
}

// Rounds by the row's zaokragl and prints that many decimals; a negative zaokragl prints none.
QString quantity(double v, int zaokragl) { return base::formatFixed(recipes::roundQuantity(v, zaokragl), std::max(zaokragl, 0)); }

// indent goes before every line, the borders included, so an indented table stays aligned.
void groupTable(print::TextFile& f, const QString& heading, const std::vector<Group>& gs, const QString& indent = {}) {
    f.line(indent + border(int(heading.size())));
    f.line(indent + heading);
    f.line(indent + border(int(heading.size())));
    for (const Group& g : gs) f.line(indent + ingredientRow(g.indeks_s, g.skod, g.nazwa_s, quantity(g.sum, g.zaokragl), g.jm_s));
    f.line(indent + border(int(heading.size())));
}

// The distinct doughs of a section's products, by name.
std::vector<QString> doughsOf(const Explosion& e, int fabryka) {
    // The set drops duplicate doughs and orders them by name; an empty dough name stays as one
    // entry.
    std::set<QString> s;
    for (const ExplodedProduct& p : e.products)
        if (p.fabryka == fabryka) s.insert(p.ciasto);
    return {s.begin(), s.end()};
}

// The two sections, each dough of a section under its heading, by the dough's name.
const QString kBezCiasta = u"BEZ CIASTA (wyroby bez receptury lub bez ciasta w recepturze)"_s;

void perDough(print::TextFile& f, const Explosion& e, const std::function<void(int section, const QString& ciasto)>& body,
              const std::function<void(int section)>& after = {}) {
    // Per section: its title, BRAK ZLECEŃ when no product is in it, each dough's heading and body
    // in name order, then after, which runs even for an empty section.
    for (int s : {0, 1}) {
        sectionTitle(f, s);
        const auto doughs = doughsOf(e, s);
        if (doughs.empty()) f.line(u"BRAK ZLECEŃ !!!"_s);
        for (const QString& c : doughs) {
            // Products whose recipe has no dough (or that have no recipe) under a heading that says so.
            f.line(u"|ROZLICZENIE DLA CIASTA:  |"_s + (c.trimmed().isEmpty() ? kBezCiasta : c));
            body(s, c);
        }
        if (after) after(s);
        f.line();
    }
}

void writeOrder(print::TextFile& f, OrderPrintout which, const Explosion& e, const PrintedOrder& o, const QDate& day,
                const print::Scheme& sc) {
    switch (which) {
    case OrderPrintout::Zlecenie:
        orderHeader(f, sc, o, day, u"ZLECENIE NA PRODUKCJĘ nr: "_s + QString::number(o.numer), {}, false);
        for (int s : {0, 1}) {
            sectionTitle(f, s);
            const auto products = sectionProducts(e, s);
            if (products.empty()) f.line(u"BRAK ZLECEŃ !!!"_s);
            else productTable(f, products, true);
            f.line();
        }
        break;
    case OrderPrintout::Wydanie:
        orderHeader(f, sc, o, day, u"WYDANIE Z MAGAZYNU"_s, {}, true);
        for (int s : {0, 1}) {
            sectionTitle(f, s);
            // The issue merges dough and other lines (doughApart false) and keeps rows without the
            // print mark, so every row the recipes use is given out.
            const auto gs = groups(e, [&](const ExplodedRow& r) { return e.productOf(r).fabryka == s; }, false);
            if (gs.empty()) f.line(u"BRAK WYDAŃ !!!"_s);
            else groupTable(f, kIssueHeading, gs);
            f.line();
        }
        break;
    case OrderPrintout::Rozliczenie:
        orderHeader(f, sc, o, day, u"ROZLICZENIE SUROWCA"_s, u"/wydruk szczegółowy wg kategorii wyrobu/"_s, true);
        for (int s : {0, 1}) {
            sectionTitle(f, s);
            const auto products = sectionProducts(e, s);
            if (products.empty()) f.line(u"BRAK ZLECEŃ !!!"_s);
            // Rows are not grouped here: each printed row of the product appears on its own, five
            // spaces in, under its product's one-row table without a total.
            for (const ExplodedProduct* p : products) {
                productTable(f, {p}, false);
                std::vector<Group> lines;
                // Rows are matched to the product by address, which holds only when productOf
                // returns the element of e.products that sectionProducts points to.
                for (const ExplodedRow& r : e.rows)
                    if (&e.productOf(r) == p && r.printed())
                        lines.push_back({r.indeks_s, r.skod, r.nazwa_s, r.jm_s, r.zaokragl, r.sumuj, rowNeed(e, r)});
                std::stable_sort(lines.begin(), lines.end(),
                                 [](const Group& a, const Group& b) { return a.nazwa_s < b.nazwa_s; });
                groupTable(f, kLineHeading, lines, u"     "_s);
            }
            f.line();
        }
        break;
    case OrderPrintout::RozliczenieCiasto:
        orderHeader(f, sc, o, day, u"ROZLICZENIE SUROWCA"_s, u"/wydruk wg wytwarzanego ciasta/"_s, true);
        perDough(
            f, e,
            [&](int s, const QString& c) {
                const auto gs = groups(e, [&](const ExplodedRow& r) {
                    const ExplodedProduct& p = e.productOf(r);
                    // Only printed dough rows of this section's products with this dough;
                    // doughApart stays true, so sumuj is part of the key.
                    return p.fabryka == s && p.ciasto == c && r.sumuj && r.printed();
                });
                groupTable(f, kLineHeading, gs);
            },
            [&](int s) {
                // Fillings, toppings and the other lines outside the dough, so that the doughs and
                // these together come to the issue from the store.
                const auto extra = groups(e, [&](const ExplodedRow& r) {
                    return e.productOf(r).fabryka == s && !r.sumuj && r.printed();
                });
                // The heading and table appear only when the section has such lines.
                if (!extra.empty()) {
                    f.line(u"|POZA CIASTEM (nadzienia, posypki, dodatki):"_s);
                    groupTable(f, kLineHeading, extra);
                }
                // Rows without the print mark are counted, not listed, so the reader learns by how
                // many rows this settlement falls short of the issue.
                int unprinted = 0;
                for (const ExplodedRow& r : e.rows) unprinted += e.productOf(r).fabryka == s && !r.printed() ? 1 : 0;
                if (unprinted > 0)
                    f.line(u"Uwaga: linie receptur bez znacznika druku (%1) są w wydaniu z magazynu, ale nie w tym rozliczeniu."_s
                               .arg(unprinted));
            });
        break;
    case OrderPrintout::ZlecenieCiasto:
        // Its title carries no number: the "regarding" line names the order.
        orderHeader(f, sc, o, day, u"ZLECENIE PRODUKCYJNE"_s, u"/wydruk wg wytwarzanego ciasta/"_s, true);
        // Each dough's products of the section, in sectionProducts' name order, with no total.
        perDough(f, e, [&](int s, const QString& c) {
            std::vector<const ExplodedProduct*> products;
            for (const ExplodedProduct* p : sectionProducts(e, s))
                if (p->ciasto == c) products.push_back(p);
            productTable(f, products, false);
        });
        break;
    }
    // Every kind ends with the same closing line.
    f.line(kKoniec);
}

}  // namespace

const std::array<OrderPrintoutInfo, 5>& orderPrintouts() {
    // Built once on first call, in the enum's order; graphic marks the two that also have an HTML
    // report form.
    static const std::array<OrderPrintoutInfo, 5> list{{
        {OrderPrintout::Zlecenie, "Drukuj Zlecenie na produkcję", "zp.txt", true},
        {OrderPrintout::Wydanie, "Drukuj Wydanie surowca z magazynu", "zpwyd.txt", true},
        {OrderPrintout::Rozliczenie, "Drukuj rozliczenie surowca (szczegółowo)", "zpzuz.txt", false},
        {OrderPrintout::RozliczenieCiasto, "Drukuj rozliczenie surowca (wg kategorii ciasta)", "zpzuzc.txt", false},
        {OrderPrintout::ZlecenieCiasto, "Drukuj Zlecenie na produkcję (wg kategorii ciasta)", "zpciasto.txt", false},
    }};
    return list;
}

PrintedOrder printedOrder(const OrderHeader& h) { return {h.numer, h.data, h.zmiana, h.ident}; }

// Shifts 1 to 3 are named; any other number is shown bare, e.g. 4 gives "zmiana: [ 4 ]".
QString shiftLine(int zmiana) {
    switch (zmiana) {
    case 1: return u"zmiana: [ 1 ] - poranna"_s;
    case 2: return u"zmiana: [ 2 ] - popopłudniowa"_s;
    case 3: return u"zmiana: [ 3 ] - nocna"_s;
    default: return u"zmiana: [ %1 ]"_s.arg(zmiana);
    }
}

// Any value other than 1, not only 0, gives ROGALNIA.
QString sectionName(int fabryka) { return fabryka == 1 ? u"CUKIERNIA"_s : u"ROGALNIA"_s; }

// Pointers into e.products, valid only while e lives unchanged. The stable sort keeps explosion
// order among products of the same name.
std::vector<const ExplodedProduct*> sectionProducts(const Explosion& e, int fabryka) {
    std::vector<const ExplodedProduct*> out;
    for (const ExplodedProduct& p : e.products)
        if (p.fabryka == fabryka) out.push_back(&p);
    std::stable_sort(out.begin(), out.end(),
                     [](const ExplodedProduct* a, const ExplodedProduct* b) { return a->nazwa < b->nazwa; });
    return out;
}

// The same grouping as the Wydanie printout, section 0 first, with each sum already rounded by
// zaokragl so callers get the quantity to give out.
std::vector<IssueRow> issueRows(const Explosion& e) {
    std::vector<IssueRow> out;
    for (int s : {0, 1})
        for (const Group& g : groups(e, [&](const ExplodedRow& r) { return e.productOf(r).fabryka == s; }, false))
            out.push_back({s, g.indeks_s, g.skod, g.nazwa_s, g.jm_s, g.zaokragl, g.sumuj,
                           recipes::roundQuantity(g.sum, g.zaokragl)});
    return out;
}

void writeOrderPrintout(OrderPrintout which, const Explosion& e, const PrintedOrder& order, const QDate& workingDate,
                        const print::Scheme& scheme, const QString& path) {
    // The file is opened on path, filled by writeOrder, then closed explicitly.
    print::TextFile f(path);
    writeOrder(f, which, e, order, workingDate, scheme);
    f.close();
}

namespace {

QString html(const QString& s) { return s.toHtmlEscaped(); }

QString reportHead(const QString& title, const PrintedOrder& o, int fabryka, const QDate& workingDate,
                   const QString& extra) {
    // extra goes in as given, unescaped, so it may carry markup such as wydanieReportHtml's <br>;
    // title, shift and ident are escaped.
    QString h = u"<h2>%1</h2><p>Data wydruku: %2<br>Zmiana: %3<br>Dział: %4%5</p>"_s.arg(
        html(title), dateText(workingDate), html(QString::number(o.zmiana) + u" - "_s + shiftName(o.zmiana)),
        sectionName(fabryka), extra);
    if (!o.ident.trimmed().isEmpty()) h += u"<p>ZLECENIE NADRZĘDNE: %1</p>"_s.arg(html(o.ident.trimmed()));
    return h;
}

QString table(const QStringList& heads, const std::vector<QStringList>& rows) {
    QString t = u"<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\" width=\"100%\"><tr>"_s;
    for (const QString& h : heads) t += u"<th>"_s + html(h) + u"</th>"_s;
    t += u"</tr>"_s;
    for (const QStringList& r : rows) {
        t += u"<tr>"_s;
        for (int i = 0; i < r.size(); ++i)
            t += (i >= 3 ? u"<td align=\"right\">"_s : u"<td>"_s) + html(r[i]) + u"</td>"_s;
        t += u"</tr>"_s;
    }
    return t + u"</table>"_s;
}

}  // namespace

QString zlecenieReportHtml(const Explosion& e, const PrintedOrder& o, int fabryka, const QDate& workingDate) {
    std::vector<QStringList> rows;
    for (const ExplodedProduct* p : sectionProducts(e, fabryka))
        rows.push_back({p->indeks, p->tkod, p->nazwa, base::formatFixed(p->produkcja, 2), QString()});
    return reportHead(u"Zlecenie na produkcje nr: "_s + QString::number(o.numer), o, fabryka, workingDate, {}) +
           table({u"Indeks"_s, u"Kod"_s, u"Nazwa produktu"_s, u"Ilość do wyprodukowania"_s, u"Wyprodukowano"_s}, rows);
}

QString wydanieReportHtml(const Explosion& e, const PrintedOrder& o, int fabryka, const QDate& workingDate) {
    std::vector<QStringList> rows;
    // issueRows covers both sections and only this section's rows are kept; quantity rounds the
    // already rounded ilosc again, which here only fixes the decimals.
    for (const IssueRow& r : issueRows(e))
        if (r.fabryka == fabryka)
            rows.push_back({r.indeks_s, r.skod, r.nazwa_s, quantity(r.ilosc, r.zaokragl), r.jm_s});
    const QString extra = u"<br>..do zlecenia produkcyjnego nr: %1 z dnia: %2"_s.arg(o.numer).arg(dateText(o.data));
    return reportHead(u"Wydanie z magazynu"_s, o, fabryka, workingDate, extra) +
           table({u"Indeks"_s, u"Kod"_s, u"Nazwa surowca"_s, u"Ilość do wydania"_s, u"J.m."_s}, rows);
}

print::Producer shortageProducer(const std::vector<Shortage>& shortages) {
    // The lambda holds its own copy of shortages, so the caller's list need not outlive the job.
    return [shortages](const print::PrintJob& job) {
        print::TextFile f(job.path);
        const int width = int(kShortageHeading.size());
        f.line(job.scheme.normal() + QString(53, u'='));
        f.line(border(width));
        f.line(kShortageHeading);
        f.line(border(width));
        // Each number cell is right-aligned in 12 characters and closed by a bar.
        auto cell = [](double v) { return right(formatNumber(v, 8, 2), 12) + u" |"_s; };
        for (const Shortage& s : shortages)
            f.line(u"|"_s + left(s.indeks_s, 9) + u"| "_s + left(s.skod, 9) + u"| "_s + left(s.nazwa_s, 50) + u" |"_s +
                   cell(s.produkcja) + cell(s.sstan) + cell(s.brak()) + u" "_s + left(s.jm_s, 8) + u"|"_s);
        f.line(border(width));
        f.line(kKoniec);
        f.close();
    };
}

// ---- summaries ------------------------------------------------------------------------------------

int summaryKind(Summary s) {
    switch (s) {
    case Summary::Products: return kSummaryProductsKind;
    case Summary::Materials: return kSummaryMaterialsKind;
    case Summary::Mass: return kSummaryMassKind;
    }
    // Reached only by a value outside the three enumerators; it falls back to the products kind.
    return kSummaryProductsKind;
}

print::Producer summaryProducer(Summary kind, const QDate& od, const QDate& do_, const QDate& workingDate) {
    // Captures the dates by value; the period is exploded each time the job runs, so the printout
    // shows the orders stored at print time.
    return [=](const print::PrintJob& job) {
        const Explosion e = explodePeriod(od, do_);
        print::TextFile f(job.path);
        const QString period = dateText(od) + u" do: "_s + dateText(do_);
        const QString subtitle = kind == Summary::Products    ? u"...wg WYPRODUKOWANYCH WYROBÓW, za okres od: "_s
                                 : kind == Summary::Materials ? u"...wg ZUŻYTEGO SUROWCA, za okres od: "_s
                                                              : u"...wg MASY WYROBÓW, za okres od: "_s;
        header(f, job.scheme, u"Data zestawienia: "_s, workingDate, u"SUMARYCZNE ROZLICZENIE PRODUKCJI"_s);
        f.line(subtitle + period);
        f.line();
        for (int s : {0, 1}) {
            sectionTitle(f, s);
            if (kind == Summary::Materials) {
                // Unlike the issue, doughApart stays true, so an ingredient used in the dough and
                // elsewhere gives two rows; unprinted rows are included.
                const auto gs = groups(e, [&](const ExplodedRow& r) { return e.productOf(r).fabryka == s; });
                if (gs.empty()) f.line(u"BRAK DANYCH !!!"_s);
                else groupTable(f, kMaterialsHeading, gs);
            } else {
                const auto products = sectionProducts(e, s);
                if (products.empty()) {
                    f.line(u"BRAK DANYCH !!!"_s);
                } else if (kind == Summary::Products) {
                    productTable(f, products, false);
                } else {
                    f.line(border(int(kMassHeading.size())));
                    f.line(kMassHeading);
                    f.line(border(int(kMassHeading.size())));
                    qint64 tenThousandths = 0;  // the total in units of 0.0001 kg
                    for (const ExplodedProduct* p : products) {
                        // produkcja times waga over 1000: 120 pieces with waga 250 give 30 kg.
                        const double kg = p->produkcja * p->waga / 1000.0;
                        // Each row is rounded to four places and added as a whole count of 0.0001
                        // kg (30 kg adds 300000), so the total does not drift with floating-point
                        // sums over many rows.
                        tenThousandths += qRound64(base::roundText(kg, 4) * 10000.0);
                        f.line(productRow(p->indeks, p->tkod, p->nazwa, formatNumber(kg, 3, 2)));
                    }
                    f.line(border(int(kMassHeading.size())));
                    f.line(u"RAZEM [ KG ]:"_s + formatNumber(double(tenThousandths) / 10000.0, 6, 2));
                }
            }
            f.line();
        }
        f.line(kKoniec);
        f.close();
    };
}

std::vector<Consumption> consumption(const Explosion& e, const QString& onlyProduct) {
    std::map<QString, Consumption> m;
    for (const ExplodedRow& r : e.rows) {
        const ExplodedProduct& p = e.productOf(r);
        // onlyProduct is compared with the product's indeks; an empty one keeps every product.
        if (!onlyProduct.isEmpty() && p.indeks != onlyProduct) continue;
        // Keyed by indeks_s alone, so the name kept is that of the last row seen for the index.
        // E.g. produkcja 200, wskaznik 50, ile_s 1.5 add 200 / 50 × 1.5 = 6.
        Consumption& c = m[r.indeks_s];
        c.indeks_s = r.indeks_s;
        c.nazwa_s = r.nazwa_s;
        // Dough over the recipe's pieces; a recipe without a piece count gives nothing, not infinity.
        if (p.wskaznik != 0) c.zuzycie += p.produkcja / p.wskaznik * r.ile_s;
    }
    std::vector<Consumption> out;
    for (auto& [k, c] : m) out.push_back(c);
    // Ordered by name; the stable sort keeps index order among equal names.
    std::stable_sort(out.begin(), out.end(), [](const Consumption& a, const Consumption& b) { return a.nazwa_s < b.nazwa_s; });
    return out;
}

double wynik(const ExplodedProduct& p, const ExplodedRow& r) {
    if (p.wskaznik == 0) return 0;
    // E.g. produkcja 200, waga 250, wskaznik 50, ile_s 1.5: 200 × 0.25 / 50 × 1.5 × 100 = 150.
    return p.produkcja * (p.waga / 1000.0) / p.wskaznik * r.ile_s * 100.0;
}

}  // namespace production
