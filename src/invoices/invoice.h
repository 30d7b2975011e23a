#pragma once
// The VAT invoice (FA) and its correction (KOR) as the program holds them: header and lines in
// memory, the settings the invoice rules read, and the entry of an invoice (TForm15 with the
// sale period TForma107, the line form TForm16 and the special-price list TForm20).
//
// An invoice being entered lives only in an InvoiceEntry of the form that enters it: nothing is
// written until saveInvoice (invoices/invoices.h) stores it in one transaction. No provisional
// header row is appended when the form opens and the delivery notes taken are not marked with
// "R-numer/yyyy" in the tables: the mark exists only in memory (TakenNote::provisionalMark, shown
// by the forms), and the notes are claimed by the save with a guarded update. So two workstations
// never share a number, a cancelled invoice leaves nothing behind and a note is never left marked
// by an invoice that was not saved.
//
// Lines are addressed by their position in memory and, once stored, by their row key `id_w`.
// A line's stock moves at save, never while it is edited or deleted on screen.
#include "base/vat.h"
#include "orders/standing_orders.h"
#include "store/errors.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <map>
#include <optional>
#include <vector>

namespace invoices {

using base::VatTotals;

// `korekta` of an invoice and of a correction; `typd` of a line.
inline constexpr char kKindInvoice[] = "FA";
inline constexpr char kKindCorrection[] = "KOR";
inline constexpr char kOriginNotes[] = "DD";    // line taken from delivery notes
inline constexpr char kOriginInvoice[] = "FA";  // line entered on the invoice

// ---- the model -------------------------------------------------------------------------------

// Payment methods (`sposob`) and means of transport (`transport`) as the forms list them.
QStringList paymentMethodNames();   // "GOTÓWKA", "PRZELEW", "POBRANIE", "DAROWIZNA", "ZAPŁACONO GOTÓWKĄ", "KOMPENSATA"
QStringList transportNames();       // "WŁASNY", "OBCY"

// Price options (`opc_rabat`).
enum class PriceOption { Special = 1, Discount = 2, Catalogue = 3 };

// A row of `dok_fakt`.
struct InvoiceHeader {
    qint64 rowKey = 0;        // id_w; 0 while the invoice is only in memory
    qint64 numer = 0;         // internal number (counter fa / korekta); 0 until saved
    QString nrStr{};          // printed number; empty until saved
    qint64 nrdlasep = 0;      // the series number (before the first "/")
    QString separator{};      // series: "SYSTEM", "MC" or a series word
    QString korekta = QString::fromLatin1(kKindInvoice);  // "FA" or "KOR"
    QString oryginal{};       // correction: nr_str of the corrected invoice
    int jestdok = 0;          // 1 while a correction of this invoice exists
    qint64 nrKontr = 0;       // buyer
    QString nzwKontr{}, nzwKontr2{}, nip{}, kkod{};
    qint64 bid = 0;
    QString bkod{};
    QDate dataW, dataR, dataS1, dataS2, termin;
    int ileDni = 0;
    int sposob = 0;
    int transport = 0;
    double rabat = 0;
    int opcRabat = 1;         // PriceOption as stored
    bool plDd = false;
    VatTotals totals{};       // buckets, VATs, wartosc
    double wplacono = 0;
    double wplataDd = 0;      // the part of wplacono paid against the delivery notes
    QString info{}, info2{}, eksport{};

    bool isCorrection() const { return korekta == QLatin1String(kKindCorrection); }
    PriceOption priceOption() const;
};

// A row of `poz_fakt` with what the invoice form keeps while it edits the line.
struct InvoiceLine {
    qint64 rowKey = 0;        // id_w in poz_fakt; 0 while only in memory
    QString nrTowar{};        // product index
    QString nzwTowar{};       // product name
    QString sww{};
    QString jm{};
    double ilosc = 0;         // negative for returned goods
    double cenaJ = 0;         // net unit price
    double cenaKat = 0;       // catalogue price (cena_sp) at the time of entry
    QString vat{};            // VAT code
    double wrtNetto = 0, kwotaVat = 0, wrtBrutto = 0;  // written by the printout
    QString rodzaj{};
    double zwrot = 0;
    QString tskrot{};         // product code
    QString typd{};           // "DD" from delivery notes, "FA" entered on the invoice
    QString partia{};         // lot (raw materials)
    // Editing only (not stored in poz_fakt):
    double roznica = 0;       // quantity already posted to stock by this invoice (or taken from notes)
    bool zmiany = false;      // changed on this invoice: posted at save
    double stanpartii = 0;    // stock of the lot as the line form showed it

    bool fromNotes() const { return typd == QLatin1String(kOriginNotes); }
    // "CENA ZMODYFIKOWANA !!!" when the price differs from the catalogue price.
    bool priceModified() const { return cenaJ != cenaKat; }
};

struct Invoice {
    InvoiceHeader header;
    std::vector<InvoiceLine> lines;
};

// ---- configuration the invoice rules read ----------------------------------------------------

struct InvoiceSettings {
    bool cenysp = false;      // prices keep three decimals
    QString fatekst{};        // default description line 1
    QString sepstand{};       // default series ("SYSTEM" when blank)
    QChar szukaj = QLatin1Char('K');
    bool zwrotyfa = false;    // invoice delivered minus returned
    bool cenydd = false;      // prices taken from the delivery notes
    bool ddokres = false;     // notes limited to the sale period
    bool ceny = false;        // the special-price list is shown before it is applied
    int stdokres = 0;         // default length of the sale period in days
    int vvat = 0;
    // The configuration row of the company database as it is now.
    static InvoiceSettings read();
    // The default series: sepstand trimmed, "SYSTEM" when blank.
    QString defaultSeries() const;
};

// ---- what the buyer and the products give ----------------------------------------------------

struct Buyer {
    qint64 numer = 0;
    QString nazwa1{}, nazwa2{}, nip{}, kkod{};
    qint64 bid = 0;
    QString bkod{};
    int ileDni = 0, sposob = 0, transport = 0;
    double rabat = 0;
    bool plDd = false;
};
// The contractor as a buyer; nullopt when there is none.
std::optional<Buyer> buyerOf(qint64 nrKontr);

struct ProductForInvoice {
    QString indeks{}, nazwa{}, tkod{}, sww{}, jm{}, jmZ{}, grPod{}, rodzaj{}, stany{};
    double cenaSp = 0;
    double ileJm = 1;
    double stan = 0;
    bool stockKept() const { return stany.trimmed().toUpper() == QLatin1String("TAK"); }
};
std::optional<ProductForInvoice> productForInvoice(const QString& indeks);

// ---- delivery notes taken (TForm59) ----------------------------------------------------------

// A delivery-note line as it was taken into the invoice (fatmp1).
struct TakenNoteLine {
    qint64 nrDowodu = 0;
    double wplacono = 0;       // the note's paid amount when the invoice's pl_dd is set, else 0
    QString nrWyrobu{}, nzwWyrobu{};
    double ilosc = 0;          // ilosc - zwrot with zwrotyfa, else ilosc
    double zwrot = 0;
    QString tskrot{};
    double cenaJ = 0;          // the note's price with cenydd, else 0
};

// A note the invoice claims: its number, what it had paid before (restored when the invoice is
// deleted) and the provisional mark "R-numer/yyyy" the forms show until the save.
struct TakenNote {
    qint64 numer = 0;
    double wplaconoBefore = 0;
    QString provisionalMark{};
    bool ownAlready = false;  // claimed by this stored invoice already (filled again while changing it)
    QDate data{};             // the note's issue date
    double wartosc = 0;       // the note's gross value
    qint64 nrKontr = 0;       // the note's contractor (the buyer, or a shop the buyer pays for)
    QString kkod{};
    bool offList = false;     // taken although the note list the invoice was started from did not show it
};

// The notes a collective invoice started from the note list takes, read as its fill reads them:
// approved, not invoiced, whose contractor or payer is the buyer (the payer of `currentNote`, else
// its contractor), and with `ddokres` dated from the day before `from` through `to`. The list's
// other filters (contractor code, route, number, signature, product code, invoice, type) do not
// bind. `listed`: the notes the list shows; the others come back marked offList. By number.
// store::Refusal: no date range (kMsgBrakZakresuDat), the note gone.
std::vector<TakenNote> collectiveNotes(const InvoiceSettings& settings, qint64 currentNote, const QDate& from,
                                       const QDate& to, const std::vector<qint64>& listed);
// What the collective choice binds, in a sentence for the window that offers it.
QString collectiveRule(const InvoiceSettings& settings, const QDate& from, const QDate& to);

// ---- messages ---------------------------------------------------------------------------------

inline constexpr char kMsgNotaZafakturowana[] = "Ten dowód dostawy był już zafakturowany !!!";
inline constexpr char kMsgBrakZakresuDat[] = "Nie określono zakresu dat w oknie dowodów dostawy !!!";
inline constexpr char kMsgBrakKontrahenta[] =
    "Brak zainicjowanego kontrahenta !!! - dokument nie może zostać zapisany !!!";
inline constexpr char kMsgBrakPozycjiZapis[] =
    "Na dokumencie Fa VAT - brak pozycji... nie ma możliwości zapisu dokumentu !!!";
inline constexpr char kMsgBrakPozycjiEdycja[] =
    "Na dokumencie Fa VAT - brak pozycji... nie ma możliwości edycji pozycji !!!";
inline constexpr char kMsgBrakPozycjiUsun[] =
    "Na dokumencie Fa VAT - brak pozycji... nie ma możliwości usunięcia pozycji !!!";
inline constexpr char kTitleInformacja[] = "Informacja !!!";
inline constexpr char kMsgWybierzSeparator[] = "Wybierz separator dokumentu !!!";
inline constexpr char kMsgSurowiecBezPartii[] =
    "Na dokumencie istnieją pozycje zaklasyfikowane jako >>SUROWIEC/MATERIAŁ<< i nie określono dla nich numeru "
    "partii !!!";
inline constexpr char kMsgBrakStanu[] =
    "Niestety, stan jednej lub więcej pozycji nie wystarcza na pokrycie tego dokumentu !!! - Dokument nie może "
    "zostać zatwierdzony !!!";
inline constexpr char kMsgWybierzPartie[] = "Proszę wybrać partię rozchodu dla tego surowca !!!";
inline constexpr char kMsgPonadStanPartii[] = "Ilość nie może być większa niż stan partii !!!";
inline constexpr char kMsgUsunPozycje[] = "Czy usunąć ten rekord z bazy danych ?";
inline constexpr char kTitleUsunPozycje[] = "UWAGA - USUWANIE DANYCH !!!";
inline constexpr char kMsgOkresRok[] = "Rok daty \"OD:\" nie może być wcześniejszy niż rok daty wystawienia !!!";
inline constexpr char kMsgCenySpecjalne[] =
    "Dla tego kontrahenta i jednej lub więcej pozycji - znaleziono ceny specjalne...\r\n\r\n"
    "Po wciśnięciu przycisku [ OK ] - pojawi się lista pozycji z przypisanymi cenami !!!";
inline constexpr char kCaptionCenySpecjalne[] = "U W Z G L Ę D N I A N I E  C E N  S P E C J A L N Y C H !!!";
inline constexpr char kCaptionFaktura[] = "FAKTURA VAT:";
inline constexpr char kCenaZmodyfikowana[] = "CENA ZMODYFIKOWANA !!!";
inline constexpr char kCenaKatalogowa[] = "CENA KATALOGOWA !!!";
inline constexpr char kInfo2Korekta[] = "- dotyczy zwrotów wyrobów !";

// ---- the sale period (TForma107) ---------------------------------------------------------------

enum class AutoFill { Notes, Orders, None };  // "...dane z Dowodów Dostaw", "...dane z Zamówień", F7

struct SalePeriod {
    QDate od;        // "OD:"
    QDate doDnia;    // "DO:"
    QDate dataW;     // "Data wystawienia Fa:"
    QDate termin;    // "Termin płatności:"
    AutoFill fill = AutoFill::Notes;
};

// ---- the special-price proposal (TForm20) -------------------------------------------------------

struct SpecialPriceProposal {
    size_t position = 0;     // the line
    QString indeks{}, nazwa{};
    double current = 0;      // "Cena norm."
    double special = 0;      // "Cena spec."
};

// What applying the price option needs from the form: with Special and `ceny` set, the form shows
// kMsgCenySpecjalne and TForm20 with `proposals`, and calls applySpecialPrices when the user
// chooses "Zmień na ceny specjalne". Without `ceny` the special prices were applied already.
struct PriceApplication {
    std::vector<SpecialPriceProposal> proposals;  // empty: nothing to ask
    bool askUser = false;
};

// ---- the entry ------------------------------------------------------------------------------------

enum class EntryMode {
    New,                    // by hand (Ctrl+F, main menu)
    FromNotes,              // TForma129: one note or all notes of the list's filter
    Existing,               // F5 of the register
    Correction,             // F3 of the register: this year's invoice
    CorrectionEarlierYear,  // F3 of the register: an invoice of an earlier year's database
};

// What TForm16 holds on F6.
struct LineChange {
    double ilosc = 0;        // "Nowa ilość:"
    QString partia{};        // "Podaj numer partii:"
    double stanpartii = 0;   // "Stan partii:"
};

// The result of the standing-order fill.
struct OrderFill {
    int added = 0;
    QStringList missingProducts;
};

class InvoiceEntry {
public:
    // A new invoice by hand: every date the working date, opc_rabat 1, info = fatekst, the
    // default series. The form then opens the contractor catalogue and calls setBuyer.
    static InvoiceEntry newInvoice(const InvoiceSettings& settings, const QDate& workingDate);
    // TForma129: the buyer is the note's payer when above 0, else its contractor; the sale period
    // is the list's date range (single: the note's date when no range is given); termin = working
    // date + ile_dni. store::Refusal: a single note already invoiced (kMsgNotaZafakturowana); a
    // collective invoice without a date range (kMsgBrakZakresuDat). The form then confirms the
    // sale period, which fills the lines (fillFromNotes).
    static InvoiceEntry fromNotes(const InvoiceSettings& settings, const QDate& workingDate, qint64 currentNote,
                                  bool collective, std::optional<QDate> from, std::optional<QDate> to);
    // F5 of the register: the stored invoice with its lines (roznica = ilosc, zmiany false). A
    // stored correction comes with the invoice it corrects (this year's database, else the
    // nearest earlier year's that holds it).
    static InvoiceEntry existing(const InvoiceSettings& settings, qint64 numer, const QString& korekta);

    EntryMode mode() const { return mode_; }
    Invoice& invoice() { return invoice_; }
    const Invoice& invoice() const { return invoice_; }
    const InvoiceSettings& settings() const { return settings_; }
    // A correction: the corrected invoice ("JEST:") as stored; the entry's lines are "WINNO BYĆ:".
    const Invoice& original() const { return original_; }
    // The database year the corrected invoice was read from (0: this year's).
    int originalYear() const { return originalYear_; }
    // A new correction, or a stored correction opened from the register.
    bool isCorrection() const {
        return mode_ == EntryMode::Correction || mode_ == EntryMode::CorrectionEarlierYear || invoice_.header.isCorrection();
    }
    bool isNew() const { return invoice_.header.numer == 0; }

    // ---- buyer and period ----
    // The contractor pick: names, tax number, code, bank, ile_dni, rabat, pl_dd, sposob, transport;
    // termin = issue date + ile_dni. A buyer with a discount above 0 switches the price option to
    // Discount. Lines entered so far stay.
    void setBuyer(const Buyer& b);
    bool hasBuyer() const { return invoice_.header.nrKontr != 0; }
    // What TForma107 shows when it opens: OD = working date - stdokres (or the notes' range),
    // DO, issue date, due date; Notes preselected.
    SalePeriod proposedPeriod() const;
    // F6 of TForma107: store::Refusal (field "od", kMsgOkresRok) when the year of OD is earlier
    // than the year of the issue date. The dates go to the header (data_r = issue date). The
    // filling itself is left to the form (fillFromNotes / fillFromStandingOrder), which it calls
    // by `fill`.
    void setPeriod(const SalePeriod& p);
    void setSeries(const QString& separator) { invoice_.header.separator = separator; }

    // ---- filling ----
    // "Pobierz dane z dowodów dostaw": the notes taken are read again (collective: approved, not
    // invoiced, contractor or payer = the buyer, with ddokres dated from the day before OD
    // through DO; single: the note the entry was started from, while it is not invoiced; a
    // stored invoice also takes the notes it claimed already). Nothing for a correction. Each
    // note line becomes a taken line (ilosc - zwrot with zwrotyfa; the note's price with cenydd,
    // else 0; the note's wplacono with pl_dd, else 0); the taken lines summed by (product, name,
    // code, price) replace the lines from notes (lines entered by hand stay): name, sww, jm_z,
    // gr_pod, rodzaj from the product, price the note price (cenydd) or cena_sp, roznica =
    // quantity, zmiany false, typd "DD", cena_kat = cena_sp. The price option follows (with
    // cenydd the note prices stay for Special and Discount). wplata_dd and wplacono = the sum
    // of wplacono over the distinct notes. Returns the price application for the form (TForm20).
    // The sale period becomes the span of the notes taken (their first and last issue date), so the
    // invoice states when what it bills was sold; lines entered by hand keep the period typed for
    // them inside it.
    PriceApplication fillFromNotes();
    const std::vector<TakenNoteLine>& takenLines() const { return takenLines_; }  // TForm59
    const std::vector<TakenNote>& takenNotes() const { return takenNotes_; }
    // The notes the note list showed when the invoice was started from it: a taken note it did
    // not show is marked offList.
    void setListedNotes(std::vector<qint64> listed) { listed_ = std::move(listed); }
    // Whether the notes were filled in this entry: a stored invoice then gives up the notes it
    // claimed that the new fill no longer takes.
    bool notesFilled() const { return notesFilled_; }
    // "Pobierz dane z zamówień stałych": the buyer's standing-order lines of the course with a
    // quantity above 0 become lines (quantity × ile_jm, roznica 0, zmiany true, cena_sp as price
    // and catalogue price, typd "FA"); then the price option. `set` is the order table in use.
    std::pair<OrderFill, PriceApplication> fillFromStandingOrder(const orders::OrderSet& set, int kurs);

    // ---- prices ----
    // "Ceny specjalne", "Rabat", "Zawsze ceny katalogowe": stores opc_rabat and applies it to
    // every line (Discount: text2(cena_kat - cena_kat × rabat / 100); Catalogue: cena_kat;
    // Special: the proposal, see PriceApplication). Lines from notes keep their price under
    // cenydd for Special and Discount.
    PriceApplication setPriceOption(PriceOption option);
    void setDiscount(double rabat) { invoice_.header.rabat = rabat; }
    // "Przelicz ceny": the current option applied again to all lines (Special and Discount only
    // for lines not from notes, or for all when cenydd is off).
    PriceApplication recalculatePrices();
    // "Zmień na ceny specjalne": every proposal's special price becomes its line's price.
    void applySpecialPrices(const std::vector<SpecialPriceProposal>& proposals);

    // ---- lines ----
    // The product pick of "Nowy wyrób" / "Nowy towar" / "Nowe opakowanie": a line with quantity 0,
    // jm (kind G) or jm_z, cena_sp as price and catalogue price, gr_pod, rodzaj, tkod, typd "FA",
    // zmiany true. Returns its position; the form opens the line form on it.
    size_t addProduct(const ProductForInvoice& p);
    // Whether F5/F9 may touch the line: empty, or the refusal text (stock-kept line from notes;
    // posted line whose product's newest ledger row is not this invoice's own; no lines).
    QString lineRefusal(size_t position, bool forDelete) const;
    // F6 of TForm16: store::Refusal for a raw material without lot (kMsgWybierzPartie, field
    // "partia"), or when the new quantity less roznica exceeds the lot stock (kMsgPonadStanPartii,
    // field "ilosc"), and lineRefusal. Sets ilosc, partia, zmiany true, applies the price option to
    // this line.
    void changeLine(size_t position, const LineChange& change);
    // F9 after the question: store::Refusal as lineRefusal. The line leaves memory; its stock is
    // given back by the save.
    void removeLine(size_t position);

    // ---- money ----
    // The line's figures as the grid shows them (money.h).
    struct GridFigures {
        double net = 0, vat = 0, gross = 0;
    };
    GridFigures gridFigures(size_t position) const;
    // Header totals: invoiceTotals of the lines, or correctionTotals against the original.
    VatTotals totals() const;
    // "Do zapłaty:" = gross - "Wpłacono ogółem:".
    double toPay() const;

    // ---- saving ----
    // The refusals that do not need the database's current state, in the order the form shows
    // them: no buyer, no lines (under kTitleInformacja), no series, a changed raw-material line
    // without lot. Stock and the duplicate number are checked again inside the save.
    void checkSavable() const;

    // Positions of lines whose stock the save has to give back (deleted posted lines).
    const std::vector<InvoiceLine>& removedLines() const { return removed_; }

    // Used by the register's correction start (startCorrection) and by tests.
    static InvoiceEntry correctionOf(const InvoiceSettings& settings, const Invoice& original, int originalYear,
                                     const QDate& workingDate);
    // From-notes mode: which notes the fill takes.
    struct NoteSource {
        qint64 currentNote = 0;
        bool collective = false;
    };
    const NoteSource& noteSource() const { return source_; }

private:
    explicit InvoiceEntry(const InvoiceSettings& s) : settings_(s) {}
    PriceApplication applyOption(std::optional<size_t> only);

    InvoiceSettings settings_;
    EntryMode mode_ = EntryMode::New;
    Invoice invoice_;
    Invoice original_;
    int originalYear_ = 0;
    QDate workingDate_;
    NoteSource source_;
    std::vector<TakenNoteLine> takenLines_;
    std::vector<TakenNote> takenNotes_;
    std::vector<qint64> listed_;
    bool notesFilled_ = false;
    std::vector<InvoiceLine> removed_;
};

}  // namespace invoices
