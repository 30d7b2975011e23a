// A day's production sent to the production line and received back, over ODBC (the SQLite ODBC
// driver standing in for the line's server): 150 products of 250 pieces each, at most 100 a
// batch (450 batches, 1350 ingredient rows), measured from opening the order in the Komunikator
// to the closed order with its consumption posted. The reference is the same remote work without
// our logic: for each batch the existence query, the batch row and its ingredient rows in one
// transaction through the same driver, then the two queries of the line's report read to the
// end. At most 3x. Prints the figures; exits 1 when the limit is missed.
#include "base/run_state.h"
#include "demo_root.h"
#include "pos_link/connection.h"
#include "pos_link/line_transfer.h"
#include "production/orders.h"
#include "store/aliases.h"
#include "store/connection.h"
#include "store/paths.h"
#include "store/transaction.h"
#include "timing.h"
#include "warehouse/ledger.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

using bench::ms;

// At the recipes' batch maximum of 100 set in setUpBakery, each product's 250 pieces need three
// batches.
constexpr int kProducts = 150;
constexpr double kPieces = 250;
const QDate kDay(2026, 3, 16);
// Every recipe uses all three of these raw materials.
const QStringList kIngredients{u"00900"_s, u"00901"_s, u"00902"_s};

// Zero-padded five-digit index from p + 1, e.g. p = 0 gives "00001" and p = 149 gives "00150".
QString product(int p) { return u"%1"_s.arg(p + 1, 5, 10, QLatin1Char('0')); }

// Counters, products, recipes and recipe lines go in within one transaction. The raw materials are
// received only after the commit, through warehouse::postMovement.
void setUpBakery() {
    store::Transaction tx;
    store::exec(u"INSERT INTO tarn.numery (prd, wyrob, surowiec, polprodukt, towar, receptura, rok) "
                "VALUES (1, 90000, 90000, 90000, 90000, 900, '2026')"_s);
    for (const QString& s : kIngredients)
        store::exec(u"INSERT INTO tarn.towary (indeks, rodzaj, tkod, nazwa, jm, stany, stan, zaokragl, stacja1, tol_doz) "
                    "VALUES (:i, 'S', :i, :n, 'kg', 'TAK', 0, 3, 1, 2)"_s,
                    {{u":i"_s, s}, {u":n"_s, u"Surowiec "_s + s}});
    for (int p = 0; p < kProducts; ++p) {
        store::exec(u"INSERT INTO tarn.towary (indeks, rodzaj, tkod, nazwa, jm, stany, stan, nr_rec) "
                    "VALUES (:i, 'G', :t, :n, 'szt', 'TAK', 0, :r)"_s,
                    {{u":i"_s, product(p)}, {u":t"_s, u"W%1"_s.arg(p)}, {u":n"_s, u"Wyrób %1"_s.arg(p)}, {u":r"_s, p + 1}});
        store::exec(u"INSERT INTO tarn.receptury (numer, nazwa, wskaznik, nawazka, ciasto, maxszarza, tem_woda, czas_mies1) "
                    "VALUES (:r, :n, 40, 500, 'PSZENNE', 100, 28, 6)"_s,
                    {{u":r"_s, p + 1}, {u":n"_s, u"Receptura %1"_s.arg(p)}});
        // The three ingredients get 10, 7 and 4 kg (10 - s * 3). Only the first has sumuj = 1.
        for (int s = 0; s < kIngredients.size(); ++s)
            store::exec(u"INSERT INTO tarn.poz_rec (nr_rec, nr_sur, nazw_sur, ilosc, ilosc_tmp, sumuj, ile_dod, zaokragl, druk, "
                        "polprodukt, jm_z) VALUES (:r, :s, :n, :q, :q, :sumuj, 100, 3, 'x', 0, 'kg')"_s,
                        {{u":r"_s, p + 1}, {u":s"_s, kIngredients[s]}, {u":n"_s, u"Surowiec "_s + kIngredients[s]},
                         {u":q"_s, 10.0 - s * 3}, {u":sumuj"_s, s == 0 ? 1 : 0}});
    }
    tx.commit();
    // A receipt of 1e6 kg of each raw material in lot P1, so no run's consumption can find a
    // shortage.
    for (const QString& s : kIngredients) {
        warehouse::Movement m;
        m.typ = warehouse::typ::ZA;
        m.indeks = s;
        m.nrdok = u"FZ 1"_s;
        m.ilosc = 1e6;
        m.data = kDay;
        m.partia = u"P1"_s;
        warehouse::postMovement(m);
    }
}

// Saves a new order with every product at kPieces and returns its number. Each timed run calls it,
// so each run transfers an order that was never sent.
qint64 newOrder() {
    production::NewOrder o;
    o.data = kDay;
    for (int p = 0; p < kProducts; ++p) o.lines.push_back({product(p), u"W%1"_s.arg(p), u"Wyrób %1"_s.arg(p), kPieces});
    return production::saveNewOrder(o, kDay).numer;
}

// The line at work: every batch done, every ingredient dosed as asked.
void lineMakesEverything(const QSqlDatabase& line) {
    // Marks every batch and usage row on the line as done, including those of earlier runs'
    // orders.
    pos_link::rexec(line, u"UPDATE zlecenia1 SET status = 1"_s);
    pos_link::rexec(line, u"UPDATE zuzycie1 SET status = 1, iloscwykonana = ilosczadana"_s);
}

struct Rows {
    std::vector<QVariantList> batches, usage;
};

// The rows our transfer wrote for one order, to be written again without our logic.
Rows rowsOf(const QSqlDatabase& line, qint64 zp) {
    Rows r;
    // Sorted by receptaID and szarzaID, so reference can pair each batch with its usage rows in
    // one pass.
    QSqlQuery q = pos_link::rexec(line, u"SELECT * FROM zlecenia1 WHERE zlecenieID = :z ORDER BY receptaID, szarzaID"_s, {{u":z"_s, zp}});
    while (q.next()) {
        QVariantList v;
        // Every column in table order, so reference can insert whole rows through positional
        // placeholders.
        for (int i = 0; i < q.record().count(); ++i) v << q.value(i);
        r.batches.push_back(v);
    }
    q = pos_link::rexec(line, u"SELECT * FROM zuzycie1 WHERE zlecenieID = :z ORDER BY receptaID, szarzaID"_s, {{u":z"_s, zp}});
    while (q.next()) {
        QVariantList v;
        for (int i = 0; i < q.record().count(); ++i) v << q.value(i);
        r.usage.push_back(v);
    }
    return r;
}

// Times the same remote work the transfer does, with the recorded rows re-keyed to order number
// zp.
double reference(const QSqlDatabase& line, const Rows& rows, qint64 zp) {
    QElapsedTimer t;
    t.start();
    // A local copy of the handle, because transaction() and commit() are non-const. It uses the
    // same connection.
    QSqlDatabase db = line;
    QSqlQuery exists(db), batch(db), use(db);
    // Binds columns 1 to 3 of the recorded batch row in order, so zlecenia1 must hold receptaID,
    // szarzaID and datazlecenia right after zlecenieID.
    exists.prepare(u"SELECT count(*) FROM zlecenia1 WHERE zlecenieID = ? AND receptaID = ? AND szarzaID = ? AND datazlecenia = ?"_s);
    // INSERT without a column list: the 17 and 14 placeholders must equal the column counts of
    // zlecenia1 and zuzycie1.
    batch.prepare(u"INSERT INTO zlecenia1 VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s);
    use.prepare(u"INSERT INTO zuzycie1 VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s);
    size_t u = 0;
    for (const QVariantList& b : rows.batches) {
        // Column 0 is replaced with zp in every statement, so each reference run writes under its
        // own order number.
        for (int i = 0; i < 4; ++i) exists.bindValue(i, i == 0 ? QVariant(zp) : b[i]);
        exists.exec();
        // Read to the end, as a caller would consume the existence result.
        while (exists.next()) {
        }
        // One transaction per batch: the batch row and its ingredient rows are committed together.
        db.transaction();
        for (int i = 0; i < b.size(); ++i) batch.bindValue(i, i == 0 ? QVariant(zp) : b[i]);
        batch.exec();
        // Merge step: usage rows are taken while their columns 1 and 2 equal the batch's. This
        // relies on both lists being sorted by receptaID and szarzaID in rowsOf.
        while (u < rows.usage.size() && rows.usage[u][1] == b[1] && rows.usage[u][2] == b[2]) {
            const QVariantList& r = rows.usage[u++];
            for (int i = 0; i < r.size(); ++i) use.bindValue(i, i == 0 ? QVariant(zp) : r[i]);
            use.exec();
        }
        db.commit();
    }
    // The line's two report queries, forward only and read to the end.
    for (const QString& sql : {u"SELECT * FROM zlecenia1 WHERE zlecenieID = ? ORDER BY receptaID, szarzaID"_s,
                               u"SELECT * FROM zuzycie1 WHERE zlecenieID = ? ORDER BY receptaID, szarzaID"_s}) {
        QSqlQuery q(db);
        q.setForwardOnly(true);
        q.prepare(sql);
        q.bindValue(0, zp);
        q.exec();
        while (q.next()) {
        }
    }
    return ms(t);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    QTemporaryDir work;
    bench::openDemoCompany(dir.path());
    // The working date and year are set before any order is saved or received.
    base::run().dataPracy = kDay;
    base::run().rok = 2026;
    setUpBakery();

    // The line's database: an SQLite file behind a data source of a private odbc.ini.
    const QString lineFile = work.filePath(u"linia.db"_s);
    // Creates the empty database file, because NoCreat=1 in the data source stops the driver from
    // creating it.
    QFile(lineFile).open(QIODevice::WriteOnly);
    QFile ini(work.filePath(u"odbc.ini"_s));
    ini.open(QIODevice::WriteOnly);
    ini.write("[LINIA]\nDriver=SQLite3\nDatabase=" + lineFile.toUtf8() + "\nNoCreat=1\n");
    ini.close();
    // Points the ODBC driver manager at this private ini file, so the LINIA data source resolves
    // to the temporary file.
    qputenv("ODBCINI", ini.fileName().toUtf8());
    pos_link::ConnectionSettings s;
    s.dsn = u"LINIA"_s;
    s.integrated = true;
    QSqlDatabase line = pos_link::openRemote(u"linia"_s, s);
    // Without the line's table definitions nothing can be sent, so the run stops with exit code 2
    // rather than the limit's code 1.
    QFile ddl(QStringLiteral(ROGAL_SOURCE_DIR) + u"/src/pos_link/novix_tables.sql"_s);
    if (!ddl.open(QIODevice::ReadOnly)) {
        std::printf("no DDL file %s\n", qPrintable(ddl.fileName()));
        return 2;
    }
    pos_link::runScript(line, QString::fromUtf8(ddl.readAll()));

    double best = 1e9, sendBest = 1e9;
    qint64 lastOrder = 0;
    for (int run = 0; run < 3; ++run) {
        const qint64 zp = newOrder();
        QElapsedTimer t;
        t.start();
        pos_link::Transfer transfer = pos_link::Transfer::open(zp);
        transfer.makeBatches();
        // Progress messages are ignored.
        pos_link::sendBatches(line, transfer, [](const QString&) {});
        const double sent = ms(t);
        QElapsedTimer paused;
        paused.start();
        lineMakesEverything(line);
        const double lineTime = ms(paused);
        const pos_link::ReceiptResult r = pos_link::receiveFromLine(line, zp, kDay);
        // An order that was not posted ends the run with exit code 2, since its time would mean
        // nothing.
        if (!r.posted) {
            std::printf("the order was not received\n");
            return 2;
        }
        best = std::min(best, ms(t) - lineTime);
        sendBest = std::min(sendBest, sent);
        lastOrder = zp;
    }
    // The rows of the last order serve as the data the reference writes again.
    const Rows rows = rowsOf(line, lastOrder);
    double ref = 1e9;
    // Order numbers 1000, 1001 and 1002 differ per run, so no reference run meets rows inserted by
    // another.
    for (int run = 0; run < 3; ++run) ref = std::min(ref, reference(line, rows, 1000 + run));
    std::printf("day's production of %d products (%zu batches, %zu ingredient rows) sent and received: best of three "
                "%.1f ms (sending %.1f ms); the same remote inserts and selects without our logic: %.1f ms; ratio %.2f "
                "(limit 3)\n",
                kProducts, rows.batches.size(), rows.usage.size(), best, sendBest, ref, best / ref);
    pos_link::closeRemote(u"linia"_s);
    store::Db::shutdown();
    // Passes when our best time is at most three times the best reference time.
    return best <= 3 * ref ? 0 : 1;
}
