#include "shell/forms/company_commands.h"

#include "shell/forms/company_list.h"
#include "shell/forms/working_date.h"
#include "shell/forms/year_closing.h"
#include "shell/forms/year_opening.h"
#include "ui/form.h"
#include "ui/lent_forms.h"

namespace shell {

void registerCompanyCommands() {
    ui::lendForm(QStringLiteral("firmy"), [](QWidget* w) { ui::openModal(new TForma125(w)); });
    ui::lendForm(QStringLiteral("data_pracy"), [](QWidget* w) { ui::openModal(new TForm33(w)); });
    ui::lendForm(QStringLiteral("zamkniecie_roku"), [](QWidget* w) { ui::openModal(new TForma96(w)); });
    ui::lendForm(QStringLiteral("otwarcie_roku"), [](QWidget* w) { ui::openModal(new TForma97(w)); });
}

}  // namespace shell
