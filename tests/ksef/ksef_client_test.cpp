// The client against the stand-in: login, the online session, receipts, and each failure the
// system may answer with.
#include "invoices/ksef_ids.h"
#include "invoices/ksef_schema.h"
#include "invoices/ksef_store.h"
#include "ksef/client.h"
#include "ksef/crypto.h"
#include "ksef/ksef_fixture.h"
#include "ksef/ksef_standin.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

using ksef_test::kToken;

class KsefClientTest : public ksef_test::KsefTest {
protected:
    void SetUp() override {
        KsefTest::SetUp();
        standIn.addToken(QString::fromLatin1(kSellerNip), QString::fromLatin1(kToken));
    }
    ksef::Endpoint endpoint() const { return standIn.endpoint(); }
    // Saves a new typed invoice for kBuyer, qty of 20001 plus one of 20002, and returns the
    // e-invoice XML built from its saved number.
    QByteArray invoiceXml(double qty = 10) {
        const invoices::SaveResult inv = typedInvoice(kBuyer, {{u"20001"_s, qty}, {u"20002"_s, 1}});
        return invoices::ksef::makeEInvoice(inv.numer, u"FA"_s).xml;
    }
    // Sends one invoice through an online session and waits for its status.
    ksef::InvoiceState sendOnline(ksef::Client& c, const QByteArray& xml, QString* session = nullptr) {
        // A fresh encryption and session on every call: the same enc opens the session and
        // encrypts the invoice, and the status is read by session and the reference that
        // sendInvoice returned.
        const ksef::Encryption enc = c.newEncryption();
        const QString s = c.openOnline(enc);
        const QString ref = c.sendInvoice(s, enc, xml);
        if (session) *session = s;
        return c.invoiceStatus(s, ref);
    }
    ksef_test::StandIn standIn;
};

TEST_F(KsefClientTest, AnInvoiceSentOnlineIsNumberedAndItsReceiptsAreValid) {
    std::vector<ksef::LogEntry> log;
    // The callback collects each log entry so the end of the test can check that none of them
    // holds the token.
    ksef::Client c(endpoint(), [&](const ksef::LogEntry& e) { log.push_back(e); });
    c.login(QString::fromLatin1(kSellerNip), QString::fromLatin1(kToken));
    ASSERT_TRUE(c.loggedIn());
    const QByteArray xml = invoiceXml();
    QString session;
    const ksef::InvoiceState st = sendOnline(c, xml, &session);
    EXPECT_EQ(st.status.code, 200) << st.status.description.toStdString();
    EXPECT_EQ(st.invoiceHash, ksef::sha256Base64(xml));
    EXPECT_NO_THROW(invoices::ksef::checkKsefNumber(st.ksefNumber, QString::fromLatin1(kSellerNip)));
    EXPECT_EQ(standIn.numberOf(ksef::sha256Base64(xml)), st.ksefNumber);

    // The invoice UPO is asked for by session and reference; an empty list from validateUpo means
    // no problems, and the UPO must name the KSeF number.
    const QByteArray invoiceUpo = c.invoiceUpo(session, st.reference);
    EXPECT_TRUE(invoices::ksef::validateUpo(invoiceUpo).empty());
    EXPECT_TRUE(invoiceUpo.contains(st.ksefNumber.toLatin1()));
    // The session is closed before waiting on it; the closed session then reports one UPO
    // reference, whose document lists the invoice by its hash.
    c.closeOnline(session);
    const ksef::SessionState ss = c.waitForSession(session);
    EXPECT_EQ(ss.status.code, 200);
    ASSERT_EQ(ss.upoReferences.size(), 1);
    const QByteArray sessionUpo = c.sessionUpo(session, ss.upoReferences.first());
    EXPECT_TRUE(invoices::ksef::validateUpo(sessionUpo).empty());
    EXPECT_TRUE(sessionUpo.contains(ksef::sha256Base64(xml).toLatin1()));
    EXPECT_TRUE(standIn.schemaProblems().isEmpty()) << standIn.schemaProblems().join(u"\n"_s).toStdString();

    // The log holds what happened, never a token or the invoice.
    ASSERT_FALSE(log.empty());
    for (const ksef::LogEntry& e : log) {
        EXPECT_FALSE(e.description.contains(QString::fromLatin1(kToken))) << e.endpoint.toStdString();
        EXPECT_FALSE(e.references.contains(u"access."_s));
    }
}

TEST_F(KsefClientTest, ASecondSendOfTheSameInvoiceIsADuplicateNamingTheFirstNumber) {
    ksef::Client c(endpoint());
    c.login(QString::fromLatin1(kSellerNip), QString::fromLatin1(kToken));
    const QByteArray xml = invoiceXml();
    const ksef::InvoiceState first = sendOnline(c, xml);
    const ksef::InvoiceState second = sendOnline(c, xml);
    EXPECT_EQ(first.status.code, 200);
    EXPECT_EQ(second.status.code, 440);
    EXPECT_EQ(second.extensions.value(u"originalKsefNumber"_s), first.ksefNumber);
    EXPECT_EQ(standIn.sendsOf(ksef::sha256Base64(xml)), 2);
}

TEST_F(KsefClientTest, AWrongTokenIsRefusedWithThePolishReason) {
    ksef::Client c(endpoint());
    try {
        c.login(QString::fromLatin1(kSellerNip), u"zly-token"_s);
        FAIL() << "a wrong token logged in";
    } catch (const ksef::ApiError& e) {
        EXPECT_EQ(e.kod, 450);
        EXPECT_TRUE(e.message().contains(u"Logowanie do KSeF nie powiodło się"_s)) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(u"Nieprawidłowy token"_s)) << e.message().toStdString();
    }
    EXPECT_FALSE(c.loggedIn());
}

TEST_F(KsefClientTest, TheServerIsTrustedOnlyThroughTheGivenCertificate) {
    ksef::Endpoint e = endpoint();
    e.caFile.clear();
    ksef::Client c(e);
    try {
        c.login(QString::fromLatin1(kSellerNip), QString::fromLatin1(kToken));
        FAIL() << "an untrusted server was accepted";
    } catch (const ksef::ApiError& err) {
        EXPECT_EQ(err.http, 0);
        EXPECT_TRUE(err.message().contains(u"bezpiecznego połączenia"_s)) << err.message().toStdString();
    }
    EXPECT_TRUE(standIn.requests().isEmpty());
}

// Passing failures are waited out or retried and the invoice still gets its number; lasting ones
// end in a Polish message.
TEST_F(KsefClientTest, TransientFailuresAreRetriedAndLastingOnesReported) {
    struct Case {
        const char* name;
        ksef_test::Faults faults;
        bool succeeds;
        const char* message;
    };
    // Builds faults that hit only paths containing /sessions/online/; they are armed after
    // openOnline, so login and opening the session pass, and cleared on both outcomes so the next
    // case's openOnline is not hit.
    auto f = [](auto set) {
        ksef_test::Faults x;
        x.pathPart = u"/sessions/online/"_s;
        set(x);
        return x;
    };
    const std::vector<Case> cases = {
        {"429 twice", f([](ksef_test::Faults& x) { x.tooManyRequests = 2; x.retryAfterSeconds = 0; }), true, ""},
        {"500 twice", f([](ksef_test::Faults& x) { x.serverErrors = 2; }), true, ""},
        {"time-out once", f([](ksef_test::Faults& x) { x.timeouts = 1; x.timeoutMs = 1200; }), true, ""},
        {"access token expired", f([](ksef_test::Faults& x) { x.expiredAccess = 1; }), true, ""},
        {"500 for good", f([](ksef_test::Faults& x) { x.serverErrors = 50; }), false, "błąd serwera (HTTP 500)"},
        {"time-out for good", f([](ksef_test::Faults& x) { x.timeouts = 50; x.timeoutMs = 800; }), false, "nie odpowiada"},
    };
    // Counts of 1 or 2 are outlasted by the client's retries and the send succeeds; 50 are not,
    // and the send throws an ApiError whose message holds the expected Polish text.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        ksef::Client c(endpoint());
        c.login(QString::fromLatin1(kSellerNip), QString::fromLatin1(kToken));
        // Quantity 1 for the first case, 2 for the second and so on, so no case sends the same
        // invoice as one before it, which would come back as a 440 duplicate.
        const QByteArray xml = invoiceXml(static_cast<double>(&k - cases.data()) + 1);
        const ksef::Encryption enc = c.newEncryption();
        const QString s = c.openOnline(enc);
        standIn.setFaults(k.faults);
        try {
            const QString ref = c.sendInvoice(s, enc, xml);
            standIn.setFaults({});
            EXPECT_TRUE(k.succeeds);
            const ksef::InvoiceState st = c.invoiceStatus(s, ref);
            // A time-out may have let the first copy through: the retry is then its duplicate.
            EXPECT_TRUE(st.status.code == 200 || (st.status.code == 440 && std::string(k.name) == "time-out once"))
                << st.status.code;
        } catch (const ksef::ApiError& e) {
            standIn.setFaults({});
            EXPECT_FALSE(k.succeeds) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(k.message))) << e.message().toStdString();
        }
    }
    EXPECT_TRUE(standIn.schemaProblems().isEmpty()) << standIn.schemaProblems().join(u"\n"_s).toStdString();
}

TEST_F(KsefClientTest, AKeyTheSystemCannotDecryptFailsTheSession) {
    ksef::Client c(endpoint());
    c.login(QString::fromLatin1(kSellerNip), QString::fromLatin1(kToken));
    ksef_test::Faults f;
    // The session still opens, but its status reads 415 and a send into it throws.
    f.undecryptableKey = true;
    standIn.setFaults(f);
    const ksef::Encryption enc = c.newEncryption();
    const QString s = c.openOnline(enc);
    EXPECT_EQ(c.sessionStatus(s).status.code, 415);
    EXPECT_THROW(c.sendInvoice(s, enc, invoiceXml()), ksef::ApiError);
}

TEST_F(KsefClientTest, TheRequestLimitsArePacedByTheClient) {
    // The invoice status group allows 30 a second: 45 readings take at least a second.
    ksef::Client c(endpoint());
    c.login(QString::fromLatin1(kSellerNip), QString::fromLatin1(kToken));
    const ksef::Encryption enc = c.newEncryption();
    const QString s = c.openOnline(enc);
    const QString ref = c.sendInvoice(s, enc, invoiceXml());
    QElapsedTimer t;
    t.start();
    // With 30 allowed per second, readings 31 to 45 must wait for the next second, so the loop
    // takes about a second; the check accepts 950 ms or more.
    for (int i = 0; i < 45; ++i) c.invoiceStatus(s, ref);
    EXPECT_GE(t.elapsed(), 950);
}

}  // namespace
