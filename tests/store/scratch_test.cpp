// Every running program has a scratch database of its own: two workstations filling the same
// scratch table see only their own rows, and a killed program's slot is taken over.
#include "store/connection.h"
#include "store/files.h"
#include "store/scratch.h"
#include "support/child.h"
#include "support/fixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <chrono>
#include <cstdio>
#include <thread>

using namespace Qt::StringLiterals;
using namespace store;

namespace {

// A workstation: waits for "go", fills pozdowtmp with rows tagged by its name while the other
// one does the same, then prints what it reads back.
[[maybe_unused]] test_support::ChildMode filler("scratch-filler", [](const QStringList& args) {
    test_support::openRootInChild(args.value(0));
    const QString tag = args.value(1);
    exec(u"DELETE FROM tarntmp.pozdowtmp"_s);
    std::printf("READY\n");
    std::fflush(stdout);
    while (!QFileInfo::exists(args.value(0) + u"/go"_s)) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    for (int i = 0; i < 50; ++i) {
        exec(u"INSERT INTO tarntmp.pozdowtmp (nr_wyrobu, nzw_wyrobu, ilosc) VALUES (:w, :n, :i)"_s,
             {{u"w"_s, u"%1"_s.arg(i, 5, 10, QChar(u'0'))}, {u"n"_s, tag}, {u"i"_s, i}});
        std::this_thread::sleep_for(std::chrono::microseconds(300));
    }
    const QString names = scalar(u"SELECT group_concat(DISTINCT nzw_wyrobu) FROM tarntmp.pozdowtmp"_s).toString();
    const int rows = scalar(u"SELECT COUNT(*) FROM tarntmp.pozdowtmp"_s).toInt();
    std::printf("ROWS %d NAMES %s\n", rows, qPrintable(names));
    std::fflush(stdout);
    // Keeps the slot until told to stop, so both run at once.
    while (!QFileInfo::exists(args.value(0) + u"/stop"_s)) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    Db::shutdown();
    return 0;
});

[[maybe_unused]] test_support::ChildMode holder("scratch-holder", [](const QStringList& args) -> int {
    test_support::openRootInChild(args.value(0));
    exec(u"INSERT INTO tarntmp.pozdowtmp (nr_wyrobu, nzw_wyrobu) VALUES ('00001', 'zabity')"_s);
    std::printf("READY %s\n", qPrintable(privateScratchFile()));
    std::fflush(stdout);
    for (;;) std::this_thread::sleep_for(std::chrono::seconds(1));
});

QByteArray waitFor(QProcess& p, const QByteArray& marker, QByteArray& out) {
    while (!out.contains(marker) && p.waitForReadyRead(60000)) out += p.readAllStandardOutput();
    return out;
}

void touch(const QString& path) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
}

class ScratchTest : public test_support::StoreTest {};

TEST_F(ScratchTest, TwoWorkstationsSeeOnlyTheirOwnRows) {
    Db::shutdown();
    QProcess first;
    QProcess second;
    test_support::startChild(first, u"scratch-filler"_s, {root_.root(), u"PIERWSZY"_s});
    test_support::startChild(second, u"scratch-filler"_s, {root_.root(), u"DRUGI"_s});
    QByteArray out1, out2;
    ASSERT_TRUE(waitFor(first, "READY", out1).contains("READY"));
    ASSERT_TRUE(waitFor(second, "READY", out2).contains("READY"));
    touch(root_.root() + u"/go"_s);
    waitFor(first, "NAMES", out1);
    waitFor(second, "NAMES", out2);
    touch(root_.root() + u"/stop"_s);
    ASSERT_TRUE(first.waitForFinished(60000));
    ASSERT_TRUE(second.waitForFinished(60000));
    out1 += first.readAllStandardOutput();
    out2 += second.readAllStandardOutput();
    EXPECT_TRUE(out1.contains("ROWS 50 NAMES PIERWSZY\n")) << out1.constData();
    EXPECT_TRUE(out2.contains("ROWS 50 NAMES DRUGI\n")) << out2.constData();
}

TEST_F(ScratchTest, KilledProgramsSlotIsTakenOverAndStartsEmpty) {
    Db::shutdown();
    QProcess killed;
    test_support::startChild(killed, u"scratch-holder"_s, {root_.root()});
    QByteArray out;
    ASSERT_TRUE(waitFor(killed, "\n", out).contains("READY"));
    const QString itsFile = QString::fromLocal8Bit(out).section(u' ', 1).trimmed();
    killed.kill();
    ASSERT_TRUE(killed.waitForFinished(30000));

    test_support::openRootInChild(root_.root());
    EXPECT_EQ(privateScratchFile(), itsFile);
    EXPECT_EQ(scalar(u"SELECT COUNT(*) FROM tarntmp.pozdowtmp"_s).toInt(), 0);
}

TEST_F(ScratchTest, PrivateDatabaseIsRenewedWithTheScratchDirectoryAndReleasedAtTheEnd) {
    const QString mine = privateScratchFile();
    EXPECT_NE(mine, sharedScratchFile());
    exec(u"INSERT INTO tarntmp.pozdowtmp (nr_wyrobu) VALUES ('00001')"_s);
    OdtworzKatalogTmp();
    EXPECT_EQ(scalar(u"SELECT COUNT(*) FROM tarntmp.pozdowtmp"_s).toInt(), 0);
    EXPECT_EQ(privateScratchFile(), mine);
    Db::shutdown();
    EXPECT_FALSE(QFileInfo::exists(mine));
    EXPECT_FALSE(QFileInfo::exists(mine + u".lock"_s));
}

QStringList g_warnings;

// The scratch directory removed under a running program takes the lock file with it: the
// program lets the lock go without "Could not remove our own lock file" on the way out.
TEST_F(ScratchTest, ALockWhoseFileWentAwayIsLetGoWithoutAWarning) {
    const QString mine = privateScratchFile();
    ASSERT_TRUE(QFileInfo::exists(mine + u".lock"_s));
    ASSERT_TRUE(QDir(QFileInfo(mine).absolutePath()).removeRecursively());
    g_warnings.clear();
    const QtMessageHandler before = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& m) {
        g_warnings << m;
    });
    Db::shutdown();  // closing the program lets its scratch database go
    qInstallMessageHandler(before);
    EXPECT_EQ(g_warnings, QStringList{});
    test_support::openRootInChild(root_.root());
    EXPECT_NE(privateScratchFile(), QString());
}

}  // namespace
