/*
 * Helpers that build SQL text for the test data and pass it to store::exec or store::scalar.
 * insertRow turns a column map into one INSERT with numbered placeholders, and addContractor fills
 * in the kontrah defaults before calling it. The other helpers count rows, or read and set columns
 * of tarn.konfig and tarn.numery. Column names are spliced into the SQL text, while values are
 * always bound.
 */
#include "support/rows.h"

#include "store/connection.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace test_support {

void insertRow(const QString& table, const QVariantMap& columns) {
    // A name without a dot is taken to be in tarn: "towary" becomes "tarn.towary", while
    // "konfig.firmy" stays as written.
    const QString qualified = table.contains(u'.') ? table : u"tarn."_s + table;
    QStringList names, marks;
    QVariantMap params;
    int i = 0;
    // One iteration fills the names, the placeholders and the bound values, so all three stay in
    // step. For example {"a": 1, "b": 2} gives INSERT INTO tarn.t ("a", "b") VALUES (:p0, :p1).
    for (auto it = columns.cbegin(); it != columns.cend(); ++it, ++i) {
        names << u'"' + it.key() + u'"';
        marks << u":p%1"_s.arg(i);
        params.insert(u":p%1"_s.arg(i), it.value());
    }
    store::exec(u"INSERT INTO %1 (%2) VALUES (%3)"_s.arg(qualified, names.join(u", "_s), marks.join(u", "_s)), params);
}

void addContractor(qint64 numer, const QString& kkod, const QString& nazwa1, const QVariantMap& more) {
    QVariantMap c{{u"numer"_s, numer},   {u"kkod"_s, kkod},    {u"nazwa1"_s, nazwa1},  {u"nazwa2"_s, u""_s},
                  {u"nazwa3"_s, u""_s},  {u"wlasny"_s, 1},     {u"aktywny"_s, 1},      {u"dostawca"_s, 0}};
    // QVariantMap::insert replaces an existing key, so `more` can override a default as well as
    // add a column.
    for (auto it = more.cbegin(); it != more.cend(); ++it) c.insert(it.key(), it.value());
    insertRow(u"kontrah"_s, c);
}

int count(const QString& table, const QString& where, const QVariantMap& params) {
    // An empty `where` leaves out the WHERE clause; otherwise `where` may name placeholders that
    // `params` binds.
    return store::scalar(u"SELECT COUNT(*) FROM tarn.%1%2"_s.arg(table, where.isEmpty() ? QString() : u" WHERE "_s + where),
                         params)
        .toInt();
}

void setKonfig(const char* column, const QVariant& value) {
    // There is no WHERE clause, so every row of tarn.konfig is set.
    store::exec(u"UPDATE tarn.konfig SET %1 = :v"_s.arg(QLatin1String(column)), {{u":v"_s, value}});
}

qint64 counter(const char* column) {
    return store::scalar(u"SELECT %1 FROM tarn.numery"_s.arg(QLatin1String(column))).toLongLong();
}

void setCounter(const char* column, qint64 value) {
    store::exec(u"UPDATE tarn.numery SET %1 = :v"_s.arg(QLatin1String(column)), {{u":v"_s, value}});
}

}  // namespace test_support
