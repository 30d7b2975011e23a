#include "recipes/tables.h"

namespace recipes {

using namespace store;

TableList tables() {
    return {};
}

}  // namespace recipes
