/*
 * Builds the product extract as one HTML string: a heading with the working date, a table of the
 * tarn.towary products of one kind in the product list's order, and a count of rows. Kind 'G'
 * means finished goods; any other kind is treated as raw materials and adds a purchase-price
 * column, so the header list and each row must grow together.
 */
#include "catalog/extract.h"

#include "catalog/products.h"
#include "base/helpers.h"
#include "store/connection.h"

#include <QSqlQuery>
#include <QStringList>
#include <cmath>

using namespace Qt::StringLiterals;

namespace catalog {
namespace {

// A weight as the bakery writes it: whole grams without decimals.
QString weight(double v) { return v == std::floor(v) ? base::formatFixed(v, 0) : base::formatFixed(v, 2); }

// Every text is HTML-escaped before it goes into the cell; number cells are right-aligned.
QString cell(const QString& text, bool number = false) {
    return u"<td%1>%2</td>"_s
        .arg(number ? u" align=\"right\""_s : QString(), text.toHtmlEscaped());
}

}  // namespace

Report productExtract(QChar kind, const QDate& workingDate) {
    const bool finished = kind == QLatin1Char('G');
    Report r;
    r.title = finished ? u"Wyciąg z bazy wyrobów gotowych"_s : u"Wyciąg z bazy surowców"_s;

    QStringList headers{u"Indeks"_s, finished ? u"Nazwa wyrobu"_s : u"Nazwa surowca"_s,
                        u"PKWiU"_s, u"Waga i przypiek"_s, u"Receptura"_s,
                        u"J.M."_s, u"VAT"_s, u"Stan"_s, u"Cena sp."_s};
    // The tenth header for raw materials matches the cena_zak cell added to each row below.
    if (!finished) headers << u"Cena zak."_s;

    const QString orderBy = productOrderBy(productListOrder());
    // cena_zak is always selected, but it is printed only for raw materials; the order clause
    // comes from the configured product list order.
    QSqlQuery q = store::exec(u"SELECT indeks, nazwa, sww, waga, przypiek, nzw_rec, jm, gr_pod, stan, cena_sp, "
                                             "cena_zak FROM tarn.towary WHERE rodzaj = :k ORDER BY %1"_s
                                  .arg(orderBy),
                              {{u":k"_s, QString(kind)}});

    QString html;
    html += u"<html><head><meta charset=\"utf-8\"><title>%1</title></head><body>"_s.arg(r.title.toHtmlEscaped());
    html += u"<h2 align=\"center\">%1</h2>"_s.arg(r.title.toHtmlEscaped());
    html += u"<p align=\"right\">Data: %1</p>"_s.arg(workingDate.toString(u"dd-MM-yyyy"_s));
    html += u"<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\" width=\"100%\"><thead><tr>"_s;
    for (const QString& h : headers) html += u"<th bgcolor=\"#e0e0e0\">%1</th>"_s.arg(h.toHtmlEscaped());
    html += u"</tr></thead><tbody>"_s;
    int count = 0;
    while (q.next()) {
        html += u"<tr>"_s;
        html += cell(q.value(0).toString());
        html += cell(q.value(1).toString());
        html += cell(q.value(2).toString());
        const double waga = q.value(3).toDouble(), przypiek = q.value(4).toDouble();
        // Both zero leaves the cell empty; otherwise it reads "waga / przypiek", e.g. 500 and 12.5
        // give "500 / 12.50".
        html += cell(waga == 0 && przypiek == 0 ? QString() : weight(waga) + u" / "_s + weight(przypiek), true);
        html += cell(q.value(5).toString());
        html += cell(q.value(6).toString());
        html += cell(q.value(7).toString(), true);
        // Stock has four decimals and prices two.
        html += cell(base::formatFixed(q.value(8).toDouble(), 4), true);
        html += cell(base::formatFixed(q.value(9).toDouble(), 2), true);
        if (!finished) html += cell(base::formatFixed(q.value(10).toDouble(), 2), true);
        html += u"</tr>"_s;
        ++count;
    }
    html += u"</tbody></table>"_s;
    html += u"<p>Pozycji: %1</p></body></html>"_s.arg(count);
    r.html = html;
    return r;
}

}  // namespace catalog
