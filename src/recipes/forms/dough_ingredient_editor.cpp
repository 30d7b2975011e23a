// TForma89, "Dodaj / Edytuj składnik ciasta": one ingredient of a dough.
#include "recipes/forms/dough_ingredient_editor.h"

#include "recipes/forms/widgets.h"
#include "recipes/printouts.h"
#include "recipes/recipes.h"
#include "recipes/rules.h"
#include "base/helpers.h"
#include "ui/fields.h"
#include "ui/lent_forms.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>

using namespace Qt::StringLiterals;

using recipes::forms::columnDecimals;
using recipes::forms::columnNumberEdit;

// Copies the line into l_, which every later step reads and updates; the editor never reads the
// store itself.
TForma89::TForma89(QWidget* parent, const recipes::DoughLine& line)
    : ui::EditorForm(parent, u"Dodaj / Edytuj składnik ciasta"_s), l_(line) {
    setObjectName(u"TForma89"_s);
    // The shared ingredient widgets are built against the "poz_rec_c" columns, so their decimals
    // follow that table. The returned pointers are kept as members because display, collect and
    // recompute use them.
    const recipes::forms::IngredientFields f = recipes::forms::addIngredientFields(this, body(), "poz_rec_c");
    nrSur_ = f.nrSur;
    nazwSur_ = f.nazwSur;
    choose_ = f.choose;
    jmP_ = f.jmP;
    jmZ_ = f.jmZ;
    ileJm_ = f.ileJm;
    zaokragl_ = f.zaokragl;
    iloscTmp_ = f.iloscTmp;
    ilosc_ = f.ilosc;
    iloscJm_ = f.iloscJm;
    choose_->setEnabled(l_.isNew());  // a stored ingredient keeps its product
    // A refusal puts the cursor on the choice of the ingredient or on its quantity.
    bindField(u"nr_sur"_s, choose_);
    bindField(u"ilosc_tmp"_s, iloscTmp_);

    // textEdited fires only on the user's typing, not on setText, so display has to call recompute
    // itself after filling the fields.
    for (QLineEdit* e : {jmP_, jmZ_, ileJm_, zaokragl_, iloscTmp_})
        connect(e, &QLineEdit::textEdited, this, [this] { recompute(); });
    connect(choose_, &QPushButton::clicked, this, [this] { ui::guarded(this, [this] { chooseIngredient(); }); });
    display();
    iloscTmp_->setFocus();
}

// Looks a field up by the column name set as its objectName. It returns nullptr for any column
// outside these five edits, for example "ilosc", which is a label.
QLineEdit* TForma89::field(const char* column) const {
    const QString c = QString::fromLatin1(column);
    for (QLineEdit* e : {jmP_, jmZ_, ileJm_, zaokragl_, iloscTmp_})
        if (e->objectName() == c) return e;
    return nullptr;
}

void TForma89::display() {
    nrSur_->setText(l_.nr_sur);
    nazwSur_->setText(l_.nazw_sur);
    jmP_->setText(l_.jm_p);
    jmZ_->setText(l_.jm_z);
    // Decimals come from the column definition. The same column is used in display and, through
    // numberValue, in collect.
    recipes::forms::showNumber(ileJm_, l_.ile_jm, columnDecimals("poz_rec_c", "ile_jm"));
    zaokragl_->setText(QString::number(l_.zaokragl));
    recipes::forms::showNumber(iloscTmp_, l_.ilosc_tmp, columnDecimals("poz_rec_c", "ilosc_tmp"));
    recompute();
}

void TForma89::collect() {
    l_.jm_p = jmP_->text().trimmed();
    l_.jm_z = jmZ_->text().trimmed();
    l_.ile_jm = ui::numberValue(ileJm_);
    l_.zaokragl = static_cast<int>(ui::numberValue(zaokragl_));
    l_.ilosc_tmp = ui::numberValue(iloscTmp_);
}

void TForma89::recompute() {
    // While the user types, a quantity that is not a number yet shows nothing new; F6 refuses it.
    try {
        // collect rewrites l_ from every field, so a half-typed number stops the preview here
        // instead of updating it.
        collect();
    } catch (const store::Refusal&) {
        return;
    }
    // A zero factor is passed as 1. For example, ilosc_tmp 2.5 with ile_jm 0 is computed with
    // factor 1.0. TForm10 instead passes ile_jm as it is.
    const double factor = l_.ile_jm == 0 ? 1.0 : l_.ile_jm;
    // A negative rounding gives 0 decimals on screen. For example, zaokragl -1 shows no decimals,
    // while lineQuantity still receives -1.
    ilosc_->setText(base::formatFixed(recipes::lineQuantity(l_.ilosc_tmp, factor, l_.zaokragl), std::max(l_.zaokragl, 0)));
    // The unit shown is jm_z, or jm_p when jm_z is empty.
    iloscJm_->setText(l_.jm_z.isEmpty() ? l_.jm_p : l_.jm_z);
}

void TForma89::chooseIngredient() {
    // A stored ingredient keeps its product, matching the disabled button.
    if (!l_.isNew()) return;
    // Mode 13 opens the product chooser, filtered to kind "P" for a semi-product line and "S"
    // otherwise.
    ui::openLentChooser(
        ui::lent::kProducts, this, 13,
        [this](const QSqlRecord& product) {
            // What the user typed is gathered before chooseDoughIngredient fills l_ from the
            // product, and display then shows the merged result.
            collect();
            recipes::chooseDoughIngredient(l_, product);
            display();
            iloscTmp_->setFocus();
            return true;
        },
        {{u"kind"_s, l_.polprodukt ? u"P"_s : u"S"_s}});
}

bool TForma89::save() {
    collect();
    try {
        // A refusal's field name was mapped by bindField to the choose button or the quantity
        // edit, so refuse can put the cursor there.
        recipes::saveDoughLine(l_);
    } catch (const store::Refusal& r) {
        refuse(r.message(), r.field);
        return false;
    }
    return true;
}
