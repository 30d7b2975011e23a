#pragma once
// TForm9, "Specyfikacja receptury": the lines of one recipe, raw materials and dough lines in the
// upper grid, semi-products in the lower grid "Półprodukty:", with the piece count.
#include "ui/list_form.h"

class QLabel;
class QPushButton;
class QTableView;

class TForm9 : public ui::ListForm {
    Q_OBJECT
public:
    TForm9(QWidget* parent, qint64 numer);

    qint64 numer() const { return numer_; }
    QLabel* piecesLabel() const { return pieces_; }
    QPushButton* helpButton() const { return help_; }
    QTableView* semiProductGrid() const { return lowerGrid_; }
    const ui::RowsModel& semiProducts() const { return *lower_; }
    QPushButton* semiAddButton() const { return semiAdd_; }
    QPushButton* semiChangeButton() const { return semiChange_; }
    QPushButton* semiDeleteButton() const { return semiDelete_; }
    // Reads both grids again and recomputes the piece count (after each change).
    void reload();

protected:
    void onAdd() override;
    void onChange() override;
    void onDelete(const QSqlRecord& rec) override;
    bool confirmDelete() override;

private:
    void showPieces(qint64 wskaznik);
    qint64 currentSemiProduct() const;
    void addSemiProduct();
    void changeSemiProduct();
    void deleteSemiProduct();
    void loadSemiProducts();

    qint64 numer_ = 0;
    QLabel* heading_ = nullptr;
    QLabel* pieces_ = nullptr;
    QPushButton* help_ = nullptr;
    QTableView* lowerGrid_ = nullptr;
    ui::RowsModel* lower_ = nullptr;
    QPushButton* semiAdd_ = nullptr;
    QPushButton* semiChange_ = nullptr;
    QPushButton* semiDelete_ = nullptr;
};
