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

using recipes::forms::columnDecimals;
using recipes::forms::columnNumberEdit;

TForma94::TForma94(QWidget* parent, const recipes::RecipeLine& line)
    : ui::EditorForm(parent, QStringLiteral("Dodaj / Zmień półprodukt w specyfikacji receptury")), l_(line) {
    setObjectName(QStringLiteral("TForma94"));
    auto* form = new QFormLayout;
    nrSur_ = recipes::forms::valueLabel(this, "nr_sur", 80);
    nazwSur_ = recipes::forms::valueLabel(this, "nazw_sur", 320);
    jm_ = new QLabel(this);
    choose_ = new QPushButton(QStringLiteral("&Wybierz składnik"), this);
    choose_->setObjectName(QStringLiteral("wybierz"));
    choose_->setAutoDefault(false);
    choose_->setEnabled(l_.isNew());  // a stored line keeps its semi-product
    auto* numberRow = new QHBoxLayout;
    numberRow->addWidget(nrSur_);
    numberRow->addWidget(choose_);
    numberRow->addStretch();
    form->addRow(QStringLiteral("Numer składnika:"), numberRow);
    form->addRow(QStringLiteral("Nazwa składnika:"), nazwSur_);

    ilosc_ = columnNumberEdit(this, "poz_rec", "ilosc_tmp");
    auto* q = new QHBoxLayout;
    q->addWidget(ilosc_);
    q->addWidget(jm_);
    q->addStretch();
    form->addRow(QStringLiteral("Ilość na recepturze:"), q);
    ileDod_ = columnNumberEdit(this, "poz_rec", "ile_dod");
    auto* pp = new QHBoxLayout;
    pp->addWidget(ileDod_);
    pp->addWidget(new QLabel(QStringLiteral("szt. - wyrobu gotowego"), this));
    pp->addStretch();
    form->addRow(QStringLiteral("powyższa ilość jest zużyciem na:"), pp);
    zaokragl_ = columnNumberEdit(this, "poz_rec", "zaokragl");
    form->addRow(QStringLiteral("Zaokrąglenie:"), zaokragl_);
    body()->addLayout(form);

    // A refusal puts the cursor on the choice of the semi-product or on its quantity.
    bindField(QStringLiteral("nr_sur"), choose_);
    bindField(QStringLiteral("ilosc_tmp"), ilosc_);
    connect(choose_, &QPushButton::clicked, this, [this] { ui::guarded(this, [this] { chooseSemiProduct(); }); });
    display();
    ilosc_->setFocus();
}

QLineEdit* TForma94::field(const char* column) const {
    const QString c = QString::fromLatin1(column);
    if (c == QLatin1String("ilosc_tmp")) return ilosc_;
    if (c == QLatin1String("ile_dod")) return ileDod_;
    if (c == QLatin1String("zaokragl")) return zaokragl_;
    return nullptr;
}

void TForma94::display() {
    nrSur_->setText(l_.nr_sur);
    nazwSur_->setText(l_.nazw_sur);
    jm_->setText(l_.jm_z);
    recipes::forms::showNumber(ilosc_, l_.ilosc_tmp, columnDecimals("poz_rec", "ilosc_tmp"));
    recipes::forms::showNumber(ileDod_, l_.ile_dod, columnDecimals("poz_rec", "ile_dod"));
    zaokragl_->setText(QString::number(l_.zaokragl));
}

void TForma94::collect() {
    l_.ilosc_tmp = ui::numberValue(ilosc_);
    l_.ile_dod = ui::numberValue(ileDod_);
    l_.zaokragl = static_cast<int>(ui::numberValue(zaokragl_));
}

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
        {{QStringLiteral("kind"), QStringLiteral("P")}});
}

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
