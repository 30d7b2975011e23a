#pragma once
// The two order printouts of the printout menu: detailed (kind 19, zamow1.txt: every contractor
// with its routes and the six course quantities of each product) and summary (kind 34,
// zamow2.txt: the quantities of courses served by a route summed per product, through the
// scratch table zamowienia_tmp).
#include "orders/standing_orders.h"
#include "print/printing.h"

#include <QDate>

namespace orders {

inline constexpr int kKindOrdersDetailed = 19;
inline constexpr int kKindOrdersSummary = 34;

// What is printed: the contractors of an order set with the order screen's filters, only the
// accepted ones when onlyAccepted, headed with the working date.
struct OrderPrintRequest {
    OrderSet set;
    OrderFilter filter;
    bool onlyAccepted = false;
    QDate workingDate;
};

void writeOrdersDetailed(const print::PrintJob& job, const OrderPrintRequest& request);
// Fills zamowienia_tmp (emptied first) and writes the summary from it.
void writeOrdersSummary(const print::PrintJob& job, const OrderPrintRequest& request);

// The producer of kind 19 (detailed) or 34 (summary) for the print dialog.
print::Producer ordersProducer(bool detailed, const OrderPrintRequest& request);

// A quantity as the printouts write it: the shortest text of its one-decimal value ("12",
// "12.5", "0").
QString quantityText(double value);

}  // namespace orders
