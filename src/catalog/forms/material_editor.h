#pragma once
// TForm85: the editor of a raw material or material (S), a packaging (O) or goods for resale (T).
#include "catalog/forms/product_editor.h"

class TForm85 : public catalog::ProductEditor {
    Q_OBJECT
public:
    TForm85(QWidget* parent, const catalog::Product& p);

    QPushButton* defaultAccountsButton() const { return defaults_; }
    QPushButton* updateRecipesButton() const { return updateRecipes_; }

private:
    void recomputeNet();
    void setDefaultAccounts();
    void updateRecipes();

    QPushButton* defaults_ = nullptr;
    QPushButton* updateRecipes_ = nullptr;
};
