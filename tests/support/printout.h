#pragma once
// Text printouts as the expected files under tests/data show them: a printed file decoded from
// Windows-1250 with control codes written as <n>, one entry per line, compared line by line.
#include <QString>
#include <QStringList>

namespace test_support {

// The lines of a printed file; fails the test when a line does not end with CR LF.
QStringList printedLines(const QString& path);
// The lines of an expected file tests/data/<folder>/<name> (UTF-8).
QStringList expectedLines(const QString& folder, const QString& name);
// One failure per differing line, naming it.
void compareLines(const QStringList& actual, const QStringList& expected);

}  // namespace test_support
