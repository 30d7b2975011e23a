#pragma once
// Declarations of the tables the sending of e-invoices owns.
#include "store/schema.h"

namespace ksef {
store::TableList tables();
}
