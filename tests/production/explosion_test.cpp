// The explosion of order lines through the recipes, and the per-ingredient requirement the
// stock update posts.
#include "production/explosion.h"
#include "production/printouts.h"
#include "production_fixture.h"
#include "store/transaction.h"

using namespace Qt::StringLiterals;
using namespace production;
using namespace production_test;

namespace {

class ExplosionTest : public ProductionTest {
protected:
    void SetUp() override {
        ProductionTest::SetUp();
        addProduct({.indeks = u"00001"_s, .nr_rec = 1, .waga = 500});
        addProduct({.indeks = u"00002"_s, .nr_rec = 2, .gatunek = 1});
        addProduct({.indeks = u"00003"_s});  // no recipe
        addProduct({.indeks = u"00100"_s, .rodzaj = u"S"_s, .stan = 100});
        addProduct({.indeks = u"00101"_s, .rodzaj = u"S"_s, .stany = u"NIE"_s});
        addProduct({.indeks = u"00200"_s, .rodzaj = u"P"_s, .stan = 3});
        addRecipe(1, 40, u"PSZENNE"_s);
        addLine({.nr_rec = 1, .nr_sur = u"00100"_s, .ilosc = 10, .sumuj = true, .ile_dod = 40});
        addLine({.nr_rec = 1, .nr_sur = u"00101"_s, .ilosc = 2, .ile_dod = 100});
        addLine({.nr_rec = 1, .nr_sur = u"00200"_s, .ilosc = 10, .ile_dod = 100, .polprodukt = true});
        // A recipe whose divisors are 0 on both kinds of line: counted as 1.
        addRecipe(2, 0);
        addLine({.nr_rec = 2, .nr_sur = u"00100"_s, .ilosc = 1, .sumuj = true, .ile_dod = 0});
        addLine({.nr_rec = 2, .nr_sur = u"00101"_s, .ilosc = 0.5, .ile_dod = 0});
    }
};

TEST_F(ExplosionTest, LinesOfOneProductSummedAndEveryRecipeLineExploded) {
    const Explosion e = explode({{u"00001"_s, u"A"_s, u"Chleb"_s, 60},
                                 {u"00002"_s, u"B"_s, u"Bułka"_s, 5},
                                 {u"00001"_s, u"A"_s, u"Chleb"_s, 40},
                                 {u"00003"_s, u"C"_s, u"Bez receptury"_s, 7}});
    ASSERT_EQ(e.products.size(), 3u);
    EXPECT_EQ(e.products[0].produkcja, 100);
    EXPECT_EQ(e.products[0].nazwa, u"Towar 00001"_s);  // the product's own name
    EXPECT_EQ(e.products[0].ciasto, u"PSZENNE"_s);
    EXPECT_EQ(e.products[1].fabryka, 1);
    EXPECT_FALSE(e.products[2].hasRecipe);

    QStringList got;
    for (const ExplodedRow& r : e.rows)
        got << u"%1 %2 %3"_s.arg(e.productOf(r).indeks, r.indeks_s,
                                 QString::number(e.need(r, recipes::Rounding::LineDecimals)));
    EXPECT_EQ(got, (QStringList{u"00001 00100 25"_s, u"00001 00101 2"_s, u"00001 00200 10"_s,
                                u"00002 00100 5"_s, u"00002 00101 2.5"_s}));
    EXPECT_EQ(e.rows[0].skod, u"K00100"_s);
    EXPECT_TRUE(e.rows[2].polprodukt);
    EXPECT_EQ(e.rows[2].rodzaj_s, u"P"_s);
}

TEST_F(ExplosionTest, RequirementSummedPerIngredientWithoutRoundingPerRow) {
    // 3 rolls of recipe 2 need 3 × 1 kg of flour; 100 loaves 25 kg; salt 2 + 1.5 without stock control.
    const auto req = requirementPerIngredient(
        explode({{u"00001"_s, {}, {}, 100}, {u"00002"_s, {}, {}, 3}}));
    ASSERT_EQ(req.size(), 3u);
    EXPECT_EQ(req[0].indeks_s, u"00100"_s);
    EXPECT_EQ(req[0].produkcja, 28);
    EXPECT_TRUE(req[0].controlled());
    EXPECT_EQ(req[1].indeks_s, u"00101"_s);
    EXPECT_EQ(req[1].produkcja, 3.5);
    EXPECT_FALSE(req[1].controlled());
    EXPECT_EQ(req[2].indeks_s, u"00200"_s);
    EXPECT_TRUE(req[2].polprodukt);
}

TEST_F(ExplosionTest, ThirdsSummedBeforeTheyAreRounded) {
    // 1 kg per 3 pieces at 2 decimals: one piece needs 0.33, but 3 single-piece products made of it
    // need 1.00 in all, not 0.99.
    addRecipe(3, 3);
    addLine({.nr_rec = 3, .nr_sur = u"00101"_s, .ilosc = 1, .ile_dod = 3, .zaokragl = 2});
    for (const char* i : {"00011", "00012", "00013"}) addProduct({.indeks = QLatin1String(i), .nr_rec = 3});
    const auto req = requirementPerIngredient(
        explode({{u"00011"_s, {}, {}, 1}, {u"00012"_s, {}, {}, 1}, {u"00013"_s, {}, {}, 1}}));
    ASSERT_EQ(req.size(), 1u);
    EXPECT_DOUBLE_EQ(req[0].produkcja, 1.0);
}

TEST_F(ExplosionTest, ManyProductsAndOddProductTables) {
    // More products than one query asks for at once, all made by recipe 1, which also names a
    // finished good as an ingredient; the flour is listed twice in the product table.
    std::vector<OrderLine> lines;
    {
        store::Transaction tx;
        for (int i = 0; i < 450; ++i) {
            const QString indeks = u"1%1"_s.arg(i, 4, 10, QLatin1Char('0'));
            addProduct({.indeks = indeks, .nr_rec = 1});
            lines.push_back({indeks, {}, {}, 4});
        }
        addProduct({.indeks = u"00100"_s, .rodzaj = u"S"_s, .stan = 7, .nazwa = u"Mąka jeszcze raz"_s});
        addLine({.nr_rec = 1, .nr_sur = u"00003"_s, .ilosc = 1, .ile_dod = 100});
        tx.commit();
    }
    const Explosion e = explode(lines);
    ASSERT_EQ(e.products.size(), 450u);
    ASSERT_EQ(e.rows.size(), 450u * 4);
    EXPECT_EQ(e.products.back().indeks, u"10449"_s);
    EXPECT_EQ(e.productOf(e.rows.back()).indeks, u"10449"_s);
    // The flour with its first row's values, once per recipe line.
    EXPECT_EQ(e.rows[0].nazwa_s, u"Towar 00100"_s);
    EXPECT_EQ(e.rows[0].sstan, 100);
    // A finished good is no ingredient: the line stays, without the ingredient's values.
    EXPECT_EQ(e.rows[3].indeks_s, u"00003"_s);
    EXPECT_TRUE(e.rows[3].nazwa_s.isEmpty());
    EXPECT_TRUE(e.rows[3].rodzaj_s.isEmpty());
    // 1800 loaves of 40 per 10 kg: 450 kg of flour, not twice that.
    const auto req = requirementPerIngredient(e);
    ASSERT_FALSE(req.empty());
    EXPECT_EQ(req[0].indeks_s, u"00003"_s);
    EXPECT_EQ(req[1].indeks_s, u"00100"_s);
    EXPECT_DOUBLE_EQ(req[1].produkcja, 450);
}

TEST_F(ExplosionTest, NoLinesNoRows) {
    EXPECT_TRUE(explode({}).rows.empty());
    EXPECT_TRUE(requirementPerIngredient(explode({{u"00003"_s, {}, {}, 10}})).empty());
}

}  // namespace

namespace {

// The consumption window: dough lines over the piece count; a recipe without one gives 0.
TEST_F(ExplosionTest, ConsumptionWindowGivesZeroForARecipeWithoutPieceCount) {
    const Explosion e = explode({{u"00001"_s, {}, {}, 100}, {u"00002"_s, {}, {}, 5}});
    const auto all = consumption(e);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].indeks_s, u"00100"_s);
    EXPECT_DOUBLE_EQ(all[0].zuzycie, 25);  // 100/40×10; the roll's recipe has wskaznik 0
    EXPECT_DOUBLE_EQ(consumption(e, u"00002"_s)[0].zuzycie, 0);
    // wynik = produkcja × (waga / 1000) / wskaznik × ile_s × 100
    EXPECT_DOUBLE_EQ(wynik(e.products[0], e.rows[0]), 100 * 0.5 / 40 * 10 * 100);
    EXPECT_DOUBLE_EQ(wynik(e.products[1], e.rows[3]), 0);
}

}  // namespace
