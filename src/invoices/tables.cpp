#include "invoices/tables.h"

namespace invoices {

using namespace store;

TableList tables() {
    return {};
}

}  // namespace invoices
