// Purchases: position and bucket money, numbering, the stock they receive and the prices they
// set, re-saving, deleting, and corrections — each save in one transaction.
#include "purchase_fixture.h"

#include "store/errors.h"
#include "support/rows.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace warehouse;
using test_support::count;
using test_support::counter;

namespace purchase_test {
namespace {

// Returns the text of a store::Refusal thrown by f, or an empty string when f returns normally, so
// an accepted call compares equal to QString(); any other exception passes through.
QString refusalOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const store::Refusal& r) {
        return r.text();
    }
    return {};
}

// Each step is rounded before the next: 1.333 × 3 = 3.999 -> 4.00, and VAT 23 % of 4.00 = 0.92;
// 0.125 -> 0.13, VAT 8 % = 0.0104 -> 0.01, gross 0.14. ZW, N and 0 carry no tax.
TEST(PurchaseMoney, PositionValuesRoundEachStepToGrosze) {
    struct Case {
        double cena, ilosc;
        const char* code;
        double wartosc, podatek, brutto;
    } cases[] = {
        {2.345, 10, "5", 23.45, 1.17, 24.62},
        {1.333, 3, "23", 4.0, 0.92, 4.92},
        {0.125, 1, "8", 0.13, 0.01, 0.14},
        {10, 2.5, "ZW", 25, 0, 25},
        {10, 2.5, "N", 25, 0, 25},
        {10, 2.5, "0", 25, 0, 25},
    };
    for (const Case& c : cases) {
        const PositionMoney m = positionMoney(c.cena, c.ilosc, QString::fromLatin1(c.code));
        EXPECT_DOUBLE_EQ(m.wartosc, c.wartosc) << c.code;
        EXPECT_DOUBLE_EQ(m.podatek, c.podatek) << c.code;
        EXPECT_DOUBLE_EQ(m.brutto, c.brutto) << c.code;
    }
}

// Every line is net 10; the codes 23, 8 and 5 land in the buckets nt22, nt07 and nt05, ZW and N in
// their own net buckets, and the totals add up to net 50, VAT 2.3 + 0.8 + 0.5 = 3.6 and gross
// 53.6.
TEST(PurchaseMoney, DetailedTotalsFallIntoTheBucketsOfTheirCodes) {
    std::vector<PurchaseLine> lines(5);
    const char* codes[] = {"23", "8", "5", "ZW", "N"};
    for (int i = 0; i < 5; ++i) {
        lines[i].grPod = QString::fromLatin1(codes[i]);
        const PositionMoney m = positionMoney(10, 1, lines[i].grPod);
        lines[i].wartosc = m.wartosc;
        lines[i].podatek = m.podatek;
        lines[i].brutto = m.brutto;
    }
    const PurchaseTotals t = detailedTotals(lines);
    EXPECT_DOUBLE_EQ(t.nt22, 10);
    EXPECT_DOUBLE_EQ(t.vat22, 2.3);
    EXPECT_DOUBLE_EQ(t.br22, 12.3);
    EXPECT_DOUBLE_EQ(t.nt07, 10);
    EXPECT_DOUBLE_EQ(t.vat07, 0.8);
    EXPECT_DOUBLE_EQ(t.nt05, 10);
    EXPECT_DOUBLE_EQ(t.br05, 10.5);
    EXPECT_DOUBLE_EQ(t.ntzw, 10);
    EXPECT_DOUBLE_EQ(t.ntn, 10);
    EXPECT_DOUBLE_EQ(t.netto, 50);
    EXPECT_DOUBLE_EQ(t.podatek, 3.6);
    EXPECT_DOUBLE_EQ(t.brutto, 53.6);
}

// Rate set 0 taxes the nt22 and nt07 buckets at 22 % and 7 %, rate set 1 at 23 % and 8 %; 10.1 at
// 5 % = 0.505 -> 0.51.
TEST(PurchaseMoney, SummaryRowsUseTheRateSetOfTheConfiguration) {
    SummaryNets n;
    n.n22 = 100;
    n.n07 = 100;
    n.n05 = 10.1;
    n.nZW = 7;
    const PurchaseTotals old = summaryTotals(n, 0), now = summaryTotals(n, 1);
    EXPECT_DOUBLE_EQ(old.vat22, 22);
    EXPECT_DOUBLE_EQ(old.vat07, 7);
    EXPECT_DOUBLE_EQ(now.vat22, 23);
    EXPECT_DOUBLE_EQ(now.vat07, 8);
    EXPECT_DOUBLE_EQ(now.vat05, 0.51);
    EXPECT_DOUBLE_EQ(now.ntzw, 7);
    EXPECT_DOUBLE_EQ(now.brutto, 100 + 23 + 100 + 8 + 10.61 + 7);
}

// The register number is the number, a slash and the year; the period is the month without a
// leading zero followed by the year, so January 2024 is "12024" and October is "102024".
TEST(PurchaseNumbers, RegisterNumberAndPeriodFollowTheRegistrationDate) {
    EXPECT_EQ(purchaseNrStr(17, QDate(2024, 5, 31)), u"17/2024"_s);
    EXPECT_EQ(purchaseOkres(QDate(2024, 1, 15)), u"12024"_s);
    EXPECT_EQ(purchaseOkres(QDate(2024, 10, 1)), u"102024"_s);
    EXPECT_EQ(purchaseOkres(QDate(2026, 12, 31)), u"122026"_s);
}

TEST(PurchaseMoney, SalePricesFollowThePurchaseFormula) {
    // (2.345 + 20 %) × 1.05 = 2.9547 -> 2.95; 2.95 / 1.05 = 2.8095 -> 2.81
    const SalePrices s = purchaseSalePrices(2.345, 20, u"5"_s);
    EXPECT_DOUBLE_EQ(s.cenaB, 2.95);
    EXPECT_DOUBLE_EQ(s.cenaSp, 2.81);
}

// Each case passes every earlier check, so a refusal only appears once all checks before it are
// met: quantity, price, VAT code, lot, packaging state. Without the lot box, an empty lot and
// packaging state are accepted.
TEST(PurchasePosition, ChecksComeInTheirOrderAndTheLotOnlyWithTheLotBox) {
    struct Case {
        double ilosc, cena;
        const char *code, *partia, *opakowanie;
        bool lotBox;
        QString expected;
    } cases[] = {
        {0, 0, "", "", "", true, u"Wprowadź ilość !!!"_s},
        {1, 0, "", "", "", true, u"Wprowadź cenę zakupu !!!"_s},
        {1, 1, "", "", "", true, u"Pole >> Stawka VAT << - musi być wypełnione !!!"_s},
        {1, 1, "5", "", "", true, u"Pole >> Numer partii << - musi być wypełnione !!!"_s},
        {1, 1, "5", "L1", "", true, u"Pole >> stan opakowania << - musi być wypełnione !!!"_s},
        {1, 1, "5", "L1", "dobry", true, QString()},
        {1, 1, "5", "", "", false, QString()},  // goods: no lot
        // Goods back to the supplier and a lower price are a correction's, not a position's.
        {-2, 1, "5", "L1", "dobry", true, kMsgUjemnaIloscZakupu},
        {1, -2.5, "5", "L1", "dobry", true, kMsgUjemnaCenaZakupu},
    };
    for (const Case& c : cases) {
        PurchaseLine l;
        l.ilosc = c.ilosc;
        l.cena = c.cena;
        l.grPod = QString::fromLatin1(c.code);
        l.partia = QString::fromLatin1(c.partia);
        l.opakowanie = QString::fromLatin1(c.opakowanie);
        EXPECT_EQ(refusalOf([&] { acceptPosition(l, c.lotBox); }), c.expected);
    }
    // Putting a second line with the same index and true is refused; the tests below replace an
    // existing line with false.
    Purchase p;
    p.putLine(PurchaseLine{.indeks = u"00100"_s}, true);
    EXPECT_EQ(refusalOf([&] { p.putLine(PurchaseLine{.indeks = u"00100"_s}, true); }), kMsgPozycjaIstnieje);
}

TEST_F(PurchaseTest, ANegativePositionIsRefusedAtSavingAndNothingIsWritten) {
    for (const auto& [ilosc, cena, message] :
         {std::tuple{-10.0, 2.5, kMsgUjemnaIloscZakupu}, std::tuple{10.0, -2.5, kMsgUjemnaCenaZakupu}}) {
        // The line goes into the document directly, bypassing acceptPosition, so the refusals come
        // from savePurchase's own checks.
        PurchaseLine l = line(u"00300"_s, 1, 1, u"8"_s, {}, false);
        l.ilosc = ilosc;  // as a position could come in other than through its editor
        l.cena = cena;
        Purchase p = purchase(typdok::Towar, {});
        p.lines.push_back(l);
        EXPECT_EQ(refusalOf([&] { savePurchase(p, u"anna"_s, kReg); }), message);
    }
    // Both refused saves leave no header and no position behind.
    EXPECT_EQ(test_support::count(u"dok_zak"_s), 0);
    EXPECT_EQ(test_support::count(u"poz_zak"_s), 0);
    expectClean();
}

// The first save draws 17 and moves the counter to 18; the period "32026" shows kReg lies in March
// 2026.
TEST_F(PurchaseTest, RawMaterialWithLotReceivesStockSetsPricesAndBuckets) {
    Purchase p = purchase(typdok::Surowiec, {line(u"00100"_s, 10, 2.345, u"5"_s, u"L1"_s)});
    savePurchase(p, u"anna"_s, kReg);

    EXPECT_EQ(p.header.pozycjaR, 17);
    EXPECT_EQ(counter("zakup"), 18);
    const std::optional<PurchaseHeader> h = loadPurchaseHeader(17);
    ASSERT_TRUE(h);
    EXPECT_EQ(h->nrStr, u"17/2026"_s);
    EXPECT_EQ(h->okres, u"32026"_s);
    EXPECT_EQ(h->ktoN, u"anna"_s);
    EXPECT_EQ(h->typdz, typdz::Szczegolowo);
    // The bucket values are those of the first case of PositionValuesRoundEachStepToGrosze.
    EXPECT_DOUBLE_EQ(h->totals.nt05, 23.45);
    EXPECT_DOUBLE_EQ(h->totals.vat05, 1.17);
    EXPECT_DOUBLE_EQ(h->totals.br05, 24.62);
    EXPECT_DOUBLE_EQ(h->totals.netto, 23.45);
    EXPECT_DOUBLE_EQ(h->totals.brutto, 24.62);
    EXPECT_DOUBLE_EQ(h->totals.nt22, 0);

    const std::vector<LedgerRow> rows = ledger();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].typ, u"ZA"_s);
    EXPECT_EQ(rows[0].nrdok, u"17"_s);
    EXPECT_EQ(rows[0].partia, u"L1"_s);
    EXPECT_DOUBLE_EQ(rows[0].ilosc, 10);
    // 3 is the fixture stock of 00100, which the receipt raises to 13; the lot L1 is new, so it
    // holds only these 10.
    EXPECT_DOUBLE_EQ(rows[0].stanprzed, 3);
    EXPECT_DOUBLE_EQ(rows[0].stanpo, 13);
    EXPECT_DOUBLE_EQ(rows[0].stanpartii, 10);
    EXPECT_EQ(rows[0].data, kReg);

    EXPECT_DOUBLE_EQ(stan(u"00100"_s), 13);
    // 2.95 and 2.81 are the sale prices of SalePricesFollowThePurchaseFormula.
    EXPECT_DOUBLE_EQ(productColumn(u"00100"_s, u"cena_zak"_s).toDouble(), 2.345);
    EXPECT_DOUBLE_EQ(productColumn(u"00100"_s, u"cena_b"_s).toDouble(), 2.95);
    EXPECT_DOUBLE_EQ(productColumn(u"00100"_s, u"cena_sp"_s).toDouble(), 2.81);
    expectClean();
}

// The re-save replaces the earlier ZA row of 00100 instead of posting a +2 row: there are still
// two rows, one per product, and the row of 00100 goes from 3 to 15.
TEST_F(PurchaseTest, ResaveFromTenToTwelvePostsOneRowOfTwelveAndRaisesStockByTwo) {
    Purchase p = purchase(typdok::Surowiec,
                          {line(u"00100"_s, 10, 2, u"5"_s, u"L1"_s), line(u"00200"_s, 4, 1, u"23"_s, u"L7"_s)});
    savePurchase(p, u"anna"_s, kReg);
    Purchase again = loadPurchase(17);
    PurchaseLine changed = *again.find(u"00100"_s);
    changed.ilosc = 12;
    acceptPosition(changed, true);
    again.putLine(changed, false);
    savePurchase(again, u"ewa"_s, kReg.addDays(1));

    const std::vector<LedgerRow> rows = ledger();
    ASSERT_EQ(rows.size(), 2u);
    // The order of the ledger rows is not assumed; the row of 00100 is picked by its index.
    const LedgerRow& r = rows[1].indeks == u"00100"_s ? rows[1] : rows[0];
    EXPECT_DOUBLE_EQ(r.ilosc, 12);
    EXPECT_DOUBLE_EQ(r.stanprzed, 3);
    EXPECT_DOUBLE_EQ(r.stanpo, 15);
    EXPECT_DOUBLE_EQ(stan(u"00100"_s), 15);
    EXPECT_DOUBLE_EQ(stan(u"00200"_s), 4);  // untouched position stays as posted
    EXPECT_EQ(counter("zakup"), 18);        // a re-save draws no number
    EXPECT_EQ(loadPurchaseHeader(17)->ktoM, u"ewa"_s);
    EXPECT_EQ(loadPurchaseHeader(17)->ktoN, u"anna"_s);
    // 24 = 12 × 2 net in the 5 % bucket.
    EXPECT_DOUBLE_EQ(loadPurchaseHeader(17)->totals.nt05, 24);
    expectClean();
}

// removeLine changes only the document in memory; the stock and ledger row of 00200 go only when
// the document is saved, and its stock falls from 4 back to 0.
TEST_F(PurchaseTest, PositionDeletedOnScreenIsReversedOnlyBySaving) {
    Purchase p = purchase(typdok::Surowiec,
                          {line(u"00100"_s, 10, 2, u"5"_s, u"L1"_s), line(u"00200"_s, 4, 1, u"23"_s, u"L7"_s)});
    savePurchase(p, u"anna"_s, kReg);

    Purchase dropped = loadPurchase(17);
    dropped.removeLine(u"00200"_s);
    // Esc: the document in memory goes, the store keeps everything.
    EXPECT_EQ(ledgerRows(), 2);
    EXPECT_DOUBLE_EQ(stan(u"00200"_s), 4);

    savePurchase(dropped, u"anna"_s, kReg);
    EXPECT_EQ(ledgerRows(), 1);
    EXPECT_DOUBLE_EQ(stan(u"00200"_s), 0);
    EXPECT_EQ(count(u"poz_zak"_s), 1);
    expectClean();
}

TEST_F(PurchaseTest, ResaveKeepsTheCorrectionColumns) {
    Purchase p = purchase(typdok::Surowiec,
                          {line(u"00100"_s, 10, 2, u"5"_s, u"L1"_s), line(u"00200"_s, 4, 1, u"23"_s, u"L7"_s)});
    savePurchase(p, u"anna"_s, kReg);
    Purchase original = loadPurchase(17);
    const PurchaseLine pos = *original.find(u"00200"_s);
    // Correcting 00200 to 3 units at net 1 sets kwartosc 3 and kbrutto 3 × 1.23 = 3.69; the later
    // re-save of 00100 must carry these columns over.
    saveCorrection(original, {{pos, correctPosition(pos, 3, 1, 1.23, false)}}, {.numer = u"KOR 1"_s, .dataW = kReg},
                   u"anna"_s, kReg);

    Purchase again = loadPurchase(17);
    PurchaseLine other = *again.find(u"00100"_s);
    other.cena = 2.5;
    acceptPosition(other, true);
    again.putLine(other, false);
    savePurchase(again, u"anna"_s, kReg);

    const PurchaseLine kept = *loadPurchase(17).find(u"00200"_s);
    EXPECT_DOUBLE_EQ(kept.k.kilosc, 3);
    EXPECT_DOUBLE_EQ(kept.k.kwartosc, 3);
    EXPECT_DOUBLE_EQ(kept.k.kbrutto, 3.69);
}

TEST_F(PurchaseTest, LastMovementRuleIsCheckedAgainInsideTheSaveAndDeletion) {
    Purchase p = purchase(typdok::Surowiec, {line(u"00100"_s, 10, 2, u"5"_s, u"L1"_s)});
    savePurchase(p, u"anna"_s, kReg);
    Purchase editing = loadPurchase(17);
    // Production consumes meanwhile.
    aktualizacja_stanow_surowca(u"00100"_s, 4, u"9"_s, kReg);

    PurchaseLine changed = *editing.find(u"00100"_s);
    changed.ilosc = 12;
    acceptPosition(changed, true);
    editing.putLine(changed, false);
    // The refused save and the refused deletion are both undone: the stock stays 9, two ledger
    // rows remain and the position still holds 10.
    EXPECT_EQ(refusalOf([&] { savePurchase(editing, u"anna"_s, kReg); }), kOdmowaPozycjiZakupu);
    EXPECT_EQ(refusalOf([&] { deletePurchase(17); }), kOdmowaDokumentuZakupu);
    EXPECT_DOUBLE_EQ(stan(u"00100"_s), 9);
    EXPECT_EQ(ledgerRows(), 2);
    EXPECT_EQ(count(u"dok_zak"_s), 1);
    EXPECT_DOUBLE_EQ(loadPurchase(17).lines[0].ilosc, 10);
    expectClean();
}

TEST_F(PurchaseTest, DeletingUndoesExactlyWhatTheLedgerPosted) {
    // A finished good takes a ZA row but no stock; deleting must take none back either.
    addPricedProduct(u"00900"_s, u"G"_s, u"TAK"_s, 50, 0, u"5"_s);
    Purchase p = purchase(typdok::Towar, {line(u"00300"_s, 6, 3, u"8"_s, {}, false), line(u"00900"_s, 2, 1, u"5"_s, {}, false)});
    savePurchase(p, u"anna"_s, kReg);
    // 00300 goes from its fixture stock of 1 to 7; 00900 keeps the 50 it was added with.
    EXPECT_DOUBLE_EQ(stan(u"00300"_s), 7);
    EXPECT_DOUBLE_EQ(stan(u"00900"_s), 50);

    deletePurchase(17);
    EXPECT_DOUBLE_EQ(stan(u"00300"_s), 1);
    EXPECT_DOUBLE_EQ(stan(u"00900"_s), 50);
    EXPECT_EQ(ledgerRows(), 0);
    EXPECT_EQ(count(u"dok_zak"_s), 0);
    EXPECT_EQ(count(u"poz_zak"_s), 0);
    expectClean();
}

TEST_F(PurchaseTest, CostInvoiceUpdatesCostPricesAndLeavesAProductOfTheSameKeyAlone) {
    Purchase p = purchase(typdok::Koszt, {line(u"00100"_s, 1, 150, u"23"_s, {}, false)});
    savePurchase(p, u"anna"_s, kReg);
    // A cost invoice writes its price into tarn.koszty under the index 00100; the product 00100
    // keeps its stock of 3 and no ledger row is posted.
    EXPECT_DOUBLE_EQ(store::scalar(u"SELECT cena_zak FROM tarn.koszty WHERE indeks = '00100'"_s).toDouble(), 150);
    EXPECT_EQ(ledgerRows(), 0);
    deletePurchase(17);
    EXPECT_DOUBLE_EQ(stan(u"00100"_s), 3);
    EXPECT_EQ(count(u"dok_zak"_s), 0);
}

TEST_F(PurchaseTest, SummaryModeStoresTheHeaderOnlyAndRefusesNoAmounts) {
    Purchase p = purchase(typdok::Przyjecie, {});
    p.header.typdz = typdz::Sumarycznie;
    // With all totals at zero the summary document is refused.
    EXPECT_EQ(refusalOf([&] { savePurchase(p, u"anna"_s, kReg); }), kMsgBrakKwot);
    SummaryNets n;
    n.n22 = 100;
    // 100 net in the 23 % bucket gives a gross of 123, the value the stored header shows.
    p.header.totals = summaryTotals(n, 1);
    p.header.splacono = 123;
    savePurchase(p, u"anna"_s, kReg);
    EXPECT_EQ(count(u"dok_zak"_s), 1);
    EXPECT_EQ(count(u"poz_zak"_s), 0);
    EXPECT_EQ(ledgerRows(), 0);
    EXPECT_DOUBLE_EQ(loadPurchaseHeader(17)->totals.brutto, 123);
    EXPECT_EQ(loadPurchaseHeader(17)->typdz, typdz::Sumarycznie);

    Purchase empty = purchase(typdok::Surowiec, {});
    // A detailed purchase without positions is refused, and the counter of 18 shows that no number
    // was drawn for it.
    EXPECT_EQ(refusalOf([&] { savePurchase(empty, u"anna"_s, kReg); }), kMsgBrakPozycji);
    EXPECT_EQ(counter("zakup"), 18);
}

TEST_F(PurchaseTest, NumberTakenByAnotherWorkstationIsNotReused) {
    Purchase a = purchase(typdok::Surowiec, {line(u"00100"_s, 1, 2, u"5"_s, u"L1"_s)});
    // savePurchase takes the number from the counter at the moment of saving, so it gets 40 and
    // leaves 41.
    test_support::setCounter("zakup", 40);  // another workstation saved meanwhile
    savePurchase(a, u"anna"_s, kReg);
    EXPECT_EQ(a.header.pozycjaR, 40);
    EXPECT_EQ(counter("zakup"), 41);
}

TEST_F(PurchaseTest, CorrectionToZeroCancelsThePositionInOneDocument) {
    Purchase p = purchase(typdok::Surowiec,
                          {line(u"00100"_s, 10, 2.345, u"5"_s, u"L1"_s), line(u"00200"_s, 4, 1, u"23"_s, u"L7"_s)});
    savePurchase(p, u"anna"_s, kReg);
    // The purchase is found by contractor code and document number, and the lookup yields number
    // 17.
    Purchase original = loadForCorrection(u"MLYN"_s, u"FV 12/03"_s);
    ASSERT_EQ(original.header.pozycjaR, 17);
    const PurchaseLine pos = *original.find(u"00100"_s);
    // Correcting to quantity 0 gives differences equal to the negated original: -10, -23.45, -1.17
    // and -24.62.
    const CorrectionColumns k = correctPosition(pos, 0, 2.345, 2.4623, false);
    EXPECT_DOUBLE_EQ(k.kilosc, -10);
    EXPECT_DOUBLE_EQ(k.kwartosc, -23.45);
    EXPECT_DOUBLE_EQ(k.kpodatek, -1.17);
    EXPECT_DOUBLE_EQ(k.kbrutto, -24.62);

    const PurchaseHeader h = saveCorrection(original, {{pos, k}},
                                            {.numer = u"KOR 7"_s, .dataW = kReg, .dataR = QDate(2026, 10, 5), .paid = true},
                                            u"anna"_s, kReg);
    // The correction is a document of its own with the next number, 18. Its period "102026"
    // follows its dataR in October, its due date is kReg + 14 days, and paid sets splacono to its
    // gross, -24.62.
    EXPECT_EQ(h.pozycjaR, 18);
    EXPECT_EQ(counter("zakup"), 19);
    const std::optional<PurchaseHeader> stored = loadPurchaseHeader(18);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->typdz, typdz::Korekta);
    EXPECT_EQ(stored->typDok, typdok::Surowiec);
    EXPECT_EQ(stored->nrStr, u"18/2026"_s);
    EXPECT_EQ(stored->okres, u"102026"_s);
    EXPECT_EQ(stored->termin, kReg.addDays(14));
    EXPECT_DOUBLE_EQ(stored->totals.nt05, -23.45);
    EXPECT_DOUBLE_EQ(stored->totals.vat05, -1.17);
    EXPECT_DOUBLE_EQ(stored->totals.brutto, -24.62);
    EXPECT_DOUBLE_EQ(stored->splacono, -24.62);

    const Purchase after = loadPurchase(17);
    // The original keeps the correction in the k columns of the corrected position only; the ZK
    // row is posted under the original's number 17 and its lot, and takes the stock from 13 back
    // to 3.
    EXPECT_DOUBLE_EQ(after.find(u"00100"_s)->k.kilosc, -10);
    EXPECT_DOUBLE_EQ(after.find(u"00200"_s)->k.kilosc, 0);
    const std::vector<LedgerRow> rows = ledger();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[2].typ, u"ZK"_s);
    EXPECT_EQ(rows[2].nrdok, u"17"_s);
    EXPECT_EQ(rows[2].partia, u"L1"_s);
    EXPECT_DOUBLE_EQ(rows[2].ilosc, -10);
    EXPECT_DOUBLE_EQ(stan(u"00100"_s), 3);

    // The correction is deleted by its header alone; its ZK rows stay.
    deletePurchase(18);
    // Only the original header remains.
    EXPECT_EQ(count(u"dok_zak"_s), 1);
    EXPECT_EQ(ledgerRows(), 3);
    expectClean();
}

TEST_F(PurchaseTest, CorrectionPricesAndDifferences) {
    PurchaseLine pos = line(u"00200"_s, 10, 2, u"23"_s, u"L7"_s);
    // 2 × 1.23 = 2.46, and back: 2.46 / 1.23 = 2.
    EXPECT_DOUBLE_EQ(grossFromNet(2, u"23"_s), 2.46);
    EXPECT_DOUBLE_EQ(netFromGross(2.46, u"23"_s), 2);
    // Typed gross: the gross value is quantity × gross price, VAT the difference.
    const CorrectionColumns g = correctPosition(pos, 12, netFromGross(2.5, u"23"_s), 2.5, true);
    EXPECT_EQ(g.kodbrutto, 1);
    EXPECT_DOUBLE_EQ(g.kbrutto, 30);
    EXPECT_DOUBLE_EQ(g.kwartosc, 24.39);
    EXPECT_DOUBLE_EQ(g.kpodatek, 5.61);
    // The differences are taken against the original 10 × 2: net 20, VAT 4.6, gross 24.6, so the
    // net difference is 24.39 - 20 = 4.39.
    const PurchaseTotals d = correctionDifferences({{pos, g}});
    EXPECT_DOUBLE_EQ(d.nt22, 4.39);
    EXPECT_DOUBLE_EQ(d.vat22, 5.61 - 4.6);
    EXPECT_DOUBLE_EQ(d.brutto, 30 - 24.6);
}

TEST_F(PurchaseTest, CorrectionRefusals) {
    // The refusals come in order: empty contractor code, empty document number, unknown
    // contractor, no matching purchase.
    EXPECT_EQ(refusalOf([] { loadForCorrection({}, u"X"_s); }), kMsgKorektaBrakKodu);
    EXPECT_EQ(refusalOf([] { loadForCorrection(u"MLYN"_s, {}); }), kMsgKorektaBrakNumeru);
    EXPECT_EQ(refusalOf([] { loadForCorrection(u"NIKT"_s, u"X"_s); }), kMsgKorektaBrakKontrahenta);
    EXPECT_EQ(refusalOf([] { loadForCorrection(u"MLYN"_s, u"X"_s); }), kMsgBrakDokumentuZakupu);
}

TEST_F(PurchaseTest, CheckFindsLedgerRowsThatDisagreeWithThePositions) {
    Purchase p = purchase(typdok::Surowiec, {line(u"00100"_s, 10, 2, u"5"_s, u"L1"_s)});
    savePurchase(p, u"anna"_s, kReg);
    // Changing the position behind the ledger's back makes it show 11 while the ZA row still holds
    // 10; the check must report that purchase and product.
    store::exec(u"UPDATE tarn.poz_zak SET ilosc = 11"_s);
    const store::CheckReport r = maintenance::checkConsistency();
    ASSERT_FALSE(r.clean());
    EXPECT_TRUE(r.violations.join(u"\n"_s).contains(u"zakup 17, towar 00100"_s)) << r.violations.join(u"\n"_s).toStdString();
}

}  // namespace
}  // namespace purchase_test
