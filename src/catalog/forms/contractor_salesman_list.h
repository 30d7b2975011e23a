#pragma once
// TForma119, "Lista przypisanych kontrahentów do handlowca": the contractors assigned to a
// salesman with his share of their sales ("Handlowcy -> Kontrahenci"). The salesman is chosen
// from the routes subsystem's list (ui::lent::kSalesmen), or from a plain list of `handlowcy`
// while none is lent.
#include "catalog/contractor_salesmen.h"
#include "ui/list_form.h"

#include <QPointer>

class QLabel;

class TForma119 : public ui::ListForm {
    Q_OBJECT
public:
    explicit TForma119(QWidget* parent);

    // Works on this salesman's contractors from now on.
    void setSalesman(const catalog::Salesman& s);
    qint64 salesman() const { return salesman_.id; }
    QPushButton* salesmanButton() const { return choose_; }
    QLabel* salesmanLabel() const { return salesmanLabel_; }
    QLabel* namesLabel() const { return names_; }
    // The editor opened by F4/F5 (tests), nullptr when none is open.
    QWidget* openEditor() const { return editor_; }

protected:
    void onAdd() override;
    void onChange() override;
    void onDelete(const QSqlRecord& rec) override;
    bool confirmDelete() override;

private:
    void chooseSalesman();
    void edit(bool isNew);

    catalog::Salesman salesman_;
    QPushButton* choose_ = nullptr;
    QLabel* salesmanLabel_ = nullptr;
    QLabel* names_ = nullptr;
    QPointer<QWidget> editor_;
};
