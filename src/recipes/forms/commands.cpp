// The main-window commands of recipes and doughs.
#include "recipes/forms/commands.h"

#include "base/run_state.h"
#include "catalog/forms/hooks.h"
#include "recipes/forms/dough_list.h"
#include "recipes/forms/recipe_list.h"
#include "recipes/printouts.h"
#include "ui/commands.h"
#include "ui/report_preview.h"

namespace recipes {

void registerCommands() {
    ui::registerCommand(QStringLiteral("ciasta"), [](QWidget* w) { ui::openModal(new TForma86(w)); });
    ui::registerCommand(QStringLiteral("receptury"), [](QWidget* w) { ui::openModal(new TForm7(w)); });
    ui::registerCommand(QStringLiteral("receptury_specyfikacja"), [](QWidget* w) { TForm7::openForPrintout(w); });
    ui::registerCommand(QStringLiteral("receptury_lista"), [](QWidget* w) {
        ui::showReport(w, QString::fromUtf8(kTitleListaReceptur), recipeListHtml(base::workingDate()));
    });
    // "Przypisz &Recepturę" of the finished-good (mode 1) and semi-product (mode 3) editors.
    catalog::setRecipeChooser([](QWidget* caller, int mode, ui::ChooserCallback onChosen) {
        TForm7::openChooser(caller, mode, std::move(onChosen));
    });
}

}  // namespace recipes
