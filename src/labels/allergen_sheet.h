#pragma once
// Allergen information for the shop counters: the sheet of every finished good a shop sells with
// its allergens and traces (Polish order of name), and the list of products that contain, or may
// contain, a chosen allergen for a customer who asks. A product whose label cannot be made stands
// on both with "brak danych", never left out.
#include "labels/label.h"

#include <QString>
#include <utility>
#include <vector>

namespace labels {

// The own shops (contractors with wlasny = 0): number and name, in Polish order of name.
std::vector<std::pair<qint64, QString>> ownShops();
// The finished goods a shop takes in any standing-order table; every finished good for shop 0.
std::vector<std::pair<QString, QString>> goodsOfShop(const LabelData& data, qint64 shop);

struct SheetRow {
    QString indeks, nazwa;
    QString alergeny;      // names joined with ", "; "brak danych" when the label cannot be made
    QString mozeZawierac;  // short names joined with ", "
    bool brakDanych = false;
};
std::vector<SheetRow> allergenSheet(const LabelData& data, qint64 shop);
QString allergenSheetHtml(const LabelData& data, qint64 shop, const QString& shopName);

struct AllergenProducts {
    std::vector<std::pair<QString, QString>> zawiera, mozeZawierac, brakDanych;  // index, name
};
AllergenProducts productsWithAllergen(const LabelData& data, const QString& kod);
QString productsWithAllergenHtml(const LabelData& data, const QString& kod);

}  // namespace labels
