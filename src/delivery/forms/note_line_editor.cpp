// TForm12, the line form of a new delivery note, and TfDDZmianaCenyPozycji, its price change.
#include "delivery/forms/note_line_editor.h"

#include "delivery/forms/widgets.h"
#include "ui/fields.h"
#include "ui/messages.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlRecord>

using namespace Qt::StringLiterals;
using delivery::forms::valueField;

namespace {
// The product chooser's mode for the lines of a new delivery note.
constexpr int kProductModeNewNote = 2;
}  // namespace

// A changed line fills product_ from the line's own stored values, so the product chooser never
// runs for it. An added line leaves product_ empty until pickProduct succeeds, and save refuses to
// store a line without one.
TForm12::TForm12(QWidget* parent, delivery::NoteEntry& entry, std::optional<size_t> position)
    : ui::EditorForm(parent, u"Dodaj / Zmień pozycję na dziennym dowodzie dostawy"_s), entry_(entry), position_(position) {
    setObjectName(u"TForm12"_s);
    auto* product = new QGroupBox(u" Wyrób: "_s, this);
    auto* pf = new QFormLayout(product);
    auto* indeksRow = new QHBoxLayout;
    indeksRow->addWidget(valueField(product, "nr_wyrobu", 6));
    indeksRow->addWidget(new QLabel(u"Kod:"_s, product));
    indeksRow->addWidget(valueField(product, "tskrot", 9));
    indeksRow->addStretch();
    lista_ = new QPushButton(u"&Lista"_s, product);
    lista_->setAutoDefault(false);
    // The product list is offered only when adding; a changed line keeps its product.
    lista_->setVisible(adding());
    indeksRow->addWidget(lista_);
    pf->addRow(u"Indeks wyrobu:"_s, indeksRow);
    QLineEdit* nazwa = valueField(product, "nzw_wyrobu", 40);
    pf->addRow(u"Nazwa wyrobu:"_s, nazwa);
    auto* details = new QHBoxLayout;
    details->addWidget(valueField(product, "jm", 5));
    details->addWidget(new QLabel(u"VAT:"_s, product));
    details->addWidget(valueField(product, "vat", 3));
    details->addWidget(new QLabel(u"Cena netto:"_s, product));
    details->addWidget(valueField(product, "cena_n", 10));
    details->addStretch();
    pf->addRow(u"J.m.:"_s, details);
    body()->addWidget(product);

    auto* quantities = new QGroupBox(u" Ilość: "_s, this);
    auto* qf = new QFormLayout(quantities);
    dotychczas_ = new QLabel(quantities);
    dotychczas_->setObjectName(u"dotychczas"_s);
    qf->addRow(u"Dotychczasowa ilość:"_s, dotychczas_);
    ilosc_ = ui::numberEdit(quantities, 14, 4);
    ilosc_->setObjectName(u"ilosc"_s);
    ilosc_->setMaximumWidth(ilosc_->fontMetrics().horizontalAdvance(u"0000000000.0000"_s) + 16);
    qf->addRow(u"Ilość wydana:"_s, ilosc_);
    zwrot_ = ui::numberEdit(quantities, 14, 4);
    zwrot_->setObjectName(u"zwrot"_s);
    // The return field takes the delivered field's width so the two quantity columns line up.
    zwrot_->setMaximumWidth(ilosc_->maximumWidth());
    qf->addRow(u"Ilość zwrócona:"_s, zwrot_);
    odswiez_ = new QCheckBox(u"Odswież cenę !"_s, quantities);
    odswiez_->setObjectName(u"odswiez"_s);
    qf->addRow(QString(), odswiez_);
    body()->addWidget(quantities);

    // A new line starts at 0. A changed line starts at its present quantity (shown beside it as
    // well): F6 after changing only the return must not store 0 delivered.
    ilosc_->setText(u"0"_s);
    // A changed line's product is taken from what the note already holds, not fetched again.
    if (position_) {
        const delivery::NoteLine& l = entry_.note().lines.at(*position_);
        dotychczas_->setText(delivery::forms::quantityText(l.ilosc));
        ui::setNumber(ilosc_, l.ilosc, 4, 0);
        ui::setNumber(zwrot_, l.zwrot, 4, 0);
        product_ = delivery::ProductForNote{l.nrWyrobu, l.nzwWyrobu, l.tskrot, l.sww, l.jm, l.vat, {}, l.cenaN, 1};
        // A changed line saves with odswiezCene false unless the box is ticked; a new line starts
        // with it ticked.
        odswiez_->setChecked(false);
    } else {
        dotychczas_->setText(u"0"_s);
        zwrot_->setText(u"0"_s);
        odswiez_->setChecked(true);
    }
    showProduct();
    connect(lista_, &QPushButton::clicked, this, [this] { ui::guarded(this, [this] { openProducts(); }); });
    ilosc_->setFocus();
    // The whole start value is selected so typing replaces it instead of appending to it.
    ilosc_->selectAll();
}

QLineEdit* TForm12::productField(const char* which) const { return findChild<QLineEdit*>(QString::fromLatin1(which)); }

// With no product yet, value_or supplies a default ProductForNote, so the fields show its defaults
// and the price field stays empty.
void TForm12::showProduct() {
    const delivery::ProductForNote p = product_.value_or(delivery::ProductForNote{});
    productField("nr_wyrobu")->setText(p.indeks);
    productField("tskrot")->setText(p.tkod);
    productField("nzw_wyrobu")->setText(p.nazwa);
    productField("jm")->setText(p.jmZ);
    productField("vat")->setText(p.grPod);
    // A line being changed shows the price it is billed at.
    const double price = position_ ? delivery::billedPrice(p.cenaSp, entry_.settings().cenysp) : p.cenaSp;
    productField("cena_n")->setText(product_ ? delivery::forms::priceText(price) : QString());
}

// The chooser opens only when adding and no product has been picked yet; once pickProduct has
// succeeded, start does nothing.
void TForm12::start() {
    if (adding() && !product_) openProducts();
}

// The chooser is narrowed to the note's contractor, and each choice is handed to pickProduct with
// the record's "indeks" value, the chooser receiving its result.
void TForm12::openProducts() {
    QDialog* list = delivery::forms::chooseProduct(
        this, QLatin1Char('W'), kProductModeNewNote, entry_.note().header.nrKontr,
        [this](const QSqlRecord& r) { return pickProduct(r.value(u"indeks"_s).toString()); });
    // chooser_ is a QPointer, so it goes back to null once the chooser is destroyed.
    chooser_ = list;
    // When chooseProduct returns no dialog, nothing is hooked and the form stays as it is.
    if (!list) return;
    // Adding without a product ends the entry of lines: the line form closes with its chooser.
    connect(list, &QDialog::finished, this, [this] {
        if (adding() && !product_) reject();
    });
}

// Two refusals return false: a product already on the note (with a warning) and a product
// productForNote does not find. Only a found, new product is stored, shown and given the quantity
// focus.
bool TForm12::pickProduct(const QString& indeks) {
    if (entry_.hasProduct(indeks)) {
        ui::warning(this, QString::fromUtf8(delivery::kMsgPozycjaJuzJest));
        return false;
    }
    const auto p = delivery::productForNote(indeks);
    if (!p) return false;
    product_ = p;
    showProduct();
    ilosc_->setFocus();
    return true;
}

bool TForm12::save() {
    // Without a product the warning is shown, the chooser reopened and the form kept open.
    if (!product_) {
        ui::warning(this, QString::fromUtf8(delivery::kMsgBrakWyrobu));
        openProducts();
        return false;
    }
    delivery::LineInput in;
    in.ilosc = ui::numberValue(ilosc_);
    in.zwrot = ui::numberValue(zwrot_);
    // The question is asked only when both are zero: for example 0 delivered and 2 returned stores
    // without asking, and refusing the question keeps the form open.
    if (in.ilosc == 0 && in.zwrot == 0 && !ui::confirmZeroQuantity(this, ilosc_)) return false;
    in.odswiezCene = odswiez_->isChecked();
    // A changed line keeps its position; an added line takes the position addLine returns.
    size_t pos = 0;
    if (position_) {
        entry_.changeLine(*position_, in);
        pos = *position_;
    } else {
        pos = entry_.addLine(*product_, in);
    }
    // added is true exactly when the form was opened without a position.
    Q_EMIT lineSaved(pos, !position_.has_value());
    return true;
}

// ---- TfDDZmianaCenyPozycji -------------------------------------------------------------------

TfDDZmianaCenyPozycji::TfDDZmianaCenyPozycji(QWidget* parent, delivery::NoteEntry& entry, size_t position)
    : ui::EditorForm(parent, u"Zmiana ceny pozycji na dokumencie"_s), entry_(entry), position_(position) {
    setObjectName(u"TfDDZmianaCenyPozycji"_s);
    const delivery::NoteLine& l = entry_.note().lines.at(position_);
    auto* form = new QFormLayout;
    QLineEdit* indeks = valueField(this, "nr_wyrobu", 6);
    indeks->setText(l.nrWyrobu);
    form->addRow(u"Indeks wyrobu:"_s, indeks);
    QLineEdit* nazwa = valueField(this, "nzw_wyrobu", 40);
    nazwa->setText(l.nzwWyrobu);
    form->addRow(u"Nazwa wyrobu:"_s, nazwa);
    cena_ = ui::numberEdit(this, 14, 4);
    cena_->setObjectName(u"cena"_s);
    cena_->setMaximumWidth(cena_->fontMetrics().horizontalAdvance(u"0000000000.0000"_s) + 16);
    ui::setNumber(cena_, l.cenaN, 4, 2);
    form->addRow(u"Wprowadź nową cenę:"_s, cena_);
    body()->addLayout(form);
    cena_->setFocus();
}

// The typed price is written straight into the in-memory line at position_, and the position is
// emitted to whoever listens.
bool TfDDZmianaCenyPozycji::save() {
    entry_.changePrice(position_, ui::numberValue(cena_));
    Q_EMIT priceChanged(position_);
    return true;
}
