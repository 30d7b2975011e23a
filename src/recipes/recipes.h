#pragma once
// Recipes (`receptury`) and their lines (`poz_rec`): reading, the recipe editor's checks and
// saving (the counter `receptura` is drawn inside the save transaction and the dough lines are
// refreshed from the dough), deletion, copying through the scratch tables, the piece count of
// the recipe lines, the saving of the two line editors and the queries of the recipe list and
// the recipe lines. Every operation that writes more than one row runs in one transaction.
#include "recipes/doughs.h"
#include "store/errors.h"
#include "store/uses.h"

#include <QSqlRecord>
#include <QString>
#include <optional>
#include <vector>

namespace recipes {

inline constexpr char kWyrobGotowy[] = "WYRÓB GOTOWY";
inline constexpr char kPolprodukt[] = "PÓŁPRODUKT";


// A row of `receptury`; row key 0 for a recipe not stored yet.
struct Recipe {
    qint64 rowKey = 0;
    qint64 numer = 0;
    QString nazwa;
    QString opis;
    QString gatunek = QString::fromUtf8(kWyrobGotowy);
    double waga = 0;     // grams of the finished product
    double nawazka = 0;  // grams of one piece of dough
    qint64 wskaznik = 0; // pieces per recipe; computed
    QString ciasto;      // the dough's name
    qint64 id_c = 0;     // the dough's id; 0 for none
    double waga_c = 0;   // kilograms of dough lines
    double tem_woda = 0, tem_ciasto = 0, czas_mies1 = 0, czas_mies2 = 0;
    double maxszarza = 0, czas_wyp1 = 0, tem_wyp1 = 0, czas_wyp2 = 0, tem_wyp2 = 0, ilosc_para = 0;
    QString sposob;
    bool isNew() const { return rowKey == 0; }
    bool finishedGood() const { return gatunek == QString::fromUtf8(kWyrobGotowy); }
};

// A row of `poz_rec`.
struct RecipeLine {
    qint64 rowKey = 0;
    qint64 nr_rec = 0;
    QString nr_sur;
    QString nazw_sur;
    QString jm_p;
    QString jm_z;
    double ile_jm = 1;
    int zaokragl = 0;
    double ilosc_tmp = 0;  // as entered, in jm_p
    double ilosc = 0;      // in jm_z
    bool sumuj = false;    // dough line
    double ile_dod = 0;    // pieces a non-dough line is for; the piece count on dough lines
    bool polprodukt = false;
    QString druk;          // "x": printed
    QString grupa;
    bool manual = false;
    bool isNew() const { return rowKey == 0; }
};

inline constexpr char kMsgGatunek[] = "Określ gatunek receptury !!!";
inline constexpr char kMsgNawazka[] = "Pole >> waga naważki << - musi by wypełnione !!!";
inline constexpr char kMsgSpecyfikacja[] = "Zaktualizowano specyfikację receptury !!!";
inline constexpr char kMsgSkopiowana[] = "Receptura skopiowana - pomyślnie !!!";
inline constexpr char kMsgBrakSkladnika[] = "Brak wprowadzonego składnika !!!";
inline constexpr char kMsgWybierzPolprodukt[] = "Wybierz półprodukt !!!";
inline constexpr char kMsgCiastoEdycja[] = "To jest składnik ciasta....Edycja możliwa tylko z poziomu receptur CIAST !";
inline constexpr char kMsgCiastoUsuniecie[] =
    "To jest składnik ciasta....Usunięcie możliwe tylko z poziomu receptur CIAST !";
inline constexpr char kMsgNumeracjaReceptury[] =
    "W bazie receptur znajduje się już receptura o takim numerze ! - Sprawdź numerologię";
inline constexpr char kMsgRecepturaUsunieta[] = "Ta receptura została usunięta z bazy danych !!!";
inline constexpr char kMsgKesy[] =
    "Ilość kęsów = suma wszystkich składników receptury (wchodzących w skład ciasta) / waga naważki";
inline constexpr char kMsgUsunRekord[] = "Czy usunąć ten rekord z bazy danych ?";
inline constexpr char kTitleUsunDane[] = "UWAGA - USUWANIE DANYCH !!!";
inline constexpr char kMsgUsunPozycje[] = "Czy usunąć tę pozycję z bazy danych ?";

// ---- recipes -------------------------------------------------------------------------------

std::optional<Recipe> readRecipe(qint64 numer);
// A new recipe with the number the counter `receptura` proposes, of kind "WYRÓB GOTOWY".
Recipe newRecipe();

// The dough chosen in the recipe editor: id_c, ciasto, waga_c and the four mixing parameters.
void applyDough(Recipe& r, const Dough& d);
// "Wyczyść informacje o cieście": id_c 0, ciasto empty, waga_c 0.
void clearDough(Recipe& r);

struct SavedRecipe {
    qint64 numer = 0;
    bool numberChanged = false;   // another workstation used the proposed number meanwhile
    bool doughRefreshed = false;  // "Zaktualizowano specyfikację receptury !!!"
};
// F6 of the recipe editor, in one transaction. Refusal: an empty kind; a finished good without
// nawazka; a text longer than its column. A new recipe draws its number from `receptura`
// (refused when a recipe with that number exists). When the recipe names a dough that exists,
// its dough lines are replaced by the dough's ingredients. Then wskaznik (0 without nawazka) and
// waga_c are computed from the dough lines and every dough line gets ile_dod = wskaznik.
SavedRecipe saveRecipe(Recipe& r);
// The recipe as messages name it: "receptura „Kajzerka” (nr 5)".
QString recipeLabel(const Recipe& r);
// Where other data names a recipe: the products made by it.
const std::vector<store::Use>& recipeUses();
// Deletes the recipe's lines, then the recipe, in one transaction. store::Refusal (nothing deleted)
// while a product is made by it. A recipe deleted meanwhile is left as it is.
void deleteRecipe(qint64 numer);
// Empties the copy buffers of a recipe being duplicated (the program does so at every start).
void clearCopyBuffers();
// "Kopiuj recepturę": through the scratch tables receptury_tmp and poz_rec_tmp (emptied first),
// the recipe and its lines are inserted again under the number drawn from `receptura`, in one
// transaction. The copy keeps the name; the mixing, batch, baking and steam parameters and the
// lines' `manual` flag are not copied. Returns the new number.
qint64 copyRecipe(qint64 numer);

// The piece count of the recipe lines, posted at once: S = the sum of ilosc_tmp over the dough
// lines; wskaznik = S / (nawazka / 1000) to the nearest whole number, halves to even, with a
// nawazka of 0 taken as 1; waga_c = S; the dough lines' ile_dod follow wskaznik.
struct Pieces {
    double waga_c = 0;
    qint64 wskaznik = 0;
};
Pieces refreshPieces(qint64 numer);

// The recipe list TForm7: numer, nazwa, nawazka, waga, wskaznik, waga_c, maxszarza, gatunek,
// opis, ciasto and the baking and steam parameters, ordered by kind and name.
QString recipeListSql();
// Whether a row passes the search "Szukaj wg nazwy:": its upper-cased name contains the
// upper-cased text.
bool recipeNameMatches(const QString& nazwa, const QString& search);

// ---- lines ---------------------------------------------------------------------------------

std::vector<RecipeLine> readLines(qint64 numer);
std::optional<RecipeLine> readLine(qint64 rowKey);

// The upper grid of the recipe lines (lines with polprodukt false) of the recipe :numer:
// row key (as id), nr_sur, nazw_sur, ilosc_tmp, jm_p, jm_z, druk, grupa, and sumuj_t, manual_t ("TAK" or
// empty).
QString recipeLinesSql();
// The lower grid "Półprodukty:" (polprodukt true): row key (as id), nr_sur, nazw_sur, ilosc, jm_z, sumuj_t.
QString semiProductLinesSql();

// A new raw-material line (TForm10): a dough line, printed, factor 1.
RecipeLine newLine(qint64 nrRec);
// The product chooser of TForm10 (mode 1): nr_sur, nazw_sur, jm_p, jm_z, zaokragl, ile_jm from
// the product (an empty jm_z is its jm, a factor of 0 is 1, as the product editor stores them);
// the line becomes a printed dough line and a quantity of 0 becomes 1.
void chooseIngredient(RecipeLine& l, const QSqlRecord& product);
// F6 of TForm10, in one transaction: refused without an ingredient; ilosc := ilosc_tmp × ile_jm
// with zaokragl decimals, manual := true, polprodukt false; then the piece count. Returns row key.
qint64 saveLine(RecipeLine& l);

// A new semi-product line (TForma94): ile_dod 100, zaokragl 0.
RecipeLine newSemiProductLine(qint64 nrRec);
// The product chooser of TForma94 (mode 14): nr_sur, nazw_sur, and the product's jm as jm_z
// (and jm_p).
void chooseSemiProduct(RecipeLine& l, const QSqlRecord& product);
// F6 of TForma94, in one transaction: refused without a semi-product and for a dough line;
// ile_jm 1, ilosc = ilosc_tmp = the entered quantity, druk "x" and sumuj false for a new line,
// polprodukt true, the entered ile_dod and zaokragl. Returns row key.
qint64 saveSemiProductLine(RecipeLine& l);
// A semi-product line that is a dough line is changed and deleted only through its dough:
// refused with kMsgCiastoEdycja or kMsgCiastoUsuniecie.
void checkSemiProductLineEditable(const RecipeLine& l, bool deleting);

// Deletes a line and recomputes the piece count, in one transaction (a semi-product dough line
// is refused).
void deleteLine(qint64 rowKey);

// Copies the ingredients of dough `doughId` into recipe `numer` as dough lines with ile_dod
// (inside the caller's transaction). Returns the number of lines.
int copyDoughLines(qint64 doughId, qint64 numer, double ile_dod);

}  // namespace recipes
