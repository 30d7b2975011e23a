// The bakery's working day run by `rogaldb demo` in child processes: killed with SIGKILL at
// random moments and started again each time from where the data stands, and worked by two
// workstations at once, each doing its own share of the day's steps. After every kill and at
// the end the consistency check is clean (every document whole or absent, stock equal to the
// ledger, counters above every number in use) and no document number is used twice.
#include "day_runs.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

TEST(DaySurvivalTest, KilledAtRandomMomentsTheDataStaysWholeAndTheDayGoesOn) {
    day_runs::Installation root;
    ASSERT_TRUE(root.makeBakery());
    const day_runs::KillRun run = day_runs::killAndResume(root, 20, 20261213);
    for (const QString& finding : run.findings) ADD_FAILURE() << finding.toStdString();
    EXPECT_EQ(run.kills + run.finished, 20);
    EXPECT_GT(run.kills, 0);
    // Afterwards a day runs to its end on the data the kills left.
    const day_runs::Result last = root.rogaldb(root.dayArgs(1));
    EXPECT_TRUE(last.exitCode == 0 || last.exitCode == 1) << last.output.toStdString();
    const day_runs::Result check = root.check();
    EXPECT_EQ(check.exitCode, 0) << check.output.toStdString();
    for (const QString& d : root.duplicateNumbers()) ADD_FAILURE() << d.toStdString();
    EXPECT_GT(root.count(u"dok_dowod"_s), 0);
}

TEST(DaySurvivalTest, TwoWorkstationsShareTheDaysAndNoNumberIsUsedTwice) {
    day_runs::Installation root;
    ASSERT_TRUE(root.makeBakery());
    const day_runs::Result first = root.rogaldb(root.dayArgs(1));  // the first day's goods and notes
    ASSERT_TRUE(first.exitCode == 0 || first.exitCode == 1) << first.output.toStdString();
    const day_runs::TwoRuns two = day_runs::twoWorkstations(root, 2);
    EXPECT_TRUE(two.a.exitCode == 0 || two.a.exitCode == 1) << two.a.output.toStdString();
    EXPECT_TRUE(two.b.exitCode == 0 || two.b.exitCode == 1) << two.b.output.toStdString();
    const day_runs::Result check = root.check();
    EXPECT_EQ(check.exitCode, 0) << check.output.toStdString();
    for (const QString& d : root.duplicateNumbers()) ADD_FAILURE() << d.toStdString();
    EXPECT_GT(root.count(u"dok_fakt"_s), 0);
}

}  // namespace
