// The commands of the main window that open the forms of the program.
#include "shell/forms/actions.h"
#include "catalog/forms/commands.h"
#include "catalog/forms/price_commands.h"
#include "catalog/forms/contractor_list.h"
#include "catalog/forms/contractor_salesman_list.h"
#include "delivery/forms/commands.h"
#include "orders/forms/commands.h"
#include "orders/forms/hooks.h"
#include "orders/forms/person_list.h"
#include "recipes/forms/commands.h"
#include "print/forms/commands.h"
#include "shell/forms/company_commands.h"
#include "shell/forms/numbering_commands.h"
#include "shell/forms/user_list.h"
#include "store/forms/config_form.h"
#include "store/forms/table_cleaning_form.h"
#include "ui/form.h"

namespace shell {

void registerAllCommands() {
    registerCommand(QStringLiteral("konfiguracja"), [](QWidget* w) { ui::openModal(new TForm21(w)); });
    registerCommand(QStringLiteral("uzytkownicy"), [](QWidget* w) { ui::openModal(new TForma98(w)); });
    registerCommand(QStringLiteral("czyszczenie"), [](QWidget* w) { ui::openModal(new TForm48(w)); });
    print::registerCommands();
    catalog::registerCommands();
    catalog::registerPriceCommands();
    recipes::registerCommands();
    orders::registerCommands();
    delivery::registerCommands();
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
