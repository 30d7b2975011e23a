// The payment printouts line by line: the register of unsettled documents platnosci1.txt, the
// cash voucher dokKP.txt from a settlement and from the list, the transaction list
// platnosci.txt, the daily report raportTR.txt and the takings utarglista.txt.
#include "payments_fixture.h"

#include "base/config.h"
#include "payments/printouts.h"
#include "payments/settlement.h"
#include "payments/takings.h"
#include "payments/transactions.h"
#include "print/printing.h"
#include "store/connection.h"
#include "support/printout.h"

#include <QDir>

using namespace payments;
using namespace payments_test;
using namespace Qt::StringLiterals;

namespace {

// Prints each payment printout through a printer scheme into the file of its kind, reads that file
// back and compares it with a stored expected file. settleRow wraps settle() for one register row.
class PaymentPrintoutTest : public PaymentsTest {
protected:
    // Clearing konfigprn before inserting the default schemes leaves readSchemes() with only the
    // defaults. The company header fields and wysuwdd get fixed values, so the printed lines are
    // the same on every run.
    void SetUp() override {
        PaymentsTest::SetUp();
        store::exec(u"DELETE FROM tarn.konfigprn"_s);
        base::insertDefaultPrinterSchemes();
        store::exec(u"UPDATE tarn.konfig SET firma1 = 'Piekarnia ROGAL s.c.', firma2 = 'Jan i Anna Rogalscy', "
                    "firma3 = '', firma4 = '00-950 Warszawa', firma5 = 'ul. Chlebowa 1', firma6 = 'NIP 111-222-33-44', "
                    "miasto = 'Warszawa', wysuwdd = 0"_s);
    }
    // Picks the first scheme that is not a screen scheme. With none, the test is marked failed and
    // a default Scheme is returned, so the caller still runs and fails on the comparison.
    static print::Scheme scheme() {
        const std::vector<print::Scheme> all = print::readSchemes();
        for (const print::Scheme& s : all)
            if (!s.isScreen()) return s;  // a printer: its control codes show in the file
        ADD_FAILURE() << "no printer scheme";
        return {};
    }
    // The producer gets the scheme, the kind, 1, 1 and the kind's own path. The lines are then
    // read back from that same path, so the test goes through the real printed file.
    static QStringList print(int kind, const print::Producer& producer) {
        producer({scheme(), kind, 1, 1, print::pathOfKind(kind)});
        return test_support::printedLines(print::pathOfKind(kind));
    }
    static void expect(const QStringList& lines, const char* file) {
        if (!qEnvironmentVariableIsEmpty("ROGAL_WRITE_EXPECTED")) {
            QFile f(QString::fromLocal8Bit(qgetenv("ROGAL_WRITE_EXPECTED")) + u"/"_s + QString::fromLatin1(file));
            if (f.open(QIODevice::WriteOnly)) f.write((lines.join(u"\n"_s) + u"\n"_s).toUtf8());
        }
        test_support::compareLines(lines, test_support::expectedLines(u"payments/"_s + QString::fromLatin1(file)));
    }
    // rowOf() is dereferenced, so the document must be listed in the register. The proposed number
    // is always 1, and yes becomes surplusToAdvance.
    static SettlementResult settleRow(const QString& typdok, const QString& nrdok, double payment, double advance,
                                      bool yes) {
        SettlementInput in;
        in.row = *rowOf(typdok, nrdok);
        in.proposedNumber = 1;
        in.dataW = in.dataR = kDzien;
        in.payment = payment;
        in.advance = advance;
        in.surplusToAdvance = yes;
        return settle(in);
    }
};

// The voucher from a settlement and the voucher from the list share the file dokKP.txt.
TEST_F(PaymentPrintoutTest, KindsAndFiles) {
    const std::pair<int, const char*> kinds[] = {{kRegisterKind, "platnosci1.txt"}, {kVoucherKind, "dokKP.txt"},
                                                 {kListVoucherKind, "dokKP.txt"}, {kTransactionListKind, "platnosci.txt"},
                                                 {kDailyReportKind, "raportTR.txt"}, {kTakingsKind, "utarglista.txt"}};
    for (const auto& [kind, file] : kinds) EXPECT_EQ(print::fileOfKind(kind), QString::fromLatin1(file)) << kind;
}

// Three rows are printed unfiltered: an invoice with a debt of 100 - 30 = 70, a correction of -40
// by bank, and a purchase overpaid by 115 - 100 = 15.
TEST_F(PaymentPrintoutTest, RegisterOfUnsettledDocuments) {
    addInvoice(1, u"1/2026"_s, u"FA"_s, 10001, 100, 30);
    addInvoice(5, u"2/K/2026"_s, u"KOR"_s, 10002, -40, 0, kDzien, 1);
    addPurchase(7, u"7/2026"_s, 10003, 100, 115);
    expect(print(kRegisterKind, registerProducer(registerRows({}, kDzien), kDzien)), "platnosci1.txt");
    // A sum that is not above 0 is written in words with "(minus)".
    RegisterFilter f;
    f.typ = u"FKOR"_s;
    const QStringList minus = print(kRegisterKind, registerProducer(registerRows(f, kDzien), kDzien));
    EXPECT_TRUE(minus.contains(u"Słownie (minus): czterdziesci zlotych zero groszy"_s)) << minus.join(u"\n"_s).toStdString();
}

// The invoice's debt is 70. Paying 100 with the surplus sent to the advance leaves remaining 0 and
// surplus 30. These come from the result, while wartosc, dlug and wplata are set by hand to 100,
// 70 and 100. The akonto row with 0 exists before the settlement.
TEST_F(PaymentPrintoutTest, VoucherOfASettlementWithAdvanceAndSurplus) {
    addInvoice(1, u"1/2026"_s, u"FA"_s, 10001, 100, 30);
    store::exec(u"INSERT INTO tarn.akonto (nrkontr, kwota) VALUES (10001, 0)"_s);
    const SettlementResult r = settleRow(u"FVAT"_s, u"1/2026"_s, 100, 0, true);
    SettlementVoucher v;
    v.wartosc = 100;
    v.dlug = 70;
    v.wplata = 100;
    v.pozostaje = r.remaining;
    v.nadplata = r.surplus;
    expect(print(kVoucherKind, voucherProducer(*loadTransaction(r.transactionId), v)), "dokKP.txt");
}

// A manual KW of 12.5 has its dwplata overwritten to 0 directly in dok_trans. It is then printed
// as a list voucher, with no SettlementVoucher. The output lands in dokKP.txt but is compared with
// dokKP_lista.txt.
TEST_F(PaymentPrintoutTest, VoucherFromTheListOfAPaymentOfZero) {
    TransactionRow t = saveManualTransaction({u"KW"_s, 12.5, {u"Opłata"_s, {}, {}}, kDzien}, kDzien);
    store::exec(u"UPDATE tarn.dok_trans SET dwplata = 0 WHERE id = :id"_s, {{u":id"_s, t.id}});
    expect(print(kListVoucherKind, voucherProducer(*loadTransaction(t.id), std::nullopt)), "dokKP_lista.txt");
}

// The cash transactions are the invoice's debt of 70 settled with 50 paid plus 10 from an advance
// of 10 (no surplus), and a manual KW of 30. The list is filtered to the Kasa group on kDzien.
TEST_F(PaymentPrintoutTest, TransactionListAndDailyReport) {
    addInvoice(1, u"1/2026"_s, u"FA"_s, 10001, 100, 30);
    store::exec(u"INSERT INTO tarn.akonto (nrkontr, kwota) VALUES (10001, 10)"_s);
    settleRow(u"FVAT"_s, u"1/2026"_s, 50, 10, false);
    saveManualTransaction({u"KW"_s, 30, {u"Zakup paliwa"_s, {}, {}}, kDzien}, kDzien);
    TransactionFilter f;
    f.typ = TypeGroup::Kasa;
    f.od = f.do_ = kDzien;
    expect(print(kTransactionListKind, transactionListProducer(transactionRows(f), kDzien)), "platnosci.txt");
    // The transakcja counter is fixed at 3, and an earlier KASA report number 2 with stan 125.5 is
    // inserted. This keeps what raportTR.txt depends on fixed.
    setCounter("transakcja", 3);
    store::exec(u"INSERT INTO tarn.dok_raptr (numer, data, okres_od, okres_do, typ, osoba_n, ilosc_tr, przenies, obrwn, "
                "obrma, stan) VALUES (2, '2026-03-01', '2026-03-01', '2026-03-01', 'KASA', 'JAN', 0, 0, 0, 0, 125.5)"_s);
    // The assert is needed because the printout is produced from r->numer.
    const std::optional<DailyReport> r = makeDailyReport(f, kDzien, u"JAN"_s);
    ASSERT_TRUE(r);
    expect(print(kDailyReportKind, dailyReportProducer(r->numer, kDzien)), "raportTR.txt");
}

// The takings run: a stock count of 1000 thirty days back, a delivery of 600, then takings of
// -700. The closing balance is 1000 + 600 - 700 = 900.00, which is checked on its own before the
// whole file.
TEST_F(PaymentPrintoutTest, TakingsOfAShopFromItsStockCount) {
    const auto add = [](const char* rodzaj, double w, int days) {
        Taking t;
        t.indeksp = 10001;
        t.kodp = u"SKLEP1"_s;
        t.nazwap = u"Sklep Pod Lipą"_s;
        t.miastop = u"Warszawa"_s;
        t.rodzaj = QString::fromLatin1(rodzaj);
        t.data = kDzien.addDays(days);
        t.wartosc = w;
        saveTaking(t);
    };
    add("REMANENT", 1000, -30);
    add("DOSTAWA", 600, -10);
    add("UTARG", -700, -5);
    // The stock count on the opening date opens the printout. It must exist, since it is
    // dereferenced below.
    const std::optional<double> opening = stockCountOn(10001, kDzien.addDays(-30));
    ASSERT_TRUE(opening);
    const QStringList lines = print(kTakingsKind, takingsProducer(takingsRows({}), *opening, kDzien.addDays(-30)));
    EXPECT_TRUE(lines.contains(u"         BILANS ZAMKNIĘCIA:     900.00"_s));
    expect(lines, "utarglista.txt");
}

}  // namespace
