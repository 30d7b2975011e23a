#pragma once
// TForma128, "FA-Korekta sprzedaży": the correction of the register's current invoice, or of an
// invoice of an earlier year's database by its number. "Zrób" opens the invoice form in
// correction mode; Esc closes.
#include "ui/form.h"

#include <QPointer>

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

private:
    void run();
    qint64 document_ = 0;
    QString korekta_;
    QRadioButton* current_ = nullptr;
    QRadioButton* earlier_ = nullptr;
    QLineEdit* rok_ = nullptr;
    QLineEdit* numer_ = nullptr;
    QPushButton* run_ = nullptr;
    QPointer<QWidget> form_;
};
