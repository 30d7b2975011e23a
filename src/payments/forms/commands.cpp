/*
 * Registers the payments commands: the register, transaction and takings commands, in that order.
 */
#include "payments/forms/commands.h"

#include "payments/forms/register_forms.h"
#include "payments/forms/takings_forms.h"
#include "payments/forms/transaction_forms.h"

namespace payments {

void registerCommands() {
    registerRegisterCommands();
    registerTransactionCommands();
    registerTakingsCommands();
}

}  // namespace payments
