// TForm66, "Zamówienia - menu wydruków": the two order printouts.
#include "orders/forms/order_printouts.h"

#include "print/forms/print_dialog.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

TForm66::TForm66(QWidget* parent, const orders::OrderPrintRequest& request)
    : ui::Form(parent, QStringLiteral("Zamówienia - menu wydruków")), request_(request) {
    setObjectName(QStringLiteral("TForm66"));
    auto* box = new QGroupBox(this);
    auto* v = new QVBoxLayout(box);
    detailed_ = new QRadioButton(QStringLiteral("Szczegółowo (z podziałem na trasy i kursy dostaw)"), box);
    detailed_->setObjectName(QStringLiteral("szczegolowo"));
    summary_ = new QRadioButton(QStringLiteral("Sumarycznie"), box);
    summary_->setObjectName(QStringLiteral("sumarycznie"));
    detailed_->setChecked(true);
    v->addWidget(detailed_);
    v->addWidget(summary_);
    body()->addWidget(box);
    accepted_ = new QCheckBox(QStringLiteral("Uwzględniaj tylko zamówienia zaakceptowane"), this);
    accepted_->setObjectName(QStringLiteral("zaakceptowane"));
    body()->addWidget(accepted_);
    keyBar()->addStretch();
    addKeyButton(QStringLiteral("F2 - Drukuj"), QKeySequence(Qt::Key_F2), [this] { drukuj(); });
    addKeyButton(QStringLiteral("Esc - Powrót"), QKeySequence(Qt::Key_Escape), [this] { reject(); });
    detailed_->setFocus();
}

int TForm66::kind() const { return detailed_->isChecked() ? orders::kKindOrdersDetailed : orders::kKindOrdersSummary; }

orders::OrderPrintRequest TForm66::request() const {
    orders::OrderPrintRequest r = request_;
    r.onlyAccepted = accepted_->isChecked();
    return r;
}

void TForm66::drukuj() {
    TForma91::open(this, kind(), orders::ordersProducer(detailed_->isChecked(), request()));
}
