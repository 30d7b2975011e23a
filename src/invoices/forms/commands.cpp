// The main-window commands of the invoices and the invoice forms lent to the other subsystems.
#include "invoices/forms/commands.h"

#include "invoices/forms/finalisation_commands.h"
#include "invoices/forms/invoice_copy.h"
#include "invoices/forms/invoice_form.h"
#include "invoices/forms/invoice_from_notes.h"
#include "invoices/forms/invoice_register.h"
#include "invoices/forms/ksef_forms.h"
#include "ui/lent_forms.h"

using namespace Qt::StringLiterals;

namespace invoices {

namespace {
std::optional<QDate> dateArg(const QVariantMap& args, const QString& key) {
    const QDate d = args.value(key).toDate();
    return d.isValid() ? std::optional<QDate>(d) : std::nullopt;
}
}  // namespace

void registerCommands() {
    // TfFinalVAT after a save and on F2 of the register.
    registerFinalisation();
    // Ctrl+F, menu "Faktura Vat|Nowy dokument" and the toolbar's new-document menu.
    ui::lendForm(u"fv_nowy"_s, [](QWidget* w) { TForm15::openNew(w); });
    // F3 of the main window, menu "Lista wystawionych dokumentów Fa Vat".
    ui::lendForm(u"fv_rejestr"_s, [](QWidget* w) { ui::openModal(new TForm17(w)); });
    ui::lendForm(u"fv_kopiowanie"_s, [](QWidget* w) { ui::openModal(new TfKopiowanieVAT(w)); });
    // Menu "Faktura Vat|Dane sprzedawcy do e-faktur (KSeF)".
    ui::lendForm(u"fv_ksef_sprzedawca"_s, [](QWidget* w) { ui::openModal(new TfDaneKsef(w)); });

    // "F8 - Faktura" of the approved delivery-note list.
    ui::lendForm(ui::lent::kInvoiceFromNotes, ui::FormOpener([](const ui::FormRequest& r) -> QDialog* {
                     auto onDone = r.onDone;
                     std::vector<qint64> listed;
                     for (const QVariant& v : r.args.value(u"listed"_s).toList()) listed.push_back(v.toLongLong());
                     auto* f = new TForma129(
                         r.caller, r.args.value(u"numer"_s).toLongLong(), dateArg(r.args, u"from"_s), dateArg(r.args, u"to"_s),
                         [onDone] {
                             if (onDone) onDone({});
                         },
                         std::move(listed));
                     return ui::openModal(f);
                 }));
}

}  // namespace invoices
