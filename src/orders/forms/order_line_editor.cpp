// TForm35, "Dodaj / Zmień pozycję w zamówieniach stałych": one line of a standing order.
#include "orders/forms/order_line_editor.h"

#include "ui/fields.h"
#include "ui/lent_forms.h"
#include "ui/messages.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSqlRecord>

using namespace Qt::StringLiterals;

namespace {

// The chooser mode of the product catalogue for standing orders.
constexpr int kProductMode = 7;

}  // namespace

TForm35::TForm35(QWidget* parent, const orders::OrderSet& set, const orders::ContractorInfo& contractor,
                 const QString& nrTowaru)
    : ui::EditorForm(parent, u"Dodaj / Zmień pozycję w zamówieniach stałych"_s),
      set_(set), contractor_(contractor.numer), adding_(nrTowaru.isEmpty()) {
    setObjectName(u"TForm35"_s);
    auto* form = new QFormLayout;
    // Codes are what the office knows contractors and products by (the index numbers are the keys).
    auto* kkod = new QLabel(contractor.kkod.trimmed(), this);
    kkod->setObjectName(u"kkod"_s);
    kkod->setToolTip(u"Indeks kontrahenta: %1"_s.arg(contractor.numer));
    form->addRow(u"Kod kontrahenta:"_s, kkod);
    form->addRow(u"Nazwa kontrahenta:"_s, new QLabel(contractor.nazwa1, this));
    indeks_ = new QLabel(this);
    indeks_->setObjectName(u"indeks"_s);
    nazwa_ = new QLabel(this);
    nazwa_->setObjectName(u"nazwa"_s);
    // The name label is kept at least 24 'W' widths wide, so long product names do not squeeze the
    // form.
    nazwa_->setMinimumWidth(fontMetrics().horizontalAdvance(QLatin1Char('W')) * 24);
    form->addRow(u"Kod wyrobu:"_s, indeks_);
    form->addRow(u"Nazwa wyrobu:"_s, nazwa_);
    body()->addLayout(form);

    auto* box = new QGroupBox(u"Ilość:"_s, this);
    auto* grid = new QGridLayout(box);
    for (int i = 0; i < 6; ++i) {
        auto* e = ui::numberEdit(box, 10, 1);
        e->setObjectName(u"kurs%1"_s.arg(i + 1));
        e->setMaximumWidth(fontMetrics().horizontalAdvance(u"00000000.0"_s) + 16);
        ui::setNumber(e, 0, 1);
        quantities_[static_cast<size_t>(i)] = e;
        // Courses 1-3 fill the first label and field column pair, and courses 4-6 fill the second.
        // For example, i = 4 (course 5) goes to row 1, columns 2 and 3.
        grid->addWidget(new QLabel(u"Kurs %1:"_s.arg(i + 1), box), i % 3, (i / 3) * 2);
        grid->addWidget(e, i % 3, (i / 3) * 2 + 1);
    }
    body()->addWidget(box);

    if (!adding_) {
        const auto line = orders::loadLine(set_, contractor_, nrTowaru);
        // A line deleted since the list was read makes the constructor throw, so no editor opens
        // for it.
        if (!line) throw store::DbError(u"Pozycja zamówienia została usunięta !!!"_s);
        const orders::ProductNames names = orders::productNames(nrTowaru);
        // The product is shown by its code, with its index number in the tooltip.
        setProduct(nrTowaru, names.tkod, names.nazwa);
        for (size_t i = 0; i < 6; ++i) ui::setNumber(quantities_[i], line->ilosc[i], 1);
    }
    // The cursor starts in "Kurs 1:" with its text selected.
    quantities_[0]->setFocus();
    quantities_[0]->selectAll();
}

void TForm35::start() {
    // An existing line already has its product.
    if (!adding_) return;
    QDialog* chooser = ui::openLentChooser(
        ui::lent::kProducts, this, kProductMode,
        [this](const QSqlRecord& r) {
            setProduct(r.value(u"indeks"_s).toString(), r.value(u"tkod"_s).toString(),
                       r.value(u"nazwa"_s).toString());
            return true;
        },
        {{u"kind"_s, u"G"_s}});
    chooser_ = chooser;
    // Without a lent product chooser the line gets no product, and save refuses to store it.
    if (!chooser) return;
    connect(chooser, &QDialog::finished, this, [this] {
        // Focus goes back to course 1 whether or not a product was chosen.
        quantities_[0]->setFocus();
        quantities_[0]->selectAll();
    });
}

void TForm35::setProduct(const QString& indeks, const QString& tkod, const QString& nazwa) {
    // The index number, not the code shown, is what save stores as the line's product.
    nrTowaru_ = indeks;
    indeks_->setText(tkod.trimmed());
    indeks_->setToolTip(u"Indeks wyrobu: %1"_s.arg(indeks));
    nazwa_->setText(nazwa);
}

bool TForm35::save() {
    if (nrTowaru_.isEmpty()) return false;  // nothing to save before a product is chosen
    orders::OrderLine line;
    line.nrTowaru = nrTowaru_;
    // Each course's quantity is read from its field.
    for (size_t i = 0; i < 6; ++i) line.ilosc[i] = ui::numberValue(quantities_[i]);
    if (!adding_) {
        // A changed line goes straight to changeLine; only an added line can be refused here.
        orders::changeLine(set_, contractor_, line);
        return true;
    }
    try {
        orders::addLine(set_, contractor_, line);
    } catch (const store::Refusal& r) {
        // A refused addition shows the refusal's own message, and save returns false.
        ui::warning(this, r.message());
        return false;
    }
    return true;
}
