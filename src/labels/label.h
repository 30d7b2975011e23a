#pragma once
// The food label of a finished good, made from its recipe: the ingredient list in descending
// order of weight as used (the recipe's own lines and its dough lines summed per raw material; a
// semi-product of the bakery and a bought compound ingredient each shown under its own name with
// its ingredients in brackets), allergens emphasised, the "may contain" line from the traces,
// the nutrition per 100 g of the baked product, the best-before date from the shelf life, the
// storage text, the net quantity and the producer from the company data.
//
// Weights: one piece is made of `nawazka` grams of dough (the dough lines in their proportions)
// and the per-piece lines (quantity / ile_dod); it comes out of the oven weighing the product's
// `waga` (the recipe's when the product has none), so the nutrients of the raw materials are
// divided by `waga`: what the bake took away is water. A semi-product is the mix of all its
// recipe lines as entered (no loss). A label is never made from guesses: what is missing is
// listed instead.
#include "catalog/food_data.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <map>
#include <optional>
#include <vector>

namespace labels {

// A piece of the ingredient list: plain text or an allergen (upper case in plain text, bold in print).
struct Segment {
    QString text;
    bool allergen = false;
};

// Nutrition per 100 g, unrounded.
struct Nutrition {
    double kj = 0;
    double kcal = 0;
    double values[catalog::kNutrients] = {};
    double value(catalog::Nutrient n) const { return values[static_cast<int>(n)]; }
};

// A line of the nutrition declaration with its rounded value ("1,2 g", "1000 kJ / 239 kcal").
struct NutritionLine {
    QString nazwa;
    QString wartosc;
    bool wTym = false;  // "w tym ..." under the line before
};

struct Label {
    QString indeks;
    QString tkod;
    QString nazwa;
    QString ean;
    std::vector<Segment> skladniki;
    QStringList alergeny;      // codes present, the law's order
    QStringList zboza;         // cereals of gluten, as named by the raw materials
    QStringList mozeZawierac;  // codes of traces not already present
    Nutrition w100g;
    double waga = 0;   // grams of one piece
    double netto = 0;  // grams declared
    int trwalosc = 1;  // days
    QString przechow;
    QString producent;  // name
    QString adres;      // address of the producer

    // "Składniki: ..." without the heading, allergens in upper case; ends with ".".
    QString ingredientsText() const;
    // The same as HTML with allergens in <b>.
    QString ingredientsHtml() const;
    // "Może zawierać: sezam, mleko." ; empty when there are no traces.
    QString mayContainLine() const;
    // The allergens as a sheet names them ("Zboża zawierające gluten (żyto, pszenica), Mleko ...").
    QStringList allergenNames() const;
    std::vector<NutritionLine> nutritionTable() const;
    QDate bestBefore(const QDate& day) const { return day.addDays(trwalosc); }
};

// The label or what is missing for it (each item a Polish sentence naming the product or data).
struct LabelResult {
    std::optional<Label> label;
    QStringList brakuje;
};

// Everything labels are made from, read at once (products, food data, recipes and their lines,
// the company header), so that a run over many products reads the database once.
class LabelData {
public:
    static LabelData load();

    struct Product {
        QString indeks, rodzaj, tkod, nazwa, jm, ean, przechow;
        double waga = 0, netto = 0;
        qint64 nr_rec = 0;
        int trwalosc = 0;
    };
    struct Line {
        QString nr_sur, jm_p;
        double ilosc_tmp = 0, ile_dod = 0;
        bool sumuj = false;
    };
    struct Recipe {
        QString nazwa;
        double waga = 0, nawazka = 0;
        std::vector<Line> lines;
    };
    std::map<QString, Product> products;
    std::map<QString, catalog::FoodData> food;
    std::map<qint64, Recipe> recipes;
    QString producent, adres;
};

LabelResult computeLabel(const LabelData& data, const QString& indeks);
// One product's label with a fresh read of the data.
LabelResult computeLabel(const QString& indeks);

// The rounding of the nutrition declaration: energy to whole kJ and kcal; fat, carbohydrate,
// sugars and protein to 1 g from 10 g, to 0.1 g above 0.5 g, else "0"; saturates to 1 g from 10 g,
// to 0.1 g above 0.1 g, else "0"; salt to 0.1 g from 1 g, to 0.01 g above 0.0125 g, else "0".
// Written with a decimal comma, without the unit.
QString roundedNutrient(catalog::Nutrient n, double grams);
QString roundedEnergy(double value);

// The whole label as plain text (ingredients with allergens in upper case), best-before counted
// from `day`.
QString labelText(const Label& l, const QDate& day);

// The label as HTML for a printout: the name in bold, the ingredients with allergens in bold, the
// nutrition as a table (`table`) or as one paragraph for a small label, then best-before,
// storage, net quantity and producer.
QString labelHtml(const Label& l, const QDate& day, bool table);

// The finished goods (kind G with a recipe) in Polish order of name: index and name.
std::vector<std::pair<QString, QString>> finishedGoods(const LabelData& data);

}  // namespace labels
