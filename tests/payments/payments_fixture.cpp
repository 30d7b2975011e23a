/*
 * Builds the shared payments test data on top of DeliveryTest: the user JAN, company settings,
 * three contractors, two banks and reset document counters. Helper methods then insert invoices,
 * notes and purchases with plain SQL, copying contractor details from tarn.kontrah, and keep some
 * tarn.numery counters ahead of the inserted numbers. rowOf, paidOf and advanceOf read results
 * back for the tests. paymentsCheck runs the general integrity check and the payment rules into
 * one report, so a test sees every violation at once.
 */
#include "payments_fixture.h"

#include "base/run_state.h"
#include "maintenance/consistency.h"
#include "payments/consistency.h"
#include "payments/settlement.h"
#include "store/connection.h"

using namespace Qt::StringLiterals;

namespace payments_test {

// The base setup runs first so its tables exist. The contractor counter is then set to 10004, past
// the three contractors added here, and the kp, kw, bp, bw and transaction counters start at 1.
void PaymentsTest::SetUp() {
    DeliveryTest::SetUp();
    base::run().uzytkownik = u"JAN"_s;
    setKonfig("miasto", u"Piekary"_s);
    setKonfig("firma1", u"Piekarnia ROGAL"_s);
    setKonfig("firma2", u"ul. Mączna 1"_s);
    setKonfig("wysuwdd", 0);
    addContractors();
    store::exec(u"UPDATE tarn.numery SET kontr = 10004, kp = 1, kw = 1, bp = 1, bw = 1, transakcja = 1"_s);
}

// 10001 pays with sposob 0. 10002 pays with sposob 1 through bank PKO, id 1. 10003 is marked as a
// supplier. Banks 1 and 2 are named "Bank " plus their code.
void PaymentsTest::addContractors() {
    addContractor(10001, u"SKLEP1"_s, u"Sklep Pod Lipą"_s, 0,
                  {{u"sposob"_s, 0}, {u"kod"_s, u"00-001"_s}, {u"miasto"_s, u"Warszawa"_s}, {u"ulica"_s, u"Lipowa 1"_s},
                   {u"nip"_s, u"111-111-11-11"_s}});
    addContractor(10002, u"HURT2"_s, u"Hurtownia Dwa"_s, 0, {{u"sposob"_s, 1}, {u"bkod"_s, u"PKO"_s}, {u"bid"_s, 1}});
    addContractor(10003, u"DOST3"_s, u"Młyn Trzeci"_s, 0, {{u"sposob"_s, 0}, {u"dostawca"_s, 1}});
    addBank(1, u"PKO"_s);
    addBank(2, u"ING"_s);
}

void PaymentsTest::addBank(qint64 id, const QString& bkod) {
    store::exec(u"INSERT INTO tarn.banki (id, bkod, bnazwa) VALUES (:id, :k, :n)"_s,
                {{u":id"_s, id}, {u":k"_s, bkod}, {u":n"_s, u"Bank "_s + bkod}});
}

// The code and name are copied from the contractor; an unknown contractor inserts nulls there. The
// invoice is dated ten days before kDzien. Sposob 1 stores bank 1 PKO, any other value stores 0
// and an empty code. A negative wplataDd stores wplacono in wplata_dd, so addInvoice(…, 100, 30)
// records 30.
void PaymentsTest::addInvoice(qint64 numer, const QString& nrStr, const QString& korekta, qint64 kontr, double wartosc,
                              double wplacono, const QDate& termin, int sposob, double wplataDd) {
    const QVariant kkod = value(u"SELECT kkod FROM tarn.kontrah WHERE numer = :k"_s, {{u":k"_s, kontr}});
    const QVariant nazwa = value(u"SELECT nazwa1 FROM tarn.kontrah WHERE numer = :k"_s, {{u":k"_s, kontr}});
    store::exec(u"INSERT INTO tarn.dok_fakt (numer, nr_str, korekta, nr_kontr, kkod, nzw_kontr, data_w, termin, sposob, "
                "bid, bkod, wartosc, wplacono, wplata_dd) VALUES (:n, :s, :k, :kontr, :kkod, :nazwa, :d, :t, :sp, :bid, "
                ":bkod, :w, :p, :dd)"_s,
                {{u":n"_s, numer},
                 {u":s"_s, nrStr},
                 {u":k"_s, korekta},
                 {u":kontr"_s, kontr},
                 {u":kkod"_s, kkod},
                 {u":nazwa"_s, nazwa},
                 {u":d"_s, kDzien.addDays(-10).toString(Qt::ISODate)},
                 {u":t"_s, termin.toString(Qt::ISODate)},
                 {u":sp"_s, sposob},
                 {u":bid"_s, sposob == 1 ? 1 : 0},
                 {u":bkod"_s, sposob == 1 ? u"PKO"_s : u""_s},
                 {u":w"_s, wartosc},
                 {u":p"_s, wplacono},
                 {u":dd"_s, wplataDd < 0 ? wplacono : wplataDd}});
}

// Inserts via SELECT from tarn.kontrah, so an unknown contractor inserts no note. The note is
// dated three days before kDzien and stored as approved.
void PaymentsTest::addNote(qint64 numer, qint64 kontr, double wartosc, double wplacono, bool plDd, bool wystawiony) {
    store::exec(u"INSERT INTO tarn.dok_dowod (numer, data, nr_kontr, kkod, nzw_kontr, wartosc, wplacono, pl_dd, "
                "wystawiony, zatwierdz, termin, sposob) SELECT :n, :d, numer, kkod, nazwa1, :w, :p, :pl, :wy, 1, :d, 0 "
                "FROM tarn.kontrah WHERE numer = :k"_s,
                {{u":n"_s, numer},
                 {u":d"_s, kDzien.addDays(-3).toString(Qt::ISODate)},
                 {u":w"_s, wartosc},
                 {u":p"_s, wplacono},
                 {u":pl"_s, plDd ? 1 : 0},
                 {u":wy"_s, wystawiony ? 1 : 0},
                 {u":k"_s, kontr}});
    // Raises the note counter only when it is not already past the new number. With numer 5, a
    // counter of 3 becomes 6 and a counter of 8 stays 8.
    store::exec(u"UPDATE tarn.numery SET dowod = :n WHERE COALESCE(dowod, 0) <= :m"_s, {{u":n"_s, numer + 1}, {u":m"_s, numer}});
}

void PaymentsTest::addPurchase(qint64 pozycjaR, const QString& nrStr, qint64 kontr, double brutto, double splacono,
                               int sposob) {
    // The document number is "FZ/" plus pozycjaR. All three dates are five days before kDzien, and
    // the contractor's details come from tarn.kontrah.
    store::exec(u"INSERT INTO tarn.dok_zak (numer, nr_kontr, kkod, nzw_kontr, data_w, data_r, termin, sposob, pozycja_r, "
                "brutto, splacono, nr_str) SELECT :numer, numer, kkod, nazwa1, :d, :d, :d, :sp, :poz, :b, :s, :nr "
                "FROM tarn.kontrah WHERE numer = :k"_s,
                {{u":numer"_s, u"FZ/"_s + QString::number(pozycjaR)},
                 {u":d"_s, kDzien.addDays(-5).toString(Qt::ISODate)},
                 {u":sp"_s, sposob},
                 {u":poz"_s, pozycjaR},
                 {u":b"_s, brutto},
                 {u":s"_s, splacono},
                 {u":nr"_s, nrStr},
                 {u":k"_s, kontr}});
    // Sets the purchase counter to pozycjaR + 1 whatever its current value.
    store::exec(u"UPDATE tarn.numery SET zakup = :z"_s, {{u":z"_s, pozycjaR + 1}});
}

// Returns the first register row for kDzien with this type and number, or nullopt if there is
// none.
std::optional<payments::RegisterRow> PaymentsTest::rowOf(const QString& typdok, const QString& nrdok) {
    for (const payments::RegisterRow& r : payments::registerRows({}, kDzien))
        if (r.typdok == typdok && r.nrdok == nrdok) return r;
    return std::nullopt;
}

double PaymentsTest::paidOf(const QString& table, const QString& column, const QString& where,
                            const QVariantMap& params) {
    // The column, table and condition are pasted into the query as text; params bind only
    // placeholders inside `where`.
    return value(u"SELECT %1 FROM tarn.%2 WHERE %3"_s.arg(column, table, where), params).toDouble();
}

double PaymentsTest::advanceOf(qint64 kontr) { return payments::advanceBalance(kontr); }

// Integrity rules run before the payment rules, and their violations share one report.
store::CheckReport PaymentsTest::paymentsCheck() {
    store::CheckReport r;
    maintenance::checkIntegrity(r);
    payments::checkConsistency(r);
    return r;
}

}  // namespace payments_test
