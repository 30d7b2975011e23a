#pragma once
// The demo bakery generator's working state, shared by its steps (one file per subsystem): the
// deterministic random source, how many of each the bakery has, and what the steps have made so
// far (keys as the domain operations gave them), so that a later step refers to an earlier one
// without reading it back. Every row is written by the subsystem's own operation.
#include "demo/bakery.h"
#include "base/config.h"

#include <QChar>
#include <QDate>
#include <QHash>
#include <QSet>
#include <QString>
#include <array>
#include <random>
#include <vector>

namespace demo::gen {

// ---- a deterministic random source ---------------------------------------------------------------

// std::mt19937 gives the same numbers on every standard library; its distributions do not, so
// every draw is made here from the raw 32-bit output.
class Rng {
public:
    explicit Rng(quint32 seed) : g_(seed) {}

    // 0 <= x < n, without bias (rejection of the incomplete last block).
    quint32 below(quint32 n) {
        if (n <= 1) return 0;
        const quint64 range = 0x100000000ULL;
        const quint64 limit = range - range % n;
        quint64 r;
        do r = static_cast<quint64>(g_()); while (r >= limit);
        return static_cast<quint32>(r % n);
    }
    int between(int lo, int hi) { return lo + static_cast<int>(below(static_cast<quint32>(hi - lo + 1))); }
    double unit() { return static_cast<double>(static_cast<quint32>(g_())) / 4294967296.0; }
    double between(double lo, double hi) { return lo + (hi - lo) * unit(); }
    bool chance(double p) { return unit() < p; }
    template <typename T>
    const T& pick(const std::vector<T>& v) { return v[below(static_cast<quint32>(v.size()))]; }

private:
    std::mt19937 g_;
};

// ---- sizes -----------------------------------------------------------------------------------------

constexpr int kAll = 1 << 20;  // every entry of a reference list

// How many of each the bakery has.
struct Sizes {
    int wyroby, kontrahenci, sklepy, dostawcy, sieci, surowce, polprodukty, opakowania, towary;
    int trasyKurs1, trasyKurs2, trasyKurs3, handlowcy;
};
Sizes sizesOf(DemoSize s);

// ---- what the steps make ---------------------------------------------------------------------------

enum class Kat { Chleb, Bulka, Slodkie, Ciasto, Przekaska, Suche };

// One ingredient of a reference recipe: the product code (`tkod`) and its quantity in its unit.
struct LineDef {
    QString kod;
    double ilosc;
};

// A product as saved (the index is the one the catalogue drew).
struct Product {
    QString indeks;
    QChar rodzaj;
    QString tkod, nazwa, jm;
    int zaokragl = 0;
    double cenaZak = 0, cenaSp = 0, cenaNs = 0;
    Kat kat = Kat::Chleb;
    double popularity = 0;  // finished goods: the weight of ordering it
    double waga = 0;
};

// Kinds of customers: the first name line, how many products they order, how much of each,
// and on which days they are open (Monday first).
struct CustomerType {
    QString prefix;  // "Sklep Spożywczy" ...
    QString kod;     // two letters of the code
    int minLines, maxLines;
    double skala;
    double weight;  // how common the type is
    bool named;     // the name line carries a shop name in quotes
    bool sweet;     // orders mostly confectionery
    bool chain;     // may belong to a chain of shops
    std::array<bool, 7> open;
    double sundayChance;  // for shops closed on Sunday: the share open anyway
    double mondayClosed;  // the share closed on Monday
};

// The places the bakery's vans go to; an area of the route plan is a town (or its district).
struct TownDef {
    QString miasto;
    QString kod;
    QString trasa;  // the town on a route name (capitals, short)
};
const std::vector<TownDef>& towns();  // contractors.cpp

struct Contractor {
    qint64 numer = 0;
    QString kkod;
    bool own = false, supplier = false, head = false, active = true;
    int chain = -1;  // index of the chain whose head pays, -1 none
    const CustomerType* type = nullptr;
    int area = 0;
    double rabat = 0;
    std::array<bool, 7> open{};  // Monday first
    std::array<int, 6> trasa{};  // route of each course, 0 none
    QString dd;
    bool ordering() const { return !supplier && !head && active; }
};

// A product a contractor orders, with the base quantity of each course (0: not ordered).
struct OrderLine {
    int product;  // index in Bakery::products
    std::array<double, 6> ilosc;
};

struct Route {
    int numer = 0, kurs = 1, godzina = 0, zmiana = 1;
    qint64 kierowca = 0;
    QString nazwa;
};

struct Bakery {
    explicit Bakery(const DemoOptions& options);

    DemoOptions o;
    Rng r;
    Sizes size;
    QDate date;  // the day of the route plan
    int rok = 0;
    QString bakeryNip;
    base::Konfig konfig;  // as the configuration step left it
    DemoSummary sum;

    std::vector<Product> products;
    QHash<QString, int> byCode;  // products by tkod
    std::vector<qint64> drivers, salesmen;
    std::array<std::vector<Route>, 6> routes;
    std::vector<Contractor> contractors;
    std::vector<qint64> heads;  // the head office of each chain
    std::vector<std::vector<OrderLine>> lines;  // per contractor

    bool has(const QString& kod) const { return byCode.contains(kod); }
    const Product& product(const QString& kod) const { return products[static_cast<size_t>(byCode.value(kod))]; }
};

// ---- the steps, in the order fillDemoBakery runs them ---------------------------------------------

void pkwiuDictionary(Bakery& b);            // products.cpp
void rawMaterials(Bakery& b);               // products.cpp
void foodData(Bakery& b);                   // food_data.cpp: what the labels say of each raw material
void semiProducts(Bakery& b);               // recipes.cpp: their recipes, then the products
void finishedGoods(Bakery& b);              // products.cpp (with recipes.cpp for doughs and recipes)
void packagingAndGoods(Bakery& b);          // products.cpp
void banks(Bakery& b);                      // contractors.cpp
void people(Bakery& b);                     // routes_orders.cpp: drivers and sales representatives
void routePlan(Bakery& b);                  // routes_orders.cpp
void contractors(Bakery& b);                // contractors.cpp
void courses(Bakery& b);                    // routes_orders.cpp: which courses each contractor takes
void salesmenContractors(Bakery& b);        // contractors.cpp
void baseOrders(Bakery& b);                 // routes_orders.cpp: what each contractor orders
void specialPrices(Bakery& b);              // contractors.cpp
void productCodes(Bakery& b);               // contractors.cpp
void standingOrders(Bakery& b);             // routes_orders.cpp

// ---- between the steps -----------------------------------------------------------------------------

// A finished good's recipe as the reference list gives it: the dough (an index of the dough list),
// the weights and the product's own lines per 100 pieces.
struct RecipePlan {
    QString nazwa;
    Kat kat;
    int dough;
    double waga, nawazka;
    std::vector<LineDef> extra;
};
// The doughs the plans name, then one recipe per plan (its dough lines from the dough, then its
// own lines); returns the recipe numbers in the order of the plans. recipes.cpp.
std::vector<qint64> finishedGoodRecipes(Bakery& b, const std::vector<RecipePlan>& plans);

// Saves a product of the kind through the catalogue: `row` holds the editor's columns; the
// index is drawn by the save. Registers it in the bakery and returns its position. products.cpp.
int saveProduct(Bakery& b, Product p, const QVariantMap& row);
// The VAT rate the PKWiU dictionary gives a symbol. products.cpp.
QString vatOf(const QString& sww);

// People, phones and tax numbers. contractors.cpp.
struct Person {
    QString imie, nazwisko;
    QString full() const { return imie + QLatin1Char(' ') + nazwisko; }
};
Person person(Rng& r);
QString mobile(Rng& r);
QString nip(Rng& r);

// A text cut to a column's width (the generator's own names are made to fit).
inline QString fit(const QString& s, int width) { return s.left(width); }

}  // namespace demo::gen
