#include "print/forms/commands.h"

namespace print {

void registerCommands() {}

}  // namespace print
