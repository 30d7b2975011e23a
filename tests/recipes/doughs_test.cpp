// Doughs: the ingredient editor's refusals and saving (the dough's weight follows its
// ingredients), deletion (refused while a recipe is made from the dough), the list in Polish order,
// and a dough change reaching every recipe made from it.
#include "catalog/products.h"
#include "recipes/bakery_fixture.h"
#include "recipes/doughs.h"
#include "recipes/recipes.h"
#include "base/run_state.h"
#include "store/connection.h"

#include <QSqlQuery>

using namespace Qt::StringLiterals;

using namespace recipes;
using recipes_test::Bakery;
using recipes_test::RecipesTest;

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

class DoughTest : public RecipesTest {};

TEST_F(DoughTest, NewDoughDrawsItsIdAndStartsWithoutWeight) {
    Dough d = newDough();
    EXPECT_EQ(d.id, 1);
    d.nazwa = u("PSZENNE");
    d.waga = 12;  // not the editor's to set
    d.tem_woda = 24;
    EXPECT_EQ(saveDough(d), 1);
    EXPECT_EQ(counter("ciasto"), 2);
    const Dough stored = *readDough(1);
    EXPECT_DOUBLE_EQ(stored.waga, 0);
    EXPECT_DOUBLE_EQ(stored.tem_woda, 24);
    // A changed dough updates its name and parameters only.
    d.nazwa = u("PSZENNE II");
    d.czas_mies2 = 5;
    saveDough(d);
    EXPECT_EQ(readDough(1)->nazwa, u("PSZENNE II"));
    EXPECT_DOUBLE_EQ(readDough(1)->czas_mies2, 5);
    EXPECT_EQ(count(u("ciasta")), 1);
    // A number in use is refused.
    setCounter("ciasto", 1);
    Dough again = newDough();
    EXPECT_THROW(saveDough(again), store::Refusal);
    EXPECT_EQ(count(u("ciasta")), 1);
}

TEST_F(DoughTest, IngredientEditorRefusalsAndUnits) {
    const Bakery b = buildBakery();
    EXPECT_DOUBLE_EQ(readDough(b.ryeDough)->waga, 24.0);  // stored with every ingredient

    DoughLine l = newDoughLine(b.ryeDough, false);
    l.ilosc_tmp = 1;
    try {
        saveDoughLine(l);
        FAIL();
    } catch (const store::Refusal& e) {
        EXPECT_EQ(e.message(), u(kMsgWprowadzSkladnik));
    }
    chooseDoughIngredient(l, catalog::productRow(u("30006")));
    for (const double quantity : {0.0, -1.0}) {
        l.ilosc_tmp = quantity;
        try {
            saveDoughLine(l);
            FAIL() << quantity;
        } catch (const store::Refusal& e) {
            EXPECT_EQ(e.message(), u(kMsgIloscCiasta));
            EXPECT_EQ(e.field, u("ilosc_tmp"));
        }
    }
    // An ingredient the dough holds already is refused (one row per dough and ingredient).
    DoughLine flour = newDoughLine(b.ryeDough, false);
    chooseDoughIngredient(flour, catalog::productRow(u("30001")));
    flour.ilosc_tmp = 2;
    try {
        saveDoughLine(flour);
        FAIL();
    } catch (const store::Refusal& e) {
        EXPECT_EQ(e.message(), u(kMsgSkladnikJest));
    }
    // An empty alternative unit is the base unit, a factor of 0 is 1.
    l.jm_z.clear();
    l.ile_jm = 0;
    l.zaokragl = 2;
    l.ilosc_tmp = 0.125;
    const qint64 id = saveDoughLine(l);
    const DoughLine stored = *readDoughLine(id);
    EXPECT_EQ(stored.jm_z, u("kg"));
    EXPECT_DOUBLE_EQ(stored.ile_jm, 1);
    EXPECT_DOUBLE_EQ(stored.ilosc, 0.13);
    EXPECT_TRUE(stored.sumuj);
    EXPECT_EQ(stored.druk, u("x"));
    EXPECT_DOUBLE_EQ(readDough(b.ryeDough)->waga, 24.125);
    EXPECT_EQ(count(u("poz_rec_c"), u("nr_rec = :d"), {{u(":d"), b.ryeDough}}), 5);
    deleteDoughLine(id);
    EXPECT_DOUBLE_EQ(readDough(b.ryeDough)->waga, 24.0);
}

TEST_F(DoughTest, ADoughChangeReachesEveryRecipeMadeFromIt) {
    const Bakery b = buildBakery();
    const qint64 copy = copyRecipe(b.rye);  // a second recipe from the rye dough
    Recipe big = *readRecipe(copy);
    big.nazwa = u("CHLEB ŻYTNI 1 KG");
    big.nawazka = 600;
    saveRecipe(big);

    // More flour, one ingredient less, new mixing times.
    const std::vector<RecipeLine> before = readLines(b.roll);
    Dough d = *readDough(b.ryeDough);
    d.tem_woda = 35;
    d.czas_mies1 = 8;
    saveDough(d);
    DoughLine flour = *readDoughLine(store::scalar(u("SELECT id_w FROM tarn.poz_rec_c WHERE nr_rec = :d AND nr_sur = '30001'"),
                                                   {{u(":d"), b.ryeDough}})
                                         .toLongLong());
    flour.ilosc_tmp = 12.3;
    saveDoughLine(flour);
    deleteDoughLine(store::scalar(u("SELECT id_w FROM tarn.poz_rec_c WHERE nr_rec = :d AND nr_sur = '30004'"),
                                  {{u(":d"), b.ryeDough}})
                        .toLongLong());
    EXPECT_DOUBLE_EQ(readDough(b.ryeDough)->waga, 26.0);

    EXPECT_EQ(updateRecipesFromDough(b.ryeDough, QDate(2026, 3, 2)), 2);
    EXPECT_EQ(readDough(b.ryeDough)->data, QDate(2026, 3, 2));
    struct Expect {
        qint64 numer;
        qint64 pieces;
    };
    for (const Expect& e : {Expect{b.rye, 32}, Expect{copy, 43}}) {  // 26 / 0.8 = 32.5 -> 32; 26 / 0.6 = 43.3
        const Recipe r = *readRecipe(e.numer);
        EXPECT_EQ(r.wskaznik, e.pieces) << e.numer;
        EXPECT_DOUBLE_EQ(r.waga_c, 26.0);
        EXPECT_DOUBLE_EQ(r.tem_woda, 35);
        EXPECT_DOUBLE_EQ(r.czas_mies1, 8);
        QStringList dough, other;
        for (const RecipeLine& l : readLines(e.numer)) {
            if (l.sumuj) {
                dough << u"%1=%2"_s.arg(l.nr_sur).arg(l.ilosc_tmp);
                EXPECT_DOUBLE_EQ(l.ile_dod, static_cast<double>(e.pieces));
            } else {
                other << l.nr_sur;
            }
        }
        EXPECT_EQ(dough, QStringList({u("30001=12.3"), u("50001=6"), u("30003=7.7")}));
        EXPECT_EQ(other, QStringList({u("30009")}));  // the caraway stays
    }
    // Recipes of other doughs are untouched.
    EXPECT_EQ(readLines(b.roll).size(), before.size());
    EXPECT_EQ(readRecipe(b.roll)->wskaznik, 830);
}

TEST_F(DoughTest, UpdateEdgeCases) {
    const Bakery b = buildBakery();
    // The 30 kg dough and a 600 g piece: 50 pieces and ile_dod 50 on every dough line.
    const qint64 id = b.ryeDough;
    ingredient(id, "30006", 6.0);  // 30 kg
    store::exec(u("UPDATE tarn.receptury SET nawazka = 600 WHERE numer = :n"), {{u(":n"), b.rye}});
    EXPECT_EQ(updateRecipesFromDough(id, QDate(2026, 3, 3)), 1);
    EXPECT_EQ(readRecipe(b.rye)->wskaznik, 50);
    for (const RecipeLine& l : readLines(b.rye)) {
        if (l.sumuj) {
            EXPECT_DOUBLE_EQ(l.ile_dod, 50) << l.nr_sur.toStdString();
        }
    }

    // A recipe without nawazka keeps its dough lines, refreshed, and gets no piece count.
    store::exec(u("UPDATE tarn.receptury SET nawazka = 0 WHERE numer = :n"), {{u(":n"), b.rye}});
    updateRecipesFromDough(id, QDate(2026, 3, 3));
    EXPECT_EQ(readRecipe(b.rye)->wskaznik, 0);
    EXPECT_EQ(count(u("poz_rec"), u("nr_rec = :n AND sumuj <> 0"), {{u(":n"), b.rye}}), 5);

    // A dough without ingredients: the recipes lose their dough lines and get 0 pieces.
    store::exec(u("UPDATE tarn.receptury SET nawazka = 800 WHERE numer = :n"), {{u(":n"), b.rye}});
    store::exec(u("DELETE FROM tarn.poz_rec_c WHERE nr_rec = :d"), {{u(":d"), id}});
    EXPECT_EQ(updateRecipesFromDough(id, QDate(2026, 3, 3)), 1);
    EXPECT_EQ(readRecipe(b.rye)->wskaznik, 0);
    EXPECT_EQ(count(u("poz_rec"), u("nr_rec = :n AND sumuj <> 0"), {{u(":n"), b.rye}}), 0);
    EXPECT_EQ(count(u("poz_rec"), u("nr_rec = :n"), {{u(":n"), b.rye}}), 1);
    EXPECT_DOUBLE_EQ(readDough(id)->waga, 0);

    // A dough no recipe uses: nothing changes, not even its date.
    Dough unused = newDough();
    unused.nazwa = u("FRANCUSKIE");
    const qint64 unusedId = saveDough(unused);
    EXPECT_EQ(updateRecipesFromDough(unusedId, QDate(2026, 3, 4)), 0);
    EXPECT_FALSE(readDough(unusedId)->data.isValid());
    EXPECT_EQ(updatedRecipesMessage(3),
              u("Zaktualizowano: 3 receptur wyrobów gotowych ! - Operacja aktualizacji przebiegła pomyślnie !!!"));
}

TEST_F(DoughTest, ADoughThatARecipeIsMadeFromIsNotDeleted) {
    const Bakery b = buildBakery();
    try {
        deleteDough(b.sweetDough);
        ADD_FAILURE() << "deleted";
    } catch (const store::Refusal& r) {
        EXPECT_EQ(r.message(), u("Nie można usunąć: ciasto „DROŻDŻOWE SŁODKIE” (indeks %1) - występuje w danych: receptury "
                                 "wyrobów z tego ciasta (1) !!!")
                                   .arg(b.sweetDough));
    }
    EXPECT_TRUE(readDough(b.sweetDough));
    EXPECT_EQ(count(u("poz_rec_c"), u("nr_rec = :d"), {{u(":d"), b.sweetDough}}), 6);
    // Once the recipe is made without it, the dough goes with its ingredients; the recipe keeps its lines.
    Recipe r = *readRecipe(b.doughnut);
    r.id_c = 0;
    r.ciasto.clear();
    saveRecipe(r);
    deleteDough(b.sweetDough);
    EXPECT_FALSE(readDough(b.sweetDough));
    EXPECT_EQ(count(u("poz_rec_c"), u("nr_rec = :d"), {{u(":d"), b.sweetDough}}), 0);
    EXPECT_EQ(count(u("poz_rec"), u("nr_rec = :n AND sumuj <> 0"), {{u(":n"), b.doughnut}}), 6);
    EXPECT_EQ(count(u("poz_rec_c"), u("nr_rec = :d"), {{u(":d"), b.ryeDough}}), 4);
}

TEST_F(DoughTest, TheListIsInPolishAlphabeticalOrder) {
    buildBakery();
    Dough d = newDough();
    d.nazwa = u("PĄCZKOWE");
    saveDough(d);
    QSqlQuery q = store::exec(doughListSql());
    QStringList names;
    while (q.next()) names << q.value(1).toString();
    EXPECT_EQ(names, (QStringList{u("DROŻDŻOWE SŁODKIE"), u("PĄCZKOWE"), u("PSZENNE NA BUŁKI"), u("ŻYTNIE NA ZAKWASIE")}));
}

TEST_F(DoughTest, SearchUsesTheTrimmedUpperCasedText) {
    EXPECT_TRUE(doughNameMatches(u("ŻYTNIE NA ZAKWASIE"), u("  zakwas ")));
    EXPECT_TRUE(doughNameMatches(u("ŻYTNIE NA ZAKWASIE"), u("żyt")));
    EXPECT_TRUE(doughNameMatches(u("ŻYTNIE"), u("   ")));
    EXPECT_FALSE(doughNameMatches(u("ŻYTNIE"), u("PSZ")));
}

}  // namespace
