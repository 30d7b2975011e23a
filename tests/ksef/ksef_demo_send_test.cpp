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

#include <QSqlQuery>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

TEST(KsefDemoSendTest, TheDemoDaysInvoicesAreNumberedOnceWithValidReceipts) {
    test_support::TempRoot root;
    const base::RunState saved = base::run();
    demo::DemoOptions o;
    o.size = demo::DemoSize::Small;
    o.rok = 2026;
    o.dataTras = QDate(2026, 3, 7);
    demo::fillDemoBakery(o);
    demo::runDays({QDate(2026, 3, 7), 3, 1});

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
    const std::vector<ksef::SendResult> results = ksef::sendPeriod(s, QDate(2026, 3, 1), QDate(2026, 3, 31));
    ASSERT_FALSE(results.empty());
    for (const ksef::SendResult& r : results) {
        SCOPED_TRACE(r.doc.nrStr.toStdString());
        EXPECT_TRUE(r.numbered()) << r.text.toStdString();
        const QByteArray xml = invoices::ksef::storedEInvoice(r.doc.numer, r.doc.korekta)->xml;
        const QString hash = ksef::sha256Base64(xml);
        EXPECT_EQ(standIn.sendsOf(hash), 1);
        EXPECT_EQ(r.ksefNumber, standIn.numberOf(hash));
        QSqlQuery q = store::exec(u"SELECT u.xml, w.upo_uwagi FROM tarn.ksef_wysylka w JOIN tarn.ksef_upo u "
                                  "ON u.sesja = w.upo_sesja AND u.upo_ref = w.upo_ref WHERE w.nr_fa = :n AND w.korekta = :k"_s,
                                  {{u":n"_s, r.doc.numer}, {u":k"_s, r.doc.korekta}});
        ASSERT_TRUE(q.next());
        const QByteArray upo = q.value(0).toString().toUtf8();
        EXPECT_TRUE(invoices::ksef::validateUpo(upo).empty());
        EXPECT_TRUE(upo.contains(hash.toLatin1()));
        EXPECT_TRUE(q.value(1).toString().trimmed().isEmpty()) << q.value(1).toString().toStdString();
    }
    EXPECT_EQ(standIn.numbered(), static_cast<int>(results.size()));
    EXPECT_TRUE(standIn.schemaProblems().isEmpty()) << standIn.schemaProblems().join(u"\n"_s).toStdString();
    base::run() = saved;
}

}  // namespace
