#include "orders/tables.h"

namespace orders {

using namespace store;

TableList tables() {
    return {};
}

}  // namespace orders
