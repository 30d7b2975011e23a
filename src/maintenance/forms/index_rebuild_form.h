#pragma once
// TForm79, "Odbudowa indeksów baz danych": rebuilds the indexes of the tables of an alias.
#include "ui/form.h"

class QComboBox;
class QLabel;
class QProgressBar;

class TForm79 : public ui::Form {
    Q_OBJECT
public:
    explicit TForm79(QWidget* parent = nullptr);
    QComboBox* alias() const { return alias_; }
    QPushButton* start() const { return start_; }
    QLabel* tablica() const { return tablica_; }

private:
    void onStart();

    QComboBox* alias_ = nullptr;
    QLabel* tablica_ = nullptr;
    QProgressBar* postep_ = nullptr;
    QPushButton* start_ = nullptr;
    bool running_ = false;
    bool cancelled_ = false;
};
