#pragma once
// Production orders (ZP, `dok_prd` and `poz_prd`): the new order while it is entered (TForm28:
// the products, the demand gathered by the imports, the semi-product proposal), saving it with
// its linked semi-product order in one transaction, and the stored orders of the register
// (TForm30) with their line editor (TForm63) and deletion.
//
// A closed order (`stany` "TAK", its stock update ran) cannot be changed or deleted; every write
// re-reads the order inside its transaction, so a workstation with an older picture of the
// register cannot change an order another one has just closed.
#include <QDate>
#include <QString>
#include <QTime>
#include <optional>
#include <vector>

namespace production {

// ---- messages ---------------------------------------------------------------------------------

inline constexpr char kMsgJuzZaktualizowane[] = "Tym zleceniem produkcyjnym były już zaktualizowane stany magazynowe !!!";
inline constexpr char kMsgBrakUsuniecia[] = "Brak możliwości usunięcia tego zlecenia produkcyjnego !!!";
inline constexpr char kMsgBrakEdycji[] = "Brak możliwości edytowania pozycji w tym zleceniu produkcyjnym !!!";
inline constexpr char kMsgBrakDodania[] = "Brak możliwości dodania nowej pozycji do tego zlecenia produkcyjnego !!!";
inline constexpr char kMsgBrakAktualizacji[] = "Brak możliwości ponownej aktualizacji tym zleceniem produkcyjnym !!!";
inline constexpr char kMsgUsunDokument[] = "Czy usunąć ten dokument z bazy danych ? ";
inline constexpr char kTitleUsunDokument[] = "UWAGA - USUWANIE !!!";
inline constexpr char kMsgUsunPozycje[] = "Czy usunąć tę pozycję ze zlecenia produkcyjnego ?";
inline constexpr char kTitleUsunPozycje[] = "UWAGA !!! - USUWANIE !!!";
inline constexpr char kMsgUsunRekord[] = "Czy usunąć ten rekord z bazy danych ?";
inline constexpr char kTitleUsunRekord[] = "UWAGA - USUWANIE DANYCH !!!";
inline constexpr char kMsgZamkniete[] = "Te zlecenie produkcyjne jest już zamknięte !!!";
inline constexpr char kMsgBrakZlecenia[] = "Tego zlecenia produkcyjnego nie ma już w bazie danych !!!";
inline constexpr char kMsgZlaZmiana[] = "Zmiana musi mieć wartość od 1 do 3 !!!";
inline constexpr char kMsgZlaData[] = "Podaj poprawną datę produkcji !!!";
inline constexpr char kMsgZlaIlosc[] = "Ilość nie może być ujemna !!!";
inline constexpr char kMsgWybierzWyrob[] = "Wybierz wyrób !!!";

// Two paragraphs of a message box, as the order's refusals show them.
QString paragraphs(const char* first, const char* second);

// "Poranna", "Popołudniowa", "Nocna" for shifts 1-3; empty otherwise.
QString shiftName(int zmiana);

// The ident of a semi-product order serving order `parent`: "ZP nr: " and the number, whole.
QString semiProductIdent(qint64 parent);

// ---- stored orders ------------------------------------------------------------------------------

struct OrderHeader {
    qint64 numer = 0;
    QString ident{};  // empty, or "ZP nr: N" for a semi-product order
    int rok = 0;
    QDate data{};
    QString czas{};
    QString stany{};  // "TAK" once the stock update ran
    int zmiana = 1;
    int wyslano = 0;
    int odebrano = 0;
    bool closed() const { return !stany.trimmed().isEmpty(); }
};

struct StoredLine {
    qint64 rowKey = 0;  // id_w
    QString indeks{};
    QString tkod{};
    QString nzw_towar{};
    double ilosc = 0;
};

std::optional<OrderHeader> loadOrder(qint64 numer);
std::vector<StoredLine> loadLines(qint64 numer);

// The register TForm30: every order by numer descending with ident, numer, rok, zmiana, data,
// czas, stany.
QString orderListSql();
// The lines of :numer: id_w, indeks, tkod, nzw_towar, ilosc, in row order.
QString orderLinesSql();

// Deletes an open order: its lines, then the header, in one transaction. A linked semi-product
// order stays. store::Refusal for a closed order (two paragraphs) or one that is gone.
void deleteOrder(qint64 numer);
// Adds a line to an open order (TForm63, add mode). Refusal for a closed order, no product or
// a negative quantity. Returns the new line's row key.
qint64 addLine(qint64 numer, const StoredLine& line);
// Changes the quantity of a line of an open order. Refusal as above.
void changeLine(qint64 numer, qint64 rowKey, double ilosc);
// Deletes a line of an open order.
void deleteLine(qint64 numer, qint64 rowKey);

// ---- the new order (TForm28) ------------------------------------------------------------------

// A demand row gathered by the imports (`prdtmp1`).
struct DemandRow {
    QString indeks{};
    double ilosc = 0;
};

// A product of the order being entered (`prdtmp2`).
struct EntryLine {
    QString indeks{};
    QString tkod{};
    QString nazwa{};
    double ilosc = 0;
};

// A semi-product the order needs beyond stock (`prdtmp4`).
struct SemiProductNeed {
    QString nr_sur{};
    QString nazw_sur{};
    QString jm_z{};
    double stan = 0;   // the semi-product's stock (0 when it is not in the product table)
    double ilosc = 0;  // needed − stock
};

// One row per product with the sum of the demand rows above 0, with the product's name and code
// from the product table of `schema` ("tarn", or another company attached read-only), by indeks.
std::vector<EntryLine> gatherLines(const std::vector<DemandRow>& demand, const QString& schema = QStringLiteral("tarn"));

// The semi-products the products need: per semi-product line of each product's recipe
// (quantity / ile_dod × ilosc, a zero ile_dod counted as 1), summed per semi-product, less its
// stock; only those still above 0, by name.
std::vector<SemiProductNeed> semiProductProposal(const std::vector<EntryLine>& lines);

struct NewOrder {
    QDate data{};
    int zmiana = 1;
    std::vector<DemandRow> gathered{};  // what the imports brought
    std::vector<EntryLine> lines{};     // the products of the order
    // The semi-product order follows the main date and shift until they are changed.
    std::optional<QDate> semiData{};
    std::optional<int> semiZmiana{};
    QDate semiDate() const { return semiData.value_or(data); }
    int semiShift() const { return semiZmiana.value_or(zmiana); }

    // An import's rows: added to those gathered earlier (keep) or replacing them; the products
    // are then gathered anew (lines typed by hand are not kept).
    void addImport(const std::vector<DemandRow>& rows, bool keep, const QString& schema = QStringLiteral("tarn"));
};

struct SavedOrder {
    qint64 numer = 0;      // the main order
    qint64 semiNumer = 0;  // the semi-product order (0: none)
};

// Saves the new order in one transaction: the numbers are drawn from the counter `prd` (with
// semi-products to make: the semi-product order N, the main order N + 1; otherwise the main
// order N), the main header (czas = now, rok = the working date's year), the semi-product order
// with its ident and lines, and the main lines. The proposal is computed again inside the
// transaction. Refusal before anything is written: shift not 1-3, no date, a negative quantity.
SavedOrder saveNewOrder(const NewOrder& order, const QDate& workingDate, const QTime& now = QTime::currentTime());

// The production line's side of an order: sent to the line (unless it was already), and its
// answer received (the stock taken: stany 'TAK').
void markOrderSentToLine(qint64 numer);
void markOrderReceivedFromLine(qint64 numer);

}  // namespace production
