#pragma once
// The food data of a raw material or of goods bought in (`sur_etyk`, one row per product): the
// name it carries in a label's ingredient list, its allergens (the fourteen groups the law
// names, the cereal of gluten named), the allergens it may carry as traces, its nutrition per
// 100 g, the weight of one unit when its unit is not one of weight, and, for a bought compound
// ingredient (a filling), its own ingredient list with allergens written in capitals.
// Energy typed in kJ is kept; left empty it is counted from fat, carbohydrate and protein with
// the legal factors (37, 17, 17 kJ/g; 9, 4, 4 kcal/g).
#include "store/errors.h"

#include <QString>
#include <QStringList>
#include <map>
#include <optional>
#include <vector>

namespace catalog {

// An allergen group: its stored code, its name on allergen sheets and its short name in the
// "may contain" line.
struct Allergen {
    const char* kod;
    const char* nazwa;
    const char* krotka;
    QString name() const { return QString::fromUtf8(nazwa); }
    QString shortName() const { return QString::fromUtf8(krotka); }
};
// The fourteen groups in the law's order.
const std::vector<Allergen>& allergens();
// The group of a code; nullptr for an unknown code.
const Allergen* allergen(const QString& kod);
// The codes of a stored list ("gluten,mleko"), known ones only, in the law's order.
QStringList allergenCodes(const QString& stored);
// The stored form of a set of codes (the law's order, comma-separated).
QString storedAllergens(const QStringList& codes);

// The nutrition values per 100 g (the seven of the declaration).
enum class Nutrient { Tluszcz, Nasycone, Weglowodany, Cukry, Bialko, Sol };
inline constexpr int kNutrients = 6;
// Column and Polish name of a nutrient value.
const char* nutrientColumn(Nutrient n);
QString nutrientName(Nutrient n);

struct FoodData {
    qint64 rowKey = 0;
    QString indeks;
    QString nazwa_et;  // the name in the ingredient list ("mąka pszenna")
    QString alergeny;  // stored codes
    QString zboze;     // the cereal(s) of gluten ("pszenica, żyto")
    QString sladowe;   // codes of traces ("may contain")
    std::optional<double> energia;  // kJ per 100 g as typed; empty: counted
    std::optional<double> wartosci[kNutrients];  // grams per 100 g
    std::optional<double> waga_jm;  // grams of one unit; empty: from the unit (kg, g, dag, l, ml)
    QString sklad;     // a compound ingredient's own list; allergens in capitals

    std::optional<double>& value(Nutrient n) { return wartosci[static_cast<int>(n)]; }
    const std::optional<double>& value(Nutrient n) const { return wartosci[static_cast<int>(n)]; }
    bool isNew() const { return rowKey == 0; }
};

// Energy of 100 g in kJ and kcal: typed kJ (kcal = kJ / 4.184), else counted from the values
// (a missing value counts as 0).
struct Energy {
    double kj = 0;
    double kcal = 0;
};
Energy energyOf(const FoodData& f);

// The row of a product; nullopt when it has none.
std::optional<FoodData> readFoodData(const QString& indeks);
// Every row by index (one read, for a run over many products).
std::map<QString, FoodData> readAllFoodData();

// Refusals: an empty label name; an unknown allergen code; a value below 0 or above 100 g;
// saturates above fat, sugars above carbohydrate; a unit weight not above 0; a text longer than
// its column.
std::optional<store::Refusal> checkFoodData(const FoodData& f);
// Saves the row (new or by its row key) in one transaction, after the checks.
void saveFoodData(FoodData& f);

// Grams of one unit `jm` of the product: the typed weight, else 1000 for kg and l, 1 for g and
// ml, 10 for dag; nullopt when the unit is none of these and no weight was typed.
std::optional<double> gramsPerUnit(const FoodData* f, const QString& jm);

// What a label still needs of a raw material, as Polish phrases ("nazwa na etykiecie",
// "tłuszcz", "waga jednostki „szt”"); "brak danych do etykiety" alone when it has no row.
QStringList missingFoodData(const FoodData* f, const QString& jm);

}  // namespace catalog
