#pragma once
// The cost dictionary TForma111 (also the chooser of cost positions), its editor TForma112, the
// calculation beyond raw materials TForma145 of a finished good and its cost editor TForma146.
#include "recipes/costing.h"
#include "ui/form.h"
#include "ui/list_form.h"

#include <QVariantMap>
#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QTableWidget;

namespace recipes {

class TForma111 : public ui::ListForm {
    Q_OBJECT
public:
    explicit TForma111(QWidget* parent = nullptr);
    QComboBox* categoryBox() const { return kategoria_; }

protected:
    void onAdd() override;
    void onChange() override;
    void onDelete(const QSqlRecord& r) override;
    bool confirmDelete() override;

private:
    void reload();
    QComboBox* kategoria_ = nullptr;
    QString searchColumn_;
};

class TForma112 : public ui::Form {
    Q_OBJECT
public:
    // An empty key adds a cost.
    TForma112(QWidget* parent, const QString& indeks, std::function<void(const QString& saved)> onSaved);
    QLineEdit* field(const char* name) const;
    void zapisz();

private:
    bool isNew_;
    Cost cost_;
    std::function<void(const QString&)> onSaved_;
};

// What the calculation hands back to the product editor.
QVariantMap calculationResult(const CostCalculation& c);

class TForma145 : public ui::Form {
    Q_OBJECT
public:
    // args: "indeks", "tkod", "nazwa", "cena_zak" (the editor's material price), "ilek1h", "km",
    // and "koszty" when the editor holds costs of an earlier calculation not saved yet. The costs
    // are edited here in memory: onDone gets calculationResult() after F6 with "koszty" and
    // "zapisz", which writes them with the product; F7 or Esc leave nothing changed.
    // costs() is what the window holds now.
    TForma145(QWidget* parent, const QVariantMap& args, std::function<void(const QVariant&)> onDone);
    QLineEdit* piecesEdit() const { return ilek1h_; }
    QLineEdit* marginEdit() const { return km_; }
    QLineEdit* materialEdit() const { return cenaMat_; }
    QTableWidget* costGrid() const { return grid_; }
    QLabel* noMaterialNote() const { return note_; }
    CostCalculation figures() const;
    const std::vector<ProductCost>& costs() const { return costs_; }

private:
    void showCosts();
    void recalculate();
    void editCost(bool add);
    void deleteCost();

    QString indeks_;
    std::function<void(const QVariant&)> onDone_;
    std::vector<ProductCost> costs_;
    QLineEdit* ilek1h_ = nullptr;
    QLineEdit* cenaMat_ = nullptr;
    QLineEdit* km_ = nullptr;
    QLabel* kpr_ = nullptr;
    QLabel* kr_ = nullptr;
    QLabel* kcj_ = nullptr;
    QLabel* note_ = nullptr;
    QTableWidget* grid_ = nullptr;
};

class TForma146 : public ui::Form {
    Q_OBJECT
public:
    // F6 checks the cost and hands it to onSaved; the calculation window keeps it until the
    // product is saved.
    TForma146(QWidget* parent, const ProductCost& cost, std::function<void(const ProductCost&)> onSaved);
    void setCost(const QString& indeks, const QString& nazwa);
    QLineEdit* rateEdit() const { return wartosc_; }
    void zapisz();

private:
    ProductCost cost_;
    std::function<void(const ProductCost&)> onSaved_;
    QLineEdit* koszt_ = nullptr;
    QLineEdit* wartosc_ = nullptr;
};

// Lends "koszty", the calculation of a finished good and the chooser of cost positions.
void registerCostingCommands();

}  // namespace recipes
