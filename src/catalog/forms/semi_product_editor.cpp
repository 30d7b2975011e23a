// TForma92: the editor of a semi-product (P) made for further production.
#include "catalog/forms/semi_product_editor.h"

#include "catalog/prices.h"
#include "ui/lent_forms.h"
#include "ui/messages.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlRecord>
#include <QVBoxLayout>
#include <cmath>

TForma92::TForma92(QWidget* parent, const catalog::Product& p) : catalog::ProductEditor(parent, p) {
    setObjectName(QStringLiteral("TForma92"));

    auto* left = new QVBoxLayout;
    left->addWidget(commonFields());
    left->addWidget(unitBox(false));

    auto* recipe = new QGroupBox(QStringLiteral(" RECEPTURA: "), this);
    auto* rg = new QGridLayout(recipe);
    auto* weight = new QWidget(recipe);
    auto* wl = new QHBoxLayout(weight);
    wl->setContentsMargins(0, 0, 0, 0);
    wl->addWidget(numberField("waga", 0));
    wl->addWidget(new QLabel(QStringLiteral("gr"), weight));
    wl->addStretch();
    row(rg, 0, QStringLiteral("Waga:"), weight);
    if (auto* l = qobject_cast<QLabel*>(rg->itemAtPosition(0, 0)->widget())) l->setBuddy(edit(QStringLiteral("waga")));
    row(rg, 1, QStringLiteral("Nr receptury:"), numberField("nr_rec", 0, false, true));
    row(rg, 2, QStringLiteral("Nazwa receptury:"), textField("nzw_rec", true));
    QPushButton* assign = sideButton(QStringLiteral("Przypisz &Recepturę"), "przypisz_recepture");
    assign->setMaximumWidth(QWIDGETSIZE_MAX);
    assign->setEnabled(ui::isLent(ui::lent::kRecipes));
    connect(assign, &QPushButton::clicked, this, [this] { ui::guarded(this, [this] { assignRecipe(); }); });
    rg->addWidget(assign, 3, 1, Qt::AlignLeft);
    auto* kindBox = new QGroupBox(QStringLiteral(" Gatunek: "), recipe);
    auto* kl = new QHBoxLayout(kindBox);
    bakery_ = new QRadioButton(QStringLiteral("Piekarniczy"), kindBox);
    confectionery_ = new QRadioButton(QStringLiteral("Cukierniczy"), kindBox);
    bakery_->setObjectName(QStringLiteral("piekarniczy"));
    confectionery_->setObjectName(QStringLiteral("cukierniczy"));
    auto* group = new QButtonGroup(this);
    group->addButton(bakery_, 0);
    group->addButton(confectionery_, 1);
    (p_.number(QStringLiteral("gatunek")) == 1 ? confectionery_ : bakery_)->setChecked(true);
    kl->addWidget(bakery_);
    kl->addWidget(confectionery_);
    kl->addStretch();
    rg->addWidget(kindBox, 4, 0, 1, 2);
    left->addWidget(recipe);
    left->addStretch();

    auto* prices = new QGroupBox(QStringLiteral(" CENY: "), this);
    auto* pg = new QGridLayout(prices);
    QPushButton* pob = sideButton(QStringLiteral("&Pobierz"), "pobierz");
    connect(pob, &QPushButton::clicked, this, [this] { ui::guarded(this, [this] { pobierz(); }); });
    row(pg, 0, QStringLiteral("Cena materiałowa:"), numberField("cena_zak", 2), pob);
    row(pg, 1, QStringLiteral("Marża %:"), numberField("marza", 2, true));
    row(pg, 2, QStringLiteral("Cena netto:"), numberField("cena_sp", 2));
    QPushButton* fromGross = sideButton(QStringLiteral("<<"), "netto_z_brutto");
    fromGross->setToolTip(QStringLiteral("Cena netto z ceny brutto"));
    connect(fromGross, &QPushButton::clicked, this, [this] { ui::guarded(this, [this] { netFromGross(); }); });
    row(pg, 3, QStringLiteral("Cena brutto:"), numberField("cena_b", 2), fromGross);
    QPushButton* recalc = new QPushButton(QStringLiteral("&Przelicz ceny"), prices);
    recalc->setObjectName(QStringLiteral("przelicz"));
    recalc->setAutoDefault(false);
    connect(recalc, &QPushButton::clicked, this, [this] { ui::guarded(this, [this] { przeliczCeny(); }); });
    pg->addWidget(recalc, 4, 0, 1, 2);

    auto* right = new QVBoxLayout;
    right->addWidget(prices);
    right->addStretch();

    auto* columns = new QHBoxLayout;
    columns->addLayout(left, 3);
    columns->addSpacing(12);
    columns->addLayout(right, 2);
    body()->addLayout(columns);
    body()->addStretch();
    edit(QStringLiteral("nazwa"))->setFocus();
}

void TForma92::przeliczCeny() {
    catalog::Prices p;
    p.cenaZak = number("cena_zak");
    p.marza = number("marza");
    catalog::recalculate(p, vatText(), false);
    setComputed("cena_sp", p.cenaSp);
    setComputed("cena_b", p.cenaB);
}

void TForma92::netFromGross() { setComputed("cena_sp", catalog::netFromGross(number("cena_b"), vatText())); }

void TForma92::pobierz() {
    try {
        setComputed("cena_zak", catalog::materialPrice(static_cast<qint64>(number("nr_rec")), false));
    } catch (const store::Refusal& r) {
        refuse(r.message(), r.field, r.title);
    }
}

void TForma92::collect(catalog::Product& p) const { p.set(QStringLiteral("gatunek"), confectionery_->isChecked() ? 1 : 0); }

void TForma92::assignRecipe() {
    ui::openLentChooser(ui::lent::kRecipes, this, 3, [this](const QSqlRecord& r) {
        edit(QStringLiteral("nzw_rec"))->setText(r.value(QStringLiteral("nazwa")).toString());
        setComputed("nr_rec", r.value(QStringLiteral("numer")).toDouble());
        setComputed("waga", std::round(r.value(QStringLiteral("waga")).toDouble()));
        return true;
    });
}
