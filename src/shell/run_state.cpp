/*
 * Holds the one shell RunState, created on the first call to run().
 */
#include "shell/run_state.h"

namespace shell {

RunState& run() {
    static RunState state;
    return state;
}

}  // namespace shell
