// Cash and bank transactions: entered by hand, deleted (the document's paid amount and the
// advance put back exactly), daily reports chained by their balances, and their deletion.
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

// Fixture helpers: each builds one kind of input the tests repeat, or checks one kind of outcome.
// Refusals are compared by their exact message, and the consistency check prints every violation
// when it fails.
class TransactionsTest : public PaymentsTest {
protected:
    // Builds a settlement of one register row with both dates on kDzien. The proposed number comes
    // from the counter of the transaction type that the row's tt and rodzajK select. With yes set,
    // a payment above the debt goes to the advance: paying 80 on a note of 50 puts 30 there.
    static SettlementResult settleRow(const RegisterRow& row, double payment, double advance = 0, bool yes = false) {
        SettlementInput in;
        in.row = row;
        in.proposedNumber = base::proposeNumber(counterOf(transactionType(row.tt, row.rodzajK)));
        in.dataW = in.dataR = kDzien;
        in.payment = payment;
        in.advance = advance;
        in.surplusToAdvance = yes;
        return settle(in);
    }
    // Saves a hand-entered transaction dated d, with only the first description line filled. The
    // second date is always kDzien, so a transaction made for another day still has dataR equal to
    // kDzien.
    static TransactionRow manual(const QString& typ, double kwota, const QDate& d = kDzien) {
        return saveManualTransaction({typ, kwota, {u"Wpłata własna"_s, {}, {}}, d}, kDzien);
    }
    // Defaults to the single day kDzien. The list test shows that both ends of a range are
    // included.
    static TransactionFilter cashRange(const QDate& od = kDzien, const QDate& d = kDzien) {
        TransactionFilter f;
        f.typ = TypeGroup::Kasa;
        f.od = od;
        f.do_ = d;
        return f;
    }
    // Passes only when op throws store::Refusal carrying exactly this message. If op returns
    // normally, a failure is added. Any other exception leaves this helper and fails the test.
    static void expectRefused(const std::function<void()>& op, const char* message) {
        try {
            op();
            ADD_FAILURE() << "not refused: " << message;
        } catch (const store::Refusal& e) {
            EXPECT_EQ(e.message(), QString::fromUtf8(message));
        }
    }
    void expectClean() {
        const store::CheckReport r = paymentsCheck();
        EXPECT_TRUE(r.clean()) << r.violations.join(u"\n"_s).toStdString();
    }
};

// The first two description lines are empty or blank, so the third one is the description that
// gets stored.
TEST_F(TransactionsTest, ManualPaymentWithTheDescriptionInTheThirdLine) {
    // The counter stands at 12, so the transaction takes number 12 and leaves 13 behind, as the
    // last check of the block shows.
    setCounter("kw", 12);
    const TransactionRow t = saveManualTransaction({u"KW"_s, 200, {u""_s, u"  "_s, u"Zakup paliwa"_s}, kDzien.addDays(-1)},
                                                   kDzien);
    const TransactionRow s = *loadTransaction(t.id);
    EXPECT_EQ(s.typ, u"KW"_s);
    EXPECT_EQ(s.numer, 12);
    // These fixed values are what a hand-entered transaction carries in place of a customer and a
    // document.
    EXPECT_EQ(s.kkod, u"-----"_s);
    EXPECT_EQ(s.kindeks, 99999);
    EXPECT_EQ(s.dtyp, u"INNY"_s);
    // The document number is the transaction's own number, stored as text.
    EXPECT_EQ(s.dnumer, u"12"_s);
    EXPECT_EQ(s.knazwa3, u"Zakup paliwa"_s);
    EXPECT_EQ(s.dataW, kDzien.addDays(-1));
    EXPECT_EQ(s.dataR, kDzien);
    // Both amounts equal the 200 entered, so the transaction shows nothing left to pay.
    EXPECT_DOUBLE_EQ(s.ddlug, 200);
    EXPECT_DOUBLE_EQ(s.dwplata, 200);
    EXPECT_EQ(counter("kw"), 13);

    // A zero or negative amount is refused with the same message.
    expectRefused([] { saveManualTransaction({u"KP"_s, 0, {u"x"_s}, kDzien}, kDzien); }, kMsgKwotaManual);
    expectRefused([] { saveManualTransaction({u"KP"_s, -5, {u"x"_s}, kDzien}, kDzien); }, kMsgKwotaManual);
    // The description is checked after blanks are trimmed: one space and two empty lines are
    // refused.
    expectRefused([] { saveManualTransaction({u"KP"_s, 5, {u" "_s, u""_s, u""_s}, kDzien}, kDzien); }, kMsgOpisManual);
    // None of the refused calls wrote a row; only the first transaction exists.
    EXPECT_EQ(count(u"dok_trans"_s), 1);
    // Deleting it removes only the transaction.
    deleteTransaction(t.id);
    EXPECT_EQ(count(u"dok_trans"_s), 0);
    expectClean();
}

TEST_F(TransactionsTest, DeletingASettlementPutsBackExactlyWhatItTook) {
    // The invoice is worth 100 with 30 already paid, which leaves a debt of 70.
    addInvoice(1, u"1/2026"_s, u"FA"_s, 10001, 100, 30);
    // An existing AKONTO transaction of 50 for customer 10001, not on any report, backs the
    // advance row inserted below.
    store::exec(u"INSERT INTO tarn.dok_trans (id, typ, numer, kindeks, kkod, dtyp, dwplata, akonto, numer_r) "
                "VALUES (1, 'KP', 1, 10001, 'SKLEP1', 'AKONTO', 50, 0, 0)"_s);
    // The KP counter is set past the number 1 held by the inserted row, so the settlement's KP
    // takes the next number.
    setCounter("kp", 2);
    store::exec(u"INSERT INTO tarn.akonto (nrkontr, kwota) VALUES (10001, 50)"_s);
    // Payment 50 and 20 drawn from the advance pay off the debt of 70.
    const SettlementResult r = settleRow(*rowOf(u"FVAT"_s, u"1/2026"_s), 50, 20);
    // 30 already paid, plus the payment of 50, plus 20 from the advance, makes 100.
    EXPECT_DOUBLE_EQ(paidOf(u"dok_fakt"_s, u"wplacono"_s, u"numer = 1"_s), 100);
    // The advance falls from 50 to 30 after the 20 drawn.
    EXPECT_DOUBLE_EQ(advanceOf(10001), 30);

    const DeletionResult d = deleteTransaction(r.transactionId);
    // Deletion reports how much went back to the advance, here the 20 that the settlement drew.
    EXPECT_DOUBLE_EQ(d.advanceReturned, 20);
    // The debt is back at 70 and the advance at 50: the 20 drawn is not counted twice.
    EXPECT_DOUBLE_EQ(paidOf(u"dok_fakt"_s, u"wplacono"_s, u"numer = 1"_s), 30);
    EXPECT_DOUBLE_EQ(advanceOf(10001), 50);
    // The register row's debt is worked out again from the restored paid amount: 100 − 30 = 70.
    EXPECT_DOUBLE_EQ(rowOf(u"FVAT"_s, u"1/2026"_s)->dlugdok, 70);
    // The returned amount is shown with two decimals and a comma separator.
    EXPECT_EQ(advanceReturnedText(20), u"Kwota:    20,00 zł, powiększyła/pomniejszyła konto kontrahenta !!!"_s);
    expectClean();
}

TEST_F(TransactionsTest, DeletingReversesEveryKindOfDocument) {
    addPurchase(7, u"7/2026"_s, 10003, 100, 115);  // overpaid: paid back to the company
    addPurchase(8, u"8/2026"_s, 10003, 200, 50);
    // A correction invoice with a negative value of −40; its settlement below also pays −40.
    addInvoice(3, u"1/K/2026"_s, u"KOR"_s, 10001, -40, 0);
    addNote(11, 10001, 45.5, 0);
    // paidSql reads the document's paid column straight from its table. before is that column's
    // value before the settlement.
    struct Case {
        const char* typdok;
        const char* nrdok;
        double payment;
        const char* paidSql;
        double before;
    } cases[] = {
        {"DZAK", "FZ/7", 10, "SELECT splacono FROM tarn.dok_zak WHERE pozycja_r = 7", 115},
        {"DZAK", "FZ/8", 150, "SELECT splacono FROM tarn.dok_zak WHERE pozycja_r = 8", 50},
        {"FKOR", "1/K/2026", -40, "SELECT wplacono FROM tarn.dok_fakt WHERE numer = 3", 0},
        {"DOWD", "11", 20, "SELECT wplacono FROM tarn.dok_dowod WHERE numer = 11", 0},
    };
    for (const Case& c : cases) {
        // Labels any failure inside this pass with the document type.
        SCOPED_TRACE(c.typdok);
        const RegisterRow row = *rowOf(QString::fromLatin1(c.typdok), QString::fromLatin1(c.nrdok));
        const SettlementResult r = settleRow(row, c.payment);
        // This proves the settlement changed the column. Without it, the restore check below would
        // pass even if nothing had been written.
        EXPECT_NE(value(QString::fromLatin1(c.paidSql)).toDouble(), c.before);
        deleteTransaction(r.transactionId);
        EXPECT_DOUBLE_EQ(value(QString::fromLatin1(c.paidSql)).toDouble(), c.before);
        // row is the copy read before the settlement, so its debt is the value the deletion has to
        // restore.
        EXPECT_DOUBLE_EQ(rowOf(QString::fromLatin1(c.typdok), QString::fromLatin1(c.nrdok))->dlugdok, row.dlugdok);
    }
    expectClean();
}

TEST_F(TransactionsTest, RefusedDeletionsChangeNothing) {
    addInvoice(1, u"1/2026"_s, u"FA"_s, 10001, 100, 0);
    addNote(11, 10001, 50, 0);
    // The invoice's debt of 100 is paid in full, which leaves no surplus for the advance.
    const qint64 invoiceTr = settleRow(*rowOf(u"FVAT"_s, u"1/2026"_s), 100, 0).transactionId;
    // An advance row at 0 for the customer, where the surplus of the next settlement lands.
    store::exec(u"INSERT INTO tarn.akonto (nrkontr, kwota) VALUES (10001, 0)"_s);
    const SettlementResult noteSettle = settleRow(*rowOf(u"DOWD"_s, u"11"_s), 80, 0, true);  // 30 to the advance
    const qint64 noteTr = noteSettle.transactionId;
    // The surplus of 30 was written as a transaction of its own with dtyp AKONTO; the test reads
    // its id here.
    const qint64 akontoTr = value(u"SELECT id FROM tarn.dok_trans WHERE dtyp = 'AKONTO'"_s).toLongLong();
    const qint64 onReport = manual(u"KP"_s, 10).id;
    // The report takes every cash transaction of kDzien, so all of them now carry a report number.
    makeDailyReport(cashRange(), kDzien, u"JAN"_s);
    const int before = count(u"dok_trans"_s);

    // The note has meanwhile been invoiced; the invoice has a correction; a transaction on a report.
    store::exec(u"UPDATE tarn.dok_dowod SET wystawiony = 1 WHERE numer = 11"_s);
    // Every transaction except onReport is freed from the report. Each of the others must then be
    // refused for its own reason, not for being on a report.
    store::exec(u"UPDATE tarn.dok_trans SET numer_r = 0 WHERE id <> :id"_s, {{u":id"_s, onReport}});
    expectRefused([&] { deleteTransaction(noteTr); }, kMsgZafakturowany);
    // A correction whose oryginal points at 1/2026, which blocks deleting that invoice's
    // settlement.
    store::exec(u"INSERT INTO tarn.dok_fakt (numer, nr_str, korekta, oryginal, wartosc, wplacono, wplata_dd) "
                "VALUES (9, '1/K/2026', 'KOR', '1/2026', 0, 0, 0)"_s);
    expectRefused([&] { deleteTransaction(invoiceTr); }, kMsgMaKorekteVat);
    expectRefused([&] { deleteTransaction(akontoTr); }, kMsgAkontoNieUsuwalne);
    expectRefused([&] { deleteTransaction(onReport); }, kMsgNaRaporcie);
    // A settlement whose document is gone is refused, not deleted silently.
    store::exec(u"UPDATE tarn.dok_dowod SET wystawiony = 0 WHERE numer = 11"_s);
    store::exec(u"DELETE FROM tarn.dok_dowod WHERE numer = 11"_s);
    expectRefused([&] { deleteTransaction(noteTr); }, kMsgBrakDowodu);
    // This removes the correction as well, so only the missing invoice can explain the refusal.
    store::exec(u"DELETE FROM tarn.dok_fakt"_s);
    expectRefused([&] { deleteTransaction(invoiceTr); }, kMsgBrakFaVat);

    // No refused call removed a transaction.
    EXPECT_EQ(count(u"dok_trans"_s), before);
    // The 30 put into the advance by the note's settlement is still there.
    EXPECT_DOUBLE_EQ(advanceOf(10001), 30);
}

// ---- daily reports ---------------------------------------------------------------------------

TEST_F(TransactionsTest, ReportsAreChainedByTheirBalances) {
    // The counter at 7 numbers the first report. Cash and bank reports below draw from this same
    // counter.
    setCounter("transakcja", 7);
    manual(u"KP"_s, 100);
    manual(u"KW"_s, 30);
    manual(u"BP"_s, 500);
    manual(u"KP"_s, 1, kDzien.addDays(1));  // outside the range

    // Only KP 100 and KW 30 fall in the cash group on kDzien. BP is a bank type and stays out.
    const std::optional<DailyReport> first = makeDailyReport(cashRange(), kDzien, u"JAN"_s);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->numer, 7);
    EXPECT_EQ(first->typ, u"KASA"_s);
    EXPECT_EQ(first->iloscTr, 2);
    // No earlier cash report exists, so nothing is carried into this one.
    EXPECT_DOUBLE_EQ(first->przenies, 0);
    EXPECT_DOUBLE_EQ(first->obrwn, 100);
    EXPECT_DOUBLE_EQ(first->obrma, 30);
    // 0 carried + 100 in − 30 out = 70.
    EXPECT_DOUBLE_EQ(first->stan, 70);
    EXPECT_EQ(loadReport(7)->osobaN, u"JAN"_s);
    EXPECT_EQ(counter("transakcja"), 8);
    // Both cash transactions are now tied to report 7.
    EXPECT_EQ(count(u"dok_trans"_s, u"numer_r = 7"_s), 2);

    // Nothing free in the range any more: nothing written, the counter stays.
    EXPECT_FALSE(makeDailyReport(cashRange(), kDzien, u"JAN"_s));
    EXPECT_EQ(counter("transakcja"), 8);

    // A bank report over the same day picks up the BP 500 and takes the next number, 8.
    TransactionFilter bank = cashRange();
    bank.typ = TypeGroup::Banki;
    const std::optional<DailyReport> bankReport = makeDailyReport(bank, kDzien, u"JAN"_s);
    ASSERT_TRUE(bankReport);
    EXPECT_EQ(bankReport->numer, 8);
    EXPECT_DOUBLE_EQ(bankReport->stan, 500);

    // The next day now holds KP 1 and KW 20.
    manual(u"KW"_s, 20, kDzien.addDays(1));
    const std::optional<DailyReport> next = makeDailyReport(cashRange(kDzien.addDays(1), kDzien.addDays(1)), kDzien,
                                                            u"JAN"_s);
    ASSERT_TRUE(next);
    // The 70 carried comes from cash report 7, the newest of its kind. Bank report 8 is skipped
    // even though it came later.
    EXPECT_DOUBLE_EQ(next->przenies, 70);
    EXPECT_DOUBLE_EQ(next->obrwn, 1);
    EXPECT_DOUBLE_EQ(next->obrma, 20);
    // 70 + 1 − 20 = 51. This report is numbered 9.
    EXPECT_DOUBLE_EQ(next->stan, 51);
    expectClean();

    // Only the newest report of a kind may be changed or deleted.
    expectRefused([] { deleteReport(7); }, kMsgUsunNowsze);
    // Report 7 has a newer cash report, 9, so its opening balance stays fixed.
    expectRefused([] { changeOpeningBalance(7, 5); }, kMsgBoNowsze);
    changeOpeningBalance(9, 100);
    // The new opening balance replaces the 70 carried, and the balance is worked out again: 100 +
    // 1 − 20 = 81.
    EXPECT_DOUBLE_EQ(loadReport(9)->stan, 81);
    // The newest cash report goes although a bank report came after the older one; its
    // transactions are free again and the counter stays.
    deleteReport(9);
    EXPECT_FALSE(loadReport(9));
    // The two next-day cash transactions, KP 1 and KW 20, have no report any more.
    EXPECT_EQ(count(u"dok_trans"_s, u"numer_r = 0 AND typ IN ('KP', 'KW')"_s), 2);
    // Reports 7, 8 and 9 moved the counter to 10, and deleting a report does not lower it.
    EXPECT_EQ(counter("transakcja"), 10);
    // With 9 gone, report 7 is the newest cash report again and may be deleted.
    deleteReport(7);
    EXPECT_TRUE(loadReport(8));
    expectClean();
}

TEST_F(TransactionsTest, ReportRequestChecks) {
    // The filter's dates are left unset, which is refused as a missing period.
    TransactionFilter f;
    f.typ = TypeGroup::Kasa;
    expectRefused([&] { makeDailyReport(f, kDzien, u"JAN"_s); }, kMsgBrakOkresu);
    // Only the Kasa and Banki groups make reports. All, a single type such as KP, and BW are
    // refused.
    for (TypeGroup g : {TypeGroup::All, TypeGroup::KP, TypeGroup::BW}) {
        f = cashRange();
        f.typ = g;
        expectRefused([&] { makeDailyReport(f, kDzien, u"JAN"_s); }, kMsgRaportTylko);
    }
}

TEST_F(TransactionsTest, ListFiltersAndOrder) {
    manual(u"KP"_s, 10, kDzien.addDays(-2));
    manual(u"KW"_s, 20, kDzien);
    manual(u"BP"_s, 30, kDzien.addDays(-1));
    // The settlement of this invoice for 40 becomes BP number 2, the only listed row tied to an
    // invoice.
    addInvoice(1, u"1/2026"_s, u"FA"_s, 10002, 100, 0, kDzien, 1);
    settleRow(*rowOf(u"FVAT"_s, u"1/2026"_s), 40);
    // Renders the listed rows as type plus number, in the order the list returns them.
    const auto types = [](const TransactionFilter& f) {
        QStringList out;
        for (const TransactionRow& t : transactionRows(f)) out << t.typ + QString::number(t.numer);
        return out.join(u" "_s).toStdString();
    };
    TransactionFilter f;
    EXPECT_EQ(types(f), "KW1 BP2 BP1 KP1");  // data_w descending, then the document number
    f.typ = TypeGroup::Banki;
    EXPECT_EQ(types(f), "BP2 BP1");
    f.dtyp = u"FVAT"_s;
    EXPECT_EQ(types(f), "BP2");
    f = {};
    // Only the invoice's settlement carries a counterparty that the kod filter "urt" matches.
    f.kod = u"urt"_s;
    EXPECT_EQ(types(f), "BP2");
    f = {};
    f.bank = u"PKO"_s;
    EXPECT_EQ(types(f), "BP2");
    f = {};
    // Both ends of the range are included: BP1 on the day before and KP1 two days before.
    f.od = kDzien.addDays(-2);
    f.do_ = kDzien.addDays(-1);
    EXPECT_EQ(types(f), "BP1 KP1");
}

}  // namespace
