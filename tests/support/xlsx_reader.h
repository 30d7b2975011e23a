#pragma once
// Reads an .xlsx workbook with another program (Python's openpyxl), so the tests see the file as
// a spreadsheet program would, not as our writer meant it.
#include <QMap>
#include <QString>
#include <QVariant>

namespace test_support {

// Every non-empty cell of the first worksheet by its name ("A1", "D4"): numbers as double, text
// as QString, dates as QDate. Fails the current test (and returns an empty map) when the file
// cannot be read.
QMap<QString, QVariant> readXlsxCells(const QString& path);
// The name of the first worksheet (empty, with the test failed, when the file cannot be read).
QString readXlsxSheetTitle(const QString& path);

}  // namespace test_support
