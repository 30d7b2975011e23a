// The bakery's day killed again and again: the demo day runner started from where the data
// stands and killed with SIGKILL after a random moment, a thousand times (or DAY_KILL_RUNS),
// `rogaldb check` after every kill. The kills come in stretches of a hundred, each on a fresh copy
// of the demo bakery (so a stretch covers some weeks of the year, not years), and the moment of
// the kill is drawn from the time an undisturbed run of the same days takes, measured at the
// start of each stretch, so that nearly every run is cut somewhere inside its work. Prints how many runs were killed, how many ended on
// their own, what the checks found (nothing, for the data to be whole), the documents made, and
// the time. ROGALDB may name a copy of the program, so the tree can be rebuilt meanwhile.
#include "../tests/day/day_runs.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QFile>
#include <cstdio>

namespace {

// Copies a directory tree over another (files replaced).
void copyTree(const QString& from, const QString& to) {
    QDirIterator it(from, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString f = it.next();
        const QString target = to + f.mid(from.size());
        QDir().mkpath(QFileInfo(target).path());
        QFile::remove(target);
        QFile::copy(f, target);
    }
}

// Empties a directory, keeping the directory itself.
void emptyTree(const QString& dir) {
    QDir d(dir);
    for (const QFileInfo& e : d.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)) {
        if (e.isDir())
            QDir(e.filePath()).removeRecursively();
        else
            QFile::remove(e.filePath());
    }
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int runs = qEnvironmentVariableIsSet("DAY_KILL_RUNS") ? qEnvironmentVariableIntValue("DAY_KILL_RUNS") : 1000;
    constexpr int kStretch = 100;
    day_runs::Installation root;
    if (!root.makeBakery()) {
        std::printf("the demo bakery could not be made\n");
        return 1;
    }
    QTemporaryDir pristine;
    copyTree(root.root(), pristine.path());

    QElapsedTimer t;
    t.start();
    day_runs::KillRun all;
    QStringList lastDup;
    int lastCheck = 0;
    int lastDay = 0;
    for (int done = 0, stretch = 0; done < runs; ++stretch) {
        // An undisturbed run of the days each run works, on the fresh copy: the window the
        // kills fall in, measured again for each stretch as the machine's load changes.
        emptyTree(root.root());
        copyTree(pristine.path(), root.root());
        const day_runs::Result sample = root.rogaldb(root.dayArgs(2));
        const int window = std::max(1000, static_cast<int>(sample.ms * 11 / 10));
        emptyTree(root.root());
        copyTree(pristine.path(), root.root());
        const int n = std::min(kStretch, runs - done);
        const day_runs::KillRun k = day_runs::killAndResume(
            root, n, 20261213u + static_cast<unsigned>(stretch),
            [&](int i, const day_runs::Result&) {
                if ((done + i + 1) % 50 == 0) {
                    std::printf("  %d runs, %lld s\n", done + i + 1, static_cast<long long>(t.elapsed() / 1000));
                    std::fflush(stdout);
                }
            },
            window);
        all.kills += k.kills;
        all.finished += k.finished;
        all.checkMs += k.checkMs;
        for (const QString& f : k.findings) all.findings << u"stretch %1: %2"_qs.arg(stretch).arg(f);
        // The stretch ends with a whole day on top of what the kills left, the check and the
        // numbers used twice.
        const day_runs::Result last = root.rogaldb(root.dayArgs(1));
        const day_runs::Result check = root.check();
        const QStringList dup = root.duplicateNumbers();
        if (last.exitCode != 0 && last.exitCode != 1)
            all.findings << u"stretch %1: the last day ended with %2"_qs.arg(stretch).arg(last.exitCode);
        if (check.exitCode != 0) all.findings << u"stretch %1: final check: %2"_qs.arg(stretch).arg(check.output.right(800));
        for (const QString& d : dup) all.findings << u"stretch %1: %2"_qs.arg(stretch).arg(d);
        lastCheck = check.exitCode;
        lastDay = last.exitCode;
        lastDup = dup;
        std::printf("  stretch %d (kills within 150-%d ms): %d killed, %d ended on their own; delivery notes %d, "
                    "invoices %d, purchases %d, ledger rows %d\n",
                    stretch + 1, window, k.kills, k.finished, root.count(QStringLiteral("dok_dowod")),
                    root.count(QStringLiteral("dok_fakt")), root.count(QStringLiteral("dok_zak")),
                    root.count(QStringLiteral("historia")));
        std::fflush(stdout);
        done += n;
    }
    std::printf("\n%d runs: %d killed, %d ended on their own; %lld s in all, checks %lld s\n", runs, all.kills,
                all.finished, static_cast<long long>(t.elapsed() / 1000), static_cast<long long>(all.checkMs / 1000));
    std::printf("findings: %lld\n", static_cast<long long>(all.findings.size()));
    for (const QString& f : all.findings) std::printf("  %s\n", qPrintable(f));
    std::printf("the last stretch's whole day: exit %d; its final check: exit %d; numbers used twice: %lld\n", lastDay,
                lastCheck, static_cast<long long>(lastDup.size()));
    return all.findings.isEmpty() ? 0 : 1;
}
