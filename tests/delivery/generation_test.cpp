// The morning run: standing orders into the day's notes, one per contractor and route (or
// course), in one transaction; a second run for the same day is found and never doubles silently.
#include "delivery/generation.h"
#include "delivery/notes.h"
#include "delivery_fixture.h"
#include "orders/standing_orders.h"
#include "store/connection.h"

#include <QSqlQuery>

using namespace delivery;
using namespace delivery_test;
using namespace Qt::StringLiterals;

namespace {

// Fixture for the generation tests. Routes are switched on, and one standing-order table,
// "zamowienia", is filled so that a single run meets every case: merged courses, a course without
// a route, a raw material, a missing contractor and a row that is not accepted. In each addOrder
// call the first array holds the quantities of courses 1 to 6 and the second holds the route of
// each course.
class GenerationTest : public DeliveryTest {
protected:
    void SetUp() override {
        DeliveryTest::SetUp();
        // Routes in use means the route of a course decides its group. A course whose route is 0
        // makes no note at all.
        setKonfig("trasy", 1);
        // The trailing 5 is this contractor's discount: note 100 carries rabat 5, and its prices
        // are 5 % below the base price.
        addContractor(10001, u"RAB"_s, u"Sklep z rabatem"_s, 5);
        addContractor(10002, u"SPEC"_s, u"Sklep z cenami"_s);
        addContractor(10003, u"PAR"_s, u"Sklep na paragon"_s);
        addProduct({u"20001"_s, u"CHL"_s, u"Chleb"_s, 1.2345, u"5"_s});
        // The trailing 12 multiplies the ordered quantity, so 3 rolls ordered become a line of 36.
        addProduct({u"20002"_s, u"BUL"_s, u"Bułka"_s, 0.40, u"8"_s, u"G"_s, u"NIE"_s, 0, 12});
        addProduct({u"30001"_s, u"MAK"_s, u"Mąka"_s, 1.50, u"5"_s, u"S"_s});
        // The special price has four decimals, so the test can check that generation rounds it to
        // 1.234.
        addSpecialPrice(10002, u"20001"_s, 1.2344);
        addOwnCode(10002, u"20001"_s, u"CH-7"_s);
        const QString t = u"zamowienia"_s;
        // Courses 1 and 2 of the discount shop both on route 4; its course 3 has no route.
        addOrder(t, 10001, u"20001"_s, {2, 3, 1, 0, 0, 0}, {4, 4, 0, 0, 0, 0});
        addOrder(t, 10001, u"20002"_s, {3, 0, 0, 0, 0, 0}, {4, 4, 0, 0, 0, 0});
        addOrder(t, 10001, u"30001"_s, {9, 0, 0, 0, 0, 0}, {4, 4, 0, 0, 0, 0});  // a raw material: no line
        // Course 1 is on route 5 and course 6 is on route 6, so this contractor gets two notes,
        // {10002, 5} and {10002, 6}.
        addOrder(t, 10002, u"20001"_s, {1, 0, 0, 0, 0, 4}, {5, 0, 0, 0, 0, 6});
        // The rows of 10003 carry the extra values "T" and "PA". Its note, 103, ends up with
        // status "P" instead of the "F" of the others.
        addOrder(t, 10003, u"20002"_s, {1, 0, 0, 0, 0, 0}, {5, 0, 0, 0, 0, 0}, u"T"_s, u"PA"_s);
        addOrder(t, 10003, u"20001"_s, {0, 2, 0, 0, 0, 0}, {5, 0, 0, 0, 0, 0}, u"T"_s, u"PA"_s);  // no route
        addOrder(t, 99999, u"20001"_s, {1, 0, 0, 0, 0, 0}, {5, 0, 0, 0, 0, 0});  // contractor gone
        // The empty accept value keeps this row out while onlyAccepted is true. The filter test
        // later admits it by clearing that flag.
        addOrder(t, 10004, u"20001"_s, {1, 0, 0, 0, 0, 0}, {5, 0, 0, 0, 0, 0}, u""_s);  // not accepted
        // The contractor is added after its order row, so the row is left out only because it is
        // not accepted, not because the contractor is missing.
        addContractor(10004, u"NIEAKC"_s, u"Sklep bez akceptu"_s);
    }

    static GenerationRequest request() {
        return {kDzien, *orders::orderSetOfTable(u"zamowienia"_s), std::nullopt, std::nullopt, true,
                NoteSettings::read().trasy, 0};
    }
    // Returns (nr_kontr, trasa) for every stored note in note-number order, which is also the
    // order of generation.
    static std::vector<std::pair<qint64, int>> notesMade() {
        std::vector<std::pair<qint64, int>> out;
        QSqlQuery q = store::exec(u"SELECT nr_kontr, trasa FROM tarn.dok_dowod ORDER BY numer"_s);
        while (q.next()) out.emplace_back(q.value(0).toLongLong(), q.value(1).toInt());
        return out;
    }
};

TEST_F(GenerationTest, OneNotePerContractorAndRouteWithLinesPricedByTheOrderRule) {
    // Starting the counter at 100 makes the numbers drawn visible: four notes take 100 to 103 and
    // leave 104 as the next number.
    setCounter("dowod", 100);
    std::vector<int> steps;
    // The callback encodes each (done, total) as done*10+total. Four groups give 14, 24, 34, 44,
    // so it reports once per group. Returning true lets the run go on.
    const GenerationResult r = generateNotes(request(), ExistingNotes::Refuse, [&](int done, int total) {
        steps.push_back(done * 10 + total);
        return true;
    });
    EXPECT_EQ(r.notes, (std::vector<qint64>{100, 101, 102, 103}));
    EXPECT_EQ(counter("dowod"), 104);
    EXPECT_EQ(steps, (std::vector<int>{14, 24, 34, 44}));
    // 99999 has standing orders but no contractor row. It is reported, not generated, and does not
    // stop the run.
    EXPECT_EQ(r.missingContractors, std::vector<qint64>{99999});
    // Four groups: 10001 on route 4 (courses 1 and 2 merged), 10002 on routes 5 and 6, and 10003
    // on route 5. 10004 is not accepted, and the routeless course 2 of 10003 makes nothing.
    EXPECT_EQ(notesMade(), (std::vector<std::pair<qint64, int>>{{10001, 4}, {10002, 5}, {10002, 6}, {10003, 5}}));

    // The discount shop: product 20001 twice (courses 1 and 2 on route 4), the rolls x 12.
    const Note a = *loadNote(100);
    ASSERT_EQ(a.lines.size(), 3u);
    EXPECT_EQ(a.lines[0].nrWyrobu, u"20001"_s);
    EXPECT_EQ(a.lines[1].nrWyrobu, u"20001"_s);
    EXPECT_DOUBLE_EQ(a.lines[0].ilosc, 2);
    EXPECT_DOUBLE_EQ(a.lines[1].ilosc, 3);
    EXPECT_DOUBLE_EQ(a.lines[0].cenaN, 1.17325);  // R(3)(1.2345) = 1.235 less 5 %
    EXPECT_DOUBLE_EQ(a.lines[0].wrtN, 2.34);      // billed at 1.17
    // Generated lines get no ordinal; typed lines are numbered from 1.
    EXPECT_FALSE(a.lines[0].lp);
    EXPECT_DOUBLE_EQ(a.lines[2].ilosc, 36);
    EXPECT_DOUBLE_EQ(a.lines[2].zwrot, 0);
    EXPECT_EQ(a.header.status, u"F"_s);
    EXPECT_EQ(a.header.data, kDzien);
    EXPECT_DOUBLE_EQ(a.header.rabat, 5);
    // Both bread lines are billed at 1.17: 2 × 1.17 = 2.34 and 3 × 1.17 = 3.51.
    EXPECT_NEAR(a.header.totals.nt05, 2.34 + 3.51, 1e-9);
    EXPECT_NEAR(a.header.totals.vat5, 0.29, 1e-9);  // Zaokraglij(5.85 x 0.05) = 0.2925 -> 0.29
    EXPECT_NEAR(a.header.totals.nt07, 13.68, 1e-9);  // 36 x 0.38 (0.40 less 5 %)
    EXPECT_NEAR(a.header.totals.vat7, 0.96, 1e-9);   // vvat 0: the bucket of the 8 % code at 7 %
    // Special price 1.2344 -> 1.234 and the contractor's own code.
    const Note b = *loadNote(101);
    ASSERT_EQ(b.lines.size(), 1u);
    // 10002 has no discount, so its special price applies, rounded to three decimals.
    EXPECT_DOUBLE_EQ(b.lines[0].cenaN, 1.234);
    EXPECT_EQ(b.lines[0].tkod, u"CH-7"_s);
    EXPECT_EQ(loadHeader(103)->status, u"P"_s);
    // The store's consistency check finds no violation after the run.
    EXPECT_TRUE(check().clean());
}

TEST_F(GenerationTest, WithoutRoutesEachCourseIsANoteOnRouteOne) {
    // Set before request(), so the request carries trasy 0.
    setKonfig("trasy", 0);
    GenerationRequest r = request();
    r.kontrahent = 10001;
    const GenerationResult g = generateNotes(r, ExistingNotes::Refuse);
    // Without routes the grouping is by course, and every note goes on route 1. Courses 1, 2 and 3
    // of 10001 each carry a quantity, so there are three notes.
    EXPECT_EQ(notesMade(), (std::vector<std::pair<qint64, int>>{{10001, 1}, {10001, 1}, {10001, 1}}));
    // Course 1 has bread 2 and rolls 3. The flour in course 1 is still left out.
    EXPECT_EQ(loadNote(g.notes[0])->lines.size(), 2u);  // course 1: bread and rolls
    EXPECT_EQ(loadNote(g.notes[2])->lines.size(), 1u);  // course 3 counts without a route
}

TEST_F(GenerationTest, FiltersChooseRouteContractorAndAcceptance) {
    GenerationRequest r = request();
    // Only the groups on route 5 remain: 10002 course 1 and 10003. The route-6 note of 10002 and
    // the route-4 note of 10001 are not made.
    r.trasa = 5;
    generateNotes(r, ExistingNotes::Refuse);
    EXPECT_EQ(notesMade(), (std::vector<std::pair<qint64, int>>{{10002, 5}, {10003, 5}}));
    // Both tables are cleared so that the next Refuse run finds no existing notes for the day.
    store::exec(u"DELETE FROM tarn.dok_dowod"_s);
    store::exec(u"DELETE FROM tarn.poz_dowod"_s);
    // With the accept filter off, the row of 10004 with an empty accept value counts, and 10004
    // gets a note.
    r.onlyAccepted = false;
    generateNotes(r, ExistingNotes::Refuse);
    EXPECT_EQ(count(u"tarn.dok_dowod"_s, u"nr_kontr = 10004"_s), 1);
    // A contractor filter of 0 is refused with store::Refusal; it does not mean "all contractors".
    // The fields not named keep their defaults.
    EXPECT_THROW(generateNotes({.data = kDzien, .orderSet = request().orderSet, .kontrahent = 0},
                               ExistingNotes::Refuse),
                 store::Refusal);
}

TEST_F(GenerationTest, ASecondRunIsFoundFirstAndDoesWhatItIsTold) {
    // Before any run, nothing is found for the day.
    EXPECT_TRUE(notesAlreadyMade(request()).empty());
    generateNotes(request(), ExistingNotes::Refuse);
    // The counter after the first run, i.e. the number the next note would take.
    const qint64 next = counter("dowod");
    const std::vector<ExistingGroup> existing = notesAlreadyMade(request());
    ASSERT_EQ(existing.size(), 4u);
    // Existing groups come back in the order they were generated. The first is 10001 on route 4,
    // holding note 1, because the counter starts at 1 in this fixture.
    EXPECT_EQ(existing[0].group, (GenerationGroup{10001, 4, 0}));
    EXPECT_EQ(existing[0].notes, std::vector<qint64>{1});

    try {
        generateNotes(request(), ExistingNotes::Refuse);
        FAIL() << "doubled silently";
    } catch (const store::Refusal& e) {
        EXPECT_EQ(e.message(), QString::fromUtf8(kMsgNieUtworzono));
    }
    EXPECT_EQ(counter("dowod"), next);
    EXPECT_EQ(count(u"tarn.dok_dowod"_s), 4);

    // One group lost its note: only it is made again, the others are reported as left out.
    deleteNote(2);
    // OnlyMissing remakes just the group without a note, under the next counter number. The three
    // groups that still have notes come back in leftOut.
    const GenerationResult missing = generateNotes(request(), ExistingNotes::OnlyMissing);
    EXPECT_EQ(missing.notes, std::vector<qint64>{next});
    EXPECT_EQ(missing.leftOut.size(), 3u);
    EXPECT_EQ(loadHeader(next)->nrKontr, 10002);

    // MakeAgain ignores the existing notes and writes a full second set, so there are 4 + 4 stored
    // notes.
    const GenerationResult again = generateNotes(request(), ExistingNotes::MakeAgain);
    EXPECT_EQ(again.notes.size(), 4u);
    EXPECT_EQ(count(u"tarn.dok_dowod"_s), 8);
}

TEST_F(GenerationTest, AFailureOrAStopMakesNothingAndLeavesTheCounter) {
    // A counter of 50 lets the trigger below target the third note by its number, 52.
    setCounter("dowod", 50);
    // The callback returns false once done reaches 3, so the run stops during the third group. The
    // stop is a Refusal, and the two notes already written are rolled back with the counter.
    EXPECT_THROW(generateNotes(request(), ExistingNotes::Refuse, [](int done, int) { return done < 3; }),
                 store::Refusal);
    EXPECT_EQ(count(u"tarn.dok_dowod"_s), 0);
    EXPECT_EQ(count(u"tarn.poz_dowod"_s), 0);
    EXPECT_EQ(counter("dowod"), 50);

    // The trigger aborts the insert of note 52, the third note of the run. The resulting DbError
    // must undo notes 50 and 51 and the numbers drawn for them.
    store::exec(u"CREATE TRIGGER tarn.fail_gen BEFORE INSERT ON dok_dowod WHEN NEW.numer = 52 "
                "BEGIN SELECT RAISE(ABORT, 'awaria dysku'); END"_s);
    EXPECT_THROW(generateNotes(request(), ExistingNotes::Refuse), store::DbError);
    EXPECT_EQ(count(u"tarn.dok_dowod"_s), 0);
    EXPECT_EQ(count(u"tarn.poz_dowod"_s), 0);
    EXPECT_EQ(counter("dowod"), 50);
    EXPECT_TRUE(check().clean());
}

}  // namespace
