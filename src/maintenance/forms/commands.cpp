// The commands of the main window that open the backup, restore, index rebuilding, program
// history and administrator windows.
#include "maintenance/forms/commands.h"

#include "maintenance/forms/admin_form.h"
#include "maintenance/forms/backup_form.h"
#include "maintenance/forms/index_rebuild_form.h"
#include "maintenance/forms/program_history_form.h"
#include "maintenance/forms/restore_form.h"
#include "ui/lent_forms.h"
#include "ui/messages.h"

using namespace Qt::StringLiterals;

namespace maintenance {

void registerCommands() {
    ui::lendForm(u"kopia"_s, [](QWidget* w) { ui::openModal(new TFormaZip(w)); });
    ui::lendForm(u"odtworz"_s, [](QWidget* w) {
        if (ui::question(w, u"Czy odtworzyć dane z kopii zapasowej ?"_s)) ui::openModal(new TFormaUnzip(w));
    });
    ui::lendForm(u"historia_programu"_s, [](QWidget* w) { ui::openModal(new TForm40(w)); });
    ui::lendForm(u"indeksacja"_s, [](QWidget* w) { ui::openModal(new TForm79(w)); });
    ui::lendForm(u"administrator"_s, [](QWidget* w) { ui::openModal(new TForma114(w)); });
}

}  // namespace maintenance
