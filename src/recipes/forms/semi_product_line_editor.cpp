// TForma94, "Dodaj / Zmień półprodukt w specyfikacji receptury": a semi-product line.
#include "recipes/forms/semi_product_line_editor.h"

#include "recipes/forms/widgets.h"
#include "ui/fields.h"
#include "ui/lent_forms.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

using recipes::forms::columnDecimals;
using recipes::forms::columnNumberEdit;

// The line is copied into l_, and all edits work on that copy. Only a new line can pick its
// semi-product.
TForma94::TForma94(QWidget* parent, const recipes::RecipeLine& line)
    : ui::EditorForm(parent, u"Dodaj / Zmień półprodukt w specyfikacji receptury"_s), l_(line) {
    setObjectName(u"TForma94"_s);
    auto* form = new QFormLayout;
    nrSur_ = recipes::forms::valueLabel(this, "nr_sur", 80);
    nazwSur_ = recipes::forms::valueLabel(this, "nazw_sur", 320);
    jm_ = new QLabel(this);
    choose_ = new QPushButton(u"&Wybierz składnik"_s, this);
    choose_->setObjectName(u"wybierz"_s);
    choose_->setAutoDefault(false);
    choose_->setEnabled(l_.isNew());  // a stored line keeps its semi-product
    auto* numberRow = new QHBoxLayout;
    numberRow->addWidget(nrSur_);
    numberRow->addWidget(choose_);
    numberRow->addStretch();
    form->addRow(u"Numer składnika:"_s, numberRow);
    form->addRow(u"Nazwa składnika:"_s, nazwSur_);

    // The three number edits take their width and decimals from the declared "poz_rec" columns.
    ilosc_ = columnNumberEdit(this, "poz_rec", "ilosc_tmp");
    auto* q = new QHBoxLayout;
    q->addWidget(ilosc_);
    q->addWidget(jm_);
    q->addStretch();
    form->addRow(u"Ilość na recepturze:"_s, q);
    ileDod_ = columnNumberEdit(this, "poz_rec", "ile_dod");
    auto* pp = new QHBoxLayout;
    pp->addWidget(ileDod_);
    pp->addWidget(new QLabel(u"szt. - wyrobu gotowego"_s, this));
    pp->addStretch();
    form->addRow(u"powyższa ilość jest zużyciem na:"_s, pp);
    zaokragl_ = columnNumberEdit(this, "poz_rec", "zaokragl");
    form->addRow(u"Zaokrąglenie:"_s, zaokragl_);
    body()->addLayout(form);

    // A refusal puts the cursor on the choice of the semi-product or on its quantity.
    bindField(u"nr_sur"_s, choose_);
    bindField(u"ilosc_tmp"_s, ilosc_);
    connect(choose_, &QPushButton::clicked, this, [this] { ui::guarded(this, [this] { chooseSemiProduct(); }); });
    display();
    ilosc_->setFocus();
}

// Only the three number columns map to an edit. Any other name, including "nr_sur", returns
// nullptr.
QLineEdit* TForma94::field(const char* column) const {
    const QString c = QString::fromLatin1(column);
    if (c == QLatin1String("ilosc_tmp")) return ilosc_;
    if (c == QLatin1String("ile_dod")) return ileDod_;
    if (c == QLatin1String("zaokragl")) return zaokragl_;
    return nullptr;
}

// Writes l_ into the widgets. The two quantities use their column's decimals, and zaokragl is
// shown as an integer.
void TForma94::display() {
    nrSur_->setText(l_.nr_sur);
    nazwSur_->setText(l_.nazw_sur);
    jm_->setText(l_.jm_z);
    recipes::forms::showNumber(ilosc_, l_.ilosc_tmp, columnDecimals("poz_rec", "ilosc_tmp"));
    recipes::forms::showNumber(ileDod_, l_.ile_dod, columnDecimals("poz_rec", "ile_dod"));
    zaokragl_->setText(QString::number(l_.zaokragl));
}

// static_cast truncates zaokragl toward zero, so 2.7 becomes 2.
void TForma94::collect() {
    l_.ilosc_tmp = ui::numberValue(ilosc_);
    l_.ile_dod = ui::numberValue(ileDod_);
    l_.zaokragl = static_cast<int>(ui::numberValue(zaokragl_));
}

// Typed values are collected before the choice is applied, because display() rewrites every field
// from l_ afterwards. Without collect, quantities typed before choosing would be lost. The chooser
// is limited by the kind filter "P".
void TForma94::chooseSemiProduct() {
    if (!l_.isNew()) return;
    ui::openLentChooser(
        ui::lent::kProducts, this, 14,
        [this](const QSqlRecord& product) {
            collect();
            recipes::chooseSemiProduct(l_, product);
            display();
            ilosc_->setFocus();
            return true;
        },
        {{u"kind"_s, u"P"_s}});
}

// The typed values are collected first. On refusal, refuse receives the refusal's field, and the
// fields bound in the constructor let it place the cursor there. The result is then false.
bool TForma94::save() {
    collect();
    try {
        recipes::saveSemiProductLine(l_);
    } catch (const store::Refusal& r) {
        refuse(r.message(), r.field);
        return false;
    }
    return true;
}
