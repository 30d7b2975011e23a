/*
 * Builds the day's production orders shift by shift from the standing orders and posts their stock
 * updates, turning each result or refusal into a line of the day's report. Shifts with no demand
 * are skipped. Each saved order's semi-product order, if there is one, is updated before the order
 * itself. The morning shift's order goes through throughTheLine, which may take over its stock
 * update.
 */
#include "demo/production_day.h"

#include "demo/line_day.h"
#include "production/imports.h"
#include "production/orders.h"
#include "production/stock_update.h"
#include "store/errors.h"

using namespace Qt::StringLiterals;

namespace demo {

namespace {

// Turns one order's stock update into a report line. A store::Refusal becomes a line too, so the
// remaining shifts still run.
QString update(qint64 numer, const QDate& date) {
    try {
        const production::StockUpdateResult r = production::updateStock(numer, date);
        // Nothing is posted when raw material is short; the line gives only how many shortages
        // there were.
        if (!r.posted) return u"ZP %1: braki surowca (%2), stany nie zaktualizowane"_s.arg(numer).arg(r.shortages.size());
        QString s = u"ZP %1: stany zaktualizowane (%2 zapisów)"_s.arg(numer).arg(r.rows);
        if (!r.withoutLots.isEmpty()) s += u", bez otwartej partii: "_s + r.withoutLots.join(u", "_s);
        return s;
    } catch (const store::Refusal& e) {
        return u"ZP %1: %2"_s.arg(numer).arg(e.message());
    }
}

}  // namespace

QStringList produceFromStandingOrders(const QDate& date, const orders::OrderSet& set) {
    QStringList notes;
    const production::ImportSettings settings = production::importSettings();
    for (int zmiana = 1; zmiana <= 3; ++zmiana) {
        const auto demand = production::fromStandingOrders(set, zmiana, settings);
        if (demand.empty()) continue;
        production::NewOrder order;
        order.data = date;
        order.zmiana = zmiana;
        order.addImport(demand, false);
        const production::SavedOrder saved = production::saveNewOrder(order, date);
        notes << u"zlecenie produkcyjne %1 (zmiana %2, %3 wyrobów)"_s.arg(saved.numer).arg(zmiana).arg(order.lines.size());
        if (saved.semiNumer) notes << update(saved.semiNumer, date);
        // The morning shift is made on the production line and received back from it.
        bool sent = false;
        if (zmiana == 1) notes << throughTheLine(saved.numer, date, &sent);
        // Runs unless throughTheLine set sent, which it can do only for shift 1; every other shift
        // is updated here.
        if (!sent) notes << update(saved.numer, date);
    }
    return notes;
}

}  // namespace demo
