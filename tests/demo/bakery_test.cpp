// The demo bakery: the same seed gives the same tables (a digest of every table), another seed
// other ones; the sizes; every order table and every course filled; the counters of numery past
// every generated key; every reference between the tables resolves; a filled database is
// refused untouched; and `rogaldb demo` registers the company and fills its database.
#include "catalog/prices.h"
#include "catalog/products.h"
#include "demo/bakery.h"
#include "labels/label.h"
#include "recipes/rules.h"
#include "shell/login.h"
#include "base/run_state.h"
#include "shell/startup.h"
#include "shell/users.h"
#include "store/connection.h"
#include "store/paths.h"
#include "support/fixture.h"

#include <QCryptographicHash>
#include <QDir>
#include <QProcess>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>
#include <optional>

using namespace Qt::StringLiterals;

using demo::DemoOptions;
using demo::DemoSize;

namespace {

// The single route date passed as dataTras to every fill in this file. The reference checks expect
// every route row to carry this date, and when no rok is given the accounting year is taken from
// it.
const QDate kDay(2026, 3, 10);

// Takes the first column of the first result row as a 64-bit integer. It serves both COUNT(*)
// queries and single values such as a counter or a MAX.
qint64 count(const QString& sql) { return store::scalar(sql).toLongLong(); }

// Every generated table (and the numbering and configuration rows) read in table order, hashed.
std::map<QString, QByteArray> digests() {
    // Keyed by table name, so comparing two maps compares table by table, and a table present in
    // only one map makes the maps unequal.
    std::map<QString, QByteArray> out;
    QStringList tables = demo::demoTables();
    // numery and konfig are hashed too, so the counters and the configuration row written by the
    // fill are covered by the determinism check.
    tables << u"numery"_s << u"konfig"_s;
    for (const QString& t : tables) {
        QCryptographicHash h(QCryptographicHash::Sha256);
        // ORDER BY id_w fixes the row order, so equal content gives an equal digest whatever order
        // the rows were stored in. Every hashed table therefore needs an id_w column.
        QSqlQuery q = store::exec(u"SELECT * FROM tarn.\"%1\" ORDER BY id_w"_s.arg(t));
        while (q.next()) {
            // Each value is hashed through its text form, so two values with the same text hash
            // alike whatever their column type.
            for (int i = 0; i < q.record().count(); ++i) {
                h.addData(q.value(i).toString().toUtf8());
                // A separator byte after each value keeps the split between values in the hash.
                // For example, "ab","c" and "a","bc" give different digests.
                h.addData(QByteArrayView("\x1f", 1));
            }
            // A different separator after each row, so a value moving across a row boundary also
            // changes the digest.
            h.addData(QByteArrayView("\x1e", 1));
        }
        // The finished SHA-256 for one table. The next table starts from a new hash object.
        out[t] = h.result();
    }
    return out;
}

// Each call creates its own temporary root and fills it from empty. The digests are read before
// that root is destroyed on return, so repeated calls do not see each other's data.
std::map<QString, QByteArray> fillFresh(DemoSize size, quint32 seed) {
    test_support::TempRoot root;
    DemoOptions o;
    o.seed = seed;
    o.size = size;
    o.rok = 2026;
    o.dataTras = kDay;
    demo::fillDemoBakery(o);
    return digests();
}

// Three independent fills: two with seed 7 must match in every hashed table, while seed 8 only has
// to differ in four tables whose content depends on the seed.
TEST(DemoBakeryTest, SameSeedSameTablesOtherSeedOtherTables) {
    const auto a = fillFresh(DemoSize::Small, 7);
    const auto b = fillFresh(DemoSize::Small, 7);
    const auto c = fillFresh(DemoSize::Small, 8);
    // b.at throws if b lacks a table. Both maps come from the same table list, so the keys match.
    for (const auto& [table, digest] : a) EXPECT_EQ(digest, b.at(table)) << table.toStdString();
    for (const char* t : {"kontrah", "cennikspec", "zamowienia", "kierowcy"})
        EXPECT_NE(a.at(QString::fromLatin1(t)), c.at(QString::fromLatin1(t))) << t;
}

// The medium bakery is filled once for the whole suite and shared by all its tests. Those tests
// must only read it, and the refusal test checks that the database is left unchanged.
class DemoMediumTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // An optional root so the suite-level setup can create it and the suite teardown can
        // destroy it.
        root_.emplace();
        DemoOptions o;
        o.seed = 1;
        o.size = DemoSize::Medium;
        o.rok = 2026;
        o.dataTras = kDay;
        // The counts the fill reports are kept so the tests can compare them with what the tables
        // actually hold.
        summary_ = demo::fillDemoBakery(o);
    }
    // Destroying the root after the last test of the suite removes the shared database.
    static void TearDownTestSuite() { root_.reset(); }
    static inline std::optional<test_support::TempRoot> root_;
    static inline demo::DemoSummary summary_;
};

TEST_F(DemoMediumTest, SizeAndKindsOfTheCatalogue) {
    // Medium size means 150 rows of kind G and 300 rows in kontrah, and the summary must report
    // the same numbers.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM tarn.towary WHERE rodzaj = 'G'"_s), 150);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM tarn.kontrah"_s), 300);
    EXPECT_EQ(summary_.wyroby, 150);
    EXPECT_EQ(summary_.kontrahenci, 300);
    // Each of the five kinds must occur at least once.
    for (const char* kind : {"G", "P", "S", "O", "T"})
        EXPECT_GT(count(u"SELECT COUNT(*) FROM tarn.towary WHERE rodzaj = '%1'"_s.arg(QLatin1String(kind))), 0)
            << kind;
    // Keys unique, names and codes filled, every PKWiU code in the dictionary with the product's rate.
    EXPECT_EQ(count(u"SELECT COUNT(*) - COUNT(DISTINCT indeks) FROM tarn.towary"_s), 0);
    // COUNT(*) minus COUNT(DISTINCT ...) is zero only when no value repeats. Because
    // COUNT(DISTINCT) skips NULLs, a NULL code would also make the difference positive.
    EXPECT_EQ(count(u"SELECT COUNT(*) - COUNT(DISTINCT tkod) FROM tarn.towary"_s), 0);
    EXPECT_EQ(count(u"SELECT COUNT(*) - COUNT(DISTINCT kkod) FROM tarn.kontrah"_s), 0);
    // COALESCE then TRIM treats NULL and blank text the same way. Every indeks must also be
    // exactly five characters long, like 20001.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM tarn.towary WHERE TRIM(COALESCE(nazwa, '')) = '' OR "
                                   "TRIM(COALESCE(tkod, '')) = '' OR TRIM(COALESCE(gr_pod, '')) = '' OR "
                                   "LENGTH(indeks) <> 5"_s),
              0);
    // The LEFT JOIN leaves p.pkwiu NULL for a product whose sww is missing from the dictionary. A
    // product whose rate differs from its gr_pod is counted as well.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM tarn.towary t LEFT JOIN tarn.pkwiu p ON p.pkwiu = t.sww "
                                   "WHERE p.pkwiu IS NULL OR p.vat <> t.gr_pod"_s),
              0);
    // At least three distinct VAT rates across the catalogue.
    EXPECT_GE(count(u"SELECT COUNT(DISTINCT gr_pod) FROM tarn.towary"_s), 3);
    // Finished goods carry their prices and a recipe.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM tarn.towary WHERE rodzaj = 'G' AND (cena_sp <= 0 OR "
                                   "cena_b < cena_sp OR cena_zak <= 0 OR nr_rec IS NULL OR cena_ns <= 0)"_s),
              0);
    // Own shops and contractors have special prices; the own shops one per finished good.
    const qint64 shops = count(u"SELECT COUNT(*) FROM tarn.kontrah WHERE wlasny = 0"_s);
    // The number of wlasny = 0 contractors. Each of them needs one special price per finished
    // good: 10 such rows would require 1500 price rows.
    EXPECT_GT(shops, 0);
    // Exactly shops × 150, so no finished good is missing for such a contractor and none is listed
    // twice.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM tarn.cennikspec c JOIN tarn.kontrah k ON k.numer = "
                                   "c.nr_kontrah WHERE k.wlasny = 0"_s),
              shops * 150);
    // More than 20 distinct wlasny = 1 contractors must have at least one special price.
    EXPECT_GT(count(u"SELECT COUNT(DISTINCT c.nr_kontrah) FROM tarn.cennikspec c JOIN tarn.kontrah k "
                                   "ON k.numer = c.nr_kontrah WHERE k.wlasny = 1"_s),
              20);
    // No contractor has both a discount and special prices.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM tarn.kontrah k WHERE k.rabat > 0 AND EXISTS (SELECT 1 FROM "
                                   "tarn.cennikspec c WHERE c.nr_kontrah = k.numer)"_s),
              0);
}

// Every raw material has its food data, so every finished good gets its label; a doughnut's
// filling is a bracketed semi-product and its allergens come from the dough.
TEST_F(DemoMediumTest, EveryFinishedGoodHasItsLabel) {
    // NOT EXISTS counts S products without a sur_etyk row. This must be zero before any label can
    // be complete.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM tarn.towary t WHERE t.rodzaj = 'S' AND NOT EXISTS "
                    "(SELECT 1 FROM tarn.sur_etyk e WHERE e.indeks = t.indeks)"_s),
              0);
    // The label data is loaded once and reused to compute every product's label.
    const labels::LabelData data = labels::LabelData::load();
    int made = 0;
    for (const auto& [indeks, nazwa] : labels::finishedGoods(data)) {
        const labels::LabelResult r = labels::computeLabel(data, indeks);
        // On failure the message lists what the label is missing, joined with "; ".
        EXPECT_TRUE(r.label) << qPrintable(nazwa) << ": " << qPrintable(r.brakuje.join(u"; "_s));
        // r.label is dereferenced below only when a label was made.
        if (!r.label) continue;
        ++made;
        EXPECT_FALSE(r.label->alergeny.isEmpty()) << qPrintable(nazwa);  // every one has flour
        EXPECT_GT(r.label->w100g.kj, 400) << qPrintable(nazwa);
        // One named product checks that the filling is printed as a bracketed semi-product with
        // its own ingredients.
        if (nazwa.startsWith(u"Pączek z różą"_s)) {
            EXPECT_TRUE(r.label->ingredientsText().contains(u"nadzienie różane do pączków (konfitura różana ("_s))
                << qPrintable(r.label->ingredientsText());
        }
    }
    // Only successful labels are counted, so 150 means every finished good of the medium size got
    // one.
    EXPECT_EQ(made, 150);
}

TEST_F(DemoMediumTest, RecipesWithDoughsAndSemiProducts) {
    // More than five doughs.
    EXPECT_GT(count(u"SELECT COUNT(*) FROM tarn.ciasta"_s), 5);
    // A doughnut filling and a sourdough are semi-products with their own recipes.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM tarn.towary t JOIN tarn.receptury r ON r.numer = t.nr_rec "
                                   "WHERE t.rodzaj = 'P' AND r.gatunek = 'PÓŁPRODUKT' AND t.nazwa LIKE 'Zakwas%'"_s),
              2);
    // Recipe lines marked as semi-products must include one that points to a P product named
    // Nadzienie.
    EXPECT_GT(count(u"SELECT COUNT(*) FROM tarn.poz_rec l JOIN tarn.towary t ON t.indeks = l.nr_sur "
                                   "WHERE l.polprodukt = 1 AND t.rodzaj = 'P' AND t.nazwa LIKE 'Nadzienie%'"_s),
              0);
    // The sourdough is a dough ingredient: a semi-product dough line.
    EXPECT_GT(count(u"SELECT COUNT(*) FROM tarn.poz_rec_c WHERE polprodukt = 1"_s), 0);
    // A semi-product line with sumuj = 1 is counted in the recipe's dough weight.
    EXPECT_GT(count(u"SELECT COUNT(*) FROM tarn.poz_rec WHERE polprodukt = 1 AND sumuj = 1"_s), 0);
    // The piece count is the recipe rule's on the dough weight, which is the sum of the dough lines.
    QSqlQuery q = store::exec(u"SELECT r.numer, r.waga_c, r.nawazka, r.wskaznik, (SELECT SUM(l.ilosc_tmp) "
                                             "FROM tarn.poz_rec l WHERE l.nr_rec = r.numer AND l.sumuj = 1) "
                                             "FROM tarn.receptury r"_s);
    // Counts the recipes read, so none can be missing or extra compared with the summary.
    int recipes = 0;
    while (q.next()) {
        ++recipes;
        // Column 3 is wskaznik, the piece count. It must be positive.
        EXPECT_GT(q.value(3).toLongLong(), 0) << q.value(0).toLongLong();
        // The stored piece count must equal pieceCount applied to the stored waga_c and nawazka.
        EXPECT_EQ(q.value(3).toLongLong(), recipes::pieceCount(q.value(1).toDouble(), q.value(2).toDouble()))
            << q.value(0).toLongLong();
        // waga_c must match the sum of ilosc_tmp over the recipe's sumuj = 1 lines.
        EXPECT_NEAR(q.value(1).toDouble(), q.value(4).toDouble(), 1e-9) << q.value(0).toLongLong();
    }
    EXPECT_EQ(recipes, summary_.receptury);
    // Dough lines carry the recipe's piece count, the dough weight is the sum of its lines.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM tarn.poz_rec l JOIN tarn.receptury r ON r.numer = l.nr_rec "
                                   "WHERE l.sumuj = 1 AND l.ile_dod <> r.wskaznik"_s),
              0);
    // A tolerance of 0.0001 allows for floating-point summing. A dough with no lines gets a NULL
    // sum, and the comparison then yields no row.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM tarn.ciasta c WHERE ABS(c.waga - (SELECT SUM(ilosc_tmp) FROM "
                                   "tarn.poz_rec_c l WHERE l.nr_rec = c.id)) > 0.0001"_s),
              0);
}

// Every stored value is what the program's own rules give for the stored inputs: the line
// quantities of recipes and doughs, the material price from the recipe, the price arithmetic of
// the product editors and the own shops' price of every finished good.
TEST_F(DemoMediumTest, ValuesFollowTheProgramsRules) {
    // Counts lines across both line tables together.
    int lines = 0;
    for (const char* table : {"poz_rec", "poz_rec_c"}) {
        QSqlQuery q = store::exec(
            u"SELECT ilosc_tmp, ile_jm, zaokragl, ilosc FROM tarn.%1"_s.arg(QLatin1String(table)));
        while (q.next()) {
            ++lines;
            // The comparison is exact: the stored ilosc must equal, bit for bit, what lineQuantity
            // computes from ilosc_tmp, ile_jm and zaokragl. Any different rounding step fails.
            EXPECT_EQ(q.value(3).toDouble(),
                      recipes::lineQuantity(q.value(0).toDouble(), q.value(1).toDouble(), q.value(2).toInt()))
                << table;
        }
    }
    // More than 500 lines in total, so the loop above cannot pass without checking anything.
    EXPECT_GT(lines, 500);

    // The value(i) indices below depend on this column order, from indeks at 0 to cena_ns at 10.
    QSqlQuery q = store::exec(u"SELECT indeks, rodzaj, nr_rec, gr_pod, cena_zak, marza, cena_sp, cena_b, "
                                             "MARZA_S, cena_bs, cena_ns FROM tarn.towary"_s);
    int products = 0;
    while (q.next()) {
        ++products;
        const QString indeks = q.value(0).toString(), rodzaj = q.value(1).toString(), grPod = q.value(3).toString();
        const double cenaZak = q.value(4).toDouble(), marza = q.value(5).toDouble(), cenaSp = q.value(6).toDouble();
        // Each failure in this iteration is labelled with the product's indeks and rodzaj.
        SCOPED_TRACE(indeks.toStdString() + " " + rodzaj.toStdString());
        // Every product, of any kind, must have cena_sp equal to netFromMargin applied to its
        // cena_zak and marza.
        EXPECT_EQ(cenaSp, catalog::netFromMargin(cenaZak, marza));
        // For G and P the purchase price is recalculated from the recipe, with the second argument
        // true only for G. cena_b must be the gross of cena_sp at the rate gr_pod.
        if (rodzaj == QLatin1String("G") || rodzaj == QLatin1String("P")) {
            EXPECT_EQ(cenaZak, catalog::materialPrice(q.value(2).toLongLong(), rodzaj == QLatin1String("G")));
            EXPECT_EQ(q.value(7).toDouble(), catalog::grossFromNet(cenaSp, grPod));
        }
        // The shop prices and the per-shop special prices below apply only to finished goods.
        if (rodzaj != QLatin1String("G")) continue;
        // The chain runs from cena_b and MARZA_S to cena_bs, and from cena_bs at the product's
        // rate to cena_ns. Both stored values must match exactly.
        const double cenaBs = catalog::shopGross(q.value(7).toDouble(), q.value(8).toDouble());
        EXPECT_EQ(q.value(9).toDouble(), cenaBs);
        EXPECT_EQ(q.value(10).toDouble(), catalog::shopNet(cenaBs, grPod));
        // The number of wlasny = 0 contractors whose special price for this product equals cena_ns
        // must equal the number of all wlasny = 0 contractors. In other words, every such
        // contractor carries exactly that price.
        EXPECT_EQ(store::scalar(u"SELECT COUNT(*) FROM tarn.cennikspec c JOIN tarn.kontrah k ON k.numer = "
                                               "c.nr_kontrah WHERE k.wlasny = 0 AND c.nr_towaru = :i AND c.cena = :c"_s,
                                {{u":i"_s, indeks}, {u":c"_s, q.value(10)}})
                      .toLongLong(),
                  count(u"SELECT COUNT(*) FROM tarn.kontrah WHERE wlasny = 0"_s));
    }
    // Every product row read must be covered by one of the five counts in the summary.
    EXPECT_EQ(products, summary_.wyroby + summary_.polprodukty + summary_.surowce + summary_.opakowania + summary_.towary);
}

TEST_F(DemoMediumTest, EveryOrderTableAndCourseFilled) {
    // The standing-order table and the eight other order tables, all checked in the same way.
    for (const char* t : {"zamowienia", "zamow_week", "zamowienia1", "zamowienia2", "zamowienia3", "zamowienia4",
                          "zamowienia5", "zamowienia6", "zamowienia7"}) {
        const QString table = QString::fromLatin1(t);
        // More than 100 rows per table.
        EXPECT_GT(count(u"SELECT COUNT(*) FROM tarn.%1"_s.arg(table)), 100) << t;
        // course counts from 1 to 6 in step with the six quantity columns, so ilosc pairs with t1,
        // k2 with t2, and so on up to k6 with t6.
        int course = 1;
        for (const char* k : {"ilosc", "k2", "k3", "k4", "k5", "k6"}) {
            // Some contractor takes the course, on a route of the day's plan.
            EXPECT_GT(count(u"SELECT COUNT(*) FROM tarn.%1 z JOIN tarn.trasy r ON r.numer = z.t%2 "
                                           "WHERE z.%3 > 0"_s
                                .arg(table)
                                .arg(course)
                                .arg(QLatin1String(k))),
                      0)
                << t << " " << k;
            // A quantity is ordered only for a course that has a route.
            EXPECT_EQ(count(u"SELECT COUNT(*) FROM tarn.%1 WHERE %2 > 0 AND t%3 = 0"_s
                                .arg(table, QLatin1String(k))
                                .arg(course)),
                      0)
                << t << " " << k;
            // Advancing once per quantity column keeps each quantity paired with its own route
            // column.
            ++course;
        }
        // One row per contractor and product; contractor-level values the same on every row.
        EXPECT_EQ(count(u"SELECT COUNT(*) FROM (SELECT nr_kontrah, nr_towaru FROM tarn.%1 GROUP BY 1, 2 "
                                       "HAVING COUNT(*) > 1)"_s
                            .arg(table)),
                  0);
        // The contractor-level columns are joined with '/' into one text. More than one distinct
        // text for a contractor means its rows disagree. COALESCE stops a NULL akc or dd from
        // turning the whole text NULL.
        EXPECT_EQ(count(u"SELECT COUNT(*) FROM (SELECT nr_kontrah FROM tarn.%1 GROUP BY 1 HAVING "
                                       "COUNT(DISTINCT t1 || '/' || t2 || '/' || t3 || '/' || t4 || '/' || t5 || '/' || "
                                       "t6 || '/' || COALESCE(akc, '') || '/' || COALESCE(dd, '')) > 1)"_s
                            .arg(table)),
                  0);
    }
    // Sunday has fewer contractors than a weekday.
    EXPECT_LT(count(u"SELECT COUNT(DISTINCT nr_kontrah) FROM tarn.zamowienia7"_s),
              count(u"SELECT COUNT(DISTINCT nr_kontrah) FROM tarn.zamowienia3"_s));
}

// Each counter must be above the largest key already used, so the next key handed out cannot
// collide with demo data.
TEST_F(DemoMediumTest, CountersArePastEveryKey) {
    // Reads one named column of numery, which is expected to hold a single row.
    const auto counter = [](const char* c) {
        return count(u"SELECT %1 FROM tarn.numery"_s.arg(QLatin1String(c)));
    };
    EXPECT_GT(counter("kontr"), count(u"SELECT MAX(numer) FROM tarn.kontrah"_s));
    // Pairs each numery counter column with the product kind it numbers.
    const struct {
        const char* column;
        const char* kind;
    } kinds[] = {{"wyrob", "G"}, {"polprodukt", "P"}, {"surowiec", "S"}, {"opakowanie", "O"}, {"towar", "T"}};
    // indeks is text, so it is cast to INTEGER to get a numeric maximum. For example, 40001
    // compared with 20005.
    for (const auto& k : kinds)
        EXPECT_GT(counter(k.column), count(u"SELECT MAX(CAST(indeks AS INTEGER)) FROM tarn.towary WHERE "
                                                          "rodzaj = '%1'"_s
                                               .arg(QLatin1String(k.kind))))
            << k.column;
    // One counter serves ids in both kierowcy and handlowcy, so it must be above the largest id in
    // their union.
    EXPECT_GT(counter("kierowca"), count(u"SELECT MAX(id) FROM (SELECT id FROM tarn.kierowcy UNION "
                                                        "SELECT id FROM tarn.handlowcy)"_s));
    EXPECT_GT(counter("receptura"), count(u"SELECT MAX(numer) FROM tarn.receptury"_s));
    EXPECT_GT(counter("ciasto"), count(u"SELECT MAX(id) FROM tarn.ciasta"_s));
    EXPECT_EQ(counter("dowod"), 1);  // no documents yet
    // The year stored in numery is the rok given to the fill.
    EXPECT_EQ(store::scalar(u"SELECT rok FROM tarn.numery"_s).toString(), u"2026"_s);
}

TEST_F(DemoMediumTest, EveryReferenceResolves) {
    // Each query counts rows that break a reference and must return zero. The poz_rec check also
    // requires a line's polprodukt flag to match whether the referenced product is of kind P. The
    // trasy check fixes the date to kDay.
    const char* orphans[] = {
        // standing orders
        "SELECT COUNT(*) FROM tarn.zamowienia z WHERE NOT EXISTS (SELECT 1 FROM tarn.kontrah k WHERE k.numer = "
        "z.nr_kontrah) OR NOT EXISTS (SELECT 1 FROM tarn.towary t WHERE t.indeks = z.nr_towaru AND t.rodzaj <> 'S')",
        "SELECT COUNT(*) FROM tarn.zamowienia7 z WHERE NOT EXISTS (SELECT 1 FROM tarn.kontrah k WHERE k.numer = "
        "z.nr_kontrah AND k.aktywny = 1 AND k.dostawca = 0) OR NOT EXISTS (SELECT 1 FROM tarn.towary t WHERE "
        "t.indeks = z.nr_towaru)",
        // recipes, doughs and their lines
        "SELECT COUNT(*) FROM tarn.poz_rec l WHERE NOT EXISTS (SELECT 1 FROM tarn.towary t WHERE t.indeks = l.nr_sur "
        "AND t.rodzaj IN ('S', 'P') AND t.nazwa = l.nazw_sur AND (t.rodzaj = 'P') = (l.polprodukt = 1))",
        "SELECT COUNT(*) FROM tarn.poz_rec l WHERE NOT EXISTS (SELECT 1 FROM tarn.receptury r WHERE r.numer = "
        "l.nr_rec)",
        "SELECT COUNT(*) FROM tarn.poz_rec_c l WHERE NOT EXISTS (SELECT 1 FROM tarn.towary t WHERE t.indeks = "
        "l.nr_sur AND t.rodzaj IN ('S', 'P')) OR NOT EXISTS (SELECT 1 FROM tarn.ciasta c WHERE c.id = l.nr_rec)",
        "SELECT COUNT(*) FROM tarn.receptury r WHERE r.id_c <> 0 AND NOT EXISTS (SELECT 1 FROM tarn.ciasta c WHERE "
        "c.id = r.id_c AND c.nazwa = r.ciasto)",
        "SELECT COUNT(*) FROM tarn.towary t WHERE t.rodzaj IN ('G', 'P') AND NOT EXISTS (SELECT 1 FROM "
        "tarn.receptury r WHERE r.numer = t.nr_rec AND r.nazwa = t.nzw_rec)",
        // a semi-product is never made from itself
        "SELECT COUNT(*) FROM tarn.poz_rec l JOIN tarn.towary t ON t.nr_rec = l.nr_rec WHERE t.indeks = l.nr_sur",
        // prices, codes, salesmen, payers
        "SELECT COUNT(*) FROM tarn.cennikspec c WHERE NOT EXISTS (SELECT 1 FROM tarn.kontrah k WHERE k.numer = "
        "c.nr_kontrah) OR NOT EXISTS (SELECT 1 FROM tarn.towary t WHERE t.indeks = c.nr_towaru)",
        "SELECT COUNT(*) FROM (SELECT nr_kontrah, nr_towaru FROM tarn.cennikspec GROUP BY 1, 2 HAVING COUNT(*) > 1)",
        "SELECT COUNT(*) FROM tarn.kontrtow c WHERE NOT EXISTS (SELECT 1 FROM tarn.kontrah k WHERE k.numer = c.kkod) "
        "OR NOT EXISTS (SELECT 1 FROM tarn.towary t WHERE t.indeks = c.tkod)",
        "SELECT COUNT(*) FROM tarn.kontrhand h WHERE NOT EXISTS (SELECT 1 FROM tarn.kontrah k WHERE k.numer = "
        "h.kindeks) OR NOT EXISTS (SELECT 1 FROM tarn.handlowcy s WHERE s.id = h.khandl)",
        "SELECT COUNT(*) FROM tarn.kontrah k WHERE k.platnik <> 0 AND NOT EXISTS (SELECT 1 FROM tarn.kontrah p "
        "WHERE p.numer = k.platnik)",
        "SELECT COUNT(*) FROM tarn.kontrah k WHERE NOT EXISTS (SELECT 1 FROM tarn.banki b WHERE b.id = k.bid AND "
        "b.bkod = k.bkod)",
        // routes and their template
        "SELECT COUNT(*) FROM tarn.trasy r WHERE r.data <> '2026-03-10' OR NOT EXISTS (SELECT 1 FROM tarn.kierowcy d "
        "WHERE d.id = r.kierowca)",
        "SELECT COUNT(*) FROM (SELECT numer, nazwa, godzina, kierowca, zmiana FROM tarn.trasy EXCEPT SELECT numer, "
        "nazwa, godzina, kierowca, zmiana FROM tarn.trasytmp)",
    };
    // The SQL text itself is the failure message, so a failure shows which reference broke.
    for (const char* sql : orphans) EXPECT_EQ(count(QString::fromUtf8(sql)), 0) << sql;
    // With EXCEPT showing that every trasy row has a match in trasytmp, equal counts mean the
    // template holds the plan's routes.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM tarn.trasytmp"_s), count(u"SELECT COUNT(*) FROM tarn.trasy"_s));
    // The order tables name only routes of the plan.
    for (int c = 1; c <= 6; ++c)
        EXPECT_EQ(count(u"SELECT COUNT(*) FROM tarn.zamowienia3 z WHERE z.t%1 <> 0 AND NOT EXISTS "
                                       "(SELECT 1 FROM tarn.trasy r WHERE r.numer = z.t%1)"_s
                            .arg(c)),
                  0);
}

// konfig must hold exactly one row, with trasy and vvat set, firma1 filled and firma4 starting
// with "NIP: ".
TEST_F(DemoMediumTest, ConfigurationCarriesRoutesAndTheSellersHeader) {
    QSqlQuery q = store::exec(u"SELECT trasy, vvat, firma1, firma4 FROM tarn.konfig"_s);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 1);
    EXPECT_EQ(q.value(1).toInt(), 1);
    EXPECT_FALSE(q.value(2).toString().isEmpty());
    EXPECT_TRUE(q.value(3).toString().startsWith(u"NIP: "_s));
    EXPECT_FALSE(q.next());
}

// A second fill with another seed and size is tried on the shared medium database.
TEST_F(DemoMediumTest, AFilledDatabaseIsRefusedUntouched) {
    const auto before = digests();
    DemoOptions o;
    o.seed = 99;
    o.size = DemoSize::Small;
    o.dataTras = kDay;
    try {
        demo::fillDemoBakery(o);
        FAIL() << "a filled database was filled again";
    } catch (const store::DbError& e) {
        // The refusal message must name towary, the table found already filled.
        EXPECT_TRUE(e.message().contains(u"towary"_s)) << e.message().toStdString();
    }
    // Comparing every digest proves nothing was written before the refusal.
    EXPECT_EQ(digests(), before);
}

// Each block has its own temporary root, destroyed when the block ends, so the two sizes never
// share a database.
TEST(DemoBakerySizesTest, SmallAndLarge) {
    {
        test_support::TempRoot root;
        DemoOptions o;
        o.size = DemoSize::Small;
        o.dataTras = kDay;
        const demo::DemoSummary s = demo::fillDemoBakery(o);
        const qint64 products = count(u"SELECT COUNT(*) FROM tarn.towary"_s);
        // The small bakery has between 25 and 40 products and exactly 20 rows in kontrah.
        EXPECT_GE(products, 25);
        EXPECT_LE(products, 40);
        EXPECT_EQ(count(u"SELECT COUNT(*) FROM tarn.kontrah"_s), 20);
        // The summary counts must add up to the product rows actually stored.
        EXPECT_EQ(s.wyroby + s.polprodukty + s.surowce + s.opakowania + s.towary, products);
        // Every dough of the small bakery is made of what it has, and used.
        EXPECT_EQ(count(u"SELECT COUNT(*) FROM tarn.ciasta c WHERE NOT EXISTS (SELECT 1 FROM "
                                       "tarn.receptury r WHERE r.id_c = c.id)"_s),
                  0);
        // Without a year the route date's year is the accounting year.
        EXPECT_EQ(store::scalar(u"SELECT rok FROM tarn.numery"_s).toString(), u"2026"_s);
    }
    {
        test_support::TempRoot root;
        DemoOptions o;
        o.size = DemoSize::Large;
        o.rok = 2026;
        o.dataTras = kDay;
        demo::fillDemoBakery(o);
        // The large size means 600 finished goods and 1200 rows in kontrah, and product names stay
        // unique even at this size.
        EXPECT_EQ(count(u"SELECT COUNT(*) FROM tarn.towary WHERE rodzaj = 'G'"_s), 600);
        EXPECT_EQ(count(u"SELECT COUNT(*) FROM tarn.kontrah"_s), 1200);
        EXPECT_EQ(count(u"SELECT COUNT(*) - COUNT(DISTINCT nazwa) FROM tarn.towary"_s), 0);
    }
}

TEST(DemoBakerySizesTest, OverlappingCountersAreRefusedWithNothingWritten) {
    test_support::TempRoot root;
    // Every product counter at 1: finished goods and raw materials would share indexes.
    store::exec(u"INSERT INTO tarn.numery (kontr, wyrob, surowiec, opakowanie, polprodukt, towar, rok) "
                               "VALUES (1, 1, 1, 1, 1, 1, '2026')"_s);
    DemoOptions o;
    o.size = DemoSize::Small;
    o.dataTras = kDay;
    // The fill must throw DbError rather than write with the preset counters.
    EXPECT_THROW(demo::fillDemoBakery(o), store::DbError);
    // No demo table gained a row.
    for (const QString& t : demo::demoTables())
        EXPECT_EQ(count(u"SELECT COUNT(*) FROM tarn.\"%1\""_s.arg(t)), 0) << t.toStdString();
    // No configuration row was added either.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM tarn.konfig"_s), 0);
    // The preset counter row is left as it was.
    EXPECT_EQ(count(u"SELECT wyrob FROM tarn.numery"_s), 1);
}

// Size names are accepted in either case. An unknown name makes the function return false.
TEST(DemoSizeTest, Names) {
    DemoSize s = DemoSize::Small;
    EXPECT_TRUE(demo::demoSizeFromName(u"MEDIUM"_s, &s));
    EXPECT_EQ(s, DemoSize::Medium);
    EXPECT_TRUE(demo::demoSizeFromName(u"large"_s, &s));
    EXPECT_EQ(s, DemoSize::Large);
    EXPECT_FALSE(demo::demoSizeFromName(u"huge"_s, &s));
}

// The exit code and both captured output streams of one tool run.
struct ToolRun {
    int code;
    QString out, err;
};

// Starts the tool at the path in ROGALDB_EXE and waits up to 120000 ms. A crash or abnormal end is
// reported as code -1.
ToolRun rogaldb(const QStringList& args) {
    QProcess p;
    p.start(QStringLiteral(ROGALDB_EXE), args);
    EXPECT_TRUE(p.waitForFinished(120000));
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

TEST(RogaldbDemoTest, RegistersTheCompanyFillsItsDatabaseAndRefusesASecondFill) {
    test_support::TempRoot root(false);
    store::Db::shutdown();  // the program works on the root on its own
    const QString dir = root.root();
    // The first run registers the company "demo" and fills it with seed 3, small size, year 2026.
    // It must exit with 0.
    const ToolRun first = rogaldb({u"--root"_s, dir, u"demo"_s, u"demo"_s,
                               u"--seed"_s, u"3"_s, u"--size"_s,
                               u"small"_s, u"--year"_s, u"2026"_s});
    ASSERT_EQ(first.code, 0) << first.err.toStdString();
    // The same company under "DEMO" already has a filled database, so the run must exit with 1 and
    // print the refusal text on stderr.
    const ToolRun again = rogaldb({u"--root"_s, dir, u"demo"_s, u"DEMO"_s,
                               u"--size"_s, u"small"_s, u"--year"_s,
                               u"2026"_s});
    EXPECT_EQ(again.code, 1);
    EXPECT_TRUE(again.err.contains(u"nie jest pusta"_s)) << again.err.toStdString();
    // An unknown size must give exit code 2, distinct from the refusal's 1.
    const ToolRun bad = rogaldb({u"--root"_s, dir, u"demo"_s, u"DEMO"_s,
                             u"--size"_s, u"huge"_s});
    EXPECT_EQ(bad.code, 2);

    // A new user's first start: the demo company is offered, F8 logs the administrator in, and
    // the start-up sequence takes the demo database as it is.
    const base::RunState saved = base::run();
    // Resetting the run state lets the login start from nothing. The saved state is put back at
    // the end of the test.
    base::run() = base::RunState{};
    // Because a company is now registered, this is not a first run, and the only company offered
    // is DEMO, in upper case.
    const shell::LoginStart start = shell::przygotujLogowanie();
    EXPECT_FALSE(start.firstRun);
    EXPECT_EQ(start.firmy, QStringList{u"DEMO"_s});
    // The built-in administrator logs in for year 2026.
    const shell::LoginResult login = shell::zaloguj(u"DEMO"_s, QString::fromLatin1(base::kAdminName),
                                                    QString::fromLatin1(shell::kAdminPassword), 2026, u"C"_s);
    EXPECT_TRUE(login.ok) << login.message.toStdString();
    base::StartupHost host;
    // Every question the start-up sequence asks is answered no.
    host.ask = [](const QString&, const QString&) { return false; };
    shell::UruchomSekwencjeStartowa(host);
    // After start-up the demo data is as filled: 20 rows in kontrah and a single konfig row and
    // numery row.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM tarn.kontrah"_s), 20);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM tarn.konfig"_s), 1);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM tarn.numery"_s), 1);
    EXPECT_EQ(count(u"SELECT trasy FROM tarn.konfig"_s), 1);
    // The run state takes vvat and the working system from the demo configuration.
    EXPECT_EQ(base::run().vvat, 1);
    EXPECT_EQ(base::run().system, base::SystemPracy::Dzien);
    // Puts back the run state saved before the login.
    base::run() = saved;
}

}  // namespace
