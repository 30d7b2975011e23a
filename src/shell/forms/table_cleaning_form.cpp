// TForm48, "Czyszczenie zbiorów": tick groups of tables and empty them.
#include "shell/forms/table_cleaning_form.h"

#include "store/errors.h"
#include "ui/messages.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TForm48::TForm48(QWidget* parent) : QDialog(parent) {
    setObjectName(u"TForm48"_s);
    setWindowTitle(u"Czyszczenie zbiorów"_s);
    setWindowModality(Qt::WindowModal);
    auto* top = new QVBoxLayout(this);
    auto* columns = new QHBoxLayout;
    std::vector<QVBoxLayout*> groupLayouts;
    auto* left = new QVBoxLayout;
    auto* right = new QVBoxLayout;
    for (int g = 0; g < shell::cleaningGroups().size(); ++g) {
        auto* box = new QGroupBox(shell::cleaningGroups().at(g), this);
        auto* lay = new QVBoxLayout(box);
        groupLayouts.push_back(lay);
        (g == 0 || g == 2 ? left : right)->addWidget(box);
    }
    for (const shell::CleaningBoxInfo& info : shell::cleaningBoxes()) {
        auto* cb = new QCheckBox(info.caption, this);
        // info.group indexes the group layouts built above, so it must be below the number of
        // cleaning groups.
        groupLayouts[static_cast<size_t>(info.group)]->addWidget(cb);
        boxes_[info.box] = cb;
    }
    // The stretches keep the group boxes at the top of each column.
    left->addStretch();
    right->addStretch();
    columns->addLayout(left);
    columns->addLayout(right);
    top->addLayout(columns);
    auto* buttons = new QHBoxLayout;
    usun_ = new QPushButton(u"&Usuń"_s, this);
    auto* powrot = new QPushButton(u"&Powrót"_s, this);
    buttons->addStretch();
    buttons->addWidget(usun_);
    buttons->addWidget(powrot);
    top->addLayout(buttons);
    connect(usun_, &QPushButton::clicked, this, &TForm48::onUsun);
    connect(powrot, &QPushButton::clicked, this, &QDialog::reject);
}

void TForm48::onUsun() {
    std::vector<shell::CleaningBox> ticked;
    // The ticked boxes are gathered in the iteration order of boxes_. With nothing ticked, an
    // empty list is still passed on.
    for (const auto& [b, cb] : boxes_)
        if (cb->isChecked()) ticked.push_back(b);
    try {
        shell::CzyscZbiory(ticked);
    } catch (const store::DbError& e) {
        // On a database error, the error is shown and the dialog stays open with its ticks; it
        // closes as accepted only after the cleaning succeeds.
        ui::showException(this, e);
        return;
    }
    accept();
}
