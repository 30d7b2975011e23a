// The main-window command of the special price lists.
#include "catalog/forms/price_commands.h"

#include "catalog/forms/special_price_list.h"
#include "ui/commands.h"

namespace catalog {

void registerPriceCommands() {
    ui::registerCommand(QStringLiteral("cennik_specjalny"), [](QWidget* w) { ui::openModal(new TForm18(w)); });
}

}  // namespace catalog
