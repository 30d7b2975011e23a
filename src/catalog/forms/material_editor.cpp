// TForm85: the editor of a raw material or material (S), a packaging (O) or goods for resale (T).
#include "catalog/forms/material_editor.h"

#include "catalog/forms/food_data_tab.h"
#include "catalog/prices.h"
#include "store/transaction.h"
#include "ui/fields.h"
#include "ui/messages.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

// Only kind S counts as raw here, and only it gets the dosing group and the recipe update button.
// Kinds S and T put the two columns on a first tab beside the food data tab. Every other kind adds
// the columns straight to the body.
TForm85::TForm85(QWidget* parent, const catalog::Product& p) : catalog::ProductEditor(parent, p) {
    setObjectName(u"TForm85"_s);
    const bool raw = kind() == QLatin1Char('S');

    auto* left = new QVBoxLayout;
    left->addWidget(commonFields());
    left->addWidget(unitBox(false));
    left->addStretch();

    auto* prices = new QGroupBox(u" CENY: "_s, this);
    auto* pg = new QGridLayout(prices);
    // The purchase and selling prices show at least two decimals, and only the margin accepts a
    // negative number.
    QLineEdit* zak = numberField("cena_zak", 2);
    QLineEdit* marza = numberField("marza", 2, true);
    QLineEdit* sp = numberField("cena_sp", 2);
    row(pg, 0, u"Cena zakupu:"_s, zak);
    row(pg, 1, u"Marża %:"_s, marza);
    row(pg, 2, u"Cena sprzedaży:"_s, sp);
    // The selling price follows the purchase price and the margin as they are typed.
    connect(zak, &QLineEdit::textEdited, this, [this] { recomputeNet(); });
    // textEdited fires only on typing, not on setText, so values put in by code do not recompute
    // the selling price.
    connect(marza, &QLineEdit::textEdited, this, [this] { recomputeNet(); });

    auto* accounts = new QGroupBox(u" KONTA KSIĘGOWE: "_s, this);
    auto* ag = new QGridLayout(accounts);
    row(ag, 0, u"Konto sprzedaży:"_s, textField("tks"));
    row(ag, 1, u"Konto zakupu:"_s, textField("tkz"));
    defaults_ = new QPushButton(u"przypisz domyślnie"_s, accounts);
    defaults_->setObjectName(u"domyslne"_s);
    defaults_->setAutoDefault(false);
    ag->addWidget(defaults_, 2, 1, Qt::AlignLeft);
    connect(defaults_, &QPushButton::clicked, this, [this] { ui::guarded(this, [this] { setDefaultAccounts(); }); });

    auto* right = new QVBoxLayout;
    right->addWidget(prices);
    right->addWidget(accounts);
    if (raw) {
        auto* dosing = new QGroupBox(u"Komunikator:"_s, this);
        auto* dg = new QGridLayout(dosing);
        row(dg, 0, u"Stacja dozująca nr:"_s, numberField("stacja1"));
        row(dg, 1, u"Podstacja dozująca nr:"_s, numberField("stacja2"));
        auto* tol = new QWidget(dosing);
        auto* tl = new QHBoxLayout(tol);
        tl->setContentsMargins(0, 0, 0, 0);
        tl->addWidget(numberField("tol_doz"));
        tl->addWidget(new QLabel(u"%"_s, tol));
        tl->addStretch();
        row(dg, 2, u"Tolerancja dozowania:"_s, tol);
        // row() made the label's buddy the container widget tol. Here the buddy is pointed at the
        // tol_doz edit inside it, so the label's shortcut lands in the edit.
        if (auto* l = qobject_cast<QLabel*>(dg->itemAtPosition(2, 0)->widget())) l->setBuddy(edit(u"tol_doz"_s));
        right->addWidget(dosing);
        updateRecipes_ = new QPushButton(u"&Uaktualnij receptury"_s, this);
        updateRecipes_->setObjectName(u"uaktualnij"_s);
        updateRecipes_->setAutoDefault(false);
        connect(updateRecipes_, &QPushButton::clicked, this, [this] { ui::guarded(this, [this] { updateRecipes(); }); });
        right->addWidget(updateRecipes_);
    }
    right->addStretch();

    auto* columns = new QHBoxLayout;
    // The left column gets three parts of the spare width to the right column's two.
    columns->addLayout(left, 3);
    columns->addSpacing(12);
    columns->addLayout(right, 2);
    // Raw materials and goods bought in carry their food data on a tab of its own.
    if (raw || kind() == QLatin1Char('T')) {
        tabs_ = new QTabWidget(this);
        auto* main = new QWidget(tabs_);
        // The columns layout was made without a parent and goes into either the first tab or the
        // body, never both.
        main->setLayout(columns);
        tabs_->addTab(main, u"Dane podstawowe"_s);
        food_ = new catalog::FoodDataTab(tabs_, p.text(u"indeks"_s));
        tabs_->addTab(food_, u"Etykieta (skład, alergeny)"_s);
        body()->addWidget(tabs_);
    } else {
        body()->addLayout(columns);
        body()->addStretch();
    }
    edit(u"nazwa"_s)->setFocus();
}

// The food data is read and checked before anything is written, so a bad food field stops the
// whole save. saveFood_ is reset on every call so that an earlier pass cannot make saveRow write
// food data the tab no longer holds.
bool TForm85::save() {
    saveFood_ = false;
    if (food_ && food_->hasData()) {
        try {
            foodToSave_ = food_->current();
            // The check's refusal is thrown so that it takes the same path as a refusal from
            // reading the fields.
            if (std::optional<store::Refusal> r = catalog::checkFoodData(foodToSave_)) throw *r;
        } catch (const store::Refusal& r) {
            tabs_->setCurrentWidget(food_);
            QWidget* w = food_->fieldOf(r.field);
            // A field with no column mapping is looked up by object name instead.
            if (!w) w = food_->findChild<QWidget*>(r.field);
            // The field is passed empty because the cursor is placed on the food tab's widget
            // below.
            refuse(r.message(), QString(), r.title);
            if (w) w->setFocus(Qt::OtherFocusReason);
            return false;
        }
        saveFood_ = true;
    }
    return ProductEditor::save();
}

// ProductEditor::save calls this inside its own transaction. The food data takes its indeks from
// the value saveProduct returns, so the row must be written first.
QString TForm85::saveRow(catalog::Product& p) {
    // The row and its food data are written together or not at all.
    store::Transaction tx;
    const QString indeks = catalog::saveProduct(p, false);
    if (saveFood_) {
        foodToSave_.indeks = indeks;
        catalog::saveFoodData(foodToSave_);
    }
    tx.commit();
    return indeks;
}

// Uses the numbers as typed so far in both fields. The result is written into cena_sp as a
// computed value.
void TForm85::recomputeNet() { setComputed("cena_sp", catalog::netFromMargin(ui::numberSoFar(edit(u"cena_zak"_s)), ui::numberSoFar(edit(u"marza"_s)))); }

void TForm85::setDefaultAccounts() {
    // The accounts depend on the product kind and the stored configuration, and they overwrite
    // whatever was typed in tks and tkz.
    const catalog::Accounts a = catalog::defaultAccounts(kind(), base::readKonfig());
    edit(u"tks"_s)->setText(a.tks);
    edit(u"tkz"_s)->setText(a.tkz);
}

void TForm85::updateRecipes() {
    try {
        // Sends the values as the fields hold them now, saved or not. The success message only
        // shows when no refusal came back.
        catalog::updateRecipesFromMaterial(current());
    } catch (const store::Refusal& r) {
        refuse(r.message(), r.field, r.title);
        return;
    }
    ui::info(this, QString::fromUtf8(catalog::kMsgRecepturyUaktualnione));
}
