#pragma once
// TForm51, "Kopiowanie dowodów": the notes of an earlier day (of one contractor, of one route)
// copied as new notes of the working date, in one transaction.
#include "ui/form.h"

class QDateEdit;
class QLineEdit;
class QProgressBar;

class TForm51 : public ui::Form {
    Q_OBJECT
public:
    explicit TForm51(QWidget* parent);

    QDateEdit* sourceDate() const { return source_; }
    QLineEdit* contractorField(const char* which) const;
    QLineEdit* trasaField() const { return trasa_; }
    QPushButton* copyButton() const { return copy_; }
    QLineEdit* statusField() const { return status_; }
    QProgressBar* progress() const { return progress_; }

    // What the contractor chooser hands over; 0 clears the contractor (all contractors).
    void setContractor(qint64 numer);

private:
    void copy();

    qint64 kontrahent_ = 0;
    QDateEdit* source_ = nullptr;
    QLineEdit* trasa_ = nullptr;
    QPushButton* copy_ = nullptr;
    QLineEdit* status_ = nullptr;
    QProgressBar* progress_ = nullptr;
};
