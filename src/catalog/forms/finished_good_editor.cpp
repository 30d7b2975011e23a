// TForm6: the editor of a finished good (G) with its recipe, wholesale and own-shop prices.
#include "catalog/forms/finished_good_editor.h"

#include "catalog/prices.h"
#include "ui/fields.h"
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

using namespace Qt::StringLiterals;

namespace {

// Puts a field and its unit label in one row with no margins, so they fill a single grid cell. The
// cell then holds the wrapper, not the edit, which is why the callers set the row label's buddy to
// the edit itself afterwards.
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

// samePrices_ comes from the configuration flag cenyp, read once when the editor is built. It
// decides whether "Przypisz Wszystkim" is shown and whether shop prices go out on save.
TForm6::TForm6(QWidget* parent, const catalog::Product& p) : catalog::ProductEditor(parent, p) {
    setObjectName(u"TForm6"_s);
    samePrices_ = base::readKonfig().flag(u"cenyp"_s);

    // Left: the common fields, units, the recipe and the kind of production.
    auto* left = new QVBoxLayout;
    left->addWidget(commonFields());
    left->addWidget(unitBox(true));

    auto* recipe = new QGroupBox(u" RECEPTURA: "_s, this);
    recipe->setObjectName(u"receptura"_s);
    auto* rg = new QGridLayout(recipe);
    row(rg, 0, u"Waga:"_s, withUnit(recipe, numberField("waga", 0), u"gr"_s));
    // The label in cell (0,0) would otherwise point at the wrapper widget, so its shortcut is
    // redirected to the waga edit.
    if (auto* l = qobject_cast<QLabel*>(rg->itemAtPosition(0, 0)->widget())) l->setBuddy(edit(u"waga"_s));
    row(rg, 1, u"Nr receptury:"_s, numberField("nr_rec", 0, false, true));
    row(rg, 2, u"Nazwa receptury:"_s, textField("nzw_rec", true));
    QPushButton* assign = sideButton(u"Przypisz &Recepturę"_s, "przypisz_recepture");
    assign->setMaximumWidth(QWIDGETSIZE_MAX);
    // A recipe can be assigned only while the recipes subsystem is lent.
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
    // What the food label says beside the recipe: storage and the net quantity (0: one piece's weight).
    row(rg, 6, u"Przechowywanie:"_s, textField("przechow"));
    row(rg, 7, u"Masa netto:"_s, withUnit(recipe, numberField("netto", 0), u"g"_s));
    if (auto* l = qobject_cast<QLabel*>(rg->itemAtPosition(7, 0)->widget())) l->setBuddy(edit(u"netto"_s));
    left->addWidget(recipe);
    left->addStretch();

    // Right: wholesale and own-shop prices.
    auto* hurt = new QGroupBox(u" HURT: "_s, this);
    auto* hg = new QGridLayout(hurt);
    auto* perUnit = new QLabel(hurt);
    perUnit->setObjectName(u"ceny_za"_s);
    // The caption follows jm_z as it is typed. It is also shown once now, so it is right before
    // any edit.
    const auto showUnit = [this, perUnit] { perUnit->setText(u"Ceny za: "_s + text("jm_z")); };
    connect(edit(u"jm_z"_s), &QLineEdit::textChanged, this, showUnit);
    showUnit();
    hg->addWidget(perUnit, 0, 0, 1, 2);
    QPushButton* pob = sideButton(u"&Pobierz"_s, "pobierz");
    connect(pob, &QPushButton::clicked, this, [this] { ui::guarded(this, [this] { pobierz(); }); });
    row(hg, 1, u"Cena materiałowa:"_s, numberField("cena_zak", 2), pob);
    row(hg, 2, u"Marża %:"_s, numberField("marza", 2, true));
    row(hg, 3, u"Cena netto:"_s, numberField("cena_sp", 2));
    QPushButton* fromGross = sideButton(u"<<"_s, "netto_z_brutto");
    fromGross->setToolTip(u"Cena netto z ceny brutto"_s);
    connect(fromGross, &QPushButton::clicked, this, [this] { ui::guarded(this, [this] { netFromGross(); }); });
    row(hg, 4, u"Cena brutto:"_s, numberField("cena_b", 2), fromGross);
    QPushButton* cost = new QPushButton(u"&Kalkulacja pozasurowcowa"_s, hurt);
    cost->setObjectName(u"kalkulacja"_s);
    cost->setAutoDefault(false);
    // The cost calculation is available only while it is lent.
    cost->setEnabled(ui::isLent(ui::lent::kCostCalculation));
    connect(cost, &QPushButton::clicked, this, [this] {
        ui::guarded(this, [this] {
            ui::FormRequest r;
            r.caller = this;
            // The calculation starts from what the editor holds now, saved or not, and hands its
            // figures back into the editor's fields.
            r.args.insert(u"indeks"_s, text(u"indeks"_s));
            r.args.insert(u"tkod"_s, text(u"tkod"_s));
            r.args.insert(u"nazwa"_s, text(u"nazwa"_s));
            r.args.insert(u"cena_zak"_s, number("cena_zak"));
            // ilek1h and km are taken from the product record, not from fields.
            // takeCostCalculation writes the returned figures back into that record.
            r.args.insert(u"ilek1h"_s, p_.value(u"ilek1h"_s).toDouble());
            r.args.insert(u"km"_s, p_.value(u"km"_s).toDouble());
            // Costs edited in an earlier run but not saved yet are sent back in, so a second run
            // continues from them.
            if (!pendingCosts_.isNull()) r.args.insert(u"koszty"_s, pendingCosts_);
            r.onDone = [this](const QVariant& result) { takeCostCalculation(result.toMap()); };
            ui::openLent(ui::lent::kCostCalculation, r);
        });
    });
    hg->addWidget(cost, 5, 0, 1, 2);

    auto* detal = new QGroupBox(u" DETAL (SKLEPY WŁASNE): "_s, this);
    auto* dg = new QGridLayout(detal);
    QPushButton* margin = sideButton(u"<<"_s, "marza_detal");
    margin->setToolTip(u"Marża z cen brutto"_s);
    connect(margin, &QPushButton::clicked, this, [this] { ui::guarded(this, [this] { shopMarginFromPrices(); }); });
    row(dg, 0, u"Marża %:"_s, numberField("MARZA_S", 2, true), margin);
    QPushButton* shopGross = sideButton(u"<<"_s, "brutto_detal");
    shopGross->setToolTip(u"Cena detaliczna z ceny hurtowej brutto"_s);
    connect(shopGross, &QPushButton::clicked, this, [this] { ui::guarded(this, [this] { shopGrossFromGross(); }); });
    QLineEdit* bs = numberField("cena_bs", 2);
    row(dg, 1, u"Cena brutto:"_s, bs, shopGross);
    row(dg, 2, u"Cena netto:"_s, numberField("cena_ns", 2, false, true));
    // The shop net price is never typed: it follows the shop gross price.
    connect(bs, &QLineEdit::textChanged, this,
            [this] { setComputed("cena_ns", catalog::shopNet(ui::numberSoFar(edit(u"cena_bs"_s)), vatText())); });
    QPushButton* all = new QPushButton(u"Przypisz &Wszystkim"_s, detal);
    all->setObjectName(u"przypisz_wszystkim"_s);
    all->setAutoDefault(false);
    // When cenyp is on, every save assigns the shop prices anyway (assignShopPricesOnSave), so the
    // button is hidden.
    all->setVisible(!samePrices_);
    connect(all, &QPushButton::clicked, this, [this] { ui::guarded(this, [this] { przypiszWszystkim(); }); });
    dg->addWidget(all, 3, 0, 1, 2);

    auto* other = new QGroupBox(this);
    auto* og = new QGridLayout(other);
    QPushButton* defaults = sideButton(u"przypisz domyślne"_s, "domyslne");
    defaults->setMaximumWidth(QWIDGETSIZE_MAX);
    connect(defaults, &QPushButton::clicked, this, [this] {
        ui::guarded(this, [this] {
            // Only the sales account is filled in, from the defaults for this product's kind and
            // the current configuration.
            edit(u"tks"_s)->setText(catalog::defaultAccounts(kind(), base::readKonfig()).tks);
        });
    });
    row(og, 0, u"Konto sprzedaży:"_s, textField("tks"));
    og->addWidget(defaults, 1, 1, Qt::AlignLeft);
    QPushButton* pic = sideButton(u"..."_s, "wybierz_zdjecie");
    pic->setToolTip(u"Plik zdjęcia"_s);
    connect(pic, &QPushButton::clicked, this, [this] { ui::guarded(this, [this] { choosePicture(); }); });
    row(og, 2, u"Zdjęcie:"_s, textField("zdjecie"), pic);
    // The POS link button exists only while that form is lent.
    if (ui::isLent(ui::lent::kProductPosLink)) {
        QPushButton* pos = new QPushButton(u"Powiązanie z systemem kasowym &Novix"_s, other);
        pos->setObjectName(u"novix"_s);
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

    // F2 is placed first in the key bar.
    QPushButton* f2 = addKeyButton(u"F2 - Przelicz ceny"_s, QKeySequence(Qt::Key_F2), [this] { przeliczCeny(); });
    keyBar()->insertWidget(0, f2);
    edit(u"nazwa"_s)->setFocus();
}

// Looks the button up among all children by its object name. Returns nullptr when no button has
// that name.
QPushButton* TForm6::button(const QString& objectName) const { return findChild<QPushButton*>(objectName); }

// Only the material price, the margin and the shop margin are read. recalculate derives the net,
// gross, shop gross and shop net prices, and these overwrite any gross prices typed before.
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

void TForm6::takeCostCalculation(const QVariantMap& result) {
    // The costs edited in the calculation are stored with the product, not before.
    if (result.contains(u"koszty"_s)) pendingCosts_ = result.value(u"koszty"_s);
    // saveWith_ is replaced only when the result carries a ui::SaveWith value.
    if (result.value(u"zapisz"_s).canConvert<ui::SaveWith>()) saveWith_ = result.value(u"zapisz"_s).value<ui::SaveWith>();
    for (const char* c : {"ilek1h", "kpr", "kr", "km", "kcj"}) {
        const QString column = QString::fromLatin1(c);
        p_.set(column, result.value(column).toDouble());
    }
    setComputed("marza", result.value(u"marza"_s).toDouble());
    // With a material price above 0, the whole price chain is derived again from it and the new
    // margin.
    if (number("cena_zak") > 0) {
        przeliczCeny();
        return;
    }
    // Without a material price, the returned net price is kept. For example, with cena_zak 0 and
    // cena_sp 10 in the result: cena_sp stays 10, cena_b becomes its gross at the product's VAT,
    // cena_bs comes from that with MARZA_S, and cena_ns is cena_bs's net.
    catalog::Prices p;
    p.cenaSp = result.value(u"cena_sp"_s).toDouble();
    p.marzaS = number("MARZA_S");
    p.cenaB = catalog::grossFromNet(p.cenaSp, vatText());
    p.cenaBs = catalog::shopGross(p.cenaB, p.marzaS);
    p.cenaNs = catalog::shopNet(p.cenaBs, vatText());
    setComputed("cena_sp", p.cenaSp);
    setComputed("cena_b", p.cenaB);
    setComputed("cena_bs", p.cenaBs);
    setComputed("cena_ns", p.cenaNs);
}

// The net price from the typed gross price at the product's VAT.
void TForm6::netFromGross() { setComputed("cena_sp", catalog::netFromGross(number("cena_b"), vatText())); }

// The shop gross price from the wholesale gross price and the shop margin.
void TForm6::shopGrossFromGross() { setComputed("cena_bs", catalog::shopGross(number("cena_b"), number("MARZA_S"))); }

// shopMargin gives either a value or an error with the field to blame. On an error the warning is
// shown, the cursor goes to that field, and MARZA_S is left as it was.
void TForm6::shopMarginFromPrices() {
    const catalog::ShopMargin m = catalog::shopMargin(number("cena_b"), number("cena_bs"));
    if (!m.value) {
        ui::warning(this, m.error);
        focusField(m.field);
        return;
    }
    setComputed("MARZA_S", *m.value);
}

// The recipe number is taken as a whole number. On a Refusal its message is shown and cena_zak is
// left unchanged.
void TForm6::pobierz() {
    try {
        setComputed("cena_zak", catalog::materialPrice(static_cast<qint64>(number("nr_rec")), true));
    } catch (const store::Refusal& r) {
        refuse(r.message(), r.field, r.title);
    }
}

// For a product not stored yet, this only sets a flag that assignShopPricesOnSave reports at save
// time. For a stored product, cena_ns is assigned at once under the index in the field.
void TForm6::przypiszWszystkim() {
    if (p_.isNew()) {
        // The product is not stored yet: its prices go to the shops with the save.
        assignAfterSave_ = true;
        return;
    }
    catalog::assignShopPrice(text("indeks"), number("cena_ns"));
}

// The only column this editor adds itself: gatunek, 1 for confectionery and 0 for bakery.
void TForm6::collect(catalog::Product& p) const { p.set(u"gatunek"_s, confectionery_->isChecked() ? 1 : 0); }

// True when the configuration asks for it or when "Przypisz Wszystkim" was clicked on a product
// not saved yet.
bool TForm6::assignShopPricesOnSave() const { return samePrices_ || assignAfterSave_; }

// The recipe chooser runs in mode 1 and always accepts the pick. It fills the name, the number and
// the weight rounded to whole grams, e.g. 512.6 becomes 513.
void TForm6::assignRecipe() {
    ui::openLentChooser(ui::lent::kRecipes, this, 1, [this](const QSqlRecord& r) {
        const QString nazwa = r.value(u"nazwa"_s).toString();
        edit(u"nzw_rec"_s)->setText(nazwa);  // the recipe name has the width of nzw_rec
        setComputed("nr_rec", r.value(u"numer"_s).toDouble());
        setComputed("waga", std::round(r.value(u"waga"_s).toDouble()));
        return true;
    });
}

// The dialog starts at the current path, and cancelling leaves the field as it was. A path longer
// than the column width is refused, not cut: with a width of 60, a 75-character path is rejected.
void TForm6::choosePicture() {
    const QString path = QFileDialog::getOpenFileName(this, u"Zdjęcie wyrobu"_s, text("zdjecie"),
                                                      u"Zdjęcia (*.jpg *.jpeg *.bmp *.png *.gif)"_s);
    if (path.isEmpty()) return;
    const int width = fieldWidth(u"zdjecie"_s);
    if (path.size() > width) {
        refuse(u"Ścieżka pliku jest za długa (najwyżej %1 znaków) !!!"_s.arg(width), u"zdjecie"_s);
        return;
    }
    edit(u"zdjecie"_s)->setText(path);
}

// Asks first, because the current data is saved before going on. A failed save stops here. The
// saved index is read before accept() closes the editor, and the POS form gets the editor's parent
// as its caller.
void TForm6::openPosLink() {
    if (!ui::question(this,
                      u"Przejście do wybranej opcji spowoduje zapis danych bieżącego okna !... Czy na pewno "
                                     "chcesz kontynuować ?!"_s,
                      u"Uwaga !"_s))
        return;
    if (!save()) return;
    const QString indeks = savedIndeks();
    accept();
    ui::FormRequest r;
    r.caller = parentWidget();
    r.args.insert(u"indeks"_s, indeks);
    ui::openLent(ui::lent::kProductPosLink, r);
}
