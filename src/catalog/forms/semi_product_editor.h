#pragma once
// TForma92: the editor of a semi-product (P) made for further production.
#include "catalog/forms/product_editor.h"

class QRadioButton;

class TForma92 : public catalog::ProductEditor {
    Q_OBJECT
public:
    TForma92(QWidget* parent, const catalog::Product& p);

    QRadioButton* confectionery() const { return confectionery_; }
    // "&Przelicz ceny": net from margin, then gross.
    void przeliczCeny();
    // "<<": the net price from the gross one.
    void netFromGross();
    // "&Pobierz": the material price from the recipe (no unit factor on the lines).
    void pobierz();

protected:
    void collect(catalog::Product& p) const override;

private:
    void assignRecipe();

    QRadioButton* bakery_ = nullptr;
    QRadioButton* confectionery_ = nullptr;
};
