// TForm10, "Dodaj / Zmień pozycję w specyfikacji receptury": a raw-material or dough line.
#include "recipes/forms/line_editor.h"

#include "recipes/forms/widgets.h"
#include "recipes/rules.h"
#include "base/helpers.h"
#include "ui/fields.h"
#include "ui/lent_forms.h"

#include <QCheckBox>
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

// The shared ingredient widgets come from the "poz_rec" columns. The rest of the constructor adds
// the dough flag, the per-piece quantity, printing and grouping.
TForm10::TForm10(QWidget* parent, const recipes::RecipeLine& line)
    : ui::EditorForm(parent, u"Dodaj / Zmień pozycję w specyfikacji receptury"_s), l_(line) {
    setObjectName(u"TForm10"_s);
    const recipes::forms::IngredientFields f = recipes::forms::addIngredientFields(this, body(), "poz_rec");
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
    // A refusal puts the cursor on the choice of the ingredient or on its quantity.
    bindField(u"nr_sur"_s, choose_);
    bindField(u"ilosc_tmp"_s, iloscTmp_);

    sumuj_ = new QCheckBox(u"Dodaj do wagi ciasta"_s, this);
    sumuj_->setObjectName(u"sumuj"_s);
    body()->addWidget(sumuj_);
    // One container holds the text, the ile_dod field and the unit, so a single setVisible shows
    // or hides all three.
    perPieces_ = new QWidget(this);
    auto* pp = new QHBoxLayout(perPieces_);
    pp->setContentsMargins(0, 0, 0, 0);
    ileDod_ = columnNumberEdit(perPieces_, "poz_rec", "ile_dod");
    pp->addWidget(new QLabel(u"powyższa ilość jest zużyciem na:"_s, perPieces_));
    pp->addWidget(ileDod_);
    pp->addWidget(new QLabel(u"szt. - wyrobu gotowego"_s, perPieces_));
    pp->addStretch();
    body()->addWidget(perPieces_);
    druk_ = new QCheckBox(u"Widoczny na wydrukach"_s, this);
    druk_->setObjectName(u"druk"_s);
    body()->addWidget(druk_);
    auto* gl = new QHBoxLayout;
    grupa_ = recipes::forms::columnTextEdit(this, "poz_rec", "grupa");
    auto* gLabel = new QLabel(u"Grupuj według:"_s, this);
    gLabel->setBuddy(grupa_);
    gl->addWidget(gLabel);
    gl->addWidget(grupa_, 1);
    body()->addLayout(gl);

    for (QLineEdit* e : {jmP_, jmZ_, ileJm_, zaokragl_, iloscTmp_})
        connect(e, &QLineEdit::textEdited, this, [this] { recompute(); });
    connect(choose_, &QPushButton::clicked, this, [this] { ui::guarded(this, [this] { chooseIngredient(); }); });
    // Clearing "Dodaj do wagi ciasta" makes the line a per-piece line for 100 pieces.
    connect(sumuj_, &QCheckBox::toggled, this, [this](bool on) {
        // Checking the box only hides the per-piece row. ileDod_ keeps its text, and collect still
        // reads it into ile_dod.
        perPieces_->setVisible(!on);
        if (!on) recipes::forms::showNumber(ileDod_, 100, columnDecimals("poz_rec", "ile_dod"));
    });
    display();
    iloscTmp_->setFocus();
}

// Like TForma89::field, but ileDod_ and grupa_ can also be found.
QLineEdit* TForm10::field(const char* column) const {
    const QString c = QString::fromLatin1(column);
    for (QLineEdit* e : {jmP_, jmZ_, ileJm_, zaokragl_, iloscTmp_, ileDod_, grupa_})
        if (e->objectName() == c) return e;
    return nullptr;
}

void TForm10::display() {
    nrSur_->setText(l_.nr_sur);
    nazwSur_->setText(l_.nazw_sur);
    jmP_->setText(l_.jm_p);
    jmZ_->setText(l_.jm_z);
    recipes::forms::showNumber(ileJm_, l_.ile_jm, columnDecimals("poz_rec", "ile_jm"));
    zaokragl_->setText(QString::number(l_.zaokragl));
    recipes::forms::showNumber(iloscTmp_, l_.ilosc_tmp, columnDecimals("poz_rec", "ilosc_tmp"));
    {
        // The blocker keeps toggled from firing while the stored flag is shown. Without it, a line
        // with sumuj false would have ile_dod replaced by 100. The visibility is therefore set by
        // hand on the next line.
        const QSignalBlocker block(sumuj_);
        sumuj_->setChecked(l_.sumuj);
    }
    perPieces_->setVisible(!l_.sumuj);
    recipes::forms::showNumber(ileDod_, l_.ile_dod, columnDecimals("poz_rec", "ile_dod"));
    // Printing is on when the trimmed flag equals "x" in either case, for example " X".
    druk_->setChecked(l_.druk.trimmed().compare(u"x"_s, Qt::CaseInsensitive) == 0);
    grupa_->setText(l_.grupa);
    recompute();
}

void TForm10::collect() {
    l_.jm_p = jmP_->text().trimmed();
    l_.jm_z = jmZ_->text().trimmed();
    l_.ile_jm = ui::numberValue(ileJm_);
    l_.zaokragl = static_cast<int>(ui::numberValue(zaokragl_));
    l_.ilosc_tmp = ui::numberValue(iloscTmp_);
    l_.sumuj = sumuj_->isChecked();
    l_.ile_dod = ui::numberValue(ileDod_);
    // Written back as "x" or an empty string, whatever case was stored before.
    l_.druk = druk_->isChecked() ? u"x"_s : QString();
    l_.grupa = grupa_->text();
}

void TForm10::recompute() {
    // While the user types, a quantity that is not a number yet shows nothing new; F6 refuses it.
    try {
        collect();
    } catch (const store::Refusal&) {
        return;
    }
    // Unlike TForma89, ile_jm is passed as it is, including 0.
    ilosc_->setText(base::formatFixed(recipes::lineQuantity(l_.ilosc_tmp, l_.ile_jm, l_.zaokragl), std::max(l_.zaokragl, 0)));
    // Only jm_z is shown as the unit, even when it is empty.
    iloscJm_->setText(l_.jm_z);
}

void TForm10::chooseIngredient() {
    // Mode 1 with kind "S" lists raw materials. There is no new-line guard here, so a stored line
    // can change its product.
    ui::openLentChooser(
        ui::lent::kProducts, this, 1,
        [this](const QSqlRecord& product) {
            // Typed values are gathered first, so recipes::chooseIngredient works on the current
            // screen state before display shows the result.
            collect();
            recipes::chooseIngredient(l_, product);
            display();
            iloscTmp_->setFocus();
            return true;
        },
        {{u"kind"_s, u"S"_s}});
}

bool TForm10::save() {
    collect();
    try {
        // Refusals from saveLine go to refuse with their field, which is bound to the choose
        // button or the quantity edit.
        recipes::saveLine(l_);
    } catch (const store::Refusal& r) {
        refuse(r.message(), r.field);
        return false;
    }
    return true;
}
