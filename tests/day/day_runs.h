#pragma once
// Working days of the demo bakery run by `rogaldb` in child processes on a temporary
// installation: killed at random moments and resumed, or two workstations at once. Shared by the
// day-survival test (a short run) and its benchmark (a long one).
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>
#include <QTemporaryDir>
#include <QUuid>
#include <algorithm>
#include <functional>
#include <random>

namespace day_runs {

struct Result {
    int exitCode = -1;
    bool killed = false;
    qint64 ms = 0;
    QString output;
};

// The demo company and year every run works on.
inline const QString kCompany = QStringLiteral("DEMO");
inline const QString kYear = QStringLiteral("2025");

// The rogaldb the runs start: the one built beside the tests, or a copy named by ROGALDB (a long
// benchmark keeps running while the tree is rebuilt).
inline QString program() {
    const QString copy = qEnvironmentVariable("ROGALDB");
    return copy.isEmpty() ? QStringLiteral(ROGALDB_EXE) : copy;
}

class Installation {
public:
    Installation() = default;
    QString root() const { return dir_.path(); }

    // Runs rogaldb on this root; with killAfterMs >= 0 the process is killed with SIGKILL when
    // it has not ended by then.
    Result rogaldb(const QStringList& args, int killAfterMs = -1) const {
        Result r;
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        QElapsedTimer t;
        t.start();
        p.start(program(), QStringList{QStringLiteral("--root"), root()} + args);
        if (!p.waitForStarted(30000)) {
            r.output = QStringLiteral("rogaldb did not start");
            return r;
        }
        if (killAfterMs >= 0 && !p.waitForFinished(killAfterMs)) {
            p.kill();  // SIGKILL
            p.waitForFinished(60000);
            r.killed = true;
        } else {
            p.waitForFinished(600000);
        }
        r.ms = t.elapsed();
        r.exitCode = r.killed ? -1 : p.exitCode();
        r.output = QString::fromUtf8(p.readAll());
        return r;
    }

    // The small demo bakery of kYear, without documents.
    bool makeBakery() const {
        const Result r = rogaldb({QStringLiteral("demo"), kCompany, QStringLiteral("--size"), QStringLiteral("small"),
                                  QStringLiteral("--year"), kYear});
        return r.exitCode == 0;
    }

    // `demo` going on from where the data stands for `days` working days (all steps, or these).
    QStringList dayArgs(int days, const QStringList& steps = {}) const {
        QStringList a{QStringLiteral("demo"), kCompany, QStringLiteral("--size"), QStringLiteral("small"),
                      QStringLiteral("--year"), kYear, QStringLiteral("--days"), QString::number(days),
                      QStringLiteral("--resume")};
        if (!steps.isEmpty()) a << QStringLiteral("--steps") << steps.join(QLatin1Char(','));
        return a;
    }

    Result check() const { return rogaldb({QStringLiteral("check"), kCompany, kYear}); }

    // Document numbers used more than once, one line each.
    QStringList duplicateNumbers() const {
        static const char* const keys[][2] = {
            {"dok_dowod", "numer"},
            {"dok_fakt", "korekta || '|' || numer"},
            {"dok_fakt", "korekta || '|' || separator || '|' || nr_str"},
            {"dok_zak", "pozycja_r"},
            {"dok_ww", "numer"},
            {"dok_prr", "numer"},
            {"dok_inw", "id"},
            {"dok_trans", "id"},
            {"dok_trans", "typ || '|' || numer"},
            {"dok_raptr", "typ || '|' || numer"},
            {"utargi", "id"},
        };
        QStringList out;
        withDatabase([&](QSqlDatabase& db) {
            for (const auto& k : keys) {
                QSqlQuery q(db);
                q.exec(QStringLiteral("SELECT %2, COUNT(*) FROM %1 GROUP BY %2 HAVING COUNT(*) > 1")
                           .arg(QLatin1String(k[0]), QLatin1String(k[1])));
                while (q.next())
                    out << QStringLiteral("%1: %2 used %3 times")
                               .arg(QLatin1String(k[0]), q.value(0).toString(), q.value(1).toString());
            }
        });
        return out;
    }

    int count(const QString& table) const {
        int n = -1;
        withDatabase([&](QSqlDatabase& db) {
            QSqlQuery q(db);
            if (q.exec(QStringLiteral("SELECT COUNT(*) FROM ") + table) && q.next()) n = q.value(0).toInt();
        });
        return n;
    }

private:
    template <typename F>
    void withDatabase(F f) const {
        const QString name = QUuid::createUuid().toString();
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(QDir(root()).filePath(QStringLiteral("baza/%1/%2/tarn.sqlite").arg(kCompany, kYear)));
            db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=10000"));
            if (db.open()) f(db);
        }
        QSqlDatabase::removeDatabase(name);
    }
    QTemporaryDir dir_;
};

struct KillRun {
    int kills = 0;     // runs killed before their end
    int finished = 0;  // runs that ended on their own first
    QStringList findings;  // what a check found after a run, and runs that failed
    qint64 checkMs = 0;
};

// `runs` times: the day runner started from where the data stands and killed after a random
// moment (from 150 ms up to `latestKillMs`), then `rogaldb check`, which must find the data whole.
inline KillRun killAndResume(const Installation& root, int runs, unsigned seed,
                             const std::function<void(int, const Result&)>& progress = {},
                             int latestKillMs = 4000) {
    KillRun k;
    std::mt19937 rng(seed);
    for (int i = 0; i < runs; ++i) {
        const int after = 150 + static_cast<int>(rng() % static_cast<unsigned>(std::max(1, latestKillMs - 150)));
        const Result r = root.rogaldb(root.dayArgs(2), after);
        if (r.killed)
            ++k.kills;
        else
            ++k.finished;
        if (!r.killed && r.exitCode != 0 && r.exitCode != 1)
            k.findings << QStringLiteral("run %1 ended with %2: %3").arg(i).arg(r.exitCode).arg(r.output.right(400));
        const Result c = root.check();
        k.checkMs += c.ms;
        if (c.exitCode != 0)
            k.findings << QStringLiteral("after run %1 (killed after %2 ms): %3").arg(i).arg(after).arg(c.output.right(1500));
        if (progress) progress(i, r);
    }
    return k;
}

struct TwoRuns {
    Result a, b;
};

// The office's two workstations on the same days: one makes and approves the delivery notes
// (and production), the other buys, invoices, releases and counts.
inline const QStringList kFirstWorkstation{QStringLiteral("dd_z_zamowien"), QStringLiteral("dd_reczne"),
                                           QStringLiteral("zwroty"), QStringLiteral("dd_zatwierdzanie")};
inline const QStringList kSecondWorkstation{QStringLiteral("zakupy"), QStringLiteral("faktury"), QStringLiteral("ww"),
                                            QStringLiteral("platnosci"), QStringLiteral("protokoly"),
                                            QStringLiteral("inwentaryzacja")};

inline TwoRuns twoWorkstations(const Installation& root, int days) {
    TwoRuns t;
    QProcess a, b;
    for (QProcess* p : {&a, &b}) p->setProcessChannelMode(QProcess::MergedChannels);
    a.start(program(), QStringList{QStringLiteral("--root"), root.root()} +
                                             root.dayArgs(days, kFirstWorkstation));
    b.start(program(), QStringList{QStringLiteral("--root"), root.root()} +
                                             root.dayArgs(days, kSecondWorkstation));
    for (auto [p, r] : {std::pair{&a, &t.a}, std::pair{&b, &t.b}}) {
        p->waitForFinished(600000);
        r->exitCode = p->exitCode();
        r->output = QString::fromUtf8(p->readAll());
    }
    return t;
}

}  // namespace day_runs
