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

using namespace Qt::StringLiterals;

namespace catalog {

void registerCommands() {
    // Registers one product list per kind letter, under the names towary_G, towary_P, towary_S,
    // towary_O and towary_T, each opening TForm5 for that letter.
    for (const char k : {'G', 'P', 'S', 'O', 'T'})
        ui::lendForm(u"towary_"_s + QLatin1Char(k), [k](QWidget* w) { ui::openModal(new TForm5(w, QLatin1Char(k))); });
    ui::lendForm(u"pkwiu"_s, [](QWidget* w) { ui::openModal(new TForm83(w)); });
    ui::lendForm(u"kontrahenci"_s, [](QWidget* w) { ui::openModal(new TForm2(w, kContractorsOrdinary)); });
    ui::lendForm(u"punkty_wlasne"_s, [](QWidget* w) { ui::openModal(new TForm2(w, kContractorsOwn)); });
    ui::lendForm(u"kontrtow"_s, [](QWidget* w) { ui::openModal(new TForm49(w)); });
    ui::lendForm(u"kontrhand"_s, [](QWidget* w) { ui::openModal(new TForma119(w)); });
    ui::lendForm(u"banki"_s, [](QWidget* w) { ui::openModal(new TfBankiLista(w)); });
    // Makes an opener for one product kind. base::workingDate() is read each time the report is
    // opened, not once at registration, so a changed working date is picked up.
    const auto report = [](QChar kind) {
        return [kind](QWidget* w) {
            const Report r = productExtract(kind, base::workingDate());
            ui::showReport(w, r.title, r.html, QPageLayout::Landscape);
        };
    };
    ui::lendForm(u"raport_asortyment"_s, report(QLatin1Char('G')));
    ui::lendForm(u"raport_surowiec"_s, report(QLatin1Char('S')));

    // The choosers of the documents of the other subsystems.
    ui::lendForm(ui::lent::kProducts, ui::FormOpener([](const ui::FormRequest& r) {
                     // A missing kind argument gives "W", an empty one also gives 'W', and only
                     // the first character is used, so "SG" opens kind 'S'.
                     const QString kind = r.args.value(u"kind"_s, u"W"_s).toString();
                     auto* list = new TForm5(r.caller, kind.isEmpty() ? QLatin1Char('W') : kind.at(0),
                                             r.args.value(u"contractor"_s).toLongLong());
                     return ui::openChooser(list, r.mode, r.onChosen);
                 }));
    ui::lendForm(ui::lent::kBanks, ui::FormOpener([](const ui::FormRequest& r) {
                     return ui::openChooser(new TfBankiLista(r.caller), r.mode, r.onChosen);
                 }));
    ui::lendForm(ui::lent::kContractors, ui::FormOpener([](const ui::FormRequest& r) {
                     // A missing which argument lists kContractorsAll.
                     auto* list = new TForm2(r.caller, r.args.value(u"which"_s, kContractorsAll).toInt());
                     return ui::openChooser(list, r.mode, r.onChosen);
                 }));
}

}  // namespace catalog
