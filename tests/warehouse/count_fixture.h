/*
 * Builds the same starting store before each protocol and stock-taking test. fillStore posts the
 * opening receipts through the ledger, then writes the purchase documents and positions directly
 * and seeds the numbering row, so stocks, lot balances and next numbers are known in advance.
 * CountTest runs fillStore as its setup. It offers expectClean, which asserts that the consistency
 * check finds nothing, and rowsOf, which picks the ledger rows of one movement type.
 */
#pragma once
// A small store for protocols and stock-takings: a raw material with two lots received by
// purchases (and the purchase positions that carry the lots' balances), packaging, finished
// goods with and without stock control.
#include "ledger_fixture.h"
#include "maintenance/consistency.h"
#include "support/rows.h"
#include "warehouse/count_check.h"
#include "warehouse/ledger_check.h"
#include "warehouse/protocol.h"
#include "warehouse/stocktaking.h"

namespace count_test {

using namespace ledger_test;

inline const QString kMaka = QStringLiteral("30001");     // raw material, lots A1 4 and A2 6
inline const QString kDrozdze = QStringLiteral("30002");  // raw material, lots A 5 and B 7
inline const QString kWorek = QStringLiteral("40001");    // packaging, stock 20
inline const QString kChleb = QStringLiteral("20001");    // finished good, stock 15
inline const QString kBulka = QStringLiteral("20002");    // finished good, stock 30
inline const QString kTort = QStringLiteral("20003");     // finished good without stock control, 3

// Writes a purchase position straight into the table with its balance equal to the quantity
// received, so the lot starts fully unconsumed; purchaseBalance reads that balance back to see
// what a save took from it.
inline void addPurchasePosition(qint64 pozycja, const QString& indeks, const QString& partia, double ilosc) {
    test_support::insertRow(QStringLiteral("poz_zak"), {{QStringLiteral("pozycja_r"), pozycja},
                                                         {QStringLiteral("indeks"), indeks},
                                                         {QStringLiteral("partia"), partia},
                                                         {QStringLiteral("ilosc"), ilosc},
                                                         {QStringLiteral("stan"), ilosc}});
}

inline double purchaseBalance(qint64 pozycja, const QString& indeks) {
    return store::scalar(QStringLiteral("SELECT stan FROM tarn.poz_zak WHERE pozycja_r = :p AND indeks = :i"),
                         {{QStringLiteral("p"), pozycja}, {QStringLiteral("i"), indeks}})
        .toDouble();
}

inline void fillStore() {
    base::run().dataPracy = kDay;
    base::run().uzytkownik = QStringLiteral("ANNA");
    addProduct(kMaka, QStringLiteral("S"), QStringLiteral("TAK"));
    addProduct(kDrozdze, QStringLiteral("S"), QStringLiteral("TAK"));
    addProduct(kWorek, QStringLiteral("O"), QStringLiteral("TAK"));
    addProduct(kChleb, QStringLiteral("G"), QStringLiteral("TAK"), 15);
    addProduct(kBulka, QStringLiteral("G"), QStringLiteral("TAK"), 30);
    addProduct(kTort, QStringLiteral("G"), QStringLiteral("NIE"), 3);
    store::exec(QStringLiteral("UPDATE tarn.towary SET cena_zak = 2.5, jm = 'kg' WHERE indeks = :i"),
                {{QStringLiteral("i"), kMaka}});
    // The lots add up to the stocks listed beside the constants: flour 4 + 6 = 10, yeast 5 + 7 =
    // 12. The last argument is the receipt's document number, which both yeast lots share, just as
    // purchase 3 carries both of their positions below.
    receive(kMaka, QStringLiteral("A1"), 4, QStringLiteral("1"));
    receive(kMaka, QStringLiteral("A2"), 6, QStringLiteral("2"));
    receive(kDrozdze, QStringLiteral("A"), 5, QStringLiteral("3"));
    receive(kDrozdze, QStringLiteral("B"), 7, QStringLiteral("3"));
    receive(kWorek, QString(), 20, QStringLiteral("4"));
    // Purchase documents 1 to 4 match the document numbers given to the receipts above.
    for (qint64 n = 1; n <= 4; ++n)
        test_support::insertRow(QStringLiteral("dok_zak"), {{QStringLiteral("pozycja_r"), n},
                                                             {QStringLiteral("numer"), QStringLiteral("FZ/%1").arg(n)},
                                                             {QStringLiteral("typ_dok"), 0},
                                                             {QStringLiteral("data_r"), kDay}});
    addPurchasePosition(1, kMaka, QStringLiteral("A1"), 4);
    addPurchasePosition(2, kMaka, QStringLiteral("A2"), 6);
    addPurchasePosition(3, kDrozdze, QStringLiteral("A"), 5);
    addPurchasePosition(3, kDrozdze, QStringLiteral("B"), 7);
    addPurchasePosition(4, kWorek, QString(), 20);
    // Seeds the numbering row for the year; protokol 5 is the number a new protocol window shows
    // and the value a killed save must leave unchanged.
    store::exec(QStringLiteral("INSERT INTO tarn.numery (protokol, wyrob, surowiec, opakowanie, zakup, rok) VALUES (5, 20100, 30100, 40100, 10, '2026')"));
}

class CountTest : public LedgerTest {
protected:
    void SetUp() override { fillStore(); }
    // Fails the test with every violation, one per line, when the consistency check is not clean.
    static void expectClean() {
        const store::CheckReport r = maintenance::checkConsistency();
        EXPECT_TRUE(r.clean()) << r.violations.join(QStringLiteral("\n")).toStdString();
    }
    // Keeps ledger order and only the rows whose movement type equals typ.
    static std::vector<warehouse::LedgerRow> rowsOf(const QString& typ) {
        std::vector<warehouse::LedgerRow> out;
        for (const warehouse::LedgerRow& r : ledger())
            if (r.typ == typ) out.push_back(r);
        return out;
    }
};

}  // namespace count_test
