#pragma once
// Internal releases (WW): bread and other products sent to the bakery's own points of sale.
//
// A new release is held in memory (ReleaseEntry) until it is saved: nothing is written when the
// editor opens and nothing has to be cleaned up when it is abandoned. saveRelease draws the
// number from the counter `ww` inside its one transaction and writes the header and every line
// there, so a killed program leaves either the whole release or nothing, and two workstations
// never share a number.
//
// Approval is one transaction too: the release is read again inside it (an approved one is
// refused, so two workstations never take its stock twice), each raw-material line must name a
// lot whose balance now covers it (a lot consumed since it was agreed counts as missing), every
// stock-controlled product must cover its line, and then one WW ledger row per controlled line is
// posted through the ledger together with the approval columns.
#include "warehouse/lot_agreement.h"

#include <QDate>
#include <QString>
#include <optional>
#include <vector>

namespace warehouse {

// ---- texts --------------------------------------------------------------------------------

inline const QString kWWOdbiorca = QStringLiteral("Odbiorca musi być określony !!!");
inline const QString kWWInformacja = QStringLiteral("Informacja !!!");
inline const QString kWWPozycjaJuzJest = QStringLiteral(
    "Nie można wybrać tej pozycji, ponieważ widnieje ona już na tworzonym dokumencie !!!");
inline const QString kWWBrakPozycji =
    QStringLiteral("Brak pozycji na tym dokumencie !!!\n\r\rDokument ten nie może by zatwierdzony !!!");
inline const QString kWWJuzZatwierdzony = QStringLiteral("Dokument został już zatwierdzony wcześniej !!!");
inline const QString kWWSurowiec = QStringLiteral(
    "Jedna z pozycji tego dokumentu sklasyfikowana jest jako >>SUROWIEC / MATERIAŁ<<.\r\r\n"
    "Należy określić numer partii dla rozchodu tej pozycji !!");
inline const QString kWWBrakStanu = QStringLiteral(
    "Niestety, stan jednej lub więcej pozycji jest mniejszy niż ilość na dokumencie WW !\r\n"
    "Dokument nie może zostać zatwierdzony !!!");
inline const QString kWWNieUsuwaj = QStringLiteral("Niestety, zatwierdzonego dokumentu nie można usunąć !!!");
inline const QString kWWBladAktualizacji = QStringLiteral("Błąd aktualizacji dokumentu WW");
inline const QString kWWBrakDokumentu = QStringLiteral("Tego dokumentu WW nie ma już w bazie !!!");
inline const QString kWWBrakZamowien =
    QStringLiteral("Brak wpisanych pozycji dla tego kontrahenta w zamówieniach stałych !!!");
inline const QString kWWBladZamowien = QStringLiteral("Błąd pobierania danych z zamówień !!!");
inline const QString kWWBrakIndeksu = QStringLiteral("Brak indeksu !!!");

// ---- lines ---------------------------------------------------------------------------------

struct ReleaseLine {
    QString indeks{}, tkod{}, nazwa{}, jm{}, sww{}, vat{};
    double iloscW = 0;   // issued
    double zwrot = 0;    // returned
    double suma = 0;     // issued - returned: what leaves stock on approval
    double cenaJ = 0;    // net unit price
    double cenaHb = 0;   // the product's wholesale price when entered
    double cenaB = 0;    // gross unit price
    double wrtN = 0, wrtB = 0, kwotaVat = 0;
    QString partia{};
    double stanPartii = 0;
};

// The VAT code read as a number; 0 when it is not one.
double vatRate(const QString& vat);
// The values of a line of a new release: cena_b from cena_j (2 decimals), wrt_n and wrt_b
// unrounded, kwota_vat rounded to 2 decimals.
void valueLine(ReleaseLine& line);
// The same as the specyfikacja's position window computes them (prices to 4 decimals).
void valueSpecyfikacjaLine(ReleaseLine& line);

// A line for a product of the catalogue, priced at the point's special price (3 decimals) or the
// product's cena_ns; quantities 0. Refusal when the product does not exist.
ReleaseLine lineForProduct(qint64 kodK, const QString& indeks);

// ---- a new release in memory (TForm36) -------------------------------------------------------

class ReleaseEntry {
public:
    explicit ReleaseEntry(const QDate& workingDate);

    qint64 kodK = 0;
    QString nazwaK{};
    QDate dataW{};
    // The standing-order table the lines were fetched from (F3); saving marks the point's rows
    // there as taken (dd "PA", akc "T").
    QString orderTable{};

    // "&Ok !": the point must be chosen.
    void acceptHeader() const;
    // F4: a product already on the release is refused. Returns the new line's position.
    size_t addProduct(const QString& indeks);
    // The quantity window: issued and returned; suma and the values follow.
    void setQuantities(size_t i, double issued, double returned);
    void removeLine(size_t i);
    // F3: one line per ordered product of the point in the order table (issued = ordered x the
    // product's ile_jm, nothing returned), the products on the release already left as they are.
    // Refusal(kWWBrakZamowien) when the point has no order rows. Returns the lines added.
    int fetchStandingOrders(const QString& orderTable);
    const std::vector<ReleaseLine>& lines() const { return lines_; }
    double grossTotal() const;

private:
    std::vector<ReleaseLine> lines_;
};

// The number a new release will probably get (the counter as it stands; nothing moves).
qint64 proposedReleaseNumber();

// F6: in one transaction draws the number, writes the header and the lines. Refusal without a
// point or without lines. Returns the number.
qint64 saveRelease(const ReleaseEntry& entry);

// ---- saved releases --------------------------------------------------------------------------

struct ReleaseHeader {
    qint64 numer = 0;
    qint64 kodK = 0;
    QString nazwaK{};
    QDate dataW{}, dataOd{}, dataDo{};
    bool zatwierdz = false;
    QString przez{};
    QDate dataZ{};
};
std::optional<ReleaseHeader> readRelease(qint64 numer);
std::vector<ReleaseLine> readReleaseLines(qint64 numer);

// TForma154: the release date; Refusal(kWWBladAktualizacji) when the release is gone.
void changeReleaseDate(qint64 numer, const QDate& dataW);
// F9 of the list: an approved release is refused; the lines and the header go in one transaction.
void deleteRelease(qint64 numer);

// The specyfikacja: lines of a saved release changed without touching stock.
void addSpecyfikacjaLine(qint64 numer, ReleaseLine line);
void changeSpecyfikacjaQuantities(qint64 numer, const QString& indeks, double issued, double returned);
void deleteSpecyfikacjaLine(qint64 numer, const QString& indeks);

// ---- approval ---------------------------------------------------------------------------------

enum class ReleaseApprovalOutcome { Approved, AlreadyApproved, LotNeeded, StockShort, Missing };

struct ReleaseApproval {
    ReleaseApprovalOutcome outcome = ReleaseApprovalOutcome::Approved;
    QString message{};
    std::optional<LotAgreementRequest> lot{};  // LotNeeded: the line the lot agreement opens for
    int ledgerRows = 0;
};

// F6 of the list, in one transaction; nothing is written unless Approved.
ReleaseApproval approveRelease(qint64 numer, const QString& przez, const QDate& workingDate);

// The list of releases, newest first (numer, kod_k, nazwa_k, data_w, zatwierdz, przez, data_z).
QString releaseListSql();
// The lines of one release (:n), in their order, as its window of lines shows them.
QString releaseLinesSql();

}  // namespace warehouse
