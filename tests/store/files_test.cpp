// The directory tree, the aliases and closing the company database.
#include "store/aliases.h"
#include "store/connection.h"
#include "store/files.h"
#include "store/paths.h"
#include "support/fixture.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QSqlQueryModel>

using namespace store;

namespace {

void touch(const QString& path) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write("x");
}

class TreeTest : public test_support::StoreTest {};

TEST_F(TreeTest, DeletedScratchDirectoryIsRecreatedFromTheInstallation) {
    Db::shutdown();
    QDir(Paths::bazatmp()).removeRecursively();
    touch(Paths::installTemp() + QStringLiteral("/extra.dat"));
    SprawdzKatalogTarn();
    for (const QString& dir : {Paths::bin(), Paths::bazaback(), Paths::bazaRoot(), Paths::archiwum(), Paths::bazatxt()})
        EXPECT_TRUE(QDir(dir).exists()) << qPrintable(dir);
    EXPECT_TRUE(QFile::exists(Paths::bazatmp() + QStringLiteral("/tarntmp.sqlite")));
    EXPECT_TRUE(QFile::exists(Paths::bazatmp() + QStringLiteral("/extra.dat")));
    Db::open(false);
    EXPECT_TRUE(Db::isAttached(Alias::Tarntmp));
}

TEST_F(TreeTest, ExistingScratchDirectoryIsLeftAlone) {
    touch(Paths::bazatmp() + QStringLiteral("/moje.dat"));
    SprawdzKatalogTarn();
    EXPECT_TRUE(QFile::exists(Paths::bazatmp() + QStringLiteral("/moje.dat")));
}

TEST_F(TreeTest, RenewingScratchTablesWhileOpenReplacesTheDatabase) {
    exec(QStringLiteral("CREATE TABLE tarntmp.brudnopis (x INTEGER)"));
    OdtworzKatalogTmp();
    EXPECT_TRUE(Db::isAttached(Alias::Tarntmp));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM tarntmp.sqlite_master WHERE name = 'brudnopis'")).toInt(), 0);
}

TEST_F(TreeTest, CleanUpDeletesTextFilesAndOnlyFilesBeginningWithQsql) {
    touch(Paths::bazatxt() + QStringLiteral("/faktura.txt"));
    touch(Paths::bazatxt() + QStringLiteral("/faktura.pdf"));
    touch(Paths::bin() + QStringLiteral("/_QSQL123.DBF"));
    touch(Paths::bin() + QStringLiteral("/moje_QSQL.DBF"));
    UsunPlikiTymczasowe();
    EXPECT_FALSE(QFile::exists(Paths::bazatxt() + QStringLiteral("/faktura.txt")));
    EXPECT_TRUE(QFile::exists(Paths::bazatxt() + QStringLiteral("/faktura.pdf")));
    EXPECT_FALSE(QFile::exists(Paths::bin() + QStringLiteral("/_QSQL123.DBF")));
    EXPECT_TRUE(QFile::exists(Paths::bin() + QStringLiteral("/moje_QSQL.DBF")));
}

TEST_F(TreeTest, DirectoryListStartsWithDotEntriesAndFileListMatchesMask) {
    const QString base = Paths::bazaRoot() + QStringLiteral("/FIRMA");
    QDir().mkpath(base + QStringLiteral("/2025"));
    QDir().mkpath(base + QStringLiteral("/2026"));
    touch(base + QStringLiteral("/notatka.txt"));
    const QStringList dirs = GetDirList(base + QStringLiteral("/*.*"));
    ASSERT_GE(dirs.size(), 5);
    EXPECT_EQ(dirs.mid(0, 2), (QStringList{QStringLiteral("."), QStringLiteral("..")}));
    QStringList rest = dirs.mid(2);
    rest.sort();
    EXPECT_EQ(rest, (QStringList{QStringLiteral("2025"), QStringLiteral("2026"), QStringLiteral("notatka.txt")}));
    EXPECT_EQ(GetFileList(base + QStringLiteral("/*.txt")), QStringList{QStringLiteral("notatka.txt")});
    EXPECT_TRUE(GetFileList(Paths::root() + QStringLiteral("/nie_ma/*")).isEmpty());
}

TEST_F(TreeTest, AliasPathOutlivesTheProgram) {
    EXPECT_EQ(Aliases::path(Alias::Tarntmp), Paths::bazatmp());  // default while not created
    ModyfikujSciezkeAliasu(Alias::Tarn, Paths::companyYearDir(QStringLiteral("INNA"), 2025));
    Paths::setRoot(Paths::root());  // a new run reads the file again
    EXPECT_EQ(Aliases::path(Alias::Tarn), Paths::companyYearDir(QStringLiteral("INNA"), 2025));
    EXPECT_EQ(Aliases::parameters(Alias::Tarn).value(0),
              QStringLiteral("PATH=") + Paths::companyYearDir(QStringLiteral("INNA"), 2025));
    EXPECT_EQ(SprawdzSciezke().baza, Paths::companyYearDir(QStringLiteral("INNA"), 2025));
}

TEST_F(TreeTest, ClosingTheCompanyDatabaseClosesItsModelsAndAllowsRepointing) {
    exec(QStringLiteral("CREATE TABLE tarn.lista (x INTEGER)"));
    exec(QStringLiteral("INSERT INTO tarn.lista VALUES (1), (2)"));
    QSqlQueryModel model;
    model.setQuery(QStringLiteral("SELECT x FROM tarn.lista"), Db::database());
    ASSERT_EQ(model.rowCount(), 2);
    const int hook = Db::addCloseHook(Alias::Tarn, [&] { model.clear(); });
    zamknijbaze();
    Db::removeCloseHook(hook);
    EXPECT_FALSE(Db::isAttached(Alias::Tarn));
    EXPECT_EQ(model.rowCount(), 0);

    ModyfikujSciezkeAliasu(Alias::Tarn, Paths::companyYearDir(QStringLiteral("DRUGA"), 2026));
    Db::attach(Alias::Tarn, true);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM tarn.sqlite_master WHERE name = 'lista'")).toInt(), 0);
}

}  // namespace
