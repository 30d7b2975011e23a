// The main-window commands of the catalogue.
#include "catalog/forms/commands.h"

#include "base/run_state.h"

#include "catalog/contractors.h"
#include "catalog/extract.h"
#include "catalog/forms/bank_list.h"
#include "catalog/forms/contractor_list.h"
#include "catalog/forms/contractor_product_code_list.h"
#include "catalog/forms/contractor_salesman_list.h"
#include "catalog/forms/pkwiu_list.h"
#include "catalog/forms/product_list.h"
#include "ui/lent_forms.h"
#include "ui/report_preview.h"

namespace catalog {

void registerCommands() {
    for (const char k : {'G', 'P', 'S', 'O', 'T'})
        ui::lendForm(QStringLiteral("towary_") + QLatin1Char(k), [k](QWidget* w) { ui::openModal(new TForm5(w, QLatin1Char(k))); });
    ui::lendForm(QStringLiteral("pkwiu"), [](QWidget* w) { ui::openModal(new TForm83(w)); });
    ui::lendForm(QStringLiteral("kontrahenci"), [](QWidget* w) { ui::openModal(new TForm2(w, kContractorsOrdinary)); });
    ui::lendForm(QStringLiteral("punkty_wlasne"), [](QWidget* w) { ui::openModal(new TForm2(w, kContractorsOwn)); });
    ui::lendForm(QStringLiteral("kontrtow"), [](QWidget* w) { ui::openModal(new TForm49(w)); });
    ui::lendForm(QStringLiteral("kontrhand"), [](QWidget* w) { ui::openModal(new TForma119(w)); });
    ui::lendForm(QStringLiteral("banki"), [](QWidget* w) { ui::openModal(new TfBankiLista(w)); });
    const auto report = [](QChar kind) {
        return [kind](QWidget* w) {
            const Report r = productExtract(kind, base::workingDate());
            ui::showReport(w, r.title, r.html, QPageLayout::Landscape);
        };
    };
    ui::lendForm(QStringLiteral("raport_asortyment"), report(QLatin1Char('G')));
    ui::lendForm(QStringLiteral("raport_surowiec"), report(QLatin1Char('S')));

    // The choosers of the documents of the other subsystems.
    ui::lendForm(ui::lent::kProducts, ui::FormOpener([](const ui::FormRequest& r) {
                     const QString kind = r.args.value(QStringLiteral("kind"), QStringLiteral("W")).toString();
                     auto* list = new TForm5(r.caller, kind.isEmpty() ? QLatin1Char('W') : kind.at(0),
                                             r.args.value(QStringLiteral("contractor")).toLongLong());
                     return ui::openChooser(list, r.mode, r.onChosen);
                 }));
    ui::lendForm(ui::lent::kContractors, ui::FormOpener([](const ui::FormRequest& r) {
                     auto* list = new TForm2(r.caller, r.args.value(QStringLiteral("which"), kContractorsAll).toInt());
                     return ui::openChooser(list, r.mode, r.onChosen);
                 }));
}

}  // namespace catalog
