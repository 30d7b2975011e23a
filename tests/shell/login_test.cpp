// The login paths: first run, the built-in administrator, users of the table, the missing year,
// an older single-directory database and short names that would not make a directory.
#include "shell/login.h"
#include "base/run_state.h"
#include "shell/users.h"
#include "store/aliases.h"
#include "store/catalogue.h"
#include "store/connection.h"
#include "store/paths.h"
#include "support/fixture.h"

#include <QDir>
#include <QFile>

using namespace shell;
using namespace base;
using store::exec;
using store::scalar;

namespace {

class LoginTest : public ::testing::Test {
protected:
    test_support::TempRoot root_{false};
    const QString admin_ = QString::fromLatin1(base::kAdminName);
    const QString adminPass_ = QString::fromLatin1(kAdminPassword);

    void SetUp() override { run() = RunState{}; }
    int companies() { return scalar(QStringLiteral("SELECT COUNT(*) FROM konfig.firmy")).toInt(); }
    void registerCompany(const QString& skrot) {
        ASSERT_FALSE(pierwszeUruchomienie(skrot, QStringLiteral("C"), 2026).ok);
    }
};

TEST_F(LoginTest, FirstRunWithEmptyShortNameSavesNothing) {
    EXPECT_TRUE(przygotujLogowanie().firstRun);
    const LoginResult r = pierwszeUruchomienie(QStringLiteral("   "), QStringLiteral("C"), 2026);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.message, kFirstRunMessage);
    EXPECT_TRUE(r.focusShortName);
    EXPECT_EQ(companies(), 0);
}

TEST_F(LoginTest, FirstRunRegistersTheCompanyAndCreatesItsDatabase) {
    const LoginResult r = pierwszeUruchomienie(QStringLiteral("piekarnia"), QStringLiteral("c"), 2026);
    EXPECT_FALSE(r.ok);  // the next login reaches the main window
    EXPECT_EQ(r.message, kNewCompanyMessage);
    EXPECT_EQ(scalar(QStringLiteral("SELECT skrot || '|' || nazwa || '|' || id FROM konfig.firmy")).toString(),
              QStringLiteral("PIEKARNIA|PIEKARNIA|1"));
    const QString dir = store::Paths::companyYearDir(QStringLiteral("PIEKARNIA"), 2026);
    EXPECT_TRUE(QFile::exists(store::databaseFileIn(store::Alias::Tarn, dir)));
    EXPECT_EQ(store::Aliases::path(store::Alias::Tarn), dir);

    const LoginStart st = przygotujLogowanie();
    EXPECT_FALSE(st.firstRun);
    EXPECT_EQ(st.firmy, QStringList{QStringLiteral("PIEKARNIA")});
    const LoginResult again = zaloguj(QStringLiteral("PIEKARNIA"), admin_, adminPass_, 2026, QStringLiteral("C"));
    EXPECT_TRUE(again.ok) << qPrintable(again.message);
    EXPECT_TRUE(store::Db::isAttached(store::Alias::Tarn));
    EXPECT_EQ(run().uzytkownikOpis, QStringLiteral("Administrator"));
}

TEST_F(LoginTest, FirstRunOnAnExistingDatabaseLogsInAsAdministrator) {
    QDir().mkpath(store::Paths::companyYearDir(QStringLiteral("DEMO"), 2026));
    store::createBlankDatabase(store::Alias::Tarn,
                               store::databaseFileIn(store::Alias::Tarn, store::Paths::companyYearDir(QStringLiteral("DEMO"), 2026)));
    const LoginResult r = pierwszeUruchomienie(QStringLiteral("DEMO"), QStringLiteral("C"), 2026);
    EXPECT_TRUE(r.ok);
    EXPECT_TRUE(run().administrator);
    EXPECT_EQ(run().uzytkownik, admin_);
}

TEST_F(LoginTest, UnsafeShortNamesAreRefused) {
    for (const char* name : {"../X", "A/B", "A\\B", "CON", "..", "A:B", ".UKRYTA"}) {
        const LoginResult r = pierwszeUruchomienie(QString::fromLatin1(name), QStringLiteral("C"), 2026);
        EXPECT_FALSE(r.ok) << name;
        EXPECT_TRUE(r.focusShortName) << name;
        EXPECT_FALSE(r.message.isEmpty()) << name;
    }
    EXPECT_EQ(companies(), 0);
    EXPECT_TRUE(QDir(store::Paths::bazaRoot()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
}

TEST_F(LoginTest, UsersOfTheTableAndWrongPasswords) {
    registerCompany(QStringLiteral("PIEKARNIA"));
    ASSERT_TRUE(zaloguj(QStringLiteral("PIEKARNIA"), admin_, adminPass_, 2026, QStringLiteral("C")).ok);
    UserData u;
    u.nazwa = QStringLiteral("ANNA");
    u.haslo = QStringLiteral("TAJNE");
    u.imie = QStringLiteral("Anna");
    u.nazwisko = QStringLiteral("Kowalska");
    addUser(u);

    LoginResult r = zaloguj(QStringLiteral("PIEKARNIA"), QStringLiteral("ANNA"), QStringLiteral("TAJNE"), 2026, QStringLiteral("C"));
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(run().uzytkownikOpis, QStringLiteral("Anna Kowalska"));
    EXPECT_FALSE(run().administrator);

    r = zaloguj(QStringLiteral("PIEKARNIA"), QStringLiteral("ANNA"), QStringLiteral("ZLE"), 2026, QStringLiteral("C"));
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.message, kWrongUserMessage);

    // ADMINISTRATOR with a wrong password falls through to the table, where a row of that name logs in.
    r = zaloguj(QStringLiteral("PIEKARNIA"), admin_, QStringLiteral("INNE"), 2026, QStringLiteral("C"));
    EXPECT_EQ(r.message, kWrongUserMessage);
    u.nazwa = admin_;
    u.haslo = QStringLiteral("INNE");
    u.imie = QStringLiteral("Jan");
    u.nazwisko = QStringLiteral("Szef");
    addUser(u);
    r = zaloguj(QStringLiteral("PIEKARNIA"), admin_, QStringLiteral("INNE"), 2026, QStringLiteral("C"));
    EXPECT_TRUE(r.ok);
    EXPECT_FALSE(run().administrator);
    EXPECT_EQ(run().uzytkownik, admin_);
    EXPECT_EQ(run().uzytkownikOpis, QStringLiteral("Jan Szef"));
}

TEST_F(LoginTest, NameOverFifteenCharactersLogsInButItsRightsCannotBeRead) {
    registerCompany(QStringLiteral("PIEKARNIA"));
    ASSERT_TRUE(zaloguj(QStringLiteral("PIEKARNIA"), admin_, adminPass_, 2026, QStringLiteral("C")).ok);
    // A row imported from an old installation, with a long name and a plain password.
    exec(QStringLiteral("INSERT INTO tarn.uzytkownicy (nazwa, haslo, imie, nazwisko) "
                        "VALUES ('KIEROWNIKPRODUKCJI', 'PIEC', 'Ewa', 'Nowak')"));
    const LoginResult r = zaloguj(QStringLiteral("PIEKARNIA"), QStringLiteral("KIEROWNIKPRODUKCJI"), QStringLiteral("PIEC"),
                                  2026, QStringLiteral("C"));
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(run().uzytkownik, QStringLiteral("KIEROWNIKPRODUK"));
    try {
        readRights(run().uzytkownik);
        FAIL() << "the rights must not be read";
    } catch (const RightsError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Błąd inicjowania uprawnień !!!"));
    }
}

TEST_F(LoginTest, MissingYearDirectoryIsReported) {
    registerCompany(QStringLiteral("PIEKARNIA"));
    const LoginResult r = zaloguj(QStringLiteral("PIEKARNIA"), admin_, adminPass_, 2019, QStringLiteral("C"));
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.message, kNoYearMessage);
}

TEST_F(LoginTest, OlderSingleDirectoryDatabaseIsMovedIntoPlace) {
    const QString old = store::databaseFileIn(store::Alias::Tarn, store::Paths::bazaRoot());
    store::createBlankDatabase(store::Alias::Tarn, old);
    {
        QFile note(store::Paths::bazaRoot() + QStringLiteral("/uwagi.txt"));
        note.open(QIODevice::WriteOnly);
        note.write("x");
    }
    exec(QStringLiteral("INSERT INTO konfig.firmy (id, skrot, nazwa) VALUES (1, 'STARA', 'Stara piekarnia')"));
    std::vector<int> progress;
    const LoginResult r = zaloguj(QStringLiteral("STARA"), admin_, adminPass_, 2026, QStringLiteral("C"),
                                  [&](int v, int) { progress.push_back(v); });
    ASSERT_TRUE(r.ok) << qPrintable(r.message);
    const QString dir = store::Paths::companyYearDir(QStringLiteral("STARA"), 2026);
    EXPECT_TRUE(QFile::exists(store::databaseFileIn(store::Alias::Tarn, dir)));
    EXPECT_TRUE(QFile::exists(dir + QStringLiteral("/uwagi.txt")));
    EXPECT_FALSE(QFile::exists(old));
    EXPECT_EQ(progress.size(), 2u);
    EXPECT_TRUE(store::Db::isAttached(store::Alias::Tarn));
}

}  // namespace
