#pragma once
// Declarations of the tables this subsystem owns.
#include "store/schema.h"
#include "store/table_cleaning.h"

namespace production {
store::TableList tables();
// What the boxes of the table cleaning do to this subsystem's tables.
store::CleaningParts cleaning();
}
