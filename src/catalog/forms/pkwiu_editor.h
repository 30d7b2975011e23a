#pragma once
// TForm84, "Dodaj / Edytuj PKWiU": one PKWiU symbol with its VAT rate and description.
#include "ui/editor_form.h"

class QLineEdit;

class TForm84 : public ui::EditorForm {
    Q_OBJECT
public:
    // id 0: a new symbol; else the row with this row key (its symbol cannot be changed).
    TForm84(QWidget* parent, qint64 id);
    QLineEdit* symbol() const { return symbol_; }
    QLineEdit* vat() const { return vat_; }
    QLineEdit* opis() const { return opis_; }
    qint64 savedId() const { return id_; }

protected:
    bool save() override;

private:
    qint64 id_ = 0;
    QLineEdit* symbol_ = nullptr;
    QLineEdit* vat_ = nullptr;
    QLineEdit* opis_ = nullptr;
};
