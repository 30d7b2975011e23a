#pragma once
// The product extract report ("Asortyment", "Surowiec"): one line per product of a kind, as an
// HTML document that the report preview shows, prints and saves as PDF.
#include <QChar>
#include <QDate>
#include <QString>

namespace catalog {

struct Report {
    QString title;  // window caption and document title
    QString html;
};

// Finished goods (G): "Wyciąg z bazy wyrobów gotowych" with indeks, nazwa, sww, waga and
// przypiek, nzw_rec, jm, gr_pod, stan, cena_sp. Any other kind: "Wyciąg z bazy surowców" with
// the name column "Nazwa surowca" and the prices cena_sp and cena_zak. Ordered as the product
// list (configuration `indeks_tow`), dated with the working date.
Report productExtract(QChar kind, const QDate& workingDate);

}  // namespace catalog
