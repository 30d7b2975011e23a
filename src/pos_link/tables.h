#pragma once
// Declarations of the tables this subsystem owns.
#include "store/schema.h"

namespace pos_link {
store::TableList tables();
}
