// The directory tree, the aliases and closing the company database.
#include "store/aliases.h"
#include "store/connection.h"
#include "store/errors.h"
#include "store/files.h"
#include "store/paths.h"
#include "support/fixture.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QSqlQueryModel>

using namespace Qt::StringLiterals;

using namespace store;

namespace {

// Makes the parent directories first, so a file can be placed in a directory that does not exist
// yet. The single byte "x" is what the renewal test later expects in the copied file.
void touch(const QString& path) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write("x");
}

class TreeTest : public test_support::StoreTest {};

// Db::shutdown comes before the removal so that the scratch database in bazatmp is closed while
// its directory is deleted and rebuilt. Db::open(false) at the end reopens it, and the test checks
// that the scratch alias is attached again.
TEST_F(TreeTest, DeletedScratchDirectoryIsRecreatedFromTheInstallation) {
    Db::shutdown();
    QDir(Paths::bazatmp()).removeRecursively();
    // extra.dat exists only in the installation's temp directory. Finding it in bazatmp afterwards
    // shows that SprawdzKatalogTarn copies more than tarntmp.sqlite from there.
    touch(Paths::installTemp() + u"/extra.dat"_s);
    SprawdzKatalogTarn();
    for (const QString& dir : {Paths::bin(), Paths::bazaback(), Paths::bazaRoot(), Paths::archiwum(), Paths::bazatxt()})
        EXPECT_TRUE(QDir(dir).exists()) << qPrintable(dir);
    EXPECT_TRUE(QFile::exists(Paths::bazatmp() + u"/tarntmp.sqlite"_s));
    EXPECT_TRUE(QFile::exists(Paths::bazatmp() + u"/extra.dat"_s));
    Db::open(false);
    EXPECT_TRUE(Db::isAttached(Alias::Tarntmp));
}

TEST_F(TreeTest, ExistingScratchDirectoryIsLeftAlone) {
    // moje.dat is not in the installation, so it survives only if SprawdzKatalogTarn leaves an
    // existing bazatmp untouched.
    touch(Paths::bazatmp() + u"/moje.dat"_s);
    SprawdzKatalogTarn();
    EXPECT_TRUE(QFile::exists(Paths::bazatmp() + u"/moje.dat"_s));
}

TEST_F(TreeTest, RenewingScratchTablesWhileOpenReplacesTheDatabase) {
    // brudnopis is created through the attached connection. After the renewal the alias is still
    // attached but the table is gone, so the open database was swapped for the installation's copy
    // and attached again.
    exec(u"CREATE TABLE tarntmp.brudnopis (x INTEGER)"_s);
    OdtworzKatalogTmp();
    EXPECT_TRUE(Db::isAttached(Alias::Tarntmp));
    EXPECT_EQ(scalar(u"SELECT COUNT(*) FROM tarntmp.sqlite_master WHERE name = 'brudnopis'"_s).toInt(), 0);
}

// A file of the installation's scratch tables that cannot be copied (here a link to nothing)
// leaves the scratch directory exactly as it was, and says so.
TEST_F(TreeTest, RenewingTheScratchDirectoryIsAllOrNothing) {
    touch(Paths::installTemp() + u"/a.dat"_s);
    // The installation's a.dat holds "x" and the scratch copy holds "stary", so the contents show
    // whether the failed renewal overwrote anything.
    QFile::remove(Paths::bazatmp() + u"/a.dat"_s);
    {
        QDir().mkpath(Paths::bazatmp());
        QFile f(Paths::bazatmp() + u"/a.dat"_s);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("stary");
    }
    ASSERT_TRUE(QFile::link(Paths::installTemp() + u"/nie_ma.dat"_s, Paths::installTemp() + u"/zepsuty.dat"_s));
    EXPECT_THROW(OdtworzKatalogTmp(), DbError);
    QFile f(Paths::bazatmp() + u"/a.dat"_s);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("stary"));
    // Nothing from the failed attempt is left behind: neither the broken file nor a .odnowa
    // directory. The scratch alias stays attached as well.
    EXPECT_FALSE(QFile::exists(Paths::bazatmp() + u"/zepsuty.dat"_s));
    EXPECT_FALSE(QDir(Paths::bazatmp() + u"/.odnowa"_s).exists());
    EXPECT_TRUE(Db::isAttached(Alias::Tarntmp));
    // Repaired, it goes through.
    QFile::remove(Paths::installTemp() + u"/zepsuty.dat"_s);
    OdtworzKatalogTmp();
    QFile g(Paths::bazatmp() + u"/a.dat"_s);
    ASSERT_TRUE(g.open(QIODevice::ReadOnly));
    EXPECT_EQ(g.readAll(), QByteArray("x"));
}

// In bazatxt only the .txt file goes. In bin, _QSQL123.DBF starts with _QSQL and is deleted, while
// moje_QSQL.DBF has it further in and is kept.
TEST_F(TreeTest, CleanUpDeletesTextFilesAndOnlyFilesBeginningWithQsql) {
    touch(Paths::bazatxt() + u"/faktura.txt"_s);
    touch(Paths::bazatxt() + u"/faktura.pdf"_s);
    touch(Paths::bin() + u"/_QSQL123.DBF"_s);
    touch(Paths::bin() + u"/moje_QSQL.DBF"_s);
    UsunPlikiTymczasowe();
    EXPECT_FALSE(QFile::exists(Paths::bazatxt() + u"/faktura.txt"_s));
    EXPECT_TRUE(QFile::exists(Paths::bazatxt() + u"/faktura.pdf"_s));
    EXPECT_FALSE(QFile::exists(Paths::bin() + u"/_QSQL123.DBF"_s));
    EXPECT_TRUE(QFile::exists(Paths::bin() + u"/moje_QSQL.DBF"_s));
}

TEST_F(TreeTest, DirectoryListStartsWithDotEntriesAndFileListMatchesMask) {
    const QString base = Paths::bazaRoot() + u"/FIRMA"_s;
    QDir().mkpath(base + u"/2025"_s);
    QDir().mkpath(base + u"/2026"_s);
    touch(base + u"/notatka.txt"_s);
    // The "*.*" mask still returns "2025" and "2026", which have no dot. After "." and ".." the
    // order is not fixed, so the rest is sorted before comparing; 2 + 3 entries make the size
    // exactly 5.
    const QStringList dirs = GetDirList(base + u"/*.*"_s);
    ASSERT_GE(dirs.size(), 5);
    EXPECT_EQ(dirs.mid(0, 2), (QStringList{u"."_s, u".."_s}));
    QStringList rest = dirs.mid(2);
    rest.sort();
    EXPECT_EQ(rest, (QStringList{u"2025"_s, u"2026"_s, u"notatka.txt"_s}));
    EXPECT_EQ(GetFileList(base + u"/*.txt"_s), QStringList{u"notatka.txt"_s});
    // A mask in a directory that does not exist yields an empty list rather than an error.
    EXPECT_TRUE(GetFileList(Paths::root() + u"/nie_ma/*"_s).isEmpty());
}

TEST_F(TreeTest, AliasPathOutlivesTheProgram) {
    EXPECT_EQ(Aliases::path(Alias::Tarntmp), Paths::bazatmp());  // default while not created
    // The new path must persist: after reloading, path(), the first "PATH=" parameter and
    // SprawdzSciezke().baza all report it.
    ModyfikujSciezkeAliasu(Alias::Tarn, Paths::companyYearDir(u"INNA"_s, 2025));
    Paths::setRoot(Paths::root());  // a new run reads the file again
    EXPECT_EQ(Aliases::path(Alias::Tarn), Paths::companyYearDir(u"INNA"_s, 2025));
    EXPECT_EQ(Aliases::parameters(Alias::Tarn).value(0),
              u"PATH="_s + Paths::companyYearDir(u"INNA"_s, 2025));
    EXPECT_EQ(SprawdzSciezke().baza, Paths::companyYearDir(u"INNA"_s, 2025));
}

TEST_F(TreeTest, ClosingTheCompanyDatabaseClosesItsModelsAndAllowsRepointing) {
    exec(u"CREATE TABLE tarn.lista (x INTEGER)"_s);
    exec(u"INSERT INTO tarn.lista VALUES (1), (2)"_s);
    QSqlQueryModel model;
    model.setQuery(u"SELECT x FROM tarn.lista"_s, Db::database());
    ASSERT_EQ(model.rowCount(), 2);
    // The hook captures the local model by reference. It is removed right after closing so that a
    // later close cannot call into the destroyed model.
    const int hook = Db::addCloseHook(Alias::Tarn, [&] { model.clear(); });
    zamknijbaze();
    Db::removeCloseHook(hook);
    EXPECT_FALSE(Db::isAttached(Alias::Tarn));
    EXPECT_EQ(model.rowCount(), 0);

    // After repointing Tarn to another company and year, attaching opens that directory's
    // database, in which lista does not exist.
    ModyfikujSciezkeAliasu(Alias::Tarn, Paths::companyYearDir(u"DRUGA"_s, 2026));
    Db::attach(Alias::Tarn, true);
    EXPECT_EQ(scalar(u"SELECT COUNT(*) FROM tarn.sqlite_master WHERE name = 'lista'"_s).toInt(), 0);
}

}  // namespace
