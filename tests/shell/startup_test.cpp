// The start-up sequence: the documented progress values in order, the steps of later parts in
// their places, the configuration into the run state and the last start date.
#include "shell/plugins.h"
#include "base/run_state.h"
#include "shell/startup.h"
#include "store/connection.h"
#include "store/paths.h"
#include "support/fixture.h"

#include <QFile>

using namespace Qt::StringLiterals;

using namespace shell;
using namespace base;

namespace {

class StartupTest : public test_support::StoreTest {
protected:
    void SetUp() override {
        run() = RunState{};
        run().rok = 2026;
        run().uzytkownikOpis = u"Anna Kowalska"_s;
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
    host.pluginsRead = [&] { steps.push_back(u"wtyczki@"_s + QString::number(progress.back())); };
    const auto mark = [&](const char* name) {
        return [&, name](StartupHost&) { steps.push_back(QString::fromLatin1(name) + QLatin1Char('@') + QString::number(progress.back())); };
    };
    startupExtensions() = StartupExtensions{mark("trasy"), mark("drukuj"), mark("polish"), mark("polishcode"), mark("novix"), mark("ksef")};
    {
        QFile f(store::Paths::iniFile(u"wtyczki.cfg"_s));
        f.open(QIODevice::WriteOnly);
        f.write("Kalkulator=kalk\n");
    }
    UruchomSekwencjeStartowa(host);
    startupExtensions() = StartupExtensions{};

    const std::vector<int> expected{0, 15, 20, 25, 30, 35, 40, 50, 55, 60, 65, 70, 75, 80, 85, 88,
                                    89, 90, 91, 92, 93, 94, 95, 96, 100};
    EXPECT_EQ(progress, expected);
    // The point-of-sale start runs only in point-of-sale mode.
    EXPECT_EQ(steps, (std::vector<QString>{u"trasy@30"_s, u"drukuj@35"_s,
                                           u"polish@65"_s, u"polishcode@70"_s,
                                           u"wtyczki@85"_s, u"ksef@96"_s}));
    EXPECT_EQ(run().wtyczki.size(), 1u);
    EXPECT_EQ(run().dataPracy, QDate::currentDate());
    EXPECT_EQ(readLastStart(), QDate::currentDate());
    // An empty configuration got its defaults: daily system, search by code, the operator of this start.
    EXPECT_EQ(run().system, SystemPracy::Dzien);
    EXPECT_EQ(run().szukaj, QLatin1Char('K'));
    // The operator is written at the start that finds the configuration row (the next one).
    EXPECT_TRUE(store::scalar(u"SELECT osoba FROM tarn.konfig"_s).toString().isEmpty());
    EXPECT_EQ(store::scalar(u"SELECT rok FROM tarn.numery"_s).toString(), u"2026"_s);
}

TEST_F(StartupTest, SecondStartOverwritesTheOperatorAndKeepsTheConfiguration) {
    StartupHost host;
    UruchomSekwencjeStartowa(host);
    store::exec(u"UPDATE tarn.konfig SET system = 'W', szukaj = 'N'"_s);
    run().uzytkownikOpis = u"Administrator"_s;
    UruchomSekwencjeStartowa(host);
    EXPECT_EQ(run().system, SystemPracy::Weekend);
    EXPECT_EQ(run().tabelaZamowien, u"zamow_week"_s);
    EXPECT_EQ(run().szukaj, QLatin1Char('N'));
    EXPECT_EQ(run().operatorName, u"Administrator"_s);
    EXPECT_EQ(store::scalar(u"SELECT COUNT(*) FROM tarn.konfig"_s).toInt(), 1);
}

}  // namespace
