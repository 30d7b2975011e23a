/*
 * Returns an empty table list; nothing is declared here.
 */
#include "store/tables.h"

namespace store {

using namespace store;

TableList tables() {
    return {};
}

}  // namespace store
