// Special prices: the price rule (a discount and a special price never combined, the special
// price rounded to 3 places half away from zero), storing a price (a product already priced is
// replaced, not doubled), the net from a gross price, copying a list to memory and pasting it
// (the list replaced whole, in one transaction), and the price-list printout line by line.
#include "catalog/special_prices.h"
#include "catalog_fixture.h"
#include "print/printing.h"
#include "base/run_state.h"
#include "store/connection.h"
#include "support/printout.h"

#include <optional>

using namespace Qt::StringLiterals;

using catalog_test::CatalogTest;

namespace {

// ---- the price rule ------------------------------------------------------------------------

struct RuleCase {
    // The catalogue price the rule starts from.
    double base;
    // A discount in percent; the case with 5 expects base minus base times 5 / 100, and values of
    // zero or below count as no discount.
    double rabat;
    // The contractor's special price; nullopt means none, while 0.0 is a real price.
    std::optional<double> special;
    double expected;
    // Printed with a failing check, so a failure names its case.
    const char* why;
};

// The rule in isolation: a positive discount always applies and skips the special price, otherwise
// a special price replaces the base rounded to 3 places, as in 2.3456 giving 2.346.
TEST(PriceRuleTest, DiscountOrSpecialPriceNeverBoth) {
    const RuleCase cases[] = {
        {2.00, 0, std::nullopt, 2.00, "no discount, no special price: the base price"},
        {2.00, 0, 1.2345, 1.235, "special price R(3): 1.2345 lies below the half in binary, the nudge lifts it"},
        {2.00, 0, 1.2344, 1.234, "special price R(3) down"},
        {2.00, 0, 2.3456, 2.346, "special price R(3)"},
        {2.00, 0, 1.0005, 1.001, "the nudge of R(3)"},
        {2.00, 0, 1.5, 1.5, "a special price above or below the base replaces it"},
        {2.00, 0, 0.0, 0.0, "a special price of zero is a price"},
        {2.00, 10, 1.2345, 1.80, "a discount wins and the special price is ignored"},
        {1.2345, 5, std::nullopt, 1.2345 - 1.2345 * 5 / 100, "the discounted price is not rounded"},
        {2.00, -5, 1.5, 1.5, "a negative discount is no discount"},
    };
    // Each case runs even after an earlier one fails, because EXPECT does not stop the loop.
    for (const RuleCase& c : cases)
        EXPECT_DOUBLE_EQ(catalog::contractorPrice(c.base, c.rabat, c.special), c.expected) << c.why;
}

// Six products across kinds G, S and T, all with gr_pod 5, and three contractors, none of them
// with a special price yet.
class SpecialPricesTest : public CatalogTest {
protected:
    void SetUp() override {
        CatalogTest::SetUp();
        const struct {
            const char *indeks, *rodzaj, *tkod, *nazwa;
            double cena;
        } products[] = {{"20001", "G", "KAJZ", "Bułka kajzerka 50 g", 0.45},
                        {"20002", "G", "CHZYT", "Chleb żytni na zakwasie 0,8 kg", 5.40},
                        {"20003", "G", "PACR", "Pączek z różą 80 g", 1.85},
                        {"20004", "G", "STRMAK", "Strucla z makiem zawijana z bakaliami i lukrem 0,5 kg", 9.8},
                        {"30001", "S", "MP750", "Mąka pszenna typ 750", 2.31},
                        {"60001", "T", "MLEKO", "Mleko 3,2% 1 l", 3.625}};
        for (const auto& p : products)
            addProduct({{u"indeks"_s, QString::fromLatin1(p.indeks)},
                        {u"rodzaj"_s, QString::fromLatin1(p.rodzaj)},
                        {u"tkod"_s, QString::fromLatin1(p.tkod)},
                        {u"nazwa"_s, QString::fromUtf8(p.nazwa)},
                        {u"gr_pod"_s, u"5"_s},
                        {u"cena_sp"_s, p.cena}});
        addContractor(10001, "SKJAG", "Sklep Spożywczy „Jagódka”", "Anna Nowak");
        addContractor(10002, "DLWRZ", "Delikatesy „Wrzos”", "P.H.U. Kamińska s.c.");
        addContractor(10003, "HTPOD", "Hotel „Pod Lipami”", "");
    }
    static void addContractor(qint64 numer, const char* kkod, const char* n1, const char* n2) {
        test_support::addContractor(numer, QString::fromLatin1(kkod), QString::fromUtf8(n1),
                                    {{u"nazwa2"_s, QString::fromUtf8(n2)}});
    }
    // Inserts straight into cennikspec without saveSpecialPrice, so it can leave duplicate pairs
    // like older data and skips every check the save makes.
    static void addPrice(qint64 k, const char* indeks, double cena) {
        store::exec(u"INSERT INTO tarn.cennikspec (nr_kontrah, nr_towaru, cena) VALUES (:k, :i, :c)"_s,
                    {{u":k"_s, k}, {u":i"_s, QString::fromLatin1(indeks)}, {u":c"_s, cena}});
    }
    // The contractor's list as "indeks=cena" in index order.
    static QStringList listOf(qint64 k) {
        // QString::number drops trailing zeros, so a stored 1.70 is listed as "1.7" while 0.415
        // keeps its three places.
        QStringList out;
        QSqlQuery q = store::exec(u"SELECT nr_towaru, cena FROM tarn.cennikspec WHERE nr_kontrah = :k "
                                                 "ORDER BY nr_towaru"_s,
                                  {{u":k"_s, k}});
        while (q.next()) out << q.value(0).toString() + QLatin1Char('=') + QString::number(q.value(1).toDouble());
        return out;
    }
    // Returns the message of a store::Refusal, or an empty string when f finishes; any other
    // exception passes through.
    static QString refusal(const std::function<void()>& f) {
        try {
            f();
        } catch (const store::Refusal& r) {
            return r.message();
        }
        return {};
    }
};

TEST_F(SpecialPricesTest, PriceRuleReadsTheContractorsList) {
    // 10001's 1.2345 comes back rounded to 1.235; 10002's 0.40 is its own.
    addPrice(10001, "20001", 1.2345);
    addPrice(10002, "20001", 0.40);
    // The contractor's own price, rounded; another contractor's price is not his.
    EXPECT_DOUBLE_EQ(catalog::contractorPrice(10001, u"20001"_s, 0.45, 0), 1.235);
    EXPECT_DOUBLE_EQ(catalog::contractorPrice(10002, u"20001"_s, 0.45, 0), 0.40);
    // 10003 has no list, and 10001 has nothing for 20002, so both get the base price.
    EXPECT_DOUBLE_EQ(catalog::contractorPrice(10003, u"20001"_s, 0.45, 0), 0.45);
    EXPECT_DOUBLE_EQ(catalog::contractorPrice(10001, u"20002"_s, 5.40, 0), 5.40);
    // With a discount the list is not used at all.
    EXPECT_DOUBLE_EQ(catalog::contractorPrice(10001, u"20001"_s, 0.50, 10), 0.45);
    // The invoice takes the special price as stored.
    EXPECT_DOUBLE_EQ(catalog::specialPrice(10001, u"20001"_s).value_or(-1), 1.2345);
    EXPECT_FALSE(catalog::specialPrice(10003, u"20001"_s).has_value());
    // Older data with two rows for the pair: the last entered counts.
    addPrice(10001, "20001", 0.39);
    EXPECT_DOUBLE_EQ(catalog::contractorPrice(10001, u"20001"_s, 0.45, 0), 0.39);
}

TEST_F(SpecialPricesTest, SavingReplacesThePriceOfAProductAlreadyOnTheList) {
    catalog::saveSpecialPrice(10001, u"20001"_s, 0.41);
    catalog::saveSpecialPrice(10001, u"20003"_s, 1.70);
    catalog::saveSpecialPrice(10001, u"20001"_s, 0.415);  // added again: changed, not doubled
    EXPECT_EQ(listOf(10001), (QStringList{u"20001=0.415"_s, u"20003=1.7"_s}));
    // The raw insert leaves 20003 twice; the save that follows must remove both rows and leave a
    // single 1.65.
    addPrice(10001, "20003", 1.60);  // a duplicate left by older data goes with the next save
    catalog::saveSpecialPrice(10001, u"20003"_s, 1.65);
    EXPECT_EQ(listOf(10001), (QStringList{u"20001=0.415"_s, u"20003=1.65"_s}));

    // An unknown product, contractor 0, a negative price and 1e7 are each refused, and the check
    // just after shows none of them wrote anything.
    EXPECT_FALSE(refusal([] { catalog::saveSpecialPrice(10001, u"99999"_s, 1); }).isEmpty());
    EXPECT_FALSE(refusal([] { catalog::saveSpecialPrice(0, u"20001"_s, 1); }).isEmpty());
    EXPECT_FALSE(refusal([] { catalog::saveSpecialPrice(10001, u"20001"_s, -0.01); }).isEmpty());
    EXPECT_FALSE(refusal([] { catalog::saveSpecialPrice(10001, u"20001"_s, 1e7); }).isEmpty());
    EXPECT_EQ(listOf(10001), (QStringList{u"20001=0.415"_s, u"20003=1.65"_s}));

    catalog::deleteSpecialPrice(10001, u"20001"_s);
    EXPECT_EQ(listOf(10001), QStringList{u"20003=1.65"_s});
}

// Traced: 1.08 at 8 gives 1.0, and 10.0 at 23 gives 8.1300813…, which comes back as 8.1301.
TEST_F(SpecialPricesTest, NetFromGross) {
    EXPECT_DOUBLE_EQ(catalog::netFromGrossPrice(1.08, u"8"_s).value_or(-1), 1.0);
    EXPECT_DOUBLE_EQ(catalog::netFromGrossPrice(10.0, u"23"_s).value_or(-1), 8.1301);
    // The "zw" rate leaves the price as it is, a gross of zero yields nullopt, and a blank rate is
    // refused with kMsgBladStawki.
    EXPECT_DOUBLE_EQ(catalog::netFromGrossPrice(2.5, u"zw"_s).value_or(-1), 2.5);
    EXPECT_FALSE(catalog::netFromGrossPrice(0, u"8"_s).has_value());
    EXPECT_EQ(refusal([] { catalog::netFromGrossPrice(1.08, u"  "_s); }),
              QString::fromUtf8(catalog::kMsgBladStawki));
}

TEST_F(SpecialPricesTest, CopyAndPasteReplaceTheWholeList) {
    // Refused at the start: pasting with nothing copied, and copying 10001's empty list.
    EXPECT_EQ(refusal([] { catalog::pasteSpecialPrices(10002); }), QString::fromUtf8(catalog::kMsgBrakDoWklejenia));
    EXPECT_EQ(refusal([] { catalog::copySpecialPrices(10001); }), QString::fromUtf8(catalog::kMsgBrakDoSkopiowania));

    addPrice(10001, "20001", 0.41);
    addPrice(10001, "20002", 5.10);
    addPrice(10001, "20003", 1.70);
    addPrice(10002, "20002", 4.99);
    addPrice(10002, "30001", 2.00);
    // Both calls return the number of rows handled, here 3 for 10001's list.
    EXPECT_EQ(catalog::copySpecialPrices(10001), 3);
    EXPECT_EQ(catalog::pasteSpecialPrices(10002), 3);
    const QStringList expected{u"20001=0.41"_s, u"20002=5.1"_s, u"20003=1.7"_s};
    // 10002's own 4.99 for 20002 and its 30001 row are both gone, replaced by copies.
    EXPECT_EQ(listOf(10002), expected);  // its own list is gone, none of its prices survive
    EXPECT_EQ(listOf(10001), expected);  // the source is as it was
    // The memory stays until the next copy.
    EXPECT_EQ(catalog::pasteSpecialPrices(10003), 3);
    EXPECT_EQ(listOf(10003), expected);

    // A paste that fails midway leaves the list as it was.
    addPrice(10002, "60001", 3.00);
    const QStringList before = listOf(10002);
    store::exec(u"CREATE TEMP TRIGGER fail_paste BEFORE INSERT ON tarn.cennikspec "
                               "WHEN NEW.nr_towaru = '20003' BEGIN SELECT RAISE(ABORT, 'dysk pełny'); END"_s);
    // The failure surfaces as store::DbError, not a Refusal, and the comparison below shows the
    // deletions before it were undone too.
    EXPECT_THROW(catalog::pasteSpecialPrices(10002), store::DbError);
    // The temporary trigger is dropped so it doesn't stay on the connection and block later
    // inserts of 20003.
    store::exec(u"DROP TRIGGER temp.fail_paste"_s);
    EXPECT_EQ(listOf(10002), before);
}

// ---- the printout ---------------------------------------------------------------------------

class PriceListPrintoutTest : public SpecialPricesTest {
protected:
    // Three prices for 10001, one of them on the S product 30001; the scheme's w values head the
    // first printed line as "<15><0>…".
    void SetUp() override {
        SpecialPricesTest::SetUp();
        addPrice(10001, "20001", 0.415);  // 0.415 is 0.41499... in binary: R(2) with the nudge prints 0.42
        addPrice(10001, "20003", 1.70);
        addPrice(10001, "30001", 2.00);
        scheme.nazwa = u"IGŁOWA - OKI"_s;
        scheme.w = {15, 0, 0, 0, 0, 0};
    }
    // Fills the price-list data for 10001, writes it through the producer to the kind's file, and
    // returns the file's lines.
    QStringList print(catalog::PriceListChoice choice, bool withContractor, const QString& kinds) {
        catalog::PriceListOptions o;
        o.choice = choice;
        o.nrKontrah = 10001;
        o.withContractor = withContractor;
        o.kinds = kinds;
        o.date = QDate(2026, 3, 10);
        catalog::fillPriceList(o);
        const print::PrintJob job{scheme, catalog::kPriceListKind, 1, 1, print::pathOfKind(catalog::kPriceListKind)};
        EXPECT_TRUE(job.path.endsWith(u"cennik.txt"_s));
        catalog::priceListProducer(o)(job);
        return test_support::printedLines(job.path);
    }
    // Keeps only table body lines, dropping the header row, and cuts the five-character index
    // after "| ".
    static QStringList rows(const QStringList& lines) {
        QStringList out;
        for (const QString& l : lines)
            if (l.startsWith(u"| "_s) && !l.startsWith(u"| Indeks"_s)) out << l.mid(2, 5);
        return out;
    }
    print::Scheme scheme;
};

// Prices print to two places, so 3.625 shows as 3.63; 30001 shows its special 2.00 instead of
// 2.31, 20002 its catalogue 5.40, and the long Strucla name is cut to fit the 40-character column.
TEST_F(PriceListPrintoutTest, SpecialPricesWithTheRestMatchLineByLine) {
    const QString border = u"+"_s + QString(90, QLatin1Char('-')) + u"+"_s;
    const QStringList expected{
        u"<15><0><0><0><0><0>C E N N I K  na dzien: 10-03-2026"_s,
        QString(53, QLatin1Char('=')),
        QString(),
        u"Kontrahent: 10001"_s,
        u"            Sklep Spożywczy „Jagódka”"_s,
        u"            Anna Nowak"_s,
        u"            "_s,
        QString(),
        border,
        u"| Indeks |  Kod     | Nazwa wyrobu                             | Cena [jedn] |    Grupa    |"_s,
        border,
        u"| 60001  | MLEKO    | Mleko 3,2% 1 l                           |        3.63 | Towary      |"_s,
        u"| 30001  | MP750    | Mąka pszenna typ 750                     |        2.00 | Surowce     |"_s,
        u"| 20002  | CHZYT    | Chleb żytni na zakwasie 0,8 kg           |        5.40 | W.Gotowe    |"_s,
        u"| 20001  | KAJZ     | Bułka kajzerka 50 g                      |        0.42 | W.Gotowe    |"_s,
        u"| 20003  | PACR     | Pączek z różą 80 g                       |        1.70 | W.Gotowe    |"_s,
        u"| 20004  | STRMAK   | Strucla z makiem zawijana z bakaliami i  |        9.80 | W.Gotowe    |"_s,
        border,
        QString(),
        u"Koniec wydruku !"_s,
    };
    // "GSPOT" takes in every kind, with contractor lines printed.
    const QStringList actual = print(catalog::PriceListChoice::SpecialAndRest, true, u"GSPOT"_s);
    // Runs to the longer list, and value() yields an empty string past the end, so a missing or
    // extra line fails with its number.
    for (qsizetype i = 0; i < std::max(actual.size(), expected.size()); ++i)
        EXPECT_EQ(actual.value(i).toStdString(), expected.value(i).toStdString()) << "line " << i + 1;
}

TEST_F(PriceListPrintoutTest, ChoicesAndKinds) {
    // Only the special prices; each product once.
    EXPECT_EQ(rows(print(catalog::PriceListChoice::SpecialOnly, false, u"GSPOT"_s)),
              (QStringList{u"30001"_s, u"20001"_s, u"20003"_s}));
    // The catalogue alone, at cena_sp: every product, the specially priced ones too.
    const QStringList catalogue = print(catalog::PriceListChoice::CatalogueOnly, false, u"GSPOT"_s);
    // CatalogueOnly lists all six at cena_sp, so 20001 prints 0.45, not its special 0.415.
    EXPECT_EQ(rows(catalogue), (QStringList{u"60001"_s, u"30001"_s, u"20002"_s,
                                            u"20001"_s, u"20003"_s, u"20004"_s}));
    EXPECT_TRUE(catalogue.contains(
        u"| 20001  | KAJZ     | Bułka kajzerka 50 g                      |        0.45 | W.Gotowe    |"_s));
    // Without the contractor option no contractor lines; only the ticked kinds.
    const QStringList finished = print(catalog::PriceListChoice::SpecialAndRest, false, u"G"_s);
    EXPECT_FALSE(finished.join(QLatin1Char('\n')).contains(u"Kontrahent:"_s));
    EXPECT_EQ(rows(finished), (QStringList{u"20002"_s, u"20001"_s, u"20003"_s,
                                           u"20004"_s}));
    // Index 3 is the fourth line, where "Kontrahent:" would begin if the contractor were included.
    EXPECT_EQ(finished.value(3), QString());  // the empty line before the table, right after the heading
}

}  // namespace
