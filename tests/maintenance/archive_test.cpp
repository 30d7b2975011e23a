// Backup and restore of the company database: the archive is a flat ZIP with a checked snapshot
// of the database, a failed backup leaves an earlier archive of the same name whole, a restore
// brings a changed row back, crafted or damaged archives change nothing, and a restore killed at
// any of its steps leaves a whole database holding either the old or the restored rows.
#include "maintenance/archive.h"

#include "base/run_state.h"
#include "store/aliases.h"
#include "store/connection.h"
#include "store/database_file.h"
#include "store/paths.h"
#include "support/child.h"
#include "support/fixture.h"
#include "support/rows.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <cstdio>
#include <zip.h>

using namespace Qt::StringLiterals;
using namespace maintenance;
using test_support::count;
using test_support::insertRow;

namespace {

// archives record this company and year, and obcyArchiwum compares an archive with them.
void openDemo() {
    base::run().firma = u"DEMO"_s;
    base::run().rok = 2026;
}

QString nameOf(const QString& indeks) {
    return store::scalar(u"SELECT nazwa FROM tarn.towary WHERE indeks = :i"_s, {{u":i"_s, indeks}}).toString();
}

// Gives an empty array for a file that can't be opened, so a missing file only ever matches
// another missing file.
QByteArray hashOf(const QString& file) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// The file behind the Tarn alias, which is the one a restore replaces.
QString liveDb() { return store::databaseFileIn(store::Alias::Tarn, store::Aliases::path(store::Alias::Tarn)); }

// A restore in a second process that stops at one of its steps, says so and waits to be killed.
test_support::ChildMode stoppedRestore("odtwarzanie-zatrzymane", [](const QStringList& args) {
    // Arguments: the root directory, the archive, and the step to stop at.
    test_support::openRootInChild(args.value(0));
    openDemo();
    const int stopAt = args.value(2).toInt();
    try {
        // At the chosen step the child prints one line and flushes it so the parent's
        // waitForReadyRead wakes. It then sleeps until it is killed, so that step is never
        // finished.
        Odtworz(args.value(1), {}, [&](int step) {
            if (step != stopAt) return;
            std::fputs("zatrzymany\n", stdout);
            std::fflush(stdout);
            for (;;) QThread::sleep(1);
        });
    } catch (const store::DbError& e) {
        // A DbError ends the child with code 1 and its message on stderr. A restore that runs past
        // every step prints "koniec" and returns 0.
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    std::fputs("koniec\n", stdout);
    std::fflush(stdout);
    return 0;
});

class ArchiveTest : public test_support::StoreTest {
protected:
    void SetUp() override {
        // wersja.txt holds "3.0.6\r\n" (7 bytes) plus "historia\r\n" (10 bytes), 17 in all. The
        // refusal checks later compare its size against 17.
        openDemo();
        for (const auto& [indeks, nazwa] : {std::pair{u"00001"_s, u"Chleb zwykły"_s}, {u"00002"_s, u"Bułka"_s},
                                            {u"00003"_s, u"Rogal"_s}})
            insertRow(u"towary"_s, {{u"indeks"_s, indeks}, {u"nazwa"_s, nazwa}, {u"rodzaj"_s, u"G"_s}});
        QFile w(root_.companyDir() + u"/wersja.txt"_s);
        ASSERT_TRUE(w.open(QIODevice::WriteOnly));
        w.write("3.0.6\r\nhistoria\r\n");
    }
    // A fixed name, so every backup in one test writes the same file.
    QString archive() const { return store::Paths::archiwum() + u"/DEMO___1_2_2026_3_4.zip"_s; }

    // A ZIP with the given entries (name -> contents), written with libzip as any tool could.
    // dbComment: the comment of the database entry (the mark this program's backups carry).
    QString craft(const QString& file, const std::vector<std::pair<QString, QByteArray>>& entries,
                  const QString& dbComment = {}) {
        const QString path = root_.root() + QLatin1Char('/') + file;
        int err = 0;
        zip_t* z = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
        EXPECT_NE(z, nullptr);
        // keep holds a copy of each entry. zip_source_buffer with 0 as its last argument doesn't
        // take the data, so the bytes must stay alive until zip_close writes them.
        std::vector<QByteArray> keep;
        for (const auto& [name, data] : entries) {
            keep.push_back(data);
            zip_source_t* s = zip_source_buffer(z, keep.back().constData(), static_cast<zip_uint64_t>(keep.back().size()), 0);
            const zip_int64_t at = zip_file_add(z, name.toUtf8().constData(), s, ZIP_FL_ENC_UTF_8);
            EXPECT_GE(at, 0) << qPrintable(name);
            // Only the database entry gets the comment, and only when one is given.
            if (name == u"tarn.sqlite"_s && !dbComment.isEmpty())
                zip_file_set_comment(z, static_cast<zip_uint64_t>(at), dbComment.toUtf8().constData(),
                                     static_cast<zip_uint16_t>(dbComment.toUtf8().size()), 0);
        }
        EXPECT_EQ(zip_close(z), 0);
        return path;
    }
};

TEST_F(ArchiveTest, TheArchiveIsFlatAndHoldsACheckedSnapshotWithTheLiveRows) {
    // Day, month, year, hour and minute are written without leading zeros, so 14:07 gives "14_7".
    EXPECT_EQ(nazwaArchiwum(u"ABC"_s, QDateTime(QDate(2024, 3, 5), QTime(14, 7))), u"ABC___5_3_2024_14_7.zip"_s);
    EXPECT_EQ(nazwaArchiwum(u"ABC"_s, QDateTime(QDate(2024, 12, 25), QTime(0, 0))), u"ABC___25_12_2024_0_0.zip"_s);

    std::vector<int> seen;
    Archiwizuj(archive(), u"Przed inwentaryzacją"_s, [&](int v, int, const QString&) { seen.push_back(v); });
    ASSERT_TRUE(QFileInfo::exists(archive()));
    EXPECT_FALSE(seen.empty());

    QProcess unzip;
    unzip.start(u"unzip"_s, {u"-l"_s, archive()});
    ASSERT_TRUE(unzip.waitForFinished());
    const QString listing = QString::fromUtf8(unzip.readAllStandardOutput());
    EXPECT_TRUE(listing.contains(u"Przed inwentaryzacją"_s)) << qPrintable(listing);
    QStringList names;
    for (const QString& line : listing.split(QLatin1Char('\n')))
        if (const QStringList cols = line.simplified().split(QLatin1Char(' ')); cols.size() == 4 && cols[0].toLongLong() > 0)
            names << cols[3];
    names.sort();
    EXPECT_EQ(names, (QStringList{u"tarn.sqlite"_s, u"wersja.txt"_s}));  // flat, no journal

    const QString out = root_.root() + u"/rozpakowane"_s;
    QProcess x;
    x.start(u"unzip"_s, {u"-o"_s, u"-q"_s, archive(), u"-d"_s, out});
    ASSERT_TRUE(x.waitForFinished());
    ASSERT_EQ(x.exitCode(), 0);
    const QString copy = out + u"/tarn.sqlite"_s;
    // The unpacked copy passes the file check and is attached beside the live database. Each of
    // the three tables must then have as many rows as the live one.
    EXPECT_TRUE(store::databaseFileProblems(copy).isEmpty());
    store::exec(u"ATTACH DATABASE :f AS kopia"_s, {{u":f"_s, copy}});
    for (const QString& t : {u"towary"_s, u"numery"_s, u"konfig"_s})
        EXPECT_EQ(store::scalar(u"SELECT COUNT(*) FROM kopia."_s + t).toInt(), count(t)) << qPrintable(t);
    store::exec(u"DETACH DATABASE kopia"_s);

    // The company, year and description read back are the ones given at backup. Raising the run
    // year to 2027 makes the archive foreign.
    const ArchiveInfo info = sprawdzArchiwum(archive());
    EXPECT_EQ(info.firma, u"DEMO"_s);
    EXPECT_EQ(info.rok, 2026);
    EXPECT_EQ(info.opis, u"Przed inwentaryzacją"_s);
    EXPECT_FALSE(obcyArchiwum(info));
    base::run().rok = 2027;
    EXPECT_TRUE(obcyArchiwum(info));
    EXPECT_TRUE(pytanieObcegoArchiwum(info).contains(u"firmy DEMO, roku 2026"_s));
}

TEST_F(ArchiveTest, AFailedSecondBackupOfTheSameMinuteLeavesTheFirstWhole) {
    Archiwizuj(archive(), u"pierwsza"_s);
    const QByteArray first = hashOf(archive());
    insertRow(u"towary"_s, {{u"indeks"_s, u"00004"_s}, {u"nazwa"_s, u"Drożdżówka"_s}});
    // The callback throws during the second backup, after a row was added, so the second archive
    // would differ from the first.
    EXPECT_THROW(Archiwizuj(archive(), u"druga"_s, [](int, int, const QString&) { throw store::DbError(u"przerwana"_s); }),
                 store::DbError);
    EXPECT_EQ(hashOf(archive()), first);
    EXPECT_EQ(sprawdzArchiwum(archive()).opis, u"pierwsza"_s);
    // No work files stay behind in the archive directory.
    EXPECT_EQ(QDir(store::Paths::archiwum()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{archive().section(QLatin1Char('/'), -1)});
    // A good second backup replaces the first.
    Archiwizuj(archive(), u"druga"_s);
    EXPECT_EQ(sprawdzArchiwum(archive()).opis, u"druga"_s);
}

TEST_F(ArchiveTest, RestoreBringsBackAChangedRowAndKeepsTheReplacedDatabase) {
    Archiwizuj(archive(), {});
    store::exec(u"UPDATE tarn.towary SET nazwa = 'Zmieniony' WHERE indeks = '00002'"_s);
    insertRow(u"towary"_s, {{u"indeks"_s, u"00009"_s}, {u"nazwa"_s, u"Nowy"_s}});
    QFile::remove(root_.companyDir() + u"/wersja.txt"_s);

    // Odtworz returns the directory that keeps the replaced database. The count of 3 shows the
    // added 00009 is gone, and wersja.txt comes back from the archive.
    const QString keep = Odtworz(archive());
    ASSERT_TRUE(store::Db::isAttached(store::Alias::Tarn));
    EXPECT_EQ(nameOf(u"00002"_s), u"Bułka"_s);
    EXPECT_EQ(count(u"towary"_s), 3);
    EXPECT_TRUE(QFileInfo::exists(root_.companyDir() + u"/wersja.txt"_s));
    EXPECT_TRUE(store::integrityProblems(store::Alias::Tarn).isEmpty());
    // The replaced database is kept whole in bazaback.
    EXPECT_EQ(keep, katalogZastapionych(u"DEMO"_s, 2026));
    EXPECT_TRUE(store::databaseFileProblems(keep + u"/tarn.sqlite"_s).isEmpty());
    store::exec(u"ATTACH DATABASE :f AS stara"_s, {{u":f"_s, keep + u"/tarn.sqlite"_s}});
    EXPECT_EQ(store::scalar(u"SELECT nazwa FROM stara.towary WHERE indeks = '00002'"_s).toString(), u"Zmieniony"_s);
    store::exec(u"DETACH DATABASE stara"_s);
    // No work directory stays in the year directory.
    EXPECT_EQ(QDir(root_.companyDir()).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{});
}

TEST_F(ArchiveTest, AnOlderArchiveIsBroughtUpToTheCurrentTables) {
    // An archive of an older version: its product table lacks a column of today's.
    const QString older = root_.root() + u"/starsza.sqlite"_s;
    // VACUUM INTO writes a copy of the live database. Dropping lokacja from the copy makes it look
    // like an older version.
    store::exec(u"VACUUM tarn INTO :f"_s, {{u":f"_s, older}});
    store::exec(u"ATTACH DATABASE :f AS starsza"_s, {{u":f"_s, older}});
    store::exec(u"ALTER TABLE starsza.towary DROP COLUMN lokacja"_s);
    store::exec(u"DETACH DATABASE starsza"_s);
    QFile f(older);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // A crafted archive has no comment on the database entry, unlike this program's backups.
    const QString archive = craft(u"starsze.zip"_s, {{u"tarn.sqlite"_s, f.readAll()}});
    store::exec(u"UPDATE tarn.towary SET nazwa = 'Zmieniony' WHERE indeks = '00002'"_s);
    Odtworz(archive);
    EXPECT_EQ(nameOf(u"00002"_s), u"Bułka"_s);
    // After the restore the column exists again, and it is NULL in all three restored rows.
    EXPECT_EQ(store::scalar(u"SELECT COUNT(*) FROM pragma_table_info('towary', 'tarn') WHERE name = 'lokacja'"_s).toInt(), 1);
    EXPECT_EQ(count(u"towary"_s, u"lokacja IS NULL"_s), 3);
}

TEST_F(ArchiveTest, CraftedOrDamagedArchivesChangeNothing) {
    Archiwizuj(archive(), {});
    QByteArray good;
    {
        // The good database bytes are taken from a real backup, so every crafted case differs from
        // a valid one only in what it is testing.
        zip_t* z = zip_open(QFile::encodeName(archive()).constData(), ZIP_RDONLY, nullptr);
        ASSERT_NE(z, nullptr);
        zip_stat_t st;
        zip_stat(z, "tarn.sqlite", 0, &st);
        good.resize(static_cast<qsizetype>(st.size));
        zip_file_t* f = zip_fopen(z, "tarn.sqlite", 0);
        zip_fread(f, good.data(), st.size);
        zip_fclose(f);
        zip_discard(z);
    }
    QByteArray damaged = good;
    // Two whole pages in the middle, their headers included, so the damage lies on pages in use
    // whatever the tables' layout (the page size is the big-endian number at offset 16).
    const qsizetype page = (static_cast<unsigned char>(good[16]) << 8) | static_cast<unsigned char>(good[17]);
    // The start is half the size rounded down to a page boundary. With 40960 bytes and 4096-byte
    // pages it is 20480, and bytes 20480 to 28671 are overwritten.
    const qsizetype from = (damaged.size() / 2) / page * page;
    for (qsizetype i = from; i < from + 2 * page && i < damaged.size(); ++i) damaged[i] = static_cast<char>(0x5A);
    QFile truncated(root_.root() + u"/obciete.zip"_s);
    ASSERT_TRUE(truncated.open(QIODevice::WriteOnly));
    // A 32-byte hash and 100 'x' bytes: a file that is not a ZIP at all.
    truncated.write(hashOf(archive()) + QByteArray(100, 'x'));
    truncated.close();

    store::exec(u"UPDATE tarn.towary SET nazwa = 'Zmieniony' WHERE indeks = '00002'"_s);
    // Every refused case must leave the live file with exactly this hash.
    const QByteArray before = hashOf(liveDb());
    const struct {
        const char* what;
        QString file;
    } cases[] = {
        {"wyjście z katalogu", craft(u"a.zip"_s, {{u"tarn.sqlite"_s, good}, {u"../x"_s, "x"}})},
        {"podkatalog", craft(u"b.zip"_s, {{u"tarn.sqlite"_s, good}, {u"sub/x"_s, "x"}})},
        {"litera dysku", craft(u"c.zip"_s, {{u"C:x"_s, "x"}, {u"tarn.sqlite"_s, good}})},
        {"ścieżka bezwzględna", craft(u"d.zip"_s, {{u"tarn.sqlite"_s, good}, {root_.root() + u"/x"_s, "x"}})},
        {"dziennik bazy", craft(u"e.zip"_s, {{u"tarn.sqlite"_s, good}, {u"tarn.sqlite-journal"_s, "x"}})},
        {"bez bazy", craft(u"f.zip"_s, {{u"wersja.txt"_s, "1"}})},
        {"śmieci zamiast bazy", craft(u"g.zip"_s, {{u"tarn.sqlite"_s, QByteArray(8192, 'z')}})},
        {"uszkodzona baza", craft(u"h.zip"_s, {{u"wersja.txt"_s, "9"}, {u"tarn.sqlite"_s, damaged}})},
        {"obcięta baza", craft(u"i.zip"_s, {{u"tarn.sqlite"_s, good.left(good.size() / 2)}})},
        {"uszkodzona baza oznaczona jako sprawdzona",
         craft(u"j.zip"_s, {{u"tarn.sqlite"_s, damaged}}, u"Rogal: firma=DEMO; rok=2026; sprawdzona"_s)},
        {"nie ZIP", truncated.fileName()},
        {"brak pliku", root_.root() + u"/nie-ma.zip"_s},
    };
    // Each case must throw store::Refusal with a message; any other exception fails the test.
    // Afterwards the database must still be attached and unchanged, with no stray x file in either
    // directory, wersja.txt still 17 bytes, and no work directory left.
    for (const auto& c : cases) {
        try {
            Odtworz(c.file);
            ADD_FAILURE() << c.what << ": restored";
        } catch (const store::Refusal& r) {
            EXPECT_FALSE(r.message().isEmpty()) << c.what;
        }
        ASSERT_TRUE(store::Db::isAttached(store::Alias::Tarn)) << c.what;
        EXPECT_EQ(hashOf(liveDb()), before) << c.what;
        EXPECT_EQ(nameOf(u"00002"_s), u"Zmieniony"_s) << c.what;
        EXPECT_FALSE(QFileInfo::exists(store::Paths::bazaRoot() + u"/DEMO/x"_s)) << c.what;
        EXPECT_FALSE(QFileInfo::exists(root_.root() + u"/x"_s)) << c.what;
        EXPECT_EQ(QFile(root_.companyDir() + u"/wersja.txt"_s).size(), 17) << c.what;
        EXPECT_EQ(QDir(root_.companyDir()).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{})
            << c.what;
    }
    try {
        Odtworz(root_.root() + u"/nie-ma.zip"_s);
    } catch (const store::Refusal& r) {
        // A missing file is refused with the kNieIstnieje message.
        EXPECT_EQ(r.message(), kNieIstnieje);
    }
}

TEST_F(ArchiveTest, ARestoreKilledAtAnyStepLeavesTheOldOrTheRestoredDatabaseAndCanBeRepeated) {
    Archiwizuj(archive(), {});
    store::exec(u"UPDATE tarn.towary SET nazwa = 'Zmieniony' WHERE indeks = '00002'"_s);
    // Steps 1 to 5 must leave the changed row and step 6 the restored one. Each round puts the
    // change back so the next round starts from the same rows.
    for (int stopAt = 1; stopAt <= 6; ++stopAt) {
        store::zamknijbaze();  // the test's own connection stays off the file meanwhile
        QProcess child;
        test_support::startChild(child, u"odtwarzanie-zatrzymane"_s, {root_.root(), archive(), QString::number(stopAt)});
        // Waits up to 30 seconds for the child to reach its step.
        ASSERT_TRUE(child.waitForReadyRead(30000)) << stopAt;
        ASSERT_EQ(child.readLine().trimmed(), QByteArray("zatrzymany")) << stopAt;
        child.kill();
        child.waitForFinished();
        // The file is checked before reattaching, so whatever the killed child left is judged as
        // found.
        EXPECT_TRUE(store::databaseFileProblems(liveDb()).isEmpty()) << stopAt;
        store::Db::attach(store::Alias::Tarn, false);
        const QString name = nameOf(u"00002"_s);
        EXPECT_EQ(name, stopAt < 6 ? u"Zmieniony"_s : u"Bułka"_s) << stopAt;
        store::exec(u"UPDATE tarn.towary SET nazwa = 'Zmieniony' WHERE indeks = '00002'"_s);
    }
    // Whatever was left behind, the next restore goes through.
    Odtworz(archive());
    EXPECT_EQ(nameOf(u"00002"_s), u"Bułka"_s);
    EXPECT_TRUE(store::integrityProblems(store::Alias::Tarn).isEmpty());
}

}  // namespace
