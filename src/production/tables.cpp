#include "production/tables.h"

namespace production {

using namespace store;

TableList tables() {
    return {};
}

}  // namespace production
