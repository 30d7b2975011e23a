#pragma once
// The two recipe reports: the recipe printout ("Receptura:", TForma95), which computes every
// line's requirement for a quantity of the product through the scratch tables pozycje_tmp,
// pozycje_tmp_1 and pozycje_tmp_3, and the list of recipes ("Wyciąg z bazy receptur:"). Both
// are HTML documents that the report preview shows, prints and saves as PDF.
#include <QDate>
#include <QString>
#include <functional>
#include <vector>

namespace recipes {

inline constexpr char kMsgIloscProduktow[] =
    "Ilość produktów na jaką ma by przeliczona receptura - musi być większa niż zero !";
inline constexpr char kTitleReceptura[] = "Receptura:";
inline constexpr char kTitleListaReceptur[] = "Wyciąg z bazy receptur:";

// A quantity as the bakery reads it: up to six decimals, without trailing zeros ("2.5", "200").
QString quantityText(double value);

// The products of kind G or P whose nr_rec is the recipe :numer ("Dotyczy produktu:"): indeks,
// tkod, nazwa, jm, zdjecie, by indeks.
QString recipeProductsSql();

// One printed line: a row of pozycje_tmp_3 with the line's decimals.
struct PrintoutLine {
    QString indeks_s;
    QString skod;
    QString nazwa_s;
    double ilosc1 = 0;  // the requirement for the quantity
    double ile_s = 0;   // the line's quantity on the recipe
    QString jm_s;
    bool sumuj = false;
    bool polprodukt = false;
    double ile_dod = 0;
    int zaokragl = 0;
};

// Fills the scratch tables for `quantity` pieces of product `indeks` (empty: no product names
// the recipe) made by recipe `numer`, all emptied first, in one transaction: pozycje_tmp (the
// product with its recipe's values), pozycje_tmp_1 (one row per recipe line with the product's
// and the ingredient's values) and pozycje_tmp_3 (one row per printed line, druk "x", with the
// requirement rule's need as ilosc1). Semi-product lines stay lines. progress gets 0, 20, 40,
// 60, 80, 90 and 100. Refusal for a quantity not above 0. Returns the printed
// lines: dough lines first, then per-piece lines, then semi-products, each in recipe order.
std::vector<PrintoutLine> fillRecipePrintout(qint64 numer, const QString& indeks, double quantity,
                                             const std::function<void(int percent)>& progress = {});

// The printout of recipe `numer` for `quantity` pieces of product `indeks`: fills the scratch
// tables and lays the document out (recipe name, dough, kind, the quantity with the product's
// unit, the product's picture when its file exists, the description, the lines), dated with the
// working date.
QString recipePrintoutHtml(qint64 numer, const QString& indeks, double quantity, const QDate& workingDate,
                           const std::function<void(int percent)>& progress = {});

// The list of recipes: numer, nazwa and wskaznik ("Wskaźnik") of every recipe, by number, dated
// with the working date.
QString recipeListHtml(const QDate& workingDate);

}  // namespace recipes
