/*
 * Binds the four company commands (register, working date, year closing, year opening) to their
 * forms, each opened modally over the caller.
 */
#include "shell/forms/company_commands.h"

#include "shell/forms/company_list.h"
#include "shell/forms/working_date.h"
#include "shell/forms/year_closing.h"
#include "shell/forms/year_opening.h"
#include "ui/form.h"
#include "ui/lent_forms.h"

using namespace Qt::StringLiterals;

namespace shell {

void registerCompanyCommands() {
    ui::lendForm(u"firmy"_s, [](QWidget* w) { ui::openModal(new TForma125(w)); });
    ui::lendForm(u"data_pracy"_s, [](QWidget* w) { ui::openModal(new TForm33(w)); });
    ui::lendForm(u"zamkniecie_roku"_s, [](QWidget* w) { ui::openModal(new TForma96(w)); });
    ui::lendForm(u"otwarcie_roku"_s, [](QWidget* w) { ui::openModal(new TForma97(w)); });
}

}  // namespace shell
