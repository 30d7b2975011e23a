#pragma once
// TForm80, "Zestawienie wprowadzonych zamówień:": the standing orders of one order set — the
// contractors above (with the route, contractor-code and product-code filters), the current
// contractor's products with the six course quantities below; acceptance, the contractor's
// order, printouts, copying, export and import.
#include "orders/standing_orders.h"
#include "ui/list_form.h"

#include <QPointer>

class QLabel;
class QLineEdit;
class QTableView;
class TForm34;

namespace ui {
class RowsModel;
}

class TForm80 : public ui::ListForm {
    Q_OBJECT
public:
    TForm80(QWidget* parent, const orders::OrderSet& set);
    ~TForm80() override;

    const orders::OrderSet& orderSet() const { return set_; }
    orders::OrderFilter filter() const;
    qint64 currentContractor() const;

    QLabel* setLabel() const { return label_; }
    QLineEdit* trasaFilter() const { return trasa_; }
    QLineEdit* kontrahentFilter() const { return kontrahent_; }
    QLineEdit* wyrobFilter() const { return wyrob_; }
    QPushButton* routeButton() const { return routeButton_; }
    QTableView* productGrid() const { return productGrid_; }
    const ui::RowsModel& products() const { return *products_; }
    QPushButton* exportButton() const { return export_; }
    QPushButton* importButton() const { return import_; }
    QPushButton* copyButton() const { return copy_; }
    // The contractor order, printout menu or copy form opened from here (tests).
    QWidget* openChild() const { return child_; }

    // Reads both lists again and makes the contractor current when it is listed.
    void rebuild(qint64 contractor);

protected:
    void onAdd() override;
    void onChange() override;

private:
    void filtersChanged();
    void loadProducts(bool force);
    void openOrder(qint64 contractor);
    void toggle();
    void clearAll();
    void printouts();
    void copyOrders();

    orders::OrderSet set_;
    bool byName_ = false;
    qint64 shownProducts_ = -1;
    int closeHook_ = 0;
    QLabel* label_ = nullptr;
    QLineEdit* trasa_ = nullptr;
    QLineEdit* kontrahent_ = nullptr;
    QLineEdit* wyrob_ = nullptr;
    QPushButton* routeButton_ = nullptr;
    QTableView* productGrid_ = nullptr;
    ui::RowsModel* products_ = nullptr;
    QPushButton* export_ = nullptr;
    QPushButton* import_ = nullptr;
    QPushButton* copy_ = nullptr;
    QPointer<QWidget> child_;
};
