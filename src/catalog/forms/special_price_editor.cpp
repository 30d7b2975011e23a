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

namespace {

QLineEdit* shown(QWidget* parent, const char* name, int minChars) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    e->setMinimumWidth(e->fontMetrics().horizontalAdvance(QLatin1Char('W')) * minChars);
    return e;
}

QPushButton* button(QWidget* parent, const QString& text, const char* name) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    return b;
}

}  // namespace

TForm19::TForm19(QWidget* parent, const catalog::Contractor& contractor, const QString& indeks)
    : ui::EditorForm(parent, QStringLiteral("Dodaj / Zmień pozycję w cenniku specjalnym:")),
      nrKontrah_(contractor.value(QStringLiteral("numer")).toLongLong()), isNew_(indeks.isEmpty()) {
    setObjectName(QStringLiteral("TForm19"));
    kodKontr_ = shown(this, "kod_kontrahenta", 8);
    nazwaKontr_ = shown(this, "nazwa_kontrahenta", 30);
    kodWyrobu_ = shown(this, "kod_wyrobu", 8);
    nazwaWyrobu_ = shown(this, "nazwa_wyrobu", 30);
    // The codes are what the office knows the contractor and the product by; the index numbers are
    // the keys the price is stored under.
    kodKontr_->setText(contractor.text(QStringLiteral("kkod")).trimmed());
    kodKontr_->setToolTip(QStringLiteral("Indeks kontrahenta: %1").arg(nrKontrah_));
    nazwaKontr_->setText(contractor.text(QStringLiteral("nazwa1")));
    wybierz_ = button(this, QStringLiteral("&Wybierz wyrób"), "wybierz");
    netto_ = ui::numberEdit(this, 12, 4);
    netto_->setObjectName(QStringLiteral("cena"));
    brutto_ = ui::numberEdit(this, 12, 2);
    brutto_->setObjectName(QStringLiteral("cena_brutto"));
    wylicz_ = button(this, QStringLiteral("wylicz netto"), "wylicz");

    auto* g = new QGridLayout;
    int r = 0;
    const auto label = [this, g](int row, const QString& text, QWidget* buddy) {
        auto* l = new QLabel(text, this);
        l->setBuddy(buddy);
        g->addWidget(l, row, 0);
    };
    label(r, QStringLiteral("Kod kontrahenta:"), kodKontr_);
    g->addWidget(kodKontr_, r++, 1, Qt::AlignLeft);
    label(r, QStringLiteral("Nazwa kontrahenta:"), nazwaKontr_);
    g->addWidget(nazwaKontr_, r++, 1, 1, 3);
    label(r, QStringLiteral("Kod wyrobu:"), kodWyrobu_);
    g->addWidget(kodWyrobu_, r, 1, Qt::AlignLeft);
    g->addWidget(wybierz_, r++, 2, 1, 2, Qt::AlignLeft);
    label(r, QStringLiteral("Nazwa wyrobu:"), nazwaWyrobu_);
    g->addWidget(nazwaWyrobu_, r++, 1, 1, 3);
    label(r, QStringLiteral("Cena specjalna:"), netto_);
    g->addWidget(netto_, r, 1, Qt::AlignLeft);
    g->addWidget(new QLabel(QStringLiteral("netto"), this), r++, 2, 1, 2);
    label(r, QStringLiteral("Cena specjalna:"), brutto_);
    g->addWidget(brutto_, r, 1, Qt::AlignLeft);
    g->addWidget(new QLabel(QStringLiteral("brutto"), this), r, 2);
    g->addWidget(wylicz_, r++, 3, Qt::AlignLeft);
    g->setColumnStretch(3, 1);
    body()->addLayout(g);
    body()->addStretch();

    connect(wybierz_, &QPushButton::clicked, this, [this] { ui::guarded(this, [this] { chooseProduct(); }); });
    connect(wylicz_, &QPushButton::clicked, this, [this] { ui::guarded(this, [this] { computeNet(); }); });

    if (!isNew_) {
        // The product of a stored price stays; only the price changes.
        const std::optional<catalog::Product> p = catalog::readProduct(indeks);
        setProduct(indeks, p ? p->text(QStringLiteral("tkod")) : QString(), p ? p->text(QStringLiteral("nazwa")) : QString(),
                   p ? p->text(QStringLiteral("gr_pod")) : QString());
        ui::setNumber(netto_, catalog::specialPrice(nrKontrah_, indeks).value_or(0), 4, 2);
        wybierz_->setEnabled(false);
    }
    resize(640, 260);
    netto_->setFocus();
}

TForm19* TForm19::openNew(QWidget* parent, const catalog::Contractor& contractor) {
    auto* ed = new TForm19(parent, contractor);
    ui::openModal(ed);
    ed->chooseProduct();
    return ed;
}

void TForm19::setProduct(const QString& indeks, const QString& tkod, const QString& nazwa, const QString& grPod) {
    indeks_ = indeks;
    grPod_ = grPod;
    kodWyrobu_->setText(tkod.trimmed());
    kodWyrobu_->setToolTip(QStringLiteral("Indeks wyrobu: %1").arg(indeks));
    nazwaWyrobu_->setText(nazwa);
}

void TForm19::chooseProduct() {
    if (!isNew_) return;
    ui::openChooser(new TForm5(this, QLatin1Char('W')), 4, [this](const QSqlRecord& p) {
        setProduct(p.value(QStringLiteral("indeks")).toString(), p.value(QStringLiteral("tkod")).toString(),
                   p.value(QStringLiteral("nazwa")).toString(),
                   p.value(QStringLiteral("gr_pod")).toString());
        ui::setNumber(netto_, p.value(QStringLiteral("cena_sp")).toDouble(), 4, 2);
        brutto_->clear();
        netto_->setFocus();
        netto_->selectAll();
        return true;
    });
}

void TForm19::computeNet() {
    if (indeks_.isEmpty()) return;
    try {
        if (const std::optional<double> net = catalog::netFromGrossPrice(ui::numberValue(brutto_), grPod_))
            ui::setNumber(netto_, *net, 4, 2);
    } catch (const store::Refusal& r) {
        ui::showRefusal(this, r);
        brutto_->setFocus();
    }
}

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
