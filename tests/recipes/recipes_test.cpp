// Recipes: the editor's refusals and saving (number drawn in the save, dough lines refreshed from
// the dough, piece count and ile_dod of the dough lines), the recipe lines's piece count, the
// two line editors, copying, deletion (refused while a product is made by the recipe) and the
// material price of products from their recipe.
#include "catalog/products.h"
#include "recipes/bakery_fixture.h"
#include "recipes/recipes.h"
#include "store/connection.h"

#include <QSqlQuery>

using namespace Qt::StringLiterals;

using namespace recipes;
using recipes_test::Bakery;
using recipes_test::RecipesTest;

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

// The lines of a recipe as comparable text: nr_sur, sumuj, polprodukt, ilosc_tmp, ilosc, ile_dod.
QStringList lineSummary(qint64 numer) {
    QStringList out;
    for (const RecipeLine& l : readLines(numer))
        out << u"%1 %2%3 %4 %5 %6"_s
                   .arg(l.nr_sur)
                   .arg(l.sumuj ? u("C") : u("-"))
                   .arg(l.polprodukt ? u("P") : u("-"))
                   .arg(l.ilosc_tmp)
                   .arg(l.ilosc)
                   .arg(l.ile_dod);
    return out;
}

class RecipeDomainTest : public RecipesTest {};

TEST_F(RecipeDomainTest, EditorRefusalsLeaveNothingWritten) {
    Recipe r = newRecipe();
    r.nazwa = u("CHLEB");
    r.gatunek.clear();
    try {
        saveRecipe(r);
        FAIL() << "an empty kind was accepted";
    } catch (const store::Refusal& e) {
        EXPECT_EQ(e.message(), u(kMsgGatunek));
        EXPECT_EQ(e.field, u("gatunek"));
    }
    r.gatunek = u(kWyrobGotowy);
    r.nawazka = 0;
    try {
        saveRecipe(r);
        FAIL() << "a finished good without nawazka was accepted";
    } catch (const store::Refusal& e) {
        EXPECT_EQ(e.message(), u(kMsgNawazka));
        EXPECT_EQ(e.field, u("nawazka"));
    }
    r.nawazka = 500;
    r.nazwa = QString(51, QLatin1Char('X'));
    EXPECT_THROW(saveRecipe(r), store::Refusal);  // never cut silently
    EXPECT_EQ(count(u("receptury")), 0);
    EXPECT_EQ(counter("receptura"), 0);  // the counter has not moved (empty counts as 1)
    EXPECT_TRUE(r.isNew());

    // A semi-product recipe may go without nawazka: no piece count.
    r.nazwa = u("NADZIENIE");
    r.gatunek = u(kPolprodukt);
    r.nawazka = 0;
    const SavedRecipe saved = saveRecipe(r);
    EXPECT_EQ(saved.numer, 1);
    EXPECT_EQ(counter("receptura"), 2);
    EXPECT_EQ(readRecipe(1)->wskaznik, 0);
}

TEST_F(RecipeDomainTest, ANumberInUseIsRefusedAndTheCounterStays) {
    const Bakery b = buildBakery();
    setCounter("receptura", b.rye);  // set back by hand in the numbering form
    Recipe r = newRecipe();
    r.nazwa = u("BUŁKA");
    r.nawazka = 60;
    try {
        saveRecipe(r);
        FAIL();
    } catch (const store::Refusal& e) {
        EXPECT_EQ(e.message(), u(kMsgNumeracjaReceptury));
    }
    EXPECT_EQ(counter("receptura"), b.rye);
    EXPECT_EQ(readRecipe(b.rye)->nazwa, u("CHLEB ŻYTNI NA ZAKWASIE 0,7 KG"));
}

TEST_F(RecipeDomainTest, SavingRefreshesTheDoughLinesAndThePieceCount) {
    const Bakery b = buildBakery();
    const Recipe rye = *readRecipe(b.rye);
    EXPECT_EQ(rye.wskaznik, 30);  // 24 kg / 0.8 kg
    EXPECT_DOUBLE_EQ(rye.waga_c, 24.0);
    EXPECT_DOUBLE_EQ(rye.tem_woda, 32);
    EXPECT_DOUBLE_EQ(rye.czas_mies2, 2);
    // Dough lines carry the piece count in ile_dod; the caraway stays a line for 100 pieces.
    EXPECT_EQ(lineSummary(b.rye), QStringList({u("30001 C- 10 10 30"), u("50001 CP 6 6 30"), u("30003 C- 7.7 7.7 30"),
                                               u("30004 C- 0.3 0.3 30"), u("30009 -- 0.2 200 100")}));

    // A dough line typed by hand is replaced by the dough's ingredients on the next save, and
    // a changed piece weight gives a new piece count.
    RecipeLine extra = newLine(b.rye);
    chooseIngredient(extra, catalog::productRow(u("30004")));
    extra.ilosc_tmp = 5;
    saveLine(extra);
    EXPECT_EQ(readRecipe(b.rye)->wskaznik, 36);  // 29 kg / 0.8 = 36.25
    Recipe r = *readRecipe(b.rye);
    r.nawazka = 600;
    const SavedRecipe saved = saveRecipe(r);
    EXPECT_TRUE(saved.doughRefreshed);
    EXPECT_EQ(saved.numer, b.rye);
    EXPECT_EQ(lineSummary(b.rye), QStringList({u("30009 -- 0.2 200 100"), u("30001 C- 10 10 40"), u("50001 CP 6 6 40"),
                                               u("30003 C- 7.7 7.7 40"), u("30004 C- 0.3 0.3 40")}));
    EXPECT_EQ(readRecipe(b.rye)->wskaznik, 40);

    // Without a dough the lines stay as they are.
    Recipe filling = *readRecipe(b.filling);
    EXPECT_FALSE(saveRecipe(filling).doughRefreshed);
    EXPECT_EQ(readLines(b.filling).size(), 2u);
}

TEST_F(RecipeDomainTest, ADeletedDoughLeavesTheRecipesDoughLinesInPlace) {
    const Bakery b = buildBakery();
    // A dough gone from under its recipes (data of an older installation, where nothing refused it).
    store::exec(u("DELETE FROM tarn.poz_rec_c WHERE nr_rec = :d"), {{u(":d"), b.ryeDough}});
    store::exec(u("DELETE FROM tarn.ciasta WHERE id = :d"), {{u(":d"), b.ryeDough}});
    Recipe r = *readRecipe(b.rye);
    EXPECT_EQ(r.id_c, b.ryeDough);  // the recipe still names it
    const SavedRecipe saved = saveRecipe(r);
    EXPECT_FALSE(saved.doughRefreshed);
    EXPECT_EQ(readLines(b.rye).size(), 5u);
    EXPECT_EQ(readRecipe(b.rye)->wskaznik, 30);
}

TEST_F(RecipeDomainTest, RecipeLinesPieceCountTakesAMissingNawazkaAsOne) {
    const Bakery b = buildBakery();
    store::exec(u("UPDATE tarn.receptury SET nawazka = 0, wskaznik = 7 WHERE numer = :n"), {{u(":n"), b.rye}});
    const Pieces p = refreshPieces(b.rye);
    EXPECT_DOUBLE_EQ(p.waga_c, 24.0);
    EXPECT_EQ(p.wskaznik, 24000);  // 24 kg / (1 / 1000)
    EXPECT_EQ(readRecipe(b.rye)->wskaznik, 24000);  // posted at once
    Recipe r = *readRecipe(b.rye);
    r.gatunek = u(kPolprodukt);
    saveRecipe(r);  // the save's own rule: no nawazka, no pieces
    EXPECT_EQ(readRecipe(b.rye)->wskaznik, 0);
}

TEST_F(RecipeDomainTest, RawMaterialLineEditor) {
    const Bakery b = buildBakery();
    RecipeLine l = newLine(b.roll);
    try {
        saveLine(l);
        FAIL();
    } catch (const store::Refusal& e) {
        EXPECT_EQ(e.message(), u(kMsgBrakSkladnika));
    }
    // The chooser copies the product as its editor stores it and makes a printed dough line.
    chooseIngredient(l, catalog::productRow(u("30005")));
    EXPECT_EQ(l.jm_p, u("kg"));
    EXPECT_EQ(l.jm_z, u("g"));
    EXPECT_DOUBLE_EQ(l.ile_jm, 1000);
    EXPECT_TRUE(l.sumuj);
    EXPECT_EQ(l.druk, u("x"));
    EXPECT_DOUBLE_EQ(l.ilosc_tmp, 1);
    l.sumuj = false;
    l.ile_dod = 100;
    l.ilosc_tmp = 0.0125;  // 12.5 g: written with the line's 0 decimals
    const qint64 id = saveLine(l);
    const RecipeLine stored = *readLine(id);
    EXPECT_DOUBLE_EQ(stored.ilosc, 13);
    EXPECT_TRUE(stored.manual);
    EXPECT_FALSE(stored.polprodukt);
    EXPECT_EQ(readRecipe(b.roll)->wskaznik, 830);  // not a dough line: the count stays
    // Changing it into a dough line changes the count at once.
    l = stored;
    l.sumuj = true;
    l.ilosc_tmp = 8.5;
    saveLine(l);
    EXPECT_EQ(readRecipe(b.roll)->wskaznik, 1000);  // 50 kg / 0.05
    deleteLine(id);
    EXPECT_EQ(readRecipe(b.roll)->wskaznik, 830);
}

TEST_F(RecipeDomainTest, SemiProductLineEditor) {
    const Bakery b = buildBakery();
    RecipeLine l = newSemiProductLine(b.roll);
    EXPECT_DOUBLE_EQ(l.ile_dod, 100);
    EXPECT_EQ(l.zaokragl, 0);
    try {
        saveSemiProductLine(l);
        FAIL();
    } catch (const store::Refusal& e) {
        EXPECT_EQ(e.message(), u(kMsgWybierzPolprodukt));
    }
    chooseSemiProduct(l, catalog::productRow(u("50002")));
    l.ilosc_tmp = 2.5;
    l.ile_dod = 50;
    l.zaokragl = 2;
    const qint64 id = saveSemiProductLine(l);
    RecipeLine stored = *readLine(id);
    EXPECT_EQ(stored.jm_z, u("kg"));
    EXPECT_DOUBLE_EQ(stored.ile_jm, 1);
    EXPECT_DOUBLE_EQ(stored.ilosc, 2.5);  // the entered quantity, as entered
    EXPECT_DOUBLE_EQ(stored.ilosc_tmp, 2.5);
    EXPECT_EQ(stored.druk, u("x"));
    EXPECT_FALSE(stored.sumuj);
    EXPECT_TRUE(stored.polprodukt);
    EXPECT_DOUBLE_EQ(stored.ile_dod, 50);
    stored.ilosc_tmp = 3;
    saveSemiProductLine(stored);
    EXPECT_DOUBLE_EQ(readLine(id)->ilosc, 3);

    // The sourdough of the rye bread is a dough line: only its dough changes or deletes it.
    const RecipeLine sourdough = readLines(b.rye)[1];
    ASSERT_EQ(sourdough.nr_sur, u("50001"));
    RecipeLine change = sourdough;
    change.ilosc_tmp = 99;
    try {
        saveSemiProductLine(change);
        FAIL();
    } catch (const store::Refusal& e) {
        EXPECT_EQ(e.message(), u(kMsgCiastoEdycja));
    }
    try {
        deleteLine(sourdough.rowKey);
        FAIL();
    } catch (const store::Refusal& e) {
        EXPECT_EQ(e.message(), u(kMsgCiastoUsuniecie));
    }
    EXPECT_DOUBLE_EQ(readLine(sourdough.rowKey)->ilosc_tmp, 6);
}

TEST_F(RecipeDomainTest, CopyGivesANewNumberAndTheSameLines) {
    const Bakery b = buildBakery();
    const Recipe source = *readRecipe(b.doughnut);
    const QStringList lines = lineSummary(b.doughnut);
    const qint64 next = counter("receptura");

    const qint64 copy = copyRecipe(b.doughnut);
    EXPECT_EQ(copy, next);
    EXPECT_EQ(counter("receptura"), next + 1);
    const Recipe c = *readRecipe(copy);
    EXPECT_EQ(c.nazwa, source.nazwa);
    EXPECT_EQ(c.gatunek, source.gatunek);
    EXPECT_EQ(c.wskaznik, source.wskaznik);
    EXPECT_DOUBLE_EQ(c.nawazka, source.nawazka);
    EXPECT_EQ(c.id_c, source.id_c);
    EXPECT_EQ(c.ciasto, source.ciasto);
    EXPECT_DOUBLE_EQ(c.waga_c, source.waga_c);
    // Mixing, batch, baking and steam are not copied.
    EXPECT_DOUBLE_EQ(c.tem_woda, 0);
    EXPECT_DOUBLE_EQ(c.maxszarza, 0);
    EXPECT_DOUBLE_EQ(c.ilosc_para, 0);
    EXPECT_EQ(lineSummary(copy), lines);
    const std::vector<RecipeLine> copied = readLines(copy);
    const std::vector<RecipeLine> original = readLines(b.doughnut);
    for (size_t i = 0; i < copied.size(); ++i) {
        EXPECT_EQ(copied[i].druk, original[i].druk);
        EXPECT_EQ(copied[i].grupa, original[i].grupa);
        EXPECT_EQ(copied[i].jm_z, original[i].jm_z);
        EXPECT_EQ(copied[i].zaokragl, original[i].zaokragl);
        EXPECT_FALSE(copied[i].manual);
    }
    // The source is unchanged; the scratch tables hold the copied recipe.
    EXPECT_EQ(lineSummary(b.doughnut), lines);
    EXPECT_DOUBLE_EQ(readRecipe(b.doughnut)->tem_woda, source.tem_woda);
    EXPECT_EQ(store::scalar(u("SELECT COUNT(*) FROM tarntmp.poz_rec_tmp")).toInt(), static_cast<int>(lines.size()));

    // A number in use stops the copy with nothing written.
    setCounter("receptura", b.rye);
    EXPECT_THROW(copyRecipe(b.doughnut), store::Refusal);
    EXPECT_EQ(count(u("receptury")), 5);
    EXPECT_EQ(counter("receptura"), b.rye);
}

TEST_F(RecipeDomainTest, DeletingARecipeDeletesItsLinesOnlyAndNotWhileAProductIsMadeByIt) {
    const Bakery b = buildBakery();
    const int lines = count(u("poz_rec"), u("nr_rec = :n"), {{u(":n"), b.doughnut}});
    try {
        deleteRecipe(b.doughnut);
        ADD_FAILURE() << "deleted";
    } catch (const store::Refusal& r) {
        EXPECT_EQ(r.message(), u("Nie można usunąć: receptura „PĄCZEK Z NADZIENIEM RÓŻANYM” (nr %1) - występuje w danych: wyroby "
                                 "i półprodukty z tą recepturą (1) !!!")
                                   .arg(b.doughnut));
    }
    EXPECT_TRUE(readRecipe(b.doughnut));
    EXPECT_EQ(count(u("poz_rec"), u("nr_rec = :n"), {{u(":n"), b.doughnut}}), lines);
    // The product gets another recipe: now it goes.
    store::exec(u("UPDATE tarn.towary SET nr_rec = :r WHERE indeks = '20003'"), {{u(":r"), b.roll}});
    deleteRecipe(b.doughnut);
    EXPECT_FALSE(readRecipe(b.doughnut));
    EXPECT_EQ(count(u("poz_rec"), u("nr_rec = :n"), {{u(":n"), b.doughnut}}), 0);
    EXPECT_EQ(count(u("poz_rec"), u("nr_rec = :n"), {{u(":n"), b.rye}}), 5);
    EXPECT_EQ(count(u("towary"), u("indeks = '20003' AND nr_rec = :n"), {{u(":n"), b.roll}}), 1);
}

TEST_F(RecipeDomainTest, RecipeListSearchIgnoresCase) {
    EXPECT_TRUE(recipeNameMatches(u("PĄCZEK Z NADZIENIEM"), u("pączek")));
    EXPECT_TRUE(recipeNameMatches(u("PĄCZEK Z NADZIENIEM"), u("nadz")));
    EXPECT_TRUE(recipeNameMatches(u("CHLEB"), QString()));
    EXPECT_FALSE(recipeNameMatches(u("CHLEB"), u("BUŁ")));
}

TEST_F(RecipeDomainTest, MaterialPriceOfProductsFromTheirRecipe) {
    const Bakery b = buildBakery();
    // Rye bread, 30 pieces: dough lines over 30, caraway 200 g per 100 pieces at 0.04 per gram.
    const double rye = 10.0 / 30 * 1.80 + 6.0 / 30 * 0.90 + 7.7 / 30 * 0.01 + 0.3 / 30 * 1.20 + 200.0 / 100 * 0.04;
    EXPECT_NEAR(catalog::materialPrice(b.rye, true), rye, 1e-12);
    // Yeast is priced per gram: a finished good counts the line in grams (ilosc_tmp × ile_jm).
    const double roll = 25.0 / 830 * 2.10 + 15.0 / 830 * 0.01 + 750.0 / 830 * 0.012 + 0.5 / 830 * 1.20 +
                        0.25 / 830 * 3.60 + 0.3 / 100 * 16.00;
    EXPECT_NEAR(catalog::materialPrice(b.roll, true), roll, 1e-12);
    // The doughnut counts its filling as a semi-product line for 100 pieces.
    const double doughnut = 10.0 / 300 * 2.10 + 3.5 / 300 * 0.01 + 1.5 / 300 * 3.60 + 1.5 / 300 * 8.00 +
                            1.0 / 300 * 14.00 + 500.0 / 300 * 0.012 + 1.5 / 100 * 9.50 + 0.5 / 100 * 4.80 +
                            2.0 / 100 * 7.50;
    EXPECT_NEAR(catalog::materialPrice(b.doughnut, true), doughnut, 1e-12);
    // A dough update changes the price through the piece count.
    store::exec(u("UPDATE tarn.receptury SET nawazka = 600 WHERE numer = :n"), {{u(":n"), b.rye}});
    updateRecipesFromDough(b.ryeDough, QDate(2026, 3, 2));
    EXPECT_NEAR(catalog::materialPrice(b.rye, true), rye - (rye - 0.08) + (rye - 0.08) * 30 / 40, 1e-12);
    // The filling, a semi-product recipe without pieces, has no material price.
    try {
        catalog::materialPrice(b.filling, false);
        FAIL();
    } catch (const store::Refusal& e) {
        EXPECT_EQ(e.message(), u(catalog::kMsgBrakKesow));
    }
}

}  // namespace
