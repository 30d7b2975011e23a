// TfBankiDane, "Banki [Dodaj / Zmień dane]": the editor of one bank account.
#include "catalog/forms/bank_editor.h"

#include "catalog/forms/refusal.h"
#include "catalog/products.h"
#include "ui/messages.h"

#include <QFormLayout>
#include <QLineEdit>

namespace {

QLineEdit* field(QWidget* parent, const char* name, const QString& text, int width, int chars) {
    auto* e = new QLineEdit(text, parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setMaxLength(width);
    e->setMinimumWidth(e->fontMetrics().horizontalAdvance(QLatin1Char('N')) * chars);
    e->setCursorPosition(0);
    return e;
}

}  // namespace

TfBankiDane::TfBankiDane(QWidget* parent, const catalog::Bank& b)
    : ui::EditorForm(parent, QStringLiteral("Banki [Dodaj / Zmień dane]")), b_(b) {
    setObjectName(QStringLiteral("TfBankiDane"));
    auto* form = new QFormLayout;
    kod_ = field(this, "bkod", b_.bkod, 10, 12);
    nazwa_ = field(this, "bnazwa", b_.bnazwa, 50, 40);
    konto_ = field(this, "bkonto", b_.bkonto, 40, 36);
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
    const auto focus = [this](const QString& field) {
        if (field == QLatin1String("bkod")) kod_->setFocus();
        if (field == QLatin1String("bnazwa")) nazwa_->setFocus();
        if (field == QLatin1String("bkonto")) konto_->setFocus();
    };
    try {
        if (std::optional<catalog::Refused> r = catalog::checkBank(b)) throw *r;
        if (!catalog::confirmDoubts(this, catalog::bankDoubts(b), focus)) return false;
        catalog::saveBank(b);
    } catch (const catalog::Refused& r) {
        catalog::showRefused(this, r);
        focus(r.field);
        return false;
    } catch (const catalog::BankError& e) {
        ui::error(this, e.message());
        return false;
    }
    b_ = b;
    return true;
}
