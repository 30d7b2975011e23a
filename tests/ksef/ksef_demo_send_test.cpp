// The demo bakery's invoices of a few working days sent through the stand-in: every one numbered
// once, its receipt kept, valid, and naming the hash of the XML stored.
#include "base/run_state.h"
#include "demo/bakery.h"
#include "demo/days.h"
#include "invoices/ksef_schema.h"
#include "invoices/ksef_seller.h"
#include "invoices/ksef_store.h"
#include "ksef/crypto.h"
#include "ksef/ksef_standin.h"
#include "ksef/sender.h"
#include "store/connection.h"
#include "support/fixture.h"

#include <QElapsedTimer>
#include <QSqlQuery>
#include <algorithm>
#include <iostream>
#include <set>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Sends the period through a fresh stand-in and checks every document: numbered once with the
// system's number, its receipt stored, valid and naming the hash of the XML stored. The results.
std::vector<ksef::SendResult> sendAndCheck(const QDate& from, const QDate& to, int sessionSize = 0) {
    ksef_test::StandIn standIn;
    const QString nip = invoices::ksef::readSeller().nip;
    const QString token = u"20260301-EC-0000000001-0000000001-01|nip-"_s + nip + u"|ab"_s;
    standIn.addToken(nip, token);
    ksef::SendSettings s;
    s.endpoint.baseUrl = standIn.baseUrl();
    s.endpoint.caFile = standIn.caFile();
    s.endpoint.pollPauseMs = 10;
    s.nip = nip;
    s.token = token;
    s.sessionSize = sessionSize;
    const std::vector<ksef::SendResult> results = ksef::sendPeriod(s, from, to);
    EXPECT_FALSE(results.empty());
    std::set<QString> numbers;
    for (const ksef::SendResult& r : results) {
        SCOPED_TRACE(r.doc.nrStr.toStdString());
        EXPECT_TRUE(r.numbered()) << r.text.toStdString();
        numbers.insert(r.ksefNumber);
        const QByteArray xml = invoices::ksef::storedEInvoice(r.doc.numer, r.doc.korekta)->xml;
        const QString hash = ksef::sha256Base64(xml);
        EXPECT_EQ(standIn.sendsOf(hash), 1);
        EXPECT_EQ(r.ksefNumber, standIn.numberOf(hash));
        QSqlQuery q = store::exec(u"SELECT u.xml, w.upo_uwagi FROM tarn.ksef_wysylka w JOIN tarn.ksef_upo u "
                                  "ON u.sesja = w.upo_sesja AND u.upo_ref = w.upo_ref WHERE w.nr_fa = :n AND w.korekta = :k"_s,
                                  {{u":n"_s, r.doc.numer}, {u":k"_s, r.doc.korekta}});
        if (!q.next()) {
            ADD_FAILURE() << "no receipt";
            continue;
        }
        const QByteArray upo = q.value(0).toString().toUtf8();
        EXPECT_TRUE(invoices::ksef::validateUpo(upo).empty());
        EXPECT_TRUE(upo.contains(hash.toLatin1()));
        EXPECT_TRUE(q.value(1).toString().trimmed().isEmpty()) << q.value(1).toString().toStdString();
    }
    EXPECT_EQ(numbers.size(), results.size()) << "each number given once";
    EXPECT_EQ(standIn.numbered(), static_cast<int>(results.size()));
    EXPECT_EQ(standIn.totalSends(), static_cast<int>(results.size()));
    EXPECT_TRUE(standIn.schemaProblems().isEmpty()) << standIn.schemaProblems().join(u"\n"_s).toStdString();
    return results;
}

TEST(KsefDemoSendTest, TheDemoDaysInvoicesAreNumberedOnceWithValidReceipts) {
    test_support::TempRoot root;
    const base::RunState saved = base::run();
    demo::DemoOptions o;
    o.size = demo::DemoSize::Small;
    o.rok = 2026;
    o.dataTras = QDate(2026, 3, 7);
    demo::fillDemoBakery(o);
    demo::runDays({QDate(2026, 3, 7), 3, 1});
    sendAndCheck(QDate(2026, 3, 1), QDate(2026, 3, 31));
    base::run() = saved;
}

// The demo bakery's whole month: its collective invoices of each week, those typed by hand and the
// corrections, all numbered once (only the steps that lead to invoices are run, to lay the month
// down quickly). Sent as the scheduled sender sends, in one batch session.
TEST(KsefDemoSendTest, TheDemoMonthsInvoicesAreNumberedOnceWithValidReceipts) {
    test_support::TempRoot root;
    const base::RunState saved = base::run();
    demo::DemoOptions o;
    o.size = demo::DemoSize::Small;
    o.rok = 2026;
    o.dataTras = QDate(2026, 3, 2);
    QElapsedTimer laid;
    laid.start();
    demo::fillDemoBakery(o);
    const demo::DayRunReport days =
        demo::runDays({QDate(2026, 3, 2), 26, 1, {u"dd_z_zamowien"_s, u"dd_zatwierdzanie"_s, u"faktury"_s}});
    std::cout << "[ demo month ] laid down in " << laid.elapsed() << " ms" << std::endl;
    laid.restart();
    ASSERT_EQ(days.days.size(), 26u);
    EXPECT_EQ(days.days.back().date, QDate(2026, 3, 31));
    const std::vector<ksef::SendResult> results = sendAndCheck(QDate(2026, 3, 1), QDate(2026, 3, 31));
    const auto corrections = std::count_if(results.begin(), results.end(), [](const ksef::SendResult& r) { return r.doc.korekta == u"KOR"_s; });
    EXPECT_GE(results.size(), 40u) << "the month's invoices";
    EXPECT_GT(corrections, 0) << "and its corrections";
    std::cout << "[ demo month ] sent in " << laid.elapsed() << " ms, documents: " << results.size() << ", corrections: " << corrections << std::endl;
    base::run() = saved;
}

}  // namespace
