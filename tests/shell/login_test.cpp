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

using namespace Qt::StringLiterals;

using namespace shell;
using namespace base;
using store::exec;
using store::scalar;

namespace {

// Tests the login functions against a temporary data root. pierwszeUruchomienie registers a
// company and creates its year database, przygotujLogowanie reports whether this is a first run
// and which companies exist, and zaloguj opens a company's year and checks the user. Each test
// starts from a cleared RunState, and companies() counts rows in konfig.firmy to prove that
// nothing was saved. registerCompany relies on pierwszeUruchomienie returning not-ok even after a
// successful registration. Tests that add users first log in as the administrator so that the
// company's database is attached.
class LoginTest : public ::testing::Test {
protected:
    // gtest builds a new fixture object for each test, so every test gets its own temporary root.
    test_support::TempRoot root_{false};
    const QString admin_ = QString::fromLatin1(base::kAdminName);
    const QString adminPass_ = QString::fromLatin1(kAdminPassword);

    // Resets the global run state so that the user name, administrator flag and description left
    // by an earlier test cannot leak into this one.
    void SetUp() override { run() = RunState{}; }
    int companies() { return scalar(u"SELECT COUNT(*) FROM konfig.firmy"_s).toInt(); }
    void registerCompany(const QString& skrot) {
        // A successful registration still reports not-ok (see the registration test). This fatal
        // assertion sits inside a void helper, so if it fails it only returns from the helper and
        // does not stop the calling test.
        ASSERT_FALSE(pierwszeUruchomienie(skrot, u"C"_s, 2026).ok);
    }
};

TEST_F(LoginTest, FirstRunWithEmptyShortNameSavesNothing) {
    EXPECT_TRUE(przygotujLogowanie().firstRun);
    // A short name made only of spaces is treated as empty.
    const LoginResult r = pierwszeUruchomienie(u"   "_s, u"C"_s, 2026);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.message, kFirstRunMessage);
    // focusShortName asks the form to put the cursor back in the short name field.
    EXPECT_TRUE(r.focusShortName);
    EXPECT_EQ(companies(), 0);
}

TEST_F(LoginTest, FirstRunRegistersTheCompanyAndCreatesItsDatabase) {
    // A lower-case short name is stored in upper case, the company name defaults to the short
    // name, and the first company gets id 1.
    const LoginResult r = pierwszeUruchomienie(u"piekarnia"_s, u"c"_s, 2026);
    EXPECT_FALSE(r.ok);  // the next login reaches the main window
    EXPECT_EQ(r.message, kNewCompanyMessage);
    EXPECT_EQ(scalar(u"SELECT skrot || '|' || nazwa || '|' || id FROM konfig.firmy"_s).toString(),
              u"PIEKARNIA|PIEKARNIA|1"_s);
    const QString dir = store::Paths::companyYearDir(u"PIEKARNIA"_s, 2026);
    EXPECT_TRUE(QFile::exists(store::databaseFileIn(store::Alias::Tarn, dir)));
    // The Tarn alias now points at the new per-company, per-year directory.
    EXPECT_EQ(store::Aliases::path(store::Alias::Tarn), dir);

    const LoginStart st = przygotujLogowanie();
    EXPECT_FALSE(st.firstRun);
    EXPECT_EQ(st.firmy, QStringList{u"PIEKARNIA"_s});
    // The built-in administrator name and password work before the user table has any rows.
    const LoginResult again = zaloguj(u"PIEKARNIA"_s, admin_, adminPass_, 2026, u"C"_s);
    EXPECT_TRUE(again.ok) << qPrintable(again.message);
    EXPECT_TRUE(store::Db::isAttached(store::Alias::Tarn));
    EXPECT_EQ(run().uzytkownikOpis, u"Administrator"_s);
}

TEST_F(LoginTest, FirstRunOnAnExistingDatabaseLogsInAsAdministrator) {
    // A database already present in the year directory makes the first run log in as administrator
    // at once instead of only registering.
    QDir().mkpath(store::Paths::companyYearDir(u"DEMO"_s, 2026));
    store::createBlankDatabase(store::Alias::Tarn,
                               store::databaseFileIn(store::Alias::Tarn, store::Paths::companyYearDir(u"DEMO"_s, 2026)));
    const LoginResult r = pierwszeUruchomienie(u"DEMO"_s, u"C"_s, 2026);
    EXPECT_TRUE(r.ok);
    EXPECT_TRUE(run().administrator);
    EXPECT_EQ(run().uzytkownik, admin_);
}

TEST_F(LoginTest, UnsafeShortNamesAreRefused) {
    // Each name either leaves the data root, contains a path separator or drive colon, is a
    // reserved device name, or starts with a dot. Every one is refused and the cursor goes back to
    // the short name.
    for (const char* name : {"../X", "A/B", "A\\B", "CON", "..", "A:B", ".UKRYTA"}) {
        const LoginResult r = pierwszeUruchomienie(QString::fromLatin1(name), u"C"_s, 2026);
        EXPECT_FALSE(r.ok) << name;
        EXPECT_TRUE(r.focusShortName) << name;
        EXPECT_FALSE(r.message.isEmpty()) << name;
    }
    EXPECT_EQ(companies(), 0);
    // The data root has no entries at all, so no directory was made for any refused name.
    EXPECT_TRUE(QDir(store::Paths::bazaRoot()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
}

TEST_F(LoginTest, UsersOfTheTableAndWrongPasswords) {
    registerCompany(u"PIEKARNIA"_s);
    // Logging in first attaches the company's database, which addUser writes to.
    ASSERT_TRUE(zaloguj(u"PIEKARNIA"_s, admin_, adminPass_, 2026, u"C"_s).ok);
    UserData u;
    u.nazwa = u"ANNA"_s;
    u.haslo = u"TAJNE"_s;
    u.imie = u"Anna"_s;
    u.nazwisko = u"Kowalska"_s;
    addUser(u);

    LoginResult r = zaloguj(u"PIEKARNIA"_s, u"ANNA"_s, u"TAJNE"_s, 2026, u"C"_s);
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(run().uzytkownikOpis, u"Anna Kowalska"_s);
    EXPECT_FALSE(run().administrator);

    r = zaloguj(u"PIEKARNIA"_s, u"ANNA"_s, u"ZLE"_s, 2026, u"C"_s);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.message, kWrongUserMessage);

    // ADMINISTRATOR with a wrong password falls through to the table, where a row of that name logs in.
    r = zaloguj(u"PIEKARNIA"_s, admin_, u"INNE"_s, 2026, u"C"_s);
    // With no table row of that name, a wrong administrator password gives the same message as an
    // unknown user.
    EXPECT_EQ(r.message, kWrongUserMessage);
    u.nazwa = admin_;
    u.haslo = u"INNE"_s;
    u.imie = u"Jan"_s;
    u.nazwisko = u"Szef"_s;
    addUser(u);
    r = zaloguj(u"PIEKARNIA"_s, admin_, u"INNE"_s, 2026, u"C"_s);
    EXPECT_TRUE(r.ok);
    // A table row named like the administrator logs in as an ordinary user: the administrator flag
    // stays false.
    EXPECT_FALSE(run().administrator);
    EXPECT_EQ(run().uzytkownik, admin_);
    EXPECT_EQ(run().uzytkownikOpis, u"Jan Szef"_s);
}

TEST_F(LoginTest, NameOverFifteenCharactersLogsInButItsRightsCannotBeRead) {
    registerCompany(u"PIEKARNIA"_s);
    ASSERT_TRUE(zaloguj(u"PIEKARNIA"_s, admin_, adminPass_, 2026, u"C"_s).ok);
    // A row imported from an old installation, with a long name and a plain password.
    exec(u"INSERT INTO tarn.uzytkownicy (nazwa, haslo, imie, nazwisko) "
                        "VALUES ('KIEROWNIKPRODUKCJI', 'PIEC', 'Ewa', 'Nowak')"_s);
    const LoginResult r = zaloguj(u"PIEKARNIA"_s, u"KIEROWNIKPRODUKCJI"_s, u"PIEC"_s,
                                  2026, u"C"_s);
    ASSERT_TRUE(r.ok);
    // The stored name is cut to 15 characters, so the 18-character KIEROWNIKPRODUKCJI becomes
    // KIEROWNIKPRODUK.
    EXPECT_EQ(run().uzytkownik, u"KIEROWNIKPRODUK"_s);
    try {
        // readRights on the shortened name must throw RightsError; reaching the next line fails
        // the test.
        readRights(run().uzytkownik);
        FAIL() << "the rights must not be read";
    } catch (const RightsError& e) {
        EXPECT_EQ(e.message(), u"Błąd inicjowania uprawnień !!!"_s);
    }
}

TEST_F(LoginTest, MissingYearDirectoryIsReported) {
    registerCompany(u"PIEKARNIA"_s);
    // Registration created only the 2026 directory, so asking for 2019 reports kNoYearMessage
    // instead of creating it.
    const LoginResult r = zaloguj(u"PIEKARNIA"_s, admin_, adminPass_, 2019, u"C"_s);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.message, kNoYearMessage);
}

TEST_F(LoginTest, OlderSingleDirectoryDatabaseIsMovedIntoPlace) {
    // The older layout keeps the database directly in the data root, with no company or year
    // directory.
    const QString old = store::databaseFileIn(store::Alias::Tarn, store::Paths::bazaRoot());
    store::createBlankDatabase(store::Alias::Tarn, old);
    {
        // An extra file shows that the whole directory's content moves, not just the database.
        QFile note(store::Paths::bazaRoot() + u"/uwagi.txt"_s);
        note.open(QIODevice::WriteOnly);
        note.write("x");
    }
    // The company is inserted by hand, because pierwszeUruchomienie would create the new layout.
    exec(u"INSERT INTO konfig.firmy (id, skrot, nazwa) VALUES (1, 'STARA', 'Stara piekarnia')"_s);
    std::vector<int> progress;
    const LoginResult r = zaloguj(u"STARA"_s, admin_, adminPass_, 2026, u"C"_s,
                                  [&](int v, int) { progress.push_back(v); });
    ASSERT_TRUE(r.ok) << qPrintable(r.message);
    const QString dir = store::Paths::companyYearDir(u"STARA"_s, 2026);
    EXPECT_TRUE(QFile::exists(store::databaseFileIn(store::Alias::Tarn, dir)));
    EXPECT_TRUE(QFile::exists(dir + u"/uwagi.txt"_s));
    EXPECT_FALSE(QFile::exists(old));
    // The progress callback received two values during the move.
    EXPECT_EQ(progress.size(), 2u);
    EXPECT_TRUE(store::Db::isAttached(store::Alias::Tarn));
}

}  // namespace
