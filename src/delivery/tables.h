#pragma once
// Declarations of the tables this subsystem owns.
#include "store/schema.h"
#include "store/table_cleaning.h"
#include "catalog/belongings.h"

#include <vector>

namespace delivery {
store::TableList tables();
// What the boxes of the table cleaning do to this subsystem's tables.
store::CleaningParts cleaning();
// What this subsystem keeps of one contractor or product and drops with it.
catalog::Belonging belonging();

// The net value of each VAT bucket and the VAT of each taxed bucket, in the order a sales
// header keeps them: nt22, nt07, nt05, nt03, nt00, ntzw, ntn, vat22, vat7, vat5, vat3.
// Delivery notes and VAT invoices carry the same set.
std::vector<store::Column> vatBucketColumns();
}
