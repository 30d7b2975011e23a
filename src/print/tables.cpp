#include "print/tables.h"

namespace print {

using namespace store;

TableList tables() {
    return {};
}

}  // namespace print
