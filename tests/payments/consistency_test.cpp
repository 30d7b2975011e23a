// The payment rules of the consistency check find each kind of damage.
#include "payments_fixture.h"

#include "base/numbering.h"
#include "payments/consistency.h"
#include "payments/settlement.h"
#include "payments/transactions.h"
#include "store/connection.h"

using namespace payments;
using namespace payments_test;
using namespace Qt::StringLiterals;

namespace {

// The invoice is worth 100 with 30 paid, and the advance starts at 0. Settling 90 against the 70
// due puts the 20 surplus into the advance; the akonto case restores exactly that 20. A manual KW
// of 30 and the cash daily report follow, so report rules have data to check.
class PaymentConsistencyTest : public PaymentsTest {
protected:
    void SetUp() override {
        PaymentsTest::SetUp();
        addInvoice(1, u"1/2026"_s, u"FA"_s, 10001, 100, 30);
        store::exec(u"INSERT INTO tarn.akonto (nrkontr, kwota) VALUES (10001, 0)"_s);
        SettlementInput in;
        in.row = *rowOf(u"FVAT"_s, u"1/2026"_s);
        in.proposedNumber = 1;
        in.dataW = in.dataR = kDzien;
        in.payment = 90;
        in.surplusToAdvance = true;
        settle(in);
        saveManualTransaction({u"KW"_s, 30, {u"x"_s}, kDzien}, kDzien);
        TransactionFilter f;
        f.typ = TypeGroup::Kasa;
        f.od = f.do_ = kDzien;
        makeDailyReport(f, kDzien, u"JAN"_s);
    }
    // Runs only the payment rules into a fresh report.
    static QStringList violations() {
        store::CheckReport r;
        checkConsistency(r);
        return r.violations;
    }
};

// The data must start clean so that each finding is caused by its own damage. For example, setting
// the KW's numer_r to 0 leaves 2 transactions pointing at report 1 where 3 are counted. Setting
// the AKONTO transaction's number from 2 to 1 makes KP 1 appear twice.
TEST_F(PaymentConsistencyTest, EachDamageIsNamed) {
    ASSERT_TRUE(violations().isEmpty()) << violations().join(u"\n"_s).toStdString();
    struct Case {
        const char* damage;
        const char* undo;
        const char* found;
    } cases[] = {
        {"UPDATE tarn.dok_fakt SET wplacono = 90 WHERE numer = 1", "UPDATE tarn.dok_fakt SET wplacono = 100 WHERE numer = 1",
         "Tabela dok_fakt: dokument FA 1/2026 ma wpłacono 90.00"},
        {"UPDATE tarn.akonto SET kwota = 25", "UPDATE tarn.akonto SET kwota = 20",
         "Tabela akonto: kontrahent 10001 ma saldo 25.00, a transakcje dają 20.00"},
        {"UPDATE tarn.dok_trans SET dnumer = '9/2026' WHERE dtyp = 'FVAT'",
         "UPDATE tarn.dok_trans SET dnumer = '1/2026' WHERE dtyp = 'FVAT'",
         "rozlicza dokument FVAT 9/2026, którego nie ma w bazie"},
        {"UPDATE tarn.dok_trans SET numer_r = 0 WHERE typ = 'KW'", "UPDATE tarn.dok_trans SET numer_r = 1 WHERE typ = 'KW'",
         "Tabela dok_raptr: raport 1 ma 3 transakcji, a wskazuje go 2"},
        {"UPDATE tarn.dok_trans SET numer_r = 5 WHERE typ = 'KW'", "UPDATE tarn.dok_trans SET numer_r = 1 WHERE typ = 'KW'",
         "wskazuje raport 5, którego nie ma"},
        {"UPDATE tarn.dok_trans SET numer = 1 WHERE dtyp = 'AKONTO'",
         "UPDATE tarn.dok_trans SET numer = 2 WHERE dtyp = 'AKONTO'", "Tabela dok_trans: transakcja KP 1 występuje 2 razy"},
        {"UPDATE tarn.numery SET kp = 2", "UPDATE tarn.numery SET kp = 3",
         "licznik kp nie przekracza najwyższego numeru transakcji KP (2)"},
        {"UPDATE tarn.dok_raptr SET stan = 1", "UPDATE tarn.dok_raptr SET stan = 60",
         "Tabela dok_raptr: stan raportu 1 nie równa się przeniesieniu i obrotom"},
    };
    // Each damage is undone and cleanness checked again before the next case, so damages never add
    // up and a bad undo is caught at its own case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.found);
        store::exec(QString::fromUtf8(c.damage));
        const QStringList v = violations();
        EXPECT_TRUE(v.join(u"\n"_s).contains(QString::fromUtf8(c.found))) << v.join(u"\n"_s).toStdString();
        store::exec(QString::fromUtf8(c.undo));
        EXPECT_TRUE(violations().isEmpty()) << violations().join(u"\n"_s).toStdString();
    }
}

}  // namespace
