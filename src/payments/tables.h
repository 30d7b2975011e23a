#pragma once
// Declarations of the tables this subsystem owns.
#include "store/schema.h"
#include "store/table_cleaning.h"
#include "catalog/belongings.h"

namespace payments {
store::TableList tables();
// What the boxes of the table cleaning do to this subsystem's tables.
store::CleaningParts cleaning();
// What this subsystem keeps of one contractor or product and drops with it.
catalog::Belonging belonging();
}
