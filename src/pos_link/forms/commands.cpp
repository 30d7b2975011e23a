// The commands and the start-up step of the point-of-sale link.
#include "pos_link/forms/commands.h"

#include "base/startup_steps.h"
#include "catalog/contractors.h"
#include "pos_link/connection.h"
#include "pos_link/forms/group_forms.h"
#include "pos_link/forms/line_forms.h"
#include "pos_link/forms/order_exchange_forms.h"
#include "pos_link/forms/product_link_forms.h"
#include "pos_link/forms/trough_forms.h"
#include "pos_link/pos_products.h"
#include "ui/lent_forms.h"
#include "ui/messages.h"

using namespace Qt::StringLiterals;

namespace pos_link {

namespace {

// Looks up the order set named by the request's "table" argument; when orderSetOfTable gives none,
// the export and import openers below open no window.
std::optional<orders::OrderSet> setOf(const ui::FormRequest& r) {
    return orders::orderSetOfTable(r.args.value(u"table"_s).toString());
}

}  // namespace

// Installs the "novix" start-up step and pairs each lent form name with its opener, so callers
// open these windows by name through ui::lendForm.
void registerCommands() {
    // A failed connection ends the start (and the program) with the driver's text.
    base::startupExtensions().novix = [](base::StartupHost&) { openMainConnection(); };

    ui::lendForm(u"dzieze"_s, [](QWidget* w) { ui::openModal(new TfDzieza(w)); });
    ui::lendForm(u"novix_grupy"_s, [](QWidget* w) { ui::openModal(new TfGrupyNovix(w)); });
    // The product link editor is opened for the product given in the request's "indeks" argument.
    ui::lendForm(ui::lent::kProductPosLink, ui::FormOpener([](const ui::FormRequest& r) -> QDialog* {
                     return ui::openModal(new TfTowaryNovix(r.caller, r.args.value(u"indeks"_s).toString()));
                 }));
    ui::lendForm(ui::lent::kPosSettings, ui::FormOpener([](const ui::FormRequest& r) -> QDialog* {
                     // The request is only borrowed for this call, so its onDone is copied into
                     // the editor's callback, which runs after the opener has returned.
                     const auto done = r.onDone;
                     return ui::openModal(new TfKontrahentNovix(
                         r.caller, r.args.value(u"settings"_s).value<catalog::PosConnection>(),
                         [done](const catalog::PosConnection& c) {
                             // The edited settings go back to the caller wrapped in a QVariant;
                             // without an onDone the result is dropped.
                             if (done) done(QVariant::fromValue(c));
                         }));
                 }));
    ui::lendForm(ui::lent::kOrderExport, ui::FormOpener([](const ui::FormRequest& r) -> QDialog* {
                     const auto set = setOf(r);
                     // A table that names no order set yields nullptr, so no export window
                     // appears.
                     return set ? ui::openModal(new TFEksportZamowien(r.caller, *set)) : nullptr;
                 }));
    ui::lendForm(ui::lent::kOrderImport, ui::FormOpener([](const ui::FormRequest& r) -> QDialog* {
                     const auto set = setOf(r);
                     if (!set) return nullptr;
                     const auto done = r.onDone;
                     return ui::openModal(new TfImportZamowien(r.caller, *set, [done] {
                         if (done) done({});
                     }));
                 }));
    ui::lendForm(ui::lent::kLineTransfer, ui::FormOpener([](const ui::FormRequest& r) -> QDialog* {
                     auto* f = new TfKomunikator(r.caller, r.args.value(u"numer"_s).toLongLong());
                     // QDialog::finished fires on both accept and reject, so the caller's onDone
                     // runs however the transfer window is closed.
                     if (r.onDone) QObject::connect(f, &QDialog::finished, f, [done = r.onDone](int) { done({}); });
                     return ui::openModal(f);
                 }));
    ui::lendForm(ui::lent::kProductPosExport, ui::FormOpener([](const ui::FormRequest& r) -> QDialog* {
                     try {
                         // The product export has no window: it runs here and reports success, or
                         // the DbError text, in a message box, then returns nullptr.
                         exportProductsForPos(r.args.value(u"indeksy"_s).toStringList(), productExchangePath());
                         ui::info(r.caller, QString::fromUtf8(kMsgEksportNovixOk));
                     } catch (const store::DbError& e) {
                         ui::error(r.caller, QString::fromUtf8(kMsgEksportNovixBlad) + u"\n"_s + e.message());
                     }
                     return nullptr;
                 }));
}

}  // namespace pos_link
