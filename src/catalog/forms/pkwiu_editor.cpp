// TForm84, "Dodaj / Edytuj PKWiU": one PKWiU symbol with its VAT rate and description.
#include "catalog/forms/pkwiu_editor.h"

#include "catalog/pkwiu.h"
#include "catalog/products.h"

#include <QFormLayout>
#include <QLineEdit>

using namespace Qt::StringLiterals;

TForm84::TForm84(QWidget* parent, qint64 id) : ui::EditorForm(parent, u"Dodaj / Edytuj PKWiU"_s), id_(id) {
    setObjectName(u"TForm84"_s);
    setColumnTable(store::Alias::Tarn, u"pkwiu"_s);
    symbol_ = textField(u"pkwiu"_s, {});
    vat_ = textField(u"vat"_s, {});
    opis_ = textField(u"opis"_s, {});
    vat_->setMaximumWidth(fontMetrics().horizontalAdvance(u"WWW"_s) + 16);
    opis_->setMinimumWidth(fontMetrics().horizontalAdvance(QLatin1Char('W')) * 30);
    auto* form = new QFormLayout;
    form->addRow(u"Symbol PKWiU:"_s, symbol_);
    form->addRow(u"Stawka VAT:"_s, vat_);
    form->addRow(u"Opis:"_s, opis_);
    body()->addLayout(form);
    if (id_ != 0) {
        const std::optional<catalog::PkwiuRow> r = catalog::readPkwiu(id_);
        if (!r) throw store::DbError(u"Pozycja PKWiU została usunięta !!!"_s);
        symbol_->setText(r->pkwiu);
        vat_->setText(r->vat);
        opis_->setText(r->opis);
        symbol_->setReadOnly(true);  // the symbol is the key: editable only for a new row
        symbol_->setFocusPolicy(Qt::NoFocus);
        vat_->setFocus();
    } else {
        symbol_->setFocus();
    }
}

bool TForm84::save() {
    try {
        id_ = catalog::savePkwiu({id_, symbol_->text(), vat_->text(), opis_->text()});
    } catch (const store::Refusal& r) {
        // A refusal without a field is about the symbol.
        refuse(r.message(), r.field.isEmpty() ? u"pkwiu"_s : r.field, r.title);
        return false;
    }
    return true;
}
