#pragma once
// Special price lists (`cennikspec`): a contractor's own net prices of some products. The price
// rule that delivery notes and internal releases apply, adding, changing and deleting a price,
// the net price from a gross one, copying a whole list "to memory" (`cennikspectmp`) and pasting
// it onto another contractor, and the price-list printout (kind 0, `cennik.txt`) built in
// `cenniktmp`.
#include "catalog/products.h"
#include "print/printing.h"

#include <QDate>
#include <QString>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace catalog {

// ---- the price rule ------------------------------------------------------------------------
//
// Delivery notes (typed lines with "Odswież cenę !" and lines made from orders) call
// contractorPrice with the line's base price and the note's discount; internal releases take
// Zaokraglij(specialPrice(...), 3) when there is one; the invoice takes specialPrice as stored.

// The special price of a product for a contractor as stored; nullopt when there is none. When
// older data holds more than one row for the pair, the newest row (the last entered) counts.
std::optional<double> specialPrice(qint64 nrKontrah, const QString& indeks);

// Every special price of the given contractors by (contractor, product), for a run that prices
// many lines at once; the row that specialPrice would take counts.
std::map<std::pair<qint64, QString>, double> specialPricesOf(const std::vector<qint64>& contractors);

// The contractor price of a document line (delivery notes typed or made from orders):
// - a discount above 0 wins: basePrice - basePrice * rabat / 100, not rounded, and the special
//   price is not looked at;
// - otherwise a special price, rounded to 3 decimals by Zaokraglij (halves away from zero with
//   the 10^-9 nudge: 1.2345 gives 1.235, 1.2344 gives 1.234);
// - otherwise the base price unchanged.
// A special price and a discount are never combined.
double contractorPrice(double basePrice, double rabat, std::optional<double> special);
// The same with the special price read for the contractor and product (read only when there
// is no discount).
double contractorPrice(qint64 nrKontrah, const QString& indeks, double basePrice, double rabat);

// ---- the list and its rows --------------------------------------------------------------------

// The grid of the form (parameter :k, the contractor): rid (the row), nr_towaru, tkod, nazwa,
// cena, ordered by the product's name; a row whose product was deleted shows its index alone.
QString specialPriceListSql();
int specialPriceCount(qint64 nrKontrah);

// Stores the special price of a product for a contractor in one transaction: the contractor's
// rows of that product (one, or several in older data) are replaced by one row with the price,
// so adding a product that already has a price changes that price. Refusal: no contractor, no
// product, a product that does not exist, a negative price or one too wide for the column.
void saveSpecialPrice(qint64 nrKontrah, const QString& indeks, double cena);
void deleteSpecialPrice(qint64 nrKontrah, const QString& indeks);

// "wylicz netto": factor = (rate / 100 + 1) with four decimals, net = gross / factor with four
// decimals. An empty `gr_pod` is refused with kMsgBladStawki; a text that is not a number
// ("zw") counts as 0 %. nullopt when there is nothing to compute (gross not above 0).
std::optional<double> netFromGrossPrice(double gross, const QString& grPod);
inline constexpr char kMsgBladStawki[] = "Błąd stawki VAT !!!";

// ---- copy and paste --------------------------------------------------------------------------

inline constexpr char kMsgBrakDoSkopiowania[] = "Brak pozycji do skopiowania !!!";
inline constexpr char kMsgWczytany[] = "Cennik został wczytany do pamięci !!!";
inline constexpr char kMsgBrakDoWklejenia[] = "Brak pozycji do wklejenia !!!";
inline constexpr char kMsgSkopiowany[] = "Cennik został skopiowany poprawnie !!!";

// "&Kopiuj cennik": the memory is emptied and gets the contractor's rows, in one transaction.
// Refusal with kMsgBrakDoSkopiowania when the contractor has none. Returns the number of rows.
int copySpecialPrices(qint64 nrKontrah);
// "&Wklej cennik": every row of the contractor is deleted and every remembered row inserted
// with this contractor's number, in one transaction (the list is replaced whole or not at all).
// Refusal with kMsgBrakDoWklejenia when the memory is empty. The memory stays. Returns the
// number of rows.
int pasteSpecialPrices(qint64 nrKontrah);
int rememberedCount();

// ---- the price-list printout -------------------------------------------------------------------

inline constexpr int kPriceListKind = 0;

enum class PriceListChoice {
    SpecialOnly = 1,     // "Chcę wydrukować tylko wyspecyfikowane ceny specjalne !"
    SpecialAndRest = 2,  // "Chcę wydrukować wyspecyfikowane ceny wraz z asortymentem pozostałym !"
    CatalogueOnly = 3,   // "Chcę wydrukować cennik asortymentowy bez wyspecyfikowanych cen specj. !"
};

struct PriceListOptions {
    PriceListChoice choice = PriceListChoice::SpecialOnly;
    qint64 nrKontrah = 0;          // 0: no contractor (no special prices)
    bool withContractor = false;   // "Zastosuj dane kontrahenta na drukowanym cenniku !"
    QString kinds = QStringLiteral("G");  // the ticked kinds among G, S, P, O, T
    QDate date;                    // the working date in the heading
};

// The kind's name on the price list: "W.Gotowe", "Surowce", "Półprodukty", "Opakowania",
// "Towary"; empty for anything else.
QString priceListKindName(QChar rodzaj);

// Fills `cenniktmp` (emptied first) in one transaction: unless CatalogueOnly the contractor's
// special prices, unless SpecialOnly every product at its `cena_sp` (with SpecialAndRest only
// the products without a special price for the contractor). Returns the number of rows.
int fillPriceList(const PriceListOptions& o);
// Writes `cennik.txt` from `cenniktmp`: the condensed codes w1..w6 and the heading, the
// contractor (when asked and known), and the rows of the ticked kinds ordered by kind
// descending and code.
void writePriceList(const print::PrintJob& job, const PriceListOptions& o);
// The producer of kind 0 for the print dialog (writes from the filled `cenniktmp`).
print::Producer priceListProducer(const PriceListOptions& o);

}  // namespace catalog
