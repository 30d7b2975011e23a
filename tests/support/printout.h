#pragma once
// Text printouts compared line by line with the expected files of tests/data.
#include <QString>
#include <QStringList>

namespace test_support {

// A printout as the expected files show it: decoded from Windows-1250, control codes written as
// <n>, one entry per line. Fails the test when a line does not end with CR LF or holds a bare LF.
QStringList printedLines(const QString& path);
// The lines of an expected file under tests/data ("orders/zamow1.txt").
QStringList expectedLines(const QString& name);
// Control codes as printedLines writes them ("\x1b@" -> "<27>@").
QString shownControls(const QString& text);
// Fails with the line number of every line that differs, and when the counts differ.
void compareLines(const QStringList& actual, const QStringList& expected);

}  // namespace test_support
