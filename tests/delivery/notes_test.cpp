// Stored notes: the list with its filters, deleting and changing notes that released no stock,
// the specyfikacja's lines addressed by their row key, and the totals rewritten on closing the
// specyfikacja and by "Napraw".
#include "delivery/generation.h"
#include "delivery/approval.h"
#include "delivery/notes.h"
#include "delivery_fixture.h"
#include "orders/standing_orders.h"
#include "store/connection.h"

using namespace delivery;
using namespace delivery_test;
using namespace Qt::StringLiterals;

namespace {

class NotesTest : public DeliveryTest {
protected:
    void SetUp() override {
        DeliveryTest::SetUp();
        addContractor(10001, u"A%B"_s, u"Sklep procentowy"_s);
        addContractor(10002, u"AXB"_s, u"Sklep iksowy"_s);
        addContractor(10003, u"a_b"_s, u"Sklep podkreślony"_s);
        addContractor(10004, u"AB"_s, u"Sklep krótki"_s);
        addProduct({u"20001"_s, u"CHL%1"_s, u"Chleb zwykły"_s, 2.00});
        addProduct({u"20002"_s, u"BUL"_s, u"Bułka"_s, 0.40});
        addProduct({u"20003"_s, u"ROG"_s, u"Rogal"_s, 1.005, u"22"_s});
    }
    static std::vector<qint64> list(const NoteListFilter& f) { return listedNotes(f, kDzien, 30); }
};

TEST_F(NotesTest, TheListFiltersMatchTheirTextLiterally) {
    const qint64 n1 = saveNote(10001, {{u"20001"_s, 1, 0}});  // A%B
    const qint64 n2 = saveNote(10002, {{u"20002"_s, 1, 0}});  // AXB
    const qint64 n3 = saveNote(10003, {{u"20002"_s, 1, 0}});  // a_b
    const qint64 n4 = saveNote(10004, {{u"20003"_s, 1, 0}});  // AB
    store::exec(u"UPDATE tarn.dok_dowod SET status = 'P', trasa = 7, sygnatura = 55 WHERE numer = :n"_s, {{u":n"_s, n3}});
    store::exec(u"UPDATE tarn.dok_dowod SET wystawiony = 1, data = '2026-02-20' WHERE numer = :n"_s, {{u":n"_s, n4}});
    const qint64 old = saveNote(10004, {{u"20003"_s, 1, 0}});
    store::exec(u"UPDATE tarn.dok_dowod SET data = '2026-01-01' WHERE numer = :n"_s, {{u":n"_s, old}});  // beyond the offset
    const qint64 approved = saveNote(10004, {{u"20003"_s, 1, 0}});
    store::exec(u"UPDATE tarn.dok_dowod SET zatwierdz = 1 WHERE numer = :n"_s, {{u":n"_s, approved}});

    const struct {
        const char* what;
        NoteListFilter filter;
        std::vector<qint64> expected;
    } cases[] = {
        {"every note to approve, newest first", {}, {n4, n3, n2, n1}},
        {"approved mode", {.mode = ListMode::Approved}, {approved}},
        {"% is a character", {.kkod = u"%"_s}, {n1}},
        {"A%B does not match AXB", {.kkod = u"A%B"_s}, {n1}},
        {"_ is a character, letters in any case", {.kkod = u"A_"_s}, {n3}},
        {"a plain text matches inside", {.kkod = u"b"_s}, {n4, n3, n2, n1}},
        {"number", {.numer = n2}, {n2}},
        {"route", {.trasa = 7}, {n3}},
        {"signature", {.sygnatura = 55}, {n3}},
        {"issue date range", {.from = QDate(2026, 2, 15), .to = QDate(2026, 2, 25)}, {n4}},
        {"product code contains %", {.tskrot = u"L%"_s}, {n1}},
        {"invoiced", {.invoiced = InvoicedFilter::Yes}, {n4}},
        {"not invoiced", {.invoiced = InvoicedFilter::No}, {n3, n2, n1}},
        {"receipts", {.typ = TypeFilter::Paragon}, {n3}},
        {"invoices", {.typ = TypeFilter::Faktura}, {n4, n2, n1}},
    };
    for (const auto& c : cases) EXPECT_EQ(list(c.filter), c.expected) << c.what;
    EXPECT_EQ(contractorFilterLabel(u'N'), u"Nazwa kontr.:"_s);
    EXPECT_EQ(kontrahentColumn(u'I'), u"nr_kontr"_s);
    EXPECT_EQ(kontrahentColumn(u'K'), u"kkod"_s);
}

TEST_F(NotesTest, DeletingANoteRemovesItsLinesAndHeaderOnly) {
    const qint64 a = saveNote(10001, {{u"20001"_s, 1, 0}, {u"20002"_s, 2, 0}});
    const qint64 b = saveNote(10002, {{u"20001"_s, 1, 0}});
    deleteNote(a);
    EXPECT_FALSE(loadNote(a));
    EXPECT_EQ(count(u"tarn.poz_dowod"_s, u"nr_dowodu = :n"_s, {{u":n"_s, a}}), 0);
    EXPECT_EQ(loadNote(b)->lines.size(), 1u);
    EXPECT_THROW(deleteNote(a), store::Refusal);
    EXPECT_TRUE(check().clean());
}

TEST_F(NotesTest, HeaderChangeWritesItsFiveColumns) {
    const qint64 n = saveNote(10001, {{u"20001"_s, 1, 0}});
    HeaderChange c = headerChangeOf(n);
    EXPECT_EQ(c.status, u"F"_s);
    c.data = QDate(2026, 3, 5);
    c.trasa = 12;
    c.status = u"Paragon"_s;
    // Before approval the paid amount is not typed: the approval sets it.
    c.wplacono = 1.5;
    try {
        changeHeader(n, c);
        ADD_FAILURE() << "a paid amount typed before approval was taken";
    } catch (const store::Refusal& r) {
        EXPECT_EQ(r.message(), QString::fromUtf8(kMsgWplataPrzedZatwierdzeniem));
        EXPECT_EQ(r.field, u"wplacono"_s);
    }
    EXPECT_DOUBLE_EQ(loadHeader(n)->wplacono, 0);
    c.wplacono = 0;
    changeHeader(n, c);
    NoteHeader h = *loadHeader(n);
    EXPECT_EQ(h.data, QDate(2026, 3, 5));
    EXPECT_EQ(h.trasa, 12);
    EXPECT_EQ(h.status, u"P"_s);
    EXPECT_FALSE(h.zatwierdz);
    // An approved note takes a typed amount.
    ASSERT_EQ(approveNote(inputFrom(proposeApproval(n, kDzien))).outcome, ApprovalOutcome::Approved);
    c = headerChangeOf(n);
    c.wplacono = 1.5;
    changeHeader(n, c);
    h = *loadHeader(n);
    EXPECT_DOUBLE_EQ(h.wplacono, 1.5);
    EXPECT_TRUE(h.zatwierdz);
}

TEST_F(NotesTest, SpecyfikacjaLinesAreAddressedByRowKeyOnANoteHoldingOneProductTwice) {
    addRoute(4);
    setKonfig("trasy", 1);
    addOrder(u"zamowienia"_s, 10001, u"20003"_s, {3, 5, 0, 0, 0, 0}, {4, 4, 0, 0, 0, 0});
    const GenerationResult g = generateNotes({kDzien, *orders::orderSetOfTable(u"zamowienia"_s), std::nullopt,
                                              std::nullopt, true, true, 0},
                                             ExistingNotes::Refuse);
    ASSERT_EQ(g.notes.size(), 1u);
    const qint64 n = g.notes[0];
    const std::vector<NoteLine> before = loadNote(n)->lines;
    ASSERT_EQ(before.size(), 2u);
    ASSERT_EQ(before[0].nrWyrobu, before[1].nrWyrobu);

    // Closing the specyfikacja of a note already on an invoice leaves its totals as invoiced.
    EXPECT_NEAR(loadHeader(n)->totals.nt22, 8.08, 1e-9);
    const double vatAsGenerated = loadHeader(n)->totals.vat22;
    // (the invoiced totals marked so that a re-total would show)
    store::exec(u"UPDATE tarn.dok_dowod SET wystawiony = 1, nr_fa = '5/2026', vat22 = 9.99 WHERE numer = :n"_s, {{u":n"_s, n}});
    EXPECT_DOUBLE_EQ(closeSpecyfikacja(n).vat22, 9.99);
    EXPECT_DOUBLE_EQ(loadHeader(n)->totals.vat22, 9.99);
    store::exec(u"UPDATE tarn.dok_dowod SET wystawiony = 0, nr_fa = NULL, vat22 = :v WHERE numer = :n"_s,
                {{u":n"_s, n}, {u":v"_s, vatAsGenerated}});

    // Closing the specyfikacja gives the generated note the totals of the entry rule.
    EXPECT_NEAR(closeSpecyfikacja(n).vat22, 1.78, 1e-9);  // text rounding of 1.7776

    // The second line changes; the first stays as it was.
    changeSpecyfikacjaLine(n, before[1].rowKey, {8, 1, 1.20, false});
    std::vector<NoteLine> after = loadNote(n)->lines;
    EXPECT_DOUBLE_EQ(after[0].ilosc, 3);
    EXPECT_DOUBLE_EQ(after[1].ilosc, 8);
    EXPECT_DOUBLE_EQ(after[1].suma, 7);
    EXPECT_DOUBLE_EQ(after[1].cenaN, 1.20);
    EXPECT_NEAR(after[1].cenaB, 1.464, 1e-12);  // the specyfikacja keeps the gross price unrounded

    // The product is on the note: another line of it is refused; a new product gets the next lp.
    EXPECT_THROW(addSpecyfikacjaLine(n, u"20003"_s, {1, 0, 1, false}), store::Refusal);
    EXPECT_THROW(addSpecyfikacjaLine(n, QString(), {1, 0, 1, false}), store::Refusal);
    const qint64 rowKey = addSpecyfikacjaLine(n, u"20002"_s, {4, 0, 0.5, true});  // refreshed: no discount, no special
    after = loadNote(n)->lines;
    ASSERT_EQ(after.size(), 3u);
    EXPECT_EQ(after[2].rowKey, rowKey);
    EXPECT_EQ(after[2].lp, 1);  // generated lines have no ordinal
    EXPECT_DOUBLE_EQ(after[2].cenaN, 0.5);

    deleteSpecyfikacjaLine(n, before[0].rowKey);
    after = loadNote(n)->lines;
    ASSERT_EQ(after.size(), 2u);
    EXPECT_EQ(after[0].rowKey, before[1].rowKey);
    EXPECT_THROW(deleteSpecyfikacjaLine(n, before[0].rowKey), store::Refusal);

    // Every change rewrote the totals with it.
    const VatTotals t = loadHeader(n)->totals;
    EXPECT_NEAR(t.nt22, 8.40, 1e-9);
    EXPECT_NEAR(t.nt05, 2.00, 1e-9);
    EXPECT_NEAR(loadHeader(n)->totals.wartosc, 8.40 + 1.85 + 2.00 + 0.10, 1e-9);
    const orders::ListQuery spec = specyfikacjaQuery(n, NoteSettings::read());
    EXPECT_TRUE(spec.sql.contains(u"id_w"_s));
}

TEST_F(NotesTest, NaprawRewritesTheTotalsOfTheListedNotesByTheEntryRule) {
    const qint64 a = saveNote(10001, {{u"20003"_s, 3, 0}});
    const qint64 b = saveNote(10002, {{u"20003"_s, 3, 0}});
    store::exec(u"UPDATE tarn.dok_dowod SET wartosc = 0, nt22 = 0, vat22 = 0"_s);
    setKonfig("cenysp", 1);  // now billed at 1.005 as stored
    EXPECT_EQ(repairTotals({a, b, 999}), 2);
    for (qint64 n : {a, b}) {
        const NoteHeader h = *loadHeader(n);
        EXPECT_NEAR(h.totals.nt22, 3.01, 1e-9);  // 3 x 1.005 is 3.01499..., below the half
        EXPECT_NEAR(h.totals.vat22, 0.66, 1e-9);
        EXPECT_NEAR(h.totals.wartosc, 3.67, 1e-9);
    }
}

}  // namespace
