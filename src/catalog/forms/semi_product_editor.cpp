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

using namespace Qt::StringLiterals;

// The common fields, the unit box (without the finished-good example) and the recipe group are
// stacked on the left; the prices are on the right, in a 3:2 width ratio.
TForma92::TForma92(QWidget* parent, const catalog::Product& p) : catalog::ProductEditor(parent, p) {
    setObjectName(u"TForma92"_s);

    auto* left = new QVBoxLayout;
    left->addWidget(commonFields());
    left->addWidget(unitBox(false));

    auto* recipe = new QGroupBox(u" RECEPTURA: "_s, this);
    auto* rg = new QGridLayout(recipe);
    auto* weight = new QWidget(recipe);
    auto* wl = new QHBoxLayout(weight);
    wl->setContentsMargins(0, 0, 0, 0);
    wl->addWidget(numberField("waga", 0));
    wl->addWidget(new QLabel(u"gr"_s, weight));
    wl->addStretch();
    row(rg, 0, u"Waga:"_s, weight);
    // The label that row() put in column 0 is looked up so its buddy can be the weight edit
    // itself, because the widget passed to row() is the container holding the edit and the "gr"
    // label.
    if (auto* l = qobject_cast<QLabel*>(rg->itemAtPosition(0, 0)->widget())) l->setBuddy(edit(u"waga"_s));
    // The recipe number and name are read-only; only assignRecipe fills them.
    row(rg, 1, u"Nr receptury:"_s, numberField("nr_rec", 0, false, true));
    row(rg, 2, u"Nazwa receptury:"_s, textField("nzw_rec", true));
    QPushButton* assign = sideButton(u"Przypisz &Recepturę"_s, "przypisz_recepture");
    assign->setMaximumWidth(QWIDGETSIZE_MAX);
    // The button is enabled only when the recipes form is available, since assignRecipe opens that
    // form as a chooser.
    assign->setEnabled(ui::isLent(ui::lent::kRecipes));
    connect(assign, &QPushButton::clicked, this, [this] { ui::guarded(this, [this] { assignRecipe(); }); });
    rg->addWidget(assign, 3, 1, Qt::AlignLeft);
    // The shelf life follows a product to its customers when a lot is traced.
    row(rg, 4, u"Przydatność (dni):"_s, numberField("trwalosc", 0));
    auto* kindBox = new QGroupBox(u" Gatunek: "_s, recipe);
    auto* kl = new QHBoxLayout(kindBox);
    bakery_ = new QRadioButton(u"Piekarniczy"_s, kindBox);
    confectionery_ = new QRadioButton(u"Cukierniczy"_s, kindBox);
    bakery_->setObjectName(u"piekarniczy"_s);
    confectionery_->setObjectName(u"cukierniczy"_s);
    auto* group = new QButtonGroup(this);
    group->addButton(bakery_, 0);
    group->addButton(confectionery_, 1);
    (p_.number(u"gatunek"_s) == 1 ? confectionery_ : bakery_)->setChecked(true);
    kl->addWidget(bakery_);
    kl->addWidget(confectionery_);
    kl->addStretch();
    rg->addWidget(kindBox, 5, 0, 1, 2);
    left->addWidget(recipe);
    left->addStretch();

    auto* prices = new QGroupBox(u" CENY: "_s, this);
    auto* pg = new QGridLayout(prices);
    QPushButton* pob = sideButton(u"&Pobierz"_s, "pobierz");
    connect(pob, &QPushButton::clicked, this, [this] { ui::guarded(this, [this] { pobierz(); }); });
    row(pg, 0, u"Cena materiałowa:"_s, numberField("cena_zak", 2), pob);
    row(pg, 1, u"Marża %:"_s, numberField("marza", 2, true));
    row(pg, 2, u"Cena netto:"_s, numberField("cena_sp", 2));
    QPushButton* fromGross = sideButton(u"<<"_s, "netto_z_brutto");
    fromGross->setToolTip(u"Cena netto z ceny brutto"_s);
    connect(fromGross, &QPushButton::clicked, this, [this] { ui::guarded(this, [this] { netFromGross(); }); });
    row(pg, 3, u"Cena brutto:"_s, numberField("cena_b", 2), fromGross);
    QPushButton* recalc = new QPushButton(u"&Przelicz ceny"_s, prices);
    recalc->setObjectName(u"przelicz"_s);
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
    edit(u"nazwa"_s)->setFocus();
}

// Only the material price and the margin are read. The net and gross prices both come from
// recalculate, using the VAT rate of the combo box, and overwrite what was in those fields.
void TForma92::przeliczCeny() {
    catalog::Prices p;
    p.cenaZak = number("cena_zak");
    p.marza = number("marza");
    catalog::recalculate(p, vatText(), false);
    setComputed("cena_sp", p.cenaSp);
    setComputed("cena_b", p.cenaB);
}

// The gross price is converted with the current VAT rate, and only the net field is replaced.
void TForma92::netFromGross() { setComputed("cena_sp", catalog::netFromGross(number("cena_b"), vatText())); }

// The recipe number is truncated to an integer. A refusal is passed to refuse() with its field, so
// that field gets the focus.
void TForma92::pobierz() {
    try {
        setComputed("cena_zak", catalog::materialPrice(static_cast<qint64>(number("nr_rec")), false));
    } catch (const store::Refusal& r) {
        refuse(r.message(), r.field, r.title);
    }
}

void TForma92::collect(catalog::Product& p) const { p.set(u"gatunek"_s, confectionery_->isChecked() ? 1 : 0); }

// The chosen recipe (chooser mode 3) fills its name and number. Its weight is rounded to whole
// grams, e.g. 152.6 gives 153, to match the weight field, which shows no decimals.
void TForma92::assignRecipe() {
    ui::openLentChooser(ui::lent::kRecipes, this, 3, [this](const QSqlRecord& r) {
        edit(u"nzw_rec"_s)->setText(r.value(u"nazwa"_s).toString());
        setComputed("nr_rec", r.value(u"numer"_s).toDouble());
        setComputed("waga", std::round(r.value(u"waga"_s).toDouble()));
        return true;
    });
}
