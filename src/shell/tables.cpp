#include "shell/tables.h"

namespace shell {

using namespace store;

TableList tables() {
    return {};
}

}  // namespace shell
