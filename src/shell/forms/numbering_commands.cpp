#include "shell/forms/numbering_commands.h"

#include "ui/commands.h"
#include "shell/forms/gap_check.h"
#include "shell/forms/numbering_form.h"

namespace shell {

void registerNumberingCommands() {
    ui::registerCommand(QStringLiteral("numerologia"), [](QWidget* w) { ui::openModal(new TForm4(w)); });
    ui::registerCommand(QStringLiteral("braki_fa"), [](QWidget* w) { ui::openModal(new TForma150(w, QStringLiteral("FA"))); });
    ui::registerCommand(QStringLiteral("braki_kor"), [](QWidget* w) { ui::openModal(new TForma150(w, QStringLiteral("KOR"))); });
}

}  // namespace shell
