// The main-window commands of the delivery notes.
#include "delivery/forms/commands.h"

#include "delivery/forms/generation_form.h"
#include "delivery/forms/note_copy.h"
#include "delivery/forms/note_entry.h"
#include "delivery/forms/note_list.h"
#include "delivery/forms/packaging_register.h"
#include "delivery/forms/widgets.h"
#include "orders/forms/order_screen.h"
#include "base/run_state.h"
#include "ui/lent_forms.h"

#include <QPointer>
#include <QSqlRecord>

using namespace Qt::StringLiterals;

namespace delivery {

namespace {
// The contractor chooser's mode of the main window's packaging by contractor.
constexpr int kContractorModePackaging = 13;
}  // namespace

void registerCommands() {
    ui::lendForm(u"dd_nowy"_s, [](QWidget* w) { TForm11::open(w); });
    ui::lendForm(u"dd_zatwierdzanie"_s, [](QWidget* w) { ui::openModal(new TForm13(w, ListMode::ToApprove)); });
    ui::lendForm(u"dd_zatwierdzone"_s, [](QWidget* w) { ui::openModal(new TForm13(w, ListMode::Approved)); });
    ui::lendForm(u"dd_kopiowanie"_s, [](QWidget* w) { ui::openModal(new TForm51(w)); });
    ui::lendForm(u"dd_z_zamowien"_s, [](QWidget* w) { ui::openModal(new TForm78(w)); });
    ui::lendForm(u"opakowania"_s, [](QWidget* w) {
        QPointer<QWidget> main = w;
        forms::chooseContractor(w, kContractorModePackaging, [main](const QSqlRecord& r) {
            const qint64 k = r.value(u"numer"_s).toLongLong();
            // The register opens over the main window once the chooser has closed.
            QMetaObject::invokeMethod(
                main.data(), [main, k] { ui::guarded(main, [&] { TForma133::open(main, k); }); }, Qt::QueuedConnection);
            return true;
        });
    });

    // "Zrób DD" of the order screen: a new note in from-order mode over the screen, which is
    // rebuilt once the note is saved.
    ui::lendForm(ui::lent::kDeliveryNoteFromOrder, ui::FormOpener([](const ui::FormRequest& r) -> QDialog* {
                     TForm11::FromOrder o;
                     o.contractor = r.args.value(u"contractor"_s).toLongLong();
                     o.route = r.args.value(u"route"_s).toInt();
                     QPointer<TForm80> screen = qobject_cast<TForm80*>(r.caller);
                     o.set = screen ? screen->orderSet() : orders::orderSetInUse(base::run());
                     o.saved = [screen](qint64 k) {
                         if (screen) ui::guarded(screen, [&] { screen->rebuild(k); });
                     };
                     return TForm11::open(r.caller, std::move(o));
                 }));
}

}  // namespace delivery
