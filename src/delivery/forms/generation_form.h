#pragma once
// TForm78, "Tworzenie dowodów dostaw na podstawie zamówień": the morning run that turns the
// standing orders of the order table in use into the day's delivery notes, in one transaction.
// Before a second run for a day that already has notes for the same contractors and routes it
// asks what to do; after the run it names what was left out.
#include "delivery/generation.h"
#include "ui/form.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QMenuBar;
class QProgressBar;

class TForm78 : public ui::Form {
    Q_OBJECT
public:
    explicit TForm78(QWidget* parent);

    QCheckBox* routeBox() const { return routeBox_; }
    QLineEdit* routeField() const { return route_; }
    QCheckBox* contractorBox() const { return contractorBox_; }
    QPushButton* listButton() const { return lista_; }
    QLineEdit* contractorField(const char* which) const;
    QCheckBox* acceptedBox() const { return accepted_; }
    QProgressBar* progress() const { return progress_; }
    QLabel* statusLabel() const { return status_; }
    QPushButton* createButton() const { return create_; }
    QMenuBar* menu() const { return menu_; }

    // What the contractor chooser hands over.
    void setContractor(qint64 numer);
    // The request as the fields hold it.
    delivery::GenerationRequest request() const;

private:
    void create();

    qint64 kontrahent_ = 0;
    QCheckBox* routeBox_ = nullptr;
    QLineEdit* route_ = nullptr;
    QCheckBox* contractorBox_ = nullptr;
    QPushButton* lista_ = nullptr;
    QCheckBox* accepted_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QLabel* status_ = nullptr;
    QPushButton* create_ = nullptr;
    QMenuBar* menu_ = nullptr;
};
