#pragma once
// The demo day's payments: part of the unsettled invoices and notes is paid in cash or by bank
// (every third one in part), the day's cash and bank reports are made, and each own shop gets its
// delivery at sale prices and its takings (a stock count on the first working day of a month).
#include <QDate>
#include <QString>
#include <QStringList>

namespace demo {

// Returns what was done, for the day's report.
QStringList paymentsOfTheDay(const QDate& date, const QString& user);

}  // namespace demo
