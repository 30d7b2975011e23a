#pragma once
// The demo day's production line: the morning shift's production order goes to the line the
// way the office sends it from the Komunikator, batch by batch, to the line's database (for the
// demo an SQLite file in the point-of-sale directory, reached through the SQLite ODBC driver as
// the bakery reaches its line's server); the demo's line then "makes" every batch, dosing
// exactly what it was asked, and the order is received back from the line: the dosed
// quantities posted as its consumption, its products received, the order closed.
#include <QDate>
#include <QStringList>

namespace demo {

// Sends, makes and receives the order; returns what was done, for the day's report. False in
// `sent` when the demo's line cannot be reached (no SQLite ODBC driver, no script of the line's
// tables): the caller then updates the order's stock the office's other way.
QStringList throughTheLine(qint64 numer, const QDate& date, bool* sent);

}  // namespace demo
