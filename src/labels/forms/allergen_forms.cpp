// TfAlergeny: allergen sheets for the shops and the products with a chosen allergen.
#include "labels/forms/allergen_forms.h"

#include "catalog/food_data.h"
#include "labels/allergen_sheet.h"
#include "ui/report_preview.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>

using namespace Qt::StringLiterals;

namespace labels {

TfAlergeny::TfAlergeny(Mode mode, QWidget* parent)
    : ui::Form(parent, mode == Mode::ShopSheet ? u"Karta alergenów dla sklepów"_s : u"Wyroby zawierające alergen"_s),
      mode_(mode) {
    setObjectName(u"TfAlergeny"_s);
    choice_ = new QComboBox(this);
    choice_->setObjectName(u"wybor"_s);
    if (mode == Mode::ShopSheet) {
        // Data 0 is the all-goods choice that goodsOfShop and allergenSheetHtml treat specially.
        choice_->addItem(u"WSZYSTKIE WYROBY"_s, 0);
        for (const auto& [numer, nazwa] : ownShops()) choice_->addItem(nazwa, numer);
    } else {
        // The item data is the allergen code as a string, which reportHtml reads back with
        // toString.
        for (const catalog::Allergen& a : catalog::allergens()) choice_->addItem(a.name(), QString::fromLatin1(a.kod));
    }
    auto* row = new QHBoxLayout;
    auto* l = new QLabel(mode == Mode::ShopSheet ? u"&Sklep:"_s : u"&Alergen:"_s, this);
    l->setBuddy(choice_);
    row->addWidget(l);
    row->addWidget(choice_, 1);
    body()->addLayout(row);
    body()->addStretch();
    addKeyButton(u"F2 - Podgląd"_s, QKeySequence(Qt::Key_F2),
                 [this] { ui::showReport(this, windowTitle(), reportHtml()); });
    addKeyButton(u"Esc - Powrót"_s, QKeySequence(Qt::Key_Escape), [this] { reject(); });
    resize(520, 140);
}

QString TfAlergeny::reportHtml() const {
    // LabelData is loaded from the database anew for each report, so the report follows the
    // current recipes and food data.
    const LabelData all = LabelData::load();
    if (mode_ == Mode::ShopSheet)
        return allergenSheetHtml(all, choice_->currentData().toLongLong(), choice_->currentText());
    return productsWithAllergenHtml(all, choice_->currentData().toString());
}

}  // namespace labels
