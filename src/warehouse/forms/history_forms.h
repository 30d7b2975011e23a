#pragma once
// The stock history TForm67 with its filter TForm74 (product picker TForm75, lot picker TForm76)
// and the raw-material stock report on a day TfRaportStanow.
#include "ui/form.h"
#include "ui/list_form.h"
#include "warehouse/history_report.h"

#include <QAbstractTableModel>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QTableView;

namespace warehouse {

// The ledger rows of a filter, read a page at a time as the grid scrolls to them.
class HistoryModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit HistoryModel(QObject* parent = nullptr);
    void setFilter(const HistoryFilter& f);
    const HistoryFilter& filter() const { return filter_; }
    const HistoryLine* line(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

    static constexpr int kPage = 200;

private:
    HistoryFilter filter_;
    std::vector<HistoryLine> rows_;
    bool atEnd_ = false;
};

class TForm67 : public ui::Form {
    Q_OBJECT
public:
    explicit TForm67(QWidget* parent = nullptr);
    HistoryModel* model() const { return model_; }
    QTableView* grid() const { return grid_; }
    QLineEdit* codeSearch() const { return kod_; }
    // Applies a filter from the filter window (the code search is cleared).
    void applyFilter(const HistoryFilter& f);
    void printCard();
    void printList();

private:
    void reload();
    HistoryModel* model_ = nullptr;
    QTableView* grid_ = nullptr;
    QLineEdit* kod_ = nullptr;
    HistoryFilter filter_;
};

class TForm74 : public ui::Form {
    Q_OBJECT
public:
    TForm74(QWidget* parent, std::function<void(const HistoryFilter&)> onApply);
    QComboBox* typeBox() const { return typ_; }
    QCheckBox* periodBox() const { return okres_; }
    QDateEdit* fromEdit() const { return od_; }
    QDateEdit* toEdit() const { return do_; }
    void setProduct(const QString& tkod, const QString& nazwa);
    void setLot(const QString& partia);
    // "F4 - Zapisz": checks the dates, hands the filter over and closes.
    void zapisz();

private:
    std::function<void(const HistoryFilter&)> onApply_;
    QComboBox* typ_ = nullptr;
    QLineEdit* kod_ = nullptr;
    QLineEdit* nazwa_ = nullptr;
    QLineEdit* partia_ = nullptr;
    QCheckBox* okres_ = nullptr;
    QDateEdit* od_ = nullptr;
    QDateEdit* do_ = nullptr;
};

// "Wybierz towar lub surowiec:": the products of the ledger.
class TForm75 : public ui::ListForm {
    Q_OBJECT
public:
    explicit TForm75(QWidget* parent = nullptr);
};

// "Wybierz partię:": the lots of the ledger.
class TForm76 : public ui::ListForm {
    Q_OBJECT
public:
    explicit TForm76(QWidget* parent = nullptr);
};

class TfRaportStanow : public ui::Form {
    Q_OBJECT
public:
    explicit TfRaportStanow(QWidget* parent = nullptr);
    QDateEdit* closingEdit() const { return closing_; }
    QDateEdit* openingEdit() const { return opening_; }
    void drukuj();

private:
    QDateEdit* closing_ = nullptr;
    QDateEdit* opening_ = nullptr;
};

// Lends the main-window commands "historia" and "stany_na_dzien".
void registerHistoryCommands();

}  // namespace warehouse
