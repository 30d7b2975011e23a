#pragma once
// The demo day's production: for each shift with standing orders the office makes the day's
// production order from them (with its semi-product order when stock does not cover the
// semi-products) and updates stock, the semi-product order first; raw materials are taken from
// their purchased lots oldest first. The morning shift's order is made on the production line
// (demo/line_day.h) and received back from it.
#include "orders/standing_orders.h"

#include <QDate>
#include <QStringList>

namespace demo {

// Returns what was done, for the day's report.
QStringList produceFromStandingOrders(const QDate& date, const orders::OrderSet& set);

}  // namespace demo
