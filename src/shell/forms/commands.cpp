// The commands of the main window that open the forms of the program.
#include "shell/forms/actions.h"
#include "catalog/forms/commands.h"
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
    registerNumberingCommands();
    registerCompanyCommands();
}

}  // namespace shell
