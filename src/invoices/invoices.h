#pragma once
// Stored VAT invoices and corrections (`dok_fakt`, `poz_fakt`, `dok_fakt_dd`): saving, reading,
// the register (TForm17) with its header change and deletion, the start of a correction
// (TForma128), the change per line of a correction, and copying (TfKopiowanieVAT).
//
// Every write is one store::Transaction; the checks that decide whether it may happen (the notes
// still free, the last-movement rule, the stock, the duplicate number, a correction or payment
// naming the invoice) are made again inside it.
//
// The stock-ledger document number of an invoice or correction is its internal number, "/" and
// the year of its issue date ("17/2024"; typ "FA" for an invoice, "FK" for a correction). Posting,
// the line checks of the invoice form, the register's deletion and the consistency check all use
// ledgerNumber(); the register's header change re-keys the rows when the issue year changes.
//
// The delivery notes an invoice claims are listed in `dok_fakt_dd` with the amount each had paid
// before the invoice set it to its value; deleting the invoice restores exactly that amount.
#include "invoices/invoice.h"
#include "base/numbering.h"
#include "store/check_report.h"

#include <QDate>
#include <QString>
#include <QVariantMap>
#include <optional>
#include <vector>

namespace invoices {

// ---- ledger key ---------------------------------------------------------------------------------

// "FA" for an invoice, "FK" for a correction.
QString ledgerType(const QString& korekta);
// numer + "/" + the four-digit year of the issue date.
QString ledgerNumber(qint64 numer, const QDate& dataW);
QString ledgerNumber(const InvoiceHeader& h);

// ---- saving (F6 of TForm15) -------------------------------------------------------------------

// The printed number the series would give now already exists (TForma149 opens with these).
using DuplicateNumber = base::DuplicateInvoiceNumber;

struct SaveResult {
    qint64 numer = 0;
    QString nrStr{};
    // Negative lines (returned goods) set aside for the returns settlement (famintmp).
    std::vector<InvoiceLine> returns;
};

// Saves the entry in one transaction. New invoice: numer from counter `fa` and the printed
// number from the series (type "FA"), drawn inside; a correction: numer from `korekta` and the
// "KOR" series, oryginal, jestdok = 1 on the corrected invoice (in this year's database; for an
// earlier year's invoice it is written there after this commit by markCorrectedInEarlierYear).
// Negative lines are set aside before stock is posted (they go to the returns settlement and
// are never posted by the invoice).
// An existing invoice keeps its number; its lines are replaced.
// In order: the entry's own refusals (checkSavable); lines of quantity 0 dropped (not for a
// correction); stock postings of changed stock-kept lines not from notes (FA: -(new - posted);
// FK: + (original - corrected quantity), the change only), each under the last-movement rule and
// the stock check (kMsgBrakStanu); deleted posted lines given back; typd "FA" where empty;
// negative lines set aside (invoice only); totals; header; lines; the notes claimed with
// UPDATE ... WHERE wystawiony is not set (nr_fa = nr_str, wystawiony, wplacono = wartosc) and
// listed in dok_fakt_dd. Refusals (store::Refusal): kMsgNotaZafakturowana when a note was
// invoiced meanwhile, kMsgBrakStanu, the last-movement texts; DuplicateNumber. Nothing is written
// on any of them. On success the entry holds the stored numbers and row keys.
SaveResult saveInvoice(InvoiceEntry& entry);

// After saving a correction of an earlier year's invoice: jestdok = 1 written in that year's
// database (attached writable for this update only); deleting the correction writes 0. Returns
// false when it cannot be written.
bool markCorrectedInEarlierYear(int year, qint64 numer, int jestdok = 1);
// The FA invoice printed as `nrStr` in the company's databases of the five years before
// `beforeYear`, nearest first: its year and numer.
struct EarlierInvoice {
    int year = 0;
    qint64 numer = 0;
};
std::optional<EarlierInvoice> findInEarlierYears(const QString& nrStr, int beforeYear);

// ---- reading ---------------------------------------------------------------------------------------

// The header of one document, by numer and kind; nullopt when there is none.
std::optional<InvoiceHeader> loadHeader(qint64 numer, const QString& korekta);
// The lines of one document in row order.
std::vector<InvoiceLine> loadLines(qint64 numer, const QString& korekta);
std::optional<Invoice> loadInvoice(qint64 numer, const QString& korekta);
// The same from the open database of another year (store::OtherYear alias).
std::optional<Invoice> loadInvoiceFrom(const QString& alias, qint64 numer, const QString& korekta);
// The notes an invoice claimed, with their paid amounts before it.
std::vector<TakenNote> claimedNotes(qint64 numer, const QString& korekta);

// ---- the register (TForm17, TForm55) ---------------------------------------------------------------

// The register's grid and filters: invoices/register.h.

// "Zmień dane" → "Zapisz": issue date, sale dates, due date, payment method and transport of one
// document, in one transaction (the ledger rows are re-keyed when the issue year changes).
struct HeaderChange {
    QDate dataW, dataS1, dataS2, termin;
    int sposob = 0;
    int transport = 0;
};
void changeHeader(qint64 numer, const QString& korekta, const HeaderChange& change);

// ---- deleting (F9 of TForm17) ------------------------------------------------------------------------

inline constexpr char kMsgMaKorekte[] =
    "Do tego dokumentu był wystawiony dokument: Fa-KOREKTA - Proszę najpierw usunąć dokument nadrzędny !!!";
inline constexpr char kMsgUsunDokument[] = "Czy usunąć ten dokument z bazy danych ???";
inline constexpr char kTitleUsunDokument[] = "UWAGA !!!! - USUWANIE !!!";
inline constexpr char kMsgMaPlatnosc[] =
    "Do tego dokumentu zarejestrowano płatność - proszę najpierw usunąć płatność !!!";
inline constexpr char kMsgBrakDokumentu[] = "Tego dokumentu nie ma już w bazie danych !!!";

// Whether F9 may delete: empty, or the refusal text (last-movement rule; a correction exists;
// a payment names the invoice; the document is gone).
QString deletionRefusal(qint64 numer, const QString& korekta);
// Deletes in one transaction after the question: the checks again (store::Refusal), FA/FK rows
// undone, lines deleted, an invoice's notes freed (wystawiony false, nr_fa empty, wplacono back to
// what it was before the invoice), a correction's "-KOR" notes given the corrected invoice's
// number, the corrected invoice's jestdok recomputed (1 while another correction of it exists;
// for an invoice of an earlier year written there after the commit), the header deleted.
void deleteInvoice(qint64 numer, const QString& korekta);

// ---- corrections (TForma128) ---------------------------------------------------------------------

inline constexpr char kMsgKorektaKorekty[] =
    "Ten dokument jest dokumentem korygujacym !!! Nie można zmodyfikować faktury korekty !!!";
inline constexpr char kMsgBrakRoku[] = "Brak danych z tego okresu rozliczeniowego !!!";
inline constexpr char kMsgZlyNumer[] = "Niepoprawny numer dokumentu sprzedaży !!";
inline constexpr char kMsgBrakNumeru[] = "Brak takiego numeru dokumentu w bazie danych !!!";
// A stored correction whose corrected invoice is in no database: its change cannot be computed.
inline constexpr char kMsgBrakOryginalu[] = "Nie odnaleziono faktury korygowanej tym dokumentem !!!";

struct CorrectionStart {
    InvoiceEntry entry;
    // kMsgMaKorekte when a correction of the invoice exists already (shown, then the form opens).
    QString warning{};
};

// "Fa - Korekta sprzedaży": the register's current document. store::Refusal for a correction
// (kMsgKorektaKorekty). The entry's lines are the invoice's (roznica = quantity, zmiany true),
// the header copied with info2 = kInfo2Korekta, unpaid.
CorrectionStart startCorrection(qint64 numer, const QString& korekta, const InvoiceSettings& settings,
                                const QDate& workingDate);
// "Fa - Korekta sprzedaży roku poprzedniego": store::Refusal kMsgBrakRoku (field "rok") when that
// year's database does not exist, kMsgZlyNumer (field "numer") for a number that is not a whole
// number other than 0, kMsgBrakNumeru (field "numer") when no FA invoice has it there.
CorrectionStart startEarlierYearCorrection(int year, const QString& numberText, const InvoiceSettings& settings,
                                           const QDate& workingDate);

// The change of a correction per line: corrected minus original, matched by product, price and
// lot in line order (a line only on one side counts against nothing). Printing, the VAT registers,
// the summaries and the accounting export use this one function.
struct LineChangeFigures {
    QString nrTowar{}, nzwTowar{}, jm{}, vat{}, partia{};
    double cenaJ = 0;
    double iloscBefore = 0, iloscAfter = 0;
    double ilosc = 0;         // after - before
    double net = 0;           // net after - net before (money.h line figures)
    double vatAmount = 0;     // line VAT after - before
    double gross = 0;
};
std::vector<LineChangeFigures> correctionChanges(const std::vector<InvoiceLine>& original,
                                                 const std::vector<InvoiceLine>& corrected, bool cenysp);

// ---- copying (TfKopiowanieVAT) --------------------------------------------------------------------

inline constexpr char kMsgBrakNumeruFa[] = "Brak takiego numeru FA !!";

// A document offered by the copy form: FA documents only, in numer order.
struct CopySource {
    qint64 numer = 0;
    QString korekta{};
    QString nrStr{};
    QDate dataW;
    QString nzwKontr{}, nzwKontr2{};
    double wartosc = 0;
    qint64 nrdlasep = 0;
};
std::vector<CopySource> copySources();

struct CopyResult {
    std::vector<SaveResult> copied;   // numer and nr_str of each new invoice
    QStringList failures;             // one message per document not copied
};
// Copies every FA document from `from` to `to` (both by numer, inclusive; nothing when `to`
// precedes `from`), each in its own transaction: new numer (counter fa), the default series'
// number, dated the working date, unpaid; lines copied; copied stock-kept lines not from notes
// posted like a save (FA rows). A failing document is listed and the run goes on.
CopyResult copyInvoices(qint64 from, qint64 to, const QDate& workingDate);

// ---- consistency ---------------------------------------------------------------------------------

// Every invoiced note names an existing invoice; an invoice's buckets agree with its lines
// (invoiceTotals / correctionTotals); FA/FK ledger rows match the lines that post.
void checkConsistency(store::CheckReport& report);

}  // namespace invoices
