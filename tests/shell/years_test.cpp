// Accounting years: closing a year (what the new year carries, clears and resets, the closed
// year left untouched, closing twice refused, a closing that fails or is killed midway leaving
// no new year), opening another year and its refusals, and the working-date change re-running
// the weekday, order table, route check and invoice counter question.
#include "shell/years.h"
#include "base/numbering.h"

#include "base/run_state.h"
#include "shell/startup.h"
#include "store/aliases.h"
#include "base/config.h"
#include "store/connection.h"
#include "store/paths.h"
#include "base/startup_checks.h"
#include "support/child.h"
#include "support/fixture.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <cstdio>

using namespace Qt::StringLiterals;

using namespace shell;
using namespace base;
using store::exec;
using store::scalar;

namespace {

const QString kDemo = u"DEMO"_s;

// A closing in a second process that stops at one of its progress steps (-1: the last, just
// before the new year is renamed into place), says so and waits to be killed.
test_support::ChildMode stoppedClosing("zamkniecie-roku-zatrzymane", [](const QStringList& args) {
    test_support::openRootInChild(args.value(0));
    run().firma = kDemo;
    run().rok = 2026;
    const int stopAt = args.value(1).toInt();
    ZamknijRok([stopAt](int value, int maximum) {
        if (value == (stopAt < 0 ? maximum : stopAt)) {
            std::fputs("zatrzymany\n", stdout);
            std::fflush(stdout);
            QThread::sleep(60);
        }
    });
    return 0;
});

QByteArray hashOf(const QString& file) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

class YearsTest : public test_support::StoreTest {
protected:
    void SetUp() override {
        run() = RunState{};
        run().firma = kDemo;
        run().rok = 2026;
        fill();
    }

    QString yearDir(int rok) const { return store::Paths::companyYearDir(kDemo, rok); }
    QString companyDir() const { return store::Paths::bazaRoot() + u"/DEMO"_s; }
    QString dbOf(int rok) const { return store::databaseFileIn(store::Alias::Tarn, yearDir(rok)); }
    // Everything in the company directory, hidden work directories included.
    QStringList companyEntries() const {
        return QDir(companyDir()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }
    static int count(const QString& table) { return scalar(u"SELECT COUNT(*) FROM tarn."_s + table).toInt(); }

    // A year of work: a row in every document table, products with stock, a contractor,
    // invoice series, a payment, counters well past 1 and a lock left set, and a text file.
    void fill() {
        for (const QString& t : tabeleDokumentowRoku()) exec(u"INSERT INTO tarn.%1 DEFAULT VALUES"_s.arg(t));
        exec(u"INSERT INTO tarn.towary (indeks, rodzaj, nazwa, stan) VALUES "
                            "('00001', 'G', 'Chleb', 12.5), ('00002', 'S', 'Mąka', 340.25)"_s);
        exec(u"INSERT INTO tarn.kontrah (numer, nazwa1) VALUES (7, 'Sklep u Basi')"_s);
        exec(u"INSERT INTO tarn.numery_fa (typ, numer, separator) VALUES ('FA', 33, 'SYSTEM'), ('FA', 5, 'MC')"_s);
        exec(u"INSERT INTO tarn.platnosci (id, nrkontr, wartosc) VALUES (1, 7, 100.5)"_s);
        exec(u"DELETE FROM tarn.numery"_s);
        QStringList cols{u"kontr"_s, u"wyrob"_s, u"rok"_s, u"blokada"_s};
        QStringList vals{u"12"_s, u"340"_s, u"'2026'"_s, u"1"_s};
        int v = 40;
        for (const QString& c : base::licznikiRoku()) {
            cols << c;
            vals << QString::number(v++);
        }
        exec(u"INSERT INTO tarn.numery (%1) VALUES (%2)"_s.arg(cols.join(QLatin1Char(',')), vals.join(QLatin1Char(','))));
        QFile txt(yearDir(2026) + u"/notatki.txt"_s);
        ASSERT_TRUE(txt.open(QIODevice::WriteOnly));
        txt.write("zamknięcie roku");
    }
};

TEST_F(YearsTest, ClosingCarriesBalancesClearsDocumentsAndResetsTheYearCounters) {
    const QByteArray oldHash = hashOf(dbOf(2026));
    std::vector<int> progress;
    ASSERT_EQ(ZamknijRok([&](int v, int) { progress.push_back(v); }), ZamkniecieRoku::Zamkniety);

    EXPECT_EQ(run().rok, 2027);
    EXPECT_EQ(store::Aliases::path(store::Alias::Tarn), yearDir(2027));
    ASSERT_TRUE(store::Db::isAttached(store::Alias::Tarn));
    for (const QString& t : tabeleDokumentowRoku()) EXPECT_EQ(count(t), 0) << qPrintable(t);
    for (const QString& c : base::licznikiRoku())
        EXPECT_EQ(scalar(u"SELECT %1 FROM tarn.numery"_s.arg(c)).toInt(), 1) << qPrintable(c);
    EXPECT_EQ(scalar(u"SELECT rok FROM tarn.numery"_s).toString(), u"2027"_s);
    EXPECT_EQ(scalar(u"SELECT kontr || '/' || wyrob || '/' || blokada FROM tarn.numery"_s).toString(),
              u"12/340/0"_s);
    EXPECT_EQ(count(u"numery"_s), 1);
    // Opening balances are the closing balances of the old year.
    EXPECT_EQ(scalar(u"SELECT group_concat(indeks || '=' || stan, ';') FROM "
                                    "(SELECT indeks, stan FROM tarn.towary ORDER BY indeks)"_s)
                  .toString(),
              u"00001=12.5;00002=340.25"_s);
    EXPECT_EQ(count(u"kontrah"_s), 1);
    EXPECT_EQ(scalar(u"SELECT group_concat(separator || '=' || numer, ';') FROM "
                                    "(SELECT separator, numer FROM tarn.numery_fa ORDER BY separator)"_s)
                  .toString(),
              u"MC=5;SYSTEM=33"_s);
    EXPECT_EQ(scalar(u"SELECT wartosc FROM tarn.platnosci WHERE id = 1"_s).toDouble(), 100.5);
    QFile txt(yearDir(2027) + u"/notatki.txt"_s);
    ASSERT_TRUE(txt.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(txt.readAll()), u"zamknięcie roku"_s);

    // The closed year is exactly as it was; no work directory is left behind.
    EXPECT_EQ(hashOf(dbOf(2026)), oldHash);
    EXPECT_EQ(companyEntries(), (QStringList{u"2026"_s, u"2027"_s}));
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.front(), 0);
}

TEST_F(YearsTest, ClosingTheSameYearTwiceIsRefused) {
    ASSERT_EQ(ZamknijRok(), ZamkniecieRoku::Zamkniety);
    // Work goes on in 2027, then 2026 is opened again and closed a second time.
    exec(u"INSERT INTO tarn.dok_fakt DEFAULT VALUES"_s);
    const QByteArray newHash = hashOf(dbOf(2027));
    ASSERT_EQ(OtworzRok(u"2026"_s), OtwarcieRoku::Otwarty);
    EXPECT_EQ(ZamknijRok(), ZamkniecieRoku::JuzZamkniety);
    EXPECT_EQ(run().rok, 2026);
    EXPECT_EQ(store::Aliases::path(store::Alias::Tarn), yearDir(2026));
    EXPECT_EQ(scalar(u"SELECT rok FROM tarn.numery"_s).toString(), u"2026"_s);  // still open
    EXPECT_EQ(hashOf(dbOf(2027)), newHash);
    EXPECT_EQ(kRokZamknietyMessage,
              u"Zamykany rok już był zamknięty wcześniej !!!\r\nNie można zamknąć dwa razy tego samego roku !!!"_s);
}

TEST_F(YearsTest, AClosingThatFailsMidwayLeavesNoNewYear) {
    // The copy carries a trigger that makes clearing the invoices fail.
    exec(u"CREATE TRIGGER tarn.stoj BEFORE DELETE ON dok_fakt BEGIN SELECT RAISE(ABORT, 'przerwano'); END"_s);
    const QByteArray oldHash = hashOf(dbOf(2026));
    EXPECT_THROW(ZamknijRok(), store::DbError);
    EXPECT_FALSE(QFileInfo::exists(yearDir(2027)));
    EXPECT_EQ(companyEntries(), QStringList{u"2026"_s});
    EXPECT_EQ(run().rok, 2026);
    ASSERT_TRUE(store::Db::isAttached(store::Alias::Tarn));
    EXPECT_EQ(store::Aliases::path(store::Alias::Tarn), yearDir(2026));
    EXPECT_EQ(count(u"dok_dowod"_s), 1);
    EXPECT_EQ(hashOf(dbOf(2026)), oldHash);
    // Once the cause is gone the closing goes through.
    exec(u"DROP TRIGGER tarn.stoj"_s);
    EXPECT_EQ(ZamknijRok(), ZamkniecieRoku::Zamkniety);
    EXPECT_EQ(count(u"dok_fakt"_s), 0);
}

TEST_F(YearsTest, AClosingKilledMidwayLeavesNoNewYear) {
    // Killed after the copy, after the clearing, and just before the rename.
    for (int stopAt : {1, 2, -1}) {
        QProcess child;
        test_support::startChild(child, u"zamkniecie-roku-zatrzymane"_s,
                                 {root_.root(), QString::number(stopAt)});
        ASSERT_TRUE(child.waitForReadyRead(30000)) << stopAt;
        EXPECT_EQ(child.readLine().trimmed(), QByteArray("zatrzymany"));
        child.kill();
        child.waitForFinished();
        EXPECT_FALSE(QFileInfo::exists(yearDir(2027))) << stopAt;
        EXPECT_EQ(rokiFirmy(kDemo), QStringList{u"2026"_s}) << stopAt;
    }
    // The work directories left behind neither block the next closing nor pass for years.
    ASSERT_EQ(ZamknijRok(), ZamkniecieRoku::Zamkniety);
    EXPECT_EQ(rokiFirmy(kDemo), (QStringList{u"2026"_s, u"2027"_s}));
    EXPECT_EQ(count(u"dok_fakt"_s), 0);
    EXPECT_EQ(scalar(u"SELECT dowod FROM tarn.numery"_s).toInt(), 1);
}

TEST_F(YearsTest, OpeningRefusesTheOpenYearAndMissingYearsAndKeepsTheDatabaseOpen) {
    QDir().mkpath(yearDir(2024));  // a directory without a database
    QDir().mkpath(companyDir() + u"/kopia"_s);
    for (const auto& [rok, wynik] : std::vector<std::pair<QString, OtwarcieRoku>>{
             {u"2026"_s, OtwarcieRoku::TenSamRok},
             {u"2025"_s, OtwarcieRoku::BrakRoku},
             {u"2024"_s, OtwarcieRoku::BrakRoku},
             {u"kopia"_s, OtwarcieRoku::BrakRoku}}) {
        EXPECT_EQ(OtworzRok(rok), wynik) << qPrintable(rok);
        EXPECT_EQ(run().rok, 2026);
        ASSERT_TRUE(store::Db::isAttached(store::Alias::Tarn)) << qPrintable(rok);
        EXPECT_EQ(count(u"dok_fakt"_s), 1);
    }
    EXPECT_EQ(komunikat(OtwarcieRoku::TenSamRok),
              u"Otwierany rok jest zgodny z obecnie otwartym - wybierz inny rok !!!"_s);
    EXPECT_EQ(komunikat(OtwarcieRoku::BrakRoku), u"Brak wskazanego roku do otwarcia !!!"_s);
}

TEST_F(YearsTest, OpeningAnotherYearSwitchesWithoutTouchingItsCounters) {
    ASSERT_EQ(ZamknijRok(), ZamkniecieRoku::Zamkniety);
    ASSERT_EQ(OtworzRok(u" 2026 "_s), OtwarcieRoku::Otwarty);
    EXPECT_EQ(run().rok, 2026);
    EXPECT_EQ(store::Aliases::path(store::Alias::Tarn), yearDir(2026));
    EXPECT_EQ(scalar(u"SELECT rok || '/' || dowod FROM tarn.numery"_s).toString(), u"2026/40"_s);
    EXPECT_EQ(count(u"dok_fakt"_s), 1);
    ASSERT_EQ(OtworzRok(u"2027"_s), OtwarcieRoku::Otwarty);
    EXPECT_EQ(count(u"dok_fakt"_s), 0);
}

TEST_F(YearsTest, TheYearListHoldsOnlyYearDirectories) {
    QDir().mkpath(yearDir(2019));
    QDir().mkpath(companyDir() + u"/archiwum"_s);
    QDir().mkpath(companyDir() + u"/.zamkniecie-abc123"_s);
    QFile f(companyDir() + u"/2030"_s);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    EXPECT_EQ(rokiFirmy(kDemo), (QStringList{u"2019"_s, u"2026"_s}));
    EXPECT_TRUE(rokiFirmy(u"BRAK"_s).isEmpty());
}

class WorkingDateTest : public YearsTest {
protected:
    void SetUp() override {
        YearsTest::SetUp();
        base::Konfig k = base::readKonfig();
        k.set(u"rlicznikaf"_s, 1);
        base::saveKonfig(k);
        run().ostatnieUruchomienie = QDate(2026, 3, 28);
        run().dataPracy = QDate(2026, 3, 30);
        run().system = SystemPracy::Dzien;
    }
    void TearDown() override { startupExtensions().trasy = {}; }

    StartupHost host(bool answer) {
        StartupHost h;
        h.ask = [this, answer](const QString& title, const QString& text) {
            asked_ << title + QLatin1Char('|') + text;
            return answer;
        };
        return h;
    }
    static int mcNumber() {
        return scalar(u"SELECT numer FROM tarn.numery_fa WHERE separator = 'MC'"_s).toInt();
    }
    QStringList asked_;
};

TEST_F(WorkingDateTest, ANewDateRecomputesTheDayAndRerunsTheChecks) {
    QDate routeDate;
    startupExtensions().trasy = [&](StartupHost&) { routeDate = run().dataPracy; };
    StartupHost h = host(true);
    ZmienDatePracy(QDate(2026, 4, 5), h);  // a Sunday in the next month
    EXPECT_EQ(run().dataPracy, QDate(2026, 4, 5));
    EXPECT_EQ(run().dzienTygodnia, 1);
    EXPECT_EQ(run().tabelaZamowien, u"zamowienia7"_s);
    EXPECT_EQ(routeDate, QDate(2026, 4, 5));
    ASSERT_EQ(asked_.size(), 1);
    EXPECT_EQ(asked_.front(), base::licznikFaQuestionTitle() + QLatin1Char('|') + base::licznikFaQuestionText());
    EXPECT_EQ(mcNumber(), 1);
    EXPECT_EQ(scalar(u"SELECT numer FROM tarn.numery_fa WHERE separator = 'SYSTEM'"_s).toInt(), 33);
}

TEST_F(WorkingDateTest, TheSameMonthAsksNothingAndCancelKeepsTheSeries) {
    StartupHost h = host(false);
    ZmienDatePracy(QDate(2026, 3, 2), h);
    EXPECT_TRUE(asked_.isEmpty());
    EXPECT_EQ(run().tabelaZamowien, u"zamowienia1"_s);  // a Monday
    ZmienDatePracy(QDate(2026, 5, 2), h);
    EXPECT_EQ(asked_.size(), 1);
    EXPECT_EQ(mcNumber(), 5);
}

}  // namespace
