// TfBankiLista, "Banki [Lista]": the bakery's bank accounts and their chooser.
#include "catalog/forms/bank_list.h"

#include "catalog/forms/bank_editor.h"
#include "catalog/forms/doubts.h"
#include "ui/messages.h"

#include <QMenu>
#include <QPushButton>
#include <QTableView>

using namespace Qt::StringLiterals;

TfBankiLista::TfBankiLista(QWidget* parent) : ui::ListForm(parent, u"Banki [Lista]"_s) {
    setObjectName(u"TfBankiLista"_s);
    offerActions(true, true, true);
    grid()->setContextMenuPolicy(Qt::CustomContextMenu);
    popup_ = new QMenu(this);
    // Dodaj clicks its button directly. The other entries first check that their button is
    // enabled, and Wybierz also checks that it is visible.
    popup_->addAction(u"Dodaj\tF4"_s, addButton(), &QPushButton::click);
    popup_->addAction(u"Zmień\tF5"_s, changeButton(), [this] {
        if (changeButton()->isEnabled()) changeButton()->click();
    });
    popup_->addAction(u"Usuń\tF9"_s, deleteButton(), [this] {
        if (deleteButton()->isEnabled()) deleteButton()->click();
    });
    // Wybierz stays hidden from the popup until chooserChanged finds the list is a chooser.
    chooseAction_ = popup_->addAction(u"Wybierz\tF10"_s, chooseButton(), [this] {
        if (chooseButton()->isEnabled() && chooseButton()->isVisible()) chooseButton()->click();
    });
    popup_->addAction(u"Powrót\tEsc"_s, this, &QDialog::reject);
    connect(grid(), &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { popup_->popup(grid()->viewport()->mapToGlobal(pos)); });
    chooseAction_->setVisible(false);
    try {
        // A failed read shows the kMsgBankRead prefix followed by the database message, and the
        // form still opens, without rows.
        setQuery(catalog::bankListSql(), {},
                 {{u"id"_s, u"Id"_s, 50},
                  {u"bkod"_s, u"Kod (skrót)"_s, 110},
                  {u"bnazwa"_s, u"Nazwa"_s, 260},
                  {u"bkonto"_s, u"Konto"_s, 0}});
    } catch (const store::DbError& e) {
        ui::error(this, QString::fromUtf8(catalog::kMsgBankRead) + e.message());
    }
    resize(820, 420);
    grid()->setFocus();
}

TfBankiLista* TfBankiLista::openChooser(QWidget* caller, std::function<void(const catalog::Bank&)> onChosen) {
    auto* list = new TfBankiLista(caller);
    // Builds the Bank from the chosen record's id, bkod, bnazwa and bkonto columns, so the
    // chooser's query must keep those four column names.
    ui::openChooser(list, 0, [cb = std::move(onChosen)](const QSqlRecord& r) {
        cb(catalog::Bank{r.value(u"id"_s).toLongLong(), r.value(u"bkod"_s).toString(),
                         r.value(u"bnazwa"_s).toString(), r.value(u"bkonto"_s).toString()});
        return true;
    });
    return list;
}

// Keeps the popup's Wybierz entry in step with whether the list is currently a chooser.
void TfBankiLista::chooserChanged() { chooseAction_->setVisible(isChooser()); }

void TfBankiLista::reload() {
    try {
        refresh();
    } catch (const store::DbError& e) {
        ui::error(this, QString::fromUtf8(catalog::kMsgBankRead) + e.message());
    }
}

// Id 0 opens the editor on a default Bank, that is, a new account.
void TfBankiLista::onAdd() { edit(0); }
void TfBankiLista::onChange() { edit(current(u"id"_s).toLongLong()); }

// A refusal from deleteBank, such as an account still in use, is shown through showRefusal. A
// database error is shown as a plain error.
void TfBankiLista::onDelete(const QSqlRecord& rec) {
    try {
        catalog::deleteBank(rec.value(u"id"_s).toLongLong());
    } catch (const store::Refusal& r) {
        ui::showRefusal(this, r);
    } catch (const store::DbError& e) {
        ui::error(this, e.message());
    }
}

bool TfBankiLista::confirmDelete() {
    // Reads the row only to name it in the question; if it is gone, the question carries an empty
    // label.
    const std::optional<catalog::Bank> b = catalog::readBank(current(u"id"_s).toLongLong());
    return ui::question(this,
                        store::deletionQuestion(QString::fromUtf8(catalog::kMsgUsunBank), b ? catalog::bankLabel(*b) : QString()),
                        QString::fromUtf8(catalog::kTitleUsunBank));
}

// An existing account is read again before editing, so the editor shows the stored row rather than
// the grid's copy. A row deleted meanwhile refreshes the list and opens no editor.
void TfBankiLista::edit(qint64 id) {
    catalog::Bank b;
    if (id != 0) {
        try {
            const std::optional<catalog::Bank> found = catalog::readBank(id);
            if (!found) {
                reload();  // changed meanwhile
                return;
            }
            b = *found;
        } catch (const store::DbError& e) {
            ui::error(this, e.message());
            return;
        }
    }
    auto* ed = new TfBankiDane(this, b);
    // editor_ is a QPointer, so openEditor() returns nullptr again once the editor is destroyed.
    editor_ = ed;
    // After a saved edit the list is reloaded and the cursor is put on the edited account's id.
    connect(ed, &QDialog::accepted, this, [this, ed] {
        reload();
        locate(u"id"_s, ed->bank().id);
    });
    ui::openModal(ed);
}
