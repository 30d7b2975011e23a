#include "reports/forms/commands.h"

#include "reports/forms/commission_form.h"
#include "reports/forms/export_forms.h"
#include "reports/forms/margin_forms.h"
#include "reports/forms/summary_forms.h"
#include "reports/forms/vat_register_form.h"
#include "ui/lent_forms.h"

using namespace Qt::StringLiterals;

namespace reports {

void registerCommands() {
    ui::lendForm(u"rejestr_sprzedazy"_s, [](QWidget* w) { ui::openModal(new TForm32(RegisterMode::Sales, w)); });
    ui::lendForm(u"rejestr_zakupu"_s, [](QWidget* w) { ui::openModal(new TForm32(RegisterMode::Purchases, w)); });
    ui::lendForm(u"sprzedaz_dd"_s, [](QWidget* w) { ui::openModal(new TForm24(SummarySource::Notes, w)); });
    ui::lendForm(u"sprzedaz_fv"_s, [](QWidget* w) { ui::openModal(new TForm24(SummarySource::Invoices, w)); });
    ui::lendForm(u"sprzedaz_ww"_s, [](QWidget* w) { ui::openModal(new TForm24(SummarySource::Releases, w)); });
    ui::lendForm(u"sprzedaz_dd_ww"_s, [](QWidget* w) { ui::openModal(new TfSumZest(SummedKind::NotesAndReleases, w)); });
    ui::lendForm(u"sprzedaz_fv_ww"_s, [](QWidget* w) { ui::openModal(new TfSumZest(SummedKind::InvoicesAndReleases, w)); });
    ui::lendForm(u"marza"_s, [](QWidget* w) { ui::openModal(new TfZestawienieMarzy(w)); });
    ui::lendForm(u"rentownosc"_s, [](QWidget* w) { ui::openModal(new TForma140(w)); });
    const std::pair<const char*, CommissionMode> commissions[] = {
        {"kierowcy_szczegolowo", CommissionMode::DriverDetailed}, {"kierowcy_saldo", CommissionMode::DriverBalance},
        {"handlowcy_sprzedaz", CommissionMode::Salesman},         {"prowizja_kierowca", CommissionMode::DriverCommission},
        {"prowizja_trasa", CommissionMode::RouteCommission}};
    for (const auto& [command, mode] : commissions)
        ui::lendForm(QString::fromLatin1(command), [mode](QWidget* w) { ui::openModal(new TForma104(mode, w)); });
    lendExportForms();
}

}  // namespace reports
