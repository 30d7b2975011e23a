#include "reports/forms/commands.h"

#include "reports/forms/export_forms.h"
#include "reports/forms/vat_register_form.h"
#include "ui/lent_forms.h"

using namespace Qt::StringLiterals;

namespace reports {

void registerCommands() {
    ui::lendForm(u"rejestr_sprzedazy"_s, [](QWidget* w) { ui::openModal(new TForm32(RegisterMode::Sales, w)); });
    ui::lendForm(u"rejestr_zakupu"_s, [](QWidget* w) { ui::openModal(new TForm32(RegisterMode::Purchases, w)); });
    lendExportForms();
}

}  // namespace reports
