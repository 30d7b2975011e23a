// Approval of delivery notes with the stock release, its exact reversal when a note is
// un-approved, changed or deleted, approving all listed notes, copying a day's notes, and the
// consistency rules that watch all of it.
#include "delivery/approval.h"
#include "delivery/generation.h"
#include "delivery/notes.h"
#include "delivery_fixture.h"
#include "orders/standing_orders.h"
#include "base/helpers.h"
#include "base/run_state.h"
#include "store/connection.h"
#include "warehouse/ledger.h"

using namespace delivery;
using namespace delivery_test;
using namespace Qt::StringLiterals;

namespace {

class ApprovalTest : public DeliveryTest {
protected:
    void SetUp() override {
        DeliveryTest::SetUp();
        addContractor(10001, u"SKLEP1"_s, u"Sklep Pod Lipą"_s);
        addContractor(10002, u"PLACI"_s, u"Sklep płacący z dowodów"_s, 0, {{u"pl_dd"_s, 1}});
        addProduct({u"20001"_s, u"CHL"_s, u"Chleb zwykły"_s, 2.00, u"5"_s, u"G"_s, u"TAK"_s, 100});
        addProduct({u"20002"_s, u"BUL"_s, u"Bułka"_s, 0.40, u"5"_s, u"G"_s, u"TAK"_s, 5});
        addProduct({u"20003"_s, u"ROG"_s, u"Rogal"_s, 1.10, u"22"_s, u"G"_s, u"NIE"_s, 0});
        addProduct({u"30001"_s, u"MAK"_s, u"Mąka"_s, 1.50, u"5"_s, u"S"_s, u"TAK"_s, 0});
        warehouse::postMovement({.typ = warehouse::typ::ZA, .indeks = u"30001"_s, .nrdok = u"1"_s,
                                 .partia = u"L1"_s, .ilosc = 50, .data = QDate(2026, 1, 2)});
    }

    static ApprovalResult approve(qint64 numer) { return approveNote(inputFrom(proposeApproval(numer, kDzien))); }
    static int ddRows(qint64 numer) {
        return count(u"tarn.historia"_s, u"typ = 'DD' AND nrdok = :n"_s, {{u":n"_s, QString::number(numer)}});
    }
    void expectClean() {
        const store::CheckReport r = check();
        EXPECT_TRUE(r.clean()) << r.violations.join(u"\n"_s).toStdString();
    }
};

TEST_F(ApprovalTest, ApprovalReleasesEachStockLineAndFillsTheApprovalColumns) {
    const qint64 n = saveNote(10001, {{u"20001"_s, 10, 2}, {u"20003"_s, 5, 0}});
    const ApprovalProposal p = proposeApproval(n, kDzien);
    EXPECT_EQ(p.sygnatura, 1);
    EXPECT_EQ(p.termin, kDzien.addDays(14));
    EXPECT_EQ(p.sposob, 1);
    EXPECT_FALSE(p.plDd);
    const ApprovalResult r = approveNote(inputFrom(p));
    ASSERT_EQ(r.outcome, ApprovalOutcome::Approved) << r.message.toStdString();
    EXPECT_EQ(r.sygnatura, 1);
    EXPECT_FALSE(r.sygnaturaChanged);
    EXPECT_EQ(r.ledgerRows, 1);  // the product without stock control is not moved

    // 10 delivered, 2 returned: the stock falls by 10, the returns counter rises by 2.
    EXPECT_DOUBLE_EQ(stan(u"20001"_s), 90);
    EXPECT_DOUBLE_EQ(zwrot(u"20001"_s), 2);
    const std::optional<warehouse::LedgerRow> row = warehouse::newestMovement(u"20001"_s);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->typ, u"DD"_s);
    EXPECT_EQ(row->nrdok, QString::number(n));
    EXPECT_DOUBLE_EQ(row->ilosc, -10);
    EXPECT_DOUBLE_EQ(row->stanprzed, 100);
    EXPECT_DOUBLE_EQ(row->stanpo, 90);

    const NoteHeader h = *loadHeader(n);
    EXPECT_TRUE(h.zatwierdz);
    EXPECT_EQ(h.sygnatura, 1);
    EXPECT_EQ(h.termin, kDzien.addDays(14));
    EXPECT_EQ(h.sposob, 1);
    EXPECT_FALSE(h.plDd);
    EXPECT_DOUBLE_EQ(h.wplacono, h.totals.wartosc);  // settled through invoices: counts as paid
    EXPECT_EQ(counter("sygnatura"), 2);
    expectClean();

    // A contractor paying per note owes the whole value.
    const qint64 m = saveNote(10002, {{u"20001"_s, 1, 0}});
    ASSERT_EQ(approve(m).outcome, ApprovalOutcome::Approved);
    EXPECT_TRUE(loadHeader(m)->plDd);
    EXPECT_DOUBLE_EQ(loadHeader(m)->wplacono, 0);
}

TEST_F(ApprovalTest, ANoteIsReleasedOnceEvenWhenApprovedAgain) {
    const qint64 n = saveNote(10001, {{u"20001"_s, 10, 0}});
    const ApprovalInput stale = inputFrom(proposeApproval(n, kDzien));
    ASSERT_EQ(approveNote(stale).outcome, ApprovalOutcome::Approved);
    const ApprovalResult again = approveNote(stale);  // a second workstation's form, opened before
    EXPECT_EQ(again.outcome, ApprovalOutcome::AlreadyApproved);
    EXPECT_EQ(again.message, QString::fromUtf8(kMsgJuzZatwierdzony));
    EXPECT_EQ(ddRows(n), 1);
    EXPECT_DOUBLE_EQ(stan(u"20001"_s), 90);
    EXPECT_EQ(counter("sygnatura"), 2);
}

TEST_F(ApprovalTest, TheSignatureIsDrawnAtApprovalAndReportedWhenItChanged) {
    const qint64 n = saveNote(10001, {{u"20003"_s, 1, 0}});
    const ApprovalInput in = inputFrom(proposeApproval(n, kDzien));
    setCounter("sygnatura", 7);  // another workstation approved six notes meanwhile
    const ApprovalResult r = approveNote(in);
    EXPECT_EQ(r.sygnatura, 7);
    EXPECT_TRUE(r.sygnaturaChanged);
    EXPECT_EQ(loadHeader(n)->sygnatura, 7);
    EXPECT_EQ(counter("sygnatura"), 8);
    // Approved without stock control: nothing to release, nothing to reverse later.
    EXPECT_EQ(ddRows(n), 0);
    deleteNote(n);
    EXPECT_EQ(count(u"tarn.dok_dowod"_s), 0);
    expectClean();
}

TEST_F(ApprovalTest, StockIsCheckedSummedPerProductAndNothingIsWrittenWhenShort) {
    // A note generated with one product on two lines (courses 1 and 2 on route 4): 3 + 3 of a
    // product with 5 in stock. Each line alone would pass.
    setKonfig("trasy", 1);
    addRoute(4);
    addOrder(u"zamowienia"_s, 10001, u"20002"_s, {3, 3, 0, 0, 0, 0}, {4, 4, 0, 0, 0, 0});
    const GenerationResult g = generateNotes({kDzien, *orders::orderSetOfTable(u"zamowienia"_s), std::nullopt,
                                              std::nullopt, true, true, 0},
                                             ExistingNotes::Refuse);
    ASSERT_EQ(g.notes.size(), 1u);
    const qint64 n = g.notes[0];
    ASSERT_EQ(loadNote(n)->lines.size(), 2u);
    const ApprovalResult r = approve(n);
    EXPECT_EQ(r.outcome, ApprovalOutcome::StockShort);
    // The refusal names the product short and by how much, and "zostać" is spelled whole.
    EXPECT_TRUE(r.message.startsWith(QString::fromUtf8(kMsgStanZTrasami))) << r.message.toStdString();
    EXPECT_TRUE(r.message.contains(u"może zostać zatwierdzony"_s));
    EXPECT_TRUE(r.message.contains(u"potrzeba 6, na stanie 5, brakuje 1"_s)) << r.message.toStdString();
    EXPECT_EQ(r.shortProducts, std::vector<QString>{u"20002"_s});
    EXPECT_EQ(ddRows(n), 0);
    EXPECT_DOUBLE_EQ(stan(u"20002"_s), 5);
    EXPECT_FALSE(loadHeader(n)->zatwierdz);
    EXPECT_EQ(counter("sygnatura"), 1);

    store::exec(u"UPDATE tarn.towary SET stan = 6 WHERE indeks = '20002'"_s);
    ASSERT_EQ(approve(n).outcome, ApprovalOutcome::Approved);
    EXPECT_EQ(ddRows(n), 2);  // one row per line
    EXPECT_DOUBLE_EQ(stan(u"20002"_s), 0);
    expectClean();
}

TEST_F(ApprovalTest, TheRouteMustExistOnTheWorkingDate) {
    setKonfig("trasy", 1);
    const auto refusalOf = [](int trasa) {
        try {
            saveNote(10001, {{u"20003"_s, 1, 0}}, trasa);
        } catch (const store::Refusal& r) {
            EXPECT_EQ(r.field, u"trasa"_s);
            return r.message();
        }
        return QString();
    };
    // Where the route is typed: a day whose routes were never pasted says so and how to paste
    // them; on a day with routes an unknown route is refused. Nothing is saved.
    EXPECT_EQ(refusalOf(3), QString::fromUtf8(kMsgBrakTrasDnia).arg(u"02-03-2026"_s));
    EXPECT_TRUE(refusalOf(3).contains(u"Wklej trasy"_s));
    addRoute(5);
    EXPECT_EQ(refusalOf(999), QString::fromUtf8(kMsgNieznanaTrasa).arg(999).arg(u"02-03-2026"_s));
    EXPECT_EQ(count(u"tarn.dok_dowod"_s), 0);
    const qint64 n = saveNote(10001, {{u"20003"_s, 1, 0}}, 5);

    // At approval: on a working date without routes the cause is named; on a date with routes
    // but not this one the documented message stands.
    ApprovalResult r = approveNote({n, 0, 5, kDzien, 0, u"F"_s, kDzien.addDays(1)});
    EXPECT_EQ(r.outcome, ApprovalOutcome::NoRoute);
    EXPECT_EQ(r.message, QString::fromUtf8(kMsgBrakTrasDnia).arg(u"03-03-2026"_s));
    addRoute(6, kDzien.addDays(2));
    r = approveNote({n, 0, 5, kDzien, 0, u"F"_s, kDzien.addDays(2)});
    EXPECT_EQ(r.outcome, ApprovalOutcome::NoRoute);
    EXPECT_EQ(r.message, QString::fromUtf8(kMsgBrakTrasy));

    ApprovalInput in = inputFrom(proposeApproval(n, kDzien));
    in.trasa = 5;  // "Określ numer trasy:"
    ASSERT_EQ(approveNote(in).outcome, ApprovalOutcome::Approved);
    EXPECT_EQ(loadHeader(n)->trasa, 5);
    EXPECT_EQ(loadHeader(n)->dataTrasy, kDzien);
}

// The paid amount typed on a note before approval is set by the approval's rule (the note's
// value, or 0 for a contractor paying per note); the approval says what it replaced.
TEST_F(ApprovalTest, TheApprovalSaysWhichTypedPaymentItReplaced) {
    struct Case {
        qint64 kontrahent;
        double typed;
        double after;
        bool told;
    };
    // 10 bread at 2.00 with 5 %: 21.00.
    const Case cases[] = {{10001, 100, 21.00, true}, {10002, 100, 0, true}, {10001, 0, 21.00, false},
                          {10001, 21.00, 21.00, false}, {10002, 0, 0, false}};
    for (const Case& c : cases) {
        const qint64 n = saveNote(c.kontrahent, {{u"20001"_s, 10, 0}});
        store::exec(u"UPDATE tarn.dok_dowod SET wplacono = :w WHERE numer = :n"_s, {{u":w"_s, c.typed}, {u":n"_s, n}});
        const ApprovalResult r = approve(n);
        ASSERT_EQ(r.outcome, ApprovalOutcome::Approved) << r.message.toStdString();
        EXPECT_DOUBLE_EQ(loadHeader(n)->wplacono, c.after) << c.kontrahent << " " << c.typed;
        EXPECT_EQ(!r.paymentReplaced.isEmpty(), c.told) << c.kontrahent << " " << c.typed;
        if (c.told) {
            EXPECT_TRUE(r.paymentReplaced.contains(base::formatFixed(c.typed, 2) + u" zł"_s)) << r.paymentReplaced.toStdString();
            EXPECT_TRUE(r.paymentReplaced.contains(base::formatFixed(c.after, 2) + u" zł"_s)) << r.paymentReplaced.toStdString();
            EXPECT_TRUE(r.paymentReplaced.contains(u"Rejestr dokumentów nierozliczonych"_s));
        }
    }
    // Approving all listed notes tells the same.
    const qint64 a = saveNote(10001, {{u"20001"_s, 1, 0}});
    store::exec(u"UPDATE tarn.dok_dowod SET wplacono = 5 WHERE numer = :n"_s, {{u":n"_s, a}});
    const ApproveAllResult all = approveAll({a}, kDzien);
    ASSERT_EQ(all.paymentsReplaced.size(), 1u);
    EXPECT_TRUE(all.paymentsReplaced[0].contains(u"Dowód dostawy nr %1"_s.arg(a)));
}

TEST_F(ApprovalTest, ARawMaterialLineAsksForItsLotThenApprovesFromThatLot) {
    const qint64 n = saveNote(10001, {{u"20001"_s, 1, 0}, {u"30001"_s, 5, 0}});
    const ApprovalResult first = approve(n);
    ASSERT_EQ(first.outcome, ApprovalOutcome::LotNeeded);
    EXPECT_EQ(first.message, QString::fromUtf8(kMsgPozycjaSurowca));
    ASSERT_TRUE(first.lot);
    const Note note = *loadNote(n);
    EXPECT_EQ(first.lot->rowKey, note.lines[1].rowKey);
    EXPECT_EQ(first.lot->indeks, u"30001"_s);
    EXPECT_DOUBLE_EQ(first.lot->ilosc, 5);
    EXPECT_DOUBLE_EQ(first.lot->stan, 50);
    EXPECT_EQ(ddRows(n), 0);
    EXPECT_DOUBLE_EQ(stan(u"20001"_s), 100);

    // The lot agreement stores the lot on that line; the second F6 approves.
    warehouse::storeAgreedLot(*first.lot, u"L1"_s, 50);
    const ApprovalResult second = approve(n);
    ASSERT_EQ(second.outcome, ApprovalOutcome::Approved);
    EXPECT_EQ(warehouse::newestMovement(u"30001"_s)->partia, u"L1"_s);
    EXPECT_DOUBLE_EQ(warehouse::stanPartii(u"30001"_s, u"L1"_s), 45);
    EXPECT_THROW(setLineLot(n, note.lines[1].rowKey, u"L2"_s), store::Refusal);  // approved: the lot is fixed
    expectClean();
}

TEST_F(ApprovalTest, ApproveAllKeepsTheApprovalsBeforeTheFirstRefusal) {
    const qint64 a = saveNote(10001, {{u"20001"_s, 1, 0}});
    const qint64 b = saveNote(10001, {{u"20002"_s, 2, 0}});
    const qint64 c = saveNote(10001, {{u"20002"_s, 4, 0}});  // 3 left: short
    const qint64 d = saveNote(10001, {{u"20001"_s, 1, 0}});
    int calls = 0;
    const ApproveAllResult r = approveAll({a, b, c, d}, kDzien, [&](int, int) { ++calls; });
    EXPECT_EQ(r.approved, (std::vector<qint64>{a, b}));
    ASSERT_TRUE(r.stoppedAt);
    EXPECT_EQ(*r.stoppedAt, c);
    EXPECT_EQ(r.stop.outcome, ApprovalOutcome::StockShort);
    EXPECT_TRUE(r.stop.message.startsWith(QString::fromUtf8(kMsgStanBezTras))) << r.stop.message.toStdString();
    EXPECT_TRUE(r.stop.message.contains(u"potrzeba 4, na stanie 3, brakuje 1"_s)) << r.stop.message.toStdString();
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(loadHeader(a)->zatwierdz);
    EXPECT_TRUE(loadHeader(b)->zatwierdz);
    EXPECT_FALSE(loadHeader(c)->zatwierdz);
    EXPECT_FALSE(loadHeader(d)->zatwierdz);
    EXPECT_EQ(loadHeader(b)->sygnatura, 2);
    expectClean();
}

TEST_F(ApprovalTest, UnapprovingDeletingAndChangingAReleasedNoteReverseItsRowsUnderTheLastMovementRule) {
    const qint64 n = saveNote(10001, {{u"20001"_s, 10, 2}});
    ASSERT_EQ(approve(n).outcome, ApprovalOutcome::Approved);
    const qint64 later = saveNote(10001, {{u"20001"_s, 1, 0}});
    ASSERT_EQ(approve(later).outcome, ApprovalOutcome::Approved);

    // The product moved after the note: the first note cannot be taken back.
    HeaderChange c = headerChangeOf(n);
    c.zatwierdz = false;
    try {
        changeHeader(n, c);
        FAIL() << "un-approved against a later movement";
    } catch (const store::Refusal& r) {
        EXPECT_EQ(r.message(), QString::fromUtf8(kMsgOdmowaHistorii));
    }
    EXPECT_THROW(deleteNote(n), store::Refusal);
    EXPECT_THROW(deleteSpecyfikacjaLine(n, loadNote(n)->lines[0].rowKey), store::Refusal);
    EXPECT_TRUE(loadHeader(n)->zatwierdz);
    EXPECT_DOUBLE_EQ(stan(u"20001"_s), 89);

    // The later note goes first (deleted: its stock comes back), then the first is un-approved.
    deleteNote(later);
    EXPECT_DOUBLE_EQ(stan(u"20001"_s), 90);
    changeHeader(n, c);
    EXPECT_FALSE(loadHeader(n)->zatwierdz);
    EXPECT_EQ(ddRows(n), 0);
    EXPECT_DOUBLE_EQ(stan(u"20001"_s), 100);
    EXPECT_DOUBLE_EQ(zwrot(u"20001"_s), 0);
    expectClean();

    // Approved again it is released once more, and once only.
    ASSERT_EQ(approve(n).outcome, ApprovalOutcome::Approved);
    EXPECT_EQ(ddRows(n), 1);
    EXPECT_DOUBLE_EQ(stan(u"20001"_s), 90);

    // A changed line of the approved note re-posts the release with the new quantities.
    const qint64 rowKey = loadNote(n)->lines[0].rowKey;
    changeSpecyfikacjaLine(n, rowKey, {7, 0, 2.0, false});
    EXPECT_EQ(ddRows(n), 1);
    EXPECT_DOUBLE_EQ(stan(u"20001"_s), 93);
    EXPECT_DOUBLE_EQ(zwrot(u"20001"_s), 0);
    const qint64 added = addSpecyfikacjaLine(n, u"20002"_s, {2, 0, 0.40, false});
    EXPECT_EQ(ddRows(n), 2);
    EXPECT_DOUBLE_EQ(stan(u"20002"_s), 3);
    // More than the stock: refused, nothing changes.
    EXPECT_THROW(changeSpecyfikacjaLine(n, added, {9, 0, 0.40, false}), store::Refusal);
    EXPECT_DOUBLE_EQ(stan(u"20002"_s), 3);
    EXPECT_DOUBLE_EQ(loadNote(n)->lines[1].ilosc, 2);
    expectClean();

    deleteNote(n);
    EXPECT_DOUBLE_EQ(stan(u"20001"_s), 100);
    EXPECT_DOUBLE_EQ(stan(u"20002"_s), 5);
    EXPECT_EQ(count(u"tarn.historia"_s, u"typ = 'DD'"_s), 0);
    expectClean();
}

TEST_F(ApprovalTest, ApprovedNotesAreLockedWhileStockControlIsOn) {
    setKonfig("stany", u"TAK"_s);
    const qint64 n = saveNote(10001, {{u"20001"_s, 1, 0}});
    ASSERT_EQ(approve(n).outcome, ApprovalOutcome::Approved);
    const auto refused = [](const std::function<void()>& f, const char* text) {
        try {
            f();
            ADD_FAILURE() << "not refused";
        } catch (const store::Refusal& r) {
            EXPECT_EQ(r.message(), QString::fromUtf8(text));
        }
    };
    HeaderChange c = headerChangeOf(n);
    c.zatwierdz = false;
    refused([&] { changeHeader(n, c); }, kMsgZatwierdzonegoNie);
    refused([&] { deleteNote(n); }, kMsgZatwierdzonegoNie);
    refused([&] { addSpecyfikacjaLine(n, u"20003"_s, {1, 0, 1, false}); }, kMsgZatwierdzonegoNie);
    EXPECT_EQ(ddRows(n), 1);

    // Checking "Dokument zatwierdzony" on a note not approved does not approve it.
    const qint64 m = saveNote(10001, {{u"20001"_s, 1, 0}});
    HeaderChange d = headerChangeOf(m);
    d.zatwierdz = true;
    refused([&] { changeHeader(m, d); }, kMsgZatwierdzPrzezMenu);
    EXPECT_FALSE(loadHeader(m)->zatwierdz);

    // On an invoice nothing changes.
    store::exec(u"UPDATE tarn.dok_dowod SET wystawiony = 1, nr_fa = '1/2026' WHERE numer = :n"_s, {{u":n"_s, n}});
    setKonfig("stany", u"NIE"_s);
    refused([&] { headerChangeOf(n); }, kMsgNaDokumencieEdytuj);
    refused([&] { deleteNote(n); }, kMsgNaDokumencieUsun);
    refused([&] { deleteSpecyfikacjaLine(n, loadNote(n)->lines[0].rowKey); }, kMsgZafakturowany);
    EXPECT_EQ(approve(n).outcome, ApprovalOutcome::Invoiced);
}

TEST_F(ApprovalTest, CopyingADayMakesNewNotesWithRecomputedValuesInOneTransaction) {
    setKonfig("trasy", 1);
    const QDate source = kDzien.addDays(-7);
    addRoute(4, source);
    addRoute(9, source);
    addRoute(1);  // today's plan, replaced by the source day's
    base::run().dataPracy = source;
    const qint64 a = saveNote(10001, {{u"20001"_s, 10, 2}, {u"20003"_s, 3, 0}}, 4);
    const qint64 b = saveNote(10002, {{u"20001"_s, 1, 0}}, 9);
    store::exec(u"UPDATE tarn.dok_dowod SET data = :d WHERE numer IN (:a, :b)"_s,
                {{u":d"_s, source.toString(Qt::ISODate)}, {u":a"_s, a}, {u":b"_s, b}});
    ASSERT_EQ(approveNote(inputFrom(proposeApproval(a, source))).outcome, ApprovalOutcome::Approved);
    base::run().dataPracy = kDzien;
    // Values stored by an older program: the copy does not carry them over.
    store::exec(u"UPDATE tarn.dok_dowod SET wartosc = 999, nt05 = 998 WHERE numer = :a"_s, {{u":a"_s, a}});

    // Nothing matches: refused and nothing, not even the route plan, changes.
    EXPECT_THROW(copyNotes({source, kDzien, 10001, 9}), store::Refusal);
    EXPECT_EQ(count(u"tarn.trasy"_s, u"data = :d"_s, {{u":d"_s, kDzien.toString(Qt::ISODate)}}), 1);

    const CopyResult r = copyNotes({source, kDzien, std::nullopt, 0});
    ASSERT_EQ(r.notes.size(), 2u);
    EXPECT_TRUE(r.routesPasted);
    EXPECT_EQ(count(u"tarn.trasy"_s, u"data = :d"_s, {{u":d"_s, kDzien.toString(Qt::ISODate)}}), 2);
    const Note copy = *loadNote(r.notes[0]);
    EXPECT_EQ(copy.header.data, kDzien);
    EXPECT_FALSE(copy.header.zatwierdz);
    EXPECT_EQ(copy.header.sygnatura, 0);
    EXPECT_EQ(copy.header.trasa, 4);
    EXPECT_DOUBLE_EQ(copy.header.wplacono, 0);
    ASSERT_EQ(copy.lines.size(), 2u);
    // Returns are not copied without ddzwrot: 10 delivered, 2 returned becomes 10, 0, 10.
    EXPECT_DOUBLE_EQ(copy.lines[0].ilosc, 10);
    EXPECT_DOUBLE_EQ(copy.lines[0].zwrot, 0);
    EXPECT_DOUBLE_EQ(copy.lines[0].suma, 10);
    EXPECT_NEAR(copy.header.totals.wartosc, entryTotals(copy.lines, false, 0).wartosc, 1e-9);
    EXPECT_NEAR(copy.header.totals.nt05, 20.0, 1e-9);
    expectClean();

    setKonfig("ddzwrot", 1);
    const CopyResult kept = copyNotes({source, kDzien, 10001, 4});
    ASSERT_EQ(kept.notes.size(), 1u);
    EXPECT_DOUBLE_EQ(loadNote(kept.notes[0])->lines[0].zwrot, 2);
    EXPECT_DOUBLE_EQ(loadNote(kept.notes[0])->lines[0].suma, 8);
}

TEST_F(ApprovalTest, TheConsistencyCheckNamesEveryBrokenRule) {
    const qint64 n = saveNote(10001, {{u"20001"_s, 10, 0}});
    ASSERT_EQ(approve(n).outcome, ApprovalOutcome::Approved);
    const qint64 m = saveNote(10001, {{u"20002"_s, 1, 0}});
    expectClean();
    store::exec(u"INSERT INTO tarn.poz_dowod (id_w, nr_dowodu, nr_wyrobu, ilosc) VALUES (900, 77, '20001', 1)"_s);
    store::exec(u"UPDATE tarn.historia SET ilosc = -9 WHERE typ = 'DD'"_s);
    store::exec(u"INSERT INTO tarn.historia (id, typ, indeks, nrdok, ilosc) VALUES (900, 'DD', '20002', :m, -1)"_s,
                {{u":m"_s, QString::number(m)}});
    store::exec(u"INSERT INTO tarn.historia (id, typ, indeks, nrdok, ilosc) VALUES (901, 'DD', '20002', '555', -1)"_s);
    store::exec(u"INSERT INTO tarn.dok_dowod (id_w, numer, data, zatwierdz) VALUES (900, :n, '2026-03-02', 1)"_s, {{u":n"_s, n}});
    setCounter("dowod", 2);
    setCounter("sygnatura", 1);
    const QStringList v = check().violations;
    const QStringList expected{u"poz_dowod: pozycja id_w 900"_s, u"dok_dowod: numer 1 występuje 2 razy"_s,
                               u"licznik dowod = 2"_s,          u"licznik sygnatura = 1"_s,
                               u"dokumentu 555"_s,              u"nr 2, który nie jest zatwierdzony"_s,
                               u"nr 1, towar 20001: 1 zapisów DD na 9"_s};
    for (const QString& e : expected)
        EXPECT_EQ(v.filter(e).size(), 1) << e.toStdString() << "\n" << v.join(u"\n"_s).toStdString();
    EXPECT_EQ(v.size(), expected.size()) << v.join(u"\n"_s).toStdString();
}

}  // namespace
