/*
 * Hands out consecutive id_w keys for one table, starting past the highest one, which is read on
 * the first call and only inside a write transaction.
 */
#include "documents/row_keys.h"

#include "store/connection.h"
#include "store/errors.h"
#include "store/transaction.h"

using namespace Qt::StringLiterals;

namespace documents {

RowKeys::RowKeys(const QString& table) : table_(table) {}

qint64 RowKeys::next() {
    if (next_ == 0) {
        if (!store::Transaction::active())
            throw store::DbError(u"Klucz wiersza tabeli %1 można pobrać tylko w transakcji zapisu !!!"_s.arg(table_));
        const QVariant v = store::scalar(u"SELECT max(id_w) FROM %1"_s.arg(table_));
        // An empty table gives a null max, so keys start at 1.
        next_ = (v.isNull() ? 0 : v.toLongLong()) + 1;
    }
    return next_++;
}

}  // namespace documents
