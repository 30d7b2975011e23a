#pragma once
// A company database with the numbering row, the configuration row and a few helpers to put
// products, contractors and recipes in place for the catalogue tests.
#include "support/fixture.h"
#include "support/rows.h"

#include <QString>
#include <QVariantMap>

namespace catalog_test {

class CatalogTest : public test_support::StoreTest {
protected:
    void SetUp() override;
    // Inserts a product row with the given columns (indeks and rodzaj at least).
    static void addProduct(const QVariantMap& columns) { test_support::insertRow(QStringLiteral("towary"), columns); }
    // Inserts a row of a company-database table with the given columns.
    static void insertRow(const QString& table, const QVariantMap& columns) { test_support::insertRow(table, columns); }
    static qint64 counter(const char* column) { return test_support::counter(column); }
    static void setCounter(const char* column, qint64 value) { test_support::setCounter(column, value); }
    static void setKonfig(const char* column, const QVariant& value) { test_support::setKonfig(column, value); }
    static int count(const QString& table, const QString& where = {}, const QVariantMap& params = {}) {
        return test_support::count(table, where, params);
    }
};

}  // namespace catalog_test
