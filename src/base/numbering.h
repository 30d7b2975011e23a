#pragma once
// Document numbering: the counters of `numery` and the invoice series of `numery_fa`.
//
// Every number is drawn inside the store::Transaction that saves its entry or document: the
// counter is read and written under the write lock of BEGIN IMMEDIATE, so two workstations never
// get the same number and a save that fails leaves the counter where it was. Forms that show a
// number before saving propose it (nothing moves) and draw it again when saving; when another
// workstation took the proposed number meanwhile, the form shows the number actually used.
//
// The `blokada` column of `numery` is kept for compatibility (CzyBlokada, UstawBlokade); it does
// not serialise anything, so a flag left set by a stopped workstation blocks no one.
#include <QStringList>
#include <QVariantMap>
#include <utility>
#include "store/errors.h"

#include <QDate>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <array>
#include <functional>
#include <optional>
#include <vector>

namespace base {

// ---- counters of numery ------------------------------------------------------------------

// A counter of `numery` with its caption in the numbering form TForm4 (UTF-8; "\r\n" breaks a
// caption into two lines). `inwent` is not shown and has no entry here.
struct Counter {
    const char* column;
    const char* caption;
    bool editable;  // false: shown in the numbering form but disabled
    QString label() const { return QString::fromUtf8(caption); }
};

inline constexpr std::array<Counter, 23> kCounters{{
    {"kontr", "Numer kolejnego kontrahenta:", true},
    {"wyrob", "Numer kolejnego wyrobu:", true},
    {"surowiec", "Numer kolejnego surowca/towaru:", true},
    {"opakowanie", "Numer kolejnego opakowania:", true},
    {"polprodukt", "Numer kolejnego półproduktu:", true},
    {"towar", "Numer kolejnego towaru:", false},
    {"kierowca", "Numer kolejnego kierowcy:", false},
    {"koszt", "Numer kolejnego kosztu:", false},
    {"receptura", "Numer kolejnej receptury:", true},
    {"ciasto", "Numer kolejnego ciasta:", true},
    {"dowod", "Numer kolejnego dowodu dostawy:", true},
    {"sygnatura", "Numer kolejnej sygnatury\r\nzatwierdzonego dowodu dostawy:", true},
    {"fa", "Numer kolejnej Faktury Vat:", false},
    {"korekta", "Numer kolejnej korekty Fa Vat:", false},
    {"prd", "Numer kolejnego zlec. na produk.:", true},
    {"ww", "Numer kolejnego dokumentu WW:", true},
    {"protokol", "Numer kolejnego Prot. rozbieżn.:", true},
    {"zakup", "Kolejny numer pozycji rejestru zakupu:", true},
    {"kp", "Kolejny numer KP:", true},
    {"kw", "Kolejny numer KW:", true},
    {"bp", "Kolejny numer BP:", true},
    {"bw", "Kolejny numer BW:", true},
    {"transakcja", "Kolejny numer raportu transakcji:", true},
}};

// The accounting year column `rok` and its caption.
inline constexpr char kRokCaption[] = "Otwarty rok obrachunkowy:";

// True for a numeric counter column of `numery` (every column of kCounters and `inwent`).
bool isCounterColumn(const QString& column);

// Draws `count` consecutive numbers of a counter and returns the first: the counter's value is
// the number (an empty counter, or one below 1, counts as 1) and the counter becomes that value
// + count. Must run inside the store::Transaction that saves the entry or document (throws
// DbError otherwise, and for an unknown column or a `numery` without its row).
qint64 drawNumber(const QString& column, int count = 1);

// The number a form shows before saving: the counter as it stands (empty counts as 1). Nothing
// is reserved; the number is drawn again at save time.
qint64 proposeNumber(const QString& column);

// The number drawn at save time for an entry whose form proposed `proposed`; `changed` tells the
// form to show the new number (another workstation used the proposed one meanwhile).
struct DrawnNumber {
    qint64 number = 0;
    bool changed = false;
};
DrawnNumber redrawNumber(const QString& column, qint64 proposed);

// A delivery-note number (counter `dowod`), drawn in the saving transaction. A `blokada` flag
// left set by a stopped workstation is cleared on the way.
qint64 drawDeliveryNoteNumber();

// Compatibility with the old lock column: true when `blokada` is 1 (false also when the column
// cannot be read); UstawBlokade sets it to 1 or 0, ignoring errors. Drawing never waits for it.
bool CzyBlokada();
void UstawBlokade(bool flag);

// The next line number of a delivery note: the highest `lp` of its `poz_dowod` rows + 1 (1 for a
// note without lines). A database error throws DbError (the calling form's guarded action shows
// the general error box and stops).
int NrPozycjiDD(qint64 numer);

// ---- the numbering form ------------------------------------------------------------------

// The row of `numery`: every counter of kCounters and `rok` (text), by column name.
using NumeryValues = QMap<QString, QVariant>;


// The row of `numery`; nullopt when the table has no row (the form appends one on saving).
std::optional<NumeryValues> loadNumery();
// `rok` can be changed only by the user "ADMINISTRATOR".
bool canChangeYear(const QString& uzytkownik);
// Saves the numbering form in one transaction: only the columns whose value differs from
// `original` are written, so a number drawn meanwhile by another workstation is not set back
// (the whole row is inserted when the table is empty). An empty field stores an empty counter.
// A changed `rok` must be four digits (Refusal). Afterwards the run state's accounting
// year is `rok` (when it is a year).
void saveNumery(const NumeryValues& values, const NumeryValues& original);

// ---- invoice series of numery_fa -----------------------------------------------------------

inline constexpr char kSeriesSystem[] = "SYSTEM";
inline constexpr char kSeriesMonthly[] = "MC";

// The query of the series list TForma147 (parameter :typ): typ, numer, separator in table order.
QString seriesListSql();
// The series of a type ("FA" or "KOR"), distinct, in table order.
QStringList seriesOf(const QString& typ);
// The current counter of a series; throws DbError when the series does not exist.
qint64 seriesCounter(const QString& typ, const QString& separator);
// Draws the next number of a series (the counter, which becomes + 1). Inside the saving
// transaction only.
qint64 drawSeriesNumber(const QString& typ, const QString& separator);

// A printed invoice number: `nr_str`, the series and `nrdlasep` (the number before the first "/").
struct InvoiceNumber {
    QString nrStr;
    QString separator;
    qint64 nrdlasep = 0;
};
// N, the middle part and "/" + the four-digit year: 17/2024 (SYSTEM), 17/3/2024 (MC in March),
// 17/SKL/2024 (any other series, trimmed).
QString formatInvoiceNumber(qint64 n, const QString& separator, const QDate& issued);
// The printed number from the series' current counter (nothing moves).
InvoiceNumber ZrobNumerFa(const QString& typ, const QString& separator, const QDate& issued);
// True when `dok_fakt` holds a document of the kind (`korekta` "FA" or "KOR") with that nr_str.
bool invoiceNumberExists(const QString& typ, const QString& nrStr);

// The number the invoice form would print already exists: the save stops and TForma149 opens.
class DuplicateInvoiceNumber : public store::DbError {
public:
    DuplicateInvoiceNumber(const QString& typ, const QString& separator, const QString& nrStr, const QDate& issued);
    QString typ, separator, nrStr;
    QDate issued;
};
// The duplicate check before saving: the number the series would print now, when it exists.
std::optional<QString> findDuplicateInvoiceNumber(const QString& typ, const QString& separator, const QDate& issued);
// Draws the printed number of a new invoice or correction inside its saving transaction: the
// series counter moves on by one; a number that already exists throws DuplicateInvoiceNumber
// (the transaction rolls back, the counter stays).
InvoiceNumber drawInvoiceNumber(const QString& typ, const QString& separator, const QDate& issued);

// ---- the series editor TForma148 and the series list TForma147 -----------------------------

// One row of numery_fa.
struct SeriesRow {
    QString typ;
    qint64 numer = 0;
    QString separator;
};


inline constexpr char kMsgSeriesTyp[] = "Określ typ dokumentu !!!";
inline constexpr char kMsgSeriesZero[] = "Numer dokumentu nie może być równy ZERO !!!";
inline constexpr char kMsgSeriesExists[] = "Taki separator dokumentu już istnieje !!!";
inline constexpr char kMsgSeriesSystem[] = "To jest ustawienie systemowe ! - Nie można usunąć tej pozycji !!!";
inline constexpr char kMsgSeriesDeleteQuestion[] = "Czy na pewno usunąć ten wpis z tabeli ?!";
inline constexpr char kMsgSeriesDeleteTitle[] = "UWAGA - USUWANIE !!!";

// Adds a series (type, next number, separator trimmed). Refused: an empty type, a number of 0,
// a separator the type already has (for an empty separator: any row of the type).
void addSeries(const QString& typ, qint64 numer, const QString& separator);
// Sets the next number of the series of that type and separator (an empty separator changes the
// rows with an empty separator only). Refused: an empty type, a number of 0.
void changeSeries(const QString& typ, const QString& separator, qint64 numer);
// True for the basic series, which cannot be deleted.
bool isSystemSeries(const QString& separator);
// Deletes the series; the basic series "SYSTEM" is refused (Refusal).
void deleteSeries(const QString& typ, const QString& separator);

// ---- gap check TForma150 -----------------------------------------------------------------

struct Gap {
    qint64 nr = 0;
    QDate dt1;  // issue date of the document before the gap
    QDate dt2;  // issue date of the document after it
};

// "FaVAT" for "FA", "FaVAT-KOR" for "KOR".
QString invoiceBaseName(const QString& typ);

// Finds the gaps in the numbering of a kind ("FA" or "KOR") and series and writes them to
// `brakinr` (emptied first): between consecutive documents (by `nrdlasep`, each numbered by the
// digits of `nr_str` before the first "/") and, with odJedynki, from 1 to the first document
// (dated 1 January of its year to its date). progress(done, total) counts the documents read.
// Returns the number of gaps.
int SzukajBrakow(const QString& typ, const QString& separator, bool odJedynki,
                 const std::function<void(int done, int total)>& progress = {});
// The rows of `brakinr` in order.
std::vector<Gap> readGaps();

// The table cleaning's "Numerologia": the document and card counters start again from their first
// numbers; every other counter stays as it was.
void resetDocumentCounters();
// The counters of `numery` that start again from 1 in a new year.
const QStringList& licznikiRoku();
// The statement that starts the new year's counters in its database: the year's counters from
// 1, the delivery-note lock released, the year set.
std::pair<QString, QVariantMap> newYearCounters(int nowyRok);

}  // namespace base
