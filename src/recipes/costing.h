#pragma once
// Costing beyond raw materials: the dictionary of costs (`koszty`: labour, energy, rent ...), the
// costs assigned to a product as values per hour of production (`kalkkp`) and the calculation
// that spreads them over the pieces made in an hour and puts a margin on top.
#include <QString>
#include <QVariantList>
#include <vector>

namespace recipes {

// A row of the cost dictionary.
struct Cost {
    QString indeks{};  // key: the counter `koszt`
    QString nazwa{}, tkod{}, sww{}, jm{}, gr_pod{}, tkz{}, kategoria{};
    double cena_zak = 0;
};

inline const QString kCostDeleteQuestion = QStringLiteral("Czy na pewno usunąć ten rekord z bazy ?");

// The key a new cost would get: the counter `koszt` as it stands.
QString nextCostKey();
// Saves a cost in one transaction. A new cost (isNew) draws its key from the counter inside the
// transaction (a counter moved meanwhile gives its current value) and the counter becomes the key
// + 1; a key that exists is refused. A changed cost updates every column but the key. The
// required fields are checked first, in the order of the form. Returns the key.
QString saveCost(Cost cost, bool isNew);
Cost readCost(const QString& indeks);
void deleteCost(const QString& indeks);
// The distinct non-empty categories, sorted.
QStringList costCategories();

// A cost of a product.
struct ProductCost {
    QString indeks{};  // the cost's key
    QString nazwa{};
    double wartosc = 0;  // per hour of production
};
std::vector<ProductCost> productCosts(const QString& idTowaru);
// Refuses a missing cost and a rate not above 0.
void checkProductCost(const ProductCost& cost);
// Adds the cost to the product or changes the value of the cost the product has (checked first).
void saveProductCost(const QString& idTowaru, const ProductCost& cost);
// Puts the product's costs as the calculation window left them in place of the stored ones, in
// the caller's transaction (the product editor's save).
void replaceProductCosts(const QString& idTowaru, const std::vector<ProductCost>& costs);
// The costs as a list of maps (indeks, nazwa, wartosc), handed between windows, and back.
QVariantList costsToVariant(const std::vector<ProductCost>& costs);
std::vector<ProductCost> costsFromVariant(const QVariantList& list);
void deleteProductCost(const QString& idTowaru, const QString& indeks);
inline const QString kProductCostDeleteQuestion = QStringLiteral("Czy usunąć ten składnik z listy kosztów ?!");
inline const QString kProductCostDeleteTitle = QStringLiteral("UWAGA - USUWANIE !!!");

// The share of one value in the sum, in per cent (0 when the sum is 0).
double costShare(double wartosc, double suma);

// The figures of the calculation.
struct CostCalculation {
    double ilek1h = 0;     // pieces per hour as entered
    double kpr = 0;        // non-raw-material cost per piece
    double kr = 0;         // total cost per piece
    double km = 0;         // margin in per cent
    double kcj = 0;        // unit net price
    double cenaSp = 0;     // the net selling price the product gets
    double marza = 0;      // the product's margin over its material price
    bool noMaterialPrice = false;  // the material price is 0: cena_sp stays kcj
};
// S = the sum of the values per hour; pieces per hour 0 count as 1; kpr = S / H;
// kr = material price + kpr; kcj = kr * km / 100 + kr. The product's margin is
// (kcj - material price) / material price * 100, or 0 without a material price.
CostCalculation calculateCosts(double sumaWartosci, double ilek1h, double cenaMaterialowa, double km);

inline const QString kNoMaterialPriceNote = QStringLiteral(
    "Cena materiałowa wynosi 0 - cena netto pozostaje równa cenie jednostkowej z kalkulacji (marża 0 %).");

// The dictionary of costs for its list, in the order the configuration chooses for indexes
// (indeks_tow: 1 by index, 2 by code, else by name).
QString costListSql(int indeksTow);

// The purchase price of a cost, written by a purchase of costs.
void setCostPurchasePrice(const QString& indeks, double cena);

}  // namespace recipes
