#include "production/forms/summary_forms.h"

#include "base/run_state.h"
#include "print/forms/print_dialog.h"
#include "ui/messages.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace production {

TfSumaryczneRozliczenieProdukcji::TfSumaryczneRozliczenieProdukcji(QWidget* parent, bool mass)
    : ui::Form(parent, mass ? u"Rozliczenie produkcji wg masy wyrobu"_s : u"Sumaryczne rozliczenie produkcji"_s),
      mass_(mass) {
    setObjectName(mass ? u"TfSumRozliczenieProdukcjiMasa"_s : u"TfSumaryczneRozliczenieProdukcji"_s);
    const QDate day = base::workingDate();
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(u"Podaj okres produkcji:"_s, this));
    row->addWidget(new QLabel(u"od:"_s, this));
    od_ = new QDateEdit(QDate(day.year(), day.month(), 1), this);
    do_ = new QDateEdit(day, this);
    for (QDateEdit* e : {od_, do_}) {
        e->setDisplayFormat(u"dd-MM-yyyy"_s);
        e->setCalendarPopup(true);
    }
    row->addWidget(od_);
    row->addWidget(new QLabel(u"do:"_s, this));
    row->addWidget(do_);
    row->addStretch();
    body()->addLayout(row);
    if (!mass) {
        products_ = new QRadioButton(u"Drukuj wg wyprodukowanych wyrobów"_s, this);
        materials_ = new QRadioButton(u"Drukuj wg zużytego surowca"_s, this);
        products_->setChecked(true);
        body()->addWidget(products_);
        body()->addWidget(materials_);
    }
    addKeyButton(u"F2 - Drukuj"_s, QKeySequence(Qt::Key_F2), [this] { drukuj(); });
    addKeyButton(u"Esc - Powrót"_s, QKeySequence(Qt::Key_Escape), [this] { reject(); });
}

Summary TfSumaryczneRozliczenieProdukcji::chosen() const {
    if (mass_) return Summary::Mass;
    return materials_->isChecked() ? Summary::Materials : Summary::Products;
}

void TfSumaryczneRozliczenieProdukcji::drukuj() {
    if (od_->date() > do_->date()) {
        ui::warning(this, u"Data początkowa okresu nie może być późniejsza niż data końcowa !!!"_s);
        return;
    }
    const Summary s = chosen();
    TForma91::open(this, summaryKind(s), summaryProducer(s, od_->date(), do_->date(), base::workingDate()));
}

}  // namespace production
