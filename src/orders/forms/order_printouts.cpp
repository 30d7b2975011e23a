// TForm66, "Zamówienia - menu wydruków": the two order printouts.
#include "orders/forms/order_printouts.h"

#include "print/forms/print_dialog.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

// Detailed is the default choice, so kind() and drukuj() give the detailed printout unless the
// summary button is picked.
TForm66::TForm66(QWidget* parent, const orders::OrderPrintRequest& request)
    : ui::Form(parent, u"Zamówienia - menu wydruków"_s), request_(request) {
    setObjectName(u"TForm66"_s);
    auto* box = new QGroupBox(this);
    auto* v = new QVBoxLayout(box);
    detailed_ = new QRadioButton(u"Szczegółowo (z podziałem na trasy i kursy dostaw)"_s, box);
    detailed_->setObjectName(u"szczegolowo"_s);
    summary_ = new QRadioButton(u"Sumarycznie"_s, box);
    summary_->setObjectName(u"sumarycznie"_s);
    detailed_->setChecked(true);
    v->addWidget(detailed_);
    v->addWidget(summary_);
    body()->addWidget(box);
    accepted_ = new QCheckBox(u"Uwzględniaj tylko zamówienia zaakceptowane"_s, this);
    accepted_->setObjectName(u"zaakceptowane"_s);
    body()->addWidget(accepted_);
    keyBar()->addStretch();
    addKeyButton(u"F2 - Drukuj"_s, QKeySequence(Qt::Key_F2), [this] { drukuj(); });
    addKeyButton(u"Esc - Powrót"_s, QKeySequence(Qt::Key_Escape), [this] { reject(); });
    detailed_->setFocus();
}

int TForm66::kind() const { return detailed_->isChecked() ? orders::kKindOrdersDetailed : orders::kKindOrdersSummary; }

orders::OrderPrintRequest TForm66::request() const {
    // The request the screen passed in is copied and only onlyAccepted is overlaid from the check
    // box, so request_ itself never changes and each call reads the box as it stands at that
    // moment.
    orders::OrderPrintRequest r = request_;
    r.onlyAccepted = accepted_->isChecked();
    return r;
}

void TForm66::drukuj() {
    // The radio choice is read twice, once for the printout kind the print dialog gets and once
    // for the producer, so both agree on detailed or summary.
    TForma91::open(this, kind(), orders::ordersProducer(detailed_->isChecked(), request()));
}
