// Receiving suppliers' invoices through the stand-in: a few downloaded one by one, a backlog in
// export packages, the high-water mark, limits, and the command line killed and run again.
#include "invoices/ksef_seller.h"
#include "invoices/ksef_xml.h"
#include "ksef/ksef_fixture.h"
#include "ksef/ksef_standin.h"
#include "ksef/receive.h"
#include "ksef/sender.h"
#include "ksef/settings.h"
#include "ksef/standin_receive.h"
#include "maintenance/consistency.h"
#include "store/connection.h"

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>
#include <csignal>

using namespace Qt::StringLiterals;

namespace {

using ksef_test::kToken;
// Both NIPs serve as sellers of supplier invoices. The receive tests also read kMill back from the
// XML the builder makes.
constexpr char kMill[] = "7770001128";
constexpr char kDairy[] = "9510002356";

// Wraps the KsefTest base around a standIn server and a ReceiveStandIn over it. receive holds the
// supplier invoices, the high-water mark, package limits and counters for downloads, exports and
// queries.
class KsefReceiveTest : public ksef_test::KsefTest {
protected:
    void SetUp() override {
        KsefTest::SetUp();
        // Registers the token for kSellerNip so that synchronise and the command line can log in
        // in that context. Invoices are fetched for this NIP as buyer, which is why an invoice it
        // issued itself is not stored.
        standIn.addToken(QString::fromLatin1(kSellerNip), QString::fromLatin1(kToken));
    }
    ksef::SendSettings settings() const {
        ksef::SendSettings s;
        // Each synchronise call builds its settings afresh from standIn's endpoint with the
        // argument 2000, plus the seller's NIP and token.
        s.endpoint = standIn.endpoint(2000);
        s.nip = QString::fromLatin1(kSellerNip);
        s.token = QString::fromLatin1(kToken);
        return s;
    }
    // A supplier's invoice made by Rogal's own e-invoice builder, in a database where the mill is
    // the seller and the bakery the buyer.
    QByteArray builderInvoice() {
        // Reads the own seller first so it can be put back after the swap.
        const invoices::ksef::Seller own = invoices::ksef::readSeller();
        invoices::ksef::Seller mill = own;
        mill.nip = QString::fromLatin1(kMill);
        mill.nazwa = u"Młyn Zbożowy Sp. z o.o."_s;
        // The swap runs in this order: the mill becomes the seller, then the buyer gets the
        // bakery's NIP. buildXml runs while both swapped values are in place, so the XML has the
        // mill selling to the bakery.
        invoices::ksef::saveSeller(mill);
        const QVariant buyerNip = store::scalar(u"SELECT nip FROM tarn.kontrah WHERE numer = :k"_s, {{u":k"_s, kBuyer}});
        store::exec(u"UPDATE tarn.kontrah SET nip = :n WHERE numer = :k"_s, {{u":n"_s, QString::fromLatin1(kSellerNip)}, {u":k"_s, kBuyer}});
        const invoices::SaveResult inv = typedInvoice(kBuyer, {{u"20001"_s, 10}, {u"20002"_s, 5}});
        const QByteArray xml = invoices::ksef::buildXml(inv.numer, u"FA"_s, QDateTime::currentDateTimeUtc()).xml;
        // Puts the seller and the buyer's NIP back, so later steps and the consistency check see
        // the database as it was.
        invoices::ksef::saveSeller(own);
        store::exec(u"UPDATE tarn.kontrah SET nip = :n WHERE numer = :k"_s, {{u":n"_s, buyerNip}, {u":k"_s, kBuyer}});
        return xml;
    }
    // `n` hand-written invoices of a supplier, numbered on from `first`.
    std::vector<QString> supplierInvoices(int n, int first, const char* nip = kMill) {
        std::vector<QString> out;
        for (int i = 0; i < n; ++i) {
            ksef_test::SupplierInvoice inv;
            inv.sellerNip = QString::fromLatin1(nip);
            inv.number = u"FV %1/2026"_s.arg(first + i);
            inv.lines = {{u"Mąka pszenna typ 650"_s, u"M650"_s, u"5901234123457"_s, u"kg"_s, 100.0 + i, 2.15, 0, u"5"_s, false, {}},
                         {u"Worek papierowy"_s, u"W1"_s, {}, u"szt"_s, 10, 0.5, 0, u"23"_s, false, {}}};
            out.push_back(receive.add(ksef_test::supplierXml(inv)));
        }
        return out;
    }
    static qint64 stored(const QString& ksef) {
        // Counts the inbox rows with this KSeF number. 1 means stored exactly once, and 0 means
        // never stored.
        return store::scalar(u"SELECT COUNT(*) FROM tarn.ksef_odebrane WHERE nr_ksef = :k"_s, {{u":k"_s, ksef}}).toLongLong();
    }
    static qint64 inboxSize() { return store::scalar(u"SELECT COUNT(*) FROM tarn.ksef_odebrane"_s).toLongLong(); }
    // For each number it expects a single row and a stored XML byte-identical to what receive
    // holds. SCOPED_TRACE names the number that failed.
    void expectEachStoredOnceByteForByte(const std::vector<QString>& numbers) {
        for (const QString& k : numbers) {
            SCOPED_TRACE(k.toStdString());
            EXPECT_EQ(stored(k), 1);
            EXPECT_EQ(ksef::receivedXml(k), receive.xmlOf(k));
        }
    }
    static void expectClean() {
        const store::CheckReport r = maintenance::checkConsistency();
        EXPECT_TRUE(r.clean()) << r.violations.join(u"\n"_s).toStdString();
    }
    void expectNoSchemaProblems() const {
        EXPECT_TRUE(standIn.schemaProblems().isEmpty()) << standIn.schemaProblems().join(u"\n"_s).toStdString();
    }

    ksef_test::StandIn standIn;
    ksef_test::ReceiveStandIn receive{standIn};
};

TEST_F(KsefReceiveTest, AFewNewInvoicesAreDownloadedOneByOneStoredByteForByteAndNeverTwice) {
    std::vector<QString> numbers{receive.add(builderInvoice())};
    for (const QString& k : supplierInvoices(2, 1)) numbers.push_back(k);
    // An invoice the bakery issued itself is not the bakery's purchase.
    ksef_test::SupplierInvoice own;
    own.sellerNip = QString::fromLatin1(kSellerNip);
    own.buyerNip = QString::fromLatin1(kDairy);
    own.lines = {{u"Chleb"_s, {}, {}, u"szt"_s, 10, 3, 0, u"5"_s, false, {}}};
    const QString issued = receive.add(ksef_test::supplierXml(own));

    // Two 429 answers with a one-second Retry-After on every path containing /invoices/.
    // synchronise must wait them out and still store all three.
    ksef_test::Faults busy;
    busy.pathPart = u"/invoices/"_s;
    busy.tooManyRequests = 2;
    busy.retryAfterSeconds = 1;
    standIn.setFaults(busy);
    const ksef::SyncResult first = ksef::synchronise(settings(), 2026);
    // found is 3 rather than 4 because the invoice the bakery issued itself is not counted. Three
    // new invoices go one by one, not through an export.
    EXPECT_EQ(first.found, 3);
    EXPECT_EQ(first.stored, 3);
    EXPECT_FALSE(first.viaExport);
    expectEachStoredOnceByteForByte(numbers);
    EXPECT_EQ(stored(issued), 0);
    EXPECT_EQ(ksef::receiveMark(), receive.hwm());
    // One download per stored invoice. The self-issued invoice is never fetched.
    EXPECT_EQ(receive.downloads(), 3);
    const ksef::ReceivedInvoice built = ksef::readReceived(ksef::receivedXml(numbers[0]));
    EXPECT_EQ(built.sellerNip, QString::fromLatin1(kMill));
    EXPECT_EQ(built.lines.size(), 2u);

    // Nothing new: nothing downloaded again. An invoice stored after the system's mark waits for
    // the mark to pass it.
    const QString markBefore = receive.hwm();
    // Holds the system's mark where it stands, so an invoice added after it lies beyond the mark.
    // The second run then stores and downloads nothing.
    receive.setHwm(QDateTime::fromString(markBefore, Qt::ISODateWithMs));
    const QString late = supplierInvoices(1, 10, kDairy).front();
    const ksef::SyncResult second = ksef::synchronise(settings(), 2026);
    EXPECT_EQ(second.stored, 0);
    EXPECT_EQ(stored(late), 0);
    EXPECT_EQ(receive.downloads(), 3);
    // With the hold cleared, the third run reaches the late invoice: one more row, downloads go
    // from 3 to 4, and the mark follows receive again.
    receive.setHwm({});
    const ksef::SyncResult third = ksef::synchronise(settings(), 2026);
    EXPECT_EQ(third.stored, 1);
    EXPECT_EQ(stored(late), 1);
    EXPECT_EQ(receive.downloads(), 4);
    EXPECT_EQ(ksef::receiveMark(), receive.hwm());
    expectClean();
    expectNoSchemaProblems();
}

TEST_F(KsefReceiveTest, ABacklogComesInTruncatedExportPackagesEachStoredWithTheMarkItReaches) {
    // 40 invoices against 15 per package. Each next package starts at the mark and repeats the
    // invoice stored there, so the backlog takes three exports.
    const std::vector<QString> numbers = supplierInvoices(40, 1);
    receive.setPackageLimit(15);
    receive.setPartSize(5000);  // several parts per package
    receive.setExportPolls(2);
    const ksef::SyncResult r = ksef::synchronise(settings(), 2026);
    EXPECT_TRUE(r.viaExport);
    EXPECT_EQ(r.stored, 40);
    EXPECT_EQ(receive.exports(), 3);
    // No single downloads at all: the whole backlog arrived through export packages.
    EXPECT_EQ(receive.downloads(), 0);
    expectEachStoredOnceByteForByte(numbers);
    EXPECT_EQ(ksef::receiveMark(), receive.hwm());
    // Run again: the package from the mark repeats the invoice stored at it, which is not stored twice.
    const std::vector<QString> more = supplierInvoices(12, 100, kDairy);
    const ksef::SyncResult again = ksef::synchronise(settings(), 2026);
    EXPECT_EQ(again.stored, 12);
    // 40 from the first run plus 12 new. The invoice repeated at the mark added no row.
    EXPECT_EQ(inboxSize(), 52);
    expectEachStoredOnceByteForByte(more);
    expectClean();
    expectNoSchemaProblems();
}

TEST_F(KsefReceiveTest, AStoredInvoiceChangedAfterwardsIsReportedByTheCheck) {
    supplierInvoices(2, 1);
    ASSERT_EQ(ksef::synchronise(settings(), 2026).stored, 2);
    const QString mark = ksef::receiveMark();
    // The consistency check sees a stored invoice changed afterwards.
    store::exec(u"UPDATE tarn.ksef_odebrane SET xml = CAST(xml || ' ' AS BLOB) WHERE id_w = (SELECT MIN(id_w) FROM tarn.ksef_odebrane)"_s);
    const store::CheckReport r = maintenance::checkConsistency();
    ASSERT_EQ(r.violations.size(), 1) << r.violations.join(u"\n"_s).toStdString();
    EXPECT_TRUE(r.violations[0].contains(u"nie zgadza się ze skrótem"_s));
    // The check only reports the change. The receiving mark is left as the synchronisation set it.
    EXPECT_EQ(mark, receive.hwm());
}

// The command line, killed while it works and run again.
class KsefReceiveCommandTest : public KsefReceiveTest {
protected:
    void SetUp() override {
        KsefReceiveTest::SetUp();
        tokenFile_ = tmp_.filePath(u"token"_s);
        QFile f(tokenFile_);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(kToken);
        f.close();
        // Owner-only permissions, because the command refuses a token file that others can read.
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    void start(QProcess& p) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The environment points the child process at standIn's address and CA file instead of a
        // real server.
        env.insert(u"ROGAL_KSEF_URL"_s, standIn.baseUrl());
        env.insert(u"ROGAL_KSEF_CA"_s, standIn.caFile());
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(ROGALDB_EXE),
                QStringList{u"--root"_s, root_.root(), u"ksef-pobierz"_s, u"DEMO"_s, u"2026"_s, u"--token-plik"_s, tokenFile_});
        ASSERT_TRUE(p.waitForStarted());
    }
    // Waits up to two minutes, then returns the exit code with stdout and stderr joined for the
    // assertions.
    std::pair<int, QString> run() {
        QProcess p;
        start(p);
        EXPECT_TRUE(p.waitForFinished(120000));
        return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError())};
    }
    QTemporaryDir tmp_;
    QString tokenFile_;
};

// Six rounds of 50 invoices, the supplier alternating by round. Odd rounds are killed 100–1499 ms
// after start, even rounds run to the end, and a final run finishes the work. The seed is printed
// so a failing run of kill moments can be repeated.
TEST_F(KsefReceiveCommandTest, ThreeHundredInvoicesOverSeveralRunsWithKilledRunsEachStoredOnceAndTheMarkRight) {
    receive.setPackageLimit(40);
    receive.setExportPolls(1);
    const quint32 seed = QRandomGenerator::global()->generate();
    SCOPED_TRACE("kill moments drawn with seed " + std::to_string(seed));
    QRandomGenerator rnd(seed);
    std::vector<QString> all;
    int kills = 0;
    for (int round = 0; round < 6; ++round) {
        const std::vector<QString> more = supplierInvoices(50, round * 50 + 1, round % 2 ? kDairy : kMill);
        all.insert(all.end(), more.begin(), more.end());
        if (round % 2 == 1) {
            QProcess p;
            start(p);
            QThread::msleep(static_cast<unsigned long>(rnd.bounded(100, 1500)));
            ::kill(static_cast<pid_t>(p.processId()), SIGKILL);
            p.waitForFinished(10000);
            ++kills;
        } else {
            const auto [rc, text] = run();
            EXPECT_EQ(rc, 0) << text.toStdString();
        }
    }
    const auto [rc, text] = run();
    EXPECT_EQ(rc, 0) << text.toStdString();
    // The final run's output must report the mark that receive ended at, and the database mark
    // must equal it.
    EXPECT_TRUE(text.contains(u"znacznik: "_s + receive.hwm())) << text.toStdString();
    EXPECT_EQ(kills, 3);
    EXPECT_EQ(inboxSize(), 300);
    expectEachStoredOnceByteForByte(all);
    EXPECT_EQ(ksef::receiveMark(), receive.hwm());
    // The output must not carry the fragment that the send tests search the sending tables for.
    EXPECT_FALSE(text.contains(u"0f0e0d0c0b0a0908"_s));
    expectClean();
    expectNoSchemaProblems();
}

// The production environment limits how often a run may ask. A second run within 15 minutes prints
// the refusal, still exits 0, and makes no query.
TEST_F(KsefReceiveCommandTest, AScheduledRunAgainstProductionAsksNoMoreOftenThanEveryFifteenMinutes) {
    ksef::Connection c;
    c.environment = u"produkcja"_s;
    c.nip = QString::fromLatin1(kSellerNip);
    ksef::saveConnection(c);
    supplierInvoices(2, 1);
    const auto [first, firstText] = run();
    EXPECT_EQ(first, 0) << firstText.toStdString();
    EXPECT_EQ(inboxSize(), 2);
    const int asked = receive.queries();
    supplierInvoices(1, 3);
    const auto [again, againText] = run();
    EXPECT_EQ(again, 0);
    EXPECT_TRUE(againText.contains(u"nie może być częstsze niż co 15 minut"_s)) << againText.toStdString();
    EXPECT_EQ(receive.queries(), asked);
    // Backdates the mark's change time by 16 minutes, past the 15-minute limit, so the third run
    // asks again and stores the third invoice.
    store::exec(u"UPDATE tarn.ksef_znacznik SET zmieniono = :t"_s,
                {{u":t"_s, QDateTime::currentDateTimeUtc().addSecs(-16 * 60).toString(Qt::ISODateWithMs)}});
    const auto [later, laterText] = run();
    EXPECT_EQ(later, 0) << laterText.toStdString();
    EXPECT_EQ(inboxSize(), 3);
}

}  // namespace
