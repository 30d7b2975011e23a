#pragma once
// The demo day's warehouse work: the raw materials bought with their lots when they run low
// (twice a week, every raw material on the first day), now and then a discrepancy protocol for
// a damaged lot, and the raw-material stock-taking on the last working day of a month.
#include "demo/generator.h"

#include <QDate>
#include <QStringList>

namespace demo {

// Each returns what was done, for the day's report. A refusal leaves that document for the
// office and is reported; the day goes on.
QStringList buyRawMaterials(const QDate& date, gen::Rng& r);
QStringList protocolNowAndThen(const QDate& date, gen::Rng& r);
QStringList monthlyStocktaking(const QDate& date, gen::Rng& r);

}  // namespace demo
