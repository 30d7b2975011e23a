#pragma once
// A company database with contractors and the documents that the register of unsettled
// documents reads (invoices, corrections, delivery notes, purchases), seeded row by row, and the
// readers of what the payment tables hold afterwards.
#include "../delivery/delivery_fixture.h"
#include "payments/register.h"

#include <QDate>
#include <QString>
#include <optional>

namespace payments_test {

using delivery_test::kDzien;

class PaymentsTest : public delivery_test::DeliveryTest {
protected:
    void SetUp() override;

    // Contractor 10001 "SKLEP1" (cash), 10002 "HURT2" (bank, bank "PKO"), 10003 "DOST3" (supplier).
    static void addContractors();
    static void addBank(qint64 id, const QString& bkod);
    // An invoice whose paid amount (unless wplataDd says otherwise) came from its delivery notes.
    static void addInvoice(qint64 numer, const QString& nrStr, const QString& korekta, qint64 kontr, double wartosc,
                           double wplacono, const QDate& termin = kDzien, int sposob = 0, double wplataDd = -1);
    static void addNote(qint64 numer, qint64 kontr, double wartosc, double wplacono, bool plDd = true,
                        bool wystawiony = false);
    static void addPurchase(qint64 pozycjaR, const QString& nrStr, qint64 kontr, double brutto, double splacono,
                            int sposob = 0);

    // The register row of a document (no filter), nullopt when it is not listed.
    static std::optional<payments::RegisterRow> rowOf(const QString& typdok, const QString& nrdok);
    static double paidOf(const QString& table, const QString& column, const QString& where,
                         const QVariantMap& params = {});
    static double advanceOf(qint64 kontr);
    // The payment rules of the consistency check and the engine's integrity check (the seeded
    // documents have no lines, which the other rules would name).
    static store::CheckReport paymentsCheck();
};

}  // namespace payments_test
