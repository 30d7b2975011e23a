#pragma once
// TForm8, "Dodaj / Zmień dane receptury": the recipe editor with its dough box and the
// " Komunikator: " parameters that go to the production line.
#include "recipes/recipes.h"
#include "ui/editor_form.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class TForm8 : public ui::EditorForm {
    Q_OBJECT
public:
    // A new recipe (row key 0, from recipes::newRecipe) or a stored one.
    TForm8(QWidget* parent, const recipes::Recipe& recipe);

    // The recipe as saved (its number once a new recipe is stored).
    const recipes::Recipe& recipe() const { return r_; }
    // The fields by column: edit("nazwa"), edit("waga") ... (ui::EditorForm).
    QComboBox* kindBox() const { return gatunek_; }
    QPlainTextEdit* descriptionEdit() const { return opis_; }
    QLabel* doughName() const { return ciasto_; }
    QLabel* doughWeight() const { return wagaC_; }
    QPushButton* doughListButton() const { return doughList_; }
    QPushButton* clearDoughButton() const { return clearDough_; }
    // What a chosen dough writes into the recipe (the dough list's chooser calls it).
    void applyDough(const recipes::Dough& d);

protected:
    bool save() override;

private:
    void showDough();
    void chooseDough();
    void collect();

    recipes::Recipe r_;
    QLabel* numer_ = nullptr;
    QLineEdit* nazwa_ = nullptr;
    QPlainTextEdit* opis_ = nullptr;
    QComboBox* gatunek_ = nullptr;
    QLabel* ciasto_ = nullptr;
    QLabel* wagaC_ = nullptr;
    QPushButton* doughList_ = nullptr;
    QPushButton* clearDough_ = nullptr;
};
