// TForma107, the sale period and dates of an invoice.
#include "invoices/forms/sale_period.h"

#include "delivery/forms/widgets.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

// entry_ is kept as a reference, so the entry must outlive the form. Every field starts from the
// entry's proposed period.
TForma107::TForma107(QWidget* parent, invoices::InvoiceEntry& entry)
    : ui::EditorForm(parent, u"Uzupełnij dane:"_s), entry_(entry) {
    setObjectName(u"TForma107"_s);
    const invoices::SalePeriod p = entry_.proposedPeriod();
    auto* period = new QGroupBox(u"Sprzedaż za okres:"_s, this);
    auto* pf = new QFormLayout(period);
    od_ = delivery::forms::dateField(period, "od", p.od);
    do_ = delivery::forms::dateField(period, "do", p.doDnia);
    pf->addRow(u"OD:"_s, od_);
    pf->addRow(u"DO:"_s, do_);
    body()->addWidget(period);
    auto* f = new QFormLayout;
    dataW_ = delivery::forms::dateField(this, "data_w", p.dataW);
    termin_ = delivery::forms::dateField(this, "termin", p.termin);
    f->addRow(u"Data wystawienia Fa:"_s, dataW_);
    f->addRow(u"Termin płatności:"_s, termin_);
    body()->addLayout(f);
    auto* fill = new QGroupBox(u"Automatycznie pobierz:"_s, this);
    auto* fl = new QVBoxLayout(fill);
    notes_ = new QRadioButton(u"...dane z Dowodów Dostaw"_s, fill);
    orders_ = new QRadioButton(u"...dane z Zamówień"_s, fill);
    notes_->setObjectName(u"zDowodow"_s);
    orders_->setObjectName(u"zZamowien"_s);
    (p.fill == invoices::AutoFill::Orders ? orders_ : notes_)->setChecked(true);
    fl->addWidget(notes_);
    fl->addWidget(orders_);
    body()->addWidget(fill);
    bindField(u"od"_s, od_);
    bindField(u"do"_s, do_);
    bindField(u"data_w"_s, dataW_);
    bindField(u"termin"_s, termin_);
    od_->setFocus();
}

// Reads the four dates and the fill source from the controls as they stand.
invoices::SalePeriod TForma107::period() const {
    return {od_->date(), do_->date(), dataW_->date(), termin_->date(),
            orders_->isChecked() ? invoices::AutoFill::Orders : invoices::AutoFill::Notes};
}

// Writes the period into the entry first, then emits the chosen fill source. It always returns
// true.
bool TForma107::save() {
    const invoices::SalePeriod p = period();
    entry_.setPeriod(p);
    Q_EMIT periodSet(p.fill);
    return true;
}
