#include "catalog/extract.h"

#include "catalog/products.h"
#include "base/helpers.h"
#include "store/connection.h"

#include <QSqlQuery>
#include <QStringList>
#include <cmath>

namespace catalog {
namespace {

// A weight as the bakery writes it: whole grams without decimals.
QString weight(double v) { return v == std::floor(v) ? base::formatFixed(v, 0) : base::formatFixed(v, 2); }

QString cell(const QString& text, bool number = false) {
    return QStringLiteral("<td%1>%2</td>")
        .arg(number ? QStringLiteral(" align=\"right\"") : QString(), text.toHtmlEscaped());
}

}  // namespace

Report productExtract(QChar kind, const QDate& workingDate) {
    const bool finished = kind == QLatin1Char('G');
    Report r;
    r.title = finished ? QStringLiteral("Wyciąg z bazy wyrobów gotowych") : QStringLiteral("Wyciąg z bazy surowców");

    QStringList headers{QStringLiteral("Indeks"), finished ? QStringLiteral("Nazwa wyrobu") : QStringLiteral("Nazwa surowca"),
                        QStringLiteral("PKWiU"), QStringLiteral("Waga i przypiek"), QStringLiteral("Receptura"),
                        QStringLiteral("J.M."), QStringLiteral("VAT"), QStringLiteral("Stan"), QStringLiteral("Cena sp.")};
    if (!finished) headers << QStringLiteral("Cena zak.");

    const QString orderBy = productOrderBy(productListOrder());
    QSqlQuery q = store::exec(QStringLiteral("SELECT indeks, nazwa, sww, waga, przypiek, nzw_rec, jm, gr_pod, stan, cena_sp, "
                                             "cena_zak FROM tarn.towary WHERE rodzaj = :k ORDER BY %1")
                                  .arg(orderBy),
                              {{QStringLiteral(":k"), QString(kind)}});

    QString html;
    html += QStringLiteral("<html><head><meta charset=\"utf-8\"><title>%1</title></head><body>").arg(r.title.toHtmlEscaped());
    html += QStringLiteral("<h2 align=\"center\">%1</h2>").arg(r.title.toHtmlEscaped());
    html += QStringLiteral("<p align=\"right\">Data: %1</p>").arg(workingDate.toString(QStringLiteral("dd-MM-yyyy")));
    html += QStringLiteral("<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\" width=\"100%\"><thead><tr>");
    for (const QString& h : headers) html += QStringLiteral("<th bgcolor=\"#e0e0e0\">%1</th>").arg(h.toHtmlEscaped());
    html += QStringLiteral("</tr></thead><tbody>");
    int count = 0;
    while (q.next()) {
        html += QStringLiteral("<tr>");
        html += cell(q.value(0).toString());
        html += cell(q.value(1).toString());
        html += cell(q.value(2).toString());
        const double waga = q.value(3).toDouble(), przypiek = q.value(4).toDouble();
        html += cell(waga == 0 && przypiek == 0 ? QString() : weight(waga) + QStringLiteral(" / ") + weight(przypiek), true);
        html += cell(q.value(5).toString());
        html += cell(q.value(6).toString());
        html += cell(q.value(7).toString(), true);
        html += cell(base::formatFixed(q.value(8).toDouble(), 4), true);
        html += cell(base::formatFixed(q.value(9).toDouble(), 2), true);
        if (!finished) html += cell(base::formatFixed(q.value(10).toDouble(), 2), true);
        html += QStringLiteral("</tr>");
        ++count;
    }
    html += QStringLiteral("</tbody></table>");
    html += QStringLiteral("<p>Pozycji: %1</p></body></html>").arg(count);
    r.html = html;
    return r;
}

}  // namespace catalog
