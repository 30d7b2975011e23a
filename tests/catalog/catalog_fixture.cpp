#include "catalog_fixture.h"

#include "store/config.h"
#include "store/connection.h"

#include <QStringList>

namespace catalog_test {

void CatalogTest::SetUp() {
    store::exec(QStringLiteral("INSERT INTO tarn.numery (kontr, wyrob, surowiec, opakowanie, polprodukt, towar, rok) "
                               "VALUES (10001, 20001, 30001, 40001, 50001, 60001, '2026')"));
    store::saveKonfig(store::defaultKonfig());
}

void CatalogTest::addProduct(const QVariantMap& columns) { insertRow(QStringLiteral("towary"), columns); }

void CatalogTest::insertRow(const QString& table, const QVariantMap& columns) {
    QStringList names, marks;
    QVariantMap params;
    int i = 0;
    for (auto it = columns.cbegin(); it != columns.cend(); ++it, ++i) {
        names << it.key();
        marks << QStringLiteral(":p%1").arg(i);
        params.insert(QStringLiteral(":p%1").arg(i), it.value());
    }
    store::exec(QStringLiteral("INSERT INTO tarn.%1 (%2) VALUES (%3)")
                    .arg(table, names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                params);
}

qint64 CatalogTest::counter(const char* column) {
    return store::scalar(QStringLiteral("SELECT %1 FROM tarn.numery").arg(QLatin1String(column))).toLongLong();
}

void CatalogTest::setCounter(const char* column, qint64 value) {
    store::exec(QStringLiteral("UPDATE tarn.numery SET %1 = :v").arg(QLatin1String(column)), {{QStringLiteral(":v"), value}});
}

void CatalogTest::setKonfig(const char* column, const QVariant& value) {
    store::exec(QStringLiteral("UPDATE tarn.konfig SET %1 = :v").arg(QLatin1String(column)), {{QStringLiteral(":v"), value}});
}

int CatalogTest::count(const QString& table, const QString& where, const QVariantMap& params) {
    return store::scalar(QStringLiteral("SELECT COUNT(*) FROM tarn.%1%2")
                             .arg(table, where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where),
                         params)
        .toInt();
}

}  // namespace catalog_test
