#pragma once
// Declarations of the tables this subsystem owns.
#include "store/schema.h"
#include "store/table_cleaning.h"

#include <vector>

namespace catalog {
store::TableList tables();
// What the boxes of the table cleaning do to this subsystem's tables.
store::CleaningParts cleaning();

// Columns of a product row (towary) and of a contractor row (kontrah), in table order.
// Tables that copy product or contractor values take their columns from here so that the
// widths stay the same.
std::vector<store::Column> productColumns();
std::vector<store::Column> contractorColumns();

// The nine standing-order tables (kept by the orders) with the label the order screens show;
// deleting a contractor removes its orders from them, deleting a product is refused while they
// name it.
struct OrderTable {
    const char* table;
    const char* label;  // UTF-8
};
inline constexpr OrderTable kOrderTables[] = {
    {"zamowienia", "TYGODNIOWE"},    {"zamow_week", "WEEKEND`OWE"},    {"zamowienia1", "Poniedziałek"},
    {"zamowienia2", "Wtorek"},       {"zamowienia3", "Środa"},         {"zamowienia4", "Czwartek"},
    {"zamowienia5", "Piątek"},       {"zamowienia6", "Sobota"},        {"zamowienia7", "Niedziela"},
};
}  // namespace catalog
