// Backup and restore of a year of a bakery's data against zip / unzip -o of the same files, and
// the installer's row transfer of that year against sqlite3 running the same INSERT ... SELECTs.
// Each figure is the median of several runs; the ratios are what the office would notice.
#include "base/run_state.h"
#include "maintenance/archive.h"
#include "store/aliases.h"
#include "store/connection.h"
#include "store/database_file.h"
#include "store/install_source.h"
#include "store/paths.h"
#include "sqlite_shell.h"
#include "timing.h"
#include "year_of_data.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

double median(const std::function<double()>& once, int runs = 5) {
    if (qEnvironmentVariableIsSet("SZYBKO")) runs = 1;
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i) ms.push_back(once());
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];
}

double timed(const std::function<void()>& f) {
    QElapsedTimer t;
    t.start();
    f();
    return bench::ms(t);
}

// Processor time of the finished child processes (user + system) in ms.
double childrenCpuMs() {
    rusage u{};
    getrusage(RUSAGE_CHILDREN, &u);
    return (static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3) +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3;
}

// The median wall time of runs, and the mean processor time of one run by the clock given: the
// machine is shared, so the wall time also holds what other processes took.
struct Figures {
    double wall = 0, cpu = 0;
};
Figures measured(const std::function<double()>& once, const std::function<double()>& cpuClock, int runs = 5) {
    if (qEnvironmentVariableIsSet("SZYBKO")) runs = 1;
    const double before = cpuClock();
    Figures f;
    f.wall = median(once, runs);
    f.cpu = (cpuClock() - before) / runs;
    return f;
}

double tool(const QString& program, const QStringList& args) {
    return timed([&] {
        QProcess p;
        p.start(program, args);
        if (!p.waitForFinished(600000) || p.exitCode() != 0) {
            std::fprintf(stderr, "%s failed: %s\n", qPrintable(program), p.readAllStandardError().constData());
            std::exit(2);
        }
    });
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    store::Paths::setRoot(dir.path());
    store::makeInstallSource(store::Paths::install(), u"3.0.6"_s);
    const QString company = store::Paths::companyYearDir(u"PIEKARNIA"_s, 2026);
    store::ModyfikujSciezkeAliasu(store::Alias::Tarn, company);
    store::Db::open(true);
    store::Db::attach(store::Alias::Tarn, true);
    QFile::copy(store::Paths::install() + u"/wersja.txt"_s, company + u"/wersja.txt"_s);
    base::run().firma = u"PIEKARNIA"_s;
    base::run().rok = 2026;
    bench::fillAYear();
    const QString db = store::databaseFileIn(store::Alias::Tarn, company);
    std::printf("a year of data: %.1f MB\n", static_cast<double>(QFileInfo(db).size()) / 1e6);

    // Backup against zip of the same files (flat, default compression).
    const QString archive = store::Paths::archiwum() + u"/PIEKARNIA.zip"_s;
    const Figures backup =
        measured([&] { return timed([&] { maintenance::Archiwizuj(archive, u"bench"_s); }); }, bench::cpuMs);
    const QString zipped = dir.path() + u"/zip.zip"_s;
    const Figures zip = measured(
        [&] {
            QFile::remove(zipped);
            return tool(u"zip"_s, {u"-q"_s, u"-j"_s, zipped, db, company + u"/wersja.txt"_s});
        },
        childrenCpuMs);
    std::printf("backup %.0f ms (processor %.0f ms), zip %.0f ms (processor %.0f ms): %.2fx\n", backup.wall, backup.cpu,
                zip.wall, zip.cpu, backup.wall / zip.wall);

    // Restore against unzip -o of the same archive into a directory of its own.
    const double restore = median([&] { return timed([&] { maintenance::Odtworz(archive); }); });
    const QString out = dir.path() + u"/unzip"_s;
    const double unzip = median([&] { return tool(u"unzip"_s, {u"-o"_s, u"-q"_s, archive, u"-d"_s, out}); });
    std::printf("restore %.0f ms, unzip -o %.0f ms: %.2fx\n", restore, unzip, restore / unzip);

    // The installer's row transfer of the year into a blank database against sqlite3.
    const QString saved = dir.path() + u"/stara.sqlite"_s;
    store::snapshotDatabaseFile(db, saved, u"kopia uszkodzona"_s);
    const QString blank = store::databaseFileIn(store::Alias::Tarn, store::Paths::install());
    const QString fresh = dir.path() + u"/nowa.sqlite"_s;
    const double transfer = median(
        [&] {
            QFile::remove(fresh);
            QFile::copy(blank, fresh);
            QFile::setPermissions(fresh, QFile::permissions(fresh) | QFile::WriteOwner);
            return timed([&] { store::transferRows(store::Alias::Tarn, fresh, saved); });
        },
        3);
    QString script = u"ATTACH DATABASE '%1' AS stara;\nBEGIN IMMEDIATE;\n"_s.arg(saved);
    for (const QString& t : store::databaseFileTables(blank)) {
        QStringList cols;
        QSqlQuery q = store::exec(u"SELECT name FROM pragma_table_info(:t, 'tarn')"_s, {{u":t"_s, t}});
        while (q.next()) cols << u"\""_s + q.value(0).toString() + u"\""_s;
        script += u"DELETE FROM main.%1;\nINSERT INTO main.%1 (%2) SELECT %2 FROM stara.%1;\n"_s.arg(t, cols.join(u", "_s));
    }
    script += u"COMMIT;\n"_s;
    const double start = bench::sqliteStart(fresh, dir.path());
    const double sqlite = median(
        [&] {
            QFile::remove(fresh);
            QFile::copy(blank, fresh);
            QFile::setPermissions(fresh, QFile::permissions(fresh) | QFile::WriteOwner);
            return bench::runSqlite(fresh, dir.path(), script) - start;
        },
        3);
    std::printf("installer row transfer %.0f ms, sqlite3 INSERT ... SELECT %.0f ms: %.2fx\n", transfer, sqlite,
                transfer / sqlite);
    store::Db::shutdown();
    return 0;
}
