#pragma once
// A company database with the numbering row and the configuration row, and helpers that put
// contractors, finished goods, routes and standing-order rows in place for the orders tests.
#include "support/fixture.h"
#include "support/rows.h"

#include "base/startup_steps.h"

#include <QDate>
#include <QString>
#include <QVariant>
#include <array>

namespace orders_test {

class OrdersTest : public test_support::StoreTest {
protected:
    void SetUp() override;
    void TearDown() override;

    static void setKonfig(const char* column, const QVariant& value) { test_support::setKonfig(column, value); }
    static void addContractor(qint64 numer, const QString& kkod, const QString& nazwa1, const QString& nazwa2 = {},
                              int wlasny = 1);
    static void addProduct(const QString& indeks, const QString& tkod, const QString& nazwa);
    // One standing-order row of a contractor and product.
    static void addOrder(const QString& table, qint64 contractor, const QString& product,
                         const std::array<double, 6>& quantities, const std::array<int, 6>& routes = {},
                         const QString& akc = {}, const QString& dd = {});
    static void addRoute(const QString& table, int numer, const QDate& data, const QString& nazwa, qint64 kierowca = 0);
    static int count(const QString& table, const QString& where = {}, const QVariantMap& params = {}) {
        return test_support::count(table, where, params);
    }

private:
    // The start-up steps as they were: a test that installs the route check puts them back.
    base::StartupExtensions extensions_;
};

}  // namespace orders_test
