#pragma once
// TForm6: the editor of a finished good (G) with its recipe, wholesale and own-shop prices.
#include "catalog/forms/product_editor.h"

class QRadioButton;

class TForm6 : public catalog::ProductEditor {
    Q_OBJECT
public:
    TForm6(QWidget* parent, const catalog::Product& p);

    QRadioButton* bakery() const { return bakery_; }
    QRadioButton* confectionery() const { return confectionery_; }
    QPushButton* button(const QString& objectName) const;

    // F2: net from margin, gross, shop gross (and with it the shop net price).
    void przeliczCeny();
    // "<<" beside cena_b: the net price from the gross one.
    void netFromGross();
    // "<<" beside cena_bs: the shop gross price from the wholesale gross price.
    void shopGrossFromGross();
    // "<<" beside MARZA_S: the shop margin from the two gross prices.
    void shopMarginFromPrices();
    // "&Pobierz": the material price from the recipe.
    void pobierz();
    // "Przypisz &Wszystkim": the shop net price for every own shop.
    void przypiszWszystkim();
    // Takes the figures of the cost calculation (ilek1h, kpr, kr, km, kcj, cena_sp, marza) into the
    // product being edited and derives the prices again. Without a material price the net price
    // stays the calculated one (the margin formula would make it 0) and the gross prices follow it.
    void takeCostCalculation(const QVariantMap& result);

protected:
    void collect(catalog::Product& p) const override;
    bool assignShopPricesOnSave() const override;

private:
    void assignRecipe();
    void choosePicture();
    void openPosLink();

    QRadioButton* bakery_ = nullptr;
    QRadioButton* confectionery_ = nullptr;
    bool samePrices_ = false;        // configuration `cenyp`: shop prices go to every shop on save
    bool assignAfterSave_ = false;   // "Przypisz Wszystkim" on a product not saved yet
    QVariant pendingCosts_;          // the calculation's costs until the product is saved
};
