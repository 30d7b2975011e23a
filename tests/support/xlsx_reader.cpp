/*
 * Reads a workbook back through Python's openpyxl, run as /usr/bin/python3 with a short script
 * given by -c. The script prints the first sheet's non-empty cells as one JSON object mapping each
 * coordinate to a kind and a value. readXlsxCells turns that into QVariants, and
 * readXlsxSheetTitle prints only the sheet's title. Any failure of the run fails the current test
 * and returns an empty result.
 */
#include "support/xlsx_reader.h"

#include <QDate>
#include <QJsonDocument>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace test_support {

namespace {

// Prints {"A1": ["n", 1.0], "B1": ["d", "2026-12-13"], "C3": ["s", "text"]} for the first sheet.
const char* kScript = R"(
import sys, json, datetime, openpyxl
ws = openpyxl.load_workbook(sys.argv[1]).worksheets[0]
out = {}
for row in ws.iter_rows():
    for c in row:
        v = c.value
        if v is None:
            continue
        if isinstance(v, datetime.datetime):
            out[c.coordinate] = ["d", v.date().isoformat()]
        elif isinstance(v, (int, float)):
            out[c.coordinate] = ["n", float(v)]
        else:
            out[c.coordinate] = ["s", str(v)]
print(json.dumps(out))
)";

}  // namespace

QMap<QString, QVariant> readXlsxCells(const QString& path) {
    QProcess p;
    // Debian's interpreter: the one on PATH may be a private installation without openpyxl.
    p.start(u"/usr/bin/python3"_s, {u"-c"_s, QString::fromUtf8(kScript), path});
    // Waits up to 60 seconds; a timeout, a failed start or a nonzero exit gives the failure with
    // the interpreter's stderr.
    if (!p.waitForFinished(60000) || p.exitCode() != 0) {
        ADD_FAILURE() << "openpyxl could not read " << path.toStdString() << ": "
                      << p.readAllStandardError().toStdString();
        return {};
    }
    QMap<QString, QVariant> cells;
    // Each value is a [kind, value] pair; the script writes every number as a float, so a cell
    // holding 3 arrives as 3.0.
    const QJsonObject o = QJsonDocument::fromJson(p.readAllStandardOutput()).object();
    for (auto it = o.begin(); it != o.end(); ++it) {
        // "n" becomes a double and "d" a QDate read from its ISO date; any other kind is kept as
        // text. The script keeps only the date of a datetime cell.
        const QString kind = it->toArray().at(0).toString();
        const QJsonValue v = it->toArray().at(1);
        if (kind == u"n"_s) cells[it.key()] = v.toDouble();
        else if (kind == u"d"_s) cells[it.key()] = QDate::fromString(v.toString(), Qt::ISODate);
        else cells[it.key()] = v.toString();
    }
    return cells;
}

QString readXlsxSheetTitle(const QString& path) {
    QProcess p;
    // Uses the same interpreter as readXlsxCells, with a one-line script that prints only the
    // title.
    p.start(u"/usr/bin/python3"_s,
            {u"-c"_s, u"import sys, openpyxl; print(openpyxl.load_workbook(sys.argv[1]).worksheets[0].title)"_s, path});
    if (!p.waitForFinished(60000) || p.exitCode() != 0) {
        ADD_FAILURE() << "openpyxl could not read " << path.toStdString() << ": " << p.readAllStandardError().toStdString();
        return {};
    }
    // Trimming drops the newline that print adds.
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

}  // namespace test_support
