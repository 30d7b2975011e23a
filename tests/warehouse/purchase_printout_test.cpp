// The receipt note of a purchase and the summary by supplier, line by line.
#include "purchase_fixture.h"

#include "support/printout.h"
#include "warehouse/purchase_printout.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace warehouse;

namespace purchase_test {
namespace {

class PurchasePrintTest : public PurchaseTest {
protected:
    // A print scheme with a name and a list of control codes, passed to every producer these tests
    // run.
    static print::Scheme printer() {
        print::Scheme s;
        s.nazwa = u"EPSON"_s;
        s.n = {27, 64, 18, 0, 0, 0};
        return s;
    }
    // Calls the producer with the scheme, the kind and the path belonging to that kind, then reads
    // back the lines the producer wrote to that path.
    static QStringList run(int kind, const print::Producer& producer) {
        producer({printer(), kind, 1, 1, print::pathOfKind(kind)});
        return test_support::printedLines(print::pathOfKind(kind));
    }
};

TEST_F(PurchasePrintTest, ReceiptNoteListsThePositionsWithTheNetTotal) {
    // Saved as the first purchase, it gets number 17, which is the number the receipt note
    // producer is asked for.
    Purchase p = purchase(typdok::Surowiec, {line(u"00100"_s, 10, 2.345, u"5"_s, u"L1"_s),
                                             line(u"00200"_s, 1.5, 12, u"23"_s, u"A-77"_s)});
    p.header.nzwKontr2 = u"Spółka z o.o."_s;
    savePurchase(p, u"anna"_s, kReg);
    test_support::compareLines(run(kReceiptNoteKind, receiptNoteProducer(17)),
                               test_support::expectedLines(u"warehouse/pz.txt"_s));
}

// Supplier 501 and March 2026 are the summary's range; b is dated three days after kReg, so it is
// listed before a.
TEST_F(PurchasePrintTest, SummaryBySupplierShowsItsDocumentsNewestFirstWithShortContent) {
    Purchase a = purchase(typdok::Surowiec, {line(u"00100"_s, 10, 2, u"5"_s, u"L1"_s),
                                             line(u"00200"_s, 1, 10, u"23"_s, u"L2"_s)});
    savePurchase(a, u"anna"_s, kReg);
    Purchase b = purchase(typdok::Towar, {line(u"00300"_s, 2, 5, u"8"_s, {}, false)});
    b.header.numer = u"FV 20/03"_s;
    b.header.dataW = kReg.addDays(3);
    b.header.termin = b.header.dataW.addDays(14);
    // 10.8 is b's whole gross: 2 × 5 = 10 net plus 8 % = 0.80.
    b.header.splacono = 10.8;
    savePurchase(b, u"anna"_s, kReg);
    Purchase outside = purchase(typdok::Towar, {line(u"00300"_s, 1, 5, u"8"_s, {}, false)});
    // Dated two months after kReg, this purchase lies outside the March range and must not appear.
    outside.header.dataW = kReg.addMonths(2);
    savePurchase(outside, u"anna"_s, kReg);
    const QStringList lines = run(kPurchaseSummaryKind, purchaseSummaryProducer(501, QDate(2026, 3, 1), QDate(2026, 3, 31)));
    test_support::compareLines(lines, test_support::expectedLines(u"warehouse/Zakup1.txt"_s));
}

}  // namespace
}  // namespace purchase_test
