// TfBankiLista, "Banki [Lista]": the bakery's bank accounts and their chooser.
#include "catalog/forms/bank_list.h"

#include "catalog/forms/bank_editor.h"
#include "catalog/forms/doubts.h"
#include "ui/messages.h"

#include <QMenu>
#include <QPushButton>
#include <QTableView>

TfBankiLista::TfBankiLista(QWidget* parent) : ui::ListForm(parent, QStringLiteral("Banki [Lista]")) {
    setObjectName(QStringLiteral("TfBankiLista"));
    offerActions(true, true, true);
    grid()->setContextMenuPolicy(Qt::CustomContextMenu);
    popup_ = new QMenu(this);
    popup_->addAction(QStringLiteral("Dodaj\tF4"), addButton(), &QPushButton::click);
    popup_->addAction(QStringLiteral("Zmień\tF5"), changeButton(), [this] {
        if (changeButton()->isEnabled()) changeButton()->click();
    });
    popup_->addAction(QStringLiteral("Usuń\tF9"), deleteButton(), [this] {
        if (deleteButton()->isEnabled()) deleteButton()->click();
    });
    chooseAction_ = popup_->addAction(QStringLiteral("Wybierz\tF10"), chooseButton(), [this] {
        if (chooseButton()->isEnabled() && chooseButton()->isVisible()) chooseButton()->click();
    });
    popup_->addAction(QStringLiteral("Powrót\tEsc"), this, &QDialog::reject);
    connect(grid(), &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { popup_->popup(grid()->viewport()->mapToGlobal(pos)); });
    chooseAction_->setVisible(false);
    try {
        setQuery(catalog::bankListSql(), {},
                 {{QStringLiteral("id"), QStringLiteral("Id"), 50},
                  {QStringLiteral("bkod"), QStringLiteral("Kod (skrót)"), 110},
                  {QStringLiteral("bnazwa"), QStringLiteral("Nazwa"), 260},
                  {QStringLiteral("bkonto"), QStringLiteral("Konto"), 0}});
    } catch (const store::DbError& e) {
        ui::error(this, QString::fromUtf8(catalog::kMsgBankRead) + e.message());
    }
    resize(820, 420);
    grid()->setFocus();
}

TfBankiLista* TfBankiLista::openChooser(QWidget* caller, std::function<void(const catalog::Bank&)> onChosen) {
    auto* list = new TfBankiLista(caller);
    ui::openChooser(list, 0, [cb = std::move(onChosen)](const QSqlRecord& r) {
        cb(catalog::Bank{r.value(QStringLiteral("id")).toLongLong(), r.value(QStringLiteral("bkod")).toString(),
                         r.value(QStringLiteral("bnazwa")).toString(), r.value(QStringLiteral("bkonto")).toString()});
        return true;
    });
    return list;
}

void TfBankiLista::chooserChanged() { chooseAction_->setVisible(isChooser()); }

void TfBankiLista::reload() {
    try {
        refresh();
    } catch (const store::DbError& e) {
        ui::error(this, QString::fromUtf8(catalog::kMsgBankRead) + e.message());
    }
}

void TfBankiLista::onAdd() { edit(0); }
void TfBankiLista::onChange() { edit(current(QStringLiteral("id")).toLongLong()); }

void TfBankiLista::onDelete(const QSqlRecord& rec) {
    try {
        catalog::deleteBank(rec.value(QStringLiteral("id")).toLongLong());
    } catch (const store::Refusal& r) {
        ui::showRefusal(this, r);
    } catch (const store::DbError& e) {
        ui::error(this, e.message());
    }
}

bool TfBankiLista::confirmDelete() {
    const std::optional<catalog::Bank> b = catalog::readBank(current(QStringLiteral("id")).toLongLong());
    return ui::question(this,
                        store::deletionQuestion(QString::fromUtf8(catalog::kMsgUsunBank), b ? catalog::bankLabel(*b) : QString()),
                        QString::fromUtf8(catalog::kTitleUsunBank));
}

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
    editor_ = ed;
    connect(ed, &QDialog::accepted, this, [this, ed] {
        reload();
        locate(QStringLiteral("id"), ed->bank().id);
    });
    ui::openModal(ed);
}
