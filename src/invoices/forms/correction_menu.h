#pragma once
// TForma128, "FA-Korekta sprzedaży": the correction of the register's current invoice, or of an
// invoice of an earlier year's database by its number. "Zrób" opens the invoice form in
// correction mode; Esc closes.
#include "invoices/invoices.h"
#include "ui/form.h"

#include <QPointer>
#include <functional>

class QLineEdit;
class QRadioButton;

class TForma128 : public ui::Form {
    Q_OBJECT
public:
    TForma128(QWidget* parent, qint64 numer, const QString& korekta);

    QRadioButton* currentOption() const { return current_; }
    QRadioButton* earlierYearOption() const { return earlier_; }
    QLineEdit* yearField() const { return rok_; }
    QLineEdit* numberField() const { return numer_; }
    QPushButton* runButton() const { return run_; }
    // The correction form opened by "Zrób" (tests); nullptr before.
    QWidget* correctionForm() const { return form_; }
    // Called with the correction's number once its form has saved it.
    void setOnSaved(std::function<void(qint64 numer)> f) { onSaved_ = std::move(f); }

private:
    void run();
    void open(QWidget* opener, invoices::CorrectionStart start);
    qint64 document_ = 0;
    QString korekta_;
    QRadioButton* current_ = nullptr;
    QRadioButton* earlier_ = nullptr;
    QLineEdit* rok_ = nullptr;
    QLineEdit* numer_ = nullptr;
    QPushButton* run_ = nullptr;
    QPointer<QWidget> form_;
    std::function<void(qint64)> onSaved_;
};
