/*
 * Rebuilds the indexes of an alias's tables one at a time, with a progress callback that can stop
 * the run between tables. Reads the version file of the company database directory into lines,
 * which the version getter and the history getter share.
 */
#include "maintenance/rebuild.h"

#include "store/catalogue.h"
#include "store/connection.h"
#include "store/database_file.h"

#include <QFile>
#include <QStringList>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace maintenance {
namespace {

QStringList linesOfVersionFile() {
    QFile f(store::Aliases::path(store::Alias::Tarn) + u"/wersja.txt"_s);
    if (!f.open(QIODevice::ReadOnly)) return {};
    QString text = QString::fromUtf8(f.readAll());
    text.replace(u"\r\n"_s, u"\n"_s);
    QStringList lines = text.split(QLatin1Char('\n'));
    while (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    return lines;
}

}  // namespace

int OdbudujIndeksy(store::Alias a, const std::function<bool(const QString&, int)>& next) {
    if (!store::Db::isAttached(a)) store::Db::attach(a, false);
    QStringList tables;
    for (const store::Table* t : store::tablesOf(a))
        if (store::tableExists(a, t->name)) tables << t->name;
    std::sort(tables.begin(), tables.end());
    const int n = static_cast<int>(tables.size());
    for (int i = 0; i < n; ++i) {
        // The percentage counts the tables already done: with 4 tables the callback sees 0, 25, 50
        // and 75, never 100. A stop returns i, the number rebuilt so far.
        if (next && !next(tables.at(i), i * 100 / n)) return i;
        store::reindexTable(a, tables.at(i));
    }
    return n;
}

// Drops the first line, which is the version, and joins the rest with CRLF.
QString historiaProgramu() { return linesOfVersionFile().mid(1).join(u"\r\n"_s); }

QString wersjaProgramu() { return linesOfVersionFile().value(0).trimmed(); }

}  // namespace maintenance
