#include "shell/forms/numbering_commands.h"

#include "shell/forms/duplicate_warning.h"
#include "shell/forms/gap_check.h"
#include "shell/forms/numbering_form.h"
#include "ui/lent_forms.h"

using namespace Qt::StringLiterals;

namespace shell {

void registerNumberingCommands() {
    ui::lendForm(u"numerologia"_s, [](QWidget* w) { ui::openModal(new TForm4(w)); });
    ui::lendForm(u"braki_fa"_s, [](QWidget* w) { ui::openModal(new TForma150(w, u"FA"_s)); });
    // The invoice form's save found its printed number taken: the warning over the invoice form,
    // whose save runs again after the warning's "F6 - Zapisz".
    ui::lendForm(ui::lent::kDuplicateInvoiceNumber, ui::FormOpener([](const ui::FormRequest& r) -> QDialog* {
                     const base::DuplicateInvoiceNumber d(r.args.value(u"typ"_s).toString(),
                                                          r.args.value(u"separator"_s).toString(),
                                                          r.args.value(u"nr_str"_s).toString(),
                                                          r.args.value(u"issued"_s).toDate());
                     auto onDone = r.onDone;
                     return TForma149::pokaz(r.caller, d, [onDone] {
                         if (onDone) onDone({});
                     });
                 }));
    ui::lendForm(u"braki_kor"_s, [](QWidget* w) { ui::openModal(new TForma150(w, u"KOR"_s)); });
}

}  // namespace shell
