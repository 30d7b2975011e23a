#pragma once
// The demo day's internal releases: every own point of sale with a standing order gets a release
// built from it, saved and approved, as the office does after the morning's deliveries.
#include <QDate>
#include <QString>
#include <QStringList>

namespace demo {

// Returns what was done, for the day's report.
QStringList releaseToOwnShops(const QDate& date, const QString& orderTable);

}  // namespace demo
