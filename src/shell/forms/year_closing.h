#pragma once
// TForma96, "Zamknięcie roku": closes the accounting year and opens the next one.
#include "ui/form.h"

class QLabel;
class QProgressBar;

class TForma96 : public ui::Form {
    Q_OBJECT
public:
    explicit TForma96(QWidget* parent = nullptr);
    QPushButton* zamknij() const { return zamknij_; }
    QPushButton* powrot() const { return powrot_; }
    QProgressBar* postep() const { return postep_; }

private:
    void onZamknij();

    QPushButton* zamknij_ = nullptr;
    QPushButton* powrot_ = nullptr;
    QProgressBar* postep_ = nullptr;
};
