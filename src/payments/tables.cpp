#include "payments/tables.h"

namespace payments {

using namespace store;

TableList tables() {
    return {};
}

}  // namespace payments
