#pragma once
// The delivery note (DD) as the program holds it: header and lines in memory, the document's
// state as a function of its header, the pricing of a line, the note totals, and the entry of a
// new note (TForm11 with its line form TForm12 and the price change TfDDZmianaCenyPozycji).
//
// A note being entered lives only in a NoteEntry of the form that enters it: nothing is written
// until saveNewNote (delivery/notes.h) stores it in one transaction, so no other workstation can
// see, empty or mix into it, and a cancelled entry leaves nothing behind.
//
// Lines are addressed by their position in memory and, once stored, by their row key `id_w`:
// never by (note, product), because a note generated from orders can hold one product twice.
#include "store/errors.h"
#include "base/vat.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace orders {
struct OrderSet;
}

namespace delivery {

using base::VatTotals;

// ---- the model -------------------------------------------------------------------------------

struct NoteLine {
    qint64 rowKey = 0;           // row key in poz_dowod; 0 while the line is only in memory
    QString nrWyrobu{};       // product index
    QString nzwWyrobu{};      // product name
    double ilosc = 0;         // delivered ("WYDANO")
    double zwrot = 0;         // returned ("ZWRÓCONO")
    double suma = 0;          // billed: ilosc - zwrot ("RÓŻNICA")
    double cenaN = 0;         // net unit price as set (may carry more than two decimals)
    double wrtN = 0;          // net value
    QString vat{};            // VAT code of the product (gr_pod)
    double cenaB = 0;         // gross unit price
    double wrtB = 0;          // gross value
    QString jm{};             // unit (jm_z)
    QString sww{};            // classification code
    double kwotaVat = 0;      // VAT amount of the line
    QString tkod{};           // the contractor's own code of the product; empty when none
    QString tskrot{};         // product code (towary.tkod)
    std::optional<int> lp{};  // line ordinal; empty on generated lines
    QString partia{};         // lot the line is released from (raw materials, set before approval)
};

inline constexpr char kStatusFaktura[] = "F";  // goods sold on an invoice
inline constexpr char kStatusParagon[] = "P";  // goods sold on a receipt

struct NoteHeader {
    qint64 numer = 0;         // 0 until saved
    QDate data;               // issue date
    qint64 nrKontr = 0;
    QString nzwKontr{};       // contractor name (nazwa1)
    QString kkod{};           // contractor code
    double rabat = 0;         // contractor discount in per cent at the time of entry
    int trasa = 0;            // route; 0 when routes are not in use
    QDate dataTrasy;          // set on approval
    qint64 platnik = 0;
    qint64 bid = 0;
    QString bkod{};
    QString status = QString::fromLatin1(kStatusFaktura);  // "F" or "P"
    bool zatwierdz = false;   // approved
    bool wystawiony = false;  // on an invoice
    QString nrFa{};           // the invoice's number; empty when none
    double wplacono = 0;
    VatTotals totals{};       // buckets, VATs and wartosc (gross value)
    qint64 sygnatura = 0;     // approval signature; 0 when none
    QDate termin;             // payment due date (approval)
    int sposob = 0;           // 0 GOTÓWKA, 1 PRZELEW, 2 POBRANIE
    bool plDd = false;        // the contractor pays per delivery note (copied on approval)
    QString info{};           // free text of the finalisation
};

struct Note {
    NoteHeader header;
    std::vector<NoteLine> lines;
};

// ---- the state of a note: one place ------------------------------------------------------

// A note is New after saving, Approved after its approval, Invoiced while it is on a VAT invoice
// (wystawiony; the invoice's deletion sets it back).
enum class NoteState { New, Approved, Invoiced };
NoteState stateOf(const NoteHeader& h);
// Makes a header that of a new note of the date: not approved, not invoiced, nothing paid, no
// invoice number, signature or payment terms (the route and its date stay).
void makeNew(NoteHeader& h, const QDate& data);

// ---- configuration the note rules read -----------------------------------------------------

struct NoteSettings {
    bool trasy = false;       // routes in use
    bool cenysp = false;      // totals use cena_n as stored (else rounded to the grosz)
    bool kodowanie = false;   // the contractor's own code is filled on lines typed by hand
    bool sortekran = false;   // lines shown by name
    bool sortlp = false;      // lines shown by ordinal
    bool ddzwrot = false;     // copying keeps returns
    bool approvedLocked = false;  // `stany` "TAK": approved notes cannot be changed or deleted
    QChar szukaj = QLatin1Char('K');
    int offset = 0;           // days back shown in the list
    int vvat = 0;
    // The configuration row of the company database as it is now.
    static NoteSettings read();
};

// ---- pricing ---------------------------------------------------------------------------------

// Which rule gives a line its values from its price and quantity.
enum class LineRule {
    // Typed, fetched from an order, or re-priced (F8): P = Zaokraglij(cena_n, 2); cena_b =
    // text2(P + P × v / 100) (P when v is 0); wrt_n = suma × P unrounded; kwota_vat =
    // text2(wrt_n × v / 100); wrt_b = wrt_n + kwota_vat.
    Entry,
    // Changed through the specyfikacja of a saved note: as Entry, but cena_b = P + P × v / 100
    // without rounding.
    Specyfikacja,
    // Generated from orders: as Entry, but wrt_n = text2(P × ilosc), kwota_vat = text2(wrt_n ×
    // v / 100) only when v >= 1 (else 0), wrt_b = text2(wrt_n + kwota_vat).
    Generation,
    // Copied from an earlier day: P = text2(cena_n); cena_b = text2(P + P × v / 100) (P when v is
    // 0); wrt_n = P × suma; kwota_vat = text2(P × suma × v / 100); wrt_b = wrt_n + kwota_vat.
    Copy,
};
void computeLineValues(NoteLine& line, LineRule rule);

// The contractor price of a line (the price rule): with a discount above 0 the base price less
// the discount (not rounded); otherwise the contractor's special price rounded to 3 decimals
// when there is one; otherwise the base price. Never both.
double contractorLinePrice(qint64 nrKontr, const QString& indeks, double basePrice, double rabat);

// The unit price a line is billed at, which every grid and printout shows: cena_n as stored under
// `cenysp`, else Zaokraglij(cena_n, 2) (a special price of 3.828 is billed, and shown, as 3.83).
double billedPrice(double cenaN, bool cenysp);
// The net a line adds to the note's totals: text2(billed price × suma).
double billedNet(const NoteLine& line, bool cenysp);

// ---- totals ---------------------------------------------------------------------------------

// The totals of a note typed, of a specyfikacja closed and of "Napraw": per line the net is
// text2(price × suma) with price = cena_n under `cenysp`, else Zaokraglij(cena_n, 2); each taxed
// bucket's VAT is text2(bucket net × rate / 100); wartosc = net total + VAT total.
VatTotals entryTotals(const std::vector<NoteLine>& lines, bool cenysp, int vvat);
// The totals of a note generated from orders: per line net = text2(Zaokraglij(cena_n, 2) ×
// ilosc), each taxed bucket's VAT Zaokraglij(bucket net × 0.22 (0.05 ...), 2); `cenysp` is not
// used.
VatTotals generationTotals(const std::vector<NoteLine>& lines, int vvat);

// ---- reading what a note copies ------------------------------------------------------------

// What a note takes from its contractor.
struct ContractorForNote {
    qint64 numer = 0;
    QString nazwa1{}, nazwa2{}, kkod{};
    double rabat = 0;
    qint64 platnik = 0, bid = 0;
    QString bkod{};
};
std::optional<ContractorForNote> contractorForNote(qint64 numer);

// What a line takes from its product.
struct ProductForNote {
    QString indeks{}, nazwa{}, tkod{}, sww{}, jmZ{}, grPod{}, rodzaj{};
    double cenaSp = 0;
    double ileJm = 1;  // order units to sales units; an empty or 0 factor counts as 1
};
std::optional<ProductForNote> productForNote(const QString& indeks);

// The contractor's own code of a product (kontrtow: tkod = product, kkod = contractor number);
// empty when none.
QString contractorProductCode(qint64 nrKontr, const QString& indeks);

// ---- entering a new note -------------------------------------------------------------------

inline constexpr char kMsgPozycjaJuzJest[] =
    "Nie można wybrać tej pozycji, ponieważ widnieje ona już na tworzonym dokumencie !!!";
inline constexpr char kMsgBrakWyrobu[] = "Brak wprowadzonego wyrobu !!!";
inline constexpr char kMsgUsunPozycjeNowego[] = "Czy usunąć ten rekord z bazy danych ?";
inline constexpr char kTitleUsunPozycjeNowego[] = "UWAGA - USUWANIE DANYCH !!!";

// What the line form holds on F6.
struct LineInput {
    double ilosc = 0;           // "Ilość wydana:"
    double zwrot = 0;           // "Ilość zwrócona:" (empty is 0)
    bool odswiezCene = false;   // "Odswież cenę !": the contractor price replaces the line's price
};

// The result of fetching a standing order.
struct OrderFetch {
    int added = 0;                      // lines added
    QStringList alreadyOnNote;          // ordered products that were on the note already (left as they were)
    QStringList missingProducts;        // ordered products no longer in the catalogue (left out)
};

// A note being entered (TForm11). Every operation works on memory; saveNewNote stores it.
class NoteEntry {
public:
    explicit NoteEntry(const NoteSettings& settings);

    Note& note() { return note_; }
    const Note& note() const { return note_; }
    const NoteSettings& settings() const { return settings_; }

    // The contractor pick: number, name, code, discount, payer, bank. Lines entered so far stay.
    void setContractor(const ContractorForNote& k);
    bool hasContractor() const { return note_.header.nrKontr != 0; }

    // Whether the product is on the note already.
    bool hasProduct(const QString& indeks) const;
    // The product pick of a new line: refused (store::Refusal, kMsgPozycjaJuzJest) when the
    // product is on the note already.
    void checkProductFree(const QString& indeks) const;

    // F6 of the line form in add mode: a line of the product with lp = number of lines + 1, the
    // base price cena_sp, the quantities; with `kodowanie` the contractor's own code; with
    // "Odswież cenę !" the contractor price; the values by LineRule::Entry. store::Refusal as
    // checkProductFree. Returns the line's position.
    size_t addLine(const ProductForNote& product, const LineInput& input);
    // F6 of the line form in change mode: ilosc = the typed quantity, zwrot, suma; with
    // `kodowanie` the own code; with "Odswież cenę !" the contractor price from the product's
    // base price as the catalogue holds it now (a discount is never taken twice); then the values.
    void changeLine(size_t position, const LineInput& input);
    // F8: the typed net price (four decimals) replaces cena_n and the values are computed again.
    void changePrice(size_t position, double cenaN);
    // F9.
    void removeLine(size_t position);

    // "pobierz z Zam. Stałych" (and the fetch of the from-order mode): the quantities of the
    // course (1 -> ilosc, 2..6 -> k2..k6) of the contractor's rows in the order table become lines
    // (quantity × the product's ile_jm, returns 0), named, coded and priced by the contractor
    // price, with the contractor's own code. Products already on the note are left as they are.
    OrderFetch fetchStandingOrder(const orders::OrderSet& set, int kurs);

    // The totals as saving computes them.
    VatTotals totals() const;

private:
    void fill(NoteLine& line, const LineInput& input, double basePrice);
    NoteSettings settings_;
    Note note_;
};

}  // namespace delivery
