// TfBankiDane, "Banki [Dodaj / Zmień dane]": the editor of one bank account.
#include "catalog/forms/bank_editor.h"

#include "catalog/forms/doubts.h"
#include "catalog/products.h"
#include "ui/messages.h"

#include <QFormLayout>
#include <QLineEdit>

using namespace Qt::StringLiterals;

TfBankiDane::TfBankiDane(QWidget* parent, const catalog::Bank& b)
    : ui::EditorForm(parent, u"Banki [Dodaj / Zmień dane]"_s), b_(b) {
    setObjectName(u"TfBankiDane"_s);
    setColumnTable(store::Alias::Tarn, u"banki"_s);
    auto* form = new QFormLayout;
    // Sizes the fields in widths of the letter N in the form's own font, so kod, nazwa and konto
    // stay wide enough for about 12, 40 and 36 characters whatever font is in use.
    const int n = fontMetrics().horizontalAdvance(QLatin1Char('N'));
    kod_ = textField(u"bkod"_s, b_.bkod);
    kod_->setMinimumWidth(n * 12);
    nazwa_ = textField(u"bnazwa"_s, b_.bnazwa);
    nazwa_->setMinimumWidth(n * 40);
    konto_ = textField(u"bkonto"_s, b_.bkonto);
    konto_->setMinimumWidth(n * 36);
    form->addRow(u"Kod (skrót):"_s, kod_);
    form->addRow(u"Nazwa:"_s, nazwa_);
    form->addRow(u"Konto:"_s, konto_);
    body()->addLayout(form);
    kod_->setFocus();
}

// Works on a copy, so a refused or failed save leaves b_, and with it bank(), as it was when the
// editor opened.
bool TfBankiDane::save() {
    catalog::Bank b = b_;
    b.bkod = kod_->text();
    b.bnazwa = nazwa_->text();
    b.bkonto = konto_->text();
    try {
        // Throwing the refusal sends checkBank's refusal to the same catch as a refusal raised by
        // saveBank, so both put the cursor on the named field the same way.
        if (std::optional<store::Refusal> r = catalog::checkBank(b)) throw *r;
        // When confirmDoubts returns false nothing is saved and save returns false; its callback
        // moves focus to the field a doubt names.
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
    // b_ takes the saved values only after saveBank returns, and the list's accepted handler reads
    // bank().id from here.
    b_ = b;
    return true;
}
