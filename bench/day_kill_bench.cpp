// The bakery's day killed again and again: the demo day runner started from where the data
// stands and killed with SIGKILL after a random moment (up to 4 s), a thousand times (or
// DAY_KILL_RUNS), `rogaldb check` after every kill. Prints how many runs were killed, how many
// ended on their own, what the checks found (nothing, for the data to be whole), the documents
// made, and the time.
#include "../tests/day/day_runs.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int runs = qEnvironmentVariableIsSet("DAY_KILL_RUNS") ? qEnvironmentVariableIntValue("DAY_KILL_RUNS") : 1000;
    day_runs::Installation root;
    if (!root.makeBakery()) {
        std::printf("the demo bakery could not be made\n");
        return 1;
    }
    QElapsedTimer t;
    t.start();
    const day_runs::KillRun k = day_runs::killAndResume(root, runs, 20261213, [&](int i, const day_runs::Result&) {
        if ((i + 1) % 50 == 0) {
            std::printf("  %d runs, %lld s\n", i + 1, static_cast<long long>(t.elapsed() / 1000));
            std::fflush(stdout);
        }
    });
    const day_runs::Result last = root.rogaldb(root.dayArgs(1));
    const day_runs::Result check = root.check();
    const QStringList dup = root.duplicateNumbers();
    std::printf("\n%d runs: %d killed, %d ended on their own; %lld s in all, checks %lld s\n", runs, k.kills, k.finished,
                static_cast<long long>(t.elapsed() / 1000), static_cast<long long>(k.checkMs / 1000));
    std::printf("documents: delivery notes %d, invoices %d, purchases %d, releases %d, ledger rows %d\n",
                root.count(QStringLiteral("dok_dowod")), root.count(QStringLiteral("dok_fakt")),
                root.count(QStringLiteral("dok_zak")), root.count(QStringLiteral("dok_ww")),
                root.count(QStringLiteral("historia")));
    std::printf("findings after kills: %lld\n", static_cast<long long>(k.findings.size()));
    for (const QString& f : k.findings) std::printf("  %s\n", qPrintable(f));
    std::printf("a last whole day: exit %d; final check: exit %d; numbers used twice: %lld\n", last.exitCode,
                check.exitCode, static_cast<long long>(dup.size()));
    return k.findings.isEmpty() && check.exitCode == 0 && dup.isEmpty() ? 0 : 1;
}
