#pragma once
// Doughs (`ciasta`) and their ingredients (`poz_rec_c`): reading, saving a dough (the counter
// `ciasto` is drawn inside the save transaction), deleting it with its ingredients, the
// ingredient editor's checks and saving (the dough's weight follows its ingredients), and
// bringing every recipe made from a dough up to date ("Aktualizacja receptur").
#include "store/uses.h"

#include <QDate>
#include <QSqlRecord>
#include <QString>
#include <optional>
#include <vector>

namespace recipes {

// A row of `ciasta`; row key 0 for a dough not stored yet.
struct Dough {
    qint64 rowKey = 0;
    qint64 id = 0;
    QString nazwa;
    double waga = 0;  // kilograms: the sum of ilosc_tmp of the ingredients
    QDate data;       // last update of the recipes made from it
    double tem_woda = 0;
    double tem_ciasto = 0;
    double czas_mies1 = 0;
    double czas_mies2 = 0;
    bool isNew() const { return rowKey == 0; }
};

// A row of `poz_rec_c`: one ingredient of a dough (nr_rec is the dough's id).
struct DoughLine {
    qint64 rowKey = 0;
    qint64 nr_rec = 0;
    QString nr_sur;
    QString nazw_sur;
    double ilosc = 0;  // ilosc_tmp × ile_jm with zaokragl decimals
    QString druk = QStringLiteral("x");
    bool sumuj = true;
    QString jm_p;
    QString jm_z;
    double ile_jm = 1;
    int zaokragl = 0;
    double ilosc_tmp = 0;  // in jm_p
    bool polprodukt = false;
    bool isNew() const { return rowKey == 0; }
};

inline constexpr char kMsgWprowadzSkladnik[] = "Wprowadź składnik !!!";
inline constexpr char kMsgIloscCiasta[] = "Ilość na recepturze musi być większa niż zero !";
inline constexpr char kMsgSkladnikJest[] = "Ten składnik znajduje się już w tym cieście !!!";
inline constexpr char kMsgNumeracjaCiasta[] =
    "W bazie ciast znajduje się już ciasto o takim numerze ! - Sprawdź numerologię";
inline constexpr char kMsgCiastoUsuniete[] = "To ciasto zostało usunięte z bazy danych !!!";
inline constexpr char kMsgPytanieAktualizacja[] = "Czy zaktualizować receptury wyrobów gotowych ?";
inline constexpr char kTitleAktualizacja[] = "AKTUALIZACJA !";
inline constexpr char kMsgBrakRecepturCiasta[] = "Nie znaleziono receptur wyrobów gotowych dla tego rodzaju ciasta !";
inline constexpr char kMsgUsunCiasto[] = "Czy usunąć ten rekord z bazy danych ???";
inline constexpr char kTitleUsun[] = "UWAGA - USUWANIE !!!";

// ---- doughs --------------------------------------------------------------------------------

std::optional<Dough> readDough(qint64 id);
// A new dough with the id the counter `ciasto` proposes and weight 0. Nothing is written.
Dough newDough();
// Saves the dough in one transaction. A new dough draws its id from the counter `ciasto` (which
// becomes the id + 1; the drawn id replaces a proposed one that another workstation took) and is
// inserted with `waga` 0; refused when a dough with that id exists. A changed dough updates
// `nazwa` and the four mixing parameters. Returns the id.
qint64 saveDough(Dough& d);
// The dough as messages name it: "ciasto „PSZENNE” (indeks 2)".
QString doughLabel(const Dough& d);
// Where other data names a dough: the recipes made from it.
const std::vector<store::Use>& doughUses();
// Deletes the dough's ingredients, then the dough, in one transaction. store::Refusal (store::Refusal,
// nothing deleted) while a recipe is made from it. A dough deleted meanwhile is left as it is.
void deleteDough(qint64 id);

// The list TForma86: id, nazwa, waga, data (and data_t, written dd-mm-yyyy) and the mixing
// parameters, by name.
QString doughListSql();
// Whether a row's name passes the search "Szukaj wg nazwy:": it contains the upper-cased,
// trimmed text (names are entered in capitals; the name is upper-cased as well).
bool doughNameMatches(const QString& nazwa, const QString& search);

// ---- ingredients ---------------------------------------------------------------------------

// The ingredient list TForma88 of the dough :id: row key, nr_sur, nazw_sur, ilosc_tmp, jm_z,
// polprodukt (as "TAK" or empty in polprodukt_t), in entry order.
QString ingredientListSql();
// The dough weight: the sum of ilosc_tmp over its ingredients.
double doughWeight(qint64 id);
// Stores the dough weight into `ciasta.waga` (Esc of the ingredient list) and returns it.
double storeDoughWeight(qint64 id);

std::optional<DoughLine> readDoughLine(qint64 rowKey);
// A new ingredient of the dough: from the raw-material list or the semi-product list.
DoughLine newDoughLine(qint64 id, bool semiProduct);
// The product chooser (mode 13) fills the ingredient's indeks, nazwa, jm, jm_z, ile_jm, zaokragl.
void chooseDoughIngredient(DoughLine& l, const QSqlRecord& product);
// Saves an ingredient (F6 of TForma89) in one transaction: an empty jm_z becomes jm_p and a
// factor of 0 becomes 1; refused without an ingredient, with a quantity not above 0, and for a
// new ingredient the dough already holds. ilosc := ilosc_tmp × ile_jm with zaokragl decimals. A
// changed ingredient keeps its product. The dough's weight is stored with the change. Returns
// the row key.
qint64 saveDoughLine(DoughLine& l);
// Deletes an ingredient and stores the dough's new weight, in one transaction.
void deleteDoughLine(qint64 rowKey);

// ---- recipes from a dough ------------------------------------------------------------------

// "Aktualizacja receptur": for every recipe with id_c = the dough's id, in one transaction:
// its dough lines are replaced by the dough's ingredients with ile_dod = P, where P is the
// dough's weight / (the recipe's nawazka / 1000) to the nearest whole number, halves to even
// (0 for a recipe without nawazka, which keeps its dough lines refreshed all the same); the
// recipe gets waga_c, wskaznik = P and the four mixing parameters of the dough. When at least
// one recipe was updated the dough's `data` becomes `workingDate`. Returns the number of
// recipes updated (0: none uses the dough, nothing changed).
int updateRecipesFromDough(qint64 id, const QDate& workingDate);
// "Zaktualizowano: N receptur wyrobów gotowych ! - Operacja aktualizacji przebiegła pomyślnie !!!"
QString updatedRecipesMessage(int count);

}  // namespace recipes
