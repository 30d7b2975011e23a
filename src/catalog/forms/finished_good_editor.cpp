// TForm6: the editor of a finished good (G) with its recipe, wholesale and own-shop prices.
#include "catalog/forms/finished_good_editor.h"

#include "catalog/prices.h"
#include "ui/lent_forms.h"
#include "ui/messages.h"

#include <QButtonGroup>
#include <QFileDialog>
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

namespace {

QWidget* withUnit(QWidget* parent, QWidget* field, const QString& unit) {
    auto* w = new QWidget(parent);
    auto* l = new QHBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(field);
    l->addWidget(new QLabel(unit, w));
    l->addStretch();
    return w;
}

}  // namespace

TForm6::TForm6(QWidget* parent, const catalog::Product& p) : catalog::ProductEditor(parent, p) {
    setObjectName(QStringLiteral("TForm6"));
    samePrices_ = base::readKonfig().flag(QStringLiteral("cenyp"));

    // Left: the common fields, units, the recipe and the kind of production.
    auto* left = new QVBoxLayout;
    left->addWidget(commonFields());
    left->addWidget(unitBox(true));

    auto* recipe = new QGroupBox(QStringLiteral(" RECEPTURA: "), this);
    recipe->setObjectName(QStringLiteral("receptura"));
    auto* rg = new QGridLayout(recipe);
    row(rg, 0, QStringLiteral("Waga:"), withUnit(recipe, numberField("waga", 0), QStringLiteral("gr")));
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

    // Right: wholesale and own-shop prices.
    auto* hurt = new QGroupBox(QStringLiteral(" HURT: "), this);
    auto* hg = new QGridLayout(hurt);
    auto* perUnit = new QLabel(hurt);
    perUnit->setObjectName(QStringLiteral("ceny_za"));
    const auto showUnit = [this, perUnit] { perUnit->setText(QStringLiteral("Ceny za: ") + text("jm_z")); };
    connect(edit(QStringLiteral("jm_z")), &QLineEdit::textChanged, this, showUnit);
    showUnit();
    hg->addWidget(perUnit, 0, 0, 1, 2);
    QPushButton* pob = sideButton(QStringLiteral("&Pobierz"), "pobierz");
    connect(pob, &QPushButton::clicked, this, [this] { ui::guarded(this, [this] { pobierz(); }); });
    row(hg, 1, QStringLiteral("Cena materiałowa:"), numberField("cena_zak", 2), pob);
    row(hg, 2, QStringLiteral("Marża %:"), numberField("marza", 2, true));
    row(hg, 3, QStringLiteral("Cena netto:"), numberField("cena_sp", 2));
    QPushButton* fromGross = sideButton(QStringLiteral("<<"), "netto_z_brutto");
    fromGross->setToolTip(QStringLiteral("Cena netto z ceny brutto"));
    connect(fromGross, &QPushButton::clicked, this, [this] { ui::guarded(this, [this] { netFromGross(); }); });
    row(hg, 4, QStringLiteral("Cena brutto:"), numberField("cena_b", 2), fromGross);
    QPushButton* cost = new QPushButton(QStringLiteral("&Kalkulacja pozasurowcowa"), hurt);
    cost->setObjectName(QStringLiteral("kalkulacja"));
    cost->setAutoDefault(false);
    cost->setEnabled(ui::isLent(ui::lent::kCostCalculation));
    connect(cost, &QPushButton::clicked, this, [this] {
        ui::guarded(this, [this] {
            ui::FormRequest r;
            r.caller = this;
            r.args.insert(QStringLiteral("indeks"), text(QStringLiteral("indeks")));
            ui::openLent(ui::lent::kCostCalculation, r);
        });
    });
    hg->addWidget(cost, 5, 0, 1, 2);

    auto* detal = new QGroupBox(QStringLiteral(" DETAL (SKLEPY WŁASNE): "), this);
    auto* dg = new QGridLayout(detal);
    QPushButton* margin = sideButton(QStringLiteral("<<"), "marza_detal");
    margin->setToolTip(QStringLiteral("Marża z cen brutto"));
    connect(margin, &QPushButton::clicked, this, [this] { ui::guarded(this, [this] { shopMarginFromPrices(); }); });
    row(dg, 0, QStringLiteral("Marża %:"), numberField("MARZA_S", 2, true), margin);
    QPushButton* shopGross = sideButton(QStringLiteral("<<"), "brutto_detal");
    shopGross->setToolTip(QStringLiteral("Cena detaliczna z ceny hurtowej brutto"));
    connect(shopGross, &QPushButton::clicked, this, [this] { ui::guarded(this, [this] { shopGrossFromGross(); }); });
    QLineEdit* bs = numberField("cena_bs", 2);
    row(dg, 1, QStringLiteral("Cena brutto:"), bs, shopGross);
    row(dg, 2, QStringLiteral("Cena netto:"), numberField("cena_ns", 2, false, true));
    // The shop net price is never typed: it follows the shop gross price.
    connect(bs, &QLineEdit::textChanged, this,
            [this] { setComputed("cena_ns", catalog::shopNet(number("cena_bs"), vatText())); });
    QPushButton* all = new QPushButton(QStringLiteral("Przypisz &Wszystkim"), detal);
    all->setObjectName(QStringLiteral("przypisz_wszystkim"));
    all->setAutoDefault(false);
    all->setVisible(!samePrices_);
    connect(all, &QPushButton::clicked, this, [this] { ui::guarded(this, [this] { przypiszWszystkim(); }); });
    dg->addWidget(all, 3, 0, 1, 2);

    auto* other = new QGroupBox(this);
    auto* og = new QGridLayout(other);
    QPushButton* defaults = sideButton(QStringLiteral("przypisz domyślne"), "domyslne");
    defaults->setMaximumWidth(QWIDGETSIZE_MAX);
    connect(defaults, &QPushButton::clicked, this, [this] {
        ui::guarded(this, [this] {
            edit(QStringLiteral("tks"))->setText(catalog::defaultAccounts(kind(), base::readKonfig()).tks);
        });
    });
    row(og, 0, QStringLiteral("Konto sprzedaży:"), textField("tks"));
    og->addWidget(defaults, 1, 1, Qt::AlignLeft);
    QPushButton* pic = sideButton(QStringLiteral("..."), "wybierz_zdjecie");
    pic->setToolTip(QStringLiteral("Plik zdjęcia"));
    connect(pic, &QPushButton::clicked, this, [this] { ui::guarded(this, [this] { choosePicture(); }); });
    row(og, 2, QStringLiteral("Zdjęcie:"), textField("zdjecie"), pic);
    if (ui::isLent(ui::lent::kProductPosLink)) {
        QPushButton* pos = new QPushButton(QStringLiteral("Powiązanie z systemem kasowym &Novix"), other);
        pos->setObjectName(QStringLiteral("novix"));
        pos->setAutoDefault(false);
        connect(pos, &QPushButton::clicked, this, [this] { ui::guarded(this, [this] { openPosLink(); }); });
        og->addWidget(pos, 3, 0, 1, 2);
    }

    auto* right = new QVBoxLayout;
    right->addWidget(hurt);
    right->addWidget(detal);
    right->addWidget(other);
    right->addStretch();

    auto* columns = new QHBoxLayout;
    columns->addLayout(left, 1);
    columns->addSpacing(12);
    columns->addLayout(right, 1);
    body()->addLayout(columns);
    body()->addStretch();

    QPushButton* f2 = addKeyButton(QStringLiteral("F2 - Przelicz ceny"), QKeySequence(Qt::Key_F2), [this] { przeliczCeny(); });
    keyBar()->insertWidget(0, f2);
    edit(QStringLiteral("nazwa"))->setFocus();
}

QPushButton* TForm6::button(const QString& objectName) const { return findChild<QPushButton*>(objectName); }

void TForm6::przeliczCeny() {
    catalog::Prices p;
    p.cenaZak = number("cena_zak");
    p.marza = number("marza");
    p.marzaS = number("MARZA_S");
    catalog::recalculate(p, vatText(), true);
    setComputed("cena_sp", p.cenaSp);
    setComputed("cena_b", p.cenaB);
    setComputed("cena_bs", p.cenaBs);
    setComputed("cena_ns", p.cenaNs);
}

void TForm6::netFromGross() { setComputed("cena_sp", catalog::netFromGross(number("cena_b"), vatText())); }

void TForm6::shopGrossFromGross() { setComputed("cena_bs", catalog::shopGross(number("cena_b"), number("MARZA_S"))); }

void TForm6::shopMarginFromPrices() {
    const catalog::ShopMargin m = catalog::shopMargin(number("cena_b"), number("cena_bs"));
    if (!m.value) {
        ui::warning(this, m.error);
        focusField(m.field);
        return;
    }
    setComputed("MARZA_S", *m.value);
}

void TForm6::pobierz() {
    try {
        setComputed("cena_zak", catalog::materialPrice(static_cast<qint64>(number("nr_rec")), true));
    } catch (const store::Refusal& r) {
        refuse(r.message(), r.field, r.title);
    }
}

void TForm6::przypiszWszystkim() {
    if (p_.isNew()) {
        // The product is not stored yet: its prices go to the shops with the save.
        assignAfterSave_ = true;
        return;
    }
    catalog::assignShopPrice(text("indeks"), number("cena_ns"));
}

void TForm6::collect(catalog::Product& p) const { p.set(QStringLiteral("gatunek"), confectionery_->isChecked() ? 1 : 0); }

bool TForm6::assignShopPricesOnSave() const { return samePrices_ || assignAfterSave_; }

void TForm6::assignRecipe() {
    ui::openLentChooser(ui::lent::kRecipes, this, 1, [this](const QSqlRecord& r) {
        const QString nazwa = r.value(QStringLiteral("nazwa")).toString();
        edit(QStringLiteral("nzw_rec"))->setText(nazwa);  // the recipe name has the width of nzw_rec
        setComputed("nr_rec", r.value(QStringLiteral("numer")).toDouble());
        setComputed("waga", std::round(r.value(QStringLiteral("waga")).toDouble()));
        return true;
    });
}

void TForm6::choosePicture() {
    const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("Zdjęcie wyrobu"), text("zdjecie"),
                                                      QStringLiteral("Zdjęcia (*.jpg *.jpeg *.bmp *.png *.gif)"));
    if (path.isEmpty()) return;
    const int width = fieldWidth(QStringLiteral("zdjecie"));
    if (path.size() > width) {
        refuse(QStringLiteral("Ścieżka pliku jest za długa (najwyżej %1 znaków) !!!").arg(width), QStringLiteral("zdjecie"));
        return;
    }
    edit(QStringLiteral("zdjecie"))->setText(path);
}

void TForm6::openPosLink() {
    if (!ui::question(this,
                      QStringLiteral("Przejście do wybranej opcji spowoduje zapis danych bieżącego okna !... Czy na pewno "
                                     "chcesz kontynuować ?!"),
                      QStringLiteral("Uwaga !")))
        return;
    if (!save()) return;
    const QString indeks = savedIndeks();
    accept();
    ui::FormRequest r;
    r.caller = parentWidget();
    r.args.insert(QStringLiteral("indeks"), indeks);
    ui::openLent(ui::lent::kProductPosLink, r);
}
