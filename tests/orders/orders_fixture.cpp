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

void OrdersTest::addContractor(qint64 numer, const QString& kkod, const QString& nazwa1, const QString& nazwa2, int wlasny) {
    test_support::addContractor(numer, kkod, nazwa1, {{QStringLiteral("nazwa2"), nazwa2}, {QStringLiteral("wlasny"), wlasny}});
}

void OrdersTest::addProduct(const QString& indeks, const QString& tkod, const QString& nazwa) {
    test_support::insertRow(QStringLiteral("towary"), {{QStringLiteral("indeks"), indeks},
                                                           {QStringLiteral("rodzaj"), QStringLiteral("G")},
                                                           {QStringLiteral("tkod"), tkod},
                                                           {QStringLiteral("nazwa"), nazwa},
                                                           {QStringLiteral("jm"), QStringLiteral("szt")},
                                                           {QStringLiteral("gr_pod"), QStringLiteral("5")}});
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

}  // namespace orders_test
