// TForma98, "Użytkownicy systemu Rogal": the list of users with the rights of the current one.
#include "shell/forms/user_list.h"

#include "shell/forms/user_editor.h"
#include "shell/users.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QTableView>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

// Takes the base form's grid out of the body and puts it in a row beside the rights panel, with
// stretch 3 to 2.
TForma98::TForma98(QWidget* parent) : ui::ListForm(parent, u"Użytkownicy systemu Rogal"_s) {
    setObjectName(u"TForma98"_s);
    // The grid with the read-only check list of the current row's rights beside it.
    auto* row = new QHBoxLayout;
    // The grid is removed from the body first so that it belongs to only one layout.
    body()->removeWidget(grid());
    row->addWidget(grid(), 3);
    auto* side = new QVBoxLayout;
    auto* label = new QLabel(u"Dostęp do opcji:"_s, this);
    rights_ = new QListWidget(this);
    rights_->setObjectName(u"dostep"_s);
    rights_->setSelectionMode(QAbstractItemView::NoSelection);
    rights_->setFocusPolicy(Qt::NoFocus);
    for (const shell::Right& r : shell::kRights) {
        auto* item = new QListWidgetItem(r.caption(), rights_);
        item->setFlags(Qt::ItemIsEnabled);  // shown, not changeable
        item->setCheckState(Qt::Unchecked);
    }
    rights_->setMinimumWidth(rights_->sizeHintForColumn(0) + 40);
    label->setBuddy(rights_);
    side->addWidget(label);
    side->addWidget(rights_, 1);
    row->addLayout(side, 2);
    body()->addLayout(row, 1);

    // The signal is connected before setQuery, so any currentChanged emitted while the query loads
    // already updates the rights list.
    connect(this, &ui::ListForm::currentChanged, this, &TForma98::showRights);
    setQuery(shell::userListSql(), {},
             {{u"nazwa"_s, u"Nazwa"_s, 140},
              {u"imie"_s, u"Imię"_s, 140},
              {u"nazwisko"_s, u"Nazwisko"_s, 0}});
    resize(820, 600);
    grid()->setFocus();
}

// Shows the rights of the current row's id. With no rows, or when guarded reports a failed read,
// every box is cleared.
void TForma98::showRights() {
    shell::Rights r{};
    if (hasRows() && !ui::guarded(this, [&] { r = shell::userRights(current(u"id"_s).toLongLong()); })) r = {};
    for (int i = 0; i < shell::kRightCount; ++i)
        rights_->item(i)->setCheckState(r[static_cast<size_t>(i)] ? Qt::Checked : Qt::Unchecked);
}

// With no id the editor adds a new user.
void TForma98::onAdd() { openEditor(std::nullopt); }

void TForma98::onChange() { openEditor(current(u"id"_s).toLongLong()); }

// The row is deleted by its id column through shell::deleteUser.
void TForma98::onDelete(const QSqlRecord& rec) { shell::deleteUser(rec.value(u"id"_s).toLongLong()); }

// Opens the editor as a modal form. When it is accepted, the list is reloaded and the cursor moves
// to the saved id. Errors raised there go through ui::guarded.
void TForma98::openEditor(std::optional<qint64> id) {
    auto* editor = new TForma99(this, id);
    connect(editor, &QDialog::accepted, this, [this, editor] {
        ui::guarded(this, [&] {
            refresh();
            if (editor->savedId()) locate(u"id"_s, *editor->savedId());
        });
    });
    ui::openModal(editor);
}
