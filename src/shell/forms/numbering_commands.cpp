#include "shell/forms/numbering_commands.h"

#include "shell/forms/gap_check.h"
#include "shell/forms/numbering_form.h"
#include "ui/lent_forms.h"

namespace shell {

void registerNumberingCommands() {
    ui::lendForm(QStringLiteral("numerologia"), [](QWidget* w) { ui::openModal(new TForm4(w)); });
    ui::lendForm(QStringLiteral("braki_fa"), [](QWidget* w) { ui::openModal(new TForma150(w, QStringLiteral("FA"))); });
    ui::lendForm(QStringLiteral("braki_kor"), [](QWidget* w) { ui::openModal(new TForma150(w, QStringLiteral("KOR"))); });
}

}  // namespace shell
