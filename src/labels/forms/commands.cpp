/*
 * Registers the three food-label forms with ui::lendForm under their command names. Each callback
 * opens a new modal form parented to the given widget: the label printing form, or the allergen
 * form in one of its two modes.
 */
#include "labels/forms/commands.h"

#include "labels/forms/allergen_forms.h"
#include "labels/forms/label_print_form.h"
#include "ui/lent_forms.h"

using namespace Qt::StringLiterals;

namespace labels {

void registerCommands() {
    ui::lendForm(u"etykiety"_s, [](QWidget* w) { ui::openModal(new TfEtykiety(w)); });
    ui::lendForm(u"karta_alergenow"_s,
                 [](QWidget* w) { ui::openModal(new TfAlergeny(TfAlergeny::Mode::ShopSheet, w)); });
    ui::lendForm(u"wyroby_z_alergenem"_s,
                 [](QWidget* w) { ui::openModal(new TfAlergeny(TfAlergeny::Mode::ProductsWithAllergen, w)); });
}

}  // namespace labels
