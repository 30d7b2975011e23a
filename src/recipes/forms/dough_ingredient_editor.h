#pragma once
// TForma89, "Dodaj / Edytuj składnik ciasta": one ingredient of a dough with its units and
// quantity.
#include "recipes/doughs.h"
#include "ui/editor_form.h"

class QLabel;
class QLineEdit;
class QPushButton;

class TForma89 : public ui::EditorForm {
    Q_OBJECT
public:
    TForma89(QWidget* parent, const recipes::DoughLine& line);
    const recipes::DoughLine& line() const { return l_; }
    // "&Wybierz składnik": the product chooser (mode 13) of raw materials or semi-products.
    void chooseIngredient();
    QLineEdit* field(const char* column) const;
    QLabel* converted() const { return ilosc_; }
    QPushButton* chooseButton() const { return choose_; }

protected:
    bool save() override;

private:
    void display();
    void collect();
    void recompute();

    recipes::DoughLine l_;
    QLabel* nrSur_ = nullptr;
    QLabel* nazwSur_ = nullptr;
    QPushButton* choose_ = nullptr;
    QLineEdit* jmP_ = nullptr;
    QLineEdit* jmZ_ = nullptr;
    QLineEdit* ileJm_ = nullptr;
    QLineEdit* zaokragl_ = nullptr;
    QLineEdit* iloscTmp_ = nullptr;
    QLabel* ilosc_ = nullptr;
    QLabel* iloscJm_ = nullptr;
};
