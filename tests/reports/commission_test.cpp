// Sales and commission by driver, route and sales representative: the lines counted (approved
// notes, one driver per route and day), the bands, the representative's percentage and the
// refusals of F2.
#include "reports/reports_fixture.h"

#include "base/config.h"
#include "base/helpers.h"
#include "print/printing.h"
#include "reports/commission.h"
#include "store/connection.h"
#include "store/errors.h"
#include "support/printout.h"
#include "support/rows.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace reports;
using test_support::insertRow;

namespace reports_test {
namespace {

// Fixture that seeds two drivers, three plan rows for two routes and four notes, all dated 2 March
// 2026. Every request built below spans March, so each test sees the same approved and unapproved
// lines.
class CommissionTest : public ReportsTest {
protected:
    // The base SetUp runs first. The printer configuration is then emptied and refilled with the
    // defaults, so the schemes that print() reads back are only the default ones.
    void SetUp() override {
        ReportsTest::SetUp();
        store::exec(u"DELETE FROM tarn.konfigprn"_s);
        base::insertDefaultPrinterSchemes();
        // Driver 3 carries three pairs of values and a vehicle. Driver 4 carries only one pair and
        // no vehicle, so the route test prices a row from a driver with a single pair.
        insertRow(u"kierowcy"_s, {{u"id"_s, 3}, {u"imie"_s, u"Jan"_s}, {u"nazwisko"_s, u"Kowalski"_s}, {u"pojazd"_s, u"Iveco"_s},
                                  {u"z1"_s, 5}, {u"p1"_s, 10}, {u"z2"_s, 10}, {u"p2"_s, 5}, {u"z3"_s, 20}, {u"p3"_s, 2}});
        insertRow(u"kierowcy"_s, {{u"id"_s, 4}, {u"imie"_s, u"Piotr"_s}, {u"nazwisko"_s, u"Nowakowski"_s}, {u"z1"_s, 50}, {u"p1"_s, 1}});
        // Route 1 of 2 March is in the plan twice (the same driver): its lines count once.
        for (int i = 0; i < 2; ++i)
            insertRow(u"trasy"_s, {{u"numer"_s, 1}, {u"data"_s, u"2026-03-02"_s}, {u"nazwa"_s, u"Centrum"_s}, {u"kierowca"_s, 3}});
        insertRow(u"trasy"_s, {{u"numer"_s, 2}, {u"data"_s, u"2026-03-02"_s}, {u"nazwa"_s, u"Wieś"_s}, {u"kierowca"_s, 4}});
        // Worked totals: note 1 gives (100 - 7) × 1.0 = 93, note 2 gives 50 × 2.0 = 100 and note 3
        // gives 10 × 1.0 = 10, which makes 203. Note 4's 999 would show in any total that counted
        // unapproved notes.
        note(1, 1, 5, true, 100, 7, 1.0);    // route 1, Jan Kowalski
        note(2, 2, 6, true, 50, 0, 2.0);     // route 2, Piotr Nowakowski
        note(3, 7, 5, true, 10, 0, 1.0);     // route 7 is not in the plan: no driver
        note(4, 1, 5, false, 999, 0, 1.0);   // not approved
    }
    // Writes a header in dok_dowod and one bread line in poz_dowod under the same number, both
    // dated 2 March. The approved flag is stored as 1 or 0 in zatwierdz.
    static void note(qint64 numer, int trasa, qint64 kontr, bool approved, double ilosc, double zwrot, double cena) {
        insertRow(u"dok_dowod"_s, {{u"numer"_s, numer}, {u"data"_s, u"2026-03-02"_s}, {u"trasa"_s, trasa}, {u"nr_kontr"_s, kontr},
                                   {u"zatwierdz"_s, approved ? 1 : 0}});
        insertRow(u"poz_dowod"_s, {{u"nr_dowodu"_s, numer}, {u"nr_wyrobu"_s, u"00001"_s}, {u"tskrot"_s, u"CHL"_s},
                                   {u"nzw_wyrobu"_s, u"Chleb wiejski"_s}, {u"ilosc"_s, ilosc}, {u"zwrot"_s, zwrot}, {u"cena_n"_s, cena}});
    }
    // Covers 1 to 31 March 2026. Person and route default to 0, which is what the refusal cases
    // pass when nothing is chosen.
    static CommissionRequest request(CommissionMode m, qint64 person = 0, int route = 0) {
        return {m, QDate(2026, 3, 1), QDate(2026, 3, 31), person, route};
    }
    // Uses the last screen scheme that readSchemes returns. If none exists, the
    // default-constructed Scheme is passed on. Runs the mode's producer into the kind's path and
    // reads that file back.
    static QStringList print(const CommissionRequest& r) {
        print::Scheme screen;
        for (const print::Scheme& s : print::readSchemes())
            if (s.isScreen()) screen = s;
        // The same kind picks both the path written and the path read, so the lines returned are
        // the ones this producer wrote.
        const int kind = commissionKind(r.mode);
        commissionProducer(r)({screen, kind, 1, 1, print::pathOfKind(kind)});
        return test_support::printedLines(print::pathOfKind(kind));
    }
};

TEST_F(CommissionTest, TheLinesCountedPerDriver) {
    // Three lines come from notes 1, 2 and 3. Note 4 is unapproved, and route 1's second plan row
    // does not double note 1. For driver 3 only note 1 remains, because note 3's route 7 has no
    // driver.
    EXPECT_EQ(saleLines(request(CommissionMode::DriverDetailed)).size(), 3u);  // approved only, route 1 once
    const std::vector<SaleLine> jan = saleLines(request(CommissionMode::DriverDetailed, 3));
    ASSERT_EQ(jan.size(), 1u);
    EXPECT_EQ(jan[0].kierowca, 3);
    const QStringList lines = print(request(CommissionMode::DriverDetailed));
    EXPECT_EQ(lines.last(), u"Koniec wydruku !"_s);
    // The sum line sits just above the closing marker: 93 + 100 + 10 = 203, formatted 12 wide with
    // 2 decimals.
    EXPECT_EQ(lines[lines.size() - 2], u" S U M A:"_s + base::formatNumber(93 + 100 + 10, 12, 2));
    // Each mode's kind maps to its own output file name.
    for (auto [mode, file] : {std::pair{CommissionMode::DriverDetailed, "zestkier.txt"}, std::pair{CommissionMode::DriverBalance, "zestkierS.txt"},
                              std::pair{CommissionMode::Salesman, "zesthandl.txt"}, std::pair{CommissionMode::DriverCommission, "prowkier.txt"},
                              std::pair{CommissionMode::RouteCommission, "prowTrasa.txt"}})
        EXPECT_EQ(print::fileOfKind(commissionKind(mode)), QString::fromLatin1(file));
}

TEST_F(CommissionTest, TheBandsOfTheDriverGiveTheRate) {
    const QStringList lines = print(request(CommissionMode::DriverCommission, 3));
    // 100 delivered, 7 returned: share 7.0 %, rate 5 %, commission (100 - 7) × 5 % = 4.65.
    const QStringList row = lines.filter(u"Chleb wiejski"_s);
    // Only one bread row appears, because note 3 also carries bread but route 7 gives it no
    // driver, so it is not driver 3's.
    ASSERT_EQ(row.size(), 1);
    EXPECT_TRUE(row[0].endsWith(u"|  7.0|  5.0|     4.65|"_s)) << row[0].toStdString();
    // With a single row, the summary line and the value-based commission line both repeat that
    // row's 4.65.
    EXPECT_TRUE(lines.filter(u"P O D S U M O W A N I E: |"_s).value(0).endsWith(u"|X X X X X X X X|     4.65"_s));
    EXPECT_EQ(lines.filter(u"Prowizja  (względem wartości)"_s).value(0), u"| Prowizja  (względem wartości):        4.65"_s);

    // By route: each row with its own driver's bands.
    const QStringList route = print(request(CommissionMode::RouteCommission, 0, 2));
    // Route 2 holds only note 2: 50 delivered and 0 returned, so the share is 0.0. The expected
    // rate is 1.0 and the commission is 50 × 2.0 × 1 % = 1.00. The row opens with driver 4's
    // initial and shortened surname.
    const QStringList r2 = route.filter(u"Chleb wiejski"_s);
    ASSERT_EQ(r2.size(), 1);
    EXPECT_TRUE(r2[0].startsWith(u"|P.Nowako|"_s)) << r2[0].toStdString();
    EXPECT_TRUE(r2[0].endsWith(u"|  0.0|  1.0|     1.00|"_s)) << r2[0].toStdString();
}

TEST_F(CommissionTest, TheRepresentativesPercentageAndTheRefusals) {
    insertRow(u"handlowcy"_s, {{u"id"_s, 8}, {u"imie"_s, u"Ewa"_s}, {u"nazwisko"_s, u"Handlowa"_s}});
    insertRow(u"handlowcy"_s, {{u"id"_s, 9}, {u"imie"_s, u"Bez"_s}, {u"nazwisko"_s, u"Klientów"_s}});
    // Links representative 8 to contractor 6 at 2.5. Representative 9 gets no link, which gives
    // the second refusal below.
    insertRow(u"kontrhand"_s, {{u"khandl"_s, 8}, {u"kindeks"_s, 6}, {u"procent"_s, 2.5}});
    test_support::addContractor(6, u"KIOSK"_s, u"Kiosk Dworcowy"_s);
    // A second line on note 2 (contractor 6): 450 × 2.0 = 900. Added to the note's 50 × 2.0 = 100,
    // contractor 6 totals 1000, and 2.5 % of that is 25.00.
    insertRow(u"poz_dowod"_s, {{u"nr_dowodu"_s, 2}, {u"nr_wyrobu"_s, u"00002"_s}, {u"ilosc"_s, 450}, {u"cena_n"_s, 2.0}});
    const QStringList lines = print(request(CommissionMode::Salesman, 8));
    const QStringList row = lines.filter(u"KIOSK"_s);
    ASSERT_EQ(row.size(), 1);
    EXPECT_TRUE(row[0].contains(base::formatNumber(1000, 13, 2) + u"        | 2.500|      25.00"_s)) << row[0].toStdString();

    // Pairs a request with the message its refusal must carry.
    struct Case {
        CommissionRequest r;
        QString refusal;
    };
    for (const Case& c : {Case{request(CommissionMode::Salesman), kMsgWybierzHandlowca},
                          Case{request(CommissionMode::Salesman, 9), kMsgBrakPowiazania},
                          Case{request(CommissionMode::DriverCommission), kMsgWybierzKierowce},
                          Case{request(CommissionMode::RouteCommission), kMsgPodajTrase}}) {
        // checkCommissionRequest must throw store::Refusal. Reaching ADD_FAILURE means the request
        // was accepted, and the expected message is reported as context.
        try {
            checkCommissionRequest(c.r);
            ADD_FAILURE() << c.refusal.toStdString();
        } catch (const store::Refusal& e) {
            EXPECT_EQ(e.message(), c.refusal);
        }
    }
    // Without a chosen driver the sales printouts count every driver, the note without one too.
    EXPECT_NO_THROW(checkCommissionRequest(request(CommissionMode::DriverBalance)));
}

}  // namespace
}  // namespace reports_test
