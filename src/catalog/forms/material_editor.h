#pragma once
// TForm85: the editor of a raw material or material (S), a packaging (O) or goods for resale (T).
#include "catalog/food_data.h"
#include "catalog/forms/product_editor.h"

class QTabWidget;
namespace catalog {
class FoodDataTab;
}

class TForm85 : public catalog::ProductEditor {
    Q_OBJECT
public:
    TForm85(QWidget* parent, const catalog::Product& p);

    QPushButton* defaultAccountsButton() const { return defaults_; }
    QPushButton* updateRecipesButton() const { return updateRecipes_; }
    // The food data of a raw material or goods (kinds S and T); nullptr for packaging.
    catalog::FoodDataTab* foodDataTab() const { return food_; }
    QTabWidget* tabs() const { return tabs_; }

protected:
    bool save() override;
    QString saveRow(catalog::Product& p) override;

private:
    void recomputeNet();
    void setDefaultAccounts();
    void updateRecipes();

    QPushButton* defaults_ = nullptr;
    QPushButton* updateRecipes_ = nullptr;
    QTabWidget* tabs_ = nullptr;
    catalog::FoodDataTab* food_ = nullptr;
    catalog::FoodData foodToSave_;
    bool saveFood_ = false;
};
