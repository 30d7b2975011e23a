/*
 * Runs the semi-product line repair in one transaction: each such line's typed quantity becomes
 * its quantity, with factor 1.
 */
#include "recipes/repairs.h"

#include "store/catalogue.h"
#include "store/connection.h"
#include "store/transaction.h"

#include <QSqlQuery>

using namespace Qt::StringLiterals;

namespace recipes {

void PoprawReceptury() {
    store::Transaction t;
    store::exec(u"UPDATE tarn.poz_rec SET ilosc_tmp = ilosc, ile_jm = 1 WHERE polprodukt = 1"_s);
    t.commit();
}

}  // namespace recipes
