// Takings of the own shops: the entry checks, the stock count that opens the printout and the
// warning when the listed rows mix points or dates.
#include "payments_fixture.h"

#include "payments/takings.h"
#include "store/errors.h"

using namespace payments;
using namespace payments_test;
using namespace Qt::StringLiterals;

namespace {

// Point 10001 gets code SKLEP1 and any other point gets HURT2. Name and city carry surrounding
// spaces, so trimming on save can be checked.
class TakingsTest : public PaymentsTest {
protected:
    static Taking entry(const QString& rodzaj, double wartosc, const QDate& d = kDzien, qint64 point = 10001) {
        Taking t;
        t.indeksp = point;
        t.kodp = point == 10001 ? u"SKLEP1"_s : u"HURT2"_s;
        t.nazwap = u" Sklep Pod Lipą "_s;
        t.miastop = u"Warszawa "_s;
        t.rodzaj = rodzaj;
        t.data = d;
        t.wartosc = wartosc;
        return t;
    }
};

// A positive UTARG is refused. 0, and 0.001 alike, fail the value check. Point 0 is refused on
// indeksp. Negative values of the three kinds are accepted and take ids 1, 2 and 3.
TEST_F(TakingsTest, EntryChecks) {
    struct Case {
        Taking t;
        const char* message;  // nullptr: accepted
        const char* field;
    } cases[] = {
        {entry(u"UTARG"_s, 250), kMsgUtargMinus, "wartosc"},
        {entry(u"UTARG"_s, 0), kMsgWartoscTransakcji, "wartosc"},
        {entry(u"DOSTAWA"_s, 0.001), kMsgWartoscTransakcji, "wartosc"},
        {[] {
             Taking t = entry(u"UTARG"_s, -1);
             t.indeksp = 0;
             return t;
         }(),
         kMsgWybierzPunkt, "indeksp"},
        {entry(u"UTARG"_s, -250), nullptr, ""},
        {entry(u"DOSTAWA"_s, -40), nullptr, ""},
        {entry(u"REMANENT"_s, -5), nullptr, ""},
    };
    // Counts accepted entries, so each saved id is checked to be the next one.
    int saved = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message ? c.message : "accepted");
        try {
            const qint64 id = saveTaking(c.t);
            EXPECT_FALSE(c.message);
            EXPECT_EQ(id, ++saved);
        } catch (const store::Refusal& e) {
            ASSERT_TRUE(c.message) << e.message().toStdString();
            EXPECT_EQ(e.message(), QString::fromUtf8(c.message));
            EXPECT_EQ(e.field, QString::fromLatin1(c.field));
        }
    }
    EXPECT_EQ(count(u"utargi"_s), 3);
    EXPECT_EQ(loadTaking(1)->nazwap, u"Sklep Pod Lipą"_s);  // trimmed
    // A change rewrites kind, date and value only.
    Taking t = *loadTaking(1);
    t.rodzaj = u"DOSTAWA"_s;
    t.wartosc = 300;
    t.indeksp = 10002;
    saveTaking(t);
    EXPECT_EQ(loadTaking(1)->rodzaj, u"DOSTAWA"_s);
    EXPECT_EQ(loadTaking(1)->indeksp, 10001);
    deleteTaking(1);
    EXPECT_FALSE(loadTaking(1));
}

// A stock count is found only on its exact date and point. All four rows mix in the other point's
// entry from before the count, so a warning is given. Filtering on "sklep" leaves three rows of
// 10001 and no warning. The date range -12 to 0 then keeps the delivery and the takings.
TEST_F(TakingsTest, StockCountAndRowsThatWouldBeMixedIn) {
    saveTaking(entry(u"REMANENT"_s, 1000, kDzien.addDays(-30)));
    saveTaking(entry(u"DOSTAWA"_s, 600, kDzien.addDays(-10)));
    saveTaking(entry(u"UTARG"_s, -700, kDzien.addDays(-5)));
    saveTaking(entry(u"UTARG"_s, -80, kDzien.addDays(-40), 10002));
    EXPECT_EQ(stockCountOn(10001, kDzien.addDays(-30)), 1000);
    EXPECT_FALSE(stockCountOn(10001, kDzien.addDays(-29)));
    EXPECT_FALSE(stockCountOn(10002, kDzien.addDays(-30)));

    TakingsFilter f;
    EXPECT_EQ(takingsRows(f).size(), 4u);
    EXPECT_FALSE(mixedRowsWarning(takingsRows(f), 10001, kDzien.addDays(-30)).isEmpty());
    f.kod = u"sklep"_s;
    EXPECT_EQ(takingsRows(f).size(), 3u);
    EXPECT_TRUE(mixedRowsWarning(takingsRows(f), 10001, kDzien.addDays(-30)).isEmpty());
    f.od = kDzien.addDays(-12);
    f.do_ = kDzien;
    EXPECT_EQ(takingsRows(f).size(), 2u);
    // Newest first.
    EXPECT_EQ(takingsRows(f).front().rodzaj, u"UTARG"_s);
}

}  // namespace
