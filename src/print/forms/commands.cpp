#include "print/forms/commands.h"

#include "print/forms/print_dialog.h"
#include "print/forms/text_viewer.h"
#include "print/main_printouts.h"
#include "print/printing.h"
#include "shell/run_state.h"
#include "shell/startup.h"
#include "ui/lent_forms.h"

#include <QTime>

namespace print {

void registerCommands() {
    // Zestawienia -> Kontrahenci: the contractor extract.
    ui::lendForm(QStringLiteral("wyciag_kontrahentow"), [](QWidget* w) {
        TForma91::open(w, kKindContractors, [](const PrintJob& job) { writeContractorExtract(job, shell::run().dataPracy); });
    });
    // Wydruk stanów magazynu surowca: the raw-material stock.
    ui::lendForm(QStringLiteral("stany_surowca"), [](QWidget* w) {
        TForma91::open(w, kKindRawMaterialStock, [](const PrintJob& job) {
            writeRawMaterialStock(job, shell::run().dataPracy, QTime::currentTime());
        });
    });

    // The start-up checks of printing.
    shell::StartupExtensions& e = shell::startupExtensions();
    e.drukuj = [](shell::StartupHost&) { SprawdzPlikDrukuj(); };
    e.polish = [](shell::StartupHost&) { SprawdzPolish(); };
    e.polishCode = [](shell::StartupHost&) { SprawdzPolishCode(); };

    // "EKRAN" without a screen-print program: the program's own viewer, a window of its own.
    setScreenViewer([](const QString& path) {
        auto* v = new TextViewer(path);
        v->setAttribute(Qt::WA_DeleteOnClose);
        v->show();
    });
}

}  // namespace print
