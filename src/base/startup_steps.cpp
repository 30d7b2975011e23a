/*
 * Keeps one shared set of start-up steps, built on first use.
 */
#include "base/startup_steps.h"

namespace base {

StartupExtensions& startupExtensions() {
    static StartupExtensions e;
    return e;
}

}  // namespace base
