// Internal releases: the release held in memory until it is saved, its values, its approval with
// the lot and stock checks, and what may be changed or deleted afterwards.
#include "release_fixture.h"

#include "maintenance/consistency.h"
#include "store/connection.h"
#include "warehouse/ledger.h"

#include <gtest/gtest.h>

using namespace warehouse;
using namespace release_test;
using namespace Qt::StringLiterals;

namespace {

// Every approval in this file uses the same approver and kDzien. The first test reads these back
// as przez and dataZ.
ReleaseApproval approve(qint64 numer) { return approveRelease(numer, u"Jan Kowalski"_s, delivery_test::kDzien); }

}  // namespace

TEST_F(ReleaseTest, TenIssuedTwoReturnedTakesEightOffStockAndCountsTheReturns) {
    addSpecialPrice(kShop, kBread, 2.34567);
    const qint64 numer = save(kShop, {{kBread, 10, 2}});
    EXPECT_EQ(numer, 1);
    // The ww counter holds the next free number, so after release 1 it reads 2.
    EXPECT_EQ(counter("ww"), 2);

    const std::vector<ReleaseLine> lines = readReleaseLines(numer);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_DOUBLE_EQ(lines[0].suma, 8);
    EXPECT_DOUBLE_EQ(lines[0].cenaJ, 2.346);   // the special price to 3 decimals
    EXPECT_DOUBLE_EQ(lines[0].cenaB, 2.89);    // 2.346 * 1.23 = 2.88558
    EXPECT_DOUBLE_EQ(lines[0].cenaHb, 3.2);
    EXPECT_NEAR(lines[0].wrtB, 8 * 2.89, 1e-9);
    EXPECT_DOUBLE_EQ(lines[0].kwotaVat, 4.32);  // 18.768 * 23 %

    // Approval posts one ledger row of -8, moving bread from 50 to 42. The 2 returned are also
    // counted on their own in zwrot.
    const ReleaseApproval r = approve(numer);
    ASSERT_EQ(r.outcome, ReleaseApprovalOutcome::Approved) << r.message.toStdString();
    EXPECT_EQ(r.ledgerRows, 1);
    EXPECT_DOUBLE_EQ(stan(kBread), 42);
    EXPECT_DOUBLE_EQ(zwrot(kBread), 2);
    EXPECT_DOUBLE_EQ(value(u"SELECT ilosc FROM tarn.historia WHERE typ = 'WW' AND nrdok = '1'"_s).toDouble(), -8);
    EXPECT_DOUBLE_EQ(value(u"SELECT stanprzed FROM tarn.historia WHERE typ = 'WW'"_s).toDouble(), 50);
    EXPECT_DOUBLE_EQ(value(u"SELECT stanpo FROM tarn.historia WHERE typ = 'WW'"_s).toDouble(), 42);
    const std::optional<ReleaseHeader> h = readRelease(numer);
    ASSERT_TRUE(h);
    EXPECT_TRUE(h->zatwierdz);
    EXPECT_EQ(h->przez, u"Jan Kowalski"_s);
    EXPECT_EQ(h->dataZ, delivery_test::kDzien);

    // Approving again is refused and posts nothing more.
    EXPECT_EQ(approve(numer).outcome, ReleaseApprovalOutcome::AlreadyApproved);
    // The refused second approval adds no WW row and leaves the stock at 42.
    EXPECT_EQ(wwRows(numer), 1);
    EXPECT_DOUBLE_EQ(stan(kBread), 42);
}

TEST_F(ReleaseTest, PricesWithoutSpecialPriceAndUnparsableVat) {
    // cena_ns = 4.2 at 23 %; the rolls have no stock control and are priced 1.5 at 5 %.
    ReleaseEntry e = entry(14, {{kBread, 3, 0}, {kRolls, 7, 7}});
    // Point 14 has no special price, so cena_ns 4.2 is used, and 4.2 * 1.23 = 5.166 rounds to
    // 5.17. The rolls line is 7 issued minus 7 returned, so suma 0, and only the bread adds to the
    // gross total.
    EXPECT_DOUBLE_EQ(e.lines()[0].cenaJ, 4.2);
    EXPECT_DOUBLE_EQ(e.lines()[0].cenaB, 5.17);
    EXPECT_DOUBLE_EQ(e.lines()[1].suma, 0);
    EXPECT_NEAR(e.grossTotal(), 3 * 5.17, 1e-9);
    // A copy of the rolls line with VAT text "zw" and suma 2 is valued again. A rate that does not
    // parse gives a gross price equal to the net one and no VAT.
    ReleaseLine zw = e.lines()[1];
    zw.vat = u"zw"_s;
    zw.suma = 2;
    valueLine(zw);
    EXPECT_DOUBLE_EQ(zw.cenaB, zw.cenaJ);
    EXPECT_DOUBLE_EQ(zw.kwotaVat, 0);
}

TEST_F(ReleaseTest, TheEditorRefusesWithTheDocumentedTexts) {
    // Each refusal is a store::Refusal carrying the named text. FAIL() after each call catches the
    // case where nothing is thrown.
    ReleaseEntry noPoint(delivery_test::kDzien);
    try {
        noPoint.acceptHeader();
        FAIL();
    } catch (const store::Refusal& r) {
        EXPECT_EQ(r.message(), kWWOdbiorca);
    }
    ReleaseEntry e = entry(kShop, {{kBread, 1, 0}});
    try {
        e.addProduct(kBread);
        FAIL();
    } catch (const store::Refusal& r) {
        EXPECT_EQ(r.message(), kWWPozycjaJuzJest);
    }
    // With its only line removed, the entry is refused on save and no header is written.
    e.removeLine(0);
    try {
        saveRelease(e);
        FAIL();
    } catch (const store::Refusal& r) {
        EXPECT_EQ(r.message(), kWWBrakPozycji);
    }
    EXPECT_EQ(count(u"tarn.dok_ww"_s), 0);
}

TEST_F(ReleaseTest, AnAbandonedReleaseLeavesNoRowAndTheNextGetsItsNumber) {
    // The proposed number is read without being reserved. An entry destroyed unsaved writes
    // nothing, so the next two saves get proposed and proposed + 1.
    const qint64 proposed = proposedReleaseNumber();
    { ReleaseEntry abandoned = entry(kShop, {{kBread, 5, 0}}); }
    EXPECT_EQ(count(u"tarn.dok_ww"_s), 0);
    EXPECT_EQ(count(u"tarn.poz_ww"_s), 0);
    EXPECT_EQ(save(14, {{kRolls, 1, 0}}), proposed);
    EXPECT_EQ(save(kShop, {{kRolls, 1, 0}}), proposed + 1);
    // A counter set back by hand does not give a second release the same number.
    setCounter("ww", proposed);
    // With the counter set back to proposed, the save skips the two numbers already used, takes
    // proposed + 2, and leaves the counter one above that.
    EXPECT_EQ(save(kShop, {{kRolls, 1, 0}}), proposed + 2);
    EXPECT_EQ(counter("ww"), proposed + 3);
}

TEST_F(ReleaseTest, AShortPositionStopsTheApprovalAndChangesNothing) {
    // Bread asks 60 - 5 = 55 of a stock of 50. Approval is all or nothing: the rolls line posts
    // nothing either, and zatwierdz stays false.
    const qint64 numer = save(kShop, {{kRolls, 100, 0}, {kBread, 60, 5}});  // 55 of 50
    const ReleaseApproval r = approve(numer);
    EXPECT_EQ(r.outcome, ReleaseApprovalOutcome::StockShort);
    EXPECT_EQ(r.message, kWWBrakStanu);
    EXPECT_EQ(count(u"tarn.historia"_s), 0);
    EXPECT_DOUBLE_EQ(stan(kBread), 50);
    EXPECT_DOUBLE_EQ(zwrot(kBread), 0);
    EXPECT_FALSE(readRelease(numer)->zatwierdz);
}

TEST_F(ReleaseTest, ARawMaterialNeedsALotThatStillCoversIt) {
    // Flour lots L1 and L2 hold 10 and 3, so the lot request shows a stock of 13 for the 3 asked.
    receiveLot(u"L1"_s, 10);
    receiveLot(u"L2"_s, 3);
    const qint64 numer = save(kShop, {{kFlour, 3, 0}, {kBread, 1, 0}});

    ReleaseApproval r = approve(numer);
    ASSERT_EQ(r.outcome, ReleaseApprovalOutcome::LotNeeded);
    EXPECT_EQ(r.message, kWWSurowiec);
    ASSERT_TRUE(r.lot);
    EXPECT_EQ(r.lot->indeks, kFlour);
    EXPECT_DOUBLE_EQ(r.lot->ilosc, 3);
    EXPECT_DOUBLE_EQ(r.lot->stan, 13);
    EXPECT_EQ(count(u"tarn.historia"_s, u"typ = 'WW'"_s), 0);
    EXPECT_DOUBLE_EQ(stan(kBread), 50);  // the bread line is not released on its own

    // The lot agreement stores L2, which covered the line then; a protocol consumes it meanwhile.
    storeAgreedLot(*r.lot, u"L2"_s, 3);
    // A PR movement takes all 3 from L2. The stored agreement no longer covers the line, so
    // approval asks for a lot again.
    warehouse::Movement use;
    use.typ = warehouse::typ::PR;
    use.indeks = kFlour;
    use.nrdok = u"7"_s;
    use.partia = u"L2"_s;
    use.ilosc = -3;
    use.data = delivery_test::kDzien;
    postMovement(use);
    EXPECT_EQ(approve(numer).outcome, ReleaseApprovalOutcome::LotNeeded);

    // With L1 agreed, approval posts two rows. L1 falls from 10 to 7, and flour as a whole goes 13
    // - 3 (PR) - 3 (WW) = 7, while bread goes from 50 to 49.
    storeAgreedLot(*r.lot, u"L1"_s, 10);
    r = approve(numer);
    ASSERT_EQ(r.outcome, ReleaseApprovalOutcome::Approved) << r.message.toStdString();
    EXPECT_EQ(r.ledgerRows, 2);
    EXPECT_EQ(value(u"SELECT partia FROM tarn.historia WHERE typ = 'WW' AND indeks = :i"_s, {{u":i"_s, kFlour}})
                  .toString()
                  .trimmed(),
              u"L1"_s);
    EXPECT_DOUBLE_EQ(stanPartii(kFlour, u"L1"_s), 7);
    EXPECT_DOUBLE_EQ(stan(kFlour), 7);
    EXPECT_DOUBLE_EQ(stan(kBread), 49);
}

TEST_F(ReleaseTest, AfterApprovalOnlyTheDateAndTheSpecyfikacjaChangeAndNeverTheStock) {
    const qint64 numer = save(kShop, {{kBread, 10, 0}});
    ASSERT_EQ(approve(numer).outcome, ReleaseApprovalOutcome::Approved);

    // Only the date and the specyfikacja change here. Bread at 12 issued and 1 returned gives suma
    // 11, and rolls added with 4 issued give suma 4. A second line for the same product is
    // refused, and the stock stays at the 40 posted at approval.
    changeReleaseDate(numer, delivery_test::kDzien.addDays(-1));
    EXPECT_EQ(readRelease(numer)->dataW, delivery_test::kDzien.addDays(-1));
    changeSpecyfikacjaQuantities(numer, kBread, 12, 1);
    ReleaseLine rolls = lineForProduct(kShop, kRolls);
    rolls.iloscW = 4;
    addSpecyfikacjaLine(numer, rolls);
    EXPECT_THROW(addSpecyfikacjaLine(numer, rolls), store::Refusal);
    const std::vector<ReleaseLine> lines = readReleaseLines(numer);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_DOUBLE_EQ(lines[0].suma, 11);
    EXPECT_DOUBLE_EQ(lines[1].suma, 4);
    EXPECT_DOUBLE_EQ(stan(kBread), 40);

    // An approved release cannot be deleted. An unapproved one is deleted with its lines, and a
    // later date change on it is refused.
    try {
        deleteRelease(numer);
        FAIL();
    } catch (const store::Refusal& r) {
        EXPECT_EQ(r.message(), kWWNieUsuwaj);
    }
    const qint64 other = save(kShop, {{kBread, 1, 0}});
    deleteRelease(other);
    EXPECT_EQ(count(u"tarn.dok_ww"_s), 1);
    EXPECT_EQ(count(u"tarn.poz_ww"_s, u"numer_d = :n"_s, {{u":n"_s, other}}), 0);
    EXPECT_THROW(changeReleaseDate(other, delivery_test::kDzien), store::Refusal);
}

TEST_F(ReleaseTest, TheCheckFindsWWRowsPostedTwiceOrWithoutAnApprovedRelease) {
    const qint64 numer = save(kShop, {{kBread, 10, 2}});
    ASSERT_EQ(approve(numer).outcome, ReleaseApprovalOutcome::Approved);
    // Right after a normal approval the check reports nothing, and the violations are printed if
    // it does.
    EXPECT_TRUE(maintenance::checkConsistency().clean()) << maintenance::checkConsistency().violations.join(u"\n"_s).toStdString();

    const qint64 unapproved = save(kShop, {{kBread, 1, 0}});
    // One extra WW row is posted for each release. Release 1 then has bread posted twice, and
    // release 2 has a WW row though it was never approved.
    for (const auto& [nrdok, indeks] : {std::pair{numer, kBread}, std::pair{unapproved, kBread}}) {
        warehouse::Movement m;
        m.typ = warehouse::typ::WW;
        m.indeks = indeks;
        m.nrdok = QString::number(nrdok);
        m.ilosc = -1;
        m.data = delivery_test::kDzien;
        postMovement(m);
    }
    const QStringList v = maintenance::checkConsistency().violations;
    EXPECT_TRUE(v.join(u"\n"_s).contains(u"dokument WW nr 1, towar 20001 zaksięgowany 2 razy"_s)) << v.join(u"\n"_s).toStdString();
    EXPECT_TRUE(v.join(u"\n"_s).contains(u"zapisy WW dokumentu 2, który nie jest zatwierdzony"_s));
}

TEST_F(ReleaseTest, StandingOrdersBecomeLinesAndSavingMarksTheOrderTaken) {
    // Rolls get ile_jm 2. kShop has standing orders for bread and rolls, and point 14 has one for
    // bread.
    store::exec(u"UPDATE tarn.towary SET ile_jm = 2 WHERE indeks = :i"_s, {{u":i"_s, kRolls}});
    addOrder(u"zamowienia"_s, kShop, kBread, {6, 1, 0, 0, 0, 0}, {}, u""_s);
    addOrder(u"zamowienia"_s, kShop, kRolls, {15, 0, 0, 0, 0, 0}, {}, u""_s);
    addOrder(u"zamowienia"_s, 14, kBread, {3, 0, 0, 0, 0, 0}, {}, u""_s);

    ReleaseEntry none(delivery_test::kDzien);
    // Point 99 has no standing orders, so fetching them is refused with kWWBrakZamowien.
    none.kodK = 99;
    try {
        none.fetchStandingOrders(u"zamowienia"_s);
        FAIL();
    } catch (const store::Refusal& r) {
        EXPECT_EQ(r.message(), kWWBrakZamowien);
    }

    ReleaseEntry e = entry(kShop, {{kBread, 1, 0}});
    // Only the rolls order adds a line: 15 ordered times ile_jm 2 gives 30 szt. The bread typed at
    // 1 is kept and counted as not added.
    EXPECT_EQ(e.fetchStandingOrders(u"zamowienia"_s), 1);  // the bread typed already stays as typed
    ASSERT_EQ(e.lines().size(), 2u);
    EXPECT_DOUBLE_EQ(e.lines()[0].iloscW, 1);
    EXPECT_DOUBLE_EQ(e.lines()[1].iloscW, 30);  // 15 ordered x ile_jm 2
    EXPECT_DOUBLE_EQ(e.lines()[1].suma, 30);
    EXPECT_EQ(e.lines()[1].jm, u"szt"_s);
    // Saving marks both of kShop's order rows accepted and leaves point 14's row untouched.
    // Fetching from the towary table is refused.
    saveRelease(e);
    EXPECT_EQ(count(u"tarn.zamowienia"_s, u"nr_kontrah = 12 AND dd = 'PA' AND akc = 'T'"_s), 2);
    EXPECT_EQ(count(u"tarn.zamowienia"_s, u"nr_kontrah = 14 AND akc = 'T'"_s), 0);
    EXPECT_THROW(e.fetchStandingOrders(u"towary"_s), store::Refusal);
}
