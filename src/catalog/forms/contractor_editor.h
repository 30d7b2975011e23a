#pragma once
// TForm3, "Dodaj / Zmień dane kontrahenta": the contractor editor. Every column of `kontrah`
// except the number (shown), `wlasny` and the point-of-sale settings (edited through the
// point-of-sale link's window and stored with the contractor); saving through
// catalog::saveContractor with the refusals shown and their field focused.
#include "catalog/contractors.h"
#include "ui/editor_form.h"

#include <QHash>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;

class TForm3 : public ui::EditorForm {
    Q_OBJECT
public:
    TForm3(QWidget* parent, const catalog::Contractor& k);

    // The number saved (the list puts its cursor there); 0 before a save.
    qint64 savedNumer() const { return saved_; }
    // The contractor as the fields hold it now.
    catalog::Contractor current() const;

    // Fields (tests and screenshots); the text and number fields by column: edit(column).
    QComboBox* paymentBox() const { return sposob_; }
    QComboBox* transportBox() const { return transport_; }
    QCheckBox* check(const QString& column) const { return checks_.value(column); }
    QPushButton* payerButton() const { return payerButton_; }
    QPushButton* sellerButton() const { return sellerButton_; }
    QPushButton* bankButton() const { return bankButton_; }
    QPushButton* defaultAccountsButton() const { return defaults_; }
    QPushButton* posButton() const { return pos_; }
    QLabel* payerLabel() const { return payerLabel_; }
    QLabel* sellerLabel() const { return sellerLabel_; }
    QLabel* bankLabel() const { return bankLabel_; }

    // What the choosers write (the payer chooser, the bank list).
    void setPayer(qint64 numer);
    void setSeller(qint64 numer);
    void setBank(qint64 id, const QString& bkod);

protected:
    bool save() override;

private:
    QLineEdit* textField(const char* column, int minChars = 0);
    QLineEdit* numberField(const char* column);
    QCheckBox* checkField(const char* column, const QString& caption);
    QPushButton* smallButton(const QString& caption, const char* name);
    QLabel* valueLabel(const char* name);
    void showPartner(QLabel* label, qint64 numer);
    void choosePartner(bool payer);
    void chooseBank();
    void editPosSettings();

    catalog::Contractor k_;
    qint64 saved_ = 0;
    qint64 platnik_ = 0;
    qint64 sprzedawca_ = 0;
    qint64 bid_ = 0;
    QString bkod_;
    QHash<QString, QCheckBox*> checks_;
    QComboBox* sposob_ = nullptr;
    QComboBox* transport_ = nullptr;
    QPushButton* payerButton_ = nullptr;
    QPushButton* sellerButton_ = nullptr;
    QPushButton* bankButton_ = nullptr;
    QPushButton* defaults_ = nullptr;
    QPushButton* pos_ = nullptr;
    QLabel* payerLabel_ = nullptr;
    QLabel* sellerLabel_ = nullptr;
    QLabel* bankLabel_ = nullptr;
};
