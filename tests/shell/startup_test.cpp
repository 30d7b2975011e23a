// The start-up sequence: the documented progress values in order, the steps of later parts in
// their places, the configuration into the run state and the last start date.
#include "shell/plugins.h"
#include "base/run_state.h"
#include "shell/startup.h"
#include "store/connection.h"
#include "store/paths.h"
#include "support/fixture.h"

#include <QFile>

using namespace shell;
using namespace base;

namespace {

class StartupTest : public test_support::StoreTest {
protected:
    void SetUp() override {
        run() = RunState{};
        run().rok = 2026;
        run().uzytkownikOpis = QStringLiteral("Anna Kowalska");
    }
};

TEST_F(StartupTest, RunsEveryStepWithItsProgressValue) {
    std::vector<int> progress;
    std::vector<QString> steps;
    StartupHost host;
    host.progress = [&](int v) { progress.push_back(v); };
    host.ask = [](const QString&, const QString&) { return false; };
    host.setCaption = [](const QString&) {};
    host.warn = [](const QString&) {};
    host.pluginsRead = [&] { steps.push_back(QStringLiteral("wtyczki@") + QString::number(progress.back())); };
    const auto mark = [&](const char* name) {
        return [&, name](StartupHost&) { steps.push_back(QString::fromLatin1(name) + QLatin1Char('@') + QString::number(progress.back())); };
    };
    startupExtensions() = StartupExtensions{mark("trasy"), mark("drukuj"), mark("polish"), mark("polishcode"), mark("novix")};
    {
        QFile f(store::Paths::iniFile(QStringLiteral("wtyczki.cfg")));
        f.open(QIODevice::WriteOnly);
        f.write("Kalkulator=kalk\n");
    }
    UruchomSekwencjeStartowa(host);
    startupExtensions() = StartupExtensions{};

    const std::vector<int> expected{0, 15, 20, 25, 30, 35, 40, 50, 55, 60, 65, 70, 75, 80, 85, 88,
                                    89, 90, 91, 92, 93, 94, 95, 96, 100};
    EXPECT_EQ(progress, expected);
    // The point-of-sale start runs only in point-of-sale mode.
    EXPECT_EQ(steps, (std::vector<QString>{QStringLiteral("trasy@30"), QStringLiteral("drukuj@35"),
                                           QStringLiteral("polish@65"), QStringLiteral("polishcode@70"),
                                           QStringLiteral("wtyczki@85")}));
    EXPECT_EQ(run().wtyczki.size(), 1u);
    EXPECT_EQ(run().dataPracy, QDate::currentDate());
    EXPECT_EQ(readLastStart(), QDate::currentDate());
    // An empty configuration got its defaults: daily system, search by code, the operator of this start.
    EXPECT_EQ(run().system, SystemPracy::Dzien);
    EXPECT_EQ(run().szukaj, QLatin1Char('K'));
    // The operator is written at the start that finds the configuration row (the next one).
    EXPECT_TRUE(store::scalar(QStringLiteral("SELECT osoba FROM tarn.konfig")).toString().isEmpty());
    EXPECT_EQ(store::scalar(QStringLiteral("SELECT rok FROM tarn.numery")).toString(), QStringLiteral("2026"));
}

TEST_F(StartupTest, SecondStartOverwritesTheOperatorAndKeepsTheConfiguration) {
    StartupHost host;
    UruchomSekwencjeStartowa(host);
    store::exec(QStringLiteral("UPDATE tarn.konfig SET system = 'W', szukaj = 'N'"));
    run().uzytkownikOpis = QStringLiteral("Administrator");
    UruchomSekwencjeStartowa(host);
    EXPECT_EQ(run().system, SystemPracy::Weekend);
    EXPECT_EQ(run().tabelaZamowien, QStringLiteral("zamow_week"));
    EXPECT_EQ(run().szukaj, QLatin1Char('N'));
    EXPECT_EQ(run().operatorName, QStringLiteral("Administrator"));
    EXPECT_EQ(store::scalar(QStringLiteral("SELECT COUNT(*) FROM tarn.konfig")).toInt(), 1);
}

}  // namespace
