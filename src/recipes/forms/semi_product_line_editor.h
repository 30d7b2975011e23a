#pragma once
// TForma94, "Dodaj / Zmień półprodukt w specyfikacji receptury": a semi-product line of a recipe.
#include "recipes/recipes.h"
#include "ui/editor_form.h"

class QLabel;
class QLineEdit;
class QPushButton;

class TForma94 : public ui::EditorForm {
    Q_OBJECT
public:
    TForma94(QWidget* parent, const recipes::RecipeLine& line);
    const recipes::RecipeLine& line() const { return l_; }
    // The product chooser of semi-products (mode 14).
    void chooseSemiProduct();
    QLineEdit* field(const char* column) const;

protected:
    bool save() override;

private:
    void display();
    void collect();

    recipes::RecipeLine l_;
    QLabel* nrSur_ = nullptr;
    QLabel* nazwSur_ = nullptr;
    QLabel* jm_ = nullptr;
    QPushButton* choose_ = nullptr;
    QLineEdit* ilosc_ = nullptr;
    QLineEdit* ileDod_ = nullptr;
    QLineEdit* zaokragl_ = nullptr;
};
