#pragma once
// A small bakery for the production tests: products, recipes with dough, per-piece and
// semi-product lines, lots received through the ledger, and the readers of what a stock update
// left behind.
#include "base/run_state.h"
#include "store/connection.h"
#include "support/fixture.h"
#include "support/rows.h"
#include "warehouse/ledger.h"

#include <QDate>
#include <QSqlQuery>
#include <gtest/gtest.h>

namespace production_test {

inline const QDate kDay{2026, 3, 16};

struct ProductSpec {
    QString indeks;
    QString rodzaj = QStringLiteral("G");
    QString stany = QStringLiteral("TAK");
    double stan = 0;
    qint64 nr_rec = 0;
    int gatunek = 0;
    double waga = 0;
    int zaokragl = 4;
    QString jm = QStringLiteral("szt");
};

void addProduct(const ProductSpec& p);
// A recipe with the pieces it makes and its dough name.
void addRecipe(qint64 numer, double wskaznik, const QString& ciasto = {}, double maxszarza = 0);

struct LineSpec {
    qint64 nr_rec;
    QString nr_sur;
    double ilosc;
    bool sumuj = false;  // dough line
    double ile_dod = 100;
    int zaokragl = 2;
    QString druk = QStringLiteral("x");
    bool polprodukt = false;
};
void addLine(const LineSpec& l);

// Receives a lot of a raw material through the ledger (a purchase row), raising its stock.
void receiveLot(const QString& indeks, const QString& partia, double ilosc, const QDate& day = kDay);

double stan(const QString& indeks);
int ledgerRows(const QString& where = {}, const QVariantMap& params = {});
// The ZP rows of an order: "indeks partia ilosc" in key order.
QStringList zpRows(qint64 numer);

class ProductionTest : public test_support::StoreTest {
protected:
    void SetUp() override {
        base::run().dataPracy = kDay;
        store::exec(QStringLiteral("INSERT INTO tarn.numery (prd, wyrob, surowiec, polprodukt, towar, receptura, rok) VALUES (1, 90000, 90000, 90000, 90000, 900, '2026')"));
    }
};

}  // namespace production_test
