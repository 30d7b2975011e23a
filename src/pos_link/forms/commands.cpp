// The commands and the start-up step of the point-of-sale link.
#include "pos_link/forms/commands.h"

#include "base/startup_steps.h"
#include "pos_link/connection.h"

using namespace Qt::StringLiterals;

namespace pos_link {

void registerCommands() {
    // A failed connection ends the start (and the program) with the driver's text.
    base::startupExtensions().novix = [](base::StartupHost&) { openMainConnection(); };
}

}  // namespace pos_link
