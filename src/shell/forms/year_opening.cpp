// TForma97, "Otwarcie roku poprzedniego": switches to another accounting year of the company.
#include "shell/forms/year_opening.h"

#include "base/run_state.h"
#include "shell/years.h"
#include "ui/messages.h"

#include <QFont>
#include <QFormLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
QLabel* bold(const QString& text, QWidget* parent, qreal scale = 1.0) {
    auto* l = new QLabel(text, parent);
    QFont f = l->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * scale);
    l->setFont(f);
    return l;
}
}  // namespace

TForma97::TForma97(QWidget* parent) : ui::Form(parent, QStringLiteral("Otwarcie roku poprzedniego")) {
    setObjectName(QStringLiteral("TForma97"));
    const base::RunState& s = base::run();
    auto* uwaga = bold(QStringLiteral("U W A G A  !!!"), this, 1.5);
    uwaga->setAlignment(Qt::AlignCenter);
    uwaga->setStyleSheet(QStringLiteral("color: #b00000;"));
    body()->addWidget(uwaga);
    body()->addWidget(new QLabel(QStringLiteral("obecnie pracujesz w:"), this));
    auto* fields = new QFormLayout;
    auto* firma = bold(s.firma, this);
    firma->setObjectName(QStringLiteral("firma"));
    auto* rok = bold(QString::number(s.rok), this);
    rok->setObjectName(QStringLiteral("rok"));
    fields->addRow(QStringLiteral("firmie:"), firma);
    fields->addRow(QStringLiteral("roku:"), rok);
    body()->addLayout(fields);
    body()->addSpacing(8);
    auto* label = new QLabel(QStringLiteral("Wybierz rok do otwarcia:"), this);
    lata_ = new QListWidget(this);
    lata_->setObjectName(QStringLiteral("lata"));
    label->setBuddy(lata_);
    body()->addWidget(label);
    body()->addWidget(lata_, 1);
    ui::guarded(this, [&] { lata_->addItems(shell::rokiFirmy(s.firma)); });
    if (lata_->count() > 0) lata_->setCurrentRow(0);
    connect(lata_, &QListWidget::itemDoubleClicked, this, [this] { otworz_->click(); });

    keyBar()->addStretch();
    otworz_ = addKeyButton(QStringLiteral("&Otwórz rok"), {}, [this] { onOtworz(); });
    addKeyButton(QStringLiteral("&Powrót"), {}, [this] { reject(); });
    resize(400, 380);
    lata_->setFocus();
}

void TForma97::onOtworz() {
    QListWidgetItem* item = lata_->currentItem();
    if (!item || item->text().trimmed().isEmpty()) return;
    const shell::OtwarcieRoku wynik = shell::OtworzRok(item->text());
    if (wynik != shell::OtwarcieRoku::Otwarty) {
        ui::warning(this, shell::komunikat(wynik));
        return;
    }
    ui::info(this, shell::komunikat(wynik));
    accept();
}
