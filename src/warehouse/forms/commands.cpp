// The forms of the warehouse lent to the other parts of the program.
#include "warehouse/forms/commands.h"

#include "ui/lent_forms.h"
#include "warehouse/forms/count_commands.h"
#include "warehouse/forms/history_forms.h"
#include "warehouse/forms/lot_list.h"
#include "warehouse/forms/purchase_forms.h"
#include "warehouse/forms/release_forms.h"

using namespace Qt::StringLiterals;

namespace warehouse {

void registerCommands() {
    // "Szczegóły stanów" of the product list.
    ui::lendForm(ui::lent::kRawMaterialLots, ui::FormOpener([](const ui::FormRequest& r) {
                     return ui::openModal(new TForm73(r.caller, r.args.value(u"indeks"_s).toString()));
                 }));
    registerCountCommands();
    registerHistoryCommands();
    registerPurchaseCommands();  // purchases, corrections, the register and the summary
    registerReleaseCommands();
}

}  // namespace warehouse
