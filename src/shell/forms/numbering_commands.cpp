#include "shell/forms/numbering_commands.h"

namespace shell {

void registerNumberingCommands() {}

}  // namespace shell
