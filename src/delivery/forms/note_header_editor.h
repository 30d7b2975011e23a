#pragma once
// TForm68, "Zmiana DD": the header of a saved delivery note — issue date, route, amount paid,
// the approval mark and the kind of sale.
#include "delivery/notes.h"
#include "ui/editor_form.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;

class TForm68 : public ui::EditorForm {
    Q_OBJECT
public:
    // store::Refusal (store::Refusal) for a note on an invoice.
    TForm68(QWidget* parent, qint64 numer);

    QDateEdit* dataField() const { return data_; }
    QLineEdit* trasaField() const { return trasa_; }
    QLineEdit* wplaconoField() const { return wplacono_; }
    QCheckBox* zatwierdzBox() const { return zatwierdz_; }
    QComboBox* typField() const { return typ_; }

protected:
    bool save() override;

private:
    qint64 numer_;
    QDateEdit* data_ = nullptr;
    QLineEdit* trasa_ = nullptr;
    QLineEdit* wplacono_ = nullptr;
    QCheckBox* zatwierdz_ = nullptr;
    QComboBox* typ_ = nullptr;
};
