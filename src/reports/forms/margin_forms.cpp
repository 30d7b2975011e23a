/*
 * Two report-parameter dialogs: a retail margin summary with a period and two code-list filters
 * (points of sale, products), and a contractor profitability report with a period and a sort
 * choice. On F2, each dialog reads its fields and passes a report kind and a producer built from
 * those fields to TForma91::open. Esc rejects the dialog. A menu bar repeats the buttons by
 * clicking them, so the menu and the keys run the same code. Both dialogs build their period
 * through periodBox.
 */
#include "reports/forms/margin_forms.h"

#include "base/run_state.h"
#include "print/forms/print_dialog.h"
#include "reports/forms/code_list_box.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace reports {

namespace {

// Returns the group box and hands the two new date edits back through the reference parameters, so
// the caller's od_ and do_ members are set as a side effect. The start date is thirty days before
// base::workingDate() and the end date is that working date; a working date of the 31st of a
// 31-day month starts the period on the 1st.
QGroupBox* periodBox(QWidget* parent, const QString& caption, const QString& from, const QString& to, QDateEdit*& od,
                     QDateEdit*& doEdit) {
    auto* box = new QGroupBox(caption, parent);
    auto* l = new QHBoxLayout(box);
    od = new QDateEdit(base::workingDate().addDays(-30), box);
    doEdit = new QDateEdit(base::workingDate(), box);
    // The object names let the edits be found by name with QObject::findChild.
    od->setObjectName(u"od"_s);
    doEdit->setObjectName(u"do"_s);
    for (QDateEdit* d : {od, doEdit}) {
        d->setDisplayFormat(u"dd-MM-yyyy"_s);
        d->setCalendarPopup(true);
    }
    l->addWidget(new QLabel(from, box));
    l->addWidget(od);
    l->addWidget(new QLabel(to, box));
    l->addWidget(doEdit);
    l->addStretch();
    return box;
}

}  // namespace

// The date edits must exist before request() runs, because it reads od_, do_, points_ and
// products_ without checking them for null.
TfZestawienieMarzy::TfZestawienieMarzy(QWidget* parent) : ui::Form(parent, u"Zestawienie marży detalicznej"_s) {
    setObjectName(u"TfZestawienieMarzy"_s);
    body()->addWidget(periodBox(this, u"Za okres:"_s, u"od:"_s, u"do:"_s, od_, do_));
    auto* who = new QGroupBox(u"Punkty sprzedaży/Kontrahenci:"_s, this);
    auto* wl = new QVBoxLayout(who);
    // The hint text states that an empty list means every point of sale. request() reads this list
    // as numbers, while the products list below is read as product codes.
    points_ = new CodeListBox(u"Punkty sprzedaży: (proszę podać indeksy, zakańczając każdy średnikiem)"_s,
                              u"..puste pole = uwzględnienie wszystkich punktów sprzedaży !!!!"_s,
                              u"Uwzględnij TYLKO poniższe punkty sprzedaży w zestawieniu"_s,
                              u"Nie uwzględniaj poniższych punktów sprzedaży w zestawieniu"_s, u"punkty"_s, who);
    wl->addWidget(points_);
    body()->addWidget(who);
    products_ = new CodeListBox(u"Produkty: (proszę podać indeksy, zakańczając każdy średnikiem)"_s,
                                u"..puste pole = uwzględnienie wszystkich produktów !!!!"_s,
                                u"Uwzględnij poniższe produkty w zestawieniu"_s,
                                u"Nie uwzględniaj poniższych produktów w zestawieniu"_s, u"produkty"_s, this);
    body()->addWidget(products_);
    addKeyButton(u"F2 - Drukuj"_s, QKeySequence(Qt::Key_F2), [this] {
        const MarginRequest r = request();  // a refused list stops here, before anything is printed
        // marginProducer captures the request by value, so editing the fields after F2 does not
        // change the report being produced.
        TForma91::open(this, kMarginKind, marginProducer(r));
    });
    keyBar()->addStretch();
    QPushButton* back = addKeyButton(u"Esc - Powrót"_s, QKeySequence(Qt::Key_Escape), [this] { reject(); });
    auto* menu = new QMenuBar(this);
    // The menu action clicks the Esc button instead of calling reject() itself, so the key and the
    // menu share one path.
    menu->addAction(u"Powrót"_s, back, &QPushButton::click);
    layout()->setMenuBar(menu);
}

// Reads the widgets anew on each call. The points list is filtered as CodeKind::Number and the
// products list as CodeKind::Product; either filter call can end the request with store::Refusal.
MarginRequest TfZestawienieMarzy::request() const {
    MarginRequest r;
    r.od = od_->date();
    r.do_ = do_->date();
    r.products = products_->filter(CodeKind::Product);
    r.points = points_->filter(CodeKind::Number);
    return r;
}

TForma140::TForma140(QWidget* parent) : ui::Form(parent, u"Rentowność kontrahenta"_s) {
    setObjectName(u"TForma140"_s);
    body()->addWidget(periodBox(this, u"...za okres:"_s, u"Od:"_s, u"Do:"_s, od_, do_));
    // Unchecked, the profitability report is sorted by returns, as the label below says. Checked,
    // it is sorted by the contractor's turnover.
    turnover_ = new QCheckBox(u"Sortuj wg obrotu kontrahenta"_s, this);
    turnover_->setObjectName(u"obrot"_s);
    body()->addWidget(turnover_);
    body()->addWidget(new QLabel(u"( opcja odznaczona - wydruk posortowany wg wygenerowanych zwrotów ! )"_s, this));
    QPushButton* print = addKeyButton(u"F2 - Drukuj"_s, QKeySequence(Qt::Key_F2), [this] {
        // The dates and the checkbox are read when F2 is pressed, not when the dialog is built.
        TForma91::open(this, kProfitabilityKind, profitProducer(od_->date(), do_->date(), turnover_->isChecked()));
    });
    keyBar()->addStretch();
    QPushButton* back = addKeyButton(u"Esc - Anuluj"_s, QKeySequence(Qt::Key_Escape), [this] { reject(); });
    auto* menu = new QMenuBar(this);
    QMenu* m = menu->addMenu(u"Menu"_s);
    m->addAction(u"Drukuj"_s, print, &QPushButton::click);
    m->addAction(u"Anuluj"_s, back, &QPushButton::click);
    layout()->setMenuBar(menu);
}

}  // namespace reports
