// The forms of invoice printing lent to the rest of the program.
#include "invoices/forms/finalisation_commands.h"

#include "invoices/forms/finalisation.h"
#include "ui/lent_forms.h"

using namespace Qt::StringLiterals;

namespace invoices {

void registerFinalisation() {
    ui::lendForm(ui::lent::kInvoiceFinalisation, ui::FormOpener([](const ui::FormRequest& r) -> QDialog* {
                     return TfFinalVAT::open(r.caller, r.args.value(u"numer"_s).toLongLong(),
                                             r.args.value(u"korekta"_s, u"FA"_s).toString(),
                                             r.args.value(u"afterSave"_s).toBool());
                 }));
}

}  // namespace invoices
