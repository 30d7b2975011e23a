#pragma once
// A company database with the numbering and configuration rows and helpers that put contractors,
// products, special prices, standing orders and routes in place for the delivery-note tests, and
// the readers of what the notes, the ledger and the products hold afterwards.
#include "store/check_report.h"
#include "support/fixture.h"

#include <QDate>
#include <QString>
#include <QVariant>
#include <array>
#include <vector>

namespace delivery_test {

inline const QDate kDzien(2026, 3, 2);  // the working date of the tests

struct ProductSpec {
    QString indeks;
    QString tkod;
    QString nazwa;
    double cenaSp = 0;
    QString grPod = QStringLiteral("5");
    QString rodzaj = QStringLiteral("G");
    QString stany = QStringLiteral("NIE");
    double stan = 0;
    double ileJm = 1;
};

class DeliveryTest : public test_support::StoreTest {
protected:
    void SetUp() override;
    void TearDown() override;

    static void setKonfig(const char* column, const QVariant& value);
    static void addContractor(qint64 numer, const QString& kkod, const QString& nazwa1, double rabat = 0,
                              const QVariantMap& more = {});
    static void addProduct(const ProductSpec& p);
    static void addSpecialPrice(qint64 kontrahent, const QString& indeks, double cena);
    static void addOwnCode(qint64 kontrahent, const QString& indeks, const QString& kod, const QString& nazwa = {});
    static void addOrder(const QString& table, qint64 contractor, const QString& product,
                         const std::array<double, 6>& quantities, const std::array<int, 6>& routes = {},
                         const QString& akc = QStringLiteral("T"), const QString& dd = {});
    static void addRoute(int numer, const QDate& data = kDzien);
    static int count(const QString& table, const QString& where = {}, const QVariantMap& params = {});
    static QVariant value(const QString& sql, const QVariantMap& params = {});
    static double stan(const QString& indeks);
    static double zwrot(const QString& indeks);
    static qint64 counter(const char* column);
    static void setCounter(const char* column, qint64 value);
    // A note typed and saved as TForm11 does: the contractor, then each product with its
    // delivered and returned quantity, priced by the contractor price.
    struct Typed {
        QString indeks;
        double ilosc = 0;
        double zwrot = 0;
    };
    static qint64 saveNote(qint64 kontrahent, const std::vector<Typed>& lines, int trasa = 0);
    // The consistency check of the delivery notes on the database as it stands.
    static store::CheckReport check();
};

}  // namespace delivery_test
