#pragma once
// Stored delivery notes (`dok_dowod`, `poz_dowod`): saving a new note, reading one, the list of
// notes (TForm13) with its filters, deleting, the header change (TForm68), the specyfikacja of a
// saved note (TForm42) with its line form (TForm14), and "Napraw".
//
// Every write is one store::Transaction. The checks that decide whether a write is allowed (the
// note's state, the invoice, the stock lock) are made again inside that transaction, on the row
// as it is then, so a form that showed an older picture cannot undo another workstation's work.
// A note whose stock was released on approval (it has DD rows in the stock ledger) is changed,
// un-approved or deleted only together with the exact reversal of those rows under the
// last-movement rule, or refused (kMsgOdmowaHistorii); a note approved without stock control has
// nothing to reverse.
#include "delivery/note.h"
#include "orders/standing_orders.h"

#include <QDate>
#include <optional>
#include <vector>

namespace delivery {

// The document type of a delivery note in the stock ledger.
QString ledgerType();  // "DD"
// The ledger's document number of a note: the number as text.
QString ledgerNumber(qint64 numer);

// ---- saving a new note (F6 of TForm11) ------------------------------------------------------

inline constexpr char kMsgWprowadzTrase[] = "Wprowadź numer trasy !!!";
// The day has no route plan at all: nothing was pasted into it (%1: the date).
inline constexpr char kMsgBrakTrasDnia[] =
    "Na dzień %1 nie wklejono jeszcze tras - katalog tras tego dnia jest pusty !!!\n\n"
    "Wklej trasy: menu \"Słowniki\" -> \"Trasy\", przycisk \"Wklej trasy\" (wkleja trasy zapamiętane "
    "przyciskiem \"Kopiuj trasy\").";
// The day has routes, but not this one (%1: the route, %2: the date).
inline constexpr char kMsgNieznanaTrasa[] =
    "Brak trasy numer %1 w katalogu tras na dzień %2 !!!\n\nWybierz trasę z listy (przycisk \"...\") !!!";

// Why a route typed for a day cannot be taken: the day has no routes yet (kMsgBrakTrasDnia) or
// not this one (kMsgNieznanaTrasa); empty when the route is on the day's plan.
QString routeRefusal(const QDate& day, int trasa);
inline constexpr char kMsgZapisywanie[] = "Z A P I S Y W A N I E  D O W O D U....";

struct SaveOptions {
    QDate data;                                  // the working date
    // From-order mode: the order table whose rows of this contractor get dd = "FA"/"PA" and
    // akc = "T" in the same transaction.
    std::optional<orders::OrderSet> fromOrder{};
};

// Saves the note being entered in one transaction: the totals, the number drawn from `dowod`,
// the header (data, not approved, not invoiced, wplacono 0, route 0 when routes are not in use),
// every line with its row key, and in from-order mode the order marks. store::Refusal before anything is
// written: no contractor; routes in use and route 0 (kMsgWprowadzTrase, field "trasa"), or a route
// not on the working date's plan (routeRefusal, field "trasa"). On
// success the note's header gets its number and totals, its lines their row keys; returns the
// number. A failure leaves the counter and the tables as they were.
qint64 saveNewNote(Note& note, const SaveOptions& options);

// ---- reading ------------------------------------------------------------------------------

// The header and lines of a stored note (lines in row order); nullopt when there is none.
std::optional<Note> loadNote(qint64 numer);
std::optional<NoteHeader> loadHeader(qint64 numer);

// ---- the list of notes (TForm13) ------------------------------------------------------------

enum class ListMode { ToApprove, Approved };  // "DO ZATWIERDZENIA" / "ZATWIERDZONE"

inline constexpr char kCaptionDoZatwierdzenia[] = "Dzienne dowody dostawy: DO ZATWIERDZENIA ";
inline constexpr char kCaptionZatwierdzone[] = "Dzienne dowody dostawy: ZATWIERDZONE ";

enum class InvoicedFilter { All, Yes, No };   // "Faktura:" Razem / TAK / NIE
enum class TypeFilter { All, Faktura, Paragon };  // "Typ:" Razem / Faktura / Paragon

// The filters; each applies when set. Texts match literally: "%" and "_" are ordinary
// characters, letters match whatever their case.
struct NoteListFilter {
    ListMode mode = ListMode::ToApprove;
    QString kkod{};                // the contractor's code contains the text
    qint64 numer = 0;              // exact number, when above 0
    std::optional<int> trasa{};    // exact route
    qint64 sygnatura = 0;          // exact, when above 0
    std::optional<QDate> from{}, to{};  // issue date range ("Data wystaw.:" ... "Do:")
    QString tskrot{};              // a line's product code contains the text
    InvoicedFilter invoiced = InvoicedFilter::All;
    TypeFilter typ = TypeFilter::All;
};

// The list query: the notes of the mode not older than the working date minus `offset` days,
// filtered, by number descending. Columns: status, numer, nr_kontr, kkod, nzw_kontr, data, nr_fa,
// wystawiony, wartosc, wplacono, trasa, data_trasy, platnik, sygnatura, zatwierdz. (Which of
// nr_kontr / kkod the grid shows follows `szukaj`: kontrahentColumn.)
orders::ListQuery noteListQuery(const NoteListFilter& filter, const QDate& workingDate, int offset);
// The numbers of the listed notes in list order.
std::vector<qint64> listedNotes(const NoteListFilter& filter, const QDate& workingDate, int offset);
// "Nazwa kontr.:", "Kod kontrah.:" or "Indeks kont.:" by `szukaj` ("N", "K", other).
QString contractorFilterLabel(QChar szukaj);
// "nr_kontr" ("NR KONTR.") when `szukaj` is "I", else "kkod" ("KOD KONT.").
QString kontrahentColumn(QChar szukaj);
QString kontrahentCaption(QChar szukaj);

// ---- deleting (F9 of TForm13) ----------------------------------------------------------------

inline constexpr char kMsgNaDokumencieUsun[] =
    "Ten dowód dostawy znajduje się na dokumencie zewnętrznym i nie można go usunąć !!!";
inline constexpr char kMsgNaDokumencieEdytuj[] =
    "Ten dowód dostawy znajduje się na dokumencie zewnętrznym i nie można go edytować !!!";
inline constexpr char kMsgUsunDokument[] = "Czy usunąć ten dokument z bazy danych ? ";
inline constexpr char kTitleUsunDokument[] = "UWAGA - USUWANIE !!!";
inline constexpr char kMsgZatwierdzonegoNie[] = "Zatwierdzonego Dowodu Dostawy nie można aktualizować !!!";
inline constexpr char kMsgZafakturowany[] = "Dowód dostawy jest zafakturowany !!!";
// A note whose stock release cannot be taken back: other movements of its products followed.
inline constexpr char kMsgOdmowaHistorii[] =
    "Niestety, nie ma możliwości zmiany / usunięcia tego dowodu dostawy, ponieważ w historii stanów "
    "magazynowych\r\nistnieją zapisy, powstałe po jego zatwierdzeniu ! - Sprawdź historię stanów magazynowych !!!";
inline constexpr char kMsgBrakDowodu[] = "Tego dowodu dostawy nie ma już w bazie danych !!!";

// Deletes the note's lines and header in one transaction. store::Refusal: the note is on an invoice
// (kMsgNaDokumencieUsun); it is approved while approved notes are locked (kMsgZatwierdzonegoNie);
// its stock release cannot be reversed (kMsgOdmowaHistorii); it is gone (kMsgBrakDowodu). The
// stock it released is put back (the DD rows go); payments are not touched.
void deleteNote(qint64 numer);

// ---- header change (TForm68, "Zmiana DD") -------------------------------------------------

struct HeaderChange {
    QDate data;
    int trasa = 0;
    double wplacono = 0;
    bool zatwierdz = false;  // "Dokument zatwierdzony"
    QString status{};        // "F" or "P"
};
inline constexpr char kMsgZatwierdzPrzezMenu[] =
    "Dowód dostawy zatwierdza się przyciskiem \"F6 - Zatwierdź\" - zaznaczenie \"Dokument zatwierdzony\" nie "
    "zostało zapisane !!!";

// "Wpłacono:" of a note not yet approved: the approval sets it by its own rule, so it is not typed
// here; a payment the driver collected is entered where payments are entered.
inline constexpr char kMsgWplataPrzedZatwierdzeniem[] =
    "Dowód nie jest jeszcze zatwierdzony - kwotę \"Wpłacono\" ustawi zatwierdzenie (kontrahent płacący z dowodów: "
    "0,00; pozostali: wartość dowodu) !!!\n\nWpłatę pobraną przez kierowcę wprowadź po zatwierdzeniu w menu "
    "\"Płatności\" -> \"Rejestr dokumentów nierozliczonych\".";

// What F5 shows; refused with kMsgNaDokumencieEdytuj for a note on an invoice.
HeaderChange headerChangeOf(qint64 numer);
// F6 of TForm68: writes data, trasa, wplacono, zatwierdz and status in one transaction. Unchecking
// "Dokument zatwierdzony" takes back the stock the approval released (refused with
// kMsgOdmowaHistorii when it cannot). store::Refusal: on an invoice (kMsgNaDokumencieEdytuj); approved
// while approved notes are locked (kMsgZatwierdzonegoNie); checking the box of a note not
// approved (kMsgZatwierdzPrzezMenu: approval runs through the approval form, which releases the
// stock and gives the signature); a changed paid amount on a note not approved
// (kMsgWplataPrzedZatwierdzeniem, field "wplacono").
void changeHeader(qint64 numer, const HeaderChange& change);

// ---- specyfikacja of a saved note (TForm42, TForm14) ----------------------------------------

inline constexpr char kCaptionSpecyfikacja[] = "Specyfikacja dowodu dostawy";
inline constexpr char kMsgUsunPozycjeSpec[] = "Czy usunąć tę pozycję z bazy danych ???";

// The lines of a note (parameter :numer): row key, nr_wyrobu, tskrot, nzw_wyrobu, ilosc, zwrot, suma,
// cena_n, wrt_n, vat, jm, sww, lp, partia; by name (`sortekran`), else by lp (`sortlp`), else by
// product code.
orders::ListQuery specyfikacjaQuery(qint64 numer, const NoteSettings& settings);

// Whether F4/F5/F9 may change the note's lines; empty, or the refusal text
// (kMsgZatwierdzonegoNie for an approved note while approved notes are locked, kMsgZafakturowany
// for a note on an invoice).
QString specyfikacjaRefusal(const NoteHeader& h, const NoteSettings& settings);

// What TForm14 holds on F6.
struct SavedLineInput {
    double ilosc = 0;          // "Ilość wydana:"
    double zwrot = 0;          // "Ilość zwrócona:"
    double cena = 0;           // "Cena sprzedaży (netto):" as typed
    bool odswiezCene = false;  // the typed price less the note's discount, or the special price
};

// F6 in add mode: a line of the product with lp = the note's highest lp + 1, priced and valued
// by LineRule::Specyfikacja. store::Refusal: the rules of specyfikacjaRefusal; the product is on the
// note already (kMsgPozycjaJuzJest); no product (kMsgBrakWyrobu). A note whose stock was released
// has its release re-posted with the new line (refused as approval refuses when stock is short
// or a raw material has no lot). The note's totals are rewritten by entryTotals in the same
// transaction, so the header never disagrees with its lines. Returns the new line's row key.
qint64 addSpecyfikacjaLine(qint64 numer, const QString& indeks, const SavedLineInput& input);
// F6 in change mode, for the line with this row key (totals rewritten as above).
void changeSpecyfikacjaLine(qint64 numer, qint64 rowKey, const SavedLineInput& input);
// F9, for the line with this row key (totals rewritten as above).
void deleteSpecyfikacjaLine(qint64 numer, qint64 rowKey);

// Closing the specyfikacja: the totals by entryTotals written to the note (a note generated
// from orders, whose totals follow the generation rule until then, gets the entry rule's).
// Returns them.
VatTotals closeSpecyfikacja(qint64 numer);

// "Napraw" (administrator): the totals of every listed note recomputed and written, in one
// transaction. Returns the number of notes rewritten.
int repairTotals(const std::vector<qint64>& numbers);

// ---- the notes an invoice takes (called by the invoices inside their save) ------------------
// Marks the note invoiced by the invoice nrFa, its whole value paid (the debt moves to the
// invoice). False when the note is gone or already invoiced (nothing is changed then).
bool markNoteInvoiced(qint64 numer, const QString& nrFa);
// Gives the note back by the invoice nrFa that took it, with the paid amount it had before.
void releaseNoteFromInvoice(qint64 numer, const QString& nrFa, double wplaconoBefore);
// Gives back every note an invoice nrFa still holds (notes of an invoice saved before the list
// of taken notes existed), their paid amounts kept.
void releaseNotesOfInvoice(const QString& nrFa);
// The notes invoiced under one invoice number are moved to another (a correction deleted gives
// its notes back to the invoice it corrected).
void moveNotesToInvoice(const QString& fromNrFa, const QString& toNrFa);

}  // namespace delivery
