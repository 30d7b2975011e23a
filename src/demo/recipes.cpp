// The demo bakery's technology: the semi-products (a sourdough, doughnut fillings) with their own
// recipes, the doughs of the finished goods and one recipe per base product, each written through
// the recipe subsystem's operations: the numbers drawn from their counters, the lines chosen as
// the line editors choose them, the piece count and the dough lines kept by the recipe rules,
// and "Aktualizacja receptur" run on every dough.
#include "catalog/prices.h"
#include "catalog/products.h"
#include "demo/generator.h"
#include "recipes/doughs.h"
#include "recipes/recipes.h"

using namespace Qt::StringLiterals;

namespace demo::gen {
namespace {

// ---- reference data ------------------------------------------------------------------------------

// Semi-products, each made by its own recipe from raw materials (a batch of about 100 kg).
struct SemiDef {
    QString kod;
    QString nazwa;
    QString lokacja;
    int gatunek;
    std::vector<LineDef> skladniki;
};

const std::vector<SemiDef>& semiDefs() {
    static const std::vector<SemiDef> v{
        {u"ZAKZ"_s, u"Zakwas żytni"_s, u"ZAKWASY"_s, 0, {{u"MZ720"_s, 50}, {u"WODA"_s, 50}}},
        {u"NADROZ"_s, u"Nadzienie różane do pączków"_s, u"NADZIENIA"_s, 1, {{u"ROZA"_s, 82}, {u"CUK"_s, 18}}},
        {u"KRUSZ"_s, u"Kruszonka maślana"_s, u"NADZIENIA"_s, 1, {{u"MP550"_s, 48}, {u"CUK"_s, 26}, {u"MARG"_s, 26}}},
        {u"LUK"_s, u"Lukier biały"_s, u"NADZIENIA"_s, 1, {{u"CUKP"_s, 88}, {u"WODA"_s, 12}}},
        {u"MASMAK"_s, u"Masa makowa"_s, u"NADZIENIA"_s, 1, {{u"MAK"_s, 40}, {u"CUK"_s, 28}, {u"MARG"_s, 12}, {u"JAJM"_s, 12}, {u"RODZ"_s, 8}}},
        {u"MASSER"_s, u"Masa serowa"_s, u"NADZIENIA"_s, 1, {{u"TWAR"_s, 78}, {u"CUK"_s, 14}, {u"JAJM"_s, 6}, {u"BUDYN"_s, 2}}},
        {u"NADBUD"_s, u"Nadzienie budyniowe"_s, u"NADZIENIA"_s, 1, {{u"BUDYN"_s, 10}, {u"MLP"_s, 8}, {u"CUK"_s, 12}, {u"WODA"_s, 70}}},
        {u"NADJAB"_s, u"Nadzienie jabłkowe z cynamonem"_s, u"NADZIENIA"_s, 1, {{u"JABP"_s, 86}, {u"CUK"_s, 13}, {u"CYN"_s, 1}}},
        {u"KREMCZ"_s, u"Krem czekoladowy"_s, u"NADZIENIA"_s, 1, {{u"KREMC"_s, 60}, {u"CZEK"_s, 20}, {u"SMIET"_s, 20}}},
        {u"ZAKP"_s, u"Zakwas pszenny"_s, u"ZAKWASY"_s, 0, {{u"MP750"_s, 50}, {u"WODA"_s, 50}}},
        {u"MASORZ"_s, u"Masa orzechowa"_s, u"NADZIENIA"_s, 1, {{u"ORZ"_s, 40}, {u"MIOD"_s, 20}, {u"CUK"_s, 20}, {u"MARG"_s, 20}}},
        {u"NADPOW"_s, u"Nadzienie powidłowe"_s, u"NADZIENIA"_s, 1, {{u"POWS"_s, 90}, {u"CUK"_s, 10}}},
    };
    return v;
}

// Doughs (about 100 kg each) with water and dough temperature and the slow and fast mixing.
struct DoughDef {
    QString nazwa;
    std::vector<LineDef> skladniki;
    double temWoda, temCiasto, czasMies1, czasMies2;
};

const std::vector<DoughDef>& doughDefs() {
    static const std::vector<DoughDef> v{
        {u"CIASTO ŻYTNIE NA ZAKWASIE"_s,
         {{u"MZ720"_s, 38}, {u"ZAKZ"_s, 42}, {u"WODA"_s, 18}, {u"SOL"_s, 1.5}, {u"DROZ"_s, 0.5}}, 35, 29, 8, 2},
        {u"CIASTO PSZENNE CHLEBOWE"_s,
         {{u"MP750"_s, 58}, {u"WODA"_s, 37}, {u"SOL"_s, 1.2}, {u"DROZ"_s, 1.4}, {u"POLEP"_s, 0.4}, {u"OLEJ"_s, 2}}, 22, 27, 4, 6},
        {u"CIASTO KAJZERKOWE"_s,
         {{u"MP750"_s, 60}, {u"WODA"_s, 33.5}, {u"SOL"_s, 1.2}, {u"DROZ"_s, 2.2}, {u"MARG"_s, 1.5}, {u"CUK"_s, 0.8}, {u"POLEP"_s, 0.8}},
         18, 26, 4, 7},
        {u"CIASTO PSZENNO-ŻYTNIE"_s,
         {{u"MP750"_s, 36}, {u"MZ720"_s, 20}, {u"ZAKZ"_s, 12}, {u"WODA"_s, 29.5}, {u"SOL"_s, 1.3}, {u"DROZ"_s, 1.2}}, 28, 28, 5, 4},
        {u"CIASTO DROŻDŻOWE SŁODKIE"_s,
         {{u"MP550"_s, 52}, {u"CUK"_s, 9}, {u"MARG"_s, 9}, {u"JAJM"_s, 6}, {u"MLP"_s, 2.5}, {u"DROZ"_s, 3.2}, {u"WODA"_s, 17.5},
          {u"SOL"_s, 0.5}, {u"CUKW"_s, 0.3}},
         24, 27, 5, 8},
        {u"CIASTO PĄCZKOWE"_s,
         {{u"MP550"_s, 52}, {u"JAJM"_s, 8}, {u"CUK"_s, 6.5}, {u"MARG"_s, 6}, {u"DROZ"_s, 3.8}, {u"MLP"_s, 2.5}, {u"WODA"_s, 20.6},
          {u"SOL"_s, 0.5}, {u"AROM"_s, 0.1}},
         20, 26, 5, 9},
        {u"CIASTO GRAHAMOWE"_s,
         {{u"MGRA"_s, 56}, {u"WODA"_s, 37.5}, {u"SOL"_s, 1.2}, {u"DROZ"_s, 1.8}, {u"OTR"_s, 2.5}, {u"POLEP"_s, 1}}, 24, 27, 5, 5},
        {u"CIASTO ORKISZOWE"_s, {{u"MORK"_s, 58}, {u"WODA"_s, 38}, {u"SOL"_s, 1.2}, {u"DROZ"_s, 1.6}, {u"MIOD"_s, 1.2}}, 24, 26, 6, 3},
        {u"CIASTO WIELOZIARNISTE"_s,
         {{u"MP750"_s, 30}, {u"MZ2000"_s, 14}, {u"SLON"_s, 6}, {u"LEN"_s, 4}, {u"SEZ"_s, 3}, {u"OWS"_s, 3}, {u"WODA"_s, 37}, {u"SOL"_s, 1.3},
          {u"DROZ"_s, 1.7}},
         26, 27, 6, 4},
        {u"CIASTO ŻYTNIE RAZOWE"_s, {{u"MZ2000"_s, 44}, {u"ZAKZ"_s, 36}, {u"WODA"_s, 18}, {u"SOL"_s, 1.5}, {u"KMIN"_s, 0.5}}, 35, 30, 8, 2},
        {u"CIASTO KRUCHE"_s, {{u"MP550"_s, 48}, {u"MARG"_s, 30}, {u"CUKP"_s, 16}, {u"JAJM"_s, 5.5}, {u"PROSZ"_s, 0.5}}, 12, 16, 3, 0},
        {u"CIASTO BISZKOPTOWE"_s, {{u"JAJM"_s, 40}, {u"CUK"_s, 30}, {u"MP550"_s, 28}, {u"PROSZ"_s, 0.5}, {u"CUKW"_s, 1.5}}, 20, 22, 2, 8},
        {u"CIASTO FRANCUSKIE"_s, {{u"MP650"_s, 45}, {u"MARG"_s, 36}, {u"WODA"_s, 18}, {u"SOL"_s, 1}}, 8, 14, 4, 2},
        {u"CIASTO MLECZNE"_s,
         {{u"MP550"_s, 56}, {u"MLP"_s, 4}, {u"WODA"_s, 29}, {u"MAS"_s, 4}, {u"CUK"_s, 3.5}, {u"DROZ"_s, 2.3}, {u"SOL"_s, 1.2}}, 22, 27, 4, 7},
    };
    return v;
}

QString recipeDescription(Kat k) {
    switch (k) {
    case Kat::Chleb: return u"Pieczywo wypiekane na trzonie pieca, po wyrośnięciu w garowni nacinane."_s;
    case Kat::Bulka: return u"Kęsy dzielone i zaokrąglane automatem, garowanie 40 min, wypiek z parą."_s;
    case Kat::Slodkie: return u"Wyrób cukierniczy z ciasta drożdżowego lub kruchego, nadzienie wg specyfikacji."_s;
    case Kat::Ciasto: return u"Ciasto na blachach 60x40, sprzedaż na wagę, krojenie po wystudzeniu."_s;
    case Kat::Przekaska: return u"Przekąska z dodatkami, wypiek 12 min w 220 st. C."_s;
    case Kat::Suche: return u"Pieczywo suszone i mielone."_s;
    }
    return {};
}

// The batch, baking and steam parameters of the production line by the kind of product
// (a semi-product: its batch only).
void baking(recipes::Recipe& r, const Kat* kind) {
    struct {
        double szarza, czas1, tem1, czas2, tem2, para;
    } v{100, 0, 0, 0, 0, 0};
    if (kind) switch (*kind) {
        case Kat::Chleb: v = {180, 10, 250, 40, 215, 1.5}; break;
        case Kat::Bulka: v = {960, 16, 235, 0, 0, 0.6}; break;
        case Kat::Slodkie: v = {480, 14, 200, 0, 0, 0}; break;
        case Kat::Ciasto: v = {24, 30, 180, 20, 170, 0}; break;
        case Kat::Przekaska: v = {300, 12, 220, 0, 0, 0}; break;
        case Kat::Suche: v = {120, 45, 160, 0, 0, 0}; break;
        }
    r.maxszarza = v.szarza;
    r.czas_wyp1 = v.czas1;
    r.tem_wyp1 = v.tem1;
    r.czas_wyp2 = v.czas2;
    r.tem_wyp2 = v.tem2;
    r.ilosc_para = v.para;
}

// A raw-material line as the line editor saves it: chosen from the catalogue, then the quantity;
// a dough line counts toward the piece count, any other line is per 100 pieces.
void rawLine(const Bakery& b, qint64 numer, const LineDef& d, bool dough, const QString& grupa) {
    recipes::RecipeLine l = recipes::newLine(numer);
    recipes::chooseIngredient(l, catalog::productRow(b.product(d.kod).indeks));
    l.ilosc_tmp = d.ilosc;
    l.sumuj = dough;
    if (!dough) l.ile_dod = 100;
    l.grupa = grupa;
    recipes::saveLine(l);
}

// A semi-product line (a filling) per 100 pieces, as its editor saves it.
void semiProductLine(const Bakery& b, qint64 numer, const LineDef& d) {
    const Product& semi = b.product(d.kod);
    recipes::RecipeLine l = recipes::newSemiProductLine(numer);
    recipes::chooseSemiProduct(l, catalog::productRow(semi.indeks));
    l.ilosc_tmp = d.ilosc;
    l.zaokragl = semi.zaokragl;
    l.grupa = u"NADZIENIE"_s;
    recipes::saveSemiProductLine(l);
}

// A dough and its ingredients (of this bakery: the small one leaves out what it has not got).
qint64 makeDough(const Bakery& b, const DoughDef& def) {
    recipes::Dough d = recipes::newDough();
    d.nazwa = def.nazwa;
    d.tem_woda = def.temWoda;
    d.tem_ciasto = def.temCiasto;
    d.czas_mies1 = def.czasMies1;
    d.czas_mies2 = def.czasMies2;
    recipes::saveDough(d);
    for (const LineDef& s : def.skladniki) {
        if (!b.has(s.kod)) continue;
        const Product& ingredient = b.product(s.kod);
        recipes::DoughLine l = recipes::newDoughLine(d.id, ingredient.rodzaj == QLatin1Char('P'));
        l.ilosc_tmp = s.ilosc;
        recipes::chooseDoughIngredient(l, catalog::productRow(ingredient.indeks));
        recipes::saveDoughLine(l);
    }
    return d.id;
}

}  // namespace

void semiProducts(Bakery& b) {
    const int count = std::min(b.size.polprodukty, static_cast<int>(semiDefs().size()));
    for (int i = 0; i < count; ++i) {
        const SemiDef& d = semiDefs()[static_cast<size_t>(i)];
        // Made and used by the kilogram: a piece is a kilogram.
        recipes::Recipe rec = recipes::newRecipe();
        rec.nazwa = d.nazwa;
        rec.gatunek = QString::fromUtf8(recipes::kPolprodukt);
        rec.opis = u"Półprodukt do dalszej produkcji, partia ok. 100 kg."_s;
        rec.waga = 1000;
        rec.nawazka = 1000;
        baking(rec, nullptr);
        recipes::saveRecipe(rec);
        ++b.sum.receptury;
        for (const LineDef& l : d.skladniki)
            if (b.has(l.kod)) rawLine(b, rec.numer, l, true, u"CIASTO"_s);

        Product p;
        p.rodzaj = QLatin1Char('P');
        p.tkod = d.kod;
        p.nazwa = d.nazwa;
        p.jm = u"kg"_s;
        p.zaokragl = 3;
        const QString sww = u"10.89.19.0"_s;
        const QString grPod = vatOf(sww);
        catalog::Prices prices;
        prices.cenaZak = catalog::materialPrice(rec.numer, false);
        catalog::recalculate(prices, grPod, false);
        p.cenaZak = prices.cenaZak;
        p.cenaSp = prices.cenaSp;
        saveProduct(b, std::move(p),
                    {{u"sww"_s, sww},
                     {u"gr_pod"_s, grPod},
                     {u"gatunek"_s, d.gatunek},
                     {u"stany"_s, u"NIE"_s},
                     {u"cena_zak"_s, prices.cenaZak},
                     {u"marza"_s, prices.marza},
                     {u"cena_sp"_s, prices.cenaSp},
                     {u"cena_b"_s, prices.cenaB},
                     {u"waga"_s, 1000.0},
                     {u"nr_rec"_s, rec.numer},
                     {u"nzw_rec"_s, rec.nazwa},
                     {u"lokacja"_s, d.lokacja}});
        ++b.sum.polprodukty;
    }
}

std::vector<qint64> finishedGoodRecipes(Bakery& b, const std::vector<RecipePlan>& plans) {
    // The doughs the recipes are made of, in the order of the dough list.
    std::vector<qint64> doughId(doughDefs().size(), 0);
    for (const RecipePlan& s : plans) doughId[static_cast<size_t>(s.dough)] = -1;
    for (size_t i = 0; i < doughDefs().size(); ++i) {
        if (doughId[i] == 0) continue;
        doughId[i] = makeDough(b, doughDefs()[i]);
        ++b.sum.ciasta;
    }

    // Each recipe chooses its dough; saving copies the dough's ingredients as its dough lines.
    std::vector<qint64> out;
    for (const RecipePlan& s : plans) {
        recipes::Recipe rec = recipes::newRecipe();
        rec.nazwa = s.nazwa;
        rec.gatunek = QString::fromUtf8(recipes::kWyrobGotowy);
        rec.opis = recipeDescription(s.kat);
        rec.waga = s.waga;
        rec.nawazka = s.nawazka;
        baking(rec, &s.kat);
        recipes::applyDough(rec, *recipes::readDough(doughId[static_cast<size_t>(s.dough)]));
        recipes::saveRecipe(rec);
        ++b.sum.receptury;
        out.push_back(rec.numer);
    }
    // "Aktualizacja receptur" of every dough dates it.
    for (qint64 id : doughId)
        if (id > 0) recipes::updateRecipesFromDough(id, b.date);

    // Then each recipe's own lines per 100 pieces: fillings, and raw materials on top.
    for (size_t i = 0; i < plans.size(); ++i)
        for (const LineDef& l : plans[i].extra) {
            if (!b.has(l.kod)) continue;
            if (b.product(l.kod).rodzaj == QLatin1Char('P'))
                semiProductLine(b, out[i], l);
            else
                rawLine(b, out[i], l, false, u"DODATKI"_s);
        }
    return out;
}

}  // namespace demo::gen
