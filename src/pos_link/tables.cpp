#include "pos_link/tables.h"

namespace pos_link {

using namespace store;

TableList tables() {
    return {};
}

}  // namespace pos_link
