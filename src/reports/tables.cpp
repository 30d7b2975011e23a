#include "reports/tables.h"

namespace reports {

using namespace store;

TableList tables() {
    return {};
}

}  // namespace reports
