// Settling rows of the register: the documented cases as a table, the refusals, a debt changed
// by another workstation meanwhile, and hand-entered receivables and liabilities.
#include "payments_fixture.h"

#include "base/numbering.h"
#include "payments/settlement.h"
#include "payments/transactions.h"
#include "store/connection.h"
#include "store/errors.h"

#include <functional>

using namespace payments;
using namespace payments_test;
using namespace Qt::StringLiterals;

namespace {

// settleRow proposes the next number of the counter that the row's transaction type uses.
// expectClean runs the payment consistency check and prints each violation.
class SettlementTest : public PaymentsTest {
protected:
    // Example: tt K with kind NAL gives type KP, so the number is proposed from the kp counter.
    SettlementResult settleRow(const RegisterRow& row, double payment, double advance = 0, bool yes = false) {
        SettlementInput in;
        in.row = row;
        in.proposedNumber = base::proposeNumber(counterOf(transactionType(row.tt, row.rodzajK)));
        in.dataW = kDzien;
        in.dataR = kDzien;
        in.payment = payment;
        in.advance = advance;
        in.surplusToAdvance = yes;
        return settle(in);
    }
    void expectClean() {
        const store::CheckReport r = paymentsCheck();
        EXPECT_TRUE(r.clean()) << r.violations.join(u"\n"_s).toStdString();
    }
};

// One row of the settlement table: the seed, the register row with the debt it must show, the
// input, and the expected outcome. The outcome covers the transaction type, the transaction's
// dwplata and akonto, the paid amount read with paidSql, the contractor's advance, the dok_trans
// row count and whether the row leaves the register.
struct DocumentedCase {
    const char* name;
    std::function<void()> seed;
    const char* typdok;
    const char* nrdok;
    double debtShown;
    double payment, advance;
    bool yes;
    const char* typ;
    double dwplata, akonto;
    const char* paidSql;  // the document's paid amount afterwards
    double paidAfter;
    double advanceAfter;  // of the document's contractor
    int transactions;
    bool leaves;          // the document leaves the register
};

// The cases show how the outcome builds up. 100 against 70 with the surplus kept gives two
// transactions, and 30 goes to the advance. 50 + 20 from an advance of 50 covers 70, leaving 30 in
// the advance. A partial payment of 50 on 80 stays listed. Refunds of overpaid purchases are KP or
// BP. A purchase owed is paid with KW. A correction of -40 is settled with a KW of -40.
TEST_F(SettlementTest, DocumentedCases) {
    const DocumentedCase cases[] = {
        {"invoice 100 with 30 paid, settled with 70 in cash", [] { addInvoice(1, u"1/2026"_s, u"FA"_s, 10001, 100, 30); },
         "FVAT", "1/2026", 70, 70, 0, false, "KP", 70, 0, "SELECT wplacono FROM tarn.dok_fakt WHERE numer = 1", 100, 0,
         1, true},
        {"100 against a debt of 70, surplus to the advance", [] { addInvoice(1, u"1/2026"_s, u"FA"_s, 10001, 100, 30); },
         "FVAT", "1/2026", 70, 100, 0, true, "KP", 70, 0, "SELECT wplacono FROM tarn.dok_fakt WHERE numer = 1", 100, 30,
         2, true},
        {"20 drawn from an advance of 50 with a payment of 50",
         [] {
             addInvoice(1, u"1/2026"_s, u"FA"_s, 10001, 100, 30);
             // An earlier AKONTO receipt numbered 1, with kp moved on to 2 and an advance of 50.
             // The new KP then takes number 2, and two transactions exist afterwards.
             store::exec(u"INSERT INTO tarn.dok_trans (id, typ, numer, kindeks, kkod, dtyp, dwplata, akonto, numer_r) "
                         "VALUES (1, 'KP', 1, 10001, 'SKLEP1', 'AKONTO', 50, 0, 0)"_s);
             store::exec(u"UPDATE tarn.numery SET kp = 2"_s);
             store::exec(u"INSERT INTO tarn.akonto (nrkontr, kwota) VALUES (10001, 50)"_s);
         },
         "FVAT", "1/2026", 70, 50, 20, false, "KP", 50, 20, "SELECT wplacono FROM tarn.dok_fakt WHERE numer = 1", 100, 30,
         2, true},
        {"a bank invoice partly paid stays listed", [] { addInvoice(2, u"2/2026"_s, u"FA"_s, 10002, 80, 0, kDzien, 1); },
         "FVAT", "2/2026", 80, 50, 0, false, "BP", 50, 0, "SELECT wplacono FROM tarn.dok_fakt WHERE numer = 2", 50, 0, 1,
         false},
        {"a purchase overpaid by 15, paid back in cash", [] { addPurchase(7, u"7/2026"_s, 10003, 100, 115); }, "DZAK",
         "FZ/7", 15, 15, 0, false, "KP", 15, 0, "SELECT splacono FROM tarn.dok_zak WHERE pozycja_r = 7", 100, 0, 1, true},
        {"a purchase overpaid by 15, paid back by bank", [] { addPurchase(7, u"7/2026"_s, 10003, 100, 115, 1); }, "DZAK",
         "FZ/7", 15, 15, 0, false, "BP", 15, 0, "SELECT splacono FROM tarn.dok_zak WHERE pozycja_r = 7", 100, 0, 1, true},
        {"a purchase owed, paid in part", [] { addPurchase(8, u"8/2026"_s, 10003, 200, 0); }, "DZAK", "FZ/8", 200, 120, 0,
         false, "KW", 120, 0, "SELECT splacono FROM tarn.dok_zak WHERE pozycja_r = 8", 120, 0, 1, false},
        {"a correction refunded in cash", [] { addInvoice(3, u"1/K/2026"_s, u"KOR"_s, 10001, -40, 0); }, "FKOR",
         "1/K/2026", -40, -40, 0, false, "KW", -40, 0, "SELECT wplacono FROM tarn.dok_fakt WHERE numer = 3", -40, 0, 1,
         true},
        {"a delivery note paid by note", [] { addNote(5, 10001, 45.5, 0); }, "DOWD", "5", 45.5, 45.5, 0, false, "KP",
         45.5, 0, "SELECT wplacono FROM tarn.dok_dowod WHERE numer = 5", 45.5, 0, 1, true},
    };
    // All document, transaction and advance rows are cleared, and the four counters are reset to
    // 1, so no case sees data from an earlier one.
    for (const DocumentedCase& c : cases) {
        SCOPED_TRACE(c.name);
        store::exec(u"DELETE FROM tarn.dok_fakt"_s);
        store::exec(u"DELETE FROM tarn.dok_dowod"_s);
        store::exec(u"DELETE FROM tarn.dok_zak"_s);
        store::exec(u"DELETE FROM tarn.dok_trans"_s);
        store::exec(u"DELETE FROM tarn.akonto"_s);
        store::exec(u"UPDATE tarn.numery SET kp = 1, kw = 1, bp = 1, bw = 1"_s);
        c.seed();
        const std::optional<RegisterRow> row = rowOf(QString::fromLatin1(c.typdok), QString::fromLatin1(c.nrdok));
        ASSERT_TRUE(row);
        EXPECT_DOUBLE_EQ(row->dlugdok, c.debtShown);
        // The next number of the expected type's counter, taken before settling. The settlement
        // must use exactly this number.
        const qint64 first = base::proposeNumber(QString::fromLatin1(c.typ).toLower());
        const SettlementResult r = settleRow(*row, c.payment, c.advance, c.yes);
        EXPECT_EQ(r.typ, QString::fromLatin1(c.typ));
        EXPECT_EQ(r.numer, first);
        const std::optional<TransactionRow> t = loadTransaction(r.transactionId);
        ASSERT_TRUE(t);
        EXPECT_EQ(t->typ, QString::fromLatin1(c.typ));
        EXPECT_EQ(t->dtyp, QString::fromLatin1(c.typdok));
        EXPECT_EQ(t->dnumer, QString::fromLatin1(c.nrdok));
        // ddlug records the debt shown when settling, not what remains afterwards.
        EXPECT_DOUBLE_EQ(t->ddlug, c.debtShown);
        EXPECT_DOUBLE_EQ(t->dwplata, c.dwplata);
        EXPECT_DOUBLE_EQ(t->akonto, c.akonto);
        EXPECT_DOUBLE_EQ(value(QString::fromLatin1(c.paidSql)).toDouble(), c.paidAfter);
        EXPECT_DOUBLE_EQ(advanceOf(row->nrkontr), c.advanceAfter);
        EXPECT_EQ(count(u"dok_trans"_s), c.transactions);
        // leaves is compared with the row's absence after the settlement.
        EXPECT_EQ(!rowOf(QString::fromLatin1(c.typdok), QString::fromLatin1(c.nrdok)).has_value(), c.leaves);
        expectClean();
    }
}

// The document's KP takes 41, the surplus AKONTO transaction takes 42, and the counter ends at 43.
// The surplus transaction has no document number, ddlug 0 and dwplata 100 - 70 = 30. The
// contractor's name and city are copied into the transaction.
TEST_F(SettlementTest, SurplusGoesToItsOwnAkontoTransactionWithTheNextNumber) {
    addInvoice(1, u"1/2026"_s, u"FA"_s, 10001, 100, 30);
    setCounter("kp", 41);
    const SettlementResult r = settleRow(*rowOf(u"FVAT"_s, u"1/2026"_s), 100, 0, true);
    EXPECT_EQ(r.numer, 41);
    EXPECT_EQ(r.surplusNumer, 42);
    EXPECT_EQ(counter("kp"), 43);
    EXPECT_EQ(value(u"SELECT dtyp || '|' || COALESCE(dnumer, '') || '|' || ddlug || '|' || dwplata FROM tarn.dok_trans "
                    "WHERE numer = 42"_s)
                  .toString(),
              u"AKONTO||0.0|30.0"_s);
    EXPECT_EQ(value(u"SELECT knazwa1 || '|' || kmiasto FROM tarn.dok_trans WHERE numer = 41"_s).toString(),
              u"Sklep Pod Lipą|Warszawa"_s);
}

// Seeds an invoice debt of 70, a purchase owed 200, a correction of -40 and an advance of 10.
// After each refusal there is still no dok_trans row, both counters are 1, the advance is 10, and
// the invoice's paid amount stays 30.
TEST_F(SettlementTest, RefusalsWriteNothing) {
    addInvoice(1, u"1/2026"_s, u"FA"_s, 10001, 100, 30);
    addPurchase(8, u"8/2026"_s, 10003, 200, 0);
    addInvoice(3, u"1/K/2026"_s, u"KOR"_s, 10001, -40, 0);
    store::exec(u"INSERT INTO tarn.akonto (nrkontr, kwota) VALUES (10001, 10)"_s);
    struct Case {
        const char* typdok;
        const char* nrdok;
        double payment, advance;
        bool yes;
        const char* message;
    } cases[] = {
        {"FVAT", "1/2026", 0, 0, false, kMsgZeroKwota},
        {"FVAT", "1/2026", 90, 0, false, kMsgNadplata},         // surplus without the answer Yes
        {"FVAT", "1/2026", 30, 20, false, kMsgZaDuzoAkonto},    // the advance holds 10
        {"FVAT", "1/2026", 0, 80, false, kMsgAkontoPonadDlug},  // more than the debt from the advance
        {"FVAT", "1/2026", -10, 0, false, kMsgZnakWplaty},
        {"FVAT", "1/2026", 10, -5, false, kMsgUjemneAkonto},
        {"DZAK", "FZ/8", 100, 5, false, kMsgAkontoTylkoWplata},  // a liability does not draw on the advance
        {"DZAK", "FZ/8", 250, 0, true, kMsgNadplataWyplaty},
        {"FKOR", "1/K/2026", 40, 0, false, kMsgZnakWplaty},     // a refund goes out: the sign of the debt
        {"FKOR", "1/K/2026", -50, 0, true, kMsgNadplataWyplaty},
    };
    // ADD_FAILURE, not FAIL, so the checks after the try block still run for every case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        const std::optional<RegisterRow> row = rowOf(QString::fromLatin1(c.typdok), QString::fromLatin1(c.nrdok));
        ASSERT_TRUE(row);
        try {
            settleRow(*row, c.payment, c.advance, c.yes);
            ADD_FAILURE() << "accepted";
        } catch (const store::Refusal& e) {
            EXPECT_EQ(e.message(), QString::fromUtf8(c.message));
        }
        EXPECT_EQ(count(u"dok_trans"_s), 0);
        EXPECT_EQ(counter("kp"), 1);
        EXPECT_EQ(counter("kw"), 1);
        EXPECT_DOUBLE_EQ(advanceOf(10001), 10);
    }
    EXPECT_DOUBLE_EQ(paidOf(u"dok_fakt"_s, u"wplacono"_s, u"numer = 1"_s), 30);
}

// The row is captured with a debt of 70. The first settlement pays 20 and leaves 50. The stale row
// is then refused, with the current debt 50.00 in the message, and the second payment writes
// nothing.
TEST_F(SettlementTest, DebtChangedByAnotherWorkstationIsRefusedAndNothingWritten) {
    addInvoice(1, u"1/2026"_s, u"FA"_s, 10001, 100, 30);
    const RegisterRow shown = *rowOf(u"FVAT"_s, u"1/2026"_s);
    settleRow(shown, 20);  // the other workstation
    try {
        settleRow(shown, 70);
        FAIL() << "settled twice over";
    } catch (const store::Refusal& e) {
        EXPECT_EQ(e.message(), QString::fromUtf8(kMsgDlugZmieniony).arg(u"50.00"_s));
    }
    EXPECT_DOUBLE_EQ(paidOf(u"dok_fakt"_s, u"wplacono"_s, u"numer = 1"_s), 50);
    EXPECT_EQ(count(u"dok_trans"_s), 1);
    EXPECT_EQ(counter("kp"), 2);
}

// The proposal is 1, but the counter is already at 5. settle() takes 5 and reports the change
// through numberChanged.
TEST_F(SettlementTest, ProposedNumberTakenMeanwhileIsReplacedAndReported) {
    addInvoice(1, u"1/2026"_s, u"FA"_s, 10001, 100, 0);
    SettlementInput in;
    in.row = *rowOf(u"FVAT"_s, u"1/2026"_s);
    in.proposedNumber = 1;
    in.dataW = in.dataR = kDzien;
    in.payment = 10;
    setCounter("kp", 5);  // another workstation took 1 to 4
    const SettlementResult r = settle(in);
    EXPECT_EQ(r.numer, 5);
    EXPECT_TRUE(r.numberChanged);
}

// For a debt of 70, paying 20 leaves 50 and paying 100 gives a surplus of 30. A negative debt
// mirrors this as magnitudes: -40 with -10 leaves 30, and -55 gives a surplus of 15.
TEST_F(SettlementTest, SettlementAmountsFollowTheDirectionOfTheDebt) {
    struct {
        double debt, payment, advance, remaining, surplus;
    } cases[] = {{70, 70, 0, 0, 0}, {70, 100, 0, 0, 30}, {70, 50, 20, 0, 0}, {70, 20, 0, 50, 0},
                 {-40, -40, 0, 0, 0}, {-40, -10, 0, 30, 0}, {-40, -55, 0, 0, 15}};
    for (const auto& c : cases) {
        const SettlementAmounts a = settlementAmounts(c.debt, c.payment, c.advance);
        EXPECT_DOUBLE_EQ(a.remaining, c.remaining) << c.debt << " " << c.payment;
        EXPECT_DOUBLE_EQ(a.surplus, c.surplus) << c.debt << " " << c.payment;
    }
}

// ---- hand-entered documents ---------------------------------------------------------------

class HandDocumentTest : public SettlementTest {
protected:
    // A valid cash receivable of 120 for the first contractor, due in a week. Each case changes
    // it.
    static HandDocument valid() {
        HandDocument d;
        d.nrkontr = 10001;
        d.kkod = u"SKLEP1"_s;
        d.nazwa1 = u"Sklep Pod Lipą"_s;
        d.rodzaj = u"NAL"_s;
        d.sposob = 0;
        d.termin = kDzien.addDays(7);
        d.wartosc = 120;
        d.opis = u"Czynsz za stoisko"_s;
        return d;
    }
};

// Each case breaks one field plus a field checked later. The message and field named prove that
// the earlier check wins: splacono 130 above 120 is reported before the empty description. A
// description of spaces counts as empty.
TEST_F(HandDocumentTest, ChecksInTheirOrder) {
    struct Case {
        std::function<void(HandDocument&)> change;
        const char* message;
        const char* field;
    } cases[] = {
        {[](HandDocument& d) { d.nrkontr = 0; d.rodzaj.clear(); }, kMsgWybierzKontrahenta, "kontrahent"},
        {[](HandDocument& d) { d.rodzaj.clear(); d.sposob = -1; }, kMsgRodzajPlatnosci, "rodzaj"},
        {[](HandDocument& d) { d.sposob = -1; d.wartosc = 0; }, kMsgTypOperacji, "sposob"},
        {[](HandDocument& d) { d.splacono = 130; d.opis.clear(); }, kMsgSplaconoPonad, "splacono"},
        {[](HandDocument& d) { d.wartosc = 0; d.opis.clear(); }, kMsgWartoscZero, "wartosc"},
        {[](HandDocument& d) { d.wartosc = -10; d.splacono = -20; }, kMsgWartoscUjemna, "wartosc"},
        {[](HandDocument& d) { d.opis = u"   "_s; }, kMsgOpis, "opis"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        HandDocument d = valid();
        c.change(d);
        try {
            saveHandDocument(d, kDzien);
            ADD_FAILURE() << "accepted";
        } catch (const store::Refusal& e) {
            EXPECT_EQ(e.message(), QString::fromUtf8(c.message));
            EXPECT_EQ(e.field, QString::fromLatin1(c.field));
        }
    }
    // No refusal left a row in platnosci.
    EXPECT_EQ(count(u"platnosci"_s), 0);
}

// Hand documents get ids 1 and 2 in order of saving. Paying by bank shows tt B. A change keeps the
// contractor but takes the new value as the debt. Paying 50 is written back to splacono, which
// blocks the delete, while the unpaid document 2 can be deleted.
TEST_F(HandDocumentTest, SavedChangedSettledAndNotDeletedWhilePaid) {
    const qint64 id = saveHandDocument(valid(), kDzien);
    EXPECT_EQ(id, 1);
    HandDocument liability = valid();
    liability.rodzaj = u"ZOB"_s;
    liability.sposob = 1;
    liability.bid = 1;
    liability.bkod = u"PKO"_s;
    EXPECT_EQ(saveHandDocument(liability, kDzien), 2);

    const std::optional<RegisterRow> row = rowOf(u"INNY"_s, u"1"_s);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->rodzajK, u"NAL"_s);
    EXPECT_EQ(row->opis, u"Czynsz za stoisko"_s);
    EXPECT_EQ(rowOf(u"INNY"_s, u"2"_s)->tt, u"B"_s);

    // loadHandDocument() is dereferenced, so document 1 must exist here.
    HandDocument changed = *loadHandDocument(1);
    changed.wartosc = 150;
    changed.nrkontr = 10002;  // the contractor is fixed on a change
    saveHandDocument(changed, kDzien.addDays(1));
    EXPECT_DOUBLE_EQ(rowOf(u"INNY"_s, u"1"_s)->dlugdok, 150);
    EXPECT_EQ(rowOf(u"INNY"_s, u"1"_s)->nrkontr, 10001);

    settleRow(*rowOf(u"INNY"_s, u"1"_s), 50);
    EXPECT_DOUBLE_EQ(loadHandDocument(1)->splacono, 50);
    EXPECT_THROW(deleteHandDocument(1), store::Refusal);
    EXPECT_TRUE(loadHandDocument(1));
    deleteHandDocument(2);
    EXPECT_FALSE(loadHandDocument(2));
    expectClean();
}

}  // namespace
