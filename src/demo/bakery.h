#pragma once
// The demo bakery: fills an empty company database with a realistic bakery of a chosen size —
// products of the five kinds with PKWiU codes and VAT codes, the PKWiU dictionary, the bakery's
// bank accounts, contractors (shops, restaurants, schools, chains paid by their head office,
// suppliers) and own shops with special prices and product codes, drivers and sales
// representatives, the route plan of a day and its template, doughs and recipes with
// semi-products (a sourdough, doughnut fillings), standing orders of every order table (weekly,
// weekend and the seven weekdays) for the six courses. Every row is written by its subsystem's
// own operation, so the data follows the program's rules (numbers drawn from the counters of
// `numery`, the piece count and the requirement of recipes, the price arithmetic of the product
// editors). The same seed gives the same database.
#include "store/errors.h"

#include <QDate>
#include <QString>

namespace demo {

enum class DemoSize {
    Small,   // about 30 products and 20 contractors
    Medium,  // 150 finished goods and 300 contractors
    Large,   // 600 finished goods and 1200 contractors
};

// "small", "medium", "large" (any case).
bool demoSizeFromName(const QString& name, DemoSize* out);

struct DemoOptions {
    quint32 seed = 1;
    DemoSize size = DemoSize::Medium;
    int rok = 0;           // accounting year of `numery`; 0: the year of the route date
    QDate dataTras;        // the day whose route plan is filled; invalid: today in the current
                           // year, else 2 January of `rok`
    QString nazwaFirmy;    // the seller's header (firma1) when the configuration row is created
};

// The day whose route plan is filled: dataTras, else today in the current year (or without a
// year), else 2 January of `rok`.
QDate demoRouteDate(const DemoOptions& options);

// What was generated.
struct DemoSummary {
    int wyroby = 0, polprodukty = 0, surowce = 0, opakowania = 0, towary = 0;
    int kontrahenci = 0;   // every row of kontrah (own shops and suppliers included)
    int sklepyWlasne = 0, dostawcy = 0;
    int kierowcy = 0, handlowcy = 0, trasy = 0;
    int ciasta = 0, receptury = 0, pozycjeReceptur = 0;
    int cenySpecjalne = 0;
    int zamowienia = 0;    // rows over all nine order tables
};

// The tables the generator fills; a database holding rows in any of them is refused.
QStringList demoTables();

inline const QString kDemoNotEmptyMessage = QStringLiteral(
    "Baza danych firmy nie jest pusta (tabela %1 zawiera już dane) - dane demonstracyjne można wgrać tylko do "
    "pustej bazy !!!");

// Fills the company database attached as tarn in one transaction: a database whose products
// (or any other generated table) already hold rows is refused with kDemoNotEmptyMessage
// (store::DbError) and nothing is written. Creates the numbering row and the configuration row
// when they are missing (routes in use, the 8 %/23 % rates, the seller's header); an existing
// configuration row only gets routes in use and the rates the demo's VAT codes need.
DemoSummary fillDemoBakery(const DemoOptions& options);

}  // namespace demo
