// TForma122 "Uzgadnianie rozchodu dla surowca": the lot agreement of a raw-material position.
#include "warehouse/forms/lot_agreement.h"

#include "base/helpers.h"
#include "warehouse/forms/lot_list.h"
#include "warehouse/ledger.h"
#include "ui/messages.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace warehouse {
namespace {

// Quantities are rounded with roundQuantity and then shown with four decimals.
QString quantityText(double v) { return base::formatFixed(roundQuantity(v), 4); }

QLabel* value(QWidget* parent, const char* name, const QString& text) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

}  // namespace

TForma122::TForma122(QWidget* parent, const LotAgreementRequest& request)
    : ui::EditorForm(parent, u"Uzgadnianie rozchodu dla surowca"_s), request_(request) {
    setObjectName(u"TForma122"_s);
    auto* fields = new QFormLayout;
    fields->addRow(u"Indeks:"_s, value(this, "indeks", request.indeks));
    fields->addRow(u"Kod:"_s, value(this, "kod", request.tkod));
    fields->addRow(u"Nazwa:"_s, value(this, "nazwa", request.nazwa));
    fields->addRow(u"Ilość:"_s, value(this, "ilosc", quantityText(request.ilosc)));
    fields->addRow(u"Stan w magazynie:"_s, value(this, "stan", quantityText(request.stan)));

    partia_ = new QLineEdit(this);
    partia_->setObjectName(u"partia"_s);
    partia_->setMaxLength(20);
    // The field is wide enough for 16 of the letter W, while its content is capped at 20
    // characters.
    partia_->setMinimumWidth(partia_->fontMetrics().horizontalAdvance(QLatin1Char('W')) * 16);
    choose_ = new QPushButton(u"Wybierz z listy"_s, this);
    choose_->setAutoDefault(false);
    auto* lot = new QHBoxLayout;
    lot->addWidget(partia_, 1);
    lot->addWidget(choose_);
    fields->addRow(u"Podaj numer partii:"_s, lot);
    stanPartii_ = value(this, "stanpartii", QString());
    fields->addRow(u"Stan partii:"_s, stanPartii_);
    body()->addLayout(fields);
    // The balance reads 0 until a lot is picked from the list.
    showBalance(0);

    // A lot typed by hand has no balance; the balance belongs to the lot picked from the list.
    connect(partia_, &QLineEdit::textEdited, this,
            [this](const QString& text) { showBalance(text == picked_ ? pickedBalance_ : 0); });
    // The picker gets the product and its stock. Its callback records the lot and balance, then
    // writes the lot with setText, which does not fire textEdited.
    connect(choose_, &QPushButton::clicked, this, [this] {
        ui::guarded(this, [this] {
            wybierzPartie(this, request_.indeks, request_.stan, [this](const QString& partia, double balance) {
                picked_ = partia;
                pickedBalance_ = balance;
                partia_->setText(partia);
                showBalance(balance);
                partia_->setFocus();
            });
        });
    });
    // Tab runs lot field, list button, save, cancel.
    setTabOrder(partia_, choose_);
    setTabOrder(choose_, saveButton());
    setTabOrder(saveButton(), cancelButton());
    partia_->setFocus();
}

void TForma122::showBalance(double v) { stanPartii_->setText(quantityText(v)); }

bool TForma122::save() {
    const QString partia = partia_->text();
    // The balance as the ledger holds it now, in case the lot moved since it was picked.
    const double balance = agreedLotBalance(request_.indeks, partia, picked_);
    // The refreshed balance is shown only when a lot was entered.
    if (!partia.trimmed().isEmpty()) showBalance(balance);
    // An empty refusal means the lot is accepted. Otherwise the text is shown, and returning false
    // keeps the form open on the lot field.
    const QString refusal = checkAgreedLot(partia, balance, request_.ilosc);
    if (!refusal.isEmpty()) {
        ui::warning(this, refusal);
        partia_->setFocus();
        return false;
    }
    // Only after storing does an internal release get the note that its lot is set.
    storeAgreedLot(request_, partia, balance);
    if (request_.dokument == LotAgreementDocument::InternalRelease) ui::info(this, kPartiaOkreslonaWW);
    agreed_ = true;
    return true;
}

void TForma122::cancel() { reject(); }

void TForma122::reject() {
    // F7, Esc or closing the window: no lot agreed.
    if (request_.dokument == LotAgreementDocument::InternalRelease) ui::warning(this, kWWNieZatwierdzony);
    // Every close without saving leaves agreed() false.
    agreed_ = false;
    ui::EditorForm::reject();
}

// The form is returned so the caller can read agreed() once it has closed.
TForma122* uzgodnijPartie(QWidget* parent, const LotAgreementRequest& request) {
    auto* form = new TForma122(parent, request);
    ui::openModal(form);
    return form;
}

}  // namespace warehouse
