// The commands of the main window that open the forms of the program.
#include "shell/forms/commands.h"

#include "catalog/forms/commands.h"
#include "catalog/forms/price_commands.h"
#include "delivery/forms/commands.h"
#include "invoices/forms/commands.h"
#include "maintenance/forms/commands.h"
#include "orders/forms/commands.h"
#include "payments/forms/commands.h"
#include "pos_link/forms/commands.h"
#include "print/forms/commands.h"
#include "production/forms/commands.h"
#include "recipes/forms/commands.h"
#include "reports/forms/traceability_form.h"
#include "reports/forms/commands.h"
#include "shell/forms/company_chooser.h"
#include "shell/forms/company_commands.h"
#include "shell/forms/numbering_commands.h"
#include "shell/forms/user_list.h"
#include "shell/forms/config_form.h"
#include "shell/forms/table_cleaning_form.h"
#include "ui/form.h"
#include "ui/lent_forms.h"
#include "labels/forms/commands.h"
#include "ksef/forms/ksef_forms.h"
#include "ksef/forms/receive_forms.h"
#include "warehouse/forms/commands.h"

using namespace Qt::StringLiterals;

namespace shell {

// Each call binds command names to the forms they open. The shell's own forms are lent inline
// here, and each subsystem lends its own through its register function.
void registerAllCommands() {
    // The configuration, user list and table-cleaning forms belong to the shell itself. Each opens
    // as a modal dialog whose parent is the widget passed in.
    ui::lendForm(u"konfiguracja"_s, [](QWidget* w) { ui::openModal(new TForm21(w)); });
    ui::lendForm(u"uzytkownicy"_s, [](QWidget* w) { ui::openModal(new TForma98(w)); });
    ui::lendForm(u"czyszczenie"_s, [](QWidget* w) { ui::openModal(new TForm48(w)); });
    print::registerCommands();
    catalog::registerCommands();
    catalog::registerPriceCommands();
    recipes::registerCommands();
    orders::registerCommands();
    warehouse::registerCommands();
    delivery::registerCommands();
    invoices::registerCommands();
    payments::registerCommands();
    production::registerCommands();
    reports::registerTraceabilityCommands();
    // The company chooser is lent as a FormOpener, not a widget callback. It runs the chooser
    // modally, passes the chosen directory (empty when cancelled) to the requester's onDone, and
    // returns nullptr because no dialog stays open afterwards.
    ui::lendForm(ui::lent::kCompanyChooser, ui::FormOpener([](const ui::FormRequest& r) -> QDialog* {
                     const QString dir = TfWyborPodmiotu::wybierz(r.caller);
                     if (r.onDone) r.onDone(dir);
                     return nullptr;
                 }));
    // This registration is separate from registerTraceabilityCommands above; both are needed for
    // the report commands.
    reports::registerCommands();
    labels::registerCommands();
    ksef::forms::registerCommands();
    ksef::forms::registerReceiveCommands();
    pos_link::registerCommands();
    registerNumberingCommands();
    registerCompanyCommands();
    maintenance::registerCommands();
}

}  // namespace shell
