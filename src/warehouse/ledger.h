#pragma once
// The stock ledger (`historia`): one row per stock movement of a product, with the running
// balance of its lot and the lot's first-in first-out number. Every document that moves stock
// posts through postMovement (the product's stock and the ledger row change together, in one
// transaction) or, for the raw materials of a production order, through
// aktualizacja_stanow_surowca. Changes and deletions of posted documents go through the
// last-movement checks and the reversals below.
//
// The row key, the lot balance and the lot number are drawn inside the posting transaction
// (BEGIN IMMEDIATE, or a savepoint of the document's own transaction), so two workstations
// posting at the same moment never draw the same key or carry the same balance twice.
#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace warehouse {

// Movement types of the ledger.
namespace typ {
inline const QString ZA = QStringLiteral("ZA");  // purchase
inline const QString ZK = QStringLiteral("ZK");  // purchase correction
inline const QString PR = QStringLiteral("PR");  // discrepancy protocol
inline const QString ZP = QStringLiteral("ZP");  // production order
inline const QString FA = QStringLiteral("FA");  // VAT invoice
inline const QString FK = QStringLiteral("FK");  // VAT invoice correction
inline const QString DD = QStringLiteral("DD");  // delivery note
inline const QString WW = QStringLiteral("WW");  // internal release
inline const QString BO = QStringLiteral("BO");  // stock-taking
}  // namespace typ

// The labels of the movement types in the stock history filter, in order ("BO" has none).
QStringList movementTypeLabels();

// Quantities of stock are carried in ten-thousandths: the value rounded to 4 decimal places,
// halves to even on the decimal value as it is written (1.00005 -> 1.0000, 1.00015 -> 1.0002).
double roundQuantity(double value);

// What a document hands to ZapiszDoHistorii.
struct LedgerEntry {
    QString typ{};
    QString indeks{};
    QString tkod{};
    QString nazwa{};
    QString nrdok{};
    QString partia{};  // empty: the movement is not tied to a lot
    double ilosc = 0;
    double stanprzed = 0;
    double stanpo = 0;
    QDate data{};  // the working date of the document; a movement without it is refused
};

// A row of the ledger as written.
struct LedgerRow : LedgerEntry {
    qint64 id = 0;
    double stanpartii = 0;
    qint64 fifo = 0;
};

// Appends one row dated with the entry's date: the key is the highest id + 1, the lot balance
// continues from the lot's newest row (for an empty lot: from the product's newest row), the
// lot keeps its number or a new lot gets the product's highest number + 1. The quantities are
// rounded by roundQuantity. Does not touch `towary`. Runs in its own transaction (a savepoint
// inside the caller's). Returns the row written.
LedgerRow ZapiszDoHistorii(const LedgerEntry& entry);

// ---------------------------------------------------------------------------------------------
// Keeping towary.stan in step with the ledger.

// One movement of a document position.
struct Movement {
    QString typ{};
    QString indeks{};
    QString nrdok{};
    QString partia{};
    double ilosc = 0;                   // signed quantity of the ledger row
    std::optional<double> stanprzed{};    // stock before as the document supplies it; unset: towary.stan now
    std::optional<double> zmianaStanu{};  // change of towary.stan when it differs from ilosc (ZA re-saved)
    double zwrot = 0;                   // added to towary.zwrot (DD, WW)
    std::optional<double> cenaZak{};      // ZA: the position's price becomes towary.cena_zak
    QDate data{};                       // the working date of the document (the ledger row's date)
};

struct Posting {
    bool written = false;       // a ledger row was written
    bool stockChanged = false;  // towary.stan was changed
    LedgerRow row;              // the row written (when written)
    double stan = 0;            // towary.stan afterwards
};

// Whether a movement of this type changes the product's stock, by the rule of each document:
// ZA for every kind but G; PR always; ZP output for G and P, ZP consumption for any kind, both
// under stock control; ZK, FA, FK, DD, WW, BO under stock control ("TAK").
bool stockFollows(const QString& typ, double ilosc, const QString& rodzaj, const QString& stany);

// Posts one movement and keeps the product in step, in one transaction: reads the product,
// writes the ledger row (stanprzed as supplied or the current stock, stanpo = stanprzed + ilosc,
// code and name copied from the product) and changes `stan` by zmianaStanu (default ilosc),
// `zwrot` and `cena_zak`, when stockFollows says so. A ZA row is written for every kind; other
// types write their row only together with the stock change. An unknown product raises DbError.
Posting postMovement(const Movement& m);

// ---------------------------------------------------------------------------------------------
// Lots.

struct OpenLot {
    QString partia{};
    double stanpartii = 0;  // the balance of the lot
    qint64 fifo = 0;        // its age: the smaller, the older
    qint64 id = 0;          // its newest ledger row
    double stanprzed = 0;   // the newest row's figures
    double ilosc = 0;
    double stanpo = 0;
};

// Fills the scratch table `stanpartii` with the open lots of a product (one row per lot whose
// newest row has a balance above 0, copied from that row, with the lot's fifo number in `id`),
// readable oldest first in ascending `id`. Returns the number of lots.
int WyodrebnijPartie(const QString& indeks);

// The open lots of a product, oldest first (ascending fifo).
std::vector<OpenLot> openLots(const QString& indeks);

// The query of the lot list: the open lots of :indeks, the lot moved most recently first, with
// the columns partia, stanpartii, stanprzed, ilosc, stanpo, fifo, id.
QString openLotsQuery();

// The balance of one lot of a product: the stanpartii of its newest row; 0 when it has none.
double stanPartii(const QString& indeks, const QString& partia);

// FIFO consumption of a raw material by a production order: the need is the requirement
// rounded to the product's `zaokragl` decimals; it is taken from the open lots oldest first,
// one ZP row per lot touched, and what the lots do not cover goes as one more row against the
// newest open lot. The stock falls by the whole need. Without an open lot, or for a product
// without stock control, nothing is posted and the stock stays. Returns the rows written.
// The rows are dated `data`, the production order's working date.
std::vector<LedgerRow> aktualizacja_stanow_surowca(const QString& indeks, double zapotrzebowanie, const QString& nrdok,
                                                   const QDate& data);

// ---------------------------------------------------------------------------------------------
// The last-movement rule: a posted document may be changed or deleted only while each of its
// products' newest ledger row is its own.

inline const QString kOdmowaPozycjiZakupu = QStringLiteral(
    "Niestety, nie ma możliwości zmiany / usunięcia tej pozycji, ponieważ w historii stanów magazynowych\r\n"
    "istnieją zapisy, powstałe po wprowadzeniu tego dokumentu zakupu ! - Sprawdź historię stanów magazynowych !!!");
inline const QString kOdmowaDokumentuZakupu = QStringLiteral(
    "Niestety, dokumentu tego nie można usunąć, ponieważ z historii stanów magazynowych wynika\r\n"
    ",iż stan jednej lub więcej pozycji tego dokumentu był aktualizowany po\r\n"
    "wprowadzeniu tego dokumentu do rejestru zakupu !!!");
inline const QString kOdmowaPozycjiZDowodu = QStringLiteral(
    "Na dokumencie FA - nie można modyfikować / usuwać pozycji pobranej automatem z Dowodu Dostawy !!!");
inline const QString kOdmowaPozycjiFaktury = QStringLiteral(
    "Niestety, nie ma możliwości zmiany / usunięcia tej pozycji, ponieważ w historii stanów magazynowych\r\n"
    "istnieją zapisy, powstałe po wprowadzeniu tego dokumentu sprzedaży ! - Sprawdź historię stanów magazynowych !!!");
inline const QString kOdmowaDokumentuSprzedazy = QStringLiteral(
    "Niestety, dokumentu tego nie można usunąć, ponieważ z historii stanów magazynowych wynika\r\n"
    ",iż stan jednej lub więcej pozycji tego dokumentu był aktualizowany po\r\n"
    "wprowadzeniu tego dokumentu do rejestru sprzedaży !!!");

// The product's newest ledger row (highest id among its rows), if it has one.
std::optional<LedgerRow> newestMovement(const QString& indeks);
// True when the product's newest ledger row has this type and document number.
bool isNewestMovement(const QString& indeks, const QString& typ, const QString& nrdok);
// The products that have rows of this document, in the order of their first row.
QStringList productsOfDocument(const QString& typ, const QString& nrdok);

// Purchase position (nrdok = the register number pozycja_r): empty when the position may be
// changed or deleted, else the refusal text.
QString SprawdzMozliwoscZmianyPozycji(const QString& nrdok, const QString& indeks);
bool SprawdzMozliwoscUsunieciaPozycji(const QString& nrdok, const QString& indeks);
// Purchase document: every posted position must pass; empty or the refusal text.
QString SprawdzMozliwoscUsunieciaDokumentu(const QString& nrdok);

// An invoice line as the last-movement check of the invoice sees it.
struct InvoiceLineState {
    QString nrdok{};           // invoice number with "/" and the year
    QString indeks{};
    bool korekta = false;    // a line of a correction
    bool stanyTak = false;   // the product is under stock control
    bool zDowodu = false;    // taken over from a delivery note
    bool posted = false;     // already posted to stock by this invoice
};
// Invoice line: empty when it may be changed or deleted, else the refusal text.
QString SprawdzMozliwoscedycjiPozycji(const InvoiceLineState& line);
// Invoice or correction document (typ FA or FK): empty or the refusal text.
QString checkSalesDocumentDeletion(const QString& typ, const QString& nrdok);

// ---------------------------------------------------------------------------------------------
// Reversals. Each checks the last-movement rule inside its transaction and changes nothing
// when it does not hold (returns false).

// Deletes the rows of one document position (typ, nrdok, indeks) and takes what they posted
// off the product's stock. A position without rows passes.
bool reversePosition(const QString& typ, const QString& nrdok, const QString& indeks);
// Re-posts a position: its earlier rows are replaced by one row with the new signed quantity;
// stanprzed is the earlier row's (or the current stock when the position had no rows) and the
// stock changes by the difference. Returns the posting, or nullopt when the rule refuses.
std::optional<Posting> repostPosition(const Movement& m);
// Deletes every row of a document (typ, nrdok) and takes what each posted off its product's stock.
bool reverseDocument(const QString& typ, const QString& nrdok);

// ---------------------------------------------------------------------------------------------
// Administrator function "Aktualizacja historii stanów magazynowych": stanpartii := stanpo in
// every row of the ledger, in one transaction.
inline const QString kAktualizacjaHistoriiTytul = QStringLiteral("Aktualizacja historii stanów magazynowych");
inline const QString kAktualizacjaHistoriiOpis =
    QStringLiteral("Funkcja aktualizuje stan partii na zgodny ze stanem \"PO\".");
inline const QString kAktualizacjaHistoriiKoniec = QStringLiteral("Wykonanno !");
void alignLotBalancesWithStock();

// The look-ups that posting and the checks run on the ledger (with named parameters), for
// checking that each is an index search and never a scan of the whole table.
QStringList postingLookupStatements();

// A document whose ledger number changed (an invoice's date moved to another month): its rows
// of the ledger follow it.
void renumberLedgerDocument(const QString& typ, const QString& oldNrdok, const QString& newNrdok);

// The table cleaning's clearing of the stock: with the ledger emptied, every product's balance
// kept in its row goes to zero.
void zeroStockBalances();

// The products the ledger names, for the product picker of the ledger reports (indeks, tkod, nazwa).
QString ledgerProductsSql();
// The lots the ledger names, for the lot picker (partia, indeks, tkod, nazwa).
QString ledgerLotsSql();

}  // namespace warehouse
