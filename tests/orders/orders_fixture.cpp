/*
 * Gives each orders test a company database that holds a numbering row and the default
 * configuration row. It adds helpers that insert contractors, products, standing-order rows and
 * routes. SetUp copies the start-up steps and resets the run state before it seeds the database.
 * TearDown puts those steps back, clears any message handler and resets the run state again, so a
 * test that installs steps or captures messages leaves nothing behind for the next test.
 */
#include "orders_fixture.h"

#include "base/run_state.h"
#include "base/config.h"
#include "store/connection.h"
#include "ui/messages.h"

using namespace Qt::StringLiterals;

namespace orders_test {

void OrdersTest::SetUp() {
    // The copy is taken before any test body can install extra steps, so TearDown can assign the
    // untouched list back.
    extensions_ = base::startupExtensions();
    // A fresh RunState drops any working date or system of work that an earlier test left set.
    base::run() = base::RunState{};
    // The numbering row seeds the counters, and the kierowca column is handed out as the next
    // person id. The routes tests expect the first driver to get 70001.
    store::exec(u"INSERT INTO tarn.numery (kontr, wyrob, kierowca, rok) VALUES (10001, 20001, 70001, '2026')"_s);
    // Tests change single columns of this default row afterwards through setKonfig.
    base::saveKonfig(base::defaultKonfig());
}

void OrdersTest::TearDown() {
    base::startupExtensions() = extensions_;
    // An empty handler drops test lambdas that capture locals by reference, so none of them
    // outlives its test.
    ui::setMessageHandler({});
    base::run() = base::RunState{};
}

void OrdersTest::addContractor(qint64 numer, const QString& kkod, const QString& nazwa1, const QString& nazwa2, int wlasny) {
    // nazwa2 and wlasny go through as extra columns, so the helper's defaults, an empty nazwa2 and
    // wlasny 1, reach the row.
    test_support::addContractor(numer, kkod, nazwa1, {{u"nazwa2"_s, nazwa2}, {u"wlasny"_s, wlasny}});
}

void OrdersTest::addProduct(const QString& indeks, const QString& tkod, const QString& nazwa) {
    test_support::insertRow(u"towary"_s, {{u"indeks"_s, indeks},
                                                           {u"rodzaj"_s, u"G"_s},
                                                           {u"tkod"_s, tkod},
                                                           {u"nazwa"_s, nazwa},
                                                           {u"jm"_s, u"szt"_s},
                                                           {u"gr_pod"_s, u"5"_s}});
}

void OrdersTest::addOrder(const QString& table, qint64 contractor, const QString& product,
                          const std::array<double, 6>& q, const std::array<int, 6>& t, const QString& akc,
                          const QString& dd) {
    QVariantMap v{{u":k"_s, contractor},
                  {u":p"_s, product},
                  {u":akc"_s, akc},
                  {u":dd"_s, dd}};
    // Quantity i goes to :q(i+1) and route i to :t(i+1). With q = {20, 0, 3, 0, 0, 0}, ilosc gets
    // 20 and k3 gets 3.
    for (size_t i = 0; i < 6; ++i) {
        v.insert(u":q%1"_s.arg(i + 1), q[i]);
        v.insert(u":t%1"_s.arg(i + 1), t[i]);
    }
    // The table name is spliced in with arg because a bound parameter cannot name a table. Only
    // names written by the tests reach it.
    store::exec(u"INSERT INTO tarn.%1 (nr_kontrah, nr_towaru, ilosc, k2, k3, k4, k5, k6, "
                               "t1, t2, t3, t4, t5, t6, akc, dd) VALUES (:k, :p, :q1, :q2, :q3, :q4, :q5, :q6, "
                               ":t1, :t2, :t3, :t4, :t5, :t6, :akc, :dd)"_s
                    .arg(table),
                v);
}

void OrdersTest::addRoute(const QString& table, int numer, const QDate& data, const QString& nazwa, qint64 kierowca) {
    // Hour and shift are fixed at 4 and 1. The date is stored as ISO text, so literals such as
    // '2026-05-05' in count filters match it.
    store::exec(u"INSERT INTO tarn.%1 (numer, data, nazwa, godzina, kierowca, zmiana) "
                               "VALUES (:n, :d, :nazwa, 4, :k, 1)"_s
                    .arg(table),
                {{u":n"_s, numer},
                 {u":d"_s, data.toString(Qt::ISODate)},
                 {u":nazwa"_s, nazwa},
                 {u":k"_s, kierowca}});
}

}  // namespace orders_test
