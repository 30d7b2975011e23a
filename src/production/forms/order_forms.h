#pragma once
// The windows of production orders: the new order TForm28 with its quantity window TForm29, the
// register TForm30 with its line editor TForm63, the shortage list TForm62 and the print
// options TForm61.
#include "production/orders.h"
#include "production/stock_update.h"
#include "store/other_year.h"
#include "ui/editor_form.h"
#include "ui/list_form.h"

#include <QDate>
#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QSpinBox;
class QTableWidget;
class QWidget;

namespace production {

// "Zmiana ilości": the new quantity of a product of the order being entered.
class TForm29 : public ui::EditorForm {
    Q_OBJECT
public:
    TForm29(QWidget* parent, const EntryLine& line, std::function<void(double)> onSaved);

protected:
    bool save() override;

private:
    std::function<void(double)> onSaved_;
};

// "Nowe zlecenie na produkcję".
class TForm28 : public ui::Form {
    Q_OBJECT
public:
    explicit TForm28(QWidget* parent);
    const NewOrder& order() const { return order_; }
    QTableWidget* linesGrid() const { return lines_; }
    QTableWidget* semiGrid() const { return semi_; }
    QWidget* semiPanel() const { return semiPanel_; }
    // Adds demand rows as an import does (after its question); public for the tests.
    void addImport(const std::vector<DemandRow>& rows, bool keep);
    void setLineQuantity(int row, double ilosc);
    bool saveOrder();
    void openLines();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showAddMenu();
    void chooseProduct(const QString& kind);
    void changeCurrent();
    void deleteCurrent();
    void importFrom(const std::function<std::vector<DemandRow>(const QString& schema)>& read);
    void refreshGrids();
    QString schema() const;

public:
    // "Pobierz z innego podmiotu": ticked, the company chooser names the company whose tables the
    // imports read (attached read-only); unticked or cancelled, the imports read this company's.
    void otherCompany(bool on);
    QCheckBox* otherCompanyBox() const { return inny_; }

private:

    NewOrder order_;
    std::vector<SemiProductNeed> proposal_;
    QLabel* numer_ = nullptr;
    QDateEdit* data_ = nullptr;
    QSpinBox* zmiana_ = nullptr;
    QLabel* zmianaNazwa_ = nullptr;
    QPushButton* ok_ = nullptr;
    QWidget* linesPanel_ = nullptr;
    QTableWidget* lines_ = nullptr;
    QWidget* semiPanel_ = nullptr;
    QLabel* semiNumer_ = nullptr;
    QDateEdit* semiData_ = nullptr;
    QSpinBox* semiZmiana_ = nullptr;
    QTableWidget* semi_ = nullptr;
    QCheckBox* inny_ = nullptr;
    // The other company's database while "Pobierz z innego podmiotu" is ticked.
    std::unique_ptr<store::OtherCompany> other_;
    QPushButton* add_ = nullptr;
    QPushButton* change_ = nullptr;
    QPushButton* delete_ = nullptr;
    QPushButton* save_ = nullptr;
    bool following_ = true;  // the semi-product panel follows the main date and shift
};

// "Edytuj / Usuń pozycję zlecenia produkcyjnego" and "Dodaj pozycję do zlecenia produkcyjnego".
class TForm63 : public ui::EditorForm {
    Q_OBJECT
public:
    // rowKey 0: add mode.
    TForm63(QWidget* parent, const OrderHeader& order, const StoredLine& line);
    QPushButton* thirdButton() const { return third_; }

protected:
    bool save() override;

private:
    void chooseProduct();
    OrderHeader order_;
    StoredLine line_;
    QLabel* indeks_ = nullptr;
    QLabel* nazwa_ = nullptr;
    QLabel* tkod_ = nullptr;
    QPushButton* third_ = nullptr;
};

// "Lista wystawionych dokumentów - ZP (Zlecenie Produkcyjne)".
class TForm30 : public ui::ListForm {
    Q_OBJECT
public:
    explicit TForm30(QWidget* parent);
    QTableWidget* linesGrid() const { return lines_; }
    QPushButton* stockButton() const { return stock_; }
    QPushButton* komunikatorButton() const { return komunikator_; }
    void updateStockOfCurrent();

protected:
    void onAdd() override;
    void onChange() override;
    bool confirmDelete() override;
    void onDelete(const QSqlRecord& r) override;

private:
    void showLines();
    void print();
    std::optional<OrderHeader> currentOrder() const;
    QTableWidget* lines_ = nullptr;
    QPushButton* stock_ = nullptr;
    QPushButton* komunikator_ = nullptr;
};

// "Braki w magazynie surowca:".
class TForm62 : public ui::Form {
    Q_OBJECT
public:
    TForm62(QWidget* parent, std::vector<Shortage> shortages);
    QTableWidget* grid() const { return grid_; }

private:
    std::vector<Shortage> shortages_;
    QTableWidget* grid_ = nullptr;
};

// "Opcje drukowania:" of one order.
class TForm61 : public ui::Form {
    Q_OBJECT
public:
    TForm61(QWidget* parent, qint64 numer);
    QComboBox* printers() const { return printers_; }
    QCheckBox* printout(int i) const { return boxes_[i]; }
    QCheckBox* graphic(int i) const { return graphic_[i]; }
    void drukuj();

private:
    qint64 numer_ = 0;
    QComboBox* printers_ = nullptr;
    QLabel* port_ = nullptr;
    QCheckBox* boxes_[5] = {};
    QCheckBox* graphic_[5] = {};
};

// Opens TForm61 for an order (after saving a new order, F2 of the register).
void openPrintOptions(QWidget* opener, qint64 numer);

}  // namespace production
