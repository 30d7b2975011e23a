#pragma once
// What the standing-order forms open in other parts of the program: the contractor chooser of a
// new order (the contractor list in its mode for standing orders), the order export and import
// of the order screen, and the documents made from an order ("Zrób DD", "Zrób WW"). Those parts
// install their forms here; a button whose form is not installed is disabled. The contractor
// chooser falls back to the orders' own contractor pick list.
#include "orders/standing_orders.h"
#include "ui/list_form.h"

#include <functional>

class QWidget;

namespace orders {

struct OrderFormHooks {
    // Opens a contractor chooser for the caller in `mode` (8: standing orders) and returns it; see
    // ui::openChooser. The chosen record holds the contractor's `numer`.
    std::function<QDialog*(QWidget* caller, int mode, ui::ChooserCallback onChosen)> contractorChooser;
    // "Eksport do Excel'a" and "Import z systemu Novix" of the order screen, for its order set;
    // the import calls `reread` after a successful import.
    std::function<void(QWidget* screen, const OrderSet& set)> eksport;
    std::function<void(QWidget* screen, const OrderSet& set, std::function<void()> reread)> import;
    // "Zrób DD": a new delivery note from the order of the contractor, with the route of the
    // current course (0 when routes are not in use). "Zrób WW": a new internal release.
    std::function<void(QWidget* opener, qint64 contractor, int route)> zrobDD;
    std::function<void(QWidget* opener, qint64 contractor)> zrobWW;
};

OrderFormHooks& orderFormHooks();

}  // namespace orders
