#include "orders_fixture.h"

#include "base/run_state.h"
#include "base/config.h"
#include "store/connection.h"
#include "ui/messages.h"

namespace orders_test {

void OrdersTest::SetUp() {
    extensions_ = base::startupExtensions();
    base::run() = base::RunState{};
    store::exec(QStringLiteral("INSERT INTO tarn.numery (kontr, wyrob, kierowca, rok) VALUES (10001, 20001, 70001, '2026')"));
    base::saveKonfig(base::defaultKonfig());
}

void OrdersTest::TearDown() {
    base::startupExtensions() = extensions_;
    ui::setMessageHandler({});
    base::run() = base::RunState{};
}

void OrdersTest::setKonfig(const char* column, const QVariant& value) {
    store::exec(QStringLiteral("UPDATE tarn.konfig SET %1 = :v").arg(QLatin1String(column)), {{QStringLiteral(":v"), value}});
}

void OrdersTest::addContractor(qint64 numer, const QString& kkod, const QString& nazwa1, const QString& nazwa2, int wlasny) {
    store::exec(QStringLiteral("INSERT INTO tarn.kontrah (numer, kkod, nazwa1, nazwa2, nazwa3, wlasny, aktywny) "
                               "VALUES (:n, :k, :n1, :n2, '', :w, 1)"),
                {{QStringLiteral(":n"), numer},
                 {QStringLiteral(":k"), kkod},
                 {QStringLiteral(":n1"), nazwa1},
                 {QStringLiteral(":n2"), nazwa2},
                 {QStringLiteral(":w"), wlasny}});
}

void OrdersTest::addProduct(const QString& indeks, const QString& tkod, const QString& nazwa) {
    store::exec(QStringLiteral("INSERT INTO tarn.towary (indeks, rodzaj, tkod, nazwa, jm, gr_pod) "
                               "VALUES (:i, 'G', :t, :n, 'szt', '5')"),
                {{QStringLiteral(":i"), indeks}, {QStringLiteral(":t"), tkod}, {QStringLiteral(":n"), nazwa}});
}

void OrdersTest::addOrder(const QString& table, qint64 contractor, const QString& product,
                          const std::array<double, 6>& q, const std::array<int, 6>& t, const QString& akc,
                          const QString& dd) {
    QVariantMap v{{QStringLiteral(":k"), contractor},
                  {QStringLiteral(":p"), product},
                  {QStringLiteral(":akc"), akc},
                  {QStringLiteral(":dd"), dd}};
    for (size_t i = 0; i < 6; ++i) {
        v.insert(QStringLiteral(":q%1").arg(i + 1), q[i]);
        v.insert(QStringLiteral(":t%1").arg(i + 1), t[i]);
    }
    store::exec(QStringLiteral("INSERT INTO tarn.%1 (nr_kontrah, nr_towaru, ilosc, k2, k3, k4, k5, k6, "
                               "t1, t2, t3, t4, t5, t6, akc, dd) VALUES (:k, :p, :q1, :q2, :q3, :q4, :q5, :q6, "
                               ":t1, :t2, :t3, :t4, :t5, :t6, :akc, :dd)")
                    .arg(table),
                v);
}

void OrdersTest::addRoute(const QString& table, int numer, const QDate& data, const QString& nazwa, qint64 kierowca) {
    store::exec(QStringLiteral("INSERT INTO tarn.%1 (numer, data, nazwa, godzina, kierowca, zmiana) "
                               "VALUES (:n, :d, :nazwa, 4, :k, 1)")
                    .arg(table),
                {{QStringLiteral(":n"), numer},
                 {QStringLiteral(":d"), data.toString(Qt::ISODate)},
                 {QStringLiteral(":nazwa"), nazwa},
                 {QStringLiteral(":k"), kierowca}});
}

int OrdersTest::count(const QString& table, const QString& where, const QVariantMap& params) {
    return store::scalar(QStringLiteral("SELECT COUNT(*) FROM tarn.%1%2")
                             .arg(table, where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where),
                         params)
        .toInt();
}

}  // namespace orders_test
