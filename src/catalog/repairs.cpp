/*
 * Renames one VAT rate to another on every product whose trimmed rate equals the old text, in one
 * transaction. The new text must be non-empty and fit the `gr_pod` column, and the number of
 * updated rows is returned.
 */
#include "catalog/repairs.h"

#include "store/catalogue.h"
#include "store/connection.h"
#include "store/transaction.h"

#include <QSqlQuery>

using namespace Qt::StringLiterals;

namespace catalog {

int ZmienStawkeVat(const QString& stara, const QString& nowa) {
    const QString z = stara.trimmed();
    const QString na = nowa.trimmed();
    if (na.isEmpty()) throw store::Refusal(u"Podaj nową stawkę VAT !!!"_s, u"na_stawke"_s);
    store::checkWidth(store::Alias::Tarn, u"towary"_s, u"gr_pod"_s, na, u"Nowa stawka VAT"_s);
    store::Transaction t;
    // Comparing on TRIM(gr_pod) lets stored values padded with spaces still match the trimmed old
    // rate.
    QSqlQuery q = store::exec(u"UPDATE tarn.towary SET gr_pod = :na WHERE TRIM(gr_pod) = :z"_s,
                              {{u":na"_s, na}, {u":z"_s, z}});
    const int n = q.numRowsAffected();
    t.commit();
    return n;
}

}  // namespace catalog
