// The administrator's repair functions on a small company database (each changes what it says
// and nothing else, and a failure midway leaves every row as it was), the index rebuilding with
// its progress and cancelling, and the program history read from wersja.txt.
#include "maintenance/admin.h"
#include "maintenance/rebuild.h"

#include "store/aliases.h"
#include "store/catalogue.h"
#include "store/connection.h"
#include "support/fixture.h"
#include "support/rows.h"

#include <QFile>

using namespace Qt::StringLiterals;
using namespace maintenance;
using store::exec;
using store::scalar;
using test_support::insertRow;

namespace {

// Wraps store::scalar so each check below reads as one call on a query's single value.
QVariant value(const QString& sql) { return scalar(sql); }

class AdminTest : public test_support::StoreTest {
protected:
    // Contractor 1 has pl_dd 1 and contractor 2 has pl_dd 0. The three dok_dowod rows are worth
    // 100, 200 and 300 (100 times numer), and each has 5 paid. Row 3 points at contractor 99,
    // which is never added.
    void SetUp() override {
        test_support::addContractor(1, u"K1"_s, u"Płaci za dowody"_s, {{u"pl_dd"_s, 1}});
        test_support::addContractor(2, u"K2"_s, u"Płaci za faktury"_s, {{u"pl_dd"_s, 0}});
        for (const auto& [numer, kontr] : {std::pair{1, 1}, {2, 2}, {3, 99}})
            insertRow(u"dok_dowod"_s, {{u"numer"_s, numer}, {u"nr_kontr"_s, kontr}, {u"wartosc"_s, 100.0 * numer},
                                       {u"wplacono"_s, 5.0}, {u"pl_dd"_s, 0}});
        // Invoice 7 has a number, a date and a payment. The next insert has only a date, so
        // UsunPusteFaktury has exactly one record to remove.
        insertRow(u"dok_fakt"_s, {{u"numer"_s, 7}, {u"korekta"_s, u"FA"_s}, {u"data_w"_s, u"2026-03-05"_s},
                                  {u"wplacono"_s, 12.5}});
        insertRow(u"dok_fakt"_s, {{u"korekta"_s, u"FA"_s}, {u"data_w"_s, u"2026-03-06"_s}});  // an empty record
        insertRow(u"dok_zak"_s, {{u"numer"_s, 1}, {u"splacono"_s, 40.0}});
        // Products 00001 and 00003 share VAT group 22, so ZmienStawkeVat has two rows to change.
        // Each tkod is "K" plus the index, which is where the K00002 expected later comes from.
        for (const auto& [indeks, vat] : {std::pair{u"00001"_s, u"22"_s}, {u"00002"_s, u"7"_s}, {u"00003"_s, u"22"_s}})
            insertRow(u"towary"_s, {{u"indeks"_s, indeks}, {u"tkod"_s, u"K"_s + indeks}, {u"gr_pod"_s, vat},
                                    {u"cena_sp"_s, 2.5}});
        // This item names product 00001, whose cena_sp is 2.5. The next item names 00077, which
        // has no product, so only the first price is expected to change.
        insertRow(u"poz_ww"_s, {{u"numer_d"_s, 1}, {u"indeks_w"_s, u"00001"_s}, {u"cena_hb"_s, 3.0}});
        insertRow(u"poz_ww"_s, {{u"numer_d"_s, 1}, {u"indeks_w"_s, u"00077"_s}, {u"cena_hb"_s, 3.0}});
        insertRow(u"poz_prd"_s, {{u"indeks"_s, u"00002"_s}, {u"tkod"_s, u"stary"_s}});
        // One recipe line is a semi-product and one is not, so PoprawReceptury is checked on both
        // kinds.
        insertRow(u"poz_rec"_s, {{u"nr_rec"_s, 1}, {u"polprodukt"_s, 1}, {u"ilosc"_s, 2.5}, {u"ilosc_tmp"_s, 0}, {u"ile_jm"_s, 4}});
        insertRow(u"poz_rec"_s, {{u"nr_rec"_s, 1}, {u"polprodukt"_s, 0}, {u"ilosc"_s, 3.5}, {u"ilosc_tmp"_s, 0}, {u"ile_jm"_s, 4}});
        // stanpo 8 differs from stanpartii 1, so the update to 8 is visible.
        insertRow(u"historia"_s, {{u"indeks"_s, u"00001"_s}, {u"stanpo"_s, 8.0}, {u"stanpartii"_s, 1.0}});
    }
};

// The functions run one after another on the same rows, so each check sees what the earlier calls
// left. For example, AktualizujPlDd starts from the zero payments that ZerujWplaty wrote.
TEST_F(AdminTest, EachFunctionChangesWhatItSays) {
    ZerujWplaty();
    EXPECT_EQ(value(u"SELECT SUM(wplacono) FROM tarn.dok_dowod"_s).toDouble(), 0.0);
    EXPECT_EQ(value(u"SELECT SUM(wplacono) FROM tarn.dok_fakt"_s).toDouble(), 0.0);
    EXPECT_EQ(value(u"SELECT splacono FROM tarn.dok_zak"_s).toDouble(), 0.0);

    AktualizujNrStr();
    // The page number is built from the invoice number and the year of data_w: 7 and 2026 give
    // "7/2026".
    EXPECT_EQ(value(u"SELECT nr_str FROM tarn.dok_fakt WHERE numer = 7"_s).toString(), u"7/2026"_s);

    std::vector<std::pair<int, int>> rows;
    // The callback gets (row, total) and is called once per dok_dowod row: 1/3, 2/3, 3/3.
    AktualizujPlDd([&](int r, int n) { rows.emplace_back(r, n); });
    EXPECT_EQ(rows, (std::vector<std::pair<int, int>>{{1, 3}, {2, 3}, {3, 3}}));
    // Contractor 1 pays pl_dd 1, so the payment stays 0. Contractor 2 has pl_dd 0, so row 2 is
    // marked paid with its full value, 200.
    EXPECT_EQ(value(u"SELECT pl_dd || '/' || wplacono FROM tarn.dok_dowod WHERE numer = 1"_s).toString(), u"1/0.0"_s);
    EXPECT_EQ(value(u"SELECT pl_dd || '/' || wplacono FROM tarn.dok_dowod WHERE numer = 2"_s).toString(), u"0/200.0"_s);
    // The note of a contractor that is gone stays as it was.
    EXPECT_EQ(value(u"SELECT pl_dd || '/' || wplacono FROM tarn.dok_dowod WHERE numer = 3"_s).toString(), u"0/0.0"_s);

    AktualizujDateRejestru();
    // Both invoices get data_r = data_w, including the record without a number.
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM tarn.dok_fakt WHERE data_r = data_w"_s).toInt(), 2);

    // The return value is the number of invoices removed; only the record without a number goes.
    EXPECT_EQ(UsunPusteFaktury(), 1);
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM tarn.dok_fakt"_s).toInt(), 1);

    PoprawReceptury();
    // The semi-product line gets its ilosc 2.5 in ilosc_tmp and ile_jm 1. The other line keeps 0
    // and 4.
    EXPECT_EQ(value(u"SELECT ilosc_tmp || '/' || ile_jm FROM tarn.poz_rec WHERE polprodukt = 1"_s).toString(), u"2.5/1.0"_s);
    EXPECT_EQ(value(u"SELECT ilosc_tmp || '/' || ile_jm FROM tarn.poz_rec WHERE polprodukt = 0"_s).toString(), u"0.0/4.0"_s);

    PoprawCenyWW();
    EXPECT_EQ(value(u"SELECT cena_hb FROM tarn.poz_ww WHERE indeks_w = '00001'"_s).toDouble(), 2.5);
    EXPECT_EQ(value(u"SELECT cena_hb FROM tarn.poz_ww WHERE indeks_w = '00077'"_s).toDouble(), 3.0);

    // Returns the count of products changed: 00001 and 00003 give 2, and 00002 keeps 7.
    EXPECT_EQ(ZmienStawkeVat(u"22"_s, u"23"_s), 2);
    EXPECT_EQ(value(u"SELECT group_concat(gr_pod, ',') FROM (SELECT gr_pod FROM tarn.towary ORDER BY indeks)"_s).toString(),
              u"23,7,23"_s);
    EXPECT_EQ(ZmienStawkeVat(u"3"_s, u"5"_s), 0);  // no product has it: nothing changes, still a success

    rows.clear();
    // Three progress calls are expected. The report item's old tkod is replaced by the product's
    // current K00002.
    AktualizujRaportyProdukcyjne([&](int r, int n) { rows.emplace_back(r, n); });
    EXPECT_EQ(rows.size(), 3u);
    EXPECT_EQ(value(u"SELECT tkod FROM tarn.poz_prd"_s).toString(), u"K00002"_s);

    AktualizujHistorieStanow();
    EXPECT_EQ(value(u"SELECT stanpartii FROM tarn.historia"_s).toDouble(), 8.0);
}

// The trigger aborts any update of the dok_dowod row numbered 2. Row 1 still reading 0/5.0 shows
// its earlier update was undone with the rest. Invoice 7 still holding 12.5 shows that
// ZerujWplaty's change to another table is undone as well.
TEST_F(AdminTest, AFailureMidwayLeavesEveryRowAsItWas) {
    exec(u"CREATE TRIGGER tarn.stoj BEFORE UPDATE ON dok_dowod WHEN OLD.numer = 2 BEGIN SELECT RAISE(ABORT, 'stoj'); END"_s);
    EXPECT_THROW(AktualizujPlDd(), store::DbError);
    EXPECT_EQ(value(u"SELECT pl_dd || '/' || wplacono FROM tarn.dok_dowod WHERE numer = 1"_s).toString(), u"0/5.0"_s);
    EXPECT_THROW(ZerujWplaty(), store::DbError);
    EXPECT_EQ(value(u"SELECT wplacono FROM tarn.dok_fakt WHERE numer = 7"_s).toDouble(), 12.5);

    // An empty, blank or digits-only new rate is refused with store::Refusal, and the two products
    // in group 22 keep it.
    for (const QString& bad : {QString(), u"   "_s, u"123"_s})
        EXPECT_THROW(ZmienStawkeVat(u"22"_s, bad), store::Refusal) << qPrintable(bad);
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM tarn.towary WHERE gr_pod = '22'"_s).toInt(), 2);
}

TEST_F(AdminTest, IndexRebuildingGoesTableByTableAndStopsWhenCancelled) {
    std::vector<int> percents;
    // The callback gets a table name and a percent and returns true to go on. The result is the
    // number of tables rebuilt.
    const int all = OdbudujIndeksy(store::Alias::Tarn, [&](const QString&, int p) {
        percents.push_back(p);
        return true;
    });
    ASSERT_GT(all, 10);
    // Percents start at 0, never fall, and stay below 100, since each is reported before its table
    // is done.
    EXPECT_EQ(percents.front(), 0);
    EXPECT_LT(percents.back(), 100);
    EXPECT_TRUE(std::is_sorted(percents.begin(), percents.end()));
    QStringList seen;
    // The callback answers false on its third call. The function then returns 2, the tables
    // finished before it stopped.
    EXPECT_EQ(OdbudujIndeksy(store::Alias::Tarn,
                             [&](const QString& t, int) {
                                 seen << t;
                                 return seen.size() < 3;
                             }),
              2);
    EXPECT_EQ(seen.size(), 3);
    // Called with no callback, on the temporary alias.
    EXPECT_GT(OdbudujIndeksy(store::Alias::Tarntmp), 0);
    EXPECT_TRUE(store::integrityProblems(store::Alias::Tarn).isEmpty());
}

TEST_F(AdminTest, TheProgramHistoryIsWersjaTxtAfterItsFirstLine) {
    // With no wersja.txt the history is empty.
    EXPECT_EQ(historiaProgramu(), QString());
    QFile f(store::Aliases::path(store::Alias::Tarn) + u"/wersja.txt"_s);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The first line is the version. The history is every later line, with its CRLF kept between
    // lines and the final line break dropped.
    f.write("3.1.0\r\n2026-01-10 3.1.0: kopie zapasowe\r\n2025-11-02 3.0.6: faktury\r\n");
    f.close();
    EXPECT_EQ(wersjaProgramu(), u"3.1.0"_s);
    EXPECT_EQ(historiaProgramu(), u"2026-01-10 3.1.0: kopie zapasowe\r\n2025-11-02 3.0.6: faktury"_s);
}

}  // namespace
