#pragma once
// TFormaZip, "Archiwizacja dla systemu Rogal": archives the open company database into a ZIP file.
#include "ui/form.h"

class QLabel;
class QLineEdit;
class QProgressBar;

class TFormaZip : public ui::Form {
    Q_OBJECT
public:
    explicit TFormaZip(QWidget* parent = nullptr);
    QLineEdit* plik() const { return plik_; }
    QLineEdit* opis() const { return opis_; }
    QLabel* status() const { return status_; }
    QPushButton* start() const { return start_; }

private:
    void onStart();

    QLineEdit* plik_ = nullptr;
    QLineEdit* opis_ = nullptr;
    QProgressBar* postep_ = nullptr;
    QLabel* status_ = nullptr;
    QPushButton* start_ = nullptr;
};
