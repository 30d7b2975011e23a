// TForm84, "Dodaj / Edytuj PKWiU": one PKWiU symbol with its VAT rate and description.
#include "catalog/forms/pkwiu_editor.h"

#include "catalog/pkwiu.h"
#include "catalog/products.h"

#include <QFormLayout>
#include <QLineEdit>

TForm84::TForm84(QWidget* parent, qint64 id) : ui::EditorForm(parent, QStringLiteral("Dodaj / Edytuj PKWiU")), id_(id) {
    setObjectName(QStringLiteral("TForm84"));
    setColumnTable(store::Alias::Tarn, QStringLiteral("pkwiu"));
    symbol_ = textField(QStringLiteral("pkwiu"), {});
    vat_ = textField(QStringLiteral("vat"), {});
    opis_ = textField(QStringLiteral("opis"), {});
    vat_->setMaximumWidth(fontMetrics().horizontalAdvance(QStringLiteral("WWW")) + 16);
    opis_->setMinimumWidth(fontMetrics().horizontalAdvance(QLatin1Char('W')) * 30);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Symbol PKWiU:"), symbol_);
    form->addRow(QStringLiteral("Stawka VAT:"), vat_);
    form->addRow(QStringLiteral("Opis:"), opis_);
    body()->addLayout(form);
    if (id_ != 0) {
        const std::optional<catalog::PkwiuRow> r = catalog::readPkwiu(id_);
        if (!r) throw store::DbError(QStringLiteral("Pozycja PKWiU została usunięta !!!"));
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
        refuse(r.message(), r.field.isEmpty() ? QStringLiteral("pkwiu") : r.field, r.title);
        return false;
    }
    return true;
}
