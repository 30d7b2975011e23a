// The main-window commands of production.
#include "production/forms/commands.h"

#include "production/forms/order_forms.h"
#include "production/forms/summary_forms.h"
#include "ui/lent_forms.h"

using namespace Qt::StringLiterals;

namespace production {

// Each of the five names is bound to a callback that opens a modal form on the widget it is given.
// The two summary commands build the same form class and differ only in the boolean passed to its
// constructor.
void registerCommands() {
    ui::lendForm(u"zp_nowy"_s, [](QWidget* w) { ui::openModal(new TForm28(w)); });
    ui::lendForm(u"zp_lista"_s, [](QWidget* w) { ui::openModal(new TForm30(w)); });
    ui::lendForm(u"produkcja_suma"_s, [](QWidget* w) { ui::openModal(new TfSumaryczneRozliczenieProdukcji(w, false)); });
    ui::lendForm(u"produkcja_rozliczenie"_s, [](QWidget* w) { ui::openModal(new TForm31(w)); });
    ui::lendForm(u"produkcja_masa"_s, [](QWidget* w) { ui::openModal(new TfSumaryczneRozliczenieProdukcji(w, true)); });
}

}  // namespace production
