#pragma once
// The forms of cash and bank transactions: the list TForma117, the new transaction
// TfTransakcjaNowa, the report list TForma118 and the opening-balance change TForma124.
#include "payments/transactions.h"
#include "ui/editor_form.h"
#include "ui/list_form.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QRadioButton;

// "Lista transakcji WPŁAT / WYPŁAT".
class TForma117 : public ui::ListForm {
    Q_OBJECT
public:
    explicit TForma117(QWidget* parent);
    // Rebuilds with the filters as they stand (the type filters and the range take effect here).
    void rebuild();
    payments::TransactionFilter filter() const { return applied_; }
    QPushButton* voucherButton() const { return voucher_; }
    QPushButton* reportButton() const { return report_; }

protected:
    void onAdd() override;
    void onDelete(const QSqlRecord& r) override;
    bool confirmDelete() override;

private:
    void buildFilters();
    void resetFilters();
    void showCurrent();
    void printVoucher();
    void printList();
    void makeReport();
    payments::TransactionFilter readFilters() const;

    payments::TransactionFilter applied_;
    QComboBox* typ_ = nullptr;
    QComboBox* dtyp_ = nullptr;
    QComboBox* bank_ = nullptr;
    QCheckBox* byDate_ = nullptr;
    QDateEdit* od_ = nullptr;
    QDateEdit* do_ = nullptr;
    QRadioButton* byInflow_ = nullptr;
    QRadioButton* byRegistration_ = nullptr;
    QLabel* contractor_ = nullptr;  // the current row's contractor
    QLabel* document_ = nullptr;    // and the document it paid
    QPushButton* voucher_ = nullptr;
    QPushButton* report_ = nullptr;
    bool building_ = false;
};

// "Nowa transakcja": a cash or bank transaction that pays no document.
class TfTransakcjaNowa : public ui::EditorForm {
    Q_OBJECT
public:
    explicit TfTransakcjaNowa(QWidget* parent);

protected:
    bool save() override;

private:
    void recolour();
    QComboBox* typ_ = nullptr;
    QComboBox* rodzaj_ = nullptr;
    QDateEdit* data_ = nullptr;
};

// "Lista raportów transakcji".
class TForma118 : public ui::ListForm {
    Q_OBJECT
public:
    explicit TForma118(QWidget* parent);
    void rebuild();
    QPushButton* exportButton() const { return export_; }

protected:
    void onChange() override;
    void onDelete(const QSqlRecord& r) override;
    bool confirmDelete() override;

private:
    void showCurrent();
    QComboBox* typ_ = nullptr;
    QCheckBox* byDate_ = nullptr;
    QDateEdit* od_ = nullptr;
    QDateEdit* do_ = nullptr;
    QLabel* bo_ = nullptr;
    QLabel* wn_ = nullptr;
    QLabel* ma_ = nullptr;
    QLabel* bz_ = nullptr;
    QPushButton* export_ = nullptr;
};

// "Zmiana BO" of the newest report of its kind.
class TForma124 : public ui::EditorForm {
    Q_OBJECT
public:
    TForma124(QWidget* parent, qint64 numer);

protected:
    bool save() override;

private:
    qint64 numer_;
};

namespace payments {
void registerTransactionCommands();
}
