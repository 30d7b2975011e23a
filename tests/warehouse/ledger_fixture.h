/*
 * Shared helpers for the stock-ledger tests: they seed products in tarn.towary, post purchase
 * receipts through warehouse::postMovement, and read back a product's stock, the ledger row count
 * and every row of tarn.historia. A test first adds its products with addProduct, then posts with
 * receive or the warehouse functions, then checks the result with stan, ledgerRows and ledger.
 * Every receipt posted through receive is dated kDay. LedgerTest clears the run state's working
 * date after each test, so a date set by one test does not carry into the next.
 */
#pragma once
// A company database with a few products for the stock-ledger tests, and the readers of what
// the ledger and the products hold afterwards.
#include "base/run_state.h"
#include "store/connection.h"
#include "store/transaction.h"
#include "support/fixture.h"
#include "support/rows.h"
#include "warehouse/ledger.h"

#include <QSqlQuery>
#include <vector>

namespace ledger_test {

// The code column is K plus the index and the name is "Towar " plus the index, so index 00010
// gives K00010 and Towar 00010. The return counter and the purchase price start at zero.
inline void addProduct(const QString& indeks, const QString& rodzaj, const QString& stany, double stan = 0,
                       int zaokragl = 4) {
    test_support::insertRow(QStringLiteral("towary"), {{QStringLiteral("indeks"), indeks},
                                                      {QStringLiteral("tkod"), QStringLiteral("K") + indeks},
                                                      {QStringLiteral("nazwa"), QStringLiteral("Towar ") + indeks},
                                                      {QStringLiteral("rodzaj"), rodzaj},
                                                      {QStringLiteral("stany"), stany},
                                                      {QStringLiteral("stan"), stan},
                                                      {QStringLiteral("zwrot"), 0},
                                                      {QStringLiteral("zaokragl"), zaokragl},
                                                      {QStringLiteral("cena_zak"), 0}});
}

// Returns the stock as stored on the product row, not a sum of the ledger rows.
inline double stan(const QString& indeks) {
    return store::scalar(QStringLiteral("SELECT stan FROM tarn.towary WHERE indeks = :i"), {{QStringLiteral("i"), indeks}})
        .toDouble();
}

inline int ledgerRows() { return store::scalar(QStringLiteral("SELECT count(*) FROM tarn.historia")).toInt(); }

// Every row of the ledger in key order.
inline std::vector<warehouse::LedgerRow> ledger() {
    std::vector<warehouse::LedgerRow> out;
    // Columns are read by position, so the order in this select must match the indices 0 to 12
    // below.
    QSqlQuery q = store::exec(QStringLiteral(
        "SELECT id, typ, indeks, tkod, nazwa, stanprzed, ilosc, stanpo, nrdok, partia, stanpartii, data, fifo "
        "FROM tarn.historia ORDER BY id"));
    while (q.next()) {
        warehouse::LedgerRow r;
        r.id = q.value(0).toLongLong();
        r.typ = q.value(1).toString();
        r.indeks = q.value(2).toString();
        r.tkod = q.value(3).toString();
        r.nazwa = q.value(4).toString();
        r.stanprzed = q.value(5).toDouble();
        r.ilosc = q.value(6).toDouble();
        r.stanpo = q.value(7).toDouble();
        r.nrdok = q.value(8).toString();
        r.partia = q.value(9).toString();
        r.stanpartii = q.value(10).toDouble();
        // The date is held as ISO text; text in any other form parses to an invalid QDate.
        r.data = QDate::fromString(q.value(11).toString(), Qt::ISODate);
        r.fifo = q.value(12).toLongLong();
        out.push_back(r);
    }
    return out;
}

// The working date of the documents the tests post.
inline const QDate kDay{2026, 3, 2};

// A receipt into a lot as a purchase posts it.
inline warehouse::Posting receive(const QString& indeks, const QString& partia, double ilosc,
                                  const QString& nrdok = QStringLiteral("1")) {
    // Posts as a purchase (typ::ZA) dated kDay, so the purchase rule applies: a finished good gets
    // a row but keeps its stock. The document number defaults to 1.
    return warehouse::postMovement(
        {.typ = warehouse::typ::ZA, .indeks = indeks, .nrdok = nrdok, .partia = partia, .ilosc = ilosc, .data = kDay});
}

class LedgerTest : public test_support::StoreTest {
protected:
    // Clears the working date after each test, because some tests set base::run().dataPracy and
    // the run state outlives a single test.
    void TearDown() override { base::run().dataPracy = QDate(); }
};

}  // namespace ledger_test
