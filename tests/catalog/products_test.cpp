// Products in the store: the index drawn from each kind's counter (inside the save), the
// editors' refusals, what a save stores and what it leaves alone, the shop prices of own shops,
// the material price from a recipe and the update of recipe lines from a raw material; the code
// another product has asked about, deletion refused while other data names the product, names and
// codes in Polish order.
#include "catalog/pkwiu.h"
#include "catalog/products.h"
#include "catalog_fixture.h"
#include "base/helpers.h"
#include "store/connection.h"

#include <QSqlQuery>

using namespace Qt::StringLiterals;

using namespace catalog;
using catalog_test::CatalogTest;

namespace {

// Fixture for the product functions. filled builds on newProduct, which proposes the next index of
// the kind's counter without moving it.
class ProductsTest : public CatalogTest {
protected:
    // A new product of the kind with the fields every editor requires filled in.
    static Product filled(QChar kind) {
        Product p = newProduct(kind);
        p.set(u"tkod"_s, u"K1"_s);
        p.set(u"nazwa"_s, u"Mąka żytnia"_s);
        p.set(u"gr_pod"_s, u"5"_s);
        p.set(u"jm"_s, u"kg"_s);
        p.set(u"cena_sp"_s, 2.5);
        return p;
    }
};

// For every kind, with its counter at 7, the proposal is "00007" in five digits, and only the save
// moves the counter to 8. The stored row has the kind as rodzaj, gatunek 0 and stock 0. Its zwrot
// is null unless the kind is 'G'. The product is deleted at the end so the next kind can take
// 00007 again.
TEST_F(ProductsTest, EachKindDrawsFromItsCounterOnlyWhenSaved) {
    struct Case {
        char kind;
        const char* counter;
    };
    for (const Case& c : {Case{'G', "wyrob"}, Case{'P', "polprodukt"}, Case{'S', "surowiec"}, Case{'O', "opakowanie"},
                          Case{'T', "towar"}}) {
        SCOPED_TRACE(c.kind);
        setCounter(c.counter, 7);
        Product p = filled(QLatin1Char(c.kind));
        EXPECT_EQ(p.text(u"indeks"_s), u"00007"_s);
        EXPECT_EQ(counter(c.counter), 7);  // proposing moves nothing
        EXPECT_EQ(saveProduct(p), u"00007"_s);
        EXPECT_EQ(counter(c.counter), 8);
        const std::optional<Product> stored = readProduct(u"00007"_s);
        ASSERT_TRUE(stored);
        EXPECT_EQ(stored->text(u"rodzaj"_s), QString(QLatin1Char(c.kind)));
        EXPECT_EQ(stored->number(u"gatunek"_s), 0);
        EXPECT_DOUBLE_EQ(stored->value(u"stan"_s).toDouble(), 0.0);
        EXPECT_EQ(stored->value(u"zwrot"_s).isNull(), c.kind != 'G');
        deleteProduct(u"00007"_s);
    }
}

// Another workstation deleted the product while its editor was open and a new product may have
// taken its row key: the change is refused and no other product is overwritten.
TEST_F(ProductsTest, ChangeOfAProductDeletedMeanwhileIsRefusedAndOverwritesNoOtherRow) {
    // A raw material is saved as 30001 and read back as an open editor would hold it.
    setCounter("surowiec", 30001);
    Product first = filled(QLatin1Char('S'));
    ASSERT_EQ(saveProduct(first), u"30001"_s);
    Product edited = *readProduct(u"30001"_s);
    deleteProduct(u"30001"_s);  // another workstation
    // The new row 30002 takes the same id_w, so the row key of the edited copy now names another
    // product, whose name must stay as it is.
    store::exec(u"INSERT INTO tarn.towary (id_w, indeks, nazwa, rodzaj) VALUES (:r, '30002', 'Drożdże', 'S')"_s,
                {{u":r"_s, edited.rowKey}});  // takes the freed row key
    edited.set(u"nazwa"_s, u"Zmieniona"_s);
    try {
        saveProduct(edited);
        FAIL() << "saved";
    } catch (const store::Refusal& r) {
        EXPECT_EQ(r.message(), QString::fromUtf8(kMsgPozycjaUsunieta));
    }
    EXPECT_EQ(readProduct(u"30002"_s)->text(u"nazwa"_s), u"Drożdże"_s);
    EXPECT_FALSE(readProduct(u"30001"_s).has_value());
}

// The fixture's raw-material counter stands at 30001, so that is the proposal; without a save,
// neither the counter nor the table changes.
TEST_F(ProductsTest, CancelledNewProductLeavesCounterAndTable) {
    const Product p = filled(QLatin1Char('S'));
    EXPECT_EQ(p.text(u"indeks"_s), u"30001"_s);
    // The editor is cancelled: nothing was written.
    EXPECT_EQ(counter("surowiec"), 30001);
    EXPECT_EQ(count(u"towary"_s), 0);
}

// Two places refuse a taken index. newProduct refuses when the counter points at an index another
// kind already holds (here a finished good). saveProduct refuses when the proposal was taken after
// it was made. Either way the counter stays, and the count of 2 is just the two added products.
TEST_F(ProductsTest, IndexTakenByAnyKindIsRefusedOnF4AndOnSave) {
    // The raw-material counter points at an index a finished good already holds.
    addProduct({{u"indeks"_s, u"30001"_s}, {u"rodzaj"_s, u"G"_s}});
    try {
        newProduct(QLatin1Char('S'));
        FAIL() << "the taken index must be refused";
    } catch (const store::Refusal& r) {
        EXPECT_EQ(r.message(), QString::fromUtf8(kMsgNumeracja));
    }
    // Taken between F4 and F6 (a product typed in elsewhere): refused at save, nothing stored.
    setCounter("surowiec", 30002);
    Product p = filled(QLatin1Char('S'));
    addProduct({{u"indeks"_s, u"30002"_s}, {u"rodzaj"_s, u"T"_s}});
    // The 'T' product took 30002 after the proposal while the counter still points at it, so the
    // save is refused.
    EXPECT_THROW(saveProduct(p), store::Refusal);
    EXPECT_EQ(counter("surowiec"), 30002);
    EXPECT_EQ(count(u"towary"_s), 2);
}

// Both proposals are 40001. The save of the second moves the counter past it, so the later save of
// the first draws again: it gets 40002, writes it back into the product and leaves the counter at
// 40003.
TEST_F(ProductsTest, SaveDrawsAgainWhenAnotherWorkstationUsedTheProposedIndex) {
    Product first = filled(QLatin1Char('O'));
    Product second = filled(QLatin1Char('O'));
    EXPECT_EQ(first.text(u"indeks"_s), second.text(u"indeks"_s));
    EXPECT_EQ(saveProduct(second), u"40001"_s);
    EXPECT_EQ(saveProduct(first), u"40002"_s);
    EXPECT_EQ(first.text(u"indeks"_s), u"40002"_s);
    EXPECT_EQ(counter("opakowanie"), 40003);
}

// 100000 would need six digits, more than the five of an index, so newProduct refuses it;
// formatIndeks pads with zeros, so 42 gives "00042".
TEST_F(ProductsTest, CounterBeyondFiveDigitsIsRefused) {
    setCounter("towar", 100000);
    EXPECT_THROW(newProduct(QLatin1Char('T')), store::Refusal);
    EXPECT_EQ(formatIndeks(42), u"00042"_s);
}

// Each case spoils a filled product and expects the save to be refused with the message, the field
// to focus and the title. Where several fields are spoiled, the first check in the editor's order
// wins: code before name, VAT rate before price. The unit is checked only after the editor's own
// checks, so an empty unit together with a zero price reports the price. A name of spaces counts
// as empty.
TEST_F(ProductsTest, EditorRefusalsInTheirOrder) {
    struct Case {
        char kind;
        QVariantMap change;
        const char* message;
        const char* field;
        const char* title;
    };
    const QString empty;
    const Case cases[] = {
        // TForm6: code, name, VAT rate, selling price.
        {'G', {{"tkod", empty}, {"nazwa", empty}}, "Pole skrót towaru - musi być wypełnione !!!", "tkod", ""},
        {'G', {{"nazwa", u"  "_s}}, "Pole nazwa towaru - musi być wypełnione !!!", "nazwa", ""},
        {'G', {{"gr_pod", empty}, {"cena_sp", 0.0}}, "Brak wprowadzonej grupy podatkowej !!! - Uzupełnij dane !!!", "gr_pod",
         "Błąd !!!"},
        {'G', {{"cena_sp", 0.0}}, "Brak wprowadzonej ceny sprzedaży !!! - Uzupełnij dane !!!", "cena_sp", "Błąd !!!"},
        // TForma92: code, name (and the VAT rate, which no product may lack).
        {'P', {{"tkod", empty}}, "Pole skrót towaru - musi być wypełnione !!!", "tkod", ""},
        {'P', {{"nazwa", empty}}, "Pole nazwa towaru - musi być wypełnione !!!", "nazwa", ""},
        {'P', {{"gr_pod", empty}}, "Brak wprowadzonej grupy podatkowej !!! - Uzupełnij dane !!!", "gr_pod", "Błąd !!!"},
        // TForm85: its own words; no selling price needed.
        {'S', {{"tkod", empty}, {"gr_pod", empty}}, "Pole skrót - musi być wypełnione !!!", "tkod", ""},
        {'O', {{"nazwa", empty}}, "Pole nazwa - musi być wypełnione !!!", "nazwa", ""},
        {'T', {{"gr_pod", empty}}, "Brak wprowadzonej grupy podatkowej !!! - Uzupełnij dane !!!", "gr_pod", "Błąd !!!"},
        // Widths of the catalogue are never exceeded.
        {'S', {{"nazwa", QString(51, QLatin1Char('x'))}}, "Pole: nazwa towaru - może mieć najwyżej 50 znaków !!!", "nazwa", ""},
        {'G', {{"cena_sp", 12345678.0}}, "Pole: cena sprzedaży - wartość 12345678.0000 jest za duża !!!", "cena_sp", ""},
        // Every kind needs its unit, after the checks of its own editor.
        {'G', {{"jm", u" "_s}}, "Pole J.M. (jednostka miary) - musi być wypełnione !!!", "jm", ""},
        {'G', {{"jm", empty}, {"cena_sp", 0.0}}, "Brak wprowadzonej ceny sprzedaży !!! - Uzupełnij dane !!!", "cena_sp",
         "Błąd !!!"},
        {'P', {{"jm", empty}}, "Pole J.M. (jednostka miary) - musi być wypełnione !!!", "jm", ""},
        {'S', {{"jm", empty}}, "Pole J.M. (jednostka miary) - musi być wypełnione !!!", "jm", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << " " << c.message);
        Product p = filled(QLatin1Char(c.kind));
        // Applies the case's changes over the filled product.
        for (auto it = c.change.cbegin(); it != c.change.cend(); ++it) p.set(it.key(), it.value());
        try {
            saveProduct(p);
            ADD_FAILURE() << "saved";
        } catch (const store::Refusal& r) {
            EXPECT_EQ(r.message(), QString::fromUtf8(c.message));
            EXPECT_EQ(r.field, QString::fromLatin1(c.field));
            EXPECT_EQ(r.title, QString::fromUtf8(c.title));
        }
    }
    // No refused save wrote a row or moved the finished-good counter from 20001.
    EXPECT_EQ(count(u"towary"_s), 0);
    EXPECT_EQ(counter("wyrob"), 20001);
    // A raw material needs no selling price.
    Product s = filled(QLatin1Char('S'));
    s.set(u"cena_sp"_s, 0.0);
    EXPECT_NO_THROW(saveProduct(s));
}

// An empty alternative unit takes the unit itself, and a zero unit factor becomes 1.
TEST_F(ProductsTest, SaveFillsAlternativeUnitAndFactorAndLeavesStockAlone) {
    Product p = filled(QLatin1Char('S'));
    p.set(u"jm_z"_s, QString());
    p.set(u"ile_jm"_s, 0.0);
    const QString indeks = saveProduct(p);
    Product stored = *readProduct(indeks);
    EXPECT_EQ(stored.text(u"jm_z"_s), u"kg"_s);
    EXPECT_DOUBLE_EQ(stored.value(u"ile_jm"_s).toDouble(), 1.0);

    // A document moves the stock while the editor is open: saving the editor keeps that stock.
    store::exec(u"UPDATE tarn.towary SET stan = 125.5, ean = '5901234567890123456789012' WHERE indeks = :i"_s,
                {{u":i"_s, indeks}});
    // This copy was read before the update and still holds stock 0 and no ean, yet the save must
    // leave the stored values alone.
    stored.set(u"nazwa"_s, u"Mąka żytnia typ 720"_s);
    saveProduct(stored);
    const Product again = *readProduct(indeks);
    // Stock and the 25-character ean stay as the update left them, and the single row shows that
    // the save changed the product rather than adding one.
    EXPECT_DOUBLE_EQ(again.value(u"stan"_s).toDouble(), 125.5);
    EXPECT_EQ(again.text(u"ean"_s), u"5901234567890123456789012"_s);  // over its width, left by an import
    EXPECT_EQ(again.text(u"nazwa"_s), u"Mąka żytnia typ 720"_s);
    EXPECT_EQ(count(u"towary"_s), 1);
}

// A new product takes stany from the configuration setting "stany": NIE until the setting is TAK.
TEST_F(ProductsTest, NewProductTakesStockControlFromConfiguration) {
    EXPECT_EQ(newProduct(QLatin1Char('G')).text(u"stany"_s), u"NIE"_s);
    setKonfig("stany", u"TAK"_s);
    EXPECT_EQ(newProduct(QLatin1Char('G')).text(u"stany"_s), u"TAK"_s);
}

// Three contractors, only 10002 with wlasny 1, and two older special prices of 10001. One of them
// is for 20001, the index a finished good saved here takes; the other is for another product.
class ShopPricesTest : public ProductsTest {
protected:
    void SetUp() override {
        ProductsTest::SetUp();
        for (const auto& [numer, wlasny] : {std::pair{10001, 0}, std::pair{10002, 1}, std::pair{10003, 0}})
            store::exec(u"INSERT INTO tarn.kontrah (numer, kkod, wlasny) VALUES (:n, :k, :w)"_s,
                        {{u":n"_s, numer}, {u":k"_s, u"K%1"_s.arg(numer)},
                         {u":w"_s, wlasny}});
        // An older special price of the first shop, and one of another product.
        store::exec(u"INSERT INTO tarn.cennikspec (nr_kontrah, nr_towaru, cena) VALUES "
                                   "(10001, '20001', 1.11), (10001, '20999', 7.77)"_s);
    }
    // Lists every special price as "contractor/product/price" in order, so a whole table is
    // compared at once.
    static QString prices() {
        QString s;
        QSqlQuery q = store::exec(u"SELECT nr_kontrah, nr_towaru, cena FROM tarn.cennikspec "
                                                 "ORDER BY nr_kontrah, nr_towaru"_s);
        while (q.next()) s += u"%1/%2/%3 "_s.arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString());
        return s.trimmed();
    }
};

// The price goes to 10001 and 10003, the contractors with wlasny 0, and replaces 10001's 1.11; the
// return value 2 is that count, and the price of 20999 is left.
TEST_F(ShopPricesTest, AssignReplacesThePriceOfEveryOwnShop) {
    EXPECT_EQ(assignShopPrice(u"20001"_s, 2.5), 2);
    EXPECT_EQ(prices(), u"10001/20001/2.5 10001/20999/7.77 10003/20001/2.5"_s);
}

TEST_F(ShopPricesTest, SaveWithSamePricesAssignsInTheSameTransaction) {
    Product p = filled(QLatin1Char('G'));
    p.set(u"cena_ns"_s, 3.25);
    // With the second argument true, the saved shop net price 3.25 is assigned to the same
    // contractors.
    saveProduct(p, true);
    EXPECT_EQ(prices(), u"10001/20001/3.25 10001/20999/7.77 10003/20001/3.25"_s);
}

// Each account setting is set to its own name in upper case, so the result shows which setting
// each kind reads; a semi-product gets none, and a finished good gets only tks.
TEST_F(ProductsTest, DefaultAccountsPerKind) {
    base::Konfig k;
    for (const char* c : {"swg", "sm", "zm", "so", "zo", "st", "zt"}) k.set(QString::fromLatin1(c), QString::fromLatin1(c).toUpper());
    struct Case {
        char kind;
        const char* tks;
        const char* tkz;
    };
    for (const Case& c : {Case{'G', "SWG", ""}, Case{'S', "SM", "ZM"}, Case{'O', "SO", "ZO"}, Case{'T', "ST", "ZT"},
                          Case{'P', "", ""}}) {
        const Accounts a = defaultAccounts(QLatin1Char(c.kind), k);
        EXPECT_EQ(a.tks, QString::fromLatin1(c.tks)) << c.kind;
        EXPECT_EQ(a.tkz, QString::fromLatin1(c.tkz)) << c.kind;
    }
}

// A priced raw material, semi-product and finished good, recipe 1 with wskaznik 10, and recipe 2
// with wskaznik 0 for the refusals.
class RecipeTest : public ProductsTest {
protected:
    void SetUp() override {
        ProductsTest::SetUp();
        addProduct({{u"indeks"_s, u"30001"_s}, {u"rodzaj"_s, u"S"_s},
                    {u"cena_zak"_s, 2.0}});
        addProduct({{u"indeks"_s, u"50001"_s}, {u"rodzaj"_s, u"P"_s},
                    {u"cena_zak"_s, 0.5}});
        addProduct({{u"indeks"_s, u"20001"_s}, {u"rodzaj"_s, u"G"_s},
                    {u"cena_zak"_s, 100.0}});
        store::exec(u"INSERT INTO tarn.receptury (numer, nazwa, wskaznik) VALUES (1, 'Chleb', 10), (2, 'Pusta', 0)"_s);
        // A dough line (by the piece count), a per-piece semi-product line (per 100 pieces), a line
        // of a finished good and a line of a product that is gone: the last two are not costed.
        addLine(1, "30001", 5, 1.5, true, 0);
        addLine(1, "50001", 20, 1, false, 100);
        addLine(1, "20001", 1, 1, true, 0);
        addLine(1, "39999", 1, 1, true, 0);
    }
    // In the material price, a line with sumuj set is divided by the recipe's wskaznik, and the
    // others by their own ile_dod. For example 5 × 1.5 / 10 × 2.00 = 1.5 and 20 × 1 / 100 × 0.50 =
    // 0.1.
    static void addLine(int rec, const char* sur, double iloscTmp, double ileJm, bool sumuj, double ileDod,
                        const char* table = "poz_rec") {
        // Dough ingredients (poz_rec_c) have no ile_dod.
        const bool dough = QLatin1String(table) == QLatin1String("poz_rec_c");
        QVariantMap params{{u":r"_s, rec}, {u":s"_s, QString::fromLatin1(sur)},
                           {u":t"_s, iloscTmp}, {u":j"_s, ileJm}, {u":u"_s, sumuj ? 1 : 0}};
        // poz_rec_c gets neither the ile_dod column nor its parameter.
        if (!dough) params.insert(u":d"_s, ileDod);
        store::exec(u"INSERT INTO tarn.%1 (nr_rec, nr_sur, ilosc_tmp, ile_jm, sumuj%2) VALUES (:r, :s, :t, :j, :u%3)"_s
                        .arg(QLatin1String(table), dough ? QString() : u", ile_dod"_s,
                             dough ? QString() : u", :d"_s),
                    params);
    }
    // Returns the refusal text of materialPrice, or an empty string when the recipe is priced.
    static QString refusal(qint64 rec, bool finished) {
        try {
            materialPrice(rec, finished);
        } catch (const store::Refusal& r) {
            return r.message();
        }
        return {};
    }
};

TEST_F(RecipeTest, MaterialPriceOfFinishedGoodAndSemiProduct) {
    // Finished good: 5 * 1.5 / 10 * 2.00 + 20 * 1 / 100 * 0.50 = 1.5 + 0.1.
    EXPECT_DOUBLE_EQ(materialPrice(1, true), 1.6);
    // Semi-product: no unit factor: 5 / 10 * 2.00 + 20 / 100 * 0.50 = 1.0 + 0.1.
    EXPECT_DOUBLE_EQ(materialPrice(1, false), 1.1);
}

// Recipes 0 and 77 do not exist; recipe 2 exists, but its wskaznik of 0 is refused for both kinds
// before any division.
TEST_F(RecipeTest, MaterialPriceRefusals) {
    EXPECT_EQ(refusal(0, true), QString::fromUtf8(kMsgBrakReceptury));
    EXPECT_EQ(refusal(77, true), QString::fromUtf8(kMsgBrakReceptury));  // the recipe is gone
    EXPECT_EQ(refusal(2, true), QString::fromUtf8(kMsgBrakKesow));
    EXPECT_EQ(refusal(2, false), QString::fromUtf8(kMsgBrakKesow));
    // A per-piece line without the number of pieces it is for would divide by zero.
    addLine(1, "30001", 3, 1, false, 0);
    EXPECT_TRUE(refusal(1, true).contains(u"30001"_s));
}

// Three recipe lines name 30001: the fixture's line and the added one in poz_rec, and the dough
// line of recipe 5. Each takes the product's name and units.
TEST_F(RecipeTest, UpdateRecipesCopiesTheMaterialAndRoundsWithZaokraglij) {
    addLine(1, "30001", 1.005, 1, true, 0);
    addLine(5, "30001", 2, 1, true, 0, "poz_rec_c");
    Product p = *readProduct(u"30001"_s);
    p.set(u"nazwa"_s, u"Mąka pszenna"_s);
    p.set(u"jm"_s, u"kg"_s);
    p.set(u"jm_z"_s, QString());  // stored as the unit itself
    p.set(u"ile_jm"_s, 1.0);
    p.set(u"zaokragl"_s, 2);
    EXPECT_EQ(updateRecipesFromMaterial(p), 3);
    QSqlQuery q = store::exec(u"SELECT nazw_sur, jm_p, jm_z, ilosc FROM tarn.poz_rec WHERE nr_sur = '30001' "
                                             "ORDER BY id_w"_s);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), u"Mąka pszenna"_s);
    EXPECT_EQ(q.value(1).toString(), u"kg"_s);
    EXPECT_EQ(q.value(2).toString(), u"kg"_s);
    EXPECT_DOUBLE_EQ(q.value(3).toDouble(), 5.0);
    ASSERT_TRUE(q.next());
    // 1.005 rounds up with Zaokraglij; the text rounding would have given 1.00.
    EXPECT_DOUBLE_EQ(q.value(3).toDouble(), 1.01);
    // The two-decimal text rounding of the price arithmetic gives 1.00 for the same value, which
    // is why the 1.01 above shows that Zaokraglij was used.
    EXPECT_DOUBLE_EQ(base::roundText2(1.005), 1.00);
    EXPECT_EQ(store::scalar(u"SELECT nazw_sur FROM tarn.poz_rec_c WHERE nr_rec = 5"_s).toString(),
              u"Mąka pszenna"_s);
    // The three poz_rec lines of other products (50001, 20001, 39999) are not touched.
    EXPECT_EQ(store::scalar(u"SELECT COUNT(*) FROM tarn.poz_rec WHERE nazw_sur IS NULL"_s).toInt(), 3);
}

// A kind and a chooser mode give the kinds listed; 'W' lists all five kinds in both modes.
TEST_F(ProductsTest, KindsShownAndTheListOrder) {
    struct Case {
        char kind;
        int mode;
        const char* shown;
    };
    // A raw-material chooser of a delivery note lists packaging too; the purchase chooser does not.
    for (const Case& c : {Case{'S', 0, "S"}, Case{'S', 2, "SO"}, Case{'S', 5, "S"}, Case{'G', 3, "GO"}, Case{'O', 8, "O"},
                          Case{'W', 0, "GPSOT"}, Case{'W', 15, "GPSOT"}})
        EXPECT_EQ(kindsShown(QLatin1Char(c.kind), c.mode), QString::fromLatin1(c.shown)) << c.kind << c.mode;

    addProduct({{u"indeks"_s, u"30002"_s}, {u"rodzaj"_s, u"S"_s},
                {u"tkod"_s, u"A"_s}, {u"nazwa"_s, u"Cukier"_s}});
    addProduct({{u"indeks"_s, u"30001"_s}, {u"rodzaj"_s, u"S"_s},
                {u"tkod"_s, u"C"_s}, {u"nazwa"_s, u"Bułka tarta"_s}});
    addProduct({{u"indeks"_s, u"40001"_s}, {u"rodzaj"_s, u"O"_s},
                {u"tkod"_s, u"B"_s}, {u"nazwa"_s, u"Skrzynka"_s}});
    const auto listed = [](int mode, int order) {
        const ListQuery lq = productListQuery(QLatin1Char('S'), mode, order);
        QSqlQuery q = store::exec(lq.sql, lq.params);
        QStringList out;
        while (q.next()) out << q.value(u"indeks"_s).toString();
        return out.join(QLatin1Char(' '));
    };
    // Order 1 sorts by index, 2 by code (A, B, C) and 3 by name (Bułka tarta, Cukier, Skrzynka);
    // mode 2 brings packaging 40001 in.
    EXPECT_EQ(listed(0, 1), u"30001 30002"_s);
    EXPECT_EQ(listed(0, 2), u"30002 30001"_s);
    EXPECT_EQ(listed(2, 2), u"30002 40001 30001"_s);
    EXPECT_EQ(listed(2, 3), u"30001 30002 40001"_s);
    // productListOrder gives 3, the order by name.
    EXPECT_EQ(productListOrder(), 3);
}

// The duplicate "Pieczywo" comes once, the empty and blank values not at all, and Ć sorts after C
// and Ś after S.
TEST_F(ProductsTest, CategoriesAreTheDistinctNonEmptyValuesInPolishOrder) {
    int i = 1;
    for (const char* k : {"Pieczywo", "", "Ciasta", "Pieczywo", " ", "Świąteczne", "Ćwiartki", "Słodkie"})
        addProduct({{u"indeks"_s, u"2000%1"_s.arg(i++)}, {u"rodzaj"_s, u"G"_s},
                    {u"lokacja"_s, QString::fromUtf8(k)}});
    EXPECT_EQ(categories(), (QStringList{u"Ciasta"_s, u"Ćwiartki"_s, u"Pieczywo"_s,
                                         u"Słodkie"_s, u"Świąteczne"_s}));
}

// In Polish order Ł follows L and Ś follows S, and the lower-case "łój" sorts among capitals, so
// case does not split the order.
TEST_F(ProductsTest, ListsAndTheExtractOrderNamesAndCodesInPolishOrder) {
    const struct {
        const char* indeks;
        const char* tkod;
        const char* nazwa;
    } rows[] = {{"30001", "WODA", "Woda"}, {"30002", "ŚMIET", "Śmietanka"}, {"30003", "MLEKO", "Mleko"},
                {"30004", "MĄKA", "Mąka"}, {"30005", "ŁÓJ", "łój"},            {"30006", "LEN", "Len"}};
    for (const auto& r : rows)
        addProduct({{u"indeks"_s, QString::fromLatin1(r.indeks)}, {u"rodzaj"_s, u"S"_s},
                    {u"tkod"_s, QString::fromUtf8(r.tkod)}, {u"nazwa"_s, QString::fromUtf8(r.nazwa)}});
    const auto listed = [](int order) {
        const ListQuery lq = productListQuery(QLatin1Char('S'), 0, order);
        QSqlQuery q = store::exec(lq.sql, lq.params);
        QStringList out;
        while (q.next()) out << q.value(u"indeks"_s).toString();
        return out.join(QLatin1Char(' '));
    };
    EXPECT_EQ(listed(3), u"30006 30005 30004 30003 30002 30001"_s);  // Len łój Mąka Mleko Śmietanka Woda
    EXPECT_EQ(listed(2), u"30006 30005 30004 30003 30002 30001"_s);  // LEN ŁÓJ MĄKA MLEKO ŚMIET WODA
}

TEST_F(ProductsTest, ACodeAnotherProductHasIsAskedAboutNamingThatProduct) {
    addProduct({{u"indeks"_s, u"20001"_s}, {u"rodzaj"_s, u"G"_s},
                {u"tkod"_s, u"KAJZ"_s}, {u"nazwa"_s, u"Kajzerka"_s}});
    setCounter("wyrob", 20002);
    Product p = filled(QLatin1Char('G'));
    // Surrounding spaces and case are ignored, so " kajz " meets the KAJZ of 20001.
    p.set(u"tkod"_s, u" kajz "_s);
    const std::vector<Doubt> doubts = productDoubts(p);
    // One doubt names the other product with its kind, name, code and index, and points at tkod
    // for the focus.
    ASSERT_EQ(doubts.size(), 1u);
    EXPECT_EQ(doubts[0].text, u"Taki kod już istnieje - wyrób gotowy „Kajzerka” (kod KAJZ, indeks 20001).\n"
                                             "Zapisać mimo to?"_s);
    EXPECT_EQ(doubts[0].field, u"tkod"_s);
    // Answered yes: both keep the code.
    EXPECT_EQ(saveProduct(p), u"20002"_s);
    // A product changed under its own code is not asked about; another code is not either.
    Product own = *readProduct(u"20001"_s);
    // The doubt does not stop the save, so 20002 now also holds KAJZ. A product is not asked about
    // its own code: 20001 raises a doubt only while 20002 holds KAJZ.
    EXPECT_EQ(productDoubts(own).size(), 1u);  // 20002 has it now
    store::exec(u"UPDATE tarn.towary SET tkod = 'KAJZ2' WHERE indeks = '20002'"_s);
    EXPECT_TRUE(productDoubts(own).empty());
    p.set(u"tkod"_s, u"ROG"_s);
    // A code that no other product has raises no doubt.
    EXPECT_TRUE(productDoubts(p).empty());
}

TEST_F(ProductsTest, DeletionIsRefusedWhileOtherDataNamesTheProduct) {
    // Adds the finished good with zero stock, so only the row inserted for each case can block its
    // deletion.
    const auto product = [] {
        addProduct({{u"indeks"_s, u"20001"_s}, {u"rodzaj"_s, u"G"_s},
                    {u"tkod"_s, u"KAJZ"_s}, {u"nazwa"_s, u"Kajzerka"_s},
                    {u"stan"_s, 0.0}});
    };
    const QString i = u"20001"_s;
    // Each table that names the product, with the words the refusal uses for it.
    const struct {
        const char* table;
        QVariantMap row;
        const char* words;
    } uses[] = {
        {"historia", {{"id", 1}, {"indeks", i}}, "kartoteka magazynowa"},
        {"poz_dowod", {{"nr_dowodu", 1}, {"nr_wyrobu", i}}, "dowody dostawy"},
        {"poz_fakt", {{"nr_fa", 1}, {"nr_towar", i}}, "faktury VAT"},
        {"poz_zak", {{"pozycja_r", 1}, {"indeks", i}}, "dokumenty zakupu"},
        {"poz_ww", {{"numer_d", 1}, {"indeks_w", i}}, "wydania wewnętrzne"},
        {"poz_prd", {{"nr_dok", 1}, {"indeks", i}}, "zlecenia produkcyjne"},
        {"poz_prr", {{"nr_dok", 1}, {"indeks", i}}, "protokoły rozbieżności"},
        {"poz_inw", {{"id_inw", 1}, {"indeks", i}}, "inwentaryzacje"},
        {"opakowania", {{"idkontr", 1}, {"idopak", i}, {"bz", 0.0}}, "rozliczenia opakowań"},
        {"poz_rec", {{"nr_rec", 1}, {"nr_sur", i}}, "receptury"},
        {"poz_rec_c", {{"nr_rec", 1}, {"nr_sur", i}}, "receptury ciast"},
        {"cennikspec", {{"nr_kontrah", 1}, {"nr_towaru", i}, {"cena", 1.2}}, "ceny specjalne"},
        {"zamowienia", {{"nr_kontrah", 1}, {"nr_towaru", i}}, "zamówienia stałe TYGODNIOWE"},
        {"zamow_week", {{"nr_kontrah", 1}, {"nr_towaru", i}}, "zamówienia stałe WEEKEND`OWE"},
        {"zamowienia6", {{"nr_kontrah", 1}, {"nr_towaru", i}}, "zamówienia stałe Sobota"},
    };
    product();
    // Each use alone blocks the deletion with a count of 1, and its rows are removed afterwards so
    // the next case tests only its own table.
    for (const auto& u : uses) {
        SCOPED_TRACE(u.table);
        insertRow(QString::fromLatin1(u.table), u.row);
        try {
            deleteProduct(i);
            ADD_FAILURE() << "deleted";
        } catch (const store::Refusal& r) {
            EXPECT_EQ(r.message(), u"Nie można usunąć: wyrób gotowy „Kajzerka” (kod KAJZ, indeks 20001) - "
                                                  "występuje w danych: %1 (1) !!!"_s
                                       .arg(QString::fromUtf8(u.words)));
        }
        EXPECT_EQ(count(u"towary"_s), 1);
        store::exec(u"DELETE FROM tarn.%1"_s.arg(QString::fromLatin1(u.table)));
    }
    // Stock left on the product, and several uses at once, each with its number of rows.
    store::exec(u"UPDATE tarn.towary SET stan = 3"_s);
    // With stock 3, 26 standing orders and 22 special prices, the refusal lists all three with
    // their row counts, stock first.
    for (int k = 1; k <= 26; ++k) insertRow(u"zamowienia"_s, {{"nr_kontrah", k}, {"nr_towaru", i}});
    for (int k = 1; k <= 22; ++k) insertRow(u"cennikspec"_s, {{"nr_kontrah", k}, {"nr_towaru", i}});
    try {
        deleteProduct(i);
        ADD_FAILURE() << "deleted";
    } catch (const store::Refusal& r) {
        EXPECT_TRUE(r.message().endsWith(u"występuje w danych: stan magazynowy różny od zera (1), "
                                                        "ceny specjalne (22), zamówienia stałe TYGODNIOWE (26) !!!"_s))
            << r.message().toStdString();
    }
    // Nothing names it: it goes, with the contractors' codes of it and its costs, and nothing else.
    store::exec(u"DELETE FROM tarn.zamowienia"_s);
    store::exec(u"DELETE FROM tarn.cennikspec"_s);
    store::exec(u"UPDATE tarn.towary SET stan = 0"_s);
    // The contractor codes and cost rows of this product go with it; the code of 20002 stays,
    // which leaves one kontrtow row.
    insertRow(u"kontrtow"_s, {{"kkod", 1}, {"tkod", i}, {"n_tkod", "X1"}});
    insertRow(u"kontrtow"_s, {{"kkod", 1}, {"tkod", "20002"}, {"n_tkod", "X2"}});
    insertRow(u"kalkkp"_s, {{"id_towaru", i}, {"indeks", "K1"}, {"wartosc", 5.0}});
    deleteProduct(i);
    EXPECT_FALSE(productExists(i));
    EXPECT_EQ(count(u"kontrtow"_s), 1);
    EXPECT_EQ(count(u"kalkkp"_s), 0);
}

TEST_F(ProductsTest, PkwiuChecksAndDuplicates) {
    struct Case {
        PkwiuRow row;
        const char* message;
    };
    // Each empty field is refused by name, and a symbol of spaces counts as empty.
    const Case cases[] = {
        {{0, u" "_s, u"5"_s, u"Pieczywo"_s}, "Pole: Symbol PKWiU - musi być wypełnione !!!"},
        {{0, u"10.71.11"_s, QString(), u"Pieczywo"_s}, "Pole: Stawka VAT - musi być wypełnione !!!"},
        {{0, u"10.71.11"_s, u"5"_s, QString()}, "Pole: Opis - musi być wypełnione !!!"},
    };
    for (const Case& c : cases) {
        try {
            savePkwiu(c.row);
            ADD_FAILURE() << c.message;
        } catch (const store::Refusal& r) {
            EXPECT_EQ(r.message(), QString::fromUtf8(c.message));
        }
    }
    const qint64 id = savePkwiu({0, u"10.71.11"_s, u"5"_s, u"Pieczywo świeże"_s});
    try {
        // A second row with the same symbol is refused whatever its rate and description.
        savePkwiu({0, u"10.71.11"_s, u"8"_s, u"Inny"_s});
        ADD_FAILURE() << "duplicate saved";
    } catch (const store::Refusal& r) {
        EXPECT_EQ(r.message(), QString::fromUtf8(kMsgPkwiuExists));
    }
    // A change keeps the symbol and may change the rest.
    savePkwiu({id, u"ignored"_s, u"8"_s, u"Pieczywo"_s});
    const PkwiuRow r = *readPkwiu(id);
    EXPECT_EQ(r.pkwiu, u"10.71.11"_s);
    EXPECT_EQ(r.vat, u"8"_s);
    EXPECT_EQ(count(u"pkwiu"_s), 1);

    // A symbol that a product carries stays; one that none carries goes.
    addProduct({{u"indeks"_s, u"20001"_s}, {u"rodzaj"_s, u"G"_s},
                {u"sww"_s, u"10.71.11"_s}});
    addProduct({{u"indeks"_s, u"20002"_s}, {u"rodzaj"_s, u"G"_s},
                {u"sww"_s, u"10.71.11"_s}});
    // Two products carry the symbol, so the deletion is refused with a count of 2 and the
    // description as changed above.
    try {
        deletePkwiu(id);
        ADD_FAILURE() << "deleted";
    } catch (const store::Refusal& e) {
        EXPECT_EQ(e.message(), u"Nie można usunąć: symbol PKWiU 10.71.11 „Pieczywo” - występuje w danych: "
                                              "kartoteka asortymentu (2) !!!"_s);
    }
    EXPECT_EQ(count(u"pkwiu"_s), 1);
    // Once no product carries 10.71.11, its row can be deleted.
    store::exec(u"UPDATE tarn.towary SET sww = '10.71.12'"_s);
    deletePkwiu(id);
    EXPECT_EQ(count(u"pkwiu"_s), 0);
}

}  // namespace
