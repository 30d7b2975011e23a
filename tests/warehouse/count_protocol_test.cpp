// Discrepancy protocols: the saved protocol, its PR rows, the stock and the lots' purchase
// positions, and what is refused.
#include "count_fixture.h"

#include <gtest/gtest.h>

using namespace count_test;
using namespace warehouse;
using namespace Qt::StringLiterals;

namespace {

// Starts from the product's prepared line, which must exist because it is dereferenced without a
// check. A non-empty lot replaces the line's lot and reads that lot's stock. An empty lot keeps
// the lot and lot stock protocolLineFor gave. The quantity is always overwritten, so the default
// gives a zero-quantity line.
ProtocolLine chosen(const QString& indeks, const QString& partia = {}, double ilosc = 0) {
    ProtocolLine l = *protocolLineFor(indeks);
    if (!partia.isEmpty()) {
        l.partia = partia;
        l.stanpartii = stanPartii(indeks, partia);
    }
    l.ilosc = ilosc;
    return l;
}

// Number 0 marks an unsaved protocol, and the save assigns the real number. The reason is
// non-blank so that only the case that blanks it fails the reason check.
Protocol protocol(std::vector<ProtocolLine> lines) {
    return {.numer = 0, .data = kDay, .powod = u"Uszkodzone worki przy dostawie"_s, .lines = std::move(lines)};
}

class ProtocolTest : public CountTest {};

// Lot A1 holds 4 of the product's 10. Posting -3 gives stock 10-3=7 and lot 4-3=1. The protocol
// gets number 5, and the counter then stands at 6.
TEST_F(ProtocolTest, MinusThreeInLotA1OfFour) {
    const ProtocolLine l = chosen(kMaka, u"A1"_s, -3);
    EXPECT_DOUBLE_EQ(l.stanm, 10);
    EXPECT_DOUBLE_EQ(l.stanpartii, 4);
    EXPECT_EQ(saveProtocol(protocol({l})), 5);

    EXPECT_EQ(test_support::counter("protokol"), 6);
    EXPECT_DOUBLE_EQ(stan(kMaka), 7);
    const auto pr = rowsOf(typ::PR);
    ASSERT_EQ(pr.size(), 1u);
    // The PR row's document number is the protocol number as text.
    EXPECT_EQ(pr[0].nrdok, u"5"_s);
    EXPECT_EQ(pr[0].partia, u"A1"_s);
    EXPECT_DOUBLE_EQ(pr[0].stanprzed, 10);
    EXPECT_DOUBLE_EQ(pr[0].ilosc, -3);
    EXPECT_DOUBLE_EQ(pr[0].stanpo, 7);
    EXPECT_DOUBLE_EQ(pr[0].stanpartii, 1);
    // The lot's purchase position follows; the other lot's does not.
    EXPECT_DOUBLE_EQ(purchaseBalance(1, kMaka), 1);
    EXPECT_DOUBLE_EQ(purchaseBalance(2, kMaka), 6);

    // The reloaded line keeps the figures shown when chosen (10 and 4), not the after-values
    // written to the ledger.
    const std::optional<Protocol> saved = loadProtocol(5);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->powod, u"Uszkodzone worki przy dostawie"_s);
    EXPECT_EQ(saved->data, kDay);
    ASSERT_EQ(saved->lines.size(), 1u);
    EXPECT_DOUBLE_EQ(saved->lines[0].stanm, 10);
    EXPECT_DOUBLE_EQ(saved->lines[0].stanpartii, 4);
    EXPECT_DOUBLE_EQ(saved->lines[0].ilosc, -3);
    expectClean();
}

TEST_F(ProtocolTest, PositionsWithoutLotPostAnEmptyLotAndTouchNoPurchasePosition) {
    // Packaging goes 20+2.5=22.5 and bread 15-1=14. The PR rows come out in line order.
    EXPECT_EQ(saveProtocol(protocol({chosen(kWorek, {}, 2.5), chosen(kChleb, {}, -1)})), 5);
    EXPECT_DOUBLE_EQ(stan(kWorek), 22.5);
    EXPECT_DOUBLE_EQ(stan(kChleb), 14);
    const auto pr = rowsOf(typ::PR);
    ASSERT_EQ(pr.size(), 2u);
    EXPECT_EQ(pr[0].indeks, kWorek);
    EXPECT_EQ(pr[0].partia, QString());
    EXPECT_EQ(pr[1].indeks, kChleb);
    EXPECT_DOUBLE_EQ(pr[1].stanprzed, 15);
    // The packaging's purchase position has an empty lot too: an empty lot updates nothing.
    EXPECT_DOUBLE_EQ(purchaseBalance(4, kWorek), 20);
    expectClean();
}

// The line is chosen before the receipt. The receipt raises the stock 10+5=15 and lot A2 6+5=11,
// so the save posts -1 from 15 to 14 and leaves the lot at 10.
TEST_F(ProtocolTest, StockBeforeIsReadAtSaveNotWhenThePositionWasChosen) {
    const ProtocolLine l = chosen(kMaka, u"A2"_s, -1);
    receive(kMaka, u"A2"_s, 5, u"9"_s);  // another workstation's purchase meanwhile
    saveProtocol(protocol({l}));
    const auto pr = rowsOf(typ::PR);
    ASSERT_EQ(pr.size(), 1u);
    EXPECT_DOUBLE_EQ(pr[0].stanprzed, 15);
    EXPECT_DOUBLE_EQ(pr[0].stanpo, 14);
    EXPECT_DOUBLE_EQ(pr[0].stanpartii, 10);
    EXPECT_DOUBLE_EQ(stan(kMaka), 14);
    EXPECT_DOUBLE_EQ(loadProtocol(5)->lines[0].stanm, 10);  // the figure shown when chosen
    // Only the ledger chain is checked here: the purchase "9" of the fixture has no document.
    store::CheckReport r;
    checkLedger(r);
    EXPECT_TRUE(r.clean()) << r.violations.join(u"\n"_s).toStdString();
}

// Both protocols carry number 0 when built, so each save takes the next free number, 5 then 6, in
// save order.
TEST_F(ProtocolTest, TwoProtocolsBegunTogetherGetTheirOwnNumbers) {
    const Protocol a = protocol({chosen(kChleb, {}, 1)});
    const Protocol b = protocol({chosen(kBulka, {}, 2)});
    EXPECT_EQ(saveProtocol(a), 5);
    EXPECT_EQ(saveProtocol(b), 6);
    EXPECT_EQ(test_support::count(u"dok_prr"_s), 2);
    expectClean();
}

// Each case must throw a Refusal with its message and the field to focus. A case that saves adds a
// failure and the loop goes on.
TEST_F(ProtocolTest, RefusalsLeaveEverythingAsItWas) {
    // Only the quantity is set, so the missing product is what trips the check.
    ProtocolLine noProduct;
    noProduct.ilosc = 1;
    struct Case {
        const char* name;
        Protocol p;
        QString message;
        QString field;
    };
    Protocol noReason = protocol({chosen(kChleb, {}, 1)});
    // A reason of spaces counts as no reason.
    noReason.powod = u"   "_s;
    const std::vector<Case> cases{
        {"no reason", noReason, kMsgPowod, u"powod"_s},
        {"no product", protocol({noProduct}), kMsgWybierzAsortyment, u"indeks"_s},
        {"quantity 0", protocol({chosen(kChleb, {}, 0.00001)}), kMsgIloscZero, u"ilosc"_s},
        {"raw material without a lot", protocol({chosen(kWorek, {}, 1), chosen(kMaka, {}, -1)}), kMsgPartiaPR,
         u"partia"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            saveProtocol(c.p);
            ADD_FAILURE() << "saved";
        } catch (const store::Refusal& r) {
            EXPECT_EQ(r.message(), c.message);
            EXPECT_EQ(r.field, c.field);
        }
    }
    EXPECT_THROW(saveProtocol(protocol({})), store::Refusal);
    // Counter still 5, no document, position or PR rows, and packaging still 20: nothing of any
    // refused save remains.
    EXPECT_EQ(test_support::counter("protokol"), 5);
    EXPECT_EQ(test_support::count(u"dok_prr"_s), 0);
    EXPECT_EQ(test_support::count(u"poz_prr"_s), 0);
    EXPECT_TRUE(rowsOf(typ::PR).empty());
    EXPECT_DOUBLE_EQ(stan(kWorek), 20);
    EXPECT_FALSE(loadProtocol(5));
}

// The position's quantity no longer matches its PR row's -3. The extra PR row for 20001 under
// document 5 has no position. The check must report exactly these two, in this order.
TEST_F(ProtocolTest, CheckFindsRowsThatDisagreeWithTheirProtocol) {
    saveProtocol(protocol({chosen(kMaka, u"A1"_s, -3)}));
    store::exec(u"UPDATE tarn.poz_prr SET ilosc = -2"_s);
    store::exec(u"INSERT INTO tarn.historia (id, typ, indeks, nrdok, partia, ilosc) VALUES (999, 'PR', '20001', '5', '', 0)"_s);
    store::CheckReport r;
    checkCountDocuments(r);
    ASSERT_EQ(r.violations.size(), 2) << r.violations.join(u"\n"_s).toStdString();
    EXPECT_TRUE(r.violations[0].contains(u"poz_prr"_s));
    EXPECT_TRUE(r.violations[1].contains(u"20001"_s));
}

}  // namespace
