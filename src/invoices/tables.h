#pragma once
// Declarations of the tables this subsystem owns.
#include "store/schema.h"

namespace invoices {
store::TableList tables();
}
