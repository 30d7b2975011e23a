// The company register: adding with the next id and a new database, the refusal of a duplicate
// or unsafe short name, a year directory that already exists, changing the full name, deleting
// (never the open company), and the company chooser's list and result.
#include "shell/companies.h"
#include "base/run_state.h"
#include "store/aliases.h"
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

class CompaniesTest : public test_support::StoreTest {
protected:
    void SetUp() override {
        run() = RunState{};
        run().firma = QStringLiteral("DEMO");
        run().rok = 2026;
        exec(QStringLiteral("INSERT INTO konfig.firmy (id, skrot, nazwa) VALUES (5, 'DEMO', 'Piekarnia Demo')"));
    }
    static int rows(const QString& skrot) {
        return scalar(QStringLiteral("SELECT COUNT(*) FROM konfig.firmy WHERE skrot = :s"), {{QStringLiteral("s"), skrot}})
            .toInt();
    }
    static QString companyDir(const QString& skrot) { return store::Paths::bazaRoot() + QLatin1Char('/') + skrot; }
    static QStringList entries(const QString& dir) {
        return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }
};

TEST_F(CompaniesTest, NewCompanyGetsTheNextIdAndAWholeDatabase) {
    std::vector<std::pair<int, int>> steps;
    const Firma f = dodajFirme(QStringLiteral(" piekarnia "), QStringLiteral("Piekarnia Kowalski"), 2026,
                               [&](int v, int m) { steps.emplace_back(v, m); });
    EXPECT_EQ(f.id, 6);
    EXPECT_EQ(f.skrot, QStringLiteral("PIEKARNIA"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT id || '|' || skrot || '|' || nazwa FROM konfig.firmy WHERE id = 6")).toString(),
              QStringLiteral("6|PIEKARNIA|Piekarnia Kowalski"));
    const QString year = store::Paths::companyYearDir(QStringLiteral("PIEKARNIA"), 2026);
    EXPECT_TRUE(QFile::exists(store::databaseFileIn(store::Alias::Tarn, year)));
    // The progress runs over the files of the installation source, 0 to count - 1.
    const QStringList source = QDir(store::Paths::install()).entryList(QDir::Files | QDir::Hidden);
    ASSERT_EQ(steps.size(), static_cast<size_t>(source.size()));
    EXPECT_EQ(steps.front(), std::make_pair(0, static_cast<int>(source.size()) - 1));
    EXPECT_EQ(entries(year), source);
    // Nothing but the year is left in the company directory (no work directory).
    EXPECT_EQ(entries(companyDir(QStringLiteral("PIEKARNIA"))), QStringList{QStringLiteral("2026")});
    EXPECT_EQ(nastepnyNumerFirmy(), 7);
}

TEST_F(CompaniesTest, FirstCompanyOfAnEmptyRegisterGetsIdOne) {
    exec(QStringLiteral("DELETE FROM konfig.firmy"));
    EXPECT_EQ(nastepnyNumerFirmy(), 1);
    EXPECT_EQ(dodajFirme(QStringLiteral("A"), QString(), 2026).id, 1);
}

TEST_F(CompaniesTest, DuplicateOrUnsafeShortNamesAreRefused) {
    dodajFirme(QStringLiteral("PIEK"), QStringLiteral("Pierwsza"), 2026);
    struct Case {
        const char* skrot;
        bool duplicate;
    };
    for (const Case& c : {Case{"PIEK", true}, Case{" piek ", true}, Case{"demo", true}, Case{"../X", false},
                          Case{"A/B", false}, Case{"CON", false}, Case{"..", false}, Case{"", false},
                          Case{"BARDZO_DLUGI_SKROT_FIRMY", false}}) {
        try {
            dodajFirme(QString::fromLatin1(c.skrot), QStringLiteral("Druga"), 2026);
            ADD_FAILURE() << c.skrot << " was registered";
        } catch (const store::Refusal& e) {
            if (c.duplicate)
                EXPECT_EQ(e.message(), kFirmaIstniejeMessage) << c.skrot;
            else
                EXPECT_NE(e.message(), kFirmaIstniejeMessage) << c.skrot;
        }
    }
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM konfig.firmy")).toInt(), 2);
    EXPECT_EQ(scalar(QStringLiteral("SELECT nazwa FROM konfig.firmy WHERE skrot = 'PIEK'")).toString(),
              QStringLiteral("Pierwsza"));
    // Only the company directories of the two registered companies exist.
    EXPECT_EQ(entries(store::Paths::bazaRoot()), (QStringList{QStringLiteral("DEMO"), QStringLiteral("PIEK")}));
}

TEST_F(CompaniesTest, AnExistingYearDirectoryGetsNoBlankTables) {
    const QString year = store::Paths::companyYearDir(QStringLiteral("STARA"), 2026);
    QDir().mkpath(year);
    QFile marker(year + QStringLiteral("/dane.txt"));
    ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
    marker.write("dane firmy");
    marker.close();
    EXPECT_FALSE(WgrajNowaFirme(QStringLiteral("STARA"), 2026));
    dodajFirme(QStringLiteral("STARA"), QStringLiteral("Stara firma"), 2026);
    EXPECT_EQ(rows(QStringLiteral("STARA")), 1);
    EXPECT_EQ(entries(year), QStringList{QStringLiteral("dane.txt")});
}

TEST_F(CompaniesTest, AFailedCreationLeavesNoRegisterRow) {
    // A file where the company directory should be: the database cannot be made.
    QDir().mkpath(store::Paths::bazaRoot());
    QFile blocker(companyDir(QStringLiteral("ZABLOKOWANA")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_THROW(dodajFirme(QStringLiteral("ZABLOKOWANA"), QString(), 2026), store::DbError);
    EXPECT_EQ(rows(QStringLiteral("ZABLOKOWANA")), 0);
}

TEST_F(CompaniesTest, ChangingTheFullNameKeepsTheShortName) {
    const Firma f = dodajFirme(QStringLiteral("PIEK"), QStringLiteral("Stara nazwa"), 2026);
    zmienNazweFirmy(f.id, QStringLiteral("Nowa nazwa sp. z o.o."));
    const std::optional<Firma> back = wczytajFirme(f.id);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->skrot, QStringLiteral("PIEK"));
    EXPECT_EQ(back->nazwa, QStringLiteral("Nowa nazwa sp. z o.o."));
    EXPECT_EQ(wczytajFirme(5)->nazwa, QStringLiteral("Piekarnia Demo"));  // the other row untouched
}

TEST_F(CompaniesTest, TheOpenCompanyIsNeverDeleted) {
    for (const char* skrot : {"DEMO", "demo", " DEMO "}) {
        try {
            usunFirme(QString::fromLatin1(skrot));
            ADD_FAILURE() << skrot << " was deleted";
        } catch (const store::Refusal& e) {
            EXPECT_EQ(e.message(), kFirmaOtwartaMessage);
        }
    }
    EXPECT_EQ(rows(QStringLiteral("DEMO")), 1);
}

TEST_F(CompaniesTest, DeletingRemovesTheRegisterRowsAndKeepsTheData) {
    dodajFirme(QStringLiteral("PIEK"), QStringLiteral("Piekarnia"), 2026);
    const QString db = store::databaseFileIn(store::Alias::Tarn, store::Paths::companyYearDir(QStringLiteral("PIEK"), 2026));
    usunFirme(QStringLiteral("piek"));
    EXPECT_EQ(rows(QStringLiteral("PIEK")), 0);
    EXPECT_EQ(rows(QStringLiteral("DEMO")), 1);
    EXPECT_TRUE(QFile::exists(db));
    // Registered again, the company finds its database as it was.
    const QByteArray before = [&] {
        QFile f(db);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    dodajFirme(QStringLiteral("PIEK"), QStringLiteral("Piekarnia"), 2026);
    QFile after(db);
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), before);
}

TEST_F(CompaniesTest, TheChooserOffersEveryOtherCompanyInTheCurrentYear) {
    dodajFirme(QStringLiteral("BETA"), QString(), 2026);
    dodajFirme(QStringLiteral("ALFA"), QString(), 2026);
    EXPECT_EQ(podmiotyDoWyboru(), (QStringList{QStringLiteral("BETA"), QStringLiteral("ALFA")}));
    run().rok = 2025;
    EXPECT_EQ(katalogPodmiotu(QStringLiteral("ALFA")), store::Paths::companyYearDir(QStringLiteral("ALFA"), 2025));
    run().firma = QStringLiteral("BETA");
    EXPECT_EQ(podmiotyDoWyboru(), (QStringList{QStringLiteral("DEMO"), QStringLiteral("ALFA")}));
}

}  // namespace

namespace {

TEST(CompanyDatabase, MissingInstallationSourceStillGivesAWholeDatabase) {
    test_support::TempRoot root(false);
    QDir(store::Paths::install()).removeRecursively();
    ASSERT_TRUE(shell::WgrajNowaFirme(QStringLiteral("BEZZRODLA"), 2026));
    const QString dir = store::Paths::companyYearDir(QStringLiteral("BEZZRODLA"), 2026);
    EXPECT_TRUE(QFile::exists(store::databaseFileIn(store::Alias::Tarn, dir)));
}

}  // namespace
