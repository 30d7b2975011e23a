// The installer on a demo root: an update whose blank company database has a new column keeps
// every row of every table with the new column empty, marks the new version, leaves the old
// databases whole in bazaback and the old program as .old, keeps the route template and an
// existing alias's path; a run killed at any step leaves each database whole and either old or
// new, and the next run goes through; a run that would clear the only copy of the data refuses.
#include "installer/installation.h"
#include "installer/installer_window.h"

#include "store/aliases.h"
#include "store/connection.h"
#include "store/catalogue.h"
#include "store/database_file.h"
#include "store/dbase.h"
#include "store/dbf_import.h"
#include "store/files.h"
#include "store/paths.h"
#include "support/child.h"
#include "support/fixture.h"
#include "support/rows.h"
#include "support/widgets.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSettings>
#include <QThread>
#include <QUuid>
#include <cstdio>
#include <map>

using namespace Qt::StringLiterals;
using namespace installer;

namespace {

// Runs statements (or one query) on a database file through a connection of its own.
QVariantList onFile(const QString& file, const QStringList& sql) {
    const QString name = u"test_"_s + QUuid::createUuid().toString(QUuid::Id128);
    QVariantList out;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, name);
        db.setDatabaseName(file);
        EXPECT_TRUE(db.open());
        for (const QString& s : sql) {
            QSqlQuery q(db);
            EXPECT_TRUE(q.exec(s)) << qPrintable(s);
            while (q.next()) out << q.value(0);
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return out;
}

// "table=rows" of every table, one line.
std::string rowCounts(const QString& file) {
    QStringList m;
    for (const QString& t : store::databaseFileTables(file))
        m << t + QLatin1Char('=') + onFile(file, {u"SELECT COUNT(*) FROM \"%1\""_s.arg(t)}).value(0).toString();
    return m.join(QLatin1Char(' ')).toStdString();
}

bool hasColumn(const QString& file, const QString& table, const QString& column) {
    for (const QVariant& c : onFile(file, {u"SELECT name FROM pragma_table_info('%1')"_s.arg(table)}))
        if (c.toString() == column) return true;
    return false;
}

QByteArray contents(const QString& file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void write(const QString& file, const QByteArray& data) {
    QDir().mkpath(QFileInfo(file).absolutePath());
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(data);
}

// An installation in a second process that stops at one of its steps, says so and waits.
test_support::ChildMode stoppedInstall("instalacja-zatrzymana", [](const QStringList& args) {
    store::Paths::setRoot(args.value(0));
    const int stopAt = args.value(2).toInt();
    Hooks h;
    h.step = [&](int step) {
        if (step != stopAt) return;
        std::fputs("zatrzymany\n", stdout);
        std::fflush(stdout);
        for (;;) QThread::sleep(1);
    };
    try {
        Instaluj(defaultOptions(args.value(1)), h);
    } catch (const store::DbError& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    std::fputs("koniec\n", stdout);
    std::fflush(stdout);
    return 0;
});

class InstallerTest : public test_support::StoreTest {
protected:
    void SetUp() override {
        for (int i = 1; i <= 5; ++i)
            test_support::insertRow(u"towary"_s, {{u"indeks"_s, u"0000%1"_s.arg(i)}, {u"nazwa"_s, u"Wyrób %1"_s.arg(i)}});
        test_support::addContractor(7, u"SKLEP"_s, u"Sklep Pod Lipą"_s);
        store::exec(u"INSERT INTO konfig.firmy (id, skrot, nazwa) VALUES (1, 'DEMO', 'Piekarnia Demo')"_s);
        store::exec(u"INSERT INTO tarn.konfig (v_bazy) VALUES ('3.0.6')"_s);
        store::OdtworzKatalogTmp();
        // The template is kept in the shared scratch database, the one the workstations copy.
        store::Db::shutdown();
        onFile(scratch(), {u"DELETE FROM trasytmp"_s, u"INSERT INTO trasytmp (numer, kierowca) VALUES (3, 12)"_s});
        before_ = rowCounts(companyDb());
        ASSERT_NE(before_.find("towary=5"), std::string::npos);

        // The update: a source whose blank company database has a new column, and new programs.
        source_ = root_.root() + u"/zrodlo"_s;
        QDirIterator it(store::Paths::install(), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString f = it.next();
            const QString to = source_ + QLatin1Char('/') + QDir(store::Paths::install()).relativeFilePath(f);
            QDir().mkpath(QFileInfo(to).absolutePath());
            QFile::copy(f, to);
        }
        QDir(source_ + u"/bin"_s).removeRecursively();
        write(source_ + u"/bin/rogalnia"_s, "nowy program");
        write(source_ + u"/bin/drukuj.sh"_s, "nowy druk");
        write(source_ + u"/wersja.txt"_s, " 9.9.9 \r\nhistoria\r\n");
        onFile(store::databaseFileIn(store::Alias::Tarn, source_), {u"ALTER TABLE towary ADD COLUMN nowa TEXT"_s});
        write(store::Paths::bin() + u"/rogalnia"_s, "stary program");
        write(store::Paths::bin() + u"/drukuj.sh"_s, "stary druk");
        write(store::Paths::bazatxt() + u"/wydruk.txt"_s, "x");
        for (const QString& f : kept()) QFile::copy(f, f + u".przed"_s);
    }
    // The files of the installation as they were before the update (the kill test starts each
    // round from them).
    QStringList kept() const {
        return {companyDb(), registerDb(), scratch(), store::Paths::bin() + u"/rogalnia"_s,
                store::Paths::bin() + u"/drukuj.sh"_s, store::Aliases::iniPath()};
    }
    void backToTheOldInstallation() {
        for (const QString& f : kept()) {
            QFile::remove(f);
            QFile::copy(f + u".przed"_s, f);
        }
    }
    void TearDown() override { store::Db::shutdown(); }

    QString companyDb() const { return store::databaseFileIn(store::Alias::Tarn, root_.companyDir()); }
    QString registerDb() const { return store::databaseFileIn(store::Alias::Konfig, store::Aliases::path(store::Alias::Konfig)); }
    QString scratch() const { return store::databaseFileIn(store::Alias::Tarntmp, store::Paths::bazatmp()); }
    QString bazaback(store::Alias a) const { return store::Paths::bazaback() + QLatin1Char('/') + store::databaseFileName(a); }

    // The company database is whole and is either the old one or the new one with every row.
    void expectOldOrNew(const QString& when) {
        EXPECT_TRUE(store::databaseFileProblems(companyDb()).isEmpty()) << qPrintable(when);
        EXPECT_EQ(rowCounts(companyDb()), before_) << qPrintable(when);
        EXPECT_TRUE(store::databaseFileProblems(registerDb()).isEmpty()) << qPrintable(when);
        EXPECT_EQ(onFile(registerDb(), {u"SELECT COUNT(*) FROM firmy"_s}).value(0).toInt(), 1) << qPrintable(when);
    }

    void expectInstalled() {
        expectOldOrNew(u"po instalacji"_s);
        ASSERT_TRUE(hasColumn(companyDb(), u"towary"_s, u"nowa"_s));
        EXPECT_EQ(onFile(companyDb(), {u"SELECT COUNT(*) FROM towary WHERE nowa IS NOT NULL"_s}).value(0).toInt(), 0);
        EXPECT_EQ(onFile(companyDb(), {u"SELECT nazwa FROM towary WHERE indeks = '00003'"_s}).value(0).toString(),
                  u"Wyrób 3"_s);
        EXPECT_EQ(onFile(companyDb(), {u"SELECT v_bazy FROM konfig"_s}), QVariantList{u"9.9.9"_s});
        EXPECT_EQ(onFile(scratch(), {u"SELECT kierowca FROM trasytmp"_s}), QVariantList{12});
        EXPECT_EQ(contents(store::Paths::bin() + u"/rogalnia"_s), "nowy program");
        EXPECT_EQ(contents(store::Paths::bin() + u"/drukuj.sh"_s), "nowy druk");
        EXPECT_EQ(store::Aliases::path(store::Alias::Tarn), root_.companyDir());
        EXPECT_TRUE(QDir(root_.companyDir()).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
    }

    QString source_;
    std::string before_;
};

TEST_F(InstallerTest, AnUpdateKeepsEveryRowAddsTheNewColumnAndKeepsTheOldFiles) {
    std::vector<int> gauge;
    const QString v = Instaluj(defaultOptions(source_), Hooks{[&](int p) { gauge.push_back(p); }, {}, {}, {}});
    EXPECT_EQ(v, u"9.9.9"_s);
    expectInstalled();
    EXPECT_EQ(gauge.back(), 100);
    // The old databases stay whole in bazaback, without the new column.
    EXPECT_TRUE(store::databaseFileProblems(bazaback(store::Alias::Tarn)).isEmpty());
    EXPECT_EQ(rowCounts(bazaback(store::Alias::Tarn)), before_);
    EXPECT_FALSE(hasColumn(bazaback(store::Alias::Tarn), u"towary"_s, u"nowa"_s));
    EXPECT_EQ(onFile(bazaback(store::Alias::Konfig), {u"SELECT skrot FROM firmy"_s}), QVariantList{u"DEMO"_s});
    EXPECT_EQ(contents(store::Paths::bin() + u"/rogalnia.old"_s), "stary program");
    EXPECT_EQ(contents(store::Paths::bin() + u"/drukuj.old"_s), "stary druk");
    EXPECT_FALSE(QFileInfo::exists(store::Paths::bazatxt() + u"/wydruk.txt"_s));
    EXPECT_EQ(contents(root_.companyDir() + u"/wersja.txt"_s), " 9.9.9 \r\nhistoria\r\n");
    // The program opens the updated database.
    test_support::openRootInChild(root_.root());
    EXPECT_EQ(test_support::count(u"towary"_s), 5);
}

TEST_F(InstallerTest, TheSourceIsCheckedBeforeAnythingChanges) {
    const QByteArray db = contents(companyDb());
    QDir().mkpath(root_.root() + u"/pusty"_s);
    // A source without its blank register database, and one without wersja.txt.
    const QString bezRejestru = root_.root() + u"/bez-rejestru"_s;
    QDir().mkpath(bezRejestru);
    QFile::copy(source_ + u"/wersja.txt"_s, bezRejestru + u"/wersja.txt"_s);
    QFile::copy(store::databaseFileIn(store::Alias::Tarn, source_), store::databaseFileIn(store::Alias::Tarn, bezRejestru));
    QFile::remove(source_ + u"/wersja.txt"_s);
    for (const QString& src : {QString(), root_.root() + u"/nie-ma"_s, root_.root() + u"/pusty"_s, source_, bezRejestru}) {
        EXPECT_THROW(Instaluj(defaultOptions(src)), store::Refusal) << qPrintable(src);
        EXPECT_EQ(contents(companyDb()), db);
        EXPECT_EQ(contents(store::Paths::bin() + u"/rogalnia"_s), "stary program");
    }
    try {
        wersjaZrodla(root_.root() + u"/pusty"_s);
    } catch (const store::Refusal& r) {
        EXPECT_EQ(r.message(), kWskazZrodlo);
    }
}

TEST_F(InstallerTest, MissingAliasesAreCreatedAndAnExistingOneKeepsItsPath) {
    Options o = defaultOptions(source_);
    o.tarn = root_.root() + u"/inna-baza"_s;  // an existing alias is not moved by the window's value
    QSettings(store::Aliases::iniPath(), QSettings::IniFormat).remove(u"KONFIG"_s);
    o.konfig = root_.root() + u"/app_tz_nowy"_s;
    Instaluj(o);
    EXPECT_EQ(store::Aliases::path(store::Alias::Tarn), root_.companyDir());
    EXPECT_TRUE(hasColumn(companyDb(), u"towary"_s, u"nowa"_s));  // the update went to the alias's directory
    EXPECT_EQ(store::Aliases::path(store::Alias::Konfig), root_.root() + u"/app_tz_nowy"_s);
    EXPECT_EQ(onFile(store::databaseFileIn(store::Alias::Konfig, root_.root() + u"/app_tz_nowy"_s),
                     {u"SELECT COUNT(*) FROM firmy"_s}),
              QVariantList{0});  // a new register: blank
}

TEST_F(InstallerTest, ARunKilledAtAnyStepLeavesWholeDatabasesAndTheNextRunSucceeds) {
    for (int stopAt = 1; stopAt <= 12; ++stopAt) {
        SCOPED_TRACE(stopAt);
        QProcess child;
        test_support::startChild(child, u"instalacja-zatrzymana"_s, {root_.root(), source_, QString::number(stopAt)});
        ASSERT_TRUE(child.waitForReadyRead(30000)) << stopAt;
        ASSERT_EQ(child.readLine().trimmed(), QByteArray("zatrzymany")) << stopAt;
        child.kill();
        child.waitForFinished();
        expectOldOrNew(u"krok %1"_s.arg(stopAt));
        EXPECT_EQ(hasColumn(companyDb(), u"towary"_s, u"nowa"_s), stopAt > 6) << stopAt;
        EXPECT_TRUE(QFileInfo::exists(store::Paths::bin() + u"/rogalnia"_s)) << stopAt;
        Instaluj(defaultOptions(source_));
        expectInstalled();
        backToTheOldInstallation();
    }
}

TEST_F(InstallerTest, ACompanyDirectoryWithoutItsDatabaseWhileBazabackHoldsOneIsRefused) {
    Instaluj(defaultOptions(source_));
    // The database lost from the company directory: the copy in bazaback is the only one left.
    ASSERT_TRUE(QFile::rename(companyDb(), root_.root() + u"/gdzies.sqlite"_s));
    const QByteArray saved = contents(bazaback(store::Alias::Tarn));
    try {
        Instaluj(defaultOptions(source_));
        ADD_FAILURE() << "installed";
    } catch (const store::Refusal& r) {
        EXPECT_TRUE(r.message().contains(u"przerwanej instalacji"_s)) << qPrintable(r.message());
    }
    EXPECT_EQ(contents(bazaback(store::Alias::Tarn)), saved);
    EXPECT_FALSE(QFileInfo::exists(companyDb()));
}

TEST_F(InstallerTest, AClientInstallationLeavesTheDatabasesAlone) {
    const QByteArray db = contents(companyDb());
    Options o = defaultOptions(source_);
    o.server = false;
    Instaluj(o);
    EXPECT_EQ(contents(companyDb()), db);
    EXPECT_EQ(contents(store::Paths::bin() + u"/rogalnia.old"_s), "stary program");
    EXPECT_EQ(onFile(scratch(), {u"SELECT kierowca FROM trasytmp"_s}), QVariantList{12});
}

TEST_F(InstallerTest, TheWindowChecksTheSourceShowsTheAliasesAndInstalls) {
    QStringList said;
    TFormaInstalator::setMessageSink([&](const QString& t, const QString& m) { said << t + u"|"_s + m; });
    TFormaInstalator w(root_.root() + u"/nie-ma"_s);
    test_support::activate(&w);
    EXPECT_EQ(w.stanAliasu(0)->text(), u"JEST"_s);
    EXPECT_EQ(w.stanAliasu(2)->text(), u"BRAK"_s);
    EXPECT_EQ(w.pliki()->count(), 0);
    w.instaluj()->click();
    EXPECT_EQ(said, QStringList{u"UWAGA !!!|"_s + kWskazZrodlo});
    said.clear();
    test_support::retype(w.zrodlo(), QDir::toNativeSeparators(source_));
    EXPECT_FALSE(w.pliki()->findItems(u"wersja.txt"_s, Qt::MatchExactly).isEmpty());
    test_support::shot(&w, u"TFormaInstalator"_s);
    w.instaluj()->click();
    EXPECT_EQ(said, QStringList{u"Informacja|"_s + kKoniec});
    EXPECT_EQ(w.status()->text(), kWykonano);
    EXPECT_EQ(w.windowTitle(), u"Instalator v.2.0 dla nowej wersji Rogal - v.9.9.9"_s);
    EXPECT_LE(w.width(), 1350);
    EXPECT_LE(w.height(), 690);
    TFormaInstalator::setMessageSink({});
    expectInstalled();
}

TEST_F(InstallerTest, ThePristineScratchTablesFollowTheVersionInstalled) {
    // The new version's scratch database has a new column; install/temp still holds the old one
    // and a file the new version no longer has.
    const QString pristine = store::databaseFileIn(store::Alias::Tarntmp, store::Paths::installTemp());
    const QString sourceTemp = store::databaseFileIn(store::Alias::Tarntmp, source_ + u"/temp"_s);
    onFile(sourceTemp, {u"ALTER TABLE trasytmp ADD COLUMN nowa_tmp TEXT"_s});
    write(store::Paths::installTemp() + u"/stary.tmp"_s, "stary");
    write(source_ + u"/temp/nowy.tmp"_s, "nowy");
    ASSERT_FALSE(hasColumn(pristine, u"trasytmp"_s, u"nowa_tmp"_s));

    Options client = defaultOptions(source_);
    client.server = false;  // every workstation renews its scratch tables from install/temp
    Instaluj(client);
    EXPECT_EQ(contents(pristine), contents(sourceTemp));
    EXPECT_EQ(contents(store::Paths::installTemp() + u"/nowy.tmp"_s), "nowy");
    EXPECT_FALSE(QFileInfo::exists(store::Paths::installTemp() + u"/stary.tmp"_s));
    // The route template stays in the scratch directory, not in the pristine copy.
    EXPECT_EQ(onFile(pristine, {u"SELECT COUNT(*) FROM trasytmp"_s}), QVariantList{0});
    EXPECT_EQ(onFile(scratch(), {u"SELECT kierowca FROM trasytmp"_s}), QVariantList{12});
    EXPECT_TRUE(hasColumn(scratch(), u"trasytmp"_s, u"nowa_tmp"_s));

    // Installing from install itself leaves its files as they are.
    write(store::Paths::install() + u"/wersja.txt"_s, "9.9.10\r\n");
    const QByteArray before = contents(pristine);
    Instaluj(defaultOptions(store::Paths::install()));
    EXPECT_EQ(contents(pristine), before);
    EXPECT_EQ(contents(store::Paths::installTemp() + u"/nowy.tmp"_s), "nowy");
}

// The same installation as the program before this one kept it: the tables of the company and
// of the register, and the route template, as dBase files, with no database file of this program.
class DbaseInstallerTest : public InstallerTest {
protected:
    void SetUp() override {
        InstallerTest::SetUp();
        if (HasFatalFailure()) return;
        store::Db::open(true);
        for (const store::Table* t : store::tablesOf(store::Alias::Tarn))
            store::exportDbf(*t, root_.companyDir() + QLatin1Char('/') +
                                     (t->name == u"towary"_s ? u"TOWARY.DBF"_s : t->name + u".dbf"_s));
        store::exportDbf(store::Alias::Konfig, u"firmy"_s, konfigDir() + u"/firmy.dbf"_s);
        store::exportDbf(store::Alias::Tarntmp, u"trasytmp"_s, store::Paths::bazatmp() + u"/trasytmp.dbf"_s);
        store::Db::shutdown();
        for (const QString& f : {companyDb(), registerDb(), scratch()}) ASSERT_TRUE(QFile::remove(f));
        old_ = dbaseFilesOf(root_.companyDir());
        oldRegister_ = dbaseFilesOf(konfigDir());
        ASSERT_GT(old_.size(), 20u);
    }
    QString konfigDir() const { return store::Aliases::path(store::Alias::Konfig); }
    static std::map<QString, QByteArray> dbaseFilesOf(const QString& dir) {
        std::map<QString, QByteArray> out;
        for (const QString& f : QDir(dir).entryList({u"*.dbf"_s, u"*.dbt"_s}, QDir::Files))
            out[f] = contents(dir + QLatin1Char('/') + f);
        return out;
    }
    // The company's and the register's data are each either the old dBase tables untouched
    // (and no new database) or the new database with every row.
    void expectOldOrNew(const QString& when) {
        if (QFileInfo::exists(companyDb())) {
            EXPECT_TRUE(store::databaseFileProblems(companyDb()).isEmpty()) << qPrintable(when);
            EXPECT_EQ(rowCounts(companyDb()), before_) << qPrintable(when);
        } else {
            EXPECT_EQ(dbaseFilesOf(root_.companyDir()), old_) << qPrintable(when);
        }
        if (QFileInfo::exists(registerDb()))
            EXPECT_EQ(onFile(registerDb(), {u"SELECT COUNT(*) FROM firmy"_s}).value(0).toInt(), 1) << qPrintable(when);
        else
            EXPECT_EQ(dbaseFilesOf(konfigDir()), oldRegister_) << qPrintable(when);
    }
    std::map<QString, QByteArray> old_, oldRegister_;
};

// A dBase installation's update stopped while its rows are moved (after `table` tables) or at a step.
test_support::ChildMode stoppedDbaseInstall("instalacja-dbf-zatrzymana", [](const QStringList& args) {
    store::Paths::setRoot(args.value(0));
    const auto stop = [] {
        std::fputs("zatrzymany\n", stdout);
        std::fflush(stdout);
        for (;;) QThread::sleep(1);
    };
    Hooks h;
    if (args.value(2) == u"tabela"_s)
        h.transfer = [&](int done, int) {
            if (done == args.value(3).toInt()) stop();
        };
    else
        h.step = [&](int step) {
            if (step == args.value(3).toInt()) stop();
        };
    Instaluj(defaultOptions(args.value(1)), h);
    return 0;
});

TEST_F(DbaseInstallerTest, TheOldTablesAreImportedIntoTheNewDatabaseAndKeptInBazaback) {
    // A field the new structure no longer has is dropped.
    {
        store::dbase::Writer w(root_.companyDir() + u"/konfig.dbf"_s, {{u"v_bazy"_s, 'C', 10, 0}, {u"stara"_s, 'C', 5, 0}});
        w.setText(0, u"3.0.6"_s);
        w.setText(1, u"x"_s);
        w.appendRecord();
        w.finish();
    }
    // A table the new version no longer has is not carried over (and is kept in bazaback).
    {
        store::dbase::Writer w(root_.companyDir() + u"/wycofana.dbf"_s, {{u"numer"_s, 'N', 5, 0}});
        w.setInteger(0, 1);
        w.appendRecord();
        w.finish();
    }
    old_ = dbaseFilesOf(root_.companyDir());
    std::vector<std::pair<int, int>> gauge;
    Hooks h;
    h.transfer = [&](int done, int tables) { gauge.push_back({done, tables}); };
    Instaluj(defaultOptions(source_), h);
    expectInstalled();  // every table's rows, the new column empty, the version, the route template
    EXPECT_EQ(onFile(companyDb(), {u"SELECT nazwa1 FROM kontrah WHERE numer = 7"_s}), QVariantList{u"Sklep Pod Lipą"_s});
    EXPECT_EQ(onFile(registerDb(), {u"SELECT skrot FROM firmy"_s}), QVariantList{u"DEMO"_s});
    EXPECT_FALSE(hasColumn(companyDb(), u"konfig"_s, u"stara"_s));
    EXPECT_FALSE(store::databaseFileTables(companyDb()).contains(u"wycofana"_s));
    ASSERT_FALSE(gauge.empty());
    EXPECT_EQ(gauge.back().first, gauge.back().second);
    // The old tables left their directories for bazaback only once the new databases were in place.
    EXPECT_TRUE(dbaseFilesOf(root_.companyDir()).empty());
    EXPECT_TRUE(dbaseFilesOf(konfigDir()).empty());
    EXPECT_TRUE(dbaseFilesOf(store::Paths::bazatmp()).empty());
    const auto saved = dbaseFilesOf(store::Paths::bazaback());
    for (const auto& [name, bytes] : old_) {
        ASSERT_TRUE(saved.count(name)) << qPrintable(name);
        EXPECT_EQ(saved.at(name), bytes) << qPrintable(name);
    }
    EXPECT_EQ(saved.at(u"firmy.dbf"_s), oldRegister_.at(u"firmy.dbf"_s));
    // A second update goes the ordinary way, from the database this one made.
    Instaluj(defaultOptions(source_));
    expectInstalled();
}

TEST_F(DbaseInstallerTest, AFileThatDoesNotReadStopsTheUpdateWithTheOldTablesInPlace) {
    // The last record of a table cut off: the file is shorter than its header says.
    const QString towary = root_.companyDir() + u"/TOWARY.DBF"_s;
    QFile f(towary);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.resize(f.size() - 40));
    f.close();
    old_ = dbaseFilesOf(root_.companyDir());
    try {
        Instaluj(defaultOptions(source_));
        ADD_FAILURE() << "installed";
    } catch (const store::DbError& e) {
        EXPECT_TRUE(e.message().contains(u"stara baza pozostała bez zmian"_s)) << qPrintable(e.message());
        EXPECT_TRUE(e.message().contains(u"TOWARY.DBF"_s)) << qPrintable(e.message());
    }
    EXPECT_FALSE(QFileInfo::exists(companyDb()));
    EXPECT_EQ(dbaseFilesOf(root_.companyDir()), old_);
    EXPECT_TRUE(QDir(root_.companyDir()).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
}

TEST_F(DbaseInstallerTest, ARunKilledWhileTheRowsMoveOrAtAStepLeavesTheOldTablesAndTheNextRunSucceeds) {
    const auto backToDbase = [&] {
        for (const QString& f : {companyDb(), registerDb(), scratch()}) QFile::remove(f);
        for (const auto& [name, bytes] : old_) write(root_.companyDir() + QLatin1Char('/') + name, bytes);
        for (const auto& [name, bytes] : oldRegister_) write(konfigDir() + QLatin1Char('/') + name, bytes);
    };
    const auto scratchTemplate = contents(store::Paths::bazatmp() + u"/trasytmp.dbf"_s);
    const std::vector<std::pair<QString, int>> stops = {{u"tabela"_s, 1}, {u"tabela"_s, 3}, {u"krok"_s, 5},
                                                         {u"krok"_s, 6}, {u"krok"_s, 7}, {u"krok"_s, 8}, {u"krok"_s, 10}};
    for (const auto& [kind, at] : stops) {
        const QString when = kind + QLatin1Char(' ') + QString::number(at);
        SCOPED_TRACE(when.toStdString());
        QProcess child;
        test_support::startChild(child, u"instalacja-dbf-zatrzymana"_s, {root_.root(), source_, kind, QString::number(at)});
        ASSERT_TRUE(child.waitForReadyRead(30000));
        ASSERT_EQ(child.readLine().trimmed(), QByteArray("zatrzymany"));
        child.kill();
        child.waitForFinished();
        expectOldOrNew(when);
        EXPECT_EQ(QFileInfo::exists(companyDb()), kind == u"krok"_s && at > 6);
        Instaluj(defaultOptions(source_));
        expectInstalled();
        backToDbase();
        write(store::Paths::bazatmp() + u"/trasytmp.dbf"_s, scratchTemplate);
    }
}

TEST_F(DbaseInstallerTest, OldTablesLeftOnlyInBazabackAreNotOverwritten) {
    // An update by the earlier installer that stopped after moving the tables out of the company
    // directory: bazaback holds the only copy.
    for (const auto& [name, bytes] : old_) {
        write(store::Paths::bazaback() + QLatin1Char('/') + name, bytes);
        QFile::remove(root_.companyDir() + QLatin1Char('/') + name);
    }
    try {
        Instaluj(defaultOptions(source_));
        ADD_FAILURE() << "installed";
    } catch (const store::Refusal& r) {
        EXPECT_TRUE(r.message().contains(u"przerwanej instalacji"_s)) << qPrintable(r.message());
        EXPECT_TRUE(r.message().contains(u"*.dbf"_s)) << qPrintable(r.message());
    }
    EXPECT_EQ(dbaseFilesOf(store::Paths::bazaback()), old_);
    EXPECT_FALSE(QFileInfo::exists(companyDb()));
}

TEST(InstallerNames, ThePreviousProgramsAreKeptAsOld) {
    EXPECT_EQ(oldName(u"rogalnia.exe"_s), u"rogalnia.old"_s);
    EXPECT_EQ(oldName(u"drukuj.bat"_s), u"drukuj.old"_s);
    EXPECT_EQ(oldName(u"rogalnia"_s), u"rogalnia.old"_s);
    EXPECT_EQ(oldName(u"tlo.bmp"_s), u"tlo.bmp.old"_s);
}

}  // namespace

namespace {

TEST(InstallerSource, TheBuildsWersjaTxtHoldsTheVersionThenTheHistory) {
    const QString source = QStringLiteral(ROGAL_INSTALL_SOURCE);
    EXPECT_FALSE(wersjaZrodla(source).isEmpty());
    QFile f(source + u"/wersja.txt"_s);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(f.readAll()).split(u"\r\n"_s, Qt::SkipEmptyParts);
    ASSERT_GT(lines.size(), 2);
    EXPECT_EQ(lines.first(), wersjaZrodla(source));
}

}  // namespace
