#pragma once
// TForm19, "Dodaj / Zmień pozycję w cenniku specjalnym:": one special price of a contractor —
// the product (chosen from the product list, all kinds) and its net price, which may be worked
// out from a gross price.
#include "catalog/contractors.h"
#include "ui/editor_form.h"

class QLineEdit;

class TForm19 : public ui::EditorForm {
    Q_OBJECT
public:
    // A new price (indeks empty) or the price of a product already on the list (which stays).
    TForm19(QWidget* parent, const catalog::Contractor& contractor, const QString& indeks = {});

    // Opens a new price window-modally and at once the product chooser over it.
    static TForm19* openNew(QWidget* parent, const catalog::Contractor& contractor);
    // Opens the product chooser (mode 4, all kinds); the chosen product fills the index, the
    // name and its net selling price as the proposed price.
    void chooseProduct();
    // "wylicz netto".
    void computeNet();

    QString indeks() const { return indeks_; }
    QLineEdit* contractorCode() const { return kodKontr_; }
    QLineEdit* contractorName() const { return nazwaKontr_; }
    QLineEdit* productCode() const { return kodWyrobu_; }
    QLineEdit* productName() const { return nazwaWyrobu_; }
    QLineEdit* netEdit() const { return netto_; }
    QLineEdit* grossEdit() const { return brutto_; }
    QPushButton* chooseButton() const { return wybierz_; }
    QPushButton* computeButton() const { return wylicz_; }

protected:
    bool save() override;

private:
    void setProduct(const QString& indeks, const QString& tkod, const QString& nazwa, const QString& grPod);

    qint64 nrKontrah_ = 0;
    bool isNew_;
    QString indeks_;
    QString grPod_;
    QLineEdit* kodKontr_ = nullptr;
    QLineEdit* nazwaKontr_ = nullptr;
    QLineEdit* kodWyrobu_ = nullptr;
    QLineEdit* nazwaWyrobu_ = nullptr;
    QLineEdit* netto_ = nullptr;
    QLineEdit* brutto_ = nullptr;
    QPushButton* wybierz_ = nullptr;
    QPushButton* wylicz_ = nullptr;
};
