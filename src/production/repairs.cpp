/*
 * Copies each product's code from tarn.towary onto every tarn.poz_prd row with that product's
 * index, all in one transaction committed after the last product.
 */
#include "production/repairs.h"

#include "store/catalogue.h"
#include "store/connection.h"
#include "store/transaction.h"

#include <QSqlQuery>

using namespace Qt::StringLiterals;

namespace production {

void AktualizujRaportyProdukcyjne(const std::function<void(int row, int rows)>& progress) {
    store::Transaction t;
    // The count only feeds progress, which gets 1 up to rows as each product is handled.
    const int rows = store::scalar(u"SELECT COUNT(*) FROM tarn.towary"_s).toInt();
    QSqlQuery products = store::exec(u"SELECT indeks, tkod FROM tarn.towary ORDER BY id_w"_s);
    QSqlQuery set = store::prepare(u"UPDATE tarn.poz_prd SET tkod = :tkod WHERE indeks = :indeks"_s);
    int row = 0;
    while (products.next()) {
        if (progress) progress(++row, rows);
        store::run(set, {{u":tkod"_s, products.value(1)}, {u":indeks"_s, products.value(0)}});
    }
    t.commit();
}

}  // namespace production
