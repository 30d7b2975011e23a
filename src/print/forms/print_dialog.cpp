// TForma91, "Wydruk": the print dialog of the text printouts.
#include "print/forms/print_dialog.h"

#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TForma91::TForma91(int kind, print::Producer producer, QWidget* parent)
    : ui::Form(parent, u"Wydruk"_s), kind_(kind), producer_(std::move(producer)),
      schemes_(print::readSchemes()) {
    auto* caption = new QLabel(u"Wybierz schemat wydruku:"_s, this);
    list_ = new QListWidget(this);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The schemes are read once, at construction, and list row i stands for schemes_[i], which
    // chosen() relies on.
    for (const print::Scheme& s : schemes_) list_->addItem(s.nazwa);
    caption->setBuddy(list_);
    portCaption_ = new QLabel(u"Wydruk do portu:"_s, this);
    port_ = new QLabel(this);
    auto* portRow = new QHBoxLayout;
    portRow->addWidget(portCaption_);
    portRow->addWidget(port_, 1);
    body()->addWidget(caption);
    body()->addWidget(list_, 1);
    body()->addLayout(portRow);

    drukuj_ = addKeyButton(u"F2 - Drukuj"_s, QKeySequence(Qt::Key_F2), [this] { drukuj(); });
    QPushButton* back = addKeyButton(u"Esc - Powrót"_s, QKeySequence(Qt::Key_Escape), [this] { reject(); });

    menu_ = new QMenuBar(this);
    QMenu* m = menu_->addMenu(u"Menu"_s);
    QAction* printAction = m->addAction(u"Drukuj"_s);
    QAction* powrot = m->addAction(u"Powrót"_s);
    // The menu items click the buttons, so both ways of printing or going back run the same
    // handlers.
    connect(printAction, &QAction::triggered, drukuj_, &QPushButton::click);
    connect(powrot, &QAction::triggered, back, &QPushButton::click);
    layout()->setMenuBar(menu_);

    // Each change of row refreshes the port line and enables printing only while a scheme is
    // chosen.
    connect(list_, &QListWidget::currentRowChanged, this, [this, printAction] {
        showPort();
        drukuj_->setEnabled(chosen() != nullptr);
        printAction->setEnabled(chosen() != nullptr);
    });
    // Selecting row 0 fires the handler above. The explicit calls after it still matter when there
    // are no schemes: they leave F2 and the Drukuj item disabled.
    if (!schemes_.empty()) list_->setCurrentRow(0);
    showPort();
    drukuj_->setEnabled(chosen() != nullptr);
    printAction->setEnabled(chosen() != nullptr);
    list_->setFocus();
    resize(360, 280);
}

TForma91* TForma91::open(QWidget* opener, int kind, print::Producer producer) {
    auto* f = new TForma91(kind, std::move(producer), opener);
    ui::openModal(f);
    return f;
}

const print::Scheme* TForma91::chosen() const {
    const int row = list_->currentRow();
    // Guards both the -1 row of an empty list and any row beyond the schemes read at construction.
    if (row < 0 || row >= static_cast<int>(schemes_.size())) return nullptr;
    return &schemes_[std::size_t(row)];
}

void TForma91::showPort() {
    const print::Scheme* s = chosen();
    // The screen has no port: "Wydruk do portu: ()" would read as a printer without one.
    const bool screen = s && s->isScreen();
    portCaption_->setText(screen ? u"Wydruk na ekran"_s : u"Wydruk do portu:"_s);
    // Without a chosen scheme the port reads "()".
    port_->setText(screen ? QString() : u"("_s + (s ? s->lpt : QString()) + u")"_s);
}

void TForma91::drukuj() {
    const print::Scheme* s = chosen();
    if (!s) return;
    // The dialog closes only after Drukuj returns. Without a scheme nothing runs and the dialog
    // stays open.
    print::Drukuj(*s, kind_, producer_);
    accept();
}
