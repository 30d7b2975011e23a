#pragma once
// Small pieces the recipe and dough forms share: a read-only value label, number fields sized for
// a column of the recipe tables, and the box that shows a refusal of the recipe rules.
#include "recipes/recipes.h"

#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
class QWidget;

namespace recipes::forms {

// A framed, selectable label that shows a value (a number, a name) the user does not type.
QLabel* valueLabel(QWidget* parent, const char* objectName, int minWidth = 80);
// A number field with the width and decimals of a column of `table` (tarn), named after it.
QLineEdit* columnNumberEdit(QWidget* parent, const char* table, const char* column);
// A text field limited to the width of a column of `table` (tarn), named after it.
QLineEdit* columnTextEdit(QWidget* parent, const char* table, const char* column);
// Decimals of a numeric column (0 when unknown).
int columnDecimals(const char* table, const char* column);
// Writes a value into a number field with its column's decimals, trailing zeros dropped.
void showNumber(QLineEdit* edit, double value, int decimals);
// The fields every ingredient editor shows (a recipe line, a dough ingredient): the product's
// number and name with "&Wybierz składnik", the unit box and the quantity row, laid out into
// `body`, the columns taken from `table`.
struct IngredientFields {
    QLabel* nrSur = nullptr;
    QLabel* nazwSur = nullptr;
    QPushButton* choose = nullptr;
    QLineEdit* jmP = nullptr;
    QLineEdit* jmZ = nullptr;
    QLineEdit* ileJm = nullptr;
    QLineEdit* zaokragl = nullptr;
    QLineEdit* iloscTmp = nullptr;
    QLabel* ilosc = nullptr;
    QLabel* iloscJm = nullptr;
};
IngredientFields addIngredientFields(QWidget* form, QVBoxLayout* body, const char* table);

}  // namespace recipes::forms
