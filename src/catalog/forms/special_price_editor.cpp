// TForm19, "Dodaj / Zmień pozycję w cenniku specjalnym:": one special price of a contractor.
#include "catalog/forms/special_price_editor.h"

#include "catalog/forms/product_list.h"
#include "catalog/special_prices.h"
#include "ui/fields.h"
#include "ui/messages.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {

// The minimum width is counted in widths of 'W': 8 for the codes and 30 for the names.
QLineEdit* shown(QWidget* parent, const char* name, int minChars) {
    QLineEdit* e = ui::shownField(parent, QString::fromLatin1(name));
    e->setMinimumWidth(e->fontMetrics().horizontalAdvance(QLatin1Char('W')) * minChars);
    return e;
}

// With autoDefault off, Enter in a field does not press these buttons.
QPushButton* button(QWidget* parent, const QString& text, const char* name) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    return b;
}

}  // namespace

// An empty indeks makes a new price. The contractor number is the key under which the price is
// saved and read.
TForm19::TForm19(QWidget* parent, const catalog::Contractor& contractor, const QString& indeks)
    : ui::EditorForm(parent, u"Dodaj / Zmień pozycję w cenniku specjalnym:"_s),
      nrKontrah_(contractor.value(u"numer"_s).toLongLong()), isNew_(indeks.isEmpty()) {
    setObjectName(u"TForm19"_s);
    kodKontr_ = shown(this, "kod_kontrahenta", 8);
    nazwaKontr_ = shown(this, "nazwa_kontrahenta", 30);
    kodWyrobu_ = shown(this, "kod_wyrobu", 8);
    nazwaWyrobu_ = shown(this, "nazwa_wyrobu", 30);
    // The codes are what the office knows the contractor and the product by; the index numbers are
    // the keys the price is stored under.
    kodKontr_->setText(contractor.text(u"kkod"_s).trimmed());
    kodKontr_->setToolTip(u"Indeks kontrahenta: %1"_s.arg(nrKontrah_));
    nazwaKontr_->setText(contractor.text(u"nazwa1"_s));
    wybierz_ = button(this, u"&Wybierz wyrób"_s, "wybierz");
    netto_ = ui::numberEdit(this, 12, 4);
    netto_->setObjectName(u"cena"_s);
    brutto_ = ui::numberEdit(this, 12, 2);
    brutto_->setObjectName(u"cena_brutto"_s);
    wylicz_ = button(this, u"wylicz netto"_s, "wylicz");

    auto* g = new QGridLayout;
    int r = 0;
    // Each label goes in column 0 of its row, with its field as buddy. Column 3 carries the
    // stretch, so the side buttons and the "netto"/"brutto" words stay beside their fields.
    const auto label = [this, g](int row, const QString& text, QWidget* buddy) {
        auto* l = new QLabel(text, this);
        l->setBuddy(buddy);
        g->addWidget(l, row, 0);
    };
    label(r, u"Kod kontrahenta:"_s, kodKontr_);
    g->addWidget(kodKontr_, r++, 1, Qt::AlignLeft);
    label(r, u"Nazwa kontrahenta:"_s, nazwaKontr_);
    g->addWidget(nazwaKontr_, r++, 1, 1, 3);
    label(r, u"Kod wyrobu:"_s, kodWyrobu_);
    g->addWidget(kodWyrobu_, r, 1, Qt::AlignLeft);
    g->addWidget(wybierz_, r++, 2, 1, 2, Qt::AlignLeft);
    label(r, u"Nazwa wyrobu:"_s, nazwaWyrobu_);
    g->addWidget(nazwaWyrobu_, r++, 1, 1, 3);
    label(r, u"Cena specjalna:"_s, netto_);
    g->addWidget(netto_, r, 1, Qt::AlignLeft);
    g->addWidget(new QLabel(u"netto"_s, this), r++, 2, 1, 2);
    label(r, u"Cena specjalna:"_s, brutto_);
    g->addWidget(brutto_, r, 1, Qt::AlignLeft);
    g->addWidget(new QLabel(u"brutto"_s, this), r, 2);
    g->addWidget(wylicz_, r++, 3, Qt::AlignLeft);
    g->setColumnStretch(3, 1);
    body()->addLayout(g);
    body()->addStretch();

    connect(wybierz_, &QPushButton::clicked, this, [this] { ui::guarded(this, [this] { chooseProduct(); }); });
    connect(wylicz_, &QPushButton::clicked, this, [this] { ui::guarded(this, [this] { computeNet(); }); });

    // If the product can no longer be read, the code, name and VAT group stay empty but the index
    // is kept, so the price can still be saved. A product with no stored price shows 0.
    if (!isNew_) {
        // The product of a stored price stays; only the price changes.
        const std::optional<catalog::Product> p = catalog::readProduct(indeks);
        setProduct(indeks, p ? p->text(u"tkod"_s) : QString(), p ? p->text(u"nazwa"_s) : QString(),
                   p ? p->text(u"gr_pod"_s) : QString());
        ui::setNumber(netto_, catalog::specialPrice(nrKontrah_, indeks).value_or(0), 4, 2);
        // An existing price cannot be moved to another product; chooseProduct also returns early
        // for it.
        wybierz_->setEnabled(false);
    }
    resize(640, 260);
    netto_->setFocus();
}

// The chooser is opened right after the window, so the product is picked first. If it is
// cancelled, indeks_ stays empty and save only puts the focus on the choose button.
TForm19* TForm19::openNew(QWidget* parent, const catalog::Contractor& contractor) {
    auto* ed = new TForm19(parent, contractor);
    ui::openModal(ed);
    ed->chooseProduct();
    return ed;
}

void TForm19::setProduct(const QString& indeks, const QString& tkod, const QString& nazwa, const QString& grPod) {
    indeks_ = indeks;
    // The VAT group is kept for computeNet, which needs it to turn the gross price into a net one.
    grPod_ = grPod;
    kodWyrobu_->setText(tkod.trimmed());
    kodWyrobu_->setToolTip(u"Indeks wyrobu: %1"_s.arg(indeks));
    nazwaWyrobu_->setText(nazwa);
}

void TForm19::chooseProduct() {
    if (!isNew_) return;
    ui::openChooser(new TForm5(this, QLatin1Char('W')), 4, [this](const QSqlRecord& p) {
        setProduct(p.value(u"indeks"_s).toString(), p.value(u"tkod"_s).toString(),
                   p.value(u"nazwa"_s).toString(),
                   p.value(u"gr_pod"_s).toString());
        ui::setNumber(netto_, p.value(u"cena_sp"_s).toDouble(), 4, 2);
        // The gross price belonged to the previous product's proposal, so it is cleared rather
        // than left inconsistent with the new net.
        brutto_->clear();
        netto_->setFocus();
        netto_->selectAll();
        return true;
    });
}

void TForm19::computeNet() {
    // Without a product there is no VAT group, so nothing is computed. When netFromGrossPrice
    // gives no value, the net field keeps its contents.
    if (indeks_.isEmpty()) return;
    try {
        if (const std::optional<double> net = catalog::netFromGrossPrice(ui::numberValue(brutto_), grPod_))
            ui::setNumber(netto_, *net, 4, 2);
    } catch (const store::Refusal& r) {
        ui::showRefusal(this, r);
        brutto_->setFocus();
    }
}

// Returns false in both failure cases: without a product it gives no message, only the focus on
// the choose button; after a refusal the focus goes to the net price.
bool TForm19::save() {
    if (indeks_.isEmpty()) {
        // Nothing to store without a product: the choice is offered again.
        wybierz_->setFocus();
        return false;
    }
    try {
        catalog::saveSpecialPrice(nrKontrah_, indeks_, ui::numberValue(netto_));
    } catch (const store::Refusal& r) {
        ui::showRefusal(this, r);
        netto_->setFocus();
        return false;
    }
    return true;
}
