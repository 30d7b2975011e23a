#pragma once
// TForma97, "Otwarcie roku poprzedniego": switches to another accounting year of the company.
#include "ui/form.h"

class QListWidget;

class TForma97 : public ui::Form {
    Q_OBJECT
public:
    explicit TForma97(QWidget* parent = nullptr);
    QListWidget* lata() const { return lata_; }
    QPushButton* otworz() const { return otworz_; }

private:
    void onOtworz();

    QListWidget* lata_ = nullptr;
    QPushButton* otworz_ = nullptr;
};
