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

using namespace Qt::StringLiterals;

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

// Shows the current company and year, and lists the company's years from shell::rokiFirmy so one
// can be picked.
TForma97::TForma97(QWidget* parent) : ui::Form(parent, u"Otwarcie roku poprzedniego"_s) {
    setObjectName(u"TForma97"_s);
    const base::RunState& s = base::run();
    auto* uwaga = bold(u"U W A G A  !!!"_s, this, 1.5);
    uwaga->setAlignment(Qt::AlignCenter);
    uwaga->setStyleSheet(u"color: #b00000;"_s);
    body()->addWidget(uwaga);
    body()->addWidget(new QLabel(u"obecnie pracujesz w:"_s, this));
    auto* fields = new QFormLayout;
    auto* firma = bold(s.firma, this);
    firma->setObjectName(u"firma"_s);
    auto* rok = bold(QString::number(s.rok), this);
    rok->setObjectName(u"rok"_s);
    fields->addRow(u"firmie:"_s, firma);
    fields->addRow(u"roku:"_s, rok);
    body()->addLayout(fields);
    body()->addSpacing(8);
    auto* label = new QLabel(u"Wybierz rok do otwarcia:"_s, this);
    lata_ = new QListWidget(this);
    lata_->setObjectName(u"lata"_s);
    label->setBuddy(lata_);
    body()->addWidget(label);
    body()->addWidget(lata_, 1);
    // When reading the years fails, guarded reports it and the list stays empty. No row is then
    // selected, and Otwórz rok does nothing.
    ui::guarded(this, [&] { lata_->addItems(shell::rokiFirmy(s.firma)); });
    if (lata_->count() > 0) lata_->setCurrentRow(0);
    // otworz_ is read when the double click happens. It has been assigned by then, even though the
    // connection is made before the button exists.
    connect(lata_, &QListWidget::itemDoubleClicked, this, [this] { otworz_->click(); });

    keyBar()->addStretch();
    otworz_ = addKeyButton(u"&Otwórz rok"_s, {}, [this] { onOtworz(); });
    addKeyButton(u"&Powrót"_s, {}, [this] { reject(); });
    resize(400, 380);
    lata_->setFocus();
}

// Ignores a missing or blank selection. OtworzRok is given the chosen year's text. Any result
// other than Otwarty is shown as a warning and the form stays open. Otwarty shows its message and
// accepts.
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
