#include "warehouse/forms/count_commands.h"

#include "ui/lent_forms.h"
#include "warehouse/forms/protocol_forms.h"
#include "warehouse/forms/stocktaking_forms.h"

using namespace Qt::StringLiterals;

namespace warehouse {

void registerCountCommands() {
    ui::lendForm(u"prr_nowy"_s, [](QWidget* caller) { ui::openModal(new TForm69(caller)); });
    ui::lendForm(u"prr_lista"_s, [](QWidget* caller) { ui::openModal(new TForm72(caller)); });
    ui::lendForm(u"inw_nowy"_s, [](QWidget* caller) { ui::openModal(new TForma135(caller)); });
    ui::lendForm(u"inw_lista"_s, [](QWidget* caller) { ui::openModal(new TForma138(caller)); });
}

}  // namespace warehouse
