// TForm81, "Kopiowanie zamówień": copying the order set in use over another order set.
#include "orders/forms/order_copy.h"

#include "ui/messages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>

using namespace Qt::StringLiterals;

TForm81::TForm81(QWidget* parent, const orders::OrderSet& source)
    : ui::Form(parent, u"Kopiowanie zamówień"_s), set_(source) {
    setObjectName(u"TForm81"_s);
    source_ = new QLabel(set_.label, this);
    source_->setObjectName(u"zrodlo"_s);
    QFont bold = source_->font();
    bold.setBold(true);
    source_->setFont(bold);
    target_ = new QComboBox(this);
    target_->setObjectName(u"cel"_s);
    // The label of each set is shown and its table is kept as the item data; kopiuj looks the
    // target set up by that table.
    for (const orders::OrderSet& s : orders::orderSets()) target_->addItem(s.label, s.table);
    // The first set is preselected even when it is the source; the same-set test in kopiuj refuses
    // that case.
    target_->setCurrentIndex(0);
    accept_ = new QCheckBox(u"Podczas kopiowania - zaznacz zamówienia jako \"zaakceptowane\""_s, this);
    accept_->setObjectName(u"akceptuj"_s);
    accept_->setChecked(false);
    auto* form = new QFormLayout;
    form->addRow(u"Zamówienia źródłowe:"_s, source_);
    form->addRow(u"Zamówienia docelowe:"_s, target_);
    form->addRow(accept_);
    body()->addLayout(form);
    keyBar()->addStretch();
    copy_ = addKeyButton(u"F6 - Kopiuj"_s, QKeySequence(Qt::Key_F6), [this] { kopiuj(); });
    addKeyButton(u"Esc - Powrót"_s, QKeySequence(Qt::Key_Escape), [this] { reject(); });
    target_->setFocus();
}

void TForm81::kopiuj() {
    // A table that no longer names an order set does nothing.
    const auto target = orders::orderSetOfTable(target_->currentData().toString());
    if (!target) return;
    // Source and target are compared by their labels.
    if (orders::sameOrderSet(set_.label, target->label)) {
        ui::warning(this, QString::fromUtf8(orders::kMsgTakieSame));
        return;
    }
    try {
        // The checkbox makes the copied orders count as accepted.
        orders::copyOrderSet(set_, *target, accept_->isChecked());
    } catch (const store::DbError& e) {
        // The copy runs in one transaction: the target is left as it was.
        ui::error(this, QString::fromUtf8(orders::kMsgNieSkopiowane) + u"\n\n"_s + e.message());
        return;
    }
    ui::info(this, QString::fromUtf8(orders::kMsgSkopiowane));
    // The form closes only after a successful copy. After a failure it stays open, so another
    // target can be chosen.
    accept();
}
