#pragma once
// The reference every document benchmark compares with: the sqlite3 shell writing the same rows
// in one transaction on a copy of the company database taken before the program wrote them.
#include "store/aliases.h"
#include "store/connection.h"
#include "store/paths.h"
#include "timing.h"

#include <QFile>
#include <QProcess>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace bench {

inline QString companyFile() {
    return store::databaseFileIn(store::Alias::Tarn, store::Aliases::path(store::Alias::Tarn));
}

// A copy of the company database as it stands (no transaction is open: the file is whole), the
// state the shell's run starts from.
inline QString snapshot(const QString& dir, const char* name) {
    const QString to = dir + QStringLiteral("/") + QLatin1String(name);
    QFile::remove(to);
    if (!QFile::copy(companyFile(), to)) {
        std::fprintf(stderr, "cannot copy the company database\n");
        std::exit(2);
    }
    return to;
}

// An SQL literal of a value as the sqlite3 shell reads it.
inline QString literal(const QVariant& v) {
    if (v.isNull()) return QStringLiteral("NULL");
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong: return QString::number(v.toLongLong());
    case QMetaType::Double: return QString::number(v.toDouble(), 'g', 17);
    default: {
        QString s = v.toString();
        s.replace(QStringLiteral("'"), QStringLiteral("''"));
        return QStringLiteral("'") + s + QStringLiteral("'");
    }
    }
}

// INSERT statements of the rows a query selects from a table (the shell writes them as they are).
inline QString inserts(const QString& table, const QString& where) {
    QString out;
    QSqlQuery q = store::exec(QStringLiteral("SELECT * FROM tarn.%1 WHERE %2").arg(table, where));
    const QSqlRecord rec = q.record();
    QStringList cols;
    for (int i = 0; i < rec.count(); ++i) cols << rec.fieldName(i);
    const QString head = QStringLiteral("INSERT INTO %1 (%2) VALUES (").arg(table, cols.join(QStringLiteral(", ")));
    while (q.next()) {
        QStringList vals;
        for (int i = 0; i < rec.count(); ++i) vals << literal(q.value(i));
        out += head + vals.join(QStringLiteral(", ")) + QStringLiteral(");\n");
    }
    return out;
}

// Runs the sqlite3 shell on a database with a script; the wall time of the whole run in ms. A
// failure or anything on its error output stops the benchmark.
inline double runSqlite(const QString& db, const QString& dir, const QString& script) {
    const QString path = dir + QStringLiteral("/script.sql");
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) std::exit(2);
    f.write((QStringLiteral("PRAGMA journal_mode=DELETE;\nPRAGMA synchronous=FULL;\n") + script).toUtf8());
    f.close();
    QProcess p;
    p.setStandardInputFile(path);
    QElapsedTimer t;
    t.start();
    p.start(QStringLiteral("sqlite3"), {db});
    if (!p.waitForFinished(600000) || p.exitCode() != 0) {
        std::fprintf(stderr, "sqlite3 failed: %s\n", p.readAllStandardError().constData());
        std::exit(2);
    }
    const double elapsed = ms(t);
    const QByteArray err = p.readAllStandardError();
    if (!err.isEmpty()) {
        std::fprintf(stderr, "sqlite3: %s\n", err.constData());
        std::exit(2);
    }
    return elapsed;
}

// The time of sqlite3 starting and doing nothing: taken off its runs so that it does not pay
// for the process start the program never pays.
inline double sqliteStart(const QString& db, const QString& dir) {
    double best = 1e9;
    for (int i = 0; i < 5; ++i) best = std::min(best, runSqlite(db, dir, QStringLiteral("SELECT 1;\n")));
    return best;
}

}  // namespace bench
