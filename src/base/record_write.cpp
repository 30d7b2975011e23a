/*
 * Builds one INSERT or UPDATE from the listed columns, binding each value as :p0, :p1 and so on in
 * column order. A new record returns the id of the inserted row. A stored record is updated only
 * where both `id_w` and its key column still hold the record's values.
 */
#include "base/record_write.h"

#include "store/connection.h"
#include "store/errors.h"

#include <QSqlQuery>

using namespace Qt::StringLiterals;

namespace base {

qint64 writeRecord(const store::Table& table, const Record& r, const QStringList& columns, const QString& keyColumn,
                   const QString& goneMessage) {
    // Column names are double-quoted, so a name that is an SQL keyword is still taken as an
    // identifier.
    const auto quoted = [](const QString& id) { return QLatin1Char('"') + id + QLatin1Char('"'); };
    const QString target = u"%1.%2"_s.arg(store::aliasName(table.alias), table.name);
    QStringList names, marks, sets;
    QVariantMap params;
    for (int i = 0; i < columns.size(); ++i) {
        const store::Column* c = table.column(columns.at(i));
        // Every listed column is checked against the table's declaration before any SQL runs, so
        // an unknown name throws without writing anything.
        if (!c) throw store::DbError(u"Tabela %1 nie ma kolumny %2"_s.arg(table.name, columns.at(i)));
        const QString mark = u":p%1"_s.arg(i);
        names << quoted(c->name);
        marks << mark;
        sets << quoted(c->name) + u" = "_s + mark;
        params.insert(mark, r.value(c->name));
    }
    if (r.isNew()) {
        QSqlQuery q = store::exec(u"INSERT INTO %1 (%2) VALUES (%3)"_s.arg(target, names.join(u", "_s), marks.join(u", "_s)),
                                  params);
        return q.lastInsertId().toLongLong();
    }
    params.insert(u":rid"_s, r.rowKey);
    params.insert(u":key"_s, r.value(keyColumn));
    QSqlQuery q = store::exec(
        u"UPDATE %1 SET %2 WHERE id_w = :rid AND %3 = :key"_s.arg(target, sets.join(u", "_s), quoted(keyColumn)), params);
    // Zero affected rows means no row has this `id_w` with this key any more: it was deleted, or
    // its row key now belongs to another record.
    if (q.numRowsAffected() < 1) throw store::Refusal(goneMessage);
    return r.rowKey;
}

}  // namespace base
