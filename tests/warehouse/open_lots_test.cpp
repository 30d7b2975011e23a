// The open lots kept beside the ledger: what production and the lot look-ups read must be what
// the ledger itself says after every kind of posting and reversal, also after rows were written
// past the postings; and finding a product's open lots and its next lot number must cost the same
// in December as in January, however many closed lots the year left behind.
#include "ledger_fixture.h"
#include "store/check_report.h"
#include "warehouse/ledger_check.h"

#include <gtest/gtest.h>
#include <set>
#include <sqlite3.h>
#include <tuple>

using namespace Qt::StringLiterals;
using namespace ledger_test;
using namespace warehouse;

namespace {

class OpenLotsTest : public LedgerTest {};

using LotKey = std::tuple<QString, double, qint64, qint64>;  // partia, balance, fifo, newest row

std::set<LotKey> kept(const QString& indeks) {
    std::set<LotKey> out;
    for (const OpenLot& l : openLots(indeks)) out.insert({l.partia, l.stanpartii, l.fifo, l.id});
    return out;
}

// What the ledger says, read from its rows by the lot list's own query.
std::set<LotKey> fromLedger(const QString& indeks) {
    std::set<LotKey> out;
    QSqlQuery q = store::exec(openLotsQuery(), {{u"indeks"_s, indeks}});
    while (q.next())
        out.insert({q.value(u"partia"_s).toString(), q.value(u"stanpartii"_s).toDouble(), q.value(u"fifo"_s).toLongLong(),
                    q.value(u"id"_s).toLongLong()});
    return out;
}

QStringList ledgerFindings() {
    store::CheckReport r;
    checkLedger(r);
    return r.violations;
}

TEST_F(OpenLotsTest, TheKeptOpenLotsAreTheLedgersAfterEveryKindOfChange) {
    const QString flour = u"00010"_s;
    addProduct(flour, u"S"_s, u"TAK"_s);
    addProduct(u"00020"_s, u"S"_s, u"TAK"_s);
    const struct {
        const char* what;
        std::function<void()> change;
    } steps[] = {
        {"purchases into three lots", [&] {
             receive(flour, u"A"_s, 10, u"1"_s);
             receive(flour, u"B"_s, 5, u"2"_s);
             receive(flour, u"C"_s, 7, u"3"_s);
             receive(u"00020"_s, u"X"_s, 3, u"3"_s);
         }},
        {"production closes the oldest lot", [&] { aktualizacja_stanow_surowca(flour, 12, u"ZP1"_s, kDay); }},
        {"the production order reversed", [&] { ASSERT_TRUE(reverseDocument(typ::ZP, u"ZP1"_s)); }},
        {"production again, past two lots", [&] { aktualizacja_stanow_surowca(flour, 16, u"ZP2"_s, kDay); }},
        {"a release from the last lot", [&] {
             postMovement({.typ = typ::WW, .indeks = flour, .nrdok = u"7"_s, .partia = u"C"_s, .ilosc = -2, .data = kDay});
         }},
        {"the release position reversed", [&] { ASSERT_TRUE(reversePosition(typ::WW, u"7"_s, flour)); }},
        {"a purchase position re-saved to a larger quantity", [&] {
             receive(flour, u"D"_s, 4, u"4"_s);
             ASSERT_TRUE(repostPosition({.typ = typ::ZA, .indeks = flour, .nrdok = u"4"_s, .partia = u"D"_s,
                                         .ilosc = 9, .data = kDay}));
         }},
        {"a row written past the postings (an import)", [&] {
             store::exec(u"INSERT INTO tarn.historia (id, typ, indeks, ilosc, stanprzed, stanpo, nrdok, partia, "
                         "stanpartii, data, fifo) SELECT max(id) + 1, 'PR', :i, -9, 0, 0, 'P1', 'D', 0, '2026-03-02', 4 "
                         "FROM tarn.historia"_s,
                         {{u"i"_s, flour}});
         }},
        {"the administrator's realignment of lot balances", [&] { alignLotBalancesWithStock(); }},
    };
    for (const auto& s : steps) {
        s.change();
        EXPECT_EQ(kept(flour), fromLedger(flour)) << s.what;
        EXPECT_EQ(kept(u"00020"_s), fromLedger(u"00020"_s)) << s.what;
    }
    // The scratch copy the lot list fills is the same list.
    EXPECT_EQ(WyodrebnijPartie(flour), static_cast<int>(fromLedger(flour).size()));
}

TEST_F(OpenLotsTest, TheCheckFindsAKeptListThatDiffersFromTheLedger) {
    addProduct(u"00010"_s, u"S"_s, u"TAK"_s);
    receive(u"00010"_s, u"A"_s, 10);
    receive(u"00010"_s, u"B"_s, 5);
    ASSERT_EQ(kept(u"00010"_s).size(), 2u);
    EXPECT_EQ(ledgerFindings(), QStringList{});
    store::exec(u"DELETE FROM tarn.partie_otw WHERE partia = 'A'"_s);
    store::exec(u"UPDATE tarn.partie_otw SET id = id + 100 WHERE partia = 'B'"_s);
    const QStringList found = ledgerFindings();
    ASSERT_EQ(found.size(), 3) << found.join(u'\n').toStdString();
    EXPECT_TRUE(found.filter(u"otwartej partii \"A\" towaru 00010 brak"_s).size() == 1) << found.join(u'\n').toStdString();
}

// SQLite's virtual-machine steps of an operation: the same on every run, unlike a clock.
struct Steps {
    explicit Steps() { sqlite3_progress_handler(store::Db::handle(), 1, &Steps::tick, this); }
    ~Steps() { sqlite3_progress_handler(store::Db::handle(), 0, nullptr, nullptr); }
    static int tick(void* self) {
        ++static_cast<Steps*>(self)->count;
        return 0;
    }
    long long count = 0;
};

// A lot bought and used up in one production order, as a year of days leaves them.
void closedLots(const QString& indeks, int from, int n) {
    store::Transaction tx;
    for (int k = from; k < from + n; ++k) {
        receive(indeks, u"Z%1"_s.arg(k, 4, 10, QLatin1Char('0')), 10, u"Z%1"_s.arg(k));
        aktualizacja_stanow_surowca(indeks, 10, u"ZP%1"_s.arg(k), kDay);
    }
    tx.commit();
}

// The lot list of the product, a purchase into a new lot and a production order using it up: the
// same rows on any day.
long long aDaysLookUps(const QString& indeks, int day) {
    Steps s;
    store::Transaction tx;
    (void)openLots(indeks);
    receive(indeks, u"N%1"_s.arg(day), 20, u"N%1"_s.arg(day));
    aktualizacja_stanow_surowca(indeks, 20, u"D%1"_s.arg(day), kDay);
    tx.commit();
    return s.count;
}

TEST_F(OpenLotsTest, ADecemberDaysLotLookUpsCostWhatAJanuaryDaysDo) {
    const QString flour = u"00010"_s;
    addProduct(flour, u"S"_s, u"TAK"_s);
    closedLots(flour, 0, 10);
    (void)openLots(flour);
    const long long january = aDaysLookUps(flour, 1);
    closedLots(flour, 10, 400);
    const long long december = aDaysLookUps(flour, 2);
    // Both days write the same rows; the look-ups must not grow with the 400 closed lots.
    EXPECT_LT(static_cast<double>(december), 1.2 * static_cast<double>(january))
        << "January " << january << " steps, December " << december;
    EXPECT_EQ(kept(flour), fromLedger(flour));
    EXPECT_EQ(ledgerFindings(), QStringList{});
}

}  // namespace
