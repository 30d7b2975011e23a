#pragma once
// TfFinalVAT, "Finalizacja dokumentu:": a saved invoice or correction printed as favat.txt with
// "F2 - Drukuj" (printout kind 13), its cash receipt or disbursement voucher with "Drukuj KP" /
// "Drukuj KW" (kind 14, for the gross total of the last printout), the invoice as a report form
// for the preview, a printer or PDF ("F3 - Podgląd / PDF"), and on closing, after a new invoice
// was saved, the settlement of returns with its suggestion printout (kind 12).
#include "invoices/invoice_printout.h"
#include "invoices/returns_settlement.h"
#include "ui/form.h"

#include <QPointer>

class QCheckBox;
class QLabel;
class QLineEdit;

namespace ui {
class ReportPreview;
}

class TfFinalVAT : public ui::Form {
    Q_OBJECT
public:
    // `afterSave`: opened by saving a new invoice, so that closing runs the settlement of returns;
    // `setAside`: the negative lines that saving set aside (the returns when `zwrotyfa` is set).
    TfFinalVAT(QWidget* parent, qint64 numer, const QString& korekta, bool afterSave = false,
               std::vector<invoices::ReturnedProduct> setAside = {});

    static TfFinalVAT* open(QWidget* opener, qint64 numer, const QString& korekta, bool afterSave = false,
                            std::vector<invoices::ReturnedProduct> setAside = {});

    bool isCorrection() const;
    invoices::InvoicePrintOptions printOptions() const;
    // The gross total of the last printout (0 before the first).
    double lastTotal() const { return total_; }

    QLabel* kindLabel() const { return kindLabel_; }
    QLabel* numberLabel() const { return numberLabel_; }
    QLineEdit* osobaField() const { return osoba_; }
    QCheckBox* sortBox() const { return sort_; }
    QCheckBox* debtBox() const { return debt_; }
    QPushButton* printButton() const { return drukuj_; }
    QPushButton* receiptButton() const { return kp_; }
    QPushButton* reportButton() const { return report_; }
    // The print dialog last opened (tests); nullptr when none is open.
    QWidget* printDialog() const { return dialog_; }

protected:
    void showEvent(QShowEvent* e) override;
    void reject() override;

private:
    void print();
    void printReceipt();
    ui::ReportPreview* showReport();
    void printed(const invoices::InvoicePrinted& p);
    // The settlement of returns; true when the form may close now.
    bool settleReturns();

    qint64 numer_;
    QString korekta_;
    bool afterSave_;
    std::vector<invoices::ReturnedProduct> setAside_;
    bool leaving_ = false;
    double total_ = 0;
    QLabel* kindLabel_ = nullptr;
    QLabel* numberLabel_ = nullptr;
    QLineEdit* osoba_ = nullptr;
    QCheckBox* sort_ = nullptr;
    QCheckBox* debt_ = nullptr;
    QPushButton* drukuj_ = nullptr;
    QPushButton* kp_ = nullptr;
    QPushButton* report_ = nullptr;
    QPointer<QWidget> dialog_;
};
