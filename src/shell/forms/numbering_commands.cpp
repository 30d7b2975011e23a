#include "shell/forms/numbering_commands.h"

#include "shell/forms/duplicate_warning.h"
#include "shell/forms/gap_check.h"
#include "shell/forms/numbering_form.h"
#include "ui/lent_forms.h"

namespace shell {

void registerNumberingCommands() {
    ui::lendForm(QStringLiteral("numerologia"), [](QWidget* w) { ui::openModal(new TForm4(w)); });
    ui::lendForm(QStringLiteral("braki_fa"), [](QWidget* w) { ui::openModal(new TForma150(w, QStringLiteral("FA"))); });
    // The invoice form's save found its printed number taken: the warning over the invoice form,
    // whose save runs again after the warning's "F6 - Zapisz".
    ui::lendForm(ui::lent::kDuplicateInvoiceNumber, ui::FormOpener([](const ui::FormRequest& r) -> QDialog* {
                     const base::DuplicateInvoiceNumber d(r.args.value(QStringLiteral("typ")).toString(),
                                                          r.args.value(QStringLiteral("separator")).toString(),
                                                          r.args.value(QStringLiteral("nr_str")).toString(),
                                                          r.args.value(QStringLiteral("issued")).toDate());
                     auto onDone = r.onDone;
                     return TForma149::pokaz(r.caller, d, [onDone] {
                         if (onDone) onDone({});
                     });
                 }));
    ui::lendForm(QStringLiteral("braki_kor"), [](QWidget* w) { ui::openModal(new TForma150(w, QStringLiteral("KOR"))); });
}

}  // namespace shell
