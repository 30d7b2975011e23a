// The register of unsettled documents: which documents each source lists, with which debt, and
// what every filter keeps.
#include "payments_fixture.h"

#include "payments/register.h"
#include "payments/settlement.h"
#include "store/connection.h"

#include <algorithm>

using namespace payments;
using namespace payments_test;
using namespace Qt::StringLiterals;

namespace {

// Seeds one document of every source and kind, plus two that must not be listed: the fully paid
// invoice 3 and note 12. Each trailing comment gives the register type, kind and debt.
class RegisterTest : public PaymentsTest {
protected:
    void SetUp() override {
        PaymentsTest::SetUp();
        // The debt is value minus paid, here 100 - 30 = 70. The due date of yesterday makes the
        // invoice overdue. A sposob of 1 (as on the next line) makes a row a bank row.
        addInvoice(1, u"1/2026"_s, u"FA"_s, 10001, 100, 30, kDzien.addDays(-1));      // FVAT NAL 70, overdue
        addInvoice(2, u"2/2026"_s, u"FA"_s, 10002, 80, 0, kDzien.addDays(5), 1);     // FVAT NAL 80, bank
        // Value equals paid, so the debt is 0 and the invoice is absent from every expected list.
        addInvoice(3, u"3/2026"_s, u"FA"_s, 10001, 50, 50);                          // paid: not listed
        addInvoice(4, u"1/K/2026"_s, u"KOR"_s, 10001, 20, 0, kDzien.addDays(2));     // FKOR NAL 20
        addInvoice(5, u"2/K/2026"_s, u"KOR"_s, 10002, -40, 0, kDzien.addDays(3), 1); // FKOR ZOB -40, bank
        addNote(11, 10001, 45.5, 0);                                                 // DOWD NAL
        // Note 12, with plDd false, appears in no expected list, so it is not in the register at
        // all.
        addNote(12, 10001, 30, 0, false);                                            // not paid by note
        addNote(13, 10001, -12, 0);                                                  // DOWD ZOB -12
        // Purchases get nrdok "FZ/" plus pozycja_r. Brutto 100 with 115 paid is a receivable of
        // 15. Brutto 200 with 50 paid is a liability whose debt is a positive 150.
        addPurchase(7, u"7/2026"_s, 10003, 100, 115);                                // DZAK NAL 15
        addPurchase(8, u"8/2026"_s, 10003, 200, 50);                                 // DZAK ZOB 150
        // The hand-entered liability is the first one saved, so it is listed as INNY 1. It is the
        // only row with bank ING, while the contractor's own bank is PKO.
        HandDocument d;
        d.nrkontr = 10002;
        d.kkod = u"HURT2"_s;
        d.nazwa1 = u"Hurtownia Dwa"_s;
        d.rodzaj = u"ZOB"_s;
        d.sposob = 1;
        d.bkod = u"ING"_s;
        d.bid = 2;
        d.termin = kDzien.addDays(-2);
        d.wartosc = 60;
        d.opis = u"Zwrot kaucji"_s;
        saveHandDocument(d, kDzien);  // INNY ZOB 60, bank ING, overdue
    }

    // Rows are rendered as "typdok nrdok" and sorted, so the comparisons ignore the register's own
    // order, which is newest date first.
    static QStringList listed(const RegisterFilter& f) {
        QStringList out;
        for (const RegisterRow& r : registerRows(f, kDzien)) out << r.typdok + u" "_s + r.nrdok;
        std::sort(out.begin(), out.end());
        return out;
    }
};

// Nine rows, each checked for kind, debt, value, tt (K for cash, B for bank) and opis. A purchase
// carries its number string in opis; a hand document carries its description there.
TEST_F(RegisterTest, EverySourceWithItsDebtAndKind) {
    struct Expected {
        const char* typdok;
        const char* nrdok;
        const char* rodzaj;
        double dlug, wart;
        const char* tt;
        const char* opis;
    } expected[] = {
        {"FVAT", "1/2026", "NAL", 70, 100, "K", ""},   {"FVAT", "2/2026", "NAL", 80, 80, "B", ""},
        {"FKOR", "1/K/2026", "NAL", 20, 20, "K", ""},  {"FKOR", "2/K/2026", "ZOB", -40, -40, "B", ""},
        {"DOWD", "11", "NAL", 45.5, 45.5, "K", ""},    {"DOWD", "13", "ZOB", -12, -12, "K", ""},
        {"DZAK", "FZ/7", "NAL", 15, 100, "K", "7/2026"}, {"DZAK", "FZ/8", "ZOB", 150, 200, "K", "8/2026"},
        {"INNY", "1", "ZOB", 60, 60, "B", "Zwrot kaucji"},
    };
    // The size check makes sure nothing beyond the nine expected rows is listed.
    const std::vector<RegisterRow> rows = registerRows({}, kDzien);
    ASSERT_EQ(rows.size(), std::size(expected));
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.nrdok);
        const std::optional<RegisterRow> r = rowOf(QString::fromLatin1(e.typdok), QString::fromLatin1(e.nrdok));
        ASSERT_TRUE(r);
        EXPECT_EQ(r->rodzajK, QString::fromLatin1(e.rodzaj));
        EXPECT_DOUBLE_EQ(r->dlugdok, e.dlug);
        EXPECT_DOUBLE_EQ(r->wartdok, e.wart);
        EXPECT_EQ(r->tt, QString::fromLatin1(e.tt));
        EXPECT_EQ(r->opis, QString::fromUtf8(e.opis));
    }
    // Newest document date first.
    for (size_t i = 1; i < rows.size(); ++i) EXPECT_GE(rows[i - 1].datadok, rows[i].datadok);
    // The total adds the signed debts: 70 + 80 + 20 - 40 + 45.5 - 12 + 15 + 150 + 60 = 388.5. A
    // purchase owed still counts as +150.
    EXPECT_DOUBLE_EQ(debtTotal(rows), 70 + 80 + 20 - 40 + 45.5 - 12 + 15 + 150 + 60);
}

// filter() starts from a default RegisterFilter and applies one change, so each case sets only the
// fields it tests.
TEST_F(RegisterTest, Filters) {
    auto filter = [](auto change) {
        RegisterFilter f;
        change(f);
        return f;
    };
    // "hand-entered receivables" is empty because the only INNY row is a liability. "bank ING"
    // leaves the row whose bkod is ING, and HURT2's bank is PKO. "urt" matches HURT2 regardless of
    // case. "%" matches nothing, so the code is not taken as a LIKE pattern. The due range
    // includes both ends, +2 and +5.
    struct Case {
        const char* name;
        RegisterFilter f;
        QStringList rows;
    } cases[] = {
        {"receivables", filter([](RegisterFilter& f) { f.rodzaj = KindFilter::Receivables; }),
         {u"DOWD 11"_s, u"DZAK FZ/7"_s, u"FKOR 1/K/2026"_s, u"FVAT 1/2026"_s, u"FVAT 2/2026"_s}},
        {"liabilities", filter([](RegisterFilter& f) { f.rodzaj = KindFilter::Liabilities; }),
         {u"DOWD 13"_s, u"DZAK FZ/8"_s, u"FKOR 2/K/2026"_s, u"INNY 1"_s}},
        {"hand-entered receivables", filter([](RegisterFilter& f) {
             f.rodzaj = KindFilter::Receivables;
             f.typ = u"INNY"_s;
         }),
         {}},
        {"corrections", filter([](RegisterFilter& f) { f.typ = u"FKOR"_s; }), {u"FKOR 1/K/2026"_s, u"FKOR 2/K/2026"_s}},
        {"bank", filter([](RegisterFilter& f) { f.operacja = OperationFilter::Bank; }),
         {u"FKOR 2/K/2026"_s, u"FVAT 2/2026"_s, u"INNY 1"_s}},
        {"bank ING", filter([](RegisterFilter& f) { f.bank = u"ING"_s; }), {u"INNY 1"_s}},
        {"code contains URT", filter([](RegisterFilter& f) { f.kod = u"urt"_s; }),
         {u"FKOR 2/K/2026"_s, u"FVAT 2/2026"_s, u"INNY 1"_s}},
        {"code with a LIKE wildcard", filter([](RegisterFilter& f) { f.kod = u"%"_s; }), {}},
        {"overdue (the notes and purchases fall due on their date)", filter([](RegisterFilter& f) { f.overdue = true; }),
         {u"DOWD 11"_s, u"DOWD 13"_s, u"DZAK FZ/7"_s, u"DZAK FZ/8"_s, u"FVAT 1/2026"_s, u"INNY 1"_s}},
        {"due dates in a range", filter([](RegisterFilter& f) {
             f.terminOd = kDzien.addDays(2);
             f.terminDo = kDzien.addDays(5);
         }),
         {u"FKOR 1/K/2026"_s, u"FKOR 2/K/2026"_s, u"FVAT 2/2026"_s}},
        {"cash purchases owed", filter([](RegisterFilter& f) {
             f.operacja = OperationFilter::Cash;
             f.rodzaj = KindFilter::Liabilities;
             f.typ = u"DZAK"_s;
         }),
         {u"DZAK FZ/8"_s}},
    };
    // Both lists are joined into one string, so a failure shows the whole expected and actual
    // lists.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList want = c.rows;
        std::sort(want.begin(), want.end());
        EXPECT_EQ(listed(c.f).join(u", "_s).toStdString(), want.join(u", "_s).toStdString());
    }
}

// tt gives the first letter, K or B. NAL gives P and ZOB gives W.
TEST_F(RegisterTest, TransactionTypeOfARow) {
    EXPECT_EQ(transactionType(u"K"_s, u"NAL"_s), u"KP"_s);
    EXPECT_EQ(transactionType(u"K"_s, u"ZOB"_s), u"KW"_s);
    EXPECT_EQ(transactionType(u"B"_s, u"NAL"_s), u"BP"_s);
    EXPECT_EQ(transactionType(u"B"_s, u"ZOB"_s), u"BW"_s);
}

}  // namespace
