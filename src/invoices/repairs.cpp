/*
 * Whole-table repairs of tarn.dok_fakt, each run as SQL; all but zeroInvoicePayments open and
 * commit their own transaction.
 */
#include "invoices/repairs.h"

#include "store/catalogue.h"
#include "store/connection.h"
#include "store/transaction.h"

#include <QSqlQuery>

using namespace Qt::StringLiterals;

namespace invoices {

void AktualizujNrStr() {
    store::Transaction t;
    // The year is the first four characters of data_w, so numer 15 becomes "15/" followed by those
    // four characters.
    store::exec(u"UPDATE tarn.dok_fakt SET nr_str = CAST(numer AS TEXT) || '/' || SUBSTR(data_w, 1, 4) "
                "WHERE numer IS NOT NULL AND data_w IS NOT NULL AND data_w <> ''"_s);
    t.commit();
}

void AktualizujDateRejestru() {
    store::Transaction t;
    store::exec(u"UPDATE tarn.dok_fakt SET data_r = data_w"_s);
    t.commit();
}

int UsunPusteFaktury() {
    store::Transaction t;
    // Counted inside the same transaction, before the delete, so the count is of the rows that are
    // removed.
    const int n = store::scalar(u"SELECT COUNT(*) FROM tarn.dok_fakt WHERE numer IS NULL"_s).toInt();
    store::exec(u"DELETE FROM tarn.dok_fakt WHERE numer IS NULL"_s);
    t.commit();
    return n;
}

void zeroInvoicePayments() { store::exec(u"UPDATE tarn.dok_fakt SET wplacono = 0"_s); }

}  // namespace invoices
