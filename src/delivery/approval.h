#pragma once
// Finalising, approving and copying delivery notes: the finalisation's `info` (TForm46), the
// approval of one note (TForm52 from the menu TForma152) and of all listed notes, the lot of a
// raw-material line, and the copy of a day's notes (TForm51).
//
// The approval of a note is one transaction: the note is read again inside it and refused when
// it is approved or invoiced already (so two workstations never release one note's bread twice),
// then the route, lot and stock checks, one DD ledger row per stock-controlled line (the stock
// summed per product must cover the note), the approval columns and the signature, drawn from the
// counter inside the same transaction. The form shows a proposed signature; the result says which
// number was used.
#include "delivery/note.h"
#include "documents/stock_release.h"
#include "warehouse/lot_agreement.h"

#include <QDate>
#include <functional>
#include <optional>
#include <vector>

namespace delivery {

// ---- finalisation (TForm46) ---------------------------------------------------------------

inline constexpr char kCaptionFinalizacja[] = "Finalizacja dokumentu:";

struct Finalisation {
    qint64 numer = 0;
    QString info{};       // the note's info when not blank, else the configuration's `fatekst`
    QString osoba{};      // the logged user as the status line shows it
    bool sortByName = false;  // `sort_fa`
    bool sortByLp = false;    // `sortlp`
};
Finalisation finalisationOf(qint64 numer);
// "Esc - Powrót": the trimmed text into the note's `info`.
void saveInfo(qint64 numer, const QString& info);

// ---- approval of one note (TForm52) -------------------------------------------------------

inline constexpr char kCaptionMenuZatwierdz[] = "Menu: ZATWIERDŹ";
inline constexpr char kCaptionZatwierdzenie[] = "Zatwierdzenie DD:";
inline constexpr char kChoiceTenDowod[] = "Chcę zatwierdzić właśnie ten dowód dostawy";
inline constexpr char kChoiceWszystkie[] = "Chcę zatwierdzić wszystkie dowody wg zaznaczonych filtrów";
inline constexpr char kMsgPlatnoscWlaczona[] = "Ten kontrahent ma włączoną płatność z dowodów !";
inline constexpr char kMsgPlatnoscWylaczona[] = "Ten kontrahent ma wyłączoną płatność z dowodów !";
inline constexpr char kMsgBrakTrasy[] =
    "Przykro mi !!! - Brak takiego numeru trasy w bazie !\n\nProszę uzupełnić dane !!!";
inline constexpr char kMsgPozycjaSurowca[] =
    "Na tym dokumencie istnieje pozycja określona jako >>Surowiec / Materiał<<.\n"
    "Proszę podać numer partii z której nastąpić ma rozchód !!!";
// The stock refusal, with routes in use and without them (one text: "zostać" in both). The
// refusal goes on with the products short and by how much (stockShortMessage).
inline constexpr char kMsgStanZTrasami[] =
    "Niestety, stan jednej lub więcej pozycji nie wystarcza na pokrycie tego dowodu dostawy !!! - Dokument nie "
    "może zostać zatwierdzony !!!";
inline constexpr char kMsgStanBezTras[] =
    "Niestety, stan jednej lub więcej pozycji nie wystarcza na pokrycie tego dowodu dostawy !!! - Dokument nie "
    "może zostać zatwierdzony !!!";
inline constexpr char kMsgJuzZatwierdzony[] = "Ten dowód dostawy został już zatwierdzony !!!";

// The stock refusal followed by one line per product short: code, name, what the note needs,
// the stock and what is missing.
QString stockShortMessage(bool trasy, const std::vector<documents::Shortage>& shortages);

// Payment methods (`sposob`) in index order: "GOTÓWKA", "PRZELEW", "POBRANIE".
QStringList paymentMethodNames();
// "FAKTURA" for "F", "PARAGON" for "P".
QString saleKindName(const QString& status);

// What TForm52 shows when it opens, which is also what "approve all" uses for each note.
struct ApprovalProposal {
    qint64 numer = 0;
    qint64 sygnatura = 0;    // proposed: the counter as it stands
    QString status{};        // the note's "F" / "P"
    bool trasy = false;      // routes in use: the route panel is shown
    QDate wyjazd;            // "Wyjazd w dniu:" the working date
    int trasa = 0;           // the note's route
    QDate termin;            // note date + the contractor's ile_dni
    int sposob = 0;          // the contractor's payment method
    bool plDd = false;       // the contractor pays per delivery note
};
ApprovalProposal proposeApproval(qint64 numer, const QDate& workingDate);

// What F6 hands over.
struct ApprovalInput {
    qint64 numer = 0;
    qint64 proposedSygnatura = 0;
    int trasa = 0;
    QDate termin;
    int sposob = 0;
    QString status{};
    QDate workingDate;
};
ApprovalInput inputFrom(const ApprovalProposal& p);

enum class ApprovalOutcome {
    Approved,
    NoRoute,          // kMsgBrakTrasy: the cursor returns to the route
    LotNeeded,        // kMsgPozycjaSurowca: open the lot agreement TForma122 with `lot`, then approve again
    StockShort,       // kMsgStanZTrasami / kMsgStanBezTras: the form closes
    AlreadyApproved,  // kMsgJuzZatwierdzony
    Invoiced,         // kMsgZafakturowany
    Missing,          // kMsgBrakDowodu
};

struct ApprovalResult {
    ApprovalOutcome outcome = ApprovalOutcome::Approved;
    QString message{};                    // empty when approved
    qint64 sygnatura = 0;                 // the signature used (approved)
    bool sygnaturaChanged = false;        // another workstation took the proposed one meanwhile
    int ledgerRows = 0;                   // DD rows written
    // LotNeeded: the line (its row key in `id_w`) and product for the lot agreement.
    std::optional<warehouse::LotAgreementRequest> lot{};
    std::vector<QString> shortProducts{}; // StockShort: the products whose stock is short
    // Approved over a paid amount typed on the note before (F5 "Wpłacono"): the approval sets
    // `wplacono` by its rule, and this says what it replaced (empty when nothing was replaced).
    QString paymentReplaced{};
};

// What the approval says when it sets `wplacono` over an amount typed before: the note, the
// amount typed, the amount set and why, and where a payment collected by the driver is entered.
inline constexpr char kMsgWplataZastapiona[] =
    "Dowód dostawy nr %1 miał wpisane \"Wpłacono\" %2 zł - zatwierdzenie ustawiło %3 zł (%4) !!!\n\n"
    "Wpłatę pobraną przez kierowcę wprowadź w menu \"Płatności\" -> \"Rejestr dokumentów nierozliczonych\".";

// The approval of one note in one transaction (see above). Nothing is written unless the result
// is Approved. A database error throws store::DbError and leaves everything as it was.
ApprovalResult approveNote(const ApprovalInput& input);

// The lot a raw-material line is released from, for the line with this row key (what the lot
// agreement stores on F6).
void setLineLot(qint64 numer, qint64 rowKey, const QString& partia);

// ---- approval of all listed notes -----------------------------------------------------------

struct ApproveAllResult {
    std::vector<qint64> approved;       // in list order, each committed on its own
    std::vector<QString> paymentsReplaced;  // ApprovalResult::paymentReplaced of the approved notes
    std::optional<qint64> stoppedAt{};  // the first note that could not be approved
    ApprovalResult stop{};              // why (outcome and message; the lot for LotNeeded)
};
// Each listed note, in list order, with the default values of its proposal and a signature read
// afresh, in its own transaction; stops at the first note that cannot be approved. The approvals
// made before it stay. progress(done, total) after each note.
ApproveAllResult approveAll(const std::vector<qint64>& notes, const QDate& workingDate,
                            const std::function<void(int done, int total)>& progress = {});

// ---- copying a day's notes (TForm51) ------------------------------------------------------

inline constexpr char kCaptionKopiowanie[] = "Kopiowanie dowodów";
inline constexpr char kMsgNieStwierdzono[] = "Nie stwierdzono żadnego dowodu w bazie danych dla podanych warunków !!!";
inline constexpr char kMsgWykonano[] = "Wykonano !!!";

struct CopyRequest {
    QDate source;                        // "Kopiuj dowody z dnia:" (default: working date - 7)
    QDate workingDate;
    std::optional<qint64> kontrahent{};  // "Kopiuj dowody tylko dla kontrahenta:"
    int trasa = 0;                       // "Kopiuj dowody tylko z trasy:" 0 = all
};

struct CopyResult {
    std::vector<qint64> notes;   // the new numbers, in the order of the source notes
    bool routesPasted = false;   // routes in use and the source day had a plan
};

// In one transaction: with routes in use the source day's route plan (when it has one) replaces
// the working date's, through the template; then every selected note of the source day becomes a
// new note of the working date (new number, not approved, not invoiced, payment and approval
// columns empty) with its lines (returns kept only with `ddzwrot`; lots are chosen again on
// approval), each line valued by LineRule::Copy and the header totals recomputed by entryTotals.
// store::Refusal (store::Refusal, kMsgNieStwierdzono) when no note matches; nothing is written then.
CopyResult copyNotes(const CopyRequest& request, const std::function<void(int done, int total)>& progress = {});

}  // namespace delivery
