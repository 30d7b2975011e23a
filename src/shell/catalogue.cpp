// The contents of the schema catalogue: the tables of every subsystem in one list, and what the
// boxes of the table cleaning do to each subsystem's tables. Only the
// program's top knows every subsystem, so the list is put together here; store/ holds the
// mechanism that builds, upgrades, imports and exports from it and names no subsystem.
#include "store/catalogue.h"
#include "store/table_cleaning.h"

#include "base/config.h"
#include "base/tables.h"
#include "catalog/products.h"
#include "catalog/tables.h"
#include "delivery/tables.h"
#include "invoices/tables.h"
#include "ksef/receive.h"
#include "ksef/tables.h"
#include "orders/tables.h"
#include "payments/tables.h"
#include "pos_link/tables.h"
#include "print/tables.h"
#include "production/tables.h"
#include "labels/tables.h"
#include "recipes/tables.h"
#include "reports/tables.h"
#include "shell/tables.h"
#include "warehouse/tables.h"

namespace store {

const TableList& catalogue() {
    static const TableList all = [] {
        TableList list;
        for (TableList part : {base::tables(), shell::tables(), print::tables(), catalog::tables(), recipes::tables(),
                               production::tables(), orders::tables(), delivery::tables(), invoices::tables(),
                               warehouse::tables(), payments::tables(), reports::tables(), pos_link::tables(),
                               labels::tables(),
                               ksef::tables(), ksef::receiveTables()})
            for (Table& t : part) list.push_back(std::move(t));
        return list;
    }();
    return all;
}

const CleaningParts& cleaningParts() {
    static const CleaningParts all = [] {
        CleaningParts list;
        for (CleaningParts part : {base::cleaning(), catalog::cleaning(), recipes::cleaning(), production::cleaning(),
                                   orders::cleaning(), delivery::cleaning(), invoices::cleaning(), warehouse::cleaning(),
                                   payments::cleaning(), reports::cleaning()})
            for (CleaningPart& p : part) list.push_back(std::move(p));
        return list;
    }();
    return all;
}

}  // namespace store

namespace base {

void setStockControlOfAllProducts(const QString& stany) { catalog::setStockControlOfAllProducts(stany); }

}  // namespace base

namespace catalog {

const std::vector<Belonging>& belongings() {
    static const std::vector<Belonging> all{orders::belonging(), payments::belonging(), delivery::belonging(),
                                            recipes::belonging()};
    return all;
}

}  // namespace catalog
