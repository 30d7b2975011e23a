// The main-window commands of recipes and doughs.
#include "recipes/forms/commands.h"

#include "base/run_state.h"

#include "recipes/forms/cost_forms.h"
#include "recipes/forms/dough_list.h"
#include "recipes/forms/recipe_list.h"
#include "recipes/printouts.h"
#include "ui/lent_forms.h"
#include "ui/report_preview.h"

using namespace Qt::StringLiterals;

namespace recipes {

// Each call binds a command name to an opener lambda, so no window is built here; a window is
// created only when its lambda runs with the caller as parent.
void registerCommands() {
    ui::lendForm(u"ciasta"_s, [](QWidget* w) { ui::openModal(new TForma86(w)); });
    ui::lendForm(u"receptury"_s, [](QWidget* w) { ui::openModal(new TForm7(w)); });
    // The specification printout goes through a static entry of TForm7 instead of opening the
    // recipe list modally.
    ui::lendForm(u"receptury_specyfikacja"_s, [](QWidget* w) { TForm7::openForPrintout(w); });
    ui::lendForm(u"receptury_lista"_s, [](QWidget* w) {
        ui::showReport(w, QString::fromUtf8(kTitleListaReceptur), recipeListHtml(base::workingDate()));
    });
    // "Przypisz &Recepturę" of the finished-good (mode 1) and semi-product (mode 3) editors.
    ui::lendForm(ui::lent::kRecipes, ui::FormOpener([](const ui::FormRequest& r) {
                     // As a chooser the recipe list gets the caller's mode and hands the chosen
                     // row to r.onChosen.
                     return ui::openChooser(new TForm7(r.caller), r.mode, r.onChosen);
                 }));
    // The cost dictionary, the calculation window and the cost-position chooser are registered by
    // cost_forms.cpp.
    registerCostingCommands();
}

}  // namespace recipes
