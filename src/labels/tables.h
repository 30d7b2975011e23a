#pragma once
// Declarations of the tables this subsystem owns.
#include "store/schema.h"

namespace labels {
store::TableList tables();
}
