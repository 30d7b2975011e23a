#pragma once
// Products of the five kinds (finished goods G, semi-products P, raw materials S, packaging O,
// goods for resale T) in `towary`: the kind table, reading, the new product's index from the
// kind's counter, the checks of the three editors, saving (the counter is drawn inside the save
// transaction), deletion, categories, the contractor's own code of a product, assigning the shop
// price to the own shops, the default accounts, the material price from the recipe and the
// update of the recipe lines from a raw material.
#include "catalog/identifiers.h"
#include "base/config.h"
#include "store/errors.h"
#include "store/uses.h"

#include <QChar>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace catalog {

// A product row: every column of `towary` by name; row key 0 for a product not stored yet.
using Product = base::Record;

// ---- kinds ---------------------------------------------------------------------------------

enum class EditorKind {
    FinishedGood,  // TForm6
    SemiProduct,   // TForma92
    Material,      // TForm85: raw materials, packaging, goods
};

struct KindInfo {
    char code;            // G, P, S, O, T
    const char* menu;     // main-menu entry (UTF-8)
    const char* caption;  // list caption
    const char* heading;  // editor heading
    const char* counter;  // counter column of `numery`
    EditorKind editor;
    QString menuText() const { return QString::fromUtf8(menu); }
    QString captionText() const { return QString::fromUtf8(caption); }
    QString headingText() const { return QString::fromUtf8(heading); }
};

// The five kinds in menu order.
const std::vector<KindInfo>& kinds();
// The kind's row; nullptr for `W` and anything else.
const KindInfo* kindInfo(QChar kind);
// "W" in a list request: all kinds.
inline constexpr char kAllKinds = 'W';
// The caption of the list of a kind: the kind's caption, "Słownik asortymentowy" for W.
QString listCaption(QChar kind);

// ---- refusals ------------------------------------------------------------------------------


inline constexpr char kMsgNumeracja[] =
    "Niezgodność numeracji !!! - Podany indeks w bazie asortymentowej - jest już zarejestrowany !!! - Sprawdź "
    "numerologię !";
inline constexpr char kTitleBlad[] = "Błąd !!!";
inline constexpr char kMsgPozycjaUsunieta[] =
    "Ta pozycja katalogu została w międzyczasie usunięta z bazy danych - zmiany nie zostały zapisane !!!";
inline constexpr char kMsgBrakJm[] = "Pole J.M. (jednostka miary) - musi być wypełnione !!!";

// ---- reading -------------------------------------------------------------------------------

// The product with this index; nullopt when there is none.
std::optional<Product> readProduct(const QString& indeks);
// The whole row as a record (what a chooser hands to its caller); an empty record when missing.
QSqlRecord productRow(const QString& indeks);
bool productExists(const QString& indeks);
// The stock balance kept in the product's row (`stan`); 0 when there is no such product.
double productStock(const QString& indeks);

// ---- new products --------------------------------------------------------------------------

// The counter value as an index: decimal digits padded on the left with "0" to five characters.
// A value that does not fit in five digits (or is below 1) is refused.
QString formatIndeks(qint64 counter);

// F4: a new product of the kind with the index the kind's counter proposes, rodzaj, gatunek 0,
// stan 0 (zwrot 0 for G), stany from the configuration, ile_jm 1. Nothing is written. Refusal with
// kMsgNumeracja when a product with that index exists (of any kind: documents, recipes and the
// stock ledger find a product by its index alone).
Product newProduct(QChar kind);

// ---- checks and saving ---------------------------------------------------------------------

// The editor's checks in their order; the first failure as a store::Refusal.
// TForm6: tkod, nazwa, gr_pod, then cena_sp; TForma92: tkod, nazwa, gr_pod; TForm85: tkod, nazwa,
// gr_pod (its own words); then, for every kind, the unit jm.
std::optional<store::Refusal> checkProduct(const Product& p);
// Every text column within its width in the catalogue and every number within its digits
// (nothing is ever cut silently); the first offence as a Refusal. Only the listed columns when
// `columns` is not empty (what a save writes), else every column the product holds.
std::optional<store::Refusal> checkWidths(const Product& p, const QStringList& columns = {});

// The columns an editor of the kind writes (the stock, the returns counter, the point-of-sale
// fields and the cost calculation are kept by others and never written back by an editor).
QStringList editedColumns(QChar kind);

// Saves the product in one transaction: the checks, then jm_z empty := jm, ile_jm 0 := 1, the
// widths; a new product draws its index from the kind's counter (which becomes the used value
// + 1; when another workstation took the proposed index meanwhile, the drawn one is used and
// written into p), refused with kMsgNumeracja when that index exists. With assignShopPrices (a
// finished good while the configuration column `cenyp` is set) the shop net price is assigned
// to every own shop in the same transaction. Returns the index; p gets its row key.
QString saveProduct(Product& p, bool assignShopPrices = false);

// The product as messages name it: "wyrób gotowy „Kajzerka” (kod KAJZ, indeks 00042)"; empty for
// an index that is not stored.
QString productLabel(const Product& p);
QString productLabel(const QString& indeks);

// The questions before saving the product: its code (tkod, case and blanks aside) is the code of
// another product.
std::vector<Doubt> productDoubts(const Product& p);

// Where other data names a product: stock, the stock ledger, document lines, packaging
// settlements, recipe and dough lines, special prices and every standing-order table.
const std::vector<store::Use>& productUses();

inline constexpr char kMsgUsunProdukt[] = "Czy usunąć ten rekord z bazy danych ?";
inline constexpr char kTitleUsunProdukt[] = "UWAGA - USUWANIE DANYCH !!!";

// Deletes the product with the contractors' own codes of it and its cost calculation rows, in one
// transaction. store::Refusal (nothing deleted) while productUses() finds it, with a message that names
// the product and where it is used.
void deleteProduct(const QString& indeks);

// The configuration's stock-control switch applied to every product (`stany`).
void setStockControlOfAllProducts(const QString& stany);

// ---- list ----------------------------------------------------------------------------------

// The kinds a list of the requested kind shows in a chooser mode: W all five; otherwise the kind,
// and in chooser modes other than 0 and 5 packaging as well.
QString kindsShown(QChar kind, int mode);
// A list's query with its named parameters.
struct ListQuery {
    QString sql;
    QVariantMap params;
};
// The query of the product list for a kind and chooser mode, ordered by the configuration's
// `indeks_tow` (1 indeks, 2 tkod, 3 or anything else nazwa): indeks, tkod, nazwa, stan, jm,
// cena_sp, cena_zak, gr_pod, waga, rodzaj, lokacja, zdjecie.
ListQuery productListQuery(QChar kind, int mode, int indeksTow);
// The ORDER BY of a product list or printout for the configuration's `indeks_tow`: 1 indeks,
// 2 tkod, anything else nazwa (codes and names in Polish alphabetical order), then indeks.
QString productOrderBy(int indeksTow);
// The configuration's sort order of the product list (3 when empty).
int productListOrder();

// The category list: the distinct non-empty `lokacja` values, sorted.
QStringList categories();

// The contractor's own code and name of a product (`kontrtow`, contractor number kkod).
struct ContractorCode {
    QString kod;
    QString nazwa;
};
ContractorCode contractorCode(qint64 kkod, const QString& indeks);
// The own codes of the given contractors by (contractor, product), the row that contractorCode
// would take counting; for a run that codes many lines at once.
std::map<std::pair<qint64, QString>, QString> contractorCodesOf(const std::vector<qint64>& contractors);

// ---- editor actions ------------------------------------------------------------------------

// "Przypisz Wszystkim": for every contractor with wlasny = 0 the special price of this product
// is replaced by cena_ns, in one transaction. Returns the number of own shops.
int assignShopPrice(const QString& indeks, double cenaNs);

// "przypisz domyślne/domyślnie": the configured accounts of a kind: G tks := swg; S tks := sm,
// tkz := zm; O so/zo; T st/zt; P nothing.
struct Accounts {
    QString tks;
    QString tkz;
};
Accounts defaultAccounts(QChar kind, const base::Konfig& k);

// "&Pobierz": the material price of a finished good (withUnitFactor: each line's quantity times
// the line's ile_jm) or semi-product from the recipe `nrRec`: the sum over the lines of kind S or
// P of quantity / divisor * the ingredient's cena_zak, divisor = wskaznik for a dough line, else
// the line's ile_dod. Unrounded. Refusal: no recipe, a recipe without pieces (wskaznik 0), a
// line that is not a dough line without ile_dod.
double materialPrice(qint64 nrRec, bool withUnitFactor);

inline constexpr char kMsgBrakReceptury[] = "Brak przypisanej receptury do tego wyrobu !!!";
inline constexpr char kMsgBrakKesow[] = "W recepturze brak informacji o ilości kęsów - Sprawdź recepturę !!!";

// "&Uaktualnij receptury": the raw material's name, units, factor and rounding go into every
// recipe line and then every dough line that uses it, with ilosc = Zaokraglij(ile_jm * ilosc_tmp,
// zaokragl); one transaction. jm_z and ile_jm as the save stores them (empty jm_z is jm, 0 is 1).
// Returns the number of lines changed.
int updateRecipesFromMaterial(const Product& p);
inline constexpr char kMsgRecepturyUaktualnione[] = "Receptury uaktualnione pomyślnie !";

// The sale prices a purchase price gives a product (cena_b, cena_sp), written by the purchase.
void setSalePricesFromPurchase(const QString& indeks, double cenaB, double cenaSp);
// The point-of-sale data of a product (group, group name, the point of sale's VAT letter, PLU/EAN);
// false when the product is gone.
bool setPosData(const QString& indeks, qint64 idGrupy, const QString& grupaT, int vatDR, const QString& ean);

}  // namespace catalog
