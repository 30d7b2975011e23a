#include "catalog/tables.h"

namespace catalog {

using namespace store;

TableList tables() {
    return {};
}

}  // namespace catalog
