// The main-window commands of the catalogue.
#include "catalog/forms/commands.h"

#include "catalog/contractors.h"
#include "catalog/extract.h"
#include "catalog/forms/bank_list.h"
#include "catalog/forms/contractor_list.h"
#include "catalog/forms/contractor_product_code_list.h"
#include "catalog/forms/contractor_salesman_list.h"
#include "catalog/forms/pkwiu_list.h"
#include "catalog/forms/product_list.h"
#include "base/run_state.h"
#include "ui/commands.h"
#include "ui/report_preview.h"

namespace catalog {

void registerCommands() {
    for (const char k : {'G', 'P', 'S', 'O', 'T'})
        ui::registerCommand(QStringLiteral("towary_") + QLatin1Char(k),
                               [k](QWidget* w) { ui::openModal(new TForm5(w, QLatin1Char(k))); });
    ui::registerCommand(QStringLiteral("pkwiu"), [](QWidget* w) { ui::openModal(new TForm83(w)); });
    ui::registerCommand(QStringLiteral("kontrahenci"),
                           [](QWidget* w) { ui::openModal(new TForm2(w, kContractorsOrdinary)); });
    ui::registerCommand(QStringLiteral("punkty_wlasne"), [](QWidget* w) { ui::openModal(new TForm2(w, kContractorsOwn)); });
    ui::registerCommand(QStringLiteral("kontrtow"), [](QWidget* w) { ui::openModal(new TForm49(w)); });
    ui::registerCommand(QStringLiteral("kontrhand"), [](QWidget* w) { ui::openModal(new TForma119(w)); });
    ui::registerCommand(QStringLiteral("banki"), [](QWidget* w) { ui::openModal(new TfBankiLista(w)); });
    const auto report = [](QChar kind) {
        return [kind](QWidget* w) {
            const Report r = productExtract(kind, base::workingDate());
            ui::showReport(w, r.title, r.html, QPageLayout::Landscape);
        };
    };
    ui::registerCommand(QStringLiteral("raport_asortyment"), report(QLatin1Char('G')));
    ui::registerCommand(QStringLiteral("raport_surowiec"), report(QLatin1Char('S')));
}

}  // namespace catalog
