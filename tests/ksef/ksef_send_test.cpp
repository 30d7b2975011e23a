// Sending a company's invoices through the stand-in: the states kept in the database, the
// receipts, each failure's end state, the command line, kills at random moments and two
// processes at once.
#include "invoices/ksef_schema.h"
#include "invoices/ksef_store.h"
#include "ksef/crypto.h"
#include "ksef/ksef_fixture.h"
#include "ksef/ksef_standin.h"
#include "ksef/offline_issue.h"
#include "ksef/sender.h"
#include "ksef/settings.h"
#include "maintenance/consistency.h"
#include "store/connection.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>
#include <csignal>

using namespace Qt::StringLiterals;
using delivery_test::kDzien;

namespace {

using ksef_test::kToken;

// Wraps the KsefTest base around standIn with the seller's token registered. counter_ persists
// across invoicesOfTheDay calls within one test.
class KsefSendTest : public ksef_test::KsefTest {
protected:
    void SetUp() override {
        KsefTest::SetUp();
        standIn.addToken(QString::fromLatin1(kSellerNip), QString::fromLatin1(kToken));
    }
    ksef::SendSettings settings() const {
        ksef::SendSettings s;
        // Uses standIn's default endpoint, unlike the receive tests, which pass 2000.
        s.endpoint = standIn.endpoint();
        s.nip = QString::fromLatin1(kSellerNip);
        s.token = QString::fromLatin1(kToken);
        return s;
    }
    // `n` invoices of the day with their XML made.
    std::vector<invoices::SaveResult> invoicesOfTheDay(int n) {
        std::vector<invoices::SaveResult> out;
        for (int i = 0; i < n; ++i) {
            out.push_back(typedInvoice(kBuyer, {{u"20001"_s, 1.0 + i + static_cast<double>(counter_++) * 100}, {u"20002"_s, 1}}));
            // Builds the FA e-invoice XML now, so hashOf and sending find it stored.
            invoices::ksef::makeEInvoice(out.back().numer, u"FA"_s);
        }
        return out;
    }
    // The SHA-256 of the stored XML in Base64 is the key standIn uses to count sends, give numbers
    // and record corrections.
    static QString hashOf(qint64 numer) { return ksef::sha256Base64(invoices::ksef::storedEInvoice(numer, u"FA"_s)->xml); }
    static QString column(qint64 numer, const char* name) {
        // The name is spliced into the SQL, so only fixed column names are passed. A missing row
        // yields an empty string.
        return store::scalar(u"SELECT %1 FROM tarn.ksef_wysylka WHERE nr_fa = :n AND korekta = 'FA'"_s.arg(QLatin1String(name)),
                             {{u":n"_s, numer}})
            .toString()
            .trimmed();
    }
    // Every invoice numbered once, with the stand-in's number, and its receipt kept and checked.
    void expectNumberedOnce(const std::vector<invoices::SaveResult>& invs, bool receiptClean = true) {
        for (const invoices::SaveResult& inv : invs) {
            SCOPED_TRACE(inv.nrStr.toStdString());
            // The hash is taken from the XML as stored now, which after a technical correction is
            // the corrected one.
            const QString hash = hashOf(inv.numer);
            EXPECT_EQ(standIn.sendsOf(hash), 1);
            EXPECT_FALSE(standIn.numberOf(hash).isEmpty());
            EXPECT_EQ(invoices::ksef::storedEInvoice(inv.numer, u"FA"_s)->ksefNumber, standIn.numberOf(hash));
            EXPECT_EQ(column(inv.numer, "stan"), u"nadana"_s);
            const QString upoRef = column(inv.numer, "upo_ref");
            EXPECT_FALSE(upoRef.isEmpty());
            // The receipt is looked up by session and reference from the sending row, and it must
            // name the invoice's hash.
            const QByteArray upo = store::scalar(u"SELECT xml FROM tarn.ksef_upo WHERE sesja = :s AND upo_ref = :r"_s,
                                                 {{u":s"_s, column(inv.numer, "upo_sesja")}, {u":r"_s, upoRef}})
                                       .toString()
                                       .toUtf8();
            EXPECT_TRUE(upo.contains(hash.toLatin1()));
            // Pass false when the receipt is expected to fail validation. Then the schema check
            // and the empty-remarks check are skipped.
            if (receiptClean) {
                EXPECT_TRUE(invoices::ksef::validateUpo(upo).empty());
                EXPECT_EQ(column(inv.numer, "upo_uwagi"), QString());
            }
        }
    }
    // The token in plain text anywhere in the sending tables.
    static bool tokenStored() {
        // Reads every column of every row as text across the four tables. The first match stops
        // the scan.
        for (const char* table : {"ksef_wysylka", "ksef_dziennik", "ksef_upo", "ksef_polaczenie"}) {
            QSqlQuery q = store::exec(u"SELECT * FROM tarn.%1"_s.arg(QLatin1String(table)));
            while (q.next())
                for (int i = 0; i < q.record().count(); ++i)
                    if (q.value(i).toString().contains(u"0f0e0d0c0b0a0908"_s)) return true;
        }
        return false;
    }
    ksef_test::StandIn standIn;
    int counter_ = 0;
};

TEST_F(KsefSendTest, APeriodIsSentInOneBatchAndEveryInvoiceNumberedOnce) {
    const auto invs = invoicesOfTheDay(5);
    ksef::SendSettings s = settings();
    // A part size of 4000 splits the ZIP, which the count of more than one storage PUT confirms.
    s.partSize = 4000;  // the ZIP goes in several parts
    const std::vector<ksef::SendResult> r = ksef::sendPeriod(s, kDzien, kDzien);
    ASSERT_EQ(r.size(), invs.size());
    for (const ksef::SendResult& x : r) {
        EXPECT_TRUE(x.numbered()) << x.text.toStdString();
        EXPECT_TRUE(x.text.startsWith(u"KSeF nr "_s)) << x.text.toStdString();
    }
    expectNumberedOnce(invs);
    EXPECT_GT(standIn.requests().filter(u"PUT /storage/"_s).size(), 1);
    EXPECT_TRUE(standIn.schemaProblems().isEmpty()) << standIn.schemaProblems().join(u"\n"_s).toStdString();

    // A second run finds nothing to send, and a numbered invoice is frozen.
    const int before = standIn.totalSends();
    ksef::sendPeriod(s, kDzien, kDzien);
    EXPECT_EQ(standIn.totalSends(), before);
    EXPECT_FALSE(invoices::ksef::frozenRefusal(invs[0].numer, u"FA"_s).isEmpty());
    // The check of the database finds the states whole, and a number changed behind its back.
    EXPECT_TRUE(maintenance::checkConsistency().clean()) << maintenance::checkConsistency().violations.join(u"\n"_s).toStdString();
    // Writes a number different from the one in the stored document, which the consistency check
    // must name.
    store::exec(u"UPDATE tarn.ksef_wysylka SET nr_ksef = '5260250995-20260101-000000000000-00' WHERE nr_fa = :n"_s, {{u":n"_s, invs[1].numer}});
    EXPECT_TRUE(maintenance::checkConsistency().violations.join(u"\n"_s).contains(u"różni się od numeru zapisanego w dokumencie"_s));
    // The log has each request, never the token.
    EXPECT_GT(store::scalar(u"SELECT COUNT(*) FROM tarn.ksef_dziennik"_s).toInt(), 5);
    EXPECT_FALSE(tokenStored());
}

TEST_F(KsefSendTest, AnInvoiceTypedAtTheCounterIsSentOnlineAndNumberedAtOnce) {
    const auto invs = invoicesOfTheDay(1);
    const ksef::SendResult r = ksef::sendOne(settings(), invs[0].numer, u"FA"_s);
    EXPECT_TRUE(r.numbered()) << r.text.toStdString();
    expectNumberedOnce(invs);
    // The online path uses exactly three requests under /sessions/online: open, send and close.
    EXPECT_EQ(standIn.requests().filter(u"/sessions/online"_s).size(), 3);  // open, send, close
}

// Each way the system refuses or fails ends in its documented state, with a Polish message.
TEST_F(KsefSendTest, EachFailureEndsInItsDocumentedState) {
    {
        SCOPED_TRACE("450: the invoice is refused, with the system's code and description");
        const auto invs = invoicesOfTheDay(2);
        ksef_test::Faults f;
        // Only the first invoice is refused, by its printed number. The second in the same batch
        // must still be numbered.
        f.reject450 = {invs[0].nrStr};
        standIn.setFaults(f);
        ksef::sendPeriod(settings(), kDzien, kDzien);
        EXPECT_EQ(column(invs[0].numer, "stan"), u"odrzucona"_s);
        EXPECT_EQ(column(invs[0].numer, "kod"), u"450"_s);
        EXPECT_TRUE(ksef::sendingStatus(invs[0].numer, u"FA"_s).startsWith(u"odrzucona: Błąd weryfikacji semantyki dokumentu faktury"_s))
            << ksef::sendingStatus(invs[0].numer, u"FA"_s).toStdString();
        EXPECT_TRUE(invoices::ksef::storedEInvoice(invs[0].numer, u"FA"_s)->ksefNumber.isEmpty());
        EXPECT_EQ(column(invs[1].numer, "stan"), u"nadana"_s);
        // A refused invoice is not sent again by the next run.
        standIn.setFaults({});
        // Clearing the faults does not bring a refused invoice back: the total sends stay
        // unchanged.
        const int before = standIn.totalSends();
        ksef::sendPeriod(settings(), kDzien, kDzien);
        EXPECT_EQ(standIn.totalSends(), before);
    }
    {
        SCOPED_TRACE("440: sent before by someone else, the existing number is taken");
        const auto invs = invoicesOfTheDay(1);
        const ksef_test::ReadXml x = ksef_test::readXml(invoices::ksef::storedEInvoice(invs[0].numer, u"FA"_s)->xml);
        // Registers an earlier invoice with the same seller, type and number, so the send is
        // answered with 440. The run then adopts that existing number while keeping code 440.
        const QString existing = standIn.preexisting(QString::fromLatin1(kSellerNip), x.first(u"RodzajFaktury"_s), x.first(u"P_2"_s));
        ksef::sendPeriod(settings(), kDzien, kDzien);
        EXPECT_EQ(column(invs[0].numer, "stan"), u"nadana"_s);
        EXPECT_EQ(invoices::ksef::storedEInvoice(invs[0].numer, u"FA"_s)->ksefNumber, existing);
        EXPECT_EQ(column(invs[0].numer, "kod"), u"440"_s);
    }
    {
        SCOPED_TRACE("415: the session's key cannot be decrypted; the invoices go again in a new session");
        const auto invs = invoicesOfTheDay(2);
        ksef_test::Faults f;
        f.undecryptableKey = true;
        standIn.setFaults(f);
        // Counts the batch-session closes before the run. The run adds two: the session whose key
        // failed, and the new one that sends the invoices.
        const qsizetype closed = standIn.requests().filter(u"POST /v2/sessions/batch"_s).filter(u"close"_s).size();
        ksef::sendPeriod(settings(), kDzien, kDzien);
        expectNumberedOnce(invs);
        EXPECT_EQ(standIn.requests().filter(u"POST /v2/sessions/batch"_s).filter(u"close"_s).size(), closed + 2);
    }
    {
        SCOPED_TRACE("a receipt naming the test environment is kept with the check it did not pass");
        const auto invs = invoicesOfTheDay(1);
        ksef_test::Faults f;
        f.testEnvironmentUpo = true;
        standIn.setFaults(f);
        ksef::sendPeriod(settings(), kDzien, kDzien);
        expectNumberedOnce(invs, false);
        EXPECT_TRUE(column(invs[0].numer, "upo_uwagi").startsWith(u"UPO niezgodne ze schematem"_s)) << column(invs[0].numer, "upo_uwagi").toStdString();
    }
    {
        // A hundred 500 answers on batch paths outlast the retries. sendPeriod throws ApiError,
        // and the FAIL inside the try marks a missing throw.
        SCOPED_TRACE("a lasting 500 ends as a clear message, the invoice still queued and sent by the next run");
        const auto invs = invoicesOfTheDay(1);
        ksef_test::Faults f;
        f.pathPart = u"/sessions/batch"_s;
        f.serverErrors = 100;
        standIn.setFaults(f);
        try {
            ksef::sendPeriod(settings(), kDzien, kDzien);
            FAIL() << "a lasting server error was not reported";
        } catch (const ksef::ApiError& e) {
            EXPECT_TRUE(e.message().contains(u"błąd serwera (HTTP 500)"_s)) << e.message().toStdString();
        }
        // The failed run leaves the invoice queued, not owned and not refused, so the next run
        // sends it once.
        EXPECT_EQ(column(invs[0].numer, "stan"), u"kolejka"_s);
        EXPECT_EQ(ksef::sendingStatus(invs[0].numer, u"FA"_s), u"do wysłania"_s);
        standIn.setFaults({});
        ksef::sendPeriod(settings(), kDzien, kDzien);
        expectNumberedOnce(invs);
    }
    {
        // Two 429s with no wait, one 1000 ms time-out, one expired access token and three
        // processing polls all fall in one run. Both invoices must end numbered anyway.
        SCOPED_TRACE("429, a time-out and an expired access token on the way are waited out");
        const auto invs = invoicesOfTheDay(2);
        ksef_test::Faults f;
        f.pathPart = u"/sessions/"_s;
        f.tooManyRequests = 2;
        f.retryAfterSeconds = 0;
        f.timeouts = 1;
        f.timeoutMs = 1000;
        f.expiredAccess = 1;
        f.processingPolls = 3;
        standIn.setFaults(f);
        ksef::sendPeriod(settings(), kDzien, kDzien);
        for (const auto& inv : invs) EXPECT_EQ(column(inv.numer, "stan"), u"nadana"_s);
    }
    {
        SCOPED_TRACE("a wrong token: nothing is sent, the message says why");
        const auto invs = invoicesOfTheDay(1);
        ksef::SendSettings s = settings();
        // An unknown token fails at login before any invoice is claimed. The row stays queued with
        // no owner.
        s.token = u"zly"_s;
        try {
            ksef::sendPeriod(s, kDzien, kDzien);
            FAIL();
        } catch (const ksef::ApiError& e) {
            EXPECT_TRUE(e.message().contains(u"Logowanie do KSeF nie powiodło się"_s)) << e.message().toStdString();
        }
        EXPECT_EQ(column(invs[0].numer, "stan"), u"kolejka"_s);
        EXPECT_EQ(column(invs[0].numer, "wlasciciel"), QString());
    }
    EXPECT_TRUE(standIn.schemaProblems().isEmpty()) << standIn.schemaProblems().join(u"\n"_s).toStdString();
}

TEST_F(KsefSendTest, TheTokenIsStoredEncryptedAndATokenFileMustBePrivate) {
    ksef::Connection c;
    c.environment = u"inny"_s;
    c.address = standIn.baseUrl();
    c.caFile = standIn.caFile();
    c.nip = QString::fromLatin1(kSellerNip);
    // Saving with a token stores it encrypted: no table holds the plain text, yet storedToken
    // returns it.
    ksef::saveConnection(c, QString::fromLatin1(kToken));
    EXPECT_FALSE(tokenStored());
    EXPECT_TRUE(ksef::readConnection().hasToken);
    EXPECT_EQ(ksef::storedToken(), QString::fromLatin1(kToken));
    // Saving the other settings keeps the token.
    ksef::saveConnection(c);
    EXPECT_EQ(ksef::storedToken(), QString::fromLatin1(kToken));
    // "Sprawdź połączenie" logs in with what is stored and says how it went.
    EXPECT_TRUE(ksef::checkConnection(c).startsWith(u"Połączenie z KSeF działa"_s)) << ksef::checkConnection(c).toStdString();
    // A token passed to checkConnection is used instead of the stored one. A wrong token yields
    // the login failure inside the message.
    const QString wrong = ksef::checkConnection(c, u"zly-token"_s);
    EXPECT_TRUE(wrong.startsWith(u"Połączenie z KSeF nie działa: Logowanie do KSeF nie powiodło się"_s)) << wrong.toStdString();
    c.caFile.clear();
    // Without the CA file the connection to standIn cannot be secured, and the message says so.
    EXPECT_TRUE(ksef::checkConnection(c).contains(u"bezpiecznego połączenia"_s)) << ksef::checkConnection(c).toStdString();
    // The session's context is the NIP the connection names (the receiving side asks in the same
    // context), not the seller's.
    EXPECT_EQ(ksef::companySendSettings(u"x"_s).nip, QString::fromLatin1(kSellerNip));
    // companySendSettings takes its NIP from the saved connection, whatever argument is passed.
    c.nip = u"1234563218"_s;
    ksef::saveConnection(c);
    EXPECT_EQ(ksef::companySendSettings(u"x"_s).nip, u"1234563218"_s);
    c.nip = QString::fromLatin1(kSellerNip);
    c.environment = u"produkcja2"_s;
    // An unknown environment name is refused with store::Refusal.
    EXPECT_THROW(ksef::saveConnection(c), store::Refusal);

    QTemporaryDir dir;
    const QString file = dir.filePath(u"token"_s);
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(kToken);
    f.close();
    // A token file that others can read is refused, and the message gives the chmod 600 remedy.
    // Once made owner-only, the same file is read.
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther);
    try {
        ksef::tokenFromFile(file);
        FAIL();
    } catch (const store::Refusal& e) {
        EXPECT_TRUE(e.message().contains(u"chmod 600"_s)) << e.message().toStdString();
    }
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_EQ(ksef::tokenFromFile(file), QString::fromLatin1(kToken));
}

// The command line: the scheduled sender, killed at random moments and run again, and two at once.
// The chosen documents alone are sent; a run stopped between sessions leaves each document whole
// and the next run sends the rest, each once.
TEST_F(KsefSendTest, AStoppedRunOfChosenDocumentsLeavesEachWholeAndTheNextRunSendsTheRestOnce) {
    const auto invs = invoicesOfTheDay(5);
    std::vector<invoices::ksef::DocumentRef> chosen;
    // Chooses invoices 0, 2 and 3. Invoices 1 and 4 serve to prove that unchosen documents are
    // untouched.
    for (int i : {0, 2, 3}) chosen.push_back(ksef::documentOf(invs[static_cast<size_t>(i)].numer, u"FA"_s));
    ksef::SendSettings s = settings();
    // One invoice per session lets the stop take effect between sessions.
    s.sessionSize = 1;
    QStringList told;
    bool stop = false;
    const std::vector<ksef::SendResult> first = ksef::sendDocuments(
        s, chosen,
        [&](const ksef::SendResult& r) {
            told << ksef::resultLine(r);
            stop = true;  // Esc pressed while the first invoice was under way
        },
        [&] { return stop; });
    ASSERT_EQ(first.size(), 3u);
    EXPECT_TRUE(first[0].numbered()) << first[0].text.toStdString();
    for (size_t i : {1u, 2u}) {
        EXPECT_FALSE(first[i].numbered());
        EXPECT_EQ(first[i].text, u"do wysłania"_s);
        EXPECT_EQ(column(chosen[i].numer, "sesja"), QString()) << "never in a session";
        EXPECT_EQ(column(chosen[i].numer, "wlasciciel"), QString()) << "released";
        EXPECT_EQ(standIn.sendsOf(hashOf(chosen[i].numer)), 0);
    }
    EXPECT_EQ(told.size(), 3) << told.join(u"\n"_s).toStdString();
    EXPECT_TRUE(maintenance::checkConsistency().clean()) << maintenance::checkConsistency().violations.join(u"\n"_s).toStdString();

    // Without a stop, the second call sends only the two still queued. The first is already
    // numbered and is not sent again.
    const std::vector<ksef::SendResult> second = ksef::sendDocuments(s, chosen);
    for (const ksef::SendResult& r : second) EXPECT_TRUE(r.numbered()) << r.text.toStdString();
    expectNumberedOnce({invs[0], invs[2], invs[3]});
    // What was not chosen was never sent.
    for (int i : {1, 4}) {
        EXPECT_EQ(standIn.sendsOf(hashOf(invs[static_cast<size_t>(i)].numer)), 0);
        // An unchosen invoice has no sending row, so column reads empty.
        EXPECT_EQ(column(invs[static_cast<size_t>(i)].numer, "stan"), QString());
    }
    // Three closes in all, one per invoice, since sessionSize is 1 and the stopped run closed only
    // its first session.
    EXPECT_EQ(standIn.requests().filter(u"POST /v2/sessions/batch"_s).filter(u"close"_s).size(), 3) << "a session per invoice";
}

// The day an offline invoice must reach the system by: the next working day after its issue date.
TEST(KsefOfflineDeadlineTest, IsTheNextWorkingDayAfterTheIssueDate) {
    // Each case pairs an issue date with the expected deadline, stepping over weekends and the
    // public holidays named beside it.
    const struct {
        QDate issued, deadline;
    } cases[] = {
        {{2025, 7, 8}, {2025, 7, 9}},     // Wednesday -> Thursday (the ministry's example)
        {{2026, 3, 6}, {2026, 3, 9}},     // Friday -> Monday
        {{2026, 3, 7}, {2026, 3, 9}},     // Saturday -> Monday
        {{2026, 4, 3}, {2026, 4, 7}},     // Good Friday -> past Easter Monday
        {{2025, 12, 23}, {2025, 12, 29}}, // Christmas Eve, Christmas, the weekend
        {{2026, 11, 10}, {2026, 11, 12}}, // Independence Day
        {{2026, 6, 3}, {2026, 6, 5}},     // Corpus Christi
        {{2026, 12, 31}, {2027, 1, 4}},   // New Year, then the weekend
    };
    // The issue date is printed with a failure so the broken case is visible.
    for (const auto& c : cases) EXPECT_EQ(ksef::offlineDeadline(c.issued), c.deadline) << c.issued.toString(Qt::ISODate).toStdString();
}

// An invoice issued offline: its deadline in the register, the warning once overdue, sent with
// offlineMode in a session of its own; one the system rejects goes again as a technical
// correction naming the rejected XML's hash.
TEST_F(KsefSendTest, AnOfflineInvoiceIsSentWithOfflineModeAndARejectedOneAsATechnicalCorrection) {
    const auto invs = invoicesOfTheDay(3);
    // Issues invoices 0 and 1 offline. Invoice 2 stays online for comparison.
    ksef::issueOffline(invs[0].numer, u"FA"_s);
    ksef::issueOffline(invs[1].numer, u"FA"_s);
    const QDate deadline = ksef::offlineDeadline(kDzien);
    EXPECT_EQ(ksef::sendingStatus(invs[0].numer, u"FA"_s), u"offline do "_s + deadline.toString(u"dd-MM-yyyy"_s));
    EXPECT_FALSE(invoices::ksef::frozenRefusal(invs[0].numer, u"FA"_s).isEmpty()) << "issued: frozen";
    // On the deadline itself nothing is late. The day after, both offline invoices are listed, in
    // the "faktura N: termin D" form.
    EXPECT_TRUE(ksef::overdueOffline(deadline).isEmpty()) << "not late on its deadline";
    const QStringList late = ksef::overdueOffline(deadline.addDays(1));
    ASSERT_EQ(late.size(), 2) << late.join(u"\n"_s).toStdString();
    EXPECT_EQ(late[0], u"faktura %1: termin %2"_s.arg(invs[0].nrStr, deadline.toString(u"dd-MM-yyyy"_s)));
    EXPECT_TRUE(ksef::overdueWarning(deadline.addDays(1)).contains(invs[1].nrStr));
    // A technical correction is refused for an invoice that the system has not rejected.
    EXPECT_THROW(ksef::sendTechnicalCorrection(settings(), invs[0].numer, u"FA"_s), store::Refusal) << "not rejected";

    // Hashes are captured before sending, to prove the run sends the XML that was issued and does
    // not rebuild it.
    const QString printed0 = hashOf(invs[0].numer), printed1 = hashOf(invs[1].numer);
    ksef_test::Faults f;
    f.reject450 = {invs[1].nrStr};
    standIn.setFaults(f);
    ksef::sendPeriod(settings(), kDzien, kDzien);
    standIn.setFaults({});
    EXPECT_EQ(hashOf(invs[0].numer), printed0) << "the XML sent is the one the codes were printed from";
    // The offline invoice is sent in offline mode. The online one is not, since it goes in a
    // session of its own.
    EXPECT_TRUE(standIn.sentOffline(printed0));
    EXPECT_FALSE(standIn.sentOffline(hashOf(invs[2].numer))) << "an online invoice in a session of its own";
    expectNumberedOnce({invs[0], invs[2]});
    EXPECT_EQ(column(invs[1].numer, "stan"), u"odrzucona"_s);
    // A rejected offline invoice still counts as overdue until the correction is numbered.
    EXPECT_TRUE(ksef::overdueOffline(deadline.addDays(1)).join(u""_s).contains(invs[1].nrStr)) << "a rejected one is still late";
    // An invoice that already has a number cannot be issued offline.
    EXPECT_THROW(ksef::issueOffline(invs[2].numer, u"FA"_s), store::Refusal) << "numbered already";

    // The correction builds new XML, so the hash changes. standIn links the old hash to the new
    // one, skrot_kor keeps the rejected hash, and the overdue list empties.
    const ksef::SendResult corrected = ksef::sendTechnicalCorrection(settings(), invs[1].numer, u"FA"_s);
    EXPECT_TRUE(corrected.numbered()) << corrected.text.toStdString();
    const QString fresh = hashOf(invs[1].numer);
    EXPECT_NE(fresh, printed1);
    EXPECT_EQ(standIn.correctionOf(printed1), fresh);
    EXPECT_EQ(column(invs[1].numer, "skrot_kor"), printed1);
    EXPECT_EQ(invoices::ksef::storedEInvoice(invs[1].numer, u"FA"_s)->ksefNumber, standIn.numberOf(fresh));
    EXPECT_TRUE(ksef::overdueOffline(deadline.addDays(1)).isEmpty());
    EXPECT_TRUE(standIn.schemaProblems().isEmpty()) << standIn.schemaProblems().join(u"\n"_s).toStdString();
    EXPECT_TRUE(maintenance::checkConsistency().clean()) << maintenance::checkConsistency().violations.join(u"\n"_s).toStdString();
}

// The offline certificate is stored with the connection, its password encrypted; only a
// certificate of the Offline type opened with its password is accepted.
TEST_F(KsefSendTest, TheOfflineCertificateMustBeOfTheOfflineTypeAndItsPasswordIsStoredEncrypted) {
    QTemporaryDir dir;
    // Three certificates with the same password: a proper offline one, one made with
    // digitalSignature named "auth", and a bare one.
    const QString offline = ksef_test::offlineCertificate(dir.path(), u"haslo-offline"_s);
    const QString authentication = ksef_test::offlineCertificate(dir.path(), u"haslo-offline"_s, u"digitalSignature"_s, u"auth"_s);
    const QString bare = ksef_test::offlineCertificate(dir.path(), u"haslo-offline"_s, QString(), u"bare"_s);
    ASSERT_FALSE(offline.isEmpty());
    ASSERT_FALSE(authentication.isEmpty());
    ASSERT_FALSE(bare.isEmpty());
    ksef::Connection c;
    c.environment = u"inny"_s;
    c.address = standIn.baseUrl();
    c.caFile = standIn.caFile();
    c.nip = QString::fromLatin1(kSellerNip);
    const struct {
        QString file, password;
        const char* message;
    } refused[] = {
        {offline, u"zle"_s, "Błędne hasło certyfikatu offline"},
        {authentication, u"haslo-offline"_s, "nie jest certyfikatem KSeF typu Offline"},
        {bare, u"haslo-offline"_s, "nie jest certyfikatem KSeF typu Offline"},
    };
    // Each refusal rejects the whole save: afterwards not even the token is stored.
    for (const auto& r : refused) {
        c.offlineCertificate = r.file;
        try {
            ksef::saveConnection(c, QString::fromLatin1(kToken), r.password);
            ADD_FAILURE() << r.message;
        } catch (const store::Refusal& e) {
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(r.message))) << e.message().toStdString();
        }
        EXPECT_FALSE(ksef::readConnection().hasToken) << "nothing stored";
    }
    c.offlineCertificate = offline;
    ksef::saveConnection(c, QString::fromLatin1(kToken), u"haslo-offline"_s);
    EXPECT_TRUE(ksef::readConnection().hasOfflinePassword);
    EXPECT_EQ(ksef::readConnection().offlineCertificate, offline);
    EXPECT_EQ(ksef::storedOfflineCertificate().serial(), u"01F20A5D352AE590"_s);
    // The password is not kept in plain text in the haslo_off column.
    EXPECT_EQ(store::scalar(u"SELECT COUNT(*) FROM tarn.ksef_polaczenie WHERE haslo_off LIKE '%haslo-offline%'"_s).toInt(), 0);
    // Saved again without typing the password, the stored one is kept.
    c.sendAfterSave = true;
    ksef::saveConnection(c);
    EXPECT_TRUE(ksef::readConnection().sendAfterSave);
    EXPECT_EQ(ksef::storedOfflineCertificate().serial(), u"01F20A5D352AE590"_s);
}

class KsefSendCommandTest : public KsefSendTest {
protected:
    void SetUp() override {
        KsefSendTest::SetUp();
        tokenFile_ = tmp_.filePath(u"token"_s);
        QFile f(tokenFile_);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(kToken);
        f.close();
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    // An empty token argument uses the private token file that SetUp wrote.
    void start(QProcess& p, const QString& token = {}) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"ROGAL_KSEF_URL"_s, standIn.baseUrl());
        env.insert(u"ROGAL_KSEF_CA"_s, standIn.caFile());
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(ROGALDB_EXE), QStringList{u"--root"_s, root_.root(), u"ksef-wyslij"_s, u"DEMO"_s, u"2026"_s,
                                                         u"--token-plik"_s, token.isEmpty() ? tokenFile_ : token});
        ASSERT_TRUE(p.waitForStarted());
    }
    // Waits up to two minutes and returns the exit code with stdout and stderr joined.
    std::pair<int, QString> run(const QString& token = {}) {
        QProcess p;
        start(p, token);
        EXPECT_TRUE(p.waitForFinished(120000));
        return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError())};
    }
    QTemporaryDir tmp_;
    QString tokenFile_;
};

TEST_F(KsefSendCommandTest, SendsThePeriodOneLinePerInvoiceAndExitsZeroWhenAllAreNumbered) {
    const auto invs = invoicesOfTheDay(3);
    const auto [rc, text] = run();
    EXPECT_EQ(rc, 0) << text.toStdString();
    for (const auto& inv : invs) EXPECT_TRUE(text.contains(u"faktura %1: KSeF nr "_s.arg(inv.nrStr))) << text.toStdString();
    // Exit code 0 comes with one line per invoice and a summary with no unnumbered documents.
    EXPECT_TRUE(text.contains(u"Dokumentów: 3, z numerem KSeF: 3, bez numeru: 0"_s)) << text.toStdString();
    expectNumberedOnce(invs);
    EXPECT_FALSE(text.contains(u"0f0e0d0c0b0a0908"_s));
    EXPECT_FALSE(tokenStored());

    // A wrong token and a token file others can read give clear messages.
    invoicesOfTheDay(1);
    QFile wrong(tmp_.filePath(u"zly"_s));
    ASSERT_TRUE(wrong.open(QIODevice::WriteOnly));
    // Writes a token that standIn has no record of, in a private file, so only the login can fail.
    wrong.write("20260101-EC-FFFFFFFFFF-FFFFFFFFFF-00|nip-5260250995|00");
    wrong.close();
    wrong.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const auto [bad, badText] = run(wrong.fileName());
    EXPECT_EQ(bad, 1);
    EXPECT_TRUE(badText.contains(u"Logowanie do KSeF nie powiodło się"_s)) << badText.toStdString();
    // The same file made group-readable is refused before login, with its own message and exit
    // code 1.
    wrong.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup);
    const auto [open, openText] = run(wrong.fileName());
    EXPECT_EQ(open, 1);
    EXPECT_TRUE(openText.contains(u"mogą czytać inni użytkownicy"_s)) << openText.toStdString();
    // Without a token file and with no token stored the command names its own option.
    QProcess none;
    // With no --token-plik and no stored token, the command exits 1 and names the option.
    none.start(QStringLiteral(ROGALDB_EXE), {u"--root"_s, root_.root(), u"ksef-wyslij"_s, u"DEMO"_s, u"2026"_s});
    ASSERT_TRUE(none.waitForFinished(60000));
    EXPECT_EQ(none.exitCode(), 1);
    const QString noneText = QString::fromUtf8(none.readAllStandardOutput() + none.readAllStandardError());
    EXPECT_TRUE(noneText.contains(u"podaj --token-plik PLIK"_s)) << noneText.toStdString();
}

TEST_F(KsefSendCommandTest, KilledAtRandomMomentsAndRunAgainEveryInvoiceIsNumberedOnce) {
    ksef_test::Faults f;
    // Two processing polls stretch each run so that kills land in different steps.
    f.processingPolls = 2;  // the runs last long enough for kills to fall in every step
    standIn.setFaults(f);
    std::vector<invoices::SaveResult> all;
    const quint32 seed = QRandomGenerator::global()->generate();
    SCOPED_TRACE("kill moments drawn with seed " + std::to_string(seed));
    QRandomGenerator rnd(seed);
    const int kills = 22;
    // Each of the 22 rounds adds two invoices, starts a run and kills it 50–1599 ms later. The
    // seed above reproduces the moments.
    for (int k = 0; k < kills; ++k) {
        const auto more = invoicesOfTheDay(2);
        all.insert(all.end(), more.begin(), more.end());
        QProcess p;
        start(p);
        QThread::msleep(static_cast<unsigned long>(rnd.bounded(50, 1600)));
        ::kill(static_cast<pid_t>(p.processId()), SIGKILL);
        p.waitForFinished(10000);
        // Sets the faults again, so the next run starts from the same fault settings and not from
        // what the killed run left.
        standIn.setFaults(f);
    }
    const auto [rc, text] = run();
    EXPECT_EQ(rc, 0) << text.toStdString();
    expectNumberedOnce(all);
    // standIn numbered exactly as many invoices as exist, 22 × 2 = 44, so none was numbered twice.
    EXPECT_EQ(standIn.numbered(), static_cast<int>(all.size()));
    EXPECT_TRUE(standIn.schemaProblems().isEmpty()) << standIn.schemaProblems().join(u"\n"_s).toStdString();
}

TEST_F(KsefSendCommandTest, TwoProcessesSendingOnePeriodSendEachInvoiceOnce) {
    const auto invs = invoicesOfTheDay(6);
    ksef_test::Faults f;
    f.processingPolls = 2;
    standIn.setFaults(f);
    // Both processes start at once over the same six invoices. Each must exit 0, and every invoice
    // must be sent and numbered once.
    QProcess a, b;
    start(a);
    start(b);
    ASSERT_TRUE(a.waitForFinished(120000));
    ASSERT_TRUE(b.waitForFinished(120000));
    EXPECT_EQ(a.exitCode(), 0) << a.readAllStandardOutput().toStdString() << a.readAllStandardError().toStdString();
    EXPECT_EQ(b.exitCode(), 0) << b.readAllStandardOutput().toStdString() << b.readAllStandardError().toStdString();
    expectNumberedOnce(invs);
}

}  // namespace
