#pragma once
// TForm10, "Dodaj / Zmień pozycję w specyfikacji receptury": a raw-material or dough line of a
// recipe with its units, quantity, dough flag, printing and grouping.
#include "recipes/recipes.h"
#include "ui/editor_form.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

class TForm10 : public ui::EditorForm {
    Q_OBJECT
public:
    TForm10(QWidget* parent, const recipes::RecipeLine& line);
    const recipes::RecipeLine& line() const { return l_; }
    // "&Wybierz składnik": the product chooser of raw materials (mode 1).
    void chooseIngredient();
    QLineEdit* field(const char* column) const;
    QLabel* converted() const { return ilosc_; }
    QCheckBox* doughBox() const { return sumuj_; }
    QCheckBox* printBox() const { return druk_; }
    QWidget* perPiecesBox() const { return perPieces_; }

protected:
    bool save() override;

private:
    void display();
    void collect();
    void recompute();

    recipes::RecipeLine l_;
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
    QCheckBox* sumuj_ = nullptr;
    QWidget* perPieces_ = nullptr;
    QLineEdit* ileDod_ = nullptr;
    QCheckBox* druk_ = nullptr;
    QLineEdit* grupa_ = nullptr;
};
