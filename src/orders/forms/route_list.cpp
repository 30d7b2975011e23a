// TForm53, "Katalog tras": the route list of the working date.
#include "orders/forms/route_list.h"

#include "orders/forms/route_editor.h"
#include "orders/routes.h"
#include "base/run_state.h"
#include "ui/messages.h"

#include <QPushButton>
#include <QTableView>

using namespace Qt::StringLiterals;

// Lists the routes of the working date (base::run().dataPracy) in a ui::ListForm grid and connects
// the list's add, change and delete hooks to the route functions of orders. Add and change open a
// TForm54 editor modally. When the editor is accepted, the list reloads and moves to the saved
// route number. Copy and paste call KopiujTrasy and WklejTrasy for the same date and report the
// result in a message box. Delete first asks with the route's label, and a store::Refusal from
// deleteRoute shows as a warning instead of leaving the form.
TForm53::TForm53(QWidget* parent) : ui::ListForm(parent, u"Katalog tras"_s) {
    setObjectName(u"TForm53"_s);
    copy_ = addKeyButton(u"Kopiuj trasy"_s, {}, [this] { kopiuj(); });
    paste_ = addKeyButton(u"Wklej trasy"_s, {}, [this] { wklej(); });
    // Copy and paste stand before "Esc - Powrót".
    keyBar()->removeWidget(backButton());
    keyBar()->addWidget(backButton());
    // The query's :data is the working date as ISO text (dateParam), which is how routeListSql
    // compares t.data, and it is bound once at construction.
    setQuery(orders::routeListSql(), {{u":data"_s, orders::dateParam(base::run().dataPracy)}},
             {{u"numer"_s, u"Nr trasy"_s, 70},
              {u"data_wyjazdu"_s, u"Data wyjazdu"_s, 100},
              {u"godzina"_s, u"Godz."_s, 55, 0},
              {u"nazwa"_s, u"Nazwa trasy"_s, 200},
              {u"imie"_s, u"Imię kierowcy"_s, 120},
              {u"nazwisko"_s, u"Nazwisko kierowcy"_s, 150},
              {u"zmiana"_s, u"Zmiana prod."_s, 0}});
    resize(860, 460);
    grid()->setFocus();
}

void TForm53::onAdd() { edit(0); }
// current() reads the selected row's numer; an empty cell converts to 0, the same number onAdd
// passes.
void TForm53::onChange() { edit(current(u"numer"_s).toInt()); }

void TForm53::edit(int numer) {
    // The editor is parented to this form, and editor_ is a QPointer, so openEditor() returns null
    // once the dialog is destroyed.
    auto* ed = new TForm54(this, base::run().dataPracy, numer);
    editor_ = ed;
    connect(ed, &QDialog::accepted, this, [this, ed] {
        ui::guarded(this, [this, ed] {
            // The reload must come first so the saved route is already in the grid when locate()
            // searches for its number.
            refresh();
            locate(u"numer"_s, ed->savedNumber());
        });
    });
    ui::openModal(ed);
}

void TForm53::onDelete(const QSqlRecord& rec) {
    try {
        orders::deleteRoute(base::run().dataPracy, rec.value(u"numer"_s).toInt());
    } catch (const store::Refusal& r) {
        ui::warning(this, r.message());
    }
}

bool TForm53::confirmDelete() {
    // The route is loaded only to name it in the question; if it was deleted meanwhile, the
    // question carries an empty label.
    const std::optional<orders::Route> r = orders::loadRoute(base::run().dataPracy, current(u"numer"_s).toInt());
    return ui::question(this,
                        store::deletionQuestion(QString::fromUtf8(orders::kMsgUsunTrase), r ? orders::routeLabel(*r) : QString()),
                        QString::fromUtf8(orders::kTitleUsunTrase));
}

void TForm53::kopiuj() {
    // With an empty grid, KopiujTrasy is never called and the template is untouched. Otherwise
    // NothingToCopy (the date has no routes in the table) gives the same warning.
    if (!hasRows() || orders::KopiujTrasy(base::run().dataPracy) == orders::CopyResult::NothingToCopy) {
        ui::warning(this, QString::fromUtf8(orders::kMsgBrakTrasDoSkopiowania));
        return;
    }
    ui::info(this, QString::fromUtf8(orders::kMsgSkopiowano));
}

void TForm53::wklej() {
    // Paste does not look at the grid, because it replaces the day's routes whole.
    if (orders::WklejTrasy(base::run().dataPracy) == orders::PasteResult::EmptyTemplate) {
        ui::warning(this, QString::fromUtf8(orders::kMsgBrakWPamieci));
        return;
    }
    refresh();
    ui::info(this, QString::fromUtf8(orders::kMsgWklejono));
}
