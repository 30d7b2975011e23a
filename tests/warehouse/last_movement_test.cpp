// The last-movement rule and the reversals, with the documents simulated by their postings: a
// purchase cannot be deleted once an invoice took from it until the invoice is deleted; an
// invoice line is re-posted in place; a refused reversal changes nothing.
#include "ledger_fixture.h"

using namespace Qt::StringLiterals;

using namespace warehouse;
using namespace ledger_test;

namespace {

class LastMovementTest : public LedgerTest {
protected:
    void SetUp() override {
        LedgerTest::SetUp();
        addProduct(drozdze, u"S"_s, u"TAK"_s);
        addProduct(cukier, u"S"_s, u"TAK"_s);
    }
    // Purchase no. 7 (register number) of two raw materials.
    void postPurchase() {
        receive(drozdze, u"D-1"_s, 10, u"7"_s);
        receive(cukier, u"C-1"_s, 25, u"7"_s);
    }
    // Invoice 1/2026 selling yeast from the purchased lot.
    Posting postInvoice(double quantity) {
        return *repostPosition({.typ = typ::FA, .indeks = drozdze, .nrdok = faktura, .partia = u"D-1"_s,
                                .ilosc = -quantity, .data = kDay});
    }
    QString dump() const {
        QString s;
        for (const LedgerRow& r : ledger())
            s += u"%1 %2 %3 %4 %5;"_s.arg(r.id).arg(r.typ, r.indeks, r.nrdok).arg(r.ilosc);
        return s + QString::number(stan(drozdze)) + QLatin1Char('/') + QString::number(stan(cukier));
    }

    const QString drozdze = u"00301"_s;
    const QString cukier = u"00302"_s;
    const QString faktura = u"1/2026"_s;
};

TEST_F(LastMovementTest, PurchaseDeletionRefusedAfterInvoiceAllowedOnceInvoiceIsDeleted) {
    postPurchase();
    EXPECT_EQ(SprawdzMozliwoscUsunieciaDokumentu(u"7"_s), QString());
    postInvoice(4);
    EXPECT_EQ(stan(drozdze), 6);

    EXPECT_EQ(SprawdzMozliwoscUsunieciaDokumentu(u"7"_s), kOdmowaDokumentuZakupu);
    EXPECT_EQ(SprawdzMozliwoscZmianyPozycji(u"7"_s, drozdze), kOdmowaPozycjiZakupu);
    EXPECT_EQ(SprawdzMozliwoscZmianyPozycji(u"7"_s, cukier), QString()) << "sugar was not sold";
    const QString before = dump();
    EXPECT_FALSE(reverseDocument(typ::ZA, u"7"_s));
    EXPECT_EQ(dump(), before) << "a refused reversal changes nothing, not even the sugar";

    // The invoice is the newest movement of its product: it may go, and its stock comes back.
    EXPECT_EQ(checkSalesDocumentDeletion(typ::FA, faktura), QString());
    EXPECT_TRUE(reverseDocument(typ::FA, faktura));
    EXPECT_EQ(stan(drozdze), 10);

    EXPECT_EQ(SprawdzMozliwoscUsunieciaDokumentu(u"7"_s), QString());
    EXPECT_TRUE(reverseDocument(typ::ZA, u"7"_s));
    EXPECT_EQ(stan(drozdze), 0);
    EXPECT_EQ(stan(cukier), 0);
    EXPECT_EQ(ledgerRows(), 0);
}

TEST_F(LastMovementTest, InvoiceDeletionTakesItsOwnRowsOnlyAndIsRefusedAfterLaterMovement) {
    postPurchase();
    postInvoice(4);
    // A correction numbered 1/2026 in its own series.
    postMovement({.typ = typ::FK, .indeks = cukier, .nrdok = faktura, .partia = u"C-1"_s, .ilosc = 1, .data = kDay});
    EXPECT_TRUE(reverseDocument(typ::FA, faktura));
    EXPECT_EQ(stan(drozdze), 10);
    EXPECT_EQ(stan(cukier), 26) << "the correction's row with the same number stays";
    EXPECT_EQ(productsOfDocument(typ::FK, faktura), QStringList{cukier});

    postInvoice(2);
    postMovement({.typ = typ::DD, .indeks = drozdze, .nrdok = u"88"_s, .partia = u"D-1"_s,
                  .ilosc = -1, .data = kDay});
    EXPECT_EQ(checkSalesDocumentDeletion(typ::FA, faktura), kOdmowaDokumentuSprzedazy);
    const QString before = dump();
    EXPECT_FALSE(reverseDocument(typ::FA, faktura));
    EXPECT_EQ(dump(), before);
}

TEST_F(LastMovementTest, InvoiceLineRepostedInPlace) {
    postPurchase();
    postInvoice(4);  // stanprzed 10, stanpo 6
    const Posting again = postInvoice(6);
    EXPECT_EQ(again.row.stanprzed, 10) << "the earlier row's stock before";
    EXPECT_EQ(again.row.ilosc, -6);
    EXPECT_EQ(again.row.stanpo, 4);
    EXPECT_EQ(again.row.stanpartii, 4) << "the lot balance continues from the purchase";
    EXPECT_EQ(stan(drozdze), 4) << "the stock moved by the difference only";
    EXPECT_EQ(productsOfDocument(typ::FA, faktura), QStringList{drozdze});
    EXPECT_EQ(ledgerRows(), 3);

    // Deleting the line takes its rows and gives the stock back.
    EXPECT_TRUE(reversePosition(typ::FA, faktura, drozdze));
    EXPECT_EQ(stan(drozdze), 10);
    EXPECT_EQ(ledgerRows(), 2);

    // Once something else moved the product the line is refused and nothing changes.
    postInvoice(2);
    postMovement({.typ = typ::WW, .indeks = drozdze, .nrdok = u"4"_s, .partia = u"D-1"_s,
                  .ilosc = -1, .data = kDay});
    const QString before = dump();
    EXPECT_FALSE(repostPosition({.typ = typ::FA, .indeks = drozdze, .nrdok = faktura, .partia = u"D-1"_s,
                                 .ilosc = -3, .data = kDay}));
    EXPECT_FALSE(reversePosition(typ::FA, faktura, drozdze));
    EXPECT_EQ(dump(), before);
}

TEST_F(LastMovementTest, InvoiceLineChecks) {
    postPurchase();
    postInvoice(4);
    struct Case {
        const char* what;
        InvoiceLineState line;
        QString refusal;
    };
    const Case newest[] = {
        {"posted line, newest", {faktura, drozdze, false, true, false, true}, QString()},
        {"line from a delivery note", {faktura, drozdze, false, true, true, false}, kOdmowaPozycjiZDowodu},
        {"line not posted yet", {faktura, cukier, false, true, false, false}, QString()},
        {"product without stock control", {faktura, cukier, false, false, false, true}, QString()},
        {"line of a correction", {faktura, cukier, true, true, false, true}, QString()},
        {"posted line, another document is newer", {faktura, cukier, false, true, false, true}, kOdmowaPozycjiFaktury},
    };
    for (const Case& c : newest) EXPECT_EQ(SprawdzMozliwoscedycjiPozycji(c.line), c.refusal) << c.what;
}

TEST_F(LastMovementTest, PurchasePositionOfFinishedGoodLeavesStockAsPosted) {
    // A purchase writes a row for a finished good without raising its stock; deleting the
    // purchase must not lower it either.
    addProduct(u"00900"_s, u"G"_s, u"TAK"_s, 30);
    receive(u"00900"_s, QString(), 5, u"12"_s);
    EXPECT_EQ(stan(u"00900"_s), 30);
    EXPECT_TRUE(reverseDocument(typ::ZA, u"12"_s));
    EXPECT_EQ(stan(u"00900"_s), 30);
    EXPECT_EQ(ledgerRows(), 0);
}

}  // namespace
