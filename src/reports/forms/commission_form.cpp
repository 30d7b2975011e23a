/*
 * Collects the inputs of a sales or commission report. These are a person taken from the lent
 * salesmen chooser, a date range and, in route-commission mode only, a route number. The person
 * fields are read-only and filled only by take(). F2 gathers them with request(), checks the
 * request and opens the print dialog with the mode's kind and producer.
 */
#include "reports/forms/commission_form.h"

#include "base/run_state.h"
#include "print/forms/print_dialog.h"
#include "ui/lent_forms.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlRecord>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace reports {

// The title follows the mode: one for Salesman, one shared by the two commission modes, and a
// third for the driver modes.
TForma104::TForma104(CommissionMode mode, QWidget* parent)
    : ui::Form(parent, mode == CommissionMode::Salesman ? u"Sprzedaż netto wg handlowca"_s
                       : mode == CommissionMode::DriverCommission || mode == CommissionMode::RouteCommission
                           ? u"Prowizja od sprzedaży"_s
                           : u"Sprzedaż wg kierowcy"_s),
      mode_(mode) {
    setObjectName(u"TForma104"_s);
    const bool salesman = mode == CommissionMode::Salesman;
    auto* who = new QGroupBox(salesman ? u"Wybierz handlowca:"_s : u"Wybierz kierowcę:"_s, this);
    auto* wl = new QHBoxLayout(who);
    auto* form = new QFormLayout;
    auto field = [&](const QString& caption, const QString& name) {
        auto* e = new QLineEdit(who);
        e->setObjectName(name);
        e->setReadOnly(true);
        form->addRow(caption, e);
        return e;
    };
    imie_ = field(u"Imię:"_s, u"imie"_s);
    nazwisko_ = field(u"Nazwisko:"_s, u"nazwisko"_s);
    pojazd_ = field(u"Pojazd:"_s, u"pojazd"_s);
    indeks_ = field(u"Indeks:"_s, u"indeks"_s);
    wl->addLayout(form, 1);
    auto* pick = new QToolButton(who);
    pick->setText(u"..."_s);
    pick->setToolTip(u"Wybierz kierowcę ze zbioru"_s);
    // The chooser button is enabled only when the salesmen chooser is lent at construction.
    // Without it the person fields stay empty, and request() gives person 0.
    pick->setEnabled(ui::isLent(QString::fromLatin1(ui::lent::kSalesmen)));
    connect(pick, &QToolButton::clicked, this, [this, salesman] {
        ui::openLentChooser(QString::fromLatin1(ui::lent::kSalesmen), this, salesman ? 12 : 2, [this](const QSqlRecord& r) {
            take(r);
            return true;
        });
    });
    wl->addWidget(pick, 0, Qt::AlignTop);
    body()->addWidget(who);

    auto* period = new QGroupBox(u"Wybierz okres zestawienia:"_s, this);
    auto* pl = new QHBoxLayout(period);
    // The default period runs from 30 days before the working date to that date. For example, a
    // working date of 31-03 gives 01-03 to 31-03.
    od_ = new QDateEdit(base::workingDate().addDays(-30), period);
    do_ = new QDateEdit(base::workingDate(), period);
    od_->setObjectName(u"od"_s);
    do_->setObjectName(u"do"_s);
    for (QDateEdit* d : {od_, do_}) {
        d->setDisplayFormat(u"dd-MM-yyyy"_s);
        d->setCalendarPopup(true);
    }
    pl->addWidget(new QLabel(u"Od:"_s, period));
    pl->addWidget(od_);
    pl->addWidget(do_);
    pl->addStretch();
    body()->addWidget(period);

    // In every other mode route_ stays null, so route() returns null there.
    if (mode == CommissionMode::RouteCommission) {
        auto* routeBox = new QGroupBox(u"Podaj numer trasy:"_s, this);
        auto* rl = new QHBoxLayout(routeBox);
        route_ = new QLineEdit(routeBox);
        route_->setObjectName(u"trasa"_s);
        route_->setMaximumWidth(80);
        rl->addWidget(route_);
        auto* list = new QPushButton(u"Lista"_s, routeBox);
        list->setEnabled(ui::isLent(QString::fromLatin1(ui::lent::kRoutes)));
        connect(list, &QPushButton::clicked, this, [this] {
            ui::openLentChooser(QString::fromLatin1(ui::lent::kRoutes), this, 6, [this](const QSqlRecord& r) {
                route_->setText(r.value(u"numer"_s).toString());
                return true;
            });
        });
        rl->addWidget(list);
        rl->addStretch();
        body()->addWidget(routeBox);
    }

    addKeyButton(u"F2 - Drukuj"_s, QKeySequence(Qt::Key_F2), [this] {
        const CommissionRequest r = request();
        checkCommissionRequest(r);  // refused before the print dialog opens
        const QString caption = windowTitle();
        // The window title shows a wait message while data are fetched and the print dialog runs.
        // It is put back after TForma91::open returns.
        setWindowTitle(u"Proszę czekać !!!...Trwa pobieranie danych !"_s);
        TForma91::open(this, commissionKind(mode_), commissionProducer(r));
        setWindowTitle(caption);
    });
    keyBar()->addStretch();
    addKeyButton(u"Esc - Powrót"_s, QKeySequence(Qt::Key_Escape), [this] { reject(); });
}

void TForma104::take(const QSqlRecord& p) {
    // The names are trimmed and the id is copied as it stands. indeks_ is what request() turns
    // into the person.
    imie_->setText(p.value(u"imie"_s).toString().trimmed());
    nazwisko_->setText(p.value(u"nazwisko"_s).toString().trimmed());
    pojazd_->setText(p.value(u"pojazd"_s).toString().trimmed());
    indeks_->setText(p.value(u"id"_s).toString());
}

CommissionRequest TForma104::request() const {
    CommissionRequest r;
    r.mode = mode_;
    r.od = od_->date();
    r.do_ = do_->date();
    // Empty or non-numeric text gives 0 through toLongLong.
    r.person = indeks_->text().trimmed().toLongLong();
    // Only route-commission mode has the field; in the other modes r.route keeps its default.
    if (route_) r.route = route_->text().trimmed().toInt();
    return r;
}

}  // namespace reports
