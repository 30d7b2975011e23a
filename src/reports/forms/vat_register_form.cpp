/*
 * The VAT register parameter dialog, in either sales or purchase mode. The mode decides the
 * heading, the labels of the three radio choices and which extra control exists: in sales mode a
 * series checkbox and combo, in purchase mode a purchase-kind combo. request() turns the widget
 * state into a RegisterRequest. F2 builds a producer from that request and opens TForma91 with the
 * register kind for the mode.
 */
#include "reports/forms/vat_register_form.h"

#include "base/run_state.h"
#include "print/forms/print_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>

using namespace Qt::StringLiterals;

namespace reports {

TForm32::TForm32(RegisterMode mode, QWidget* parent)
    : ui::Form(parent, mode == RegisterMode::Sales ? u"Zestawienie dokumentu FaVAT - Sprzedaż:"_s
                                                   : u"Zestawienie dokumentu FaVAT - Zakup:"_s),
      mode_(mode) {
    setObjectName(u"TForm32"_s);
    const bool sales = mode == RegisterMode::Sales;
    auto* heading = new QLabel(sales ? u"SPRZEDAŻ"_s : u"ZAKUP"_s, this);
    QFont f = heading->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 4);
    heading->setFont(f);
    body()->addWidget(heading);

    auto* period = new QGroupBox(u"Za okres:"_s, this);
    auto* pl = new QHBoxLayout(period);
    const QDate today = base::workingDate();
    // The default period runs from thirty days before the working date up to that date.
    od_ = new QDateEdit(today.addDays(-30), period);
    do_ = new QDateEdit(today, period);
    od_->setObjectName(u"od"_s);
    do_->setObjectName(u"do"_s);
    for (QDateEdit* d : {od_, do_}) {
        d->setDisplayFormat(u"dd-MM-yyyy"_s);
        d->setCalendarPopup(true);
    }
    pl->addWidget(new QLabel(u"Od:"_s, period));
    pl->addWidget(od_);
    pl->addWidget(new QLabel(u"Do:"_s, period));
    pl->addWidget(do_);
    pl->addStretch();
    body()->addWidget(period);

    auto* kinds = new QGroupBox(this);
    auto* kl = new QHBoxLayout(kinds);
    // Each mode has exactly three labels, matching the fixed loop of three and the choices_ array.
    const QStringList labels = sales ? QStringList{u"tylko FaVAT"_s, u"tylko FaVAT-KOR"_s, u"FaVAT+FaVAT-KOR"_s}
                                     : QStringList{u"tylko FaVAT"_s, u"tylko PZ"_s, u"FaVAT+PZ"_s};
    for (int i = 0; i < 3; ++i) {
        choices_[i] = new QRadioButton(labels[i], kinds);
        // The object names run from wybor1 to wybor3, matching the 1-based choice(i) accessor.
        choices_[i]->setObjectName(u"wybor%1"_s.arg(i + 1));
        kl->addWidget(choices_[i]);
    }
    choices_[0]->setChecked(true);
    body()->addWidget(kinds);

    onlyTotals_ = new QCheckBox(u"Drukuj tylko salda"_s, this);
    onlyTotals_->setObjectName(u"salda"_s);
    descending_ = new QCheckBox(u"Sortowanie malejące"_s, this);
    descending_->setObjectName(u"malejaco"_s);
    body()->addWidget(onlyTotals_);
    body()->addWidget(descending_);

    // Only one of the two branches runs. In sales mode kind_ stays nullptr; in purchase mode
    // bySeries_ and series_ stay nullptr. request() tests these pointers to tell the modes apart.
    if (sales) {
        auto* sl = new QHBoxLayout;
        bySeries_ = new QCheckBox(u"Wydruk tylko dla separatora FA:"_s, this);
        bySeries_->setObjectName(u"separatorFA"_s);
        bySeries_->setChecked(true);
        series_ = new QComboBox(this);
        series_->setObjectName(u"separator"_s);
        // The first series is preselected. With an empty series list the combo has no current
        // item, and request() copies an empty series.
        series_->addItems(invoiceSeries());
        series_->setCurrentIndex(0);
        // Unchecking the box only hides the combo. request() still copies the hidden combo's text,
        // with bySeries false.
        connect(bySeries_, &QCheckBox::toggled, series_, &QWidget::setVisible);
        sl->addWidget(bySeries_);
        sl->addWidget(series_);
        sl->addStretch();
        body()->addLayout(sl);
    } else {
        auto* tl = new QHBoxLayout;
        tl->addWidget(new QLabel(u"Typ dokumentu:"_s, this));
        kind_ = new QComboBox(this);
        kind_->setObjectName(u"typ_dok"_s);
        // Each purchase kind keeps its code as item data, which request() reads back; the last
        // entry is preselected.
        for (const auto& [label, code] : purchaseKinds()) kind_->addItem(label, code);
        kind_->setCurrentIndex(kind_->count() - 1);
        tl->addWidget(kind_);
        tl->addStretch();
        body()->addLayout(tl);
    }

    // request() runs inside the lambda, so the register reflects the widgets at the moment F2 is
    // pressed.
    auto print = [this] { TForma91::open(this, mode_ == RegisterMode::Sales ? kSalesRegisterKind : kPurchaseRegisterKind,
                                         registerProducer(request())); };
    QPushButton* drukuj = addKeyButton(u"F2 - Drukuj"_s, QKeySequence(Qt::Key_F2), print);
    keyBar()->addStretch();
    QPushButton* back = addKeyButton(u"Esc - Powrót"_s, QKeySequence(Qt::Key_Escape), [this] { reject(); });
    auto* menu = new QMenuBar(this);
    QMenu* m = menu->addMenu(u"Menu"_s);
    m->addAction(u"Drukuj"_s, drukuj, &QPushButton::click);
    m->addAction(u"Powrót"_s, back, &QPushButton::click);
    layout()->setMenuBar(menu);
}

RegisterRequest TForm32::request() const {
    RegisterRequest r;
    r.mode = mode_;
    r.od = od_->date();
    r.do_ = do_->date();
    // The third radio button maps to 3, the second to 2, and the first (the default) to 1.
    r.choice = choices_[1]->isChecked() ? 2 : choices_[2]->isChecked() ? 3 : 1;
    r.onlyTotals = onlyTotals_->isChecked();
    r.descending = descending_->isChecked();
    // Only sales mode has the series controls; in purchase mode the request's series fields keep
    // their defaults.
    if (bySeries_) {
        r.bySeries = bySeries_->isChecked();
        r.series = series_->currentText();
    }
    // Purchase mode sends the code stored as item data for the chosen kind, not the position of
    // that kind in the list.
    if (kind_) r.purchaseKind = kind_->currentData().toInt();
    return r;
}

}  // namespace reports
