#pragma once
// Purchases (dok_zak, poz_zak): the purchase document held in memory while it is edited, its
// money (positions, VAT buckets, summary rows), and the saves. Every save runs in ONE
// transaction: the register number is drawn from the counter `zakup` inside it, positions
// deleted on screen are reversed inside it, the last-movement rule is checked again inside it
// and the ledger's stanprzed is the stock read inside it. A failure leaves nothing half-saved.
// Purchase corrections (typdz 9) draw their number and write header, the corrected positions'
// k* columns, their ZK rows and the counter in one transaction too.
#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace warehouse {

// Document types (typ_dok) in the order of the editor's popup list.
namespace typdok {
inline constexpr int Surowiec = 0;
inline constexpr int Przyjecie = 1;
inline constexpr int Rachunek = 2;
inline constexpr int Koszt = 3;
inline constexpr int Towar = 4;
inline constexpr int Opakowanie = 5;
}  // namespace typdok

// Entry modes (typdz).
namespace typdz {
inline constexpr int Szczegolowo = 1;
inline constexpr int Sumarycznie = 2;
inline constexpr int Korekta = 9;
}  // namespace typdz

struct PurchaseType {
    int typDok;
    QString label;   // the editor's popup entry
    QString rodzaj;  // kind of the product list the positions come from; empty: the cost list
};
// The editor's popup list, in order.
const std::vector<PurchaseType>& purchaseTypes();
// Whether positions of this type carry a lot (the lot box is shown and required).
inline bool hasLotBox(int typDok) { return typDok == typdok::Surowiec; }

// Money of a position: wartosc = cena × ilosc, podatek = wartosc × rate / 100 (0 below rate 1),
// brutto = wartosc + podatek, each rounded to 2 decimals by writing and reading back.
struct PositionMoney {
    double wartosc = 0, podatek = 0, brutto = 0;
};
PositionMoney positionMoney(double cena, double ilosc, const QString& grPod);

// What poz_zak holds besides the position itself: the actual state written by a correction.
struct CorrectionColumns {
    double kilosc = 0, kcena = 0, kcenaB = 0, kwartosc = 0, kpodatek = 0, kbrutto = 0;
    int kodbrutto = 0;
};

struct PurchaseLine {
    QString indeks{}, kod{}, nzwTowar{};
    double cena = 0, ilosc = 0, stan = 0;
    QString grPod{}, jm{};
    double wartosc = 0, podatek = 0, brutto = 0;
    QString partia{}, opakowanie{};
    QDate dataw{};
    QString rodzaj{};
    // Bookkeeping of the editor: changed while the editor is open, quantity already posted.
    bool zmiana = true;
    double roznica = 0;
    CorrectionColumns k{};  // as stored; a re-save keeps them
};

// The position editor's checks in their order (quantity, price, VAT code, lot, packaging) and
// its money; throws store::Refusal with the message and the field.
void acceptPosition(PurchaseLine& line, bool lotBox);

// The expiry a new position starts with: the receipt date plus the product's shelf life
// (`trwalosc`, days), or no date when the product has none (never the receipt date itself: a
// raw material would be expired on arrival).
QDate defaultExpiry(const QString& indeks, const QDate& receipt);

// A lot number typed on a position that is already in stock under the product: the question to
// ask before the receipt is added to that lot (empty when there is nothing to ask: no lot, a new
// lot, a lot used up, or the lot the posted position already carries).
QString lotMergeQuestion(const PurchaseLine& line, const QString& postedPartia);
inline const QString kTitlePartiaIstnieje = QStringLiteral("UWAGA - PARTIA JUŻ W MAGAZYNIE !!!");

inline const QString kMsgPozycjaIstnieje = QStringLiteral("Na dokumencie zakupu - istnieje już ta pozycja !!!");

// Totals of a header, by the columns of dok_zak.
struct PurchaseTotals {
    double nt22 = 0, nt07 = 0, nt05 = 0, nt03 = 0, ntn = 0, ntzw = 0, nt00 = 0;
    double vat22 = 0, vat07 = 0, vat05 = 0, vat03 = 0;
    double br22 = 0, br07 = 0, br05 = 0, br03 = 0;
    double netto = 0, podatek = 0, brutto = 0;
    bool operator==(const PurchaseTotals&) const = default;
};
// Detailed mode: the positions' money added by their VAT code.
PurchaseTotals detailedTotals(const std::vector<PurchaseLine>& lines);

// Summary mode: the net typed on each row; VAT computed at the row's rate (22/23, 7/8, 5, 3; 0
// for "00 %", "N" and "ZW").
enum class SummaryRow { R22, R07, R05, R03, R00, N, ZW };
struct SummaryNets {
    double n22 = 0, n07 = 0, n05 = 0, n03 = 0, n00 = 0, nN = 0, nZW = 0;
};
double summaryVat(SummaryRow row, double net, int vvat);
PurchaseTotals summaryTotals(const SummaryNets& nets, int vvat);

// "17/2024": the register number, "/", the registration date's year.
QString purchaseNrStr(qint64 pozycjaR, const QDate& dataR);
// "12024", "102024": the registration date's month without a leading zero and its year.
QString purchaseOkres(const QDate& dataR);

struct PurchaseHeader {
    QString numer;
    qint64 nrKontr = 0;
    QString kkod, nzwKontr, nzwKontr2;
    int ileDni = 0;
    QDate termin, dataW, dataR;
    int sposob = 0;  // 0 GOTÓWKA, 1 PRZELEW, 2 POBRANIE
    int typDok = typdok::Surowiec;
    qint64 pozycjaR = 0;  // 0 until the first save
    PurchaseTotals totals{};
    QString ktoN, ktoM;
    double splacono = 0;
    QString nip, nrStr, okres;
    int typdz = typdz::Szczegolowo;
    qint64 bid = 0;
    QString bkod;
    QString eksport;
};

// A purchase as the editor holds it until F6: the header, the positions, and the posted
// positions deleted on screen (reversed only by the save; Esc keeps everything).
struct Purchase {
    PurchaseHeader header;
    std::vector<PurchaseLine> lines;
    std::vector<PurchaseLine> removed;
    bool isNew() const { return header.pozycjaR == 0; }
    // Deletes a position on screen; a posted one is remembered for the save.
    void removeLine(const QString& indeks);
    // Adds or replaces a position (found by indeks); the quantity already posted is kept.
    void putLine(PurchaseLine line, bool isAdd);
    const PurchaseLine* find(const QString& indeks) const;
};

inline const QString kMsgBrakPozycji =
    QStringLiteral("Na dokumencie zakupu - brak pozycji !!! - Dokument nie może zostać zapisany !!!");
// Goods go back to a supplier, and a price comes down, by a purchase correction, never by a
// position of a purchase at a negative quantity or price.
inline const QString kMsgUjemnaIloscZakupu = QStringLiteral(
    "Ilość na dokumencie zakupu nie może być ujemna !!!\nZwrot do dostawcy wprowadza się jako korektę zakupu (Ctrl+K).");
inline const QString kMsgUjemnaCenaZakupu = QStringLiteral(
    "Cena zakupu nie może być ujemna !!!\nObniżkę ceny wprowadza się jako korektę zakupu (Ctrl+K).");
inline const QString kMsgBrakKwot = QStringLiteral("Brak kwot !!! - Dokument nie może zostać zapisany !!!");
inline const QString kMsgBrakKontrahenta = QStringLiteral("Wybierz kontrahenta ze zbioru !!!");
inline const QString kMsgBrakNumeru = QStringLiteral("Wprowadź numer dokumentu !!!");
inline const QString kMsgKorektaNieDoZmiany = QStringLiteral("Brak możliwość poprawienia KOREKTY ZAKUPU !!!");
inline const QString kMsgBrakDokumentuZakupu = QStringLiteral("Brak dokumentu w bazie danych !!!");

// Header acceptance (the first F6): supplier and document number.
void acceptHeader(const PurchaseHeader& h);

// Loads a stored purchase for editing: positions with roznica = ilosc and zmiana false.
Purchase loadPurchase(qint64 pozycjaR);
std::optional<PurchaseHeader> loadPurchaseHeader(qint64 pozycjaR);

// Saves in one transaction; fills pozycja_r, nr_str, okres and the totals. `user` becomes
// kto_n of a new document and kto_m of a changed one. Ledger rows are dated `workingDate`.
// Throws store::Refusal (nothing written) when the document cannot be saved.
void savePurchase(Purchase& p, const QString& user, const QDate& workingDate);

// Deletes a purchase in one transaction: the ledger rows it posted are taken back (refused
// under the last-movement rule), then positions and header. A correction goes by its header.
void deletePurchase(qint64 pozycjaR);

// Sale prices after a purchase: factor = 1 + rate/100; cena_b = (cena_zak + cena_zak × marza
// / 100) × factor; cena_sp = cena_b / factor; each rounded to 2 decimals.
struct SalePrices {
    double cenaB = 0, cenaSp = 0;
};
SalePrices purchaseSalePrices(double cenaZak, double marza, const QString& grPod);

// ---------------------------------------------------------------------------------------------
// Purchase corrections.

inline const QString kMsgKorektaBrakKodu = QStringLiteral("Wprowadź kod kontrahenta !");
inline const QString kMsgKorektaBrakNumeru = QStringLiteral("Wprowadź numer dokumentu pierwotnego !");
inline const QString kMsgKorektaBrakKontrahenta = QStringLiteral("Brak kontrahenta w bazie danych !!!");
inline const QString kMsgKorektaZaznacz =
    QStringLiteral("Zaznacz pozycję z dokumentu pierwotnego, która ma być korygowana !");
inline const QString kMsgKorektaJuzKorygowana = QStringLiteral("Ta pozycja była już korygowana !!!");
inline const QString kMsgKorektaCofnij =
    QStringLiteral("Aby cofnąć korektę pozycji, proszę podświetlić korygowaną pozycję !!!");

// The purchase to correct: the supplier's code and the supplier's document number.
Purchase loadForCorrection(const QString& kkod, const QString& numer);

// Gross from a typed net price and net from a typed gross price, at the code's rate, 4 decimals.
double grossFromNet(double net, const QString& grPod);
double netFromGross(double gross, const QString& grPod);

// A corrected position: the actual quantity and prices; the values follow. An actual net value
// of 0 cancels the position (its values negated, prices its own).
CorrectionColumns correctPosition(const PurchaseLine& line, double kilosc, double kcena, double kcenaB,
                                  bool fromGross);

struct CorrectedLine {
    PurchaseLine line;
    CorrectionColumns k;
};
// The differences summed over the corrections (actual below 0 counting as 0), per bucket.
PurchaseTotals correctionDifferences(const std::vector<CorrectedLine>& corrections);

// The correction header as TfZapisZK collects it.
struct CorrectionHeader {
    QString numer{};
    QDate dataW{}, dataR{};
    bool paid = false;
    qint64 bid = 0;
    QString bkod{};
};

// Saves a correction in one transaction: draws the register number, inserts the header
// (typdz 9, the original's type, supplier and payment), writes the k* columns of every position
// of the original (zeros where not corrected), posts ZK for stock-controlled products and moves
// the counter. Returns the header written.
PurchaseHeader saveCorrection(const Purchase& original, const std::vector<CorrectedLine>& corrections,
                              const CorrectionHeader& ch, const QString& user, const QDate& workingDate);

// The accounting export's mark: the document is marked exported with `tak` unless it already
// is; false when it was marked meanwhile (or is gone).
bool markPurchaseExported(qint64 pozycjaR, const QString& tak);

}  // namespace warehouse
