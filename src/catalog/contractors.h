#pragma once
// Contractors in `kontrah`: customers, suppliers and the bakery's own points of sale. The list
// query of each mode, reading, the new contractor's number from the counter `kontr`, the
// editor's checks, saving (the counter is drawn inside the save transaction), deleting (with
// the contractor's own master data, refused while documents name it), the payer chooser and the
// connection settings of an own point of sale.
#include "catalog/list_search.h"
#include "catalog/products.h"
#include "base/config.h"

#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <optional>

namespace catalog {

// A contractor row: every column of `kontrah` by name; row key 0 for a contractor not stored yet.
using Contractor = base::Record;

// ---- which contractors and the chooser modes ----------------------------------------------

// `wlasny` of an own point of sale and of an ordinary contractor; a list of all of them.
inline constexpr int kContractorsOwn = 0;
inline constexpr int kContractorsOrdinary = 1;
inline constexpr int kContractorsAll = 3;

// The modes of the contractor list: 0 the catalogue, 1-17 the form waiting for a contractor.
namespace contractor_mode {
inline constexpr int kCatalogue = 0;
inline constexpr int kDeliveryNote = 1;          // TForm11
inline constexpr int kInvoice = 2;               // TForm15
inline constexpr int kSalesSummary = 3;          // TForm24
inline constexpr int kPurchase = 4;              // TForm25: suppliers only
inline constexpr int kInternalRelease = 5;       // TForm36
inline constexpr int kProductCodes = 6;          // TForm49
inline constexpr int kSpecialPrices = 7;         // TForm18
inline constexpr int kStandingOrders = 8;        // TForm34
inline constexpr int kCopyDeliveryNotes = 9;     // TForm51
inline constexpr int kNotesFromOrders = 10;      // TForm78
inline constexpr int kSalesman = 11;             // TForma120
inline constexpr int kShopTakings = 12;          // TForma131
inline constexpr int kPackaging = 13;            // main window, packaging by contractor
inline constexpr int kPayment = 14;              // TForma144
inline constexpr int kPurchaseCorrection = 15;   // TfKZakup
inline constexpr int kPurchaseEntry = 16;        // TfZakup1
inline constexpr int kPosLink = 17;              // TfTowaryNovix
}  // namespace contractor_mode

// The refusals the callers make when a contractor is chosen.
inline constexpr char kMsgZamowienieIstnieje[] = "Zamówienie dla tego kontrahenta już jest wprowadzone !!!";  // mode 8
inline constexpr char kMsgKontrahentNaLiscie[] = "Przykro mi, ale ten kontrahent znajduje się już na liście !!!";  // mode 11

// "Katalog kontrahentów" (ordinary and all) or "Katalog własnych punktów sprzedaży".
QString contractorListCaption(int which);
// The `kontrah` column searched: "kkod", "nazwa1", "numer".
QString contractorSearchColumn(SearchField f);

// The query of the contractor list: every column of `kontrah` (numer first). Unless `which` is
// kContractorsAll only rows with that `wlasny`; in the purchase mode suppliers only; in the
// chooser modes (1-17) active contractors only. Ordered by the searched field, then the number.
ListQuery contractorListQuery(int which, int mode, SearchField order);

// ---- reading -------------------------------------------------------------------------------

std::optional<Contractor> readContractor(qint64 numer);
// The whole row as a record (what the chooser hands to its caller); empty when missing.
QSqlRecord contractorRow(qint64 numer);
bool contractorExists(qint64 numer);

// ---- editing -------------------------------------------------------------------------------

inline constexpr char kMsgNumeracjaKontr[] =
    "Niezgodność numeracji !!! - Podany numer w bazie kontrahentów - jest już zarejestrowany !!! - Sprawdź "
    "numerologię !";
inline constexpr char kMsgBrakSkrotu[] = "Pole: skrót kontrahenta - musi być wypełnione !!!";
inline constexpr char kMsgBrakNazwy[] = "Pole: pierwsza linia nazwy kontrahenta - musi być wypełnione !!!";
inline constexpr char kMsgRabat[] = "Pole: rabat - musi mieścić się w zakresie od 0 do 100 % !!!";
inline constexpr char kMsgKontrahentUsuniety[] =
    "Ten kontrahent został w międzyczasie usunięty z bazy danych - zmiany nie zostały zapisane !!!";

// Payment methods (`sposob`) and means of transport (`transport`) in index order.
QStringList paymentMethods();
QStringList transportMeans();

// F4: a new contractor with the number the counter `kontr` proposes, `wlasny` from the list it
// is added in (an ordinary contractor for the list of all), `osoba` empty, prices printed on
// delivery notes, no packaging settlement, no payments from delivery notes, not a supplier,
// active, payment method and transport 0. Nothing is written. Refusal with kMsgNumeracjaKontr
// when a contractor with that number exists.
Contractor newContractor(int which);

// The editor's checks: the code, then the first name line, then the discount, then the NIP and the
// account number (letters or a wrong number of digits), then every text within its column's width
// and every number within its digits. The first failure.
std::optional<store::Refusal> checkContractor(const Contractor& k);

// The columns the editor writes: every column except `numer` and `wlasny` (the point-of-sale
// settings edited from the editor are stored with it).
QStringList contractorEditedColumns();

// Saves the contractor in one transaction after the checks. A new contractor draws its number
// from the counter `kontr` (which becomes the number + 1; when another workstation took the
// proposed number meanwhile the drawn one is used and written into k), refused with
// kMsgNumeracjaKontr when that number exists. A change is written to the row of the contractor's
// row key and number; refused with kMsgKontrahentUsuniety when that row is gone. Returns the number;
// k gets its row key.
qint64 saveContractor(Contractor& k);

// "<< domyślnie": the contractors' accounts of the configuration.
struct ContractorAccounts {
    QString kkn;  // receivables
    QString kkz;  // payables
};
ContractorAccounts defaultContractorAccounts(const base::Konfig& konfig);

// ---- deleting ------------------------------------------------------------------------------

inline constexpr char kMsgUsunKontrahenta[] = "Czy usunąć ten rekord z bazy danych ?";
inline constexpr char kTitleUsunKontrahenta[] = "UWAGA - USUWANIE DANYCH !!!";

// The contractor as messages name it: "kontrahent „PSS Społem” (kod SPOLEM, indeks 12)"; empty
// for a number that is not stored.
QString contractorLabel(const Contractor& k);
QString contractorLabel(qint64 numer);

// The questions before saving the contractor: its code (case and blanks aside) is another
// contractor's code, the check digit of its NIP or of its account number is wrong.
std::vector<Doubt> contractorDoubts(const Contractor& k);

// What names the contractor outside its own master data: delivery notes (as buyer or payer),
// invoices, purchases, internal releases, payments, cash and bank transactions, takings, a
// non-zero advance or packaging balance, and other contractors that have it as their payer or
// seller.
const std::vector<store::Use>& contractorUses();
// The words of the uses that name the contractor; empty when nothing does.
QStringList contractorReferences(qint64 numer);

// Deletes the contractor with its special prices, its standing orders (every order table), its
// product codes, its salesmen assignments and its zero advance and packaging balances, in one
// transaction. Refusal (nothing deleted) while contractorReferences() names anything: documents
// print and export the contractor's data from its row, so a contractor with documents is made
// inactive instead.
void deleteContractor(qint64 numer);

// ---- payer chooser -------------------------------------------------------------------------

// The payer chooser TForm56: every contractor as numer and `nazwa` (trimmed nazwa1 and trimmed
// nazwa2 joined by a space), ordered by that name.
QString payerListSql();
// That name of a contractor; empty when there is no such contractor.
QString payerName(qint64 numer);

// ---- NIP search ----------------------------------------------------------------------------

// The NIP search: the stored `nip` begins with the typed text, case-sensitive; an empty text
// finds nothing.
bool nipBegins(const QString& nip, const QString& text);

// ---- point-of-sale connection of an own point of sale ---------------------------------------

struct PosConnection {
    QString nazwaODBC;
    int iODBC = 0;      // 0 ODBC, 1 direct to the server
    int iUwierzyt = 0;  // 0 Windows NT, 1 server authentication
    QString iSQLserw;
    QString iSQLbaza;
    QString iSQLuser;
    QString iSQLpass;
};
PosConnection posConnectionOf(const Contractor& k);
void setPosConnection(Contractor& k, const PosConnection& c);

}  // namespace catalog
