// Entering a new note in memory (typed lines, the price change, fetching the standing order) and
// saving it in one transaction.
#include "delivery/generation.h"
#include "delivery/notes.h"
#include "delivery_fixture.h"
#include "orders/standing_orders.h"
#include "store/connection.h"

using namespace delivery;
using namespace delivery_test;
using namespace Qt::StringLiterals;

namespace {

// Fixture for note entry. 10001 has no discount, a special price 2.3456 on bread and an own code
// for rolls. 10002 has a 10 % discount and also a special price on bread, so the two can be
// compared.
class NoteEntryTest : public DeliveryTest {
protected:
    void SetUp() override {
        DeliveryTest::SetUp();
        addContractor(10001, u"SKLEP1"_s, u"Sklep Pod Lipą"_s);
        addContractor(10002, u"RABAT"_s, u"Sklep z rabatem"_s, 10);
        addProduct({u"20001"_s, u"CHL"_s, u"Chleb zwykły"_s, 2.00, u"5"_s});
        // The trailing 10 is the unit factor used when fetching orders: 2 rolls ordered become 20.
        addProduct({u"20002"_s, u"BUL"_s, u"Bułka"_s, 0.40, u"5"_s, u"G"_s, u"NIE"_s, 0, 10});
        addProduct({u"20003"_s, u"ROG"_s, u"Rogal"_s, 1.10, u"22"_s});
        addSpecialPrice(10001, u"20001"_s, 2.3456);
        addSpecialPrice(10002, u"20001"_s, 1.50);
        addOwnCode(10001, u"20002"_s, u"B-01"_s, u"Bułka sklepowa"_s);
    }

    // The settings are read when entry() is called, so a test sets "kodowanie" or "trasy" before
    // calling it. The contractor must exist, because the optional is dereferenced.
    NoteEntry entry(qint64 k) {
        NoteEntry e(NoteSettings::read());
        e.setContractor(*contractorForNote(k));
        return e;
    }
};

TEST_F(NoteEntryTest, TypedLinesArePricedByTheContractorPriceOnlyWhenRefreshed) {
    NoteEntry e = entry(10001);
    // The three values are the delivered quantity, the returned quantity and whether the price is
    // refreshed from the contractor price.
    e.addLine(*productForNote(u"20001"_s), {10, 0, true});   // special price 2.3456 -> 2.346
    // Without a refresh the line keeps the product's base price, and suma is 4 − 1 = 3.
    e.addLine(*productForNote(u"20003"_s), {4, 1, false});   // the base price stays
    const auto& l = e.note().lines;
    ASSERT_EQ(l.size(), 2u);
    EXPECT_DOUBLE_EQ(l[0].cenaN, 2.346);
    EXPECT_DOUBLE_EQ(l[0].wrtN, 23.5);  // billed at 2.35
    // Ordinals follow the order in which lines are added.
    EXPECT_EQ(l[0].lp, 1);
    EXPECT_DOUBLE_EQ(l[1].cenaN, 1.10);
    EXPECT_DOUBLE_EQ(l[1].suma, 3);
    EXPECT_EQ(l[1].lp, 2);
    // The unit and short name are copied from the product onto the line.
    EXPECT_EQ(l[1].jm, u"szt"_s);
    EXPECT_EQ(l[1].tskrot, u"ROG"_s);

    // The same product again is refused at the pick and at F6.
    try {
        // The check throws store::Refusal with kMsgPozycjaJuzJest when the product is already on
        // the note. addLine applies the same check and leaves the lines unchanged.
        e.checkProductFree(u"20001"_s);
        FAIL() << "a product twice was accepted";
    } catch (const store::Refusal& r) {
        EXPECT_EQ(r.message(), QString::fromUtf8(kMsgPozycjaJuzJest));
    }
    EXPECT_THROW(e.addLine(*productForNote(u"20001"_s), {1, 0, true}), store::Refusal);
    EXPECT_EQ(e.note().lines.size(), 2u);

    // Change: the typed quantity replaces the old one; a refresh takes the contractor price of
    // the product's base price, never of the price already on the line.
    e.changePrice(1, 0.99);
    EXPECT_DOUBLE_EQ(e.note().lines[1].cenaN, 0.99);
    EXPECT_NEAR(e.note().lines[1].wrtN, 2.97, 1e-9);
    // With a refresh the typed price 0.99 is dropped. The line takes the contractor price of the
    // base 1.10, and suma becomes 6 − 2 = 4.
    e.changeLine(1, {6, 2, true});
    EXPECT_DOUBLE_EQ(e.note().lines[1].cenaN, 1.10);
    EXPECT_DOUBLE_EQ(e.note().lines[1].suma, 4);

    // A deleted line's ordinal is not given to the next one.
    e.removeLine(0);
    e.addLine(*productForNote(u"20002"_s), {1, 0, false});
    EXPECT_EQ(e.note().lines.back().lp, 3);
}

TEST_F(NoteEntryTest, DiscountWinsOverTheSpecialPriceAndIsNeverTakenTwice) {
    NoteEntry e = entry(10002);
    e.addLine(*productForNote(u"20001"_s), {1, 0, true});
    // The discount takes 10 % off the base 2.00, and the special price 1.50 is ignored.
    EXPECT_DOUBLE_EQ(e.note().lines[0].cenaN, 1.80);
    // Refreshing starts again from the base price, so the result stays 1.80 rather than 1.62.
    e.changeLine(0, {2, 0, true});
    EXPECT_DOUBLE_EQ(e.note().lines[0].cenaN, 1.80);
}

TEST_F(NoteEntryTest, OwnCodeIsFilledWithKodowanie) {
    // Set before entry() so that NoteEntry reads it. With kodowanie on, addLine fills tkod from
    // the contractor's own code.
    setKonfig("kodowanie", 1);
    NoteEntry e = entry(10001);
    e.addLine(*productForNote(u"20002"_s), {1, 0, false});
    e.addLine(*productForNote(u"20003"_s), {1, 0, false});
    EXPECT_EQ(e.note().lines[0].tkod, u"B-01"_s);
    // 20003 has no own code for 10001, so tkod stays empty.
    EXPECT_EQ(e.note().lines[1].tkod, QString());
}

TEST_F(NoteEntryTest, FetchingTheStandingOrderTakesTheCourseColumnTimesTheUnitFactor) {
    const orders::OrderSet set = *orders::orderSetOfTable(u"zamowienia"_s);
    addOrder(set.table, 10001, u"20001"_s, {5, 7, 0, 0, 0, 0});
    addOrder(set.table, 10001, u"20002"_s, {1, 2, 0, 0, 0, 0});  // ile_jm 10: 2 -> 20
    addOrder(set.table, 10001, u"20003"_s, {3, 0, 0, 0, 0, 0});  // nothing in course 2
    addOrder(set.table, 10001, u"29999"_s, {0, 4, 0, 0, 0, 0});  // no longer in the catalogue
    addOrder(set.table, 10002, u"20003"_s, {0, 9, 0, 0, 0, 0});  // another contractor
    NoteEntry e = entry(10001);
    e.addLine(*productForNote(u"20001"_s), {1, 0, false});       // typed before: left as it is
    // Takes the course-2 column for 10001 only. Bread is already on the note and is reported, not
    // changed. Rolls give 2 × 10 = 20. The rogal has 0 in course 2 and is skipped. 29999 has no
    // product and is listed as missing. The row of 10002 is ignored.
    const OrderFetch f = e.fetchStandingOrder(set, 2);
    EXPECT_EQ(f.added, 1);
    EXPECT_EQ(f.alreadyOnNote, QStringList{u"20001"_s});
    EXPECT_EQ(f.missingProducts, QStringList{u"29999"_s});
    ASSERT_EQ(e.note().lines.size(), 2u);
    const NoteLine& b = e.note().lines[1];
    EXPECT_EQ(b.nrWyrobu, u"20002"_s);
    EXPECT_DOUBLE_EQ(b.ilosc, 20);
    EXPECT_DOUBLE_EQ(b.suma, 20);
    EXPECT_EQ(b.tkod, u"B-01"_s);
    // 20 rolls at the base price 0.40.
    EXPECT_DOUBLE_EQ(b.wrtN, 8.0);
    EXPECT_DOUBLE_EQ(e.note().lines[0].ilosc, 1);
}

TEST_F(NoteEntryTest, SavingDrawsTheNumberAndWritesHeaderLinesAndOrderMarksTogether) {
    const orders::OrderSet set = *orders::orderSetOfTable(u"zamowienia"_s);
    // The empty accept value and the default routes show that saving the note marks these rows
    // itself.
    addOrder(set.table, 10001, u"20001"_s, {5, 0, 0, 0, 0, 0}, {}, u""_s);
    addOrder(set.table, 10001, u"20003"_s, {1, 0, 0, 0, 0, 0}, {}, u""_s);
    setCounter("dowod", 41);
    NoteEntry e = entry(10001);
    // The status is set before fetching so that it is stored on the header.
    e.note().header.status = u"P"_s;
    e.fetchStandingOrder(set, 1);
    Note& n = e.note();
    // The second member is the order set. Passing it makes this a save from a standing order,
    // which also writes the order marks. saveNewNote updates n in place with the number drawn and
    // each line's rowKey.
    const qint64 numer = saveNewNote(n, {kDzien, set});
    EXPECT_EQ(numer, 41);
    EXPECT_EQ(counter("dowod"), 42);
    EXPECT_EQ(n.header.numer, 41);
    for (const NoteLine& l : n.lines) EXPECT_GT(l.rowKey, 0);

    const Note stored = *loadNote(41);
    EXPECT_EQ(stored.header.data, kDzien);
    EXPECT_EQ(stored.header.status, u"P"_s);
    // Routes are not in use and none was given, so trasa is stored as 0.
    EXPECT_EQ(stored.header.trasa, 0);
    EXPECT_FALSE(stored.header.zatwierdz);
    EXPECT_EQ(stored.header.kkod, u"SKLEP1"_s);
    // Course 1 gives 5 loaves at the special price 2.346, billed 2.35.
    EXPECT_NEAR(stored.header.totals.nt05, 11.75, 1e-9);  // 5 x 2.35
    EXPECT_NEAR(stored.header.totals.nt22, 1.10, 1e-9);
    // The VAT is 11.75 × 0.05 = 0.5875 → 0.59 and 1.10 × 0.22 = 0.242 → 0.24.
    EXPECT_NEAR(stored.header.totals.wartosc, 11.75 + 0.59 + 1.10 + 0.24, 1e-9);
    ASSERT_EQ(stored.lines.size(), 2u);
    EXPECT_EQ(stored.lines[0].rowKey, n.lines[0].rowKey);
    // From-order mode: every row of the contractor is marked with the kind and accepted.
    EXPECT_EQ(count(u"tarn.zamowienia"_s, u"nr_kontrah = 10001 AND dd = 'PA' AND akc = 'T'"_s), 2);
    // On failure the violations found are printed one per line.
    EXPECT_TRUE(check().clean()) << check().violations.join(u"\n"_s).toStdString();
}

TEST_F(NoteEntryTest, RoutesInUseRequireARouteAndNothingIsWrittenWithoutOne) {
    setKonfig("trasy", 1);
    NoteEntry e = entry(10001);
    e.addLine(*productForNote(u"20001"_s), {1, 0, false});
    try {
        // Routes are required and header.trasa is still 0. The Refusal names the field "trasa" so
        // the form can put the cursor there.
        saveNewNote(e.note(), {kDzien, std::nullopt});
        FAIL() << "saved without a route";
    } catch (const store::Refusal& r) {
        EXPECT_EQ(r.message(), QString::fromUtf8(kMsgWprowadzTrase));
        EXPECT_EQ(r.field, u"trasa"_s);
    }
    EXPECT_EQ(count(u"tarn.dok_dowod"_s), 0);
    // The fixture's counter starts at 1 and the refused save did not consume a number.
    EXPECT_EQ(counter("dowod"), 1);
    EXPECT_EQ(e.note().header.numer, 0);
    e.note().header.trasa = 4;
    // Route 4 is registered before the retry. The retry then takes number 1, the number the
    // refusal left unused.
    addRoute(4);
    EXPECT_EQ(saveNewNote(e.note(), {kDzien, std::nullopt}), 1);
    EXPECT_EQ(loadHeader(1)->trasa, 4);
}

TEST_F(NoteEntryTest, AFailedSaveLeavesCounterTablesAndTheNoteInMemoryAsTheyWere) {
    NoteEntry e = entry(10001);
    e.addLine(*productForNote(u"20001"_s), {1, 0, false});
    // The lines cannot be written (a trigger stands in for a full disk): the header and the
    // counter drawn before them go back too.
    store::exec(u"CREATE TRIGGER tarn.fail_dd BEFORE INSERT ON poz_dowod WHEN NEW.nr_dowodu = 1 "
                "BEGIN SELECT RAISE(ABORT, 'awaria dysku'); END"_s);
    // The header insert succeeds and the line insert aborts, so the DbError must roll back the
    // header and the counter together.
    EXPECT_THROW(saveNewNote(e.note(), {kDzien, std::nullopt}), store::DbError);
    EXPECT_EQ(counter("dowod"), 1);
    EXPECT_EQ(count(u"tarn.dok_dowod"_s), 0);
    // The in-memory note is reset too, with no number and no row keys, so a later save starts
    // again as a new note.
    EXPECT_EQ(e.note().header.numer, 0);
    EXPECT_EQ(e.note().lines[0].rowKey, 0);
}

}  // namespace
