#pragma once
// The printed settlement summaries of a period: "Sumaryczne rozliczenie produkcji"
// (TfSumaryczneRozliczenieProdukcji, by products or by raw materials) and "Rozliczenie produkcji
// wg masy wyrobu" (TfSumRozliczenieProdukcjiMasa).
#include "production/printouts.h"
#include "ui/form.h"

class QDateEdit;
class QRadioButton;

namespace production {

class TfSumaryczneRozliczenieProdukcji : public ui::Form {
    Q_OBJECT
public:
    // mass: the summary by the products' mass; otherwise by products or raw materials.
    TfSumaryczneRozliczenieProdukcji(QWidget* parent, bool mass);
    QDateEdit* odEdit() const { return od_; }
    QDateEdit* doEdit() const { return do_; }
    Summary chosen() const;
    void drukuj();

private:
    bool mass_ = false;
    QDateEdit* od_ = nullptr;
    QDateEdit* do_ = nullptr;
    QRadioButton* products_ = nullptr;
    QRadioButton* materials_ = nullptr;
};

}  // namespace production

class QLabel;
class QTableWidget;

namespace production {

// "Rozliczenie produkcji": the consumption of raw materials by the orders of a period, for all
// products or the one selected.
class TForm31 : public ui::Form {
    Q_OBJECT
public:
    explicit TForm31(QWidget* parent);
    QDateEdit* odEdit() const { return od_; }
    QDateEdit* doEdit() const { return do_; }
    QTableWidget* productsGrid() const { return products_; }
    QTableWidget* resultGrid() const { return result_; }
    void oblicz();
    void pokaz(bool selectedOnly);

private:
    Explosion explosion_;
    QDateEdit* od_ = nullptr;
    QDateEdit* do_ = nullptr;
    QLabel* zakres_ = nullptr;
    QTableWidget* products_ = nullptr;
    QTableWidget* result_ = nullptr;
};

}  // namespace production
