// The main-window command of the special price lists.
#include "catalog/forms/price_commands.h"

#include "catalog/forms/special_price_list.h"
#include "ui/lent_forms.h"

using namespace Qt::StringLiterals;

namespace catalog {

void registerPriceCommands() {
    ui::lendForm(u"cennik_specjalny"_s, [](QWidget* w) { ui::openModal(new TForm18(w)); });
}

}  // namespace catalog
