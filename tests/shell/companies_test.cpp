// The company register: adding with the next id and a new database, the refusal of a duplicate
// or unsafe short name, a year directory that already exists, changing the full name, deleting
// (never the open company), and the company chooser's list and result.
#include "shell/companies.h"
#include "base/run_state.h"
#include "store/aliases.h"
#include "store/connection.h"
#include "store/catalogue.h"
#include "store/paths.h"
#include "support/fixture.h"

#include <QDir>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QFile>

using namespace Qt::StringLiterals;

using namespace shell;
using namespace base;
using store::exec;
using store::scalar;

namespace {

class CompaniesTest : public test_support::StoreTest {
protected:
    // Each test starts with DEMO open in 2026 and registered with id 5. The next id handed out is
    // then 6 and after that 7, which rules out a number made from the row count.
    void SetUp() override {
        run() = RunState{};
        run().firma = u"DEMO"_s;
        run().rok = 2026;
        exec(u"INSERT INTO konfig.firmy (id, skrot, nazwa) VALUES (5, 'DEMO', 'Piekarnia Demo')"_s);
    }
    // Counts rows with exactly this skrot, bound as a parameter, to show whether a register row
    // was left or removed.
    static int rows(const QString& skrot) {
        return scalar(u"SELECT COUNT(*) FROM konfig.firmy WHERE skrot = :s"_s, {{u"s"_s, skrot}})
            .toInt();
    }
    static QString companyDir(const QString& skrot) { return store::Paths::bazaRoot() + QLatin1Char('/') + skrot; }
    // Lists every entry, hidden ones included, without . and .., sorted by name so that lists
    // compare in a fixed order.
    static QStringList entries(const QString& dir) {
        return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }
};

TEST_F(CompaniesTest, NewCompanyGetsTheNextIdAndAWholeDatabase) {
    std::vector<std::pair<int, int>> steps;
    // The short name ' piekarnia ' comes back trimmed and upper-cased as PIEKARNIA. The callback
    // records each progress step as a pair of value and maximum.
    const Firma f = dodajFirme(u" piekarnia "_s, u"Piekarnia Kowalski"_s, 2026,
                               [&](int v, int m) { steps.emplace_back(v, m); });
    EXPECT_EQ(f.id, 6);
    EXPECT_EQ(f.skrot, u"PIEKARNIA"_s);
    EXPECT_EQ(scalar(u"SELECT id || '|' || skrot || '|' || nazwa FROM konfig.firmy WHERE id = 6"_s).toString(),
              u"6|PIEKARNIA|Piekarnia Kowalski"_s);
    const QString year = store::Paths::companyYearDir(u"PIEKARNIA"_s, 2026);
    EXPECT_TRUE(QFile::exists(store::databaseFileIn(store::Alias::Tarn, year)));
    // The progress runs over the files of the installation source, 0 to count - 1.
    const QStringList source = QDir(store::Paths::install()).entryList(QDir::Files | QDir::Hidden);
    ASSERT_EQ(steps.size(), static_cast<size_t>(source.size()));
    EXPECT_EQ(steps.front(), std::make_pair(0, static_cast<int>(source.size()) - 1));
    // Comparing the source's files with every entry of the year directory shows the files were
    // copied and nothing else, not even a subdirectory, was made there.
    EXPECT_EQ(entries(year), source);
    // Nothing but the year is left in the company directory (no work directory).
    EXPECT_EQ(entries(companyDir(u"PIEKARNIA"_s)), QStringList{u"2026"_s});
    EXPECT_EQ(nastepnyNumerFirmy(), 7);
}

TEST_F(CompaniesTest, FirstCompanyOfAnEmptyRegisterGetsIdOne) {
    exec(u"DELETE FROM konfig.firmy"_s);
    // With no rows, numbering starts at 1, and an empty full name is accepted.
    EXPECT_EQ(nastepnyNumerFirmy(), 1);
    EXPECT_EQ(dodajFirme(u"A"_s, QString(), 2026).id, 1);
}

TEST_F(CompaniesTest, DuplicateOrUnsafeShortNamesAreRefused) {
    dodajFirme(u"PIEK"_s, u"Pierwsza"_s, 2026);
    struct Case {
        const char* skrot;
        bool duplicate;
    };
    // The first three cases clash with PIEK or DEMO once trimmed and upper-cased, and must get
    // kFirmaIstniejeMessage. The rest must be refused with some other message: path separators,
    // .., CON, the empty name and a 24-character name.
    for (const Case& c : {Case{"PIEK", true}, Case{" piek ", true}, Case{"demo", true}, Case{"../X", false},
                          Case{"A/B", false}, Case{"CON", false}, Case{"..", false}, Case{"", false},
                          Case{"BARDZO_DLUGI_SKROT_FIRMY", false}}) {
        // Returning normally counts as a failure. Only store::Refusal is caught, so any other
        // exception fails the test.
        try {
            dodajFirme(QString::fromLatin1(c.skrot), u"Druga"_s, 2026);
            ADD_FAILURE() << c.skrot << " was registered";
        } catch (const store::Refusal& e) {
            if (c.duplicate)
                EXPECT_EQ(e.message(), kFirmaIstniejeMessage) << c.skrot;
            else
                EXPECT_NE(e.message(), kFirmaIstniejeMessage) << c.skrot;
        }
    }
    // The refused calls added no row and left PIEK's name Pierwsza as it was.
    EXPECT_EQ(scalar(u"SELECT COUNT(*) FROM konfig.firmy"_s).toInt(), 2);
    EXPECT_EQ(scalar(u"SELECT nazwa FROM konfig.firmy WHERE skrot = 'PIEK'"_s).toString(),
              u"Pierwsza"_s);
    // Only the company directories of the two registered companies exist.
    EXPECT_EQ(entries(store::Paths::bazaRoot()), (QStringList{u"DEMO"_s, u"PIEK"_s}));
}

TEST_F(CompaniesTest, AnExistingYearDirectoryGetsNoBlankTables) {
    const QString year = store::Paths::companyYearDir(u"STARA"_s, 2026);
    QDir().mkpath(year);
    QFile marker(year + u"/dane.txt"_s);
    ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
    marker.write("dane firmy");
    marker.close();
    // WgrajNowaFirme returns false for the existing directory. dodajFirme still registers the row
    // but adds no files, so dane.txt stays the only entry.
    EXPECT_FALSE(WgrajNowaFirme(u"STARA"_s, 2026));
    dodajFirme(u"STARA"_s, u"Stara firma"_s, 2026);
    EXPECT_EQ(rows(u"STARA"_s), 1);
    EXPECT_EQ(entries(year), QStringList{u"dane.txt"_s});
}

TEST_F(CompaniesTest, AFailedCreationLeavesNoRegisterRow) {
    // A file where the company directory should be: the database cannot be made.
    QDir().mkpath(store::Paths::bazaRoot());
    QFile blocker(companyDir(u"ZABLOKOWANA"_s));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // dodajFirme must throw store::DbError, and the count below shows that no register row is kept
    // when the database cannot be made.
    EXPECT_THROW(dodajFirme(u"ZABLOKOWANA"_s, QString(), 2026), store::DbError);
    EXPECT_EQ(rows(u"ZABLOKOWANA"_s), 0);
}

TEST_F(CompaniesTest, ChangingTheFullNameKeepsTheShortName) {
    const Firma f = dodajFirme(u"PIEK"_s, u"Stara nazwa"_s, 2026);
    // The name is changed by id. Reading it back through the optional from wczytajFirme shows
    // skrot unchanged.
    zmienNazweFirmy(f.id, u"Nowa nazwa sp. z o.o."_s);
    const std::optional<Firma> back = wczytajFirme(f.id);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->skrot, u"PIEK"_s);
    EXPECT_EQ(back->nazwa, u"Nowa nazwa sp. z o.o."_s);
    EXPECT_EQ(wczytajFirme(5)->nazwa, u"Piekarnia Demo"_s);  // the other row untouched
}

TEST_F(CompaniesTest, TheOpenCompanyIsNeverDeleted) {
    // The open company is refused in any letter case and with surrounding spaces, each time with
    // kFirmaOtwartaMessage.
    for (const char* skrot : {"DEMO", "demo", " DEMO "}) {
        try {
            usunFirme(QString::fromLatin1(skrot));
            ADD_FAILURE() << skrot << " was deleted";
        } catch (const store::Refusal& e) {
            EXPECT_EQ(e.message(), kFirmaOtwartaMessage);
        }
    }
    EXPECT_EQ(rows(u"DEMO"_s), 1);
}

TEST_F(CompaniesTest, DeletingRemovesTheRegisterRowsAndKeepsTheData) {
    dodajFirme(u"PIEK"_s, u"Piekarnia"_s, 2026);
    const QString db = store::databaseFileIn(store::Alias::Tarn, store::Paths::companyYearDir(u"PIEK"_s, 2026));
    // Deleting by the lower-case piek still removes PIEK and leaves DEMO. The database file stays
    // on disk.
    usunFirme(u"piek"_s);
    EXPECT_EQ(rows(u"PIEK"_s), 0);
    EXPECT_EQ(rows(u"DEMO"_s), 1);
    EXPECT_TRUE(QFile::exists(db));
    // Registered again, the company finds its database as it was.
    const QByteArray before = [&] {
        QFile f(db);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    // As in AnExistingYearDirectoryGetsNoBlankTables, the existing year directory is left alone,
    // so the bytes must match.
    dodajFirme(u"PIEK"_s, u"Piekarnia"_s, 2026);
    QFile after(db);
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), before);
}

TEST_F(CompaniesTest, TheChooserOffersEveryOtherCompanyInTheCurrentYear) {
    dodajFirme(u"BETA"_s, QString(), 2026);
    dodajFirme(u"ALFA"_s, QString(), 2026);
    // DEMO, the open company, is left out, and the list follows ids 6 and 7 rather than the
    // alphabet.
    EXPECT_EQ(podmiotyDoWyboru(), (QStringList{u"BETA"_s, u"ALFA"_s}));
    run().rok = 2025;
    // katalogPodmiotu builds the path from run().rok, now 2025. With BETA open, DEMO comes back
    // into the list.
    EXPECT_EQ(katalogPodmiotu(u"ALFA"_s), store::Paths::companyYearDir(u"ALFA"_s, 2025));
    run().firma = u"BETA"_s;
    EXPECT_EQ(podmiotyDoWyboru(), (QStringList{u"DEMO"_s, u"ALFA"_s}));
}

}  // namespace

namespace {

TEST(CompanyDatabase, MissingInstallationSourceStillGivesAWholeDatabase) {
    test_support::TempRoot root(false);
    QDir(store::Paths::install()).removeRecursively();
    // With the installation source removed, WgrajNowaFirme still succeeds and creates the
    // database.
    ASSERT_TRUE(shell::WgrajNowaFirme(u"BEZZRODLA"_s, 2026));
    const QString dir = store::Paths::companyYearDir(u"BEZZRODLA"_s, 2026);
    EXPECT_TRUE(QFile::exists(store::databaseFileIn(store::Alias::Tarn, dir)));
}

// After an update the installation source may still hold the blank database of the version
// before: a new company gets this program's own schema, not the stale copy.
TEST(CompanyDatabase, AStaleBlankDatabaseOfTheInstallationSourceIsNotCopied) {
    test_support::TempRoot root(false);
    const QString blank = store::databaseFileIn(store::Alias::Tarn, store::Paths::install());
    // The old file is removed first, so createBlankDatabase makes the blank database afresh.
    QFile::remove(blank);
    store::createBlankDatabase(store::Alias::Tarn, blank);
    {
        QSqlDatabase d = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"stara_instalacja"_s);
        d.setDatabaseName(blank);
        ASSERT_TRUE(d.open());
        // Changing user_version is what makes isCurrentSchema reject the file. The block ends d's
        // life before removeDatabase, because Qt expects no QSqlDatabase object of a connection to
        // be alive when it is removed.
        QSqlQuery(d).exec(u"PRAGMA user_version=1"_s);
        d.close();
    }
    QSqlDatabase::removeDatabase(u"stara_instalacja"_s);
    ASSERT_FALSE(store::isCurrentSchema(blank));
    ASSERT_TRUE(shell::WgrajNowaFirme(u"NOWA"_s, 2026));
    // A copy of the stale blank file would fail this check.
    EXPECT_TRUE(store::isCurrentSchema(store::databaseFileIn(store::Alias::Tarn, store::Paths::companyYearDir(u"NOWA"_s, 2026))));
}

}  // namespace
