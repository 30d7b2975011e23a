/*
 * Two administrator repairs: one clears the payment recorded on every purchase, the other sets
 * each release line's cena_hb again from the catalogue.
 */
#include "warehouse/repairs.h"

#include "store/catalogue.h"
#include "store/connection.h"
#include "store/transaction.h"

#include <QSqlQuery>

using namespace Qt::StringLiterals;

namespace warehouse {

void zeroPurchasePayments() { store::exec(u"UPDATE tarn.dok_zak SET splacono = 0"_s); }

void PoprawCenyWW() {
    store::Transaction t;
    // Lines whose indeks_w matches no product keep their cena_hb. MIN picks one price when several
    // products share the index.
    store::exec(u"UPDATE tarn.poz_ww SET cena_hb = (SELECT MIN(t.cena_sp) FROM tarn.towary t "
                "WHERE t.indeks = tarn.poz_ww.indeks_w) "
                "WHERE EXISTS (SELECT 1 FROM tarn.towary t WHERE t.indeks = tarn.poz_ww.indeks_w)"_s);
    t.commit();
}

}  // namespace warehouse
