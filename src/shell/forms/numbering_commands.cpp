#include "shell/forms/numbering_commands.h"

#include "shell/forms/gap_check.h"
#include "shell/forms/numbering_form.h"
#include "ui/lent_forms.h"

using namespace Qt::StringLiterals;

namespace shell {

void registerNumberingCommands() {
    ui::lendForm(u"numerologia"_s, [](QWidget* w) { ui::openModal(new TForm4(w)); });
    ui::lendForm(u"braki_fa"_s, [](QWidget* w) { ui::openModal(new TForma150(w, u"FA"_s)); });
    ui::lendForm(u"braki_kor"_s, [](QWidget* w) { ui::openModal(new TForma150(w, u"KOR"_s)); });
}

}  // namespace shell
