#pragma once
// TForma88, "Składniki ciasta:": the ingredients of one dough with the dough's weight.
#include "ui/list_form.h"

class QLabel;
class QMenu;

class TForma88 : public ui::ListForm {
    Q_OBJECT
public:
    TForma88(QWidget* parent, qint64 doughId);
    QLabel* doughName() const { return nazwa_; }
    QLabel* doughWeight() const { return waga_; }
    QMenu* addMenu() const { return addMenu_; }
    // Opens the ingredient editor for a new ingredient and at once the product chooser (raw
    // materials, or semi-products with semiProduct).
    void addIngredient(bool semiProduct);

protected:
    void onAdd() override;
    void onChange() override;
    void onDelete(const QSqlRecord& rec) override;
    bool confirmDelete() override;

private:
    void showWeight();
    void back();

    qint64 id_ = 0;
    QLabel* nazwa_ = nullptr;
    QLabel* waga_ = nullptr;
    QMenu* addMenu_ = nullptr;
};
