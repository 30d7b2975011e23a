#pragma once
// The tab "Etykieta (skład, alergeny)" of the raw-material editor: the food data of the raw
// material (its name on labels, allergens with the cereal of gluten, traces, nutrition per 100 g,
// the weight of one unit and a compound ingredient's own list). Empty number fields are values
// not known; an empty energy is counted from the others and shown beside the field.
#include "catalog/food_data.h"

#include <QHash>
#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace catalog {

class FoodDataTab : public QWidget {
    Q_OBJECT
public:
    FoodDataTab(QWidget* parent, const QString& indeks);

    // The data as the fields hold it (numbers read as typed, "," as "."; text that is not a number
    // is refused with store::Refusal naming its field).
    FoodData current() const;
    // Whether anything was entered (a raw material may stay without food data).
    bool hasData() const;
    // The field of a column of `sur_etyk` (for a refusal's cursor); nullptr when none.
    QWidget* fieldOf(const QString& column) const;
    QLabel* energyShown() const { return energyShown_; }

private:
    void showEnergy();

    FoodData data_;
    QLineEdit* nazwa_ = nullptr;
    QLineEdit* zboze_ = nullptr;
    QLineEdit* energia_ = nullptr;
    QLineEdit* values_[kNutrients] = {};
    QLineEdit* wagaJm_ = nullptr;
    QPlainTextEdit* sklad_ = nullptr;
    QLabel* energyShown_ = nullptr;
    QHash<QString, QCheckBox*> allergens_;
    QHash<QString, QCheckBox*> traces_;
};

}  // namespace catalog
