#include "base/run_state.h"

namespace base {

RunState& run() {
    static RunState state;
    return state;
}

QDate workingDate() {
    const QDate d = run().dataPracy;
    return d.isValid() ? d : QDate::currentDate();
}

}  // namespace base
