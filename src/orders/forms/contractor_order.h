#pragma once
// TForm34, "Zamówienia stałe - " + the set's label: one contractor's standing order — its product
// lines with the six course quantities, its six routes and document kind; closing saves the
// contractor-level values on all its rows.
#include "orders/standing_orders.h"
#include "ui/list_form.h"

#include <QPointer>

class QComboBox;
class QLabel;
class QLineEdit;

class TForm34 : public ui::ListForm {
    Q_OBJECT
public:
    // contractor 0 enters a new order: start() then opens the contractor chooser.
    TForm34(QWidget* parent, const orders::OrderSet& set, qint64 contractor);

    // Called once the form is shown: for a new order the contractor chooser opens at once; when
    // it closes without a choice the form closes too.
    void start();

    qint64 contractor() const { return contractor_; }
    const orders::OrderSet& orderSet() const { return set_; }
    QLineEdit* routeField(int course) const { return routes_[static_cast<size_t>(course - 1)]; }
    QComboBox* typBox() const { return typ_; }
    QWidget* routePanel() const { return routePanel_; }
    QPushButton* documentButton() const { return document_; }
    QPushButton* deleteAllButton() const { return deleteAll_; }
    QLabel* contractorLabel(const char* which) const;
    QWidget* openChild() const { return child_; }

    // Shows a contractor for a new order (what a choice in the contractor chooser does): its
    // number and names, the six routes at 0.
    void setContractor(const orders::ContractorInfo& c);

Q_SIGNALS:
    // The form closed after saving the contractor-level values (0 when no contractor was chosen).
    void contractorClosed(qint64 contractor);

protected:
    void onAdd() override;
    void onChange() override;
    void onDelete(const QSqlRecord& rec) override;
    bool confirmDelete() override;
    void done(int r) override;

private:
    void showInfo(const orders::ContractorInfo& c);
    void editLine(const QString& nrTowaru);
    void deleteAll();
    void makeDocument();

    orders::OrderSet set_;
    qint64 contractor_ = 0;
    int wlasny_ = 0;
    bool closing_ = false;
    std::array<QLineEdit*, 6> routes_{};
    QComboBox* typ_ = nullptr;
    QWidget* routePanel_ = nullptr;
    QWidget* info_ = nullptr;
    QPushButton* document_ = nullptr;
    QPushButton* deleteAll_ = nullptr;
    QPointer<QWidget> child_;
};
