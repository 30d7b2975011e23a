#pragma once
// TfBankiDane, "Banki [Dodaj / Zmień dane]": the editor of one bank account.
#include "catalog/banks.h"
#include "ui/editor_form.h"

class QLineEdit;

class TfBankiDane : public ui::EditorForm {
    Q_OBJECT
public:
    // A new account for a bank with id 0.
    TfBankiDane(QWidget* parent, const catalog::Bank& b);

    const catalog::Bank& bank() const { return b_; }
    QLineEdit* kodEdit() const { return kod_; }
    QLineEdit* nazwaEdit() const { return nazwa_; }
    QLineEdit* kontoEdit() const { return konto_; }

protected:
    bool save() override;

private:
    catalog::Bank b_;
    QLineEdit* kod_ = nullptr;
    QLineEdit* nazwa_ = nullptr;
    QLineEdit* konto_ = nullptr;
};
