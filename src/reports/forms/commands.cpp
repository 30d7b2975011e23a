/*
 * Registers the report forms under command names through ui::lendForm so the main window and other
 * lists can open them. Most commands open one modal form with a fixed mode, and the five
 * commission commands share TForma104. openNoteListPrintout serves the delivery-note list: it
 * rebuilds a NoteListRequest from the request's argument map, then either exports to a spreadsheet
 * or opens the print dialog with one of four producers, chosen by the caption of the pressed
 * button.
 */
#include "reports/forms/commands.h"

#include "reports/forms/commission_form.h"
#include "reports/forms/document_totals_form.h"
#include "reports/forms/export_forms.h"
#include "reports/forms/margin_forms.h"
#include "reports/forms/summary_forms.h"
#include "reports/forms/vat_register_form.h"
#include "print/forms/print_dialog.h"
#include "reports/note_lists.h"
#include "store/errors.h"
#include "ui/lent_forms.h"
#include "ui/messages.h"

using namespace Qt::StringLiterals;

namespace reports {

namespace {

// The delivery-note list's printouts and export, by the caption of its button.
QDialog* openNoteListPrintout(const ui::FormRequest& q) {
    // A missing key gives an empty note list, route 0 or an invalid date, since QVariantMap::value
    // returns an empty QVariant.
    NoteListRequest r;
    for (const QVariant& v : q.args.value(u"notes"_s).toList()) r.notes.push_back(v.toLongLong());
    r.route = q.args.value(u"route"_s).toInt();
    r.listDate = q.args.value(u"date"_s).toDate();
    const QString which = q.args.value(u"which"_s).toString();
    if (which == u"Eksport Excel"_s) {
        // Where the office wants the workbook, starting in its documents with the list's date.
        const QString path = ui::askSavePath(q.caller, u"Eksport Excel - zapisz dowody dostaw w pliku"_s,
                                             noteExportPath(r.listDate), u"Skoroszyt programu Excel (*.xlsx)"_s);
        // With an empty path no export runs.
        if (path.isEmpty()) return nullptr;
        // A store::DbError from the export becomes a warning instead of leaving this opener.
        // Either way nullptr is returned, as no dialog stays open.
        try {
            ui::info(q.caller, exportNotesToSpreadsheet(r, path));
        } catch (const store::DbError& e) {
            ui::warning(q.caller, u"Błąd eksportu danych !!\n"_s + e.message());
        }
        return nullptr;
    }
    if (which == u"Drukuj listę"_s) return TForma91::open(q.caller, kNoteListKind, noteListProducer(r));
    if (which == u"Drukuj załadunek"_s) return TForma91::open(q.caller, kLoadingListKind, loadingListProducer(r));
    if (which == u"Drukuj wydawkę"_s) return TForma91::open(q.caller, kReleaseListKind, releaseListProducer(r));
    // Any other caption, including an empty or unknown one, falls through to the route settlement
    // printout.
    return TForma91::open(q.caller, kRouteSettlementKind, routeSettlementProducer(r));
}

}  // namespace

void registerCommands() {
    ui::lendForm(u"rejestr_sprzedazy"_s, [](QWidget* w) { ui::openModal(new TForm32(RegisterMode::Sales, w)); });
    ui::lendForm(u"rejestr_zakupu"_s, [](QWidget* w) { ui::openModal(new TForm32(RegisterMode::Purchases, w)); });
    ui::lendForm(u"sprzedaz_dd"_s, [](QWidget* w) { ui::openModal(new TForm24(SummarySource::Notes, w)); });
    ui::lendForm(u"sprzedaz_fv"_s, [](QWidget* w) { ui::openModal(new TForm24(SummarySource::Invoices, w)); });
    ui::lendForm(u"sprzedaz_ww"_s, [](QWidget* w) { ui::openModal(new TForm24(SummarySource::Releases, w)); });
    ui::lendForm(u"sprzedaz_dd_ww"_s, [](QWidget* w) { ui::openModal(new TfSumZest(SummedKind::NotesAndReleases, w)); });
    ui::lendForm(u"sprzedaz_fv_ww"_s, [](QWidget* w) { ui::openModal(new TfSumZest(SummedKind::InvoicesAndReleases, w)); });
    ui::lendForm(u"sumowanie"_s, [](QWidget* w) { ui::openModal(new TForm45(w)); });
    ui::lendForm(u"marza"_s, [](QWidget* w) { ui::openModal(new TfZestawienieMarzy(w)); });
    ui::lendForm(u"rentownosc"_s, [](QWidget* w) { ui::openModal(new TForma140(w)); });
    // Each lambda captures its own mode by value, so every command opens TForma104 in the mode
    // paired with it here.
    const std::pair<const char*, CommissionMode> commissions[] = {
        {"kierowcy_szczegolowo", CommissionMode::DriverDetailed}, {"kierowcy_saldo", CommissionMode::DriverBalance},
        {"handlowcy_sprzedaz", CommissionMode::Salesman},         {"prowizja_kierowca", CommissionMode::DriverCommission},
        {"prowizja_trasa", CommissionMode::RouteCommission}};
    for (const auto& [command, mode] : commissions)
        ui::lendForm(QString::fromLatin1(command), [mode](QWidget* w) { ui::openModal(new TForma104(mode, w)); });
    // The note list's printouts are opened through a request carrying arguments, not a plain
    // parent widget.
    ui::lendForm(ui::lent::kNoteListPrintouts, ui::FormOpener(openNoteListPrintout));
    lendExportForms();
}

}  // namespace reports
