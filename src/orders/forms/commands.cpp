// The main-window commands of routes, drivers and standing orders.
#include "orders/forms/commands.h"

#include "orders/forms/order_printouts.h"
#include "orders/forms/order_screen.h"
#include "orders/forms/person_list.h"
#include "orders/forms/route_list.h"
#include "orders/routes.h"
#include "base/run_state.h"
#include "base/startup_steps.h"
#include "base/system_of_work.h"
#include "ui/lent_forms.h"
#include "ui/messages.h"

#include <QApplication>

using namespace Qt::StringLiterals;

namespace orders {

namespace {

void openOrderScreen(QWidget* w, int kind) {
    const auto set = orderSetOfKind(kind);
    if (set) ui::openModal(new TForm80(w, *set));
}

}  // namespace

void installRouteCheck() {
    base::startupExtensions().trasy = [](base::StartupHost& host) {
        QWidget* parent = QApplication::activeWindow();
        switch (SprawdzTrasy(base::run().dataPracy, host.ask)) {
        case RouteCheck::EmptyTemplate: ui::warning(parent, QString::fromUtf8(kMsgBrakWPamieci)); break;
        case RouteCheck::Pasted: ui::info(parent, QString::fromUtf8(kMsgWklejono)); break;
        case RouteCheck::NotNeeded:
        case RouteCheck::Declined: break;
        }
    };
}

void registerCommands() {
    ui::lendForm(u"kierowcy"_s, [](QWidget* w) { ui::openModal(new TForma102(w, 0)); });
    ui::lendForm(u"handlowcy"_s, [](QWidget* w) { ui::openModal(new TForma102(w, 10)); });
    ui::lendForm(u"trasy"_s, [](QWidget* w) { ui::openModal(new TForm53(w)); });
    ui::lendForm(u"zamowienia_tyg"_s, [](QWidget* w) { openOrderScreen(w, 0); });
    ui::lendForm(u"zamowienia_week"_s, [](QWidget* w) { openOrderScreen(w, 1); });
    // "Dzienne": the table of the weekday of the working date.
    ui::lendForm(u"zamowienia_dzien"_s, [](QWidget* w) {
        openOrderScreen(w, base::weekdayOf(base::run().dataPracy).orderListKind);
    });
    // From the main menu the printouts take the whole order table in use.
    ui::lendForm(u"zamowienia_wydruki"_s, [](QWidget* w) {
        OrderPrintRequest r;
        r.set = orderSetInUse(base::run());
        r.workingDate = base::run().dataPracy;
        ui::openModal(new TForm66(w, r));
    });
    // The sales-representative chooser of the catalogue's salesman contractors (mode 11).
    ui::lendForm(ui::lent::kSalesmen, ui::FormOpener([](const ui::FormRequest& r) {
                     return ui::openChooser(new TForma102(r.caller, r.mode), r.mode, r.onChosen);
                 }));
    // The route chooser of the delivery notes (modes 2-5).
    ui::lendForm(ui::lent::kRoutes, ui::FormOpener([](const ui::FormRequest& r) {
                     return ui::openChooser(new TForm53(r.caller), r.mode, r.onChosen);
                 }));
    installRouteCheck();
}

}  // namespace orders
