// TfWyborPodmiotu, "Wybór podmiotu": choosing another registered company, whose database of the
// current accounting year another form reads from.
#include "shell/forms/company_chooser.h"

#include "shell/companies.h"
#include "ui/messages.h"

#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

// The menu entries Wybierz and Anuluj, a double-click on a row, and the Zatwierdź button all lead
// to a click on zatwierdz_ or to reject. onZatwierdz is therefore the only way the dialog is
// accepted.
TfWyborPodmiotu::TfWyborPodmiotu(QWidget* parent) : ui::Form(parent, u"Wybór podmiotu"_s) {
    setObjectName(u"TfWyborPodmiotu"_s);
    menu_ = new QMenuBar(this);
    QAction* wybierzAction = menu_->addAction(u"Wybierz"_s);
    QAction* anulujAction = menu_->addAction(u"Anuluj"_s);
    layout()->setMenuBar(menu_);

    auto* label = new QLabel(u"Wybierz podmiot"_s, this);
    lista_ = new QListWidget(this);
    lista_->setObjectName(u"podmioty"_s);
    label->setBuddy(lista_);
    body()->addWidget(label);
    body()->addWidget(lista_, 1);

    keyBar()->addStretch();
    zatwierdz_ = addKeyButton(u"Zatwierdź"_s, {}, [this] { onZatwierdz(); });
    zatwierdz_->setDefault(true);
    addKeyButton(u"Anuluj"_s, {}, [this] { reject(); });
    connect(wybierzAction, &QAction::triggered, zatwierdz_, &QPushButton::click);
    connect(anulujAction, &QAction::triggered, this, &QDialog::reject);
    connect(lista_, &QListWidget::itemDoubleClicked, zatwierdz_, &QPushButton::click);

    ui::guarded(this, [this] { lista_->addItems(shell::podmiotyDoWyboru()); });
    // The first company is preselected so Enter accepts it at once. With an empty list nothing is
    // selected, and Zatwierdź then warns.
    if (lista_->count() > 0) lista_->setCurrentRow(0);
    lista_->setFocus();
    resize(360, 320);
}

QString TfWyborPodmiotu::wybierz(QWidget* parent) {
    TfWyborPodmiotu f(parent);
    f.setWindowModality(Qt::WindowModal);
    // The dialog lives on the stack, so wynik() is read before it is destroyed.
    return f.exec() == QDialog::Accepted ? f.wynik() : QString();
}

void TfWyborPodmiotu::onZatwierdz() {
    QListWidgetItem* item = lista_->currentItem();
    // A current item that is not selected counts as no choice, just like an empty list.
    if (!item || !item->isSelected()) {
        ui::warning(this, shell::kWybierzPodmiotMessage);
        return;
    }
    // The result is the company's directory for the current year, not its short name.
    wynik_ = shell::katalogPodmiotu(item->text());
    accept();
}
