/*
 * Builds the shop-counter allergen reports from LabelData. ownShops lists the contractors offered
 * as shops, and goodsOfShop narrows the finished goods to those found in a shop's standing-order
 * tables. allergenSheet computes each of those products' labels to get its allergen and trace
 * lists. productsWithAllergen runs the same label computation over every finished good and puts
 * each into one of three groups for one allergen code. The two Html functions wrap these results
 * in HTML and escape every text taken from the database.
 */
#include "labels/allergen_sheet.h"

#include "store/collation.h"
#include "store/connection.h"

#include <QSet>
#include <QSqlQuery>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace labels {

std::vector<std::pair<qint64, QString>> ownShops() {
    std::vector<std::pair<qint64, QString>> out;
    // Names are ordered through store::orderByName, and numer breaks ties between equal names.
    QSqlQuery q = store::exec(u"SELECT numer, nazwa1 FROM tarn.kontrah WHERE wlasny = 0 ORDER BY %1, numer"_s.arg(
        store::orderByName(u"nazwa1"_s)));
    while (q.next()) out.emplace_back(q.value(0).toLongLong(), q.value(1).toString().trimmed());
    return out;
}

std::vector<std::pair<QString, QString>> goodsOfShop(const LabelData& data, qint64 shop) {
    std::vector<std::pair<QString, QString>> all = finishedGoods(data);
    // Shop 0 is the all-goods choice, so the full finishedGoods list is returned without any
    // query.
    if (shop == 0) return all;
    // What the shop is sent: the products of its standing orders, whichever table holds them.
    QSet<QString> sold;
    // Each of the nine tables is queried on its own and the indexes are gathered in one set. They
    // are trimmed so they match the trimmed indexes of finishedGoods.
    for (const char* t : {"zamowienia", "zamow_week", "zamowienia1", "zamowienia2", "zamowienia3", "zamowienia4",
                          "zamowienia5", "zamowienia6", "zamowienia7"}) {
        QSqlQuery q = store::exec(u"SELECT DISTINCT nr_towaru FROM tarn.%1 WHERE nr_kontrah = :k"_s.arg(QLatin1String(t)),
                                  {{u":k"_s, shop}});
        while (q.next()) sold.insert(q.value(0).toString().trimmed());
    }
    // Keeps the Polish name order of finishedGoods. A product found in none of the shop's tables
    // is dropped.
    all.erase(std::remove_if(all.begin(), all.end(), [&sold](const auto& g) { return !sold.contains(g.first); }), all.end());
    return all;
}

std::vector<SheetRow> allergenSheet(const LabelData& data, qint64 shop) {
    std::vector<SheetRow> rows;
    for (const auto& [indeks, nazwa] : goodsOfShop(data, shop)) {
        SheetRow r{indeks, nazwa, {}, {}, false};
        // The label is computed anew for each product, so a long sheet repeats the recipe
        // resolution once per row.
        const LabelResult l = computeLabel(data, indeks);
        // A product whose label cannot be made still gets a row, marked brakDanych, with an empty
        // trace column.
        if (!l.label) {
            r.alergeny = u"brak danych"_s;
            r.brakDanych = true;
        } else {
            r.alergeny = l.label->allergenNames().join(u", "_s);
            QStringList may;
            // Traces use the catalogue's short names, while the allergen column uses allergenNames
            // with the grains of gluten.
            for (const QString& c : l.label->mozeZawierac) may << catalog::allergen(c)->shortName();
            r.mozeZawierac = may.join(u", "_s);
        }
        rows.push_back(r);
    }
    return rows;
}

QString allergenSheetHtml(const LabelData& data, qint64 shop, const QString& shopName) {
    // shopName is used only in this heading; shop 0 shows the all-goods heading instead.
    QString h = u"<h2>Informacja o alergenach</h2><p>%1</p>"_s.arg(
        shop == 0 ? u"Wszystkie wyroby gotowe"_s : u"Sklep: "_s + shopName.toHtmlEscaped());
    h += u"<table border='1' cellspacing='0' cellpadding='3' width='100%'><tr><th>Lp.</th><th>Wyrób</th>"
         "<th>Alergeny</th><th>Może zawierać</th></tr>"_s;
    // Rows are numbered from 1 in sheet order.
    int lp = 0;
    for (const SheetRow& r : allergenSheet(data, shop))
        h += u"<tr><td>%1</td><td>%2</td><td>%3</td><td>%4</td></tr>"_s.arg(
            QString::number(++lp), r.nazwa.toHtmlEscaped(),
            r.brakDanych ? u"<i>brak danych</i>"_s : u"<b>%1</b>"_s.arg(r.alergeny.toHtmlEscaped()),
            r.mozeZawierac.toHtmlEscaped());
    h += u"</table><p>Alergeny według załącznika II rozporządzenia (UE) nr 1169/2011.</p>"_s;
    return h;
}

AllergenProducts productsWithAllergen(const LabelData& data, const QString& kod) {
    AllergenProducts out;
    for (const auto& g : finishedGoods(data)) {
        const LabelResult l = computeLabel(data, g.first);
        // The checks run in this order and exclude each other: missing data, then contains, then
        // may contain. A product with the code in both lists is only under zawiera, and one with
        // neither is in no group.
        if (!l.label)
            out.brakDanych.push_back(g);
        else if (l.label->alergeny.contains(kod))
            out.zawiera.push_back(g);
        else if (l.label->mozeZawierac.contains(kod))
            out.mozeZawierac.push_back(g);
    }
    return out;
}

QString productsWithAllergenHtml(const LabelData& data, const QString& kod) {
    const catalog::Allergen* a = catalog::allergen(kod);
    const AllergenProducts p = productsWithAllergen(data, kod);
    // A code unknown to the catalogue is shown as the code itself in the heading.
    QString h = u"<h2>Wyroby z alergenem: %1</h2>"_s.arg(a ? a->name().toHtmlEscaped() : kod.toHtmlEscaped());
    const auto list = [&h](const QString& title, const std::vector<std::pair<QString, QString>>& goods) {
        // The heading carries goods.size(), so an empty group shows "(0)" followed by a dash.
        h += u"<h3>%1 (%2)</h3>"_s.arg(title).arg(goods.size());
        if (goods.empty()) {
            h += u"<p>-</p>"_s;
            return;
        }
        h += u"<ul>"_s;
        for (const auto& [indeks, nazwa] : goods) h += u"<li>%1 (%2)</li>"_s.arg(nazwa.toHtmlEscaped(), indeks);
        h += u"</ul>"_s;
    };
    list(u"Zawierają"_s, p.zawiera);
    list(u"Mogą zawierać"_s, p.mozeZawierac);
    // Unlike the other two groups, the group of products without label data is added only when it
    // has members.
    if (!p.brakDanych.empty()) list(u"Brak danych do etykiety - zapytaj w piekarni"_s, p.brakDanych);
    return h;
}

}  // namespace labels
