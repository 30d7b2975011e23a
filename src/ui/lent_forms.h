#pragma once
// Forms one part of the program lends the others, in one registry: the owner of a form lends it
// under a key when the program starts (its registerCommands), and whoever needs it opens it by the
// key without including the owner's headers. So a lower subsystem opens a form of a higher one
// (the product editor opens the recipe list), one subsystem opens another's chooser, and the main
// window opens every menu command (the command's name is its key) the same way.
//
// A key nobody has lent opens nothing: a borrower shows its button disabled (isLent) and a
// main-window command stays greyed out. Lending a key again replaces its form; lending an empty
// opener withdraws it.
//
// A lent chooser follows the chooser contract of ui::ListForm: the caller is blocked while it is
// open and the chosen record comes back through onChosen, which may refuse it.
#include "ui/list_form.h"

#include <QString>
#include <QMetaType>
#include <QVariantMap>
#include <functional>

class QDialog;
class QWidget;

namespace ui {

struct FormRequest {
    // The window that opens the form; it is blocked while the form is open.
    QWidget* caller = nullptr;
    // The caller's chooser mode of a lent list.
    int mode = 0;
    // What else the form needs, by name (each key below says which).
    QVariantMap args;
    // A chooser hands the chosen record back through it (see ui::ListForm).
    ChooserCallback onChosen;
    // A form that changes what its caller shows calls it when it has done so, with what it
    // hands back (saved settings) or nothing.
    std::function<void(const QVariant& result)> onDone;
};

// What a lent form hands back to be written with its caller's document, inside the caller's save
// transaction, under the key the document is saved with: what was edited in the form is stored
// when the document is, and an editor closed without saving leaves the stored data as it was.
using SaveWith = std::function<void(const QString& key)>;

// Opens the lent form for a request and returns it (nullptr when it opened no window).
using FormOpener = std::function<QDialog*(const FormRequest&)>;

void lendForm(const QString& key, FormOpener opener);
// A form that needs nothing but its caller (a main-window command).
void lendForm(const QString& key, std::function<void(QWidget* caller)> open);
bool isLent(const QString& key);
// Opens the form lent under the key; nullptr when none is lent or it opened no window. What the
// form throws (a DbError) reaches the caller.
QDialog* openLent(const QString& key, const FormRequest& request);
QDialog* openLent(const QString& key, QWidget* caller);
// Withdraws every lent form (each test starts from an empty registry).
void withdrawAllForms();
// Opens a lent chooser in a mode.
QDialog* openLentChooser(const QString& key, QWidget* caller, int mode, ChooserCallback onChosen, QVariantMap args = {});

// The keys of the forms lent between subsystems (the main-window commands use their command
// names). Each says who lends it, what it reads from the request and what it hands back.
namespace lent {
// The product list TForm5 as a chooser (catalogue). mode: 1-17; args "kind" (one letter: G, P,
// S, O, T or W for all), "contractor" (the number of the document's contractor, optional).
// Hands back the whole `towary` row.
inline constexpr char kProducts[] = "wybor/towary";
// The contractor list TForm2 as a chooser (catalogue). mode: the contractor modes; args "which"
// (1 ordinary, 0 own points of sale, 3 all; all when absent). Hands back the whole `kontrah` row.
inline constexpr char kContractors[] = "wybor/kontrahenci";
// The route list TForm53 of the working date as a chooser (standing orders). mode: 1 standing
// orders, 2 delivery-note list, 3 approval of a note, 4 new note, 5 change of a note's route and
// date, 6 sales by driver. Hands back the route row (numer and the route's columns).
inline constexpr char kRoutes[] = "wybor/trasy";
// The recipe list TForm7 as a chooser (recipes). mode 1: assigning to a finished good, 3: to a
// semi-product. Hands back the recipe row (numer, nazwa, waga ...).
inline constexpr char kRecipes[] = "wybor/receptury";
// The sales-representative list TForma102 as a chooser (routes). Hands back the `handlowcy` row.
inline constexpr char kSalesmen[] = "wybor/handlowcy";
// The warning TForma149 that the number an invoice would print exists already (numbering). args
// "typ", "separator", "nr_str", "issued" (QDate). onDone after its "F6 - Zapisz": the invoice form
// saves again.
inline constexpr char kDuplicateInvoiceNumber[] = "fv/duplikat_numeru";
// The lots of a raw material with their stock (warehouse). args "indeks".
inline constexpr char kRawMaterialLots[] = "partie_surowca";
// The opening of the stock when stock control is switched on (warehouse): asks, then writes the
// opening stock-takings.
inline constexpr char kStockOpening[] = "otwarcie_stanow";
// The cost calculation of a finished good (costing). args "indeks", "tkod", "nazwa", "cena_zak",
// "ilek1h", "km" and "koszty" (the costs handed back by an earlier calculation not yet saved);
// onDone gets the figures, "koszty" and "zapisz" (a ui::SaveWith writing the costs with the product).
inline constexpr char kCostCalculation[] = "kalkulacja_kosztow";
// The connection to the national e-invoice system, and the sending of invoices to it (the sending
// of e-invoices; main-menu commands and the invoice register's menu). The sending takes args
// "documents" (the register's chosen documents, a QVariantList of QVariantMaps "numer",
// "korekta", "nr_str"), offered beside the period; none from the main menu.
inline constexpr char kKsefConnection[] = "fv_ksef_polaczenie";
inline constexpr char kKsefSend[] = "fv_ksef_wyslij";
// The receipt (UPO) of a document saved to a file, and the log of the sending runs. args "numer",
// "korekta", "nr_str" (the history: all runs when "numer" is missing).
inline constexpr char kKsefReceipt[] = "fv_ksef_upo";
inline constexpr char kKsefHistory[] = "fv_ksef_historia";
// The inbox of suppliers' invoices received from KSeF (main-menu command).
inline constexpr char kKsefInbox[] = "fz_ksef_odebrane";
// The sending of a document just saved, when the company wants each invoice sent at once (opened
// by the finalisation of a new invoice before it prints). args "numer", "korekta". Opens no window
// beyond a message; never undoes the saved document.
inline constexpr char kKsefAfterSave[] = "fv_ksef_po_zapisie";
// Issuing the chosen documents offline (offline24), and the technical correction of a rejected
// offline invoice. args "documents" (a QVariantList of QVariantMaps "numer", "korekta", "nr_str").
inline constexpr char kKsefOffline[] = "fv_ksef_offline";
inline constexpr char kKsefTechnicalCorrection[] = "fv_ksef_korekta_techniczna";
// The point-of-sale link of a product (point-of-sale link). args "indeks".
inline constexpr char kProductPosLink[] = "novix/towar";
// The connection settings of an own point of sale (point-of-sale link). args "settings" (a
// catalog::PosConnection); onDone gets the new settings when they are saved.
inline constexpr char kPosSettings[] = "novix/punkt";
// "Eksport do Excel'a" and "Import z systemu Novix" of the order screen (order import and
// export). args "table" (the order table of the screen's order set); the import calls onDone
// after a successful import.
inline constexpr char kOrderExport[] = "zamowienia/eksport";
inline constexpr char kOrderImport[] = "zamowienia/import";
// "Zrób DD": a new delivery note from a contractor's order (delivery notes). args "contractor",
// "route" (of the current course, 0 when routes are not in use).
inline constexpr char kDeliveryNoteFromOrder[] = "dd/z_zamowienia";
// "Zrób WW": a new internal release from an own shop's order (warehouse). args "contractor".
inline constexpr char kReleaseFromOrder[] = "ww/z_zamowienia";
// The finalisation TfFinalVAT of a saved invoice or correction (invoice printing). args "numer",
// "korekta" ("FA" or "KOR"), "afterSave" (true when a new invoice was just saved: closing runs the
// settlement of returns), "returns" (optional: the negative lines the saving set aside, a
// QVariantList of QVariantMaps "indeks", "tkod", "nazwa", "ilosc"). Opened modally.
inline constexpr char kInvoiceFinalisation[] = "fv/finalizacja";
// The invoice from delivery notes TForma129 (invoices). args "numer" (the current note),
// "from" and "to" (the note list's date filter; invalid dates when the filter is off), "filter"
// (a QVariantMap of the note list's other filters: "route", "contractor"). onDone after an
// invoice was saved.
inline constexpr char kInvoiceFromNotes[] = "fv/z_dowodow";
// The cost dictionary TForma111 as the chooser of cost positions of a purchase of type 3 (costing).
// mode: the caller's; hands back the `koszty` row; the caller refuses a cost already on its
// document (warehouse::kMsgPozycjaIstnieje).
inline constexpr char kCostPositions[] = "wybor/koszty";
// The bank list TfBankiLista "Banki [Lista]" as a chooser (catalogue). mode: the caller's.
// Hands back the `banki` row (id, bkod, bnazwa, bkonto).
inline constexpr char kBanks[] = "wybor/banki";
// The company chooser TfWyborPodmiotu "Wybór podmiotu" (shell). onDone gets the directory of the
// chosen company's current year (a QString), empty when cancelled. Opened modally.
inline constexpr char kCompanyChooser[] = "wybor/podmiot";
// The accounting export TForma121 (reports), opened by the "Eksport" button of the invoice register,
// the purchase list and the report list. args "mode" ("faktury", "zakupy", "raporty"), "documents"
// (a QVariantList of QVariantMaps "numer", "korekta" - the list's rows in the order shown; purchases
// by pozycja_r). onDone when the form closes (the list refreshes its export marks).
inline constexpr char kAccountingExport[] = "raporty/eksport";
// The posting preview TForma123 of one sales invoice (reports). args "numer", "korekta".
inline constexpr char kPostingPreview[] = "raporty/dekretacja";
// The printouts and the spreadsheet export of the delivery-note list TForm13 (reports). args "which"
// (the button's caption: "Drukuj listę", "Drukuj załadunek", "Drukuj wydawkę", "Rozlicz trasę",
// "Eksport Excel"), "notes" (the listed note numbers in list order), "route" (0 when "Trasa:" is
// blank), "date" (the list date).
inline constexpr char kNoteListPrintouts[] = "raporty/listy_dd";
// Point-of-sale link: "..do Novix" of the product list writes the exchange workbook of the
// products it shows. args "indeksy" (QStringList, in the list's order). Opens no window.
inline constexpr char kProductPosExport[] = "novix/eksport_towarow";
// Point-of-sale link: TfKomunikator, the transfer of a production order to the production line,
// for the "Komunikator" button of the production-order register. args "numer".
inline constexpr char kLineTransfer[] = "zp/komunikator";
}  // namespace lent

}  // namespace ui

Q_DECLARE_METATYPE(ui::SaveWith)
