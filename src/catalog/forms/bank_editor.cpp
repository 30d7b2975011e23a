// TfBankiDane, "Banki [Dodaj / Zmień dane]": the editor of one bank account.
#include "catalog/forms/bank_editor.h"

#include "catalog/forms/doubts.h"
#include "catalog/products.h"
#include "ui/messages.h"

#include <QFormLayout>
#include <QLineEdit>

TfBankiDane::TfBankiDane(QWidget* parent, const catalog::Bank& b)
    : ui::EditorForm(parent, QStringLiteral("Banki [Dodaj / Zmień dane]")), b_(b) {
    setObjectName(QStringLiteral("TfBankiDane"));
    setColumnTable(store::Alias::Tarn, QStringLiteral("banki"));
    auto* form = new QFormLayout;
    const int n = fontMetrics().horizontalAdvance(QLatin1Char('N'));
    kod_ = textField(QStringLiteral("bkod"), b_.bkod);
    kod_->setMinimumWidth(n * 12);
    nazwa_ = textField(QStringLiteral("bnazwa"), b_.bnazwa);
    nazwa_->setMinimumWidth(n * 40);
    konto_ = textField(QStringLiteral("bkonto"), b_.bkonto);
    konto_->setMinimumWidth(n * 36);
    form->addRow(QStringLiteral("Kod (skrót):"), kod_);
    form->addRow(QStringLiteral("Nazwa:"), nazwa_);
    form->addRow(QStringLiteral("Konto:"), konto_);
    body()->addLayout(form);
    kod_->setFocus();
}

bool TfBankiDane::save() {
    catalog::Bank b = b_;
    b.bkod = kod_->text();
    b.bnazwa = nazwa_->text();
    b.bkonto = konto_->text();
    try {
        if (std::optional<store::Refusal> r = catalog::checkBank(b)) throw *r;
        if (!catalog::confirmDoubts(this, catalog::bankDoubts(b), [this](const QString& f) { focusField(f); }))
            return false;
        catalog::saveBank(b);
    } catch (const store::Refusal& r) {
        refuse(r.message(), r.field, r.title);
        return false;
    } catch (const store::DbError& e) {
        ui::error(this, e.message());
        return false;
    }
    b_ = b;
    return true;
}
