#include "shell/forms/company_commands.h"

namespace shell {

void registerCompanyCommands() {}

}  // namespace shell
