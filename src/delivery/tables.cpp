#include "delivery/tables.h"

namespace delivery {

using namespace store;

TableList tables() {
    return {};
}

}  // namespace delivery
