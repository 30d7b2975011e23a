// The order screen of standing orders on a bakery of 300 contractors and 150 finished goods:
// opening the screen (the contractor list of the order table read into memory as the grid's
// model reads it, then the first contractor's products) and moving from one contractor to the
// next (the next contractor's products read), each timed on the models without a display. Runs
// on the demo bakery (medium size) and on a denser bakery where every contractor orders 60
// products in all six courses. Also times a keystroke of the contractor-code filter. Prints the
// figures; exits 1 when a limit (open 300 ms, move 50 ms) is missed.
#include "orders/standing_orders.h"
#include "demo_root.h"
#include "demo/bakery.h"
#include "store/aliases.h"
#include "store/connection.h"
#include "store/paths.h"
#include "store/transaction.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

double ms(const QElapsedTimer& t) { return static_cast<double>(t.nsecsElapsed()) / 1e6; }

struct Loaded {
    std::vector<QVariant> values;
    int rows = 0;
    int fields = 0;
};

// Reads a list query as the grid's model does: once, every row, forward only.
Loaded load(const orders::ListQuery& lq) {
    QSqlQuery q(store::Db::database());
    q.setForwardOnly(true);
    if (!q.prepare(lq.sql)) store::raise(q, lq.sql);
    for (auto it = lq.params.cbegin(); it != lq.params.cend(); ++it) q.bindValue(it.key(), it.value());
    if (!q.exec()) store::raise(q, lq.sql);
    Loaded l;
    l.fields = q.record().count();
    while (q.next()) {
        for (int i = 0; i < l.fields; ++i) l.values.push_back(q.value(i));
        ++l.rows;
    }
    return l;
}

// Every contractor (numbers from 90001) orders 60 of the finished goods in all six courses.
void fillDense(int contractors, int products, int perContractor) {
    store::Transaction tx;
    store::exec(u"WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < %1 - 1) "
                    "INSERT INTO tarn.kontrah (numer, kkod, nazwa1, nazwa2, nazwa3, wlasny, aktywny) "
                    "SELECT 90001 + i, 'SKL' || (90001 + i), 'Sklep spożywczy nr ' || i, 'ul. Piekarska ' || i, '', 1, 1 FROM n"_s
                    .arg(contractors));
    store::exec(u"WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < %1 - 1) "
                    "INSERT INTO tarn.towary (indeks, rodzaj, tkod, nazwa, jm, gr_pod) "
                    "SELECT printf('%05d', 91001 + i), 'G', 'W' || (91001 + i), 'Chleb żytni nr ' || i, 'szt', '5' FROM n"_s
                    .arg(products));
    store::exec(u"WITH RECURSIVE k(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM k WHERE i < %1 - 1), "
                    "p(j) AS (SELECT 0 UNION ALL SELECT j + 1 FROM p WHERE j < %2 - 1) "
                    "INSERT INTO tarn.zamowienia (nr_kontrah, nr_towaru, ilosc, k2, k3, k4, k5, k6, t1, t2, t3, t4, t5, t6, akc, dd) "
                    "SELECT 90001 + i, printf('%05d', 91001 + (i * 7 + j) % %3), 10 + j % 7, j % 3, j % 5, 1, 0, 2, "
                    "1 + i % 20, 21 + i % 5, 0, 0, 0, 30, CASE WHEN i % 3 = 0 THEN 'T' ELSE '' END, 'FA' FROM k, p"_s
                    .arg(contractors)
                    .arg(perContractor)
                    .arg(products));
    tx.commit();
}

struct Figures {
    int contractors = 0, rows = 0;
    double open = 0, openWorst = 0, moveMean = 0, moveWorst = 0, keyMean = 0, keyWorst = 0;
};

Figures measure(const orders::OrderSet& set) {
    Figures f;
    f.rows = store::scalar(u"SELECT COUNT(*) FROM tarn.%1"_s.arg(set.table)).toInt();
    // Opening, five times: the configuration's sort order, the contractor list, the first
    // contractor's products.
    double total = 0;
    std::vector<qint64> contractors;
    for (int run = 0; run < 5; ++run) {
        QElapsedTimer t;
        t.start();
        const bool byName = orders::sortByName();
        const Loaded list = load(orders::contractorQuery(set, {}));
        const qint64 first = list.rows > 0 ? list.values[0].toLongLong() : 0;
        const Loaded products = load(orders::productQuery(set, first, byName));
        const double d = ms(t);
        total += d;
        f.openWorst = std::max(f.openWorst, d);
        if (contractors.empty())
            for (int r = 0; r < list.rows; ++r) contractors.push_back(list.values[static_cast<size_t>(r * list.fields)].toLongLong());
        (void)products;
    }
    f.open = total / 5;
    f.contractors = static_cast<int>(contractors.size());
    // Moving down the whole list, contractor by contractor.
    const bool byName = orders::sortByName();
    total = 0;
    for (qint64 k : contractors) {
        QElapsedTimer t;
        t.start();
        const Loaded products = load(orders::productQuery(set, k, byName));
        const double d = ms(t);
        total += d;
        f.moveWorst = std::max(f.moveWorst, d);
        (void)products;
    }
    f.moveMean = contractors.empty() ? 0 : total / static_cast<double>(contractors.size());
    // Typing a contractor code into the filter (each keystroke re-reads the list).
    const QString typed = u"SKL9001"_s;
    total = 0;
    for (int i = 1; i <= typed.size(); ++i) {
        QElapsedTimer t;
        t.start();
        orders::OrderFilter filter;
        filter.kontrahent = typed.left(i);
        const Loaded list = load(orders::contractorQuery(set, filter));
        const qint64 first = list.rows > 0 ? list.values[0].toLongLong() : 0;
        const Loaded products = load(orders::productQuery(set, first, byName));
        const double d = ms(t);
        total += d;
        f.keyWorst = std::max(f.keyWorst, d);
    }
    f.keyMean = total / static_cast<double>(typed.size());
    return f;
}

void print(const char* name, const Figures& f) {
    std::printf("%s: %d contractors, %d order rows\n", name, f.contractors, f.rows);
    std::printf("  open the screen:        mean %6.2f ms, worst %6.2f ms (limit 300 ms)\n", f.open, f.openWorst);
    std::printf("  next contractor:        mean %6.2f ms, worst %6.2f ms (limit 50 ms)\n", f.moveMean, f.moveWorst);
    std::printf("  filter keystroke:       mean %6.2f ms, worst %6.2f ms\n", f.keyMean, f.keyWorst);
}

bool ok(const Figures& f) { return f.openWorst < 300.0 && f.moveWorst < 50.0; }

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    bench::openDemoCompany(dir.path());

    QElapsedTimer t;
    t.start();
    demo::DemoOptions options;
    options.size = demo::DemoSize::Medium;
    options.rok = 2026;
    const demo::DemoSummary s = demo::fillDemoBakery(options);
    std::printf("demo bakery (medium): %d finished goods, %d contractors, %d order rows in nine tables, built in %.0f ms\n",
                s.wyroby, s.kontrahenci, s.zamowienia, ms(t));
    const orders::OrderSet weekly = *orders::orderSetOfTable(u"zamowienia"_s);
    const Figures demoFigures = measure(weekly);
    print("demo bakery, weekly orders", demoFigures);

    store::exec(u"DELETE FROM tarn.zamowienia"_s);
    fillDense(300, 150, 60);
    const Figures dense = measure(weekly);
    print("dense bakery (300 contractors x 60 of 150 products, six courses)", dense);

    const bool pass = ok(demoFigures) && ok(dense);
    std::printf("%s\n", pass ? "PASS" : "FAIL");
    store::Db::shutdown();
    return pass ? 0 : 1;
}
