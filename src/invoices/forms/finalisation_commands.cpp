// The forms of invoice printing lent to the rest of the program.
#include "invoices/forms/finalisation_commands.h"

#include "invoices/forms/finalisation.h"
#include "ui/lent_forms.h"

using namespace Qt::StringLiterals;

namespace invoices {

namespace {

// The negative lines saving set aside, as the request carries them: maps of "indeks", "tkod",
// "nazwa" and "ilosc" (negative; or "zwrot", the quantity returned).
std::vector<ReturnedProduct> setAsideOf(const QVariant& v) {
    std::vector<ReturnedProduct> out;
    for (const QVariant& item : v.toList()) {
        const QVariantMap m = item.toMap();
        const double zwrot = m.contains(u"zwrot"_s) ? m.value(u"zwrot"_s).toDouble() : -m.value(u"ilosc"_s).toDouble();
        if (zwrot > 0)
            out.push_back({m.value(u"indeks"_s).toString(), m.value(u"tkod"_s).toString(), m.value(u"nazwa"_s).toString(),
                           zwrot});
    }
    return out;
}

}  // namespace

void registerFinalisation() {
    ui::lendForm(ui::lent::kInvoiceFinalisation, ui::FormOpener([](const ui::FormRequest& r) -> QDialog* {
                     return TfFinalVAT::open(r.caller, r.args.value(u"numer"_s).toLongLong(),
                                             r.args.value(u"korekta"_s, u"FA"_s).toString(),
                                             r.args.value(u"afterSave"_s).toBool(), setAsideOf(r.args.value(u"returns"_s)));
                 }));
}

}  // namespace invoices
