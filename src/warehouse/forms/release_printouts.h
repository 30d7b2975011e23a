#pragma once
// The printout windows of the internal releases: TForm47 for one release and TForm39 for the
// register of a period.
#include "ui/form.h"
#include "warehouse/release_printout.h"

class QCheckBox;
class QDateEdit;
class QLineEdit;
class QRadioButton;

namespace warehouse {

class TForm47 : public ui::Form {
    Q_OBJECT
public:
    TForm47(QWidget* parent, qint64 numer);
    ReleasePrintOptions options() const;
    void print();

private:
    qint64 numer_;
    QLineEdit* osoba_ = nullptr;
    QCheckBox* byName_ = nullptr;
};

class TForm39 : public ui::Form {
    Q_OBJECT
public:
    explicit TForm39(QWidget* parent);
    RegisterRequest request() const;
    void print();

private:
    QDateEdit* od_ = nullptr;
    QDateEdit* do_ = nullptr;
    QLineEdit* points_ = nullptr;
    QLineEdit* products_ = nullptr;
    QRadioButton* pointsOnly_ = nullptr;
    QRadioButton* pointsExcept_ = nullptr;
    QRadioButton* productsOnly_ = nullptr;
    QRadioButton* productsExcept_ = nullptr;
};

}  // namespace warehouse
