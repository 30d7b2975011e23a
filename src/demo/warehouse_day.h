#pragma once
// The demo day's warehouse work: the raw materials bought with their lots when they run low
// (twice a week, every raw material on the first day), the goods for resale and packaging the
// day's orders take, now and then a discrepancy protocol for
// a damaged lot, and the raw-material stock-taking on the last working day of a month.
#include "demo/generator.h"
#include "orders/standing_orders.h"

#include <QDate>
#include <QStringList>
#include <map>

namespace demo {

// Each returns what was done, for the day's report. A refusal leaves that document for the
// office and is reported; the day goes on.
// The raw materials the day's standing orders will take, through the recipes (a semi-product's
// own raw materials included), by indeks.
std::map<QString, double> rawMaterialNeed(const orders::OrderSet& set);
// Buys what runs low: a raw material is reordered when its stock would not cover the day's need
// and two days more (on Mondays and Thursdays: four), up to a week's worth; `need` is the day's.
QStringList buyRawMaterials(const QDate& date, gen::Rng& r, const std::map<QString, double>& need);
// Buys the goods for resale and the packaging under stock control that the day's standing
// orders (`orderTable`) would take beyond the stock, for about a week.
QStringList buyGoodsAndPackaging(const QDate& date, gen::Rng& r, const QString& orderTable);
QStringList protocolNowAndThen(const QDate& date, gen::Rng& r);
QStringList monthlyStocktaking(const QDate& date, gen::Rng& r);

}  // namespace demo
