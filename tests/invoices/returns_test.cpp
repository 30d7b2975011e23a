// The settlement of returns after an invoice is saved: the allocation of a returned quantity to
// the buyer's invoice lines newest first, AutoKorekta filling its scratch tables from the returns
// of the delivery notes or from the negative lines set aside, and zwrotyfa.txt line by line.
#include "invoices/returns_settlement.h"
#include "print_fixture.h"
#include "store/connection.h"

#include <QSqlQuery>

using namespace invoice_print_test;
using namespace invoices;
using namespace Qt::StringLiterals;

namespace {

TEST(ReturnAllocationTest, TakesFromTheNewestLinesUntilTheReturnIsCovered) {
    const QDate d1(2026, 3, 2), d2(2026, 2, 16), d3(2026, 2, 1);
    const struct {
        double returned;
        std::vector<HoldingLine> lines;
        std::vector<std::array<double, 3>> expected;  // zwrot, iloscfa, roznica
    } cases[] = {
        {10, {{u"12/2026"_s, d1, 6}, {u"9/2026"_s, d2, 8}}, {{6, 6, 10}, {4, 8, 4}}},
        {5, {{u"12/2026"_s, d1, 6}, {u"9/2026"_s, d2, 8}}, {{5, 6, 5}}},
        {6, {{u"12/2026"_s, d1, 6}, {u"9/2026"_s, d2, 8}}, {{6, 6, 6}}},  // covered exactly by the first
        {20, {{u"12/2026"_s, d1, 6}, {u"9/2026"_s, d2, 8}}, {{6, 6, 20}, {8, 8, 14}}},  // 6 stay unallocated
        {3, {{u"12/2026"_s, d1, 0}, {u"11/2026"_s, d1, -2}, {u"5/2026"_s, d3, 5}}, {{3, 5, 3}}},
        {0, {{u"12/2026"_s, d1, 6}}, {}},
        {4, {}, {}},
    };
    for (const auto& c : cases) {
        const std::vector<ReturnAllocation> got = allocateReturn(c.returned, c.lines);
        ASSERT_EQ(got.size(), c.expected.size()) << c.returned;
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_DOUBLE_EQ(got[i].zwrot, c.expected[i][0]) << c.returned << " row " << i;
            EXPECT_DOUBLE_EQ(got[i].iloscfa, c.expected[i][1]) << c.returned << " row " << i;
            EXPECT_DOUBLE_EQ(got[i].roznica, c.expected[i][2]) << c.returned << " row " << i;
        }
    }
    EXPECT_EQ(allocateReturn(10, cases[0].lines)[1].nrStr, u"9/2026"_s);
}

class ReturnsTest : public InvoicePrintTest {
protected:
    void SetUp() override {
        InvoicePrintTest::SetUp();
        addInvoice({9, u"9/2026"_s, u"FA"_s, QString(), 10001, QDate(2026, 2, 16), 0, 0, false, {{u"20001"_s, 8, 3.25}}});
        addInvoice({10, u"10/2026"_s, u"FA"_s, QString(), 10002, QDate(2026, 3, 1), 0, 0, false, {{u"20001"_s, 50, 3.25}}});
        // The invoice just saved: 6 loaves billed, 10 returned on its notes (4 and 6 at two prices).
        addInvoice({12, u"12/2026"_s, u"FA"_s, QString(), 10001, QDate(2026, 3, 2), 0, 0, false,
                    {{u"20001"_s, 6, 3.25}, {u"20002"_s, 100, 0.45}}});
        addNote(201, u"12/2026"_s, 0, 0);
        addNote(202, u"12/2026"_s, 0, 0);
        addNote(203, u"9/2026"_s, 0, 0);  // a note of another invoice
        store::exec(u"INSERT INTO tarntmp.zwrotyfatmp2 (indeks, numerfa) VALUES ('00000', 'z poprzedniego razu')"_s);
    }
    static void returnedOnNote(qint64 note, const QString& indeks, const QString& tkod, const QString& nazwa,
                               double zwrot) {
        store::exec(u"INSERT INTO tarn.poz_dowod (nr_dowodu, nr_wyrobu, tskrot, nzw_wyrobu, ilosc, zwrot, suma) "
                    "VALUES (:d, :i, :t, :n, 20, :z, 20 - :z)"_s,
                    {{u":d"_s, note}, {u":i"_s, indeks}, {u":t"_s, tkod}, {u":n"_s, nazwa}, {u":z"_s, zwrot}});
    }
    static QStringList suggestions() {
        QSqlQuery q = store::exec(u"SELECT indeks, numerfa, zwrot, iloscfa, roznica FROM tarntmp.zwrotyfatmp2 ORDER BY id_w"_s);
        QStringList out;
        while (q.next())
            out << u"%1 %2 %3/%4/%5"_s.arg(q.value(0).toString(), q.value(1).toString())
                       .arg(q.value(2).toDouble())
                       .arg(q.value(3).toDouble())
                       .arg(q.value(4).toDouble());
        return out;
    }
};

TEST_F(ReturnsTest, ReturnsOfTheNotesAreAllocatedToTheBuyersInvoicesAndPrintedAsSuggestions) {
    const QString chleb = u"Chleb wiejski krojony 600 g"_s;
    returnedOnNote(201, u"20001"_s, u"CHL"_s, chleb, 4);
    returnedOnNote(202, u"20001"_s, u"CHL"_s, chleb, 6);
    returnedOnNote(202, u"20002"_s, u"BUL"_s, u"Bułka pszenna"_s, 0);
    returnedOnNote(202, u"20003"_s, u"DROZ"_s, u"Drożdżówka z serem"_s, 2);  // on none of the buyer's invoices
    returnedOnNote(203, u"20002"_s, u"BUL"_s, u"Bułka pszenna"_s, 5);        // returned against another invoice
    ASSERT_TRUE(AutoKorekta(12, {}));
    EXPECT_EQ(suggestions(), (QStringList{u"20001 12/2026 6/6/10"_s, u"20001 9/2026 4/8/4"_s, u"20003  0/0/2"_s}));
    EXPECT_EQ(count(u"tarntmp.zwrotyfatmp1"_s), 2);  // one row a product
    expect(print(scheme(u"IGŁOWA - OKI"_s), kReturnsKind, returnsProducer(12)), "zwrotyfa.txt");
}

TEST_F(ReturnsTest, WithInvoicesOfDeliveredLessReturnedTheNegativeLinesSetAsideAreAllocated) {
    setKonfig("zwrotyfa", 1);
    returnedOnNote(201, u"20001"_s, u"CHL"_s, u"Chleb wiejski krojony 600 g"_s, 10);  // already billed less
    EXPECT_FALSE(AutoKorekta(12, {}));  // nothing set aside: nothing runs
    EXPECT_EQ(count(u"tarntmp.zwrotyfatmp2"_s), 1);
    ASSERT_TRUE(AutoKorekta(12, {{u"20001"_s, u"CHL"_s, u"Chleb wiejski krojony 600 g"_s, 4},
                                 {u"20001"_s, u"CHL"_s, u"Chleb wiejski krojony 600 g"_s, 3}}));
    EXPECT_EQ(suggestions(), (QStringList{u"20001 12/2026 6/6/7"_s, u"20001 9/2026 1/8/1"_s}));
}

}  // namespace
