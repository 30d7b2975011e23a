#pragma once
// TForma95, "Drukowanie receptury:": the recipe printout for a quantity of one of the products
// made by the recipe, as a report with preview and PDF.
#include "ui/form.h"

class QLabel;
class QLineEdit;
class QProgressBar;
class QTableView;

namespace ui {
class RowsModel;
class ReportPreview;
}  // namespace ui

class TForma95 : public ui::Form {
    Q_OBJECT
public:
    TForma95(QWidget* parent, qint64 numer);
    QTableView* productGrid() const { return products_; }
    const ui::RowsModel& productRows() const { return *model_; }
    QLineEdit* quantityEdit() const { return quantity_; }
    QProgressBar* progressBar() const { return progress_; }
    // F2 - Drukuj: the report for the quantity; the preview opened (nullptr when refused or
    // printed straight away).
    ui::ReportPreview* print();

private:
    qint64 numer_ = 0;
    QTableView* products_ = nullptr;
    ui::RowsModel* model_ = nullptr;
    QLabel* opis_ = nullptr;
    QLineEdit* quantity_ = nullptr;
    QProgressBar* progress_ = nullptr;
};
