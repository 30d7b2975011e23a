#include "warehouse/tables.h"

namespace warehouse {

using namespace store;

TableList tables() {
    return {};
}

}  // namespace warehouse
