/*
 * Lends the main-window commands of discrepancy protocols and stock-takings: four open their
 * windows modally. The stock-opening command first asks for confirmation, then runs openStock on
 * the working date under the user's description, or the login name when that is empty. It then
 * reports either the numbers of the opening stock-takings written or that nothing needed opening.
 */
#include "warehouse/forms/count_commands.h"

#include "base/run_state.h"
#include "ui/form.h"
#include "ui/lent_forms.h"
#include "ui/messages.h"
#include "warehouse/stocktaking.h"
#include "warehouse/forms/protocol_forms.h"
#include "warehouse/forms/stocktaking_forms.h"

using namespace Qt::StringLiterals;

namespace warehouse {

void registerCountCommands() {
    ui::lendForm(u"prr_nowy"_s, [](QWidget* caller) { ui::openModal(new TForm69(caller)); });
    ui::lendForm(u"prr_lista"_s, [](QWidget* caller) { ui::openModal(new TForm72(caller)); });
    ui::lendForm(u"inw_nowy"_s, [](QWidget* caller) { ui::openModal(new TForma135(caller)); });
    ui::lendForm(u"inw_lista"_s, [](QWidget* caller) { ui::openModal(new TForma138(caller)); });
    ui::lendForm(QString::fromLatin1(ui::lent::kStockOpening), [](QWidget* caller) {
        if (!ui::question(caller, openStockQuestion(), kTitleOtwarcieStanow)) return;
        const base::RunState& r = base::run();
        std::vector<qint64> ids;
        // When guarded reports failure, the command stops here without showing any summary.
        if (!ui::guarded(caller, [&] { ids = openStock(base::workingDate(), r.uzytkownikOpis.isEmpty() ? r.uzytkownik : r.uzytkownikOpis); }))
            return;
        QStringList numbers;
        for (qint64 id : ids) numbers << QString::number(id);
        // An empty id list means that every stock-controlled product already had ledger history.
        ui::info(caller, ids.empty() ? u"Wszystkie towary objęte kontrolą stanów mają już historię stanów - nie było czego otwierać."_s
                                     : u"Stany magazynowe otwarte - zapisano inwentaryzacje otwarcia nr: %1"_s.arg(numbers.join(u", "_s)));
    });
}

}  // namespace warehouse
