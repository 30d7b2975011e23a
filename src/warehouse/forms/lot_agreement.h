#pragma once
// TForma122, "Uzgadnianie rozchodu dla surowca": the lot from which a raw-material position of a
// delivery note or an internal release is released, asked for when the document is approved and
// the position has no lot.
#include "ui/editor_form.h"
#include "warehouse/lot_agreement.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace warehouse {

class TForma122 : public ui::EditorForm {
    Q_OBJECT
public:
    TForma122(QWidget* parent, const LotAgreementRequest& request);
    // Whether a lot was agreed and stored on the position (after the form closed).
    bool agreed() const { return agreed_; }
    QLineEdit* lotEdit() const { return partia_; }
    QPushButton* chooseButton() const { return choose_; }

protected:
    bool save() override;
    void cancel() override;
    void reject() override;

private:
    void showBalance(double v);

    LotAgreementRequest request_;
    QLineEdit* partia_ = nullptr;
    QPushButton* choose_ = nullptr;
    QLabel* stanPartii_ = nullptr;
    QString picked_;        // the lot picked from the list
    double pickedBalance_ = 0;
    bool agreed_ = false;
};

// Opens the lot agreement window-modally for the position; the caller's approval has stopped
// and the user approves again once the form has closed. Returns the form.
TForma122* uzgodnijPartie(QWidget* parent, const LotAgreementRequest& request);

}  // namespace warehouse
