// TForm81, "Kopiowanie zamówień": copying the order set in use over another order set.
#include "orders/forms/order_copy.h"

#include "ui/messages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>

TForm81::TForm81(QWidget* parent, const orders::OrderSet& source)
    : ui::Form(parent, QStringLiteral("Kopiowanie zamówień")), set_(source) {
    setObjectName(QStringLiteral("TForm81"));
    source_ = new QLabel(set_.label, this);
    source_->setObjectName(QStringLiteral("zrodlo"));
    QFont bold = source_->font();
    bold.setBold(true);
    source_->setFont(bold);
    target_ = new QComboBox(this);
    target_->setObjectName(QStringLiteral("cel"));
    for (const orders::OrderSet& s : orders::orderSets()) target_->addItem(s.label, s.table);
    target_->setCurrentIndex(0);
    accept_ = new QCheckBox(QStringLiteral("Podczas kopiowania - zaznacz zamówienia jako \"zaakceptowane\""), this);
    accept_->setObjectName(QStringLiteral("akceptuj"));
    accept_->setChecked(false);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Zamówienia źródłowe:"), source_);
    form->addRow(QStringLiteral("Zamówienia docelowe:"), target_);
    form->addRow(accept_);
    body()->addLayout(form);
    keyBar()->addStretch();
    copy_ = addKeyButton(QStringLiteral("F6 - Kopiuj"), QKeySequence(Qt::Key_F6), [this] { kopiuj(); });
    addKeyButton(QStringLiteral("Esc - Powrót"), QKeySequence(Qt::Key_Escape), [this] { reject(); });
    target_->setFocus();
}

void TForm81::kopiuj() {
    const auto target = orders::orderSetOfTable(target_->currentData().toString());
    if (!target) return;
    if (orders::sameOrderSet(set_.label, target->label)) {
        ui::warning(this, QString::fromUtf8(orders::kMsgTakieSame));
        return;
    }
    try {
        orders::copyOrderSet(set_, *target, accept_->isChecked());
    } catch (const store::DbError& e) {
        // The copy runs in one transaction: the target is left as it was.
        ui::error(this, QString::fromUtf8(orders::kMsgNieSkopiowane) + QStringLiteral("\n\n") + e.message());
        return;
    }
    ui::info(this, QString::fromUtf8(orders::kMsgSkopiowane));
    accept();
}
