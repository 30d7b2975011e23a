#pragma once
// TForma120, "Dodaj / Zmień pozycję w katalogu: Handlowiec->Kontrahent": one contractor of a
// salesman and the salesman's share of its sales.
#include "catalog/contractor_salesmen.h"
#include "ui/editor_form.h"

class QLabel;
class QLineEdit;

class TForma120 : public ui::EditorForm {
    Q_OBJECT
public:
    // kindeks 0: a new assignment (the contractor is chosen with "Wybierz kontrahenta z katalogu");
    // otherwise the assignment of that contractor, whose share is changed.
    TForma120(QWidget* parent, const catalog::Salesman& salesman, qint64 kindeks = 0, double procent = 0);

    qint64 contractor() const { return kindeks_; }
    QPushButton* contractorButton() const { return choose_; }
    QLabel* contractorLabel() const { return contractorLabel_; }
    QLineEdit* shareEdit() const { return procent_; }
    // What the contractor chooser writes (mode 11): refused with its message when the salesman
    // already has the contractor.
    bool takeContractor(const QSqlRecord& k);

protected:
    bool save() override;

private:
    catalog::Salesman salesman_;
    qint64 kindeks_ = 0;
    bool isNew_ = true;
    QPushButton* choose_ = nullptr;
    QLabel* contractorLabel_ = nullptr;
    QLineEdit* procent_ = nullptr;
};
