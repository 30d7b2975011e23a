// TForm84, "Dodaj / Edytuj PKWiU": one PKWiU symbol with its VAT rate and description.
#include "catalog/forms/pkwiu_editor.h"

#include "ui/messages.h"
#include "catalog/pkwiu.h"
#include "store/catalogue.h"

#include <QFormLayout>
#include <QLineEdit>

namespace {

int widthOf(const char* column) {
    return store::columnWidth(store::Alias::Tarn, QStringLiteral("pkwiu"), QString::fromLatin1(column));
}

QLineEdit* field(QWidget* parent, const char* name) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setMaxLength(widthOf(name));
    return e;
}

}  // namespace

TForm84::TForm84(QWidget* parent, qint64 id) : ui::EditorForm(parent, QStringLiteral("Dodaj / Edytuj PKWiU")), id_(id) {
    setObjectName(QStringLiteral("TForm84"));
    symbol_ = field(this, "pkwiu");
    vat_ = field(this, "vat");
    opis_ = field(this, "opis");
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
        ui::showRefusal(this, r);
        QLineEdit* f = r.field == QLatin1String("vat") ? vat_ : r.field == QLatin1String("opis") ? opis_ : symbol_;
        f->setFocus();
        return false;
    }
    return true;
}
