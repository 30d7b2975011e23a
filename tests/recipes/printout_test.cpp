// The recipe printout: the scratch tables for a quantity of a product, the requirement of every
// printed line, the refusal of a quantity of 0, and the list of recipes.
#include "recipes/bakery_fixture.h"
#include "recipes/printouts.h"
#include "recipes/recipes.h"
#include "store/connection.h"

#include <QSqlQuery>

using namespace Qt::StringLiterals;

using namespace recipes;
using recipes_test::Bakery;
using recipes_test::RecipesTest;

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

class PrintoutTest : public RecipesTest {};

TEST_F(PrintoutTest, DoughnutFor250PiecesThroughTheScratchTables) {
    const Bakery b = buildBakery();
    store::exec(u("INSERT INTO tarntmp.pozycje_tmp_3 (indeks_s) VALUES ('stale')"));
    std::vector<int> steps;
    const std::vector<PrintoutLine> lines =
        fillRecipePrintout(b.doughnut, u("20003"), 250, [&steps](int percent) { steps.push_back(percent); });
    EXPECT_EQ(steps, (std::vector<int>{0, 20, 40, 60, 80, 90, 100}));

    // The product row with the recipe's values.
    QSqlQuery q = store::exec(u("SELECT indeks, produkcja, waga, nr_rec, wskaznik, nawazka, ciasto FROM tarntmp.pozycje_tmp"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), u("20003"));
    EXPECT_DOUBLE_EQ(q.value(1).toDouble(), 250);
    EXPECT_EQ(q.value(3).toLongLong(), b.doughnut);
    EXPECT_EQ(q.value(4).toLongLong(), 300);
    EXPECT_DOUBLE_EQ(q.value(5).toDouble(), 60);
    EXPECT_EQ(q.value(6).toString(), u("DROŻDŻOWE SŁODKIE"));
    EXPECT_FALSE(q.next());
    // One exploded row per recipe line, the oil included, with the ingredient's values.
    EXPECT_EQ(store::scalar(u("SELECT COUNT(*) FROM tarntmp.pozycje_tmp_1")).toInt(), 9);
    EXPECT_EQ(store::scalar(u("SELECT nazwa_s || '|' || jm_s || '|' || skod FROM tarntmp.pozycje_tmp_1 "
                              "WHERE indeks_s = '30005'"))
                  .toString(),
              u("DROŻDŻE|kg|K30005"));

    // Printed lines: dough first, then per-piece lines, then the filling; the oil is not printed.
    QStringList got;
    for (const PrintoutLine& l : lines)
        got << u"%1 %2 %3"_s.arg(l.indeks_s, quantityText(l.ilosc1), l.jm_s);
    EXPECT_EQ(got, QStringList({u("30002 8.333 kg"),   // 10 kg / 300 × 250
                                u("30003 2.917 l"),    // 3.5 / 300 × 250 = 2.9166...
                                u("30006 1.25 kg"),    // 1.5 / 300 × 250
                                u("30007 1.25 kg"),
                                u("30008 0.833 kg"),
                                u("30005 417 g"),      // 500 g / 300 × 250 = 416.67, 0 decimals
                                u("30011 1.25 kg"),    // 0.5 kg per 100
                                u("50002 3.75 kg")})); // the filling, 1.5 kg per 100, not expanded
    EXPECT_EQ(store::scalar(u("SELECT COUNT(*) FROM tarntmp.pozycje_tmp_3")).toInt(), 8);
    EXPECT_DOUBLE_EQ(store::scalar(u("SELECT ilosc1 FROM tarntmp.pozycje_tmp_3 WHERE indeks_s = '50002'")).toDouble(), 3.75);
    EXPECT_EQ(store::scalar(u("SELECT COUNT(*) FROM tarntmp.pozycje_tmp_3 WHERE indeks_s = 'stale'")).toInt(), 0);

    const QString html = recipePrintoutHtml(b.doughnut, u("20003"), 250, QDate(2026, 3, 5));
    for (const char* text : {"Receptura:", "PĄCZEK Z NADZIENIEM RÓŻANYM", "...wytwarzane z ciasta:", "DROŻDŻOWE SŁODKIE",
                             "Gatunek:", "WYRÓB GOTOWY", "...obliczona na: ", "250 szt", "NADZIENIE RÓŻANE", ">417<", "05-03-2026"})
        EXPECT_TRUE(html.contains(u(text))) << text;
    EXPECT_FALSE(html.contains(u("OLEJ")));
}

TEST_F(PrintoutTest, AQuantityOfZeroIsRefused) {
    const Bakery b = buildBakery();
    for (const double q : {0.0, -5.0}) {
        try {
            fillRecipePrintout(b.rye, u("20001"), q);
            FAIL() << q;
        } catch (const store::Refusal& e) {
            EXPECT_EQ(e.message(), u(kMsgIloscProduktow));
        }
    }
}

TEST_F(PrintoutTest, ARecipeNoProductNamesIsPrintedForThePieces) {
    const Bakery b = buildBakery();
    const std::vector<PrintoutLine> lines = fillRecipePrintout(b.rye, QString(), 60);
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_DOUBLE_EQ(lines[0].ilosc1, 20);    // 10 kg / 30 × 60
    EXPECT_DOUBLE_EQ(lines[1].ilosc1, 12);    // the sourdough
    EXPECT_DOUBLE_EQ(lines[4].ilosc1, 120);   // caraway 200 g per 100
}

TEST_F(PrintoutTest, ListOfRecipes) {
    buildBakery();
    const QString html = recipeListHtml(QDate(2026, 3, 5));
    for (const char* text : {"Wyciąg z bazy receptur:", "Wskaźnik", "CHLEB ŻYTNI NA ZAKWASIE 0,7 KG", "BUŁKA PSZENNA Z MAKIEM",
                             "NADZIENIE RÓŻANE", "830", "Data: 05-03-2026"})
        EXPECT_TRUE(html.contains(u(text))) << text;
    EXPECT_LT(html.indexOf(u("CHLEB")), html.indexOf(u("PĄCZEK")));  // by number
}

}  // namespace
