// The commands of the main window that open the forms of the program.
#include "shell/forms/commands.h"
#include "catalog/forms/commands.h"
#include "catalog/forms/price_commands.h"
#include "catalog/forms/contractor_list.h"
#include "catalog/forms/contractor_salesman_list.h"
#include "orders/forms/commands.h"
#include "orders/forms/hooks.h"
#include "orders/forms/person_list.h"
#include "recipes/forms/commands.h"
#include "print/forms/commands.h"
#include "shell/forms/company_commands.h"
#include "shell/forms/numbering_commands.h"
#include "shell/forms/user_list.h"
#include "base/forms/config_form.h"
#include "shell/forms/table_cleaning_form.h"
#include "ui/commands.h"
#include "ui/form.h"

namespace shell {

void registerAllCommands() {
    ui::registerCommand(QStringLiteral("konfiguracja"), [](QWidget* w) { ui::openModal(new TForm21(w)); });
    ui::registerCommand(QStringLiteral("uzytkownicy"), [](QWidget* w) { ui::openModal(new TForma98(w)); });
    ui::registerCommand(QStringLiteral("czyszczenie"), [](QWidget* w) { ui::openModal(new TForm48(w)); });
    print::registerCommands();
    catalog::registerCommands();
    catalog::registerPriceCommands();
    recipes::registerCommands();
    orders::registerCommands();
    registerNumberingCommands();
    registerCompanyCommands();

    // The choosers one subsystem lends another.
    orders::orderFormHooks().contractorChooser = [](QWidget* caller, int mode, ui::ChooserCallback cb) -> QDialog* {
        return TForm2::openChooser(caller, mode, catalog::kContractorsAll, std::move(cb));
    };
    catalog::setSalesmanChooser([](QWidget* caller, int mode, ui::ChooserCallback cb) {
        TForma102::openChooser(caller, mode, std::move(cb));
    });
}

}  // namespace shell
