// The stock ledger: row keys, lot balances and lot numbers as postings draw them, the rounding
// of quantities, the stock kept in step with the rows, and that every posting look-up is an
// index search.
#include "ledger_fixture.h"

#include <QSqlQuery>

using namespace Qt::StringLiterals;

using namespace warehouse;
using namespace ledger_test;

namespace {

class PostingTest : public LedgerTest {};

TEST_F(PostingTest, KeysAndLotNumbersOfFirstRowsAndSecondReceipt) {
    addProduct(u"00010"_s, u"S"_s, u"TAK"_s);
    addProduct(u"00020"_s, u"S"_s, u"TAK"_s);
    base::run().dataPracy = QDate(2026, 3, 5);  // the run state plays no part

    const LedgerRow first = ZapiszDoHistorii({.typ = typ::ZA, .indeks = u"00010"_s,
                                              .tkod = u"MAKA"_s, .nazwa = u"Mąka"_s,
                                              .nrdok = u"7"_s, .partia = u"A1"_s,
                                              .ilosc = 10, .stanprzed = 0, .stanpo = 10, .data = kDay});
    EXPECT_EQ(first.id, 1);
    EXPECT_EQ(first.fifo, 1);
    EXPECT_EQ(first.stanpartii, 10);
    EXPECT_EQ(first.data, kDay);  // the date the document hands over
    EXPECT_EQ(ledger().front().data, kDay);

    receive(u"00010"_s, u"B7"_s, 4);   // the product's next lot
    receive(u"00020"_s, u"A1"_s, 2);   // another product's first lot
    receive(u"00010"_s, u"A1"_s, 5);   // a second receipt into A1

    const auto rows = ledger();
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[1].id, 2);
    EXPECT_EQ(rows[1].fifo, 2);
    EXPECT_EQ(rows[1].stanpartii, 4);
    EXPECT_EQ(rows[2].fifo, 1) << "lots are numbered per product";
    EXPECT_EQ(rows[3].id, 4);
    EXPECT_EQ(rows[3].fifo, 1) << "a receipt into an existing lot keeps its number";
    EXPECT_EQ(rows[3].stanpartii, 15);
    EXPECT_EQ(rows[3].tkod, u"K00010"_s);  // copied from the product
    EXPECT_EQ(rows[3].nazwa, u"Towar 00010"_s);
}

TEST_F(PostingTest, RowWithoutLotAfterRowsWithLots) {
    addProduct(u"00010"_s, u"S"_s, u"TAK"_s);
    receive(u"00010"_s, u"A"_s, 10);  // fifo 1
    receive(u"00010"_s, u"B"_s, 3);   // fifo 2
    // The product's newest row now belongs to the older lot A (balance 8, fifo 1).
    postMovement({.typ = typ::DD, .indeks = u"00010"_s, .nrdok = u"55"_s,
                  .partia = u"A"_s, .ilosc = -2, .data = kDay});
    const Posting p = postMovement({.typ = typ::PR, .indeks = u"00010"_s, .nrdok = u"3"_s,
                                    .ilosc = 1.5, .data = kDay});
    EXPECT_TRUE(p.row.partia.isEmpty());
    EXPECT_EQ(p.row.stanpartii, 9.5) << "continues from the product's newest row, whatever its lot";
    EXPECT_EQ(p.row.fifo, 2) << "carries the product's highest number, not the newest row's";
    EXPECT_EQ(p.row.stanprzed, 11);
    EXPECT_EQ(p.row.stanpo, 12.5);

    // A new lot after it still gets the next number, and the rows without a lot keep counting.
    EXPECT_EQ(receive(u"00010"_s, u"C"_s, 1).row.fifo, 3);
    const Posting again = postMovement({.typ = typ::PR, .indeks = u"00010"_s,
                                        .nrdok = u"4"_s, .ilosc = -0.5, .data = kDay});
    EXPECT_EQ(again.row.fifo, 3);
    EXPECT_EQ(again.row.stanpartii, 0.5) << "the newest row was lot C's, balance 1";
}

TEST_F(PostingTest, QuantitiesRoundedToTenThousandthsHalfToEven) {
    struct Case {
        double in;
        double out;
    };
    const Case cases[] = {
        {1.00005, 1.0},       {1.00015, 1.0002},   {1.00025, 1.0002},  {1.000251, 1.0003},
        {-1.00015, -1.0002},  {0.00005, 0.0},      {-0.00005, 0.0},    {2.675, 2.675},
        {0.123456789, 0.1235}, {123456.78905, 123456.789}, {0.1 + 0.2, 0.3}, {7.0, 7.0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(roundQuantity(c.in), c.out) << c.in;
        EXPECT_FALSE(std::signbit(roundQuantity(c.in)) && c.out == 0) << "no negative zero for " << c.in;
    }

    addProduct(u"00010"_s, u"S"_s, u"TAK"_s);
    const LedgerRow r = ZapiszDoHistorii({.typ = typ::PR, .indeks = u"00010"_s,
                                          .nrdok = u"1"_s, .ilosc = 0.1 + 0.2,
                                          .stanprzed = 1.00015, .stanpo = 1.30015, .data = kDay});
    EXPECT_EQ(r.ilosc, 0.3);
    EXPECT_EQ(r.stanprzed, 1.0002);
    EXPECT_EQ(r.stanpo, 1.3002);
    const auto stored = ledger();
    EXPECT_EQ(stored[0].ilosc, 0.3);
    EXPECT_EQ(stored[0].stanpartii, 0.3);
}

// Which movements change the stock, and that the row and the stock change together.
TEST_F(PostingTest, StockKeptInStepByEachDocumentsRule) {
    struct Case {
        const char* what;
        QString typ;
        QString rodzaj;
        QString stany;
        double ilosc;
        bool row;
        bool stock;
    };
    const Case cases[] = {
        {"purchase of a raw material", typ::ZA, u"S"_s, u"NIE"_s, 5, true, true},
        {"purchase of a finished good: row only", typ::ZA, u"G"_s, u"TAK"_s, 5, true, false},
        {"discrepancy whatever the control", typ::PR, u"G"_s, u"NIE"_s, -2, true, true},
        {"delivery note under control", typ::DD, u"G"_s, u"TAK"_s, -3, true, true},
        {"delivery note without control", typ::DD, u"G"_s, u"NIE"_s, -3, false, false},
        {"production output of a good", typ::ZP, u"G"_s, u"TAK"_s, 4, true, true},
        {"production output of a raw material", typ::ZP, u"S"_s, u"TAK"_s, 4, false, false},
        {"production consumption of packaging", typ::ZP, u"O"_s, u"TAK"_s, -1, true, true},
        {"invoice without control", typ::FA, u"T"_s, u"NIE"_s, -1, false, false},
        {"stock-taking under control", typ::BO, u"T"_s, u"TAK"_s, -1, true, true},
    };
    int n = 0;
    for (const Case& c : cases) {
        const QString indeks = u"%1"_s.arg(++n, 5, 10, QLatin1Char('0'));
        addProduct(indeks, c.rodzaj, c.stany, 20);
        const int before = ledgerRows();
        const Posting p = postMovement({.typ = c.typ, .indeks = indeks, .nrdok = u"9"_s,
                                        .ilosc = c.ilosc, .zwrot = 1, .cenaZak = 3.25, .data = kDay});
        EXPECT_EQ(p.written, c.row) << c.what;
        EXPECT_EQ(ledgerRows() - before, c.row ? 1 : 0) << c.what;
        EXPECT_EQ(stan(indeks), c.stock ? 20 + c.ilosc : 20) << c.what;
        EXPECT_EQ(p.stan, stan(indeks)) << c.what;
        if (c.row) {
            EXPECT_EQ(p.row.stanprzed, 20) << c.what;
            EXPECT_EQ(p.row.stanpo, 20 + c.ilosc) << c.what;
        }
    }
    // The return counter and the purchase price travel with the stock change.
    EXPECT_EQ(store::scalar(u"SELECT zwrot FROM tarn.towary WHERE indeks = '00004'"_s).toDouble(), 1);
    EXPECT_EQ(store::scalar(u"SELECT cena_zak FROM tarn.towary WHERE indeks = '00001'"_s).toDouble(), 3.25);
}

TEST_F(PostingTest, DocumentSuppliedFiguresAndStockChange) {
    // A purchase position saved again: the row carries the full quantity from the position's
    // own stock figure, the stock moves only by what was not posted before.
    addProduct(u"00010"_s, u"S"_s, u"TAK"_s, 14);
    const Posting p = postMovement({.typ = typ::ZA, .indeks = u"00010"_s, .nrdok = u"7"_s,
                                    .partia = u"A"_s, .ilosc = 6, .stanprzed = 10, .zmianaStanu = 2, .data = kDay});
    EXPECT_EQ(p.row.stanprzed, 10);
    EXPECT_EQ(p.row.stanpo, 16);
    EXPECT_EQ(stan(u"00010"_s), 16);
}

TEST_F(PostingTest, AMovementWithoutItsDateIsRefusedAndWritesNothing) {
    addProduct(u"00010"_s, u"S"_s, u"TAK"_s, 5);
    base::run().dataPracy = QDate(2026, 3, 5);  // a working date in the run state does not stand in
    EXPECT_THROW(postMovement({.typ = typ::DD, .indeks = u"00010"_s, .nrdok = u"1"_s, .ilosc = -1}),
                 store::DbError);
    EXPECT_THROW(aktualizacja_stanow_surowca(u"00010"_s, 1, u"2"_s, QDate()), store::DbError);
    EXPECT_EQ(ledgerRows(), 0);
    EXPECT_EQ(stan(u"00010"_s), 5);
}

TEST_F(PostingTest, RowAndStockChangeTogetherOrNotAtAll) {
    addProduct(u"00010"_s, u"S"_s, u"TAK"_s, 5);
    // The stock update fails after the row has been written: the row must not stay.
    store::exec(u"CREATE TEMP TRIGGER odmowa BEFORE UPDATE OF stan ON tarn.towary "
                               "BEGIN SELECT RAISE(ABORT, 'zapis stanu odrzucony'); END"_s);
    EXPECT_THROW(postMovement({.typ = typ::DD, .indeks = u"00010"_s, .nrdok = u"1"_s,
                               .partia = u"A"_s, .ilosc = -1, .data = kDay}),
                 store::DbError);
    EXPECT_EQ(ledgerRows(), 0);
    store::exec(u"DROP TRIGGER temp.odmowa"_s);

    // Inside a document's transaction that fails later, both go back with the document.
    try {
        store::Transaction doc;
        postMovement({.typ = typ::DD, .indeks = u"00010"_s, .nrdok = u"1"_s, .ilosc = -1, .data = kDay});
        postMovement({.typ = typ::DD, .indeks = u"99999"_s, .nrdok = u"1"_s, .ilosc = -1, .data = kDay});
        doc.commit();
        FAIL() << "an unknown product must stop the document";
    } catch (const store::DbError& e) {
        EXPECT_TRUE(e.message().contains(u"99999"_s));
    }
    EXPECT_EQ(ledgerRows(), 0);
    EXPECT_EQ(stan(u"00010"_s), 5);
}

TEST_F(PostingTest, EveryPostingLookUpIsAnIndexSearch) {
    for (const QString& sql : postingLookupStatements()) {
        QSqlQuery q = store::prepare(u"EXPLAIN QUERY PLAN "_s + sql);
        for (const char* name : {":indeks", ":partia", ":nrdok", ":typ"})
            if (sql.contains(QLatin1String(name))) q.bindValue(QLatin1String(name), u"1"_s);
        ASSERT_TRUE(q.exec());
        QStringList plan;
        while (q.next()) plan << q.value(3).toString();
        for (const QString& step : plan) {
            EXPECT_FALSE(step.startsWith(QLatin1String("SCAN tarn.")) || step.startsWith(QLatin1String("SCAN h")))
                << qPrintable(sql) << "\n" << qPrintable(plan.join(QLatin1Char('\n')));
            EXPECT_FALSE(step.contains(QLatin1String("AUTOMATIC"))) << qPrintable(plan.join(QLatin1Char('\n')));
        }
    }
    // The key is the highest id plus one without reading the table.
    QSqlQuery q = store::exec(u"EXPLAIN QUERY PLAN SELECT max(id) FROM tarn.historia"_s);
    ASSERT_TRUE(q.next());
    EXPECT_TRUE(q.value(3).toString().contains(QLatin1String("COVERING INDEX historia_id")));
}

TEST_F(PostingTest, AdministratorFunctionSetsLotBalancesToStockAfter) {
    addProduct(u"00010"_s, u"S"_s, u"TAK"_s);
    addProduct(u"00020"_s, u"G"_s, u"TAK"_s);
    receive(u"00010"_s, u"A"_s, 10);
    receive(u"00010"_s, u"B"_s, 4);
    postMovement({.typ = typ::DD, .indeks = u"00010"_s, .nrdok = u"2"_s,
                  .partia = u"A"_s, .ilosc = -3, .data = kDay});
    postMovement({.typ = typ::ZP, .indeks = u"00020"_s, .nrdok = u"1"_s, .ilosc = 40, .data = kDay});
    ASSERT_NE(ledger()[1].stanpartii, ledger()[1].stanpo);

    alignLotBalancesWithStock();
    for (const LedgerRow& r : ledger()) EXPECT_EQ(r.stanpartii, r.stanpo) << r.id;
    // Lot balances are now the product's stock figures.
    EXPECT_EQ(stanPartii(u"00010"_s, u"A"_s), 11);
    EXPECT_EQ(stanPartii(u"00010"_s, u"B"_s), 14);
    EXPECT_EQ(kAktualizacjaHistoriiKoniec, u"Wykonanno !"_s);
}

}  // namespace

namespace {

// A document posted while its product had stock control is reversed by what its rows did, even
// when the control was switched off since: the stock the posting took is given back.
TEST_F(PostingTest, ReversingUndoesTheStockThePostingChangedWhateverTheControlIsToday) {
    addProduct(u"00030"_s, u"G"_s, u"TAK"_s, 50);
    addProduct(u"00040"_s, u"S"_s, u"TAK"_s, 0);
    postMovement({.typ = typ::DD, .indeks = u"00030"_s, .nrdok = u"12"_s, .ilosc = -20, .data = kDay});
    postMovement({.typ = typ::ZA, .indeks = u"00040"_s, .nrdok = u"3"_s, .partia = u"L"_s, .ilosc = 7, .data = kDay});
    ASSERT_DOUBLE_EQ(stan(u"00030"_s), 30);
    store::exec(u"UPDATE tarn.towary SET stany = 'NIE'"_s);
    ASSERT_TRUE(reverseDocument(typ::DD, u"12"_s));
    EXPECT_DOUBLE_EQ(stan(u"00030"_s), 50);
    ASSERT_TRUE(reversePosition(typ::ZA, u"3"_s, u"00040"_s));
    EXPECT_DOUBLE_EQ(stan(u"00040"_s), 0);
    EXPECT_EQ(ledgerRows(), 0);
}

}  // namespace
