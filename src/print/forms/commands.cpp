#include "print/forms/commands.h"

#include "print/forms/print_dialog.h"
#include "print/forms/text_viewer.h"
#include "print/main_printouts.h"
#include "print/printing.h"
#include "base/run_state.h"
#include "base/startup_steps.h"
#include "ui/lent_forms.h"
#include "ui/messages.h"

#include <QApplication>
#include <QTime>

using namespace Qt::StringLiterals;

namespace print {

void registerCommands() {
    // Zestawienia -> Kontrahenci: the contractor extract.
    ui::lendForm(u"wyciag_kontrahentow"_s, [](QWidget* w) {
        TForma91::open(w, kKindContractors, [](const PrintJob& job) { writeContractorExtract(job, base::run().dataPracy); });
    });
    // Wydruk stanów magazynu surowca: the raw-material stock.
    ui::lendForm(u"stany_surowca"_s, [](QWidget* w) {
        TForma91::open(w, kKindRawMaterialStock, [](const PrintJob& job) {
            writeRawMaterialStock(job, base::run().dataPracy, QTime::currentTime());
        });
    });

    // The start-up checks of printing.
    base::StartupExtensions& e = base::startupExtensions();
    e.drukuj = [](base::StartupHost&) { SprawdzPlikDrukuj(); };
    e.polish = [](base::StartupHost&) { SprawdzPolish(); };
    e.polishCode = [](base::StartupHost&) { SprawdzPolishCode(); };

    // A printout that did not reach its printer is said, over whichever window is in front.
    setPrintFailureReporter([](const QString& message) { ui::warning(QApplication::activeWindow(), message); });

    // "EKRAN" without a screen-print program: the program's own viewer, a window of its own.
    setScreenViewer([](const QString& path) {
        auto* v = new TextViewer(path);
        v->setAttribute(Qt::WA_DeleteOnClose);
        v->show();
    });
}

}  // namespace print
