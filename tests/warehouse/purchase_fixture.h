/*
 * Builds the shared starting state for the purchase tests and the helpers that fill purchases.
 * SetUp sets the working date to kReg and adds contractor 501, three priced products (00100 and
 * 00200 of kind "S", 00300 of kind "T", with stock 3, 0 and 1), a cost row and a numbering row.
 * line() fills a PurchaseLine field by field and passes it through acceptPosition. purchase() puts
 * such lines under one fixed header for supplier 501. expectClean runs the consistency check and
 * prints every violation when it fails.
 */
#pragma once
// A company database with a supplier, raw materials, goods and a cost for the purchase tests,
// and a purchase filled as the editor fills it.
#include "ledger_fixture.h"
#include "maintenance/consistency.h"
#include "warehouse/purchase.h"

namespace purchase_test {

using namespace ledger_test;

// One registration date serves as the working date, the header dates and each line's expiry, so
// the tests can compare dates with kReg directly.
inline const QDate kReg{2026, 3, 2};

inline void addPricedProduct(const QString& indeks, const QString& rodzaj, const QString& stany, double stan,
                             double marza, const QString& grPod) {
    // addProduct must run first: the UPDATE below only changes a row that already exists, and on a
    // missing row it would change nothing.
    addProduct(indeks, rodzaj, stany, stan);
    store::exec(QStringLiteral("UPDATE tarn.towary SET marza = :m, gr_pod = :g, jm = 'kg' WHERE indeks = :i"),
                {{QStringLiteral(":m"), marza}, {QStringLiteral(":g"), grPod}, {QStringLiteral(":i"), indeks}});
}

inline QVariant productColumn(const QString& indeks, const QString& column) {
    // The column name is put into the SQL text rather than bound, so the argument must be a real
    // column name and never a value.
    return store::scalar(QStringLiteral("SELECT %1 FROM tarn.towary WHERE indeks = :i").arg(column),
                         {{QStringLiteral(":i"), indeks}});
}

inline warehouse::PurchaseLine line(const QString& indeks, double ilosc, double cena, const QString& grPod,
                                    const QString& partia = {}, bool lotBox = true) {
    warehouse::PurchaseLine l;
    l.indeks = indeks;
    l.kod = QStringLiteral("K") + indeks;
    l.nzwTowar = QStringLiteral("Towar ") + indeks;
    l.ilosc = ilosc;
    l.cena = cena;
    l.grPod = grPod;
    l.jm = QStringLiteral("kg");
    l.partia = partia;
    // The packaging is filled only when a lot is given, so a line without a lot carries no
    // packaging either.
    l.opakowanie = partia.isEmpty() ? QString() : QStringLiteral("dobry");
    l.dataw = kReg;
    // The stock is read when the line is built, so lines built before a save carry the stock as it
    // was before that save.
    l.stan = stan(indeks);
    // The lot flag is true only when a lot number is given and lotBox is left on; a line with an
    // empty lot is never flagged, whatever lotBox says.
    warehouse::acceptPosition(l, lotBox && !partia.isEmpty());
    return l;
}

inline warehouse::Purchase purchase(int typDok, std::vector<warehouse::PurchaseLine> lines) {
    warehouse::Purchase p;
    p.header.numer = QStringLiteral("FV 12/03");
    p.header.nrKontr = 501;
    p.header.kkod = QStringLiteral("MLYN");
    p.header.nzwKontr = QStringLiteral("Młyn Zbożowy");
    p.header.nip = QStringLiteral("7770001122");
    p.header.dataW = kReg;
    p.header.ileDni = 14;
    // The due date follows from the 14 days: 2026-03-02 plus 14 gives 2026-03-16.
    p.header.termin = kReg.addDays(14);
    p.header.sposob = 1;
    p.header.typDok = typDok;
    for (auto& l : lines) p.putLine(l, true);
    return p;
}

class PurchaseTest : public LedgerTest {
protected:
    void SetUp() override {
        base::run().dataPracy = kReg;
        test_support::addContractor(501, QStringLiteral("MLYN"), QStringLiteral("Młyn Zbożowy"));
        addPricedProduct(QStringLiteral("00100"), QStringLiteral("S"), QStringLiteral("TAK"), 3, 20, QStringLiteral("5"));
        addPricedProduct(QStringLiteral("00200"), QStringLiteral("S"), QStringLiteral("TAK"), 0, 10, QStringLiteral("23"));
        addPricedProduct(QStringLiteral("00300"), QStringLiteral("T"), QStringLiteral("TAK"), 1, 30, QStringLiteral("8"));
        test_support::insertRow(QStringLiteral("koszty"), {{QStringLiteral("indeks"), QStringLiteral("00100")},
                                                           {QStringLiteral("nazwa"), QStringLiteral("Transport")},
                                                           {QStringLiteral("gr_pod"), QStringLiteral("23")},
                                                           {QStringLiteral("cena_zak"), 0}});
        // The purchase counter starts at 17, so the tests find the first saved purchase under 17
        // and the second under 18.
        store::exec(QStringLiteral("INSERT INTO tarn.numery (zakup, kontr, surowiec, towar, wyrob, rok) VALUES (17, 600, 1000, 1000, 1000, '2026')"));
    }
    static void expectClean() {
        const store::CheckReport r = maintenance::checkConsistency();
        EXPECT_TRUE(r.clean()) << r.violations.join(QStringLiteral("\n")).toStdString();
    }
};

}  // namespace purchase_test
