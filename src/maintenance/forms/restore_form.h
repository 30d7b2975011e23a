#pragma once
// TFormaUnzip, "Odtwarzanie archiwizacji dla systemu Rogal": restores the company database from
// an archive.
#include "ui/form.h"

class QFileDialog;
class QLabel;
class QLineEdit;

class TFormaUnzip : public ui::Form {
    Q_OBJECT
public:
    explicit TFormaUnzip(QWidget* parent = nullptr);
    QLineEdit* plik() const { return plik_; }
    QLabel* status() const { return status_; }
    QPushButton* start() const { return start_; }
    QPushButton* wybierz() const { return wybierz_; }

private:
    void onStart();
    void chooseArchive();

    QLineEdit* plik_ = nullptr;
    QLabel* status_ = nullptr;
    QPushButton* start_ = nullptr;
    QPushButton* wybierz_ = nullptr;
    QFileDialog* wybor_ = nullptr;
};
