/*
 * Two sales-summary dialogs. TForm24 summarises bread sales for one of three document sources.
 * TfSumZest sums sales over two sources. TForm24 gathers a contractor (filled only through a lent
 * chooser), a period, a by-mass flag and a product list into a SummaryRequest; F2 turns that
 * request into a producer for TForma91::open. TfSumZest asks only for a period and passes it, with
 * its kind, straight to summedProducer. Both dialogs build their dates with dateEdit and their
 * menu with addPrintMenu.
 */
#include "reports/forms/summary_forms.h"

#include "base/run_state.h"
#include "print/forms/print_dialog.h"
#include "reports/forms/code_list_box.h"
#include "ui/lent_forms.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlRecord>

using namespace Qt::StringLiterals;

namespace reports {

namespace {

// Creates a calendar date edit in dd-MM-yyyy format with the given object name, parented to
// `parent` so the parent's layout owns it.
QDateEdit* dateEdit(QWidget* parent, const QDate& d, const QString& name) {
    auto* e = new QDateEdit(d, parent);
    e->setObjectName(name);
    e->setDisplayFormat(u"dd-MM-yyyy"_s);
    e->setCalendarPopup(true);
    return e;
}

// "Menu" -> "Drukuj", "Powrót" doing what the two key buttons do.
void addPrintMenu(ui::Form* f, QPushButton* print, QPushButton* back) {
    // The actions click the key buttons, so choosing a menu item runs the same lambda as pressing
    // F2 or Esc.
    auto* menu = new QMenuBar(f);
    QMenu* m = menu->addMenu(u"Menu"_s);
    m->addAction(u"Drukuj"_s, print, &QPushButton::click);
    m->addAction(u"Powrót"_s, back, &QPushButton::click);
    f->layout()->setMenuBar(menu);
}

}  // namespace

TForm24::TForm24(SummarySource source, QWidget* parent) : ui::Form(parent, u"Zestawienie: Sprzedaż pieczywa:"_s), source_(source) {
    setObjectName(u"TForm24"_s);
    // Notes and Invoices each get their own title; any other source, which is Releases, gets the
    // WW title.
    setWindowTitle(source == SummarySource::Notes      ? u"Zestawienie->Sprzedaż pieczywa->Dowody dostaw"_s
                   : source == SummarySource::Invoices ? u"Zestawienie->Sprzedaż pieczywa->Faktury Vat"_s
                                                       : u"Zestawienie->Sprzedaż pieczywa->Dokumenty WW"_s);
    auto* who = new QGroupBox(u"Kontrahent:"_s, this);
    auto* wl = new QHBoxLayout(who);
    numer_ = new QLineEdit(who);
    numer_->setObjectName(u"numer"_s);
    // Both contractor fields are read-only, so only the chooser callback fills them. While no
    // contractor is chosen, request() turns the empty number text into 0.
    numer_->setReadOnly(true);
    numer_->setMaximumWidth(90);
    nazwa_ = new QLineEdit(who);
    nazwa_->setObjectName(u"nazwa"_s);
    nazwa_->setReadOnly(true);
    wl->addWidget(new QLabel(u"Numer:"_s, who));
    wl->addWidget(numer_);
    wl->addWidget(new QLabel(u"Nazwa:"_s, who));
    wl->addWidget(nazwa_, 1);
    auto* pick = new QPushButton(u"Wybierz kontrahenta"_s, who);
    // The button is enabled only while the contractors form is lent. Otherwise no contractor can
    // be picked, and the request carries contractor 0 with an empty name.
    pick->setEnabled(ui::isLent(QString::fromLatin1(ui::lent::kContractors)));
    connect(pick, &QPushButton::clicked, this, [this] { chooseContractor(); });
    wl->addWidget(pick);
    body()->addWidget(who);

    auto* period = new QGroupBox(u"Za okres:"_s, this);
    auto* pl = new QHBoxLayout(period);
    // Both dates start at the working date, so the default period is a single day. The margin and
    // VAT forms instead start thirty days back.
    od_ = dateEdit(period, base::workingDate(), u"od"_s);
    do_ = dateEdit(period, base::workingDate(), u"do"_s);
    pl->addWidget(new QLabel(u"Od:"_s, period));
    pl->addWidget(od_);
    pl->addWidget(new QLabel(u"Do:"_s, period));
    pl->addWidget(do_);
    pl->addStretch();
    mass_ = new QCheckBox(u"Drukować według masy wyrobu"_s, period);
    mass_->setObjectName(u"masa"_s);
    pl->addWidget(mass_);
    body()->addWidget(period);

    products_ = new CodeListBox(u"Produkty: (proszę podać indeksy, zakańczając każdy średnikiem)"_s,
                                u"..puste pole = uwzględnienie wszystkich produktów !!!!"_s,
                                u"Uwzględnij TYLKO poniższe produkty w zestawieniu"_s,
                                u"Nie uwzględniaj poniższych produktów w zestawieniu"_s, u"produkty"_s, this);
    body()->addWidget(products_);

    QPushButton* print = addKeyButton(u"F2 - Drukuj"_s, QKeySequence(Qt::Key_F2), [this] {
        const SummaryRequest r = request();  // a refused product list stops here
        // Only the Invoices source selects the invoice kind; Notes and Releases both print under
        // kSummaryNotesKind.
        TForma91::open(this, source_ == SummarySource::Invoices ? kSummaryInvoicesKind : kSummaryNotesKind, summaryProducer(r));
    });
    keyBar()->addStretch();
    QPushButton* back = addKeyButton(u"Esc - Powrót"_s, QKeySequence(Qt::Key_Escape), [this] { reject(); });
    addPrintMenu(this, print, back);
}

void TForm24::chooseContractor() {
    // Own points of sale in the release mode, every contractor otherwise.
    const int which = source_ == SummarySource::Releases ? 0 : 3;
    ui::openLentChooser(QString::fromLatin1(ui::lent::kContractors), this, 3,
                        [this](const QSqlRecord& rec) {
                            // The number is stored untrimmed and trimmed later in request(); the
                            // name is trimmed here.
                            numer_->setText(rec.value(u"numer"_s).toString());
                            nazwa_->setText(rec.value(u"nazwa1"_s).toString().trimmed());
                            return true;
                        },
                        {{u"which"_s, which}});
}

// Builds the request from the current widget state. The product filter can end the call with
// store::Refusal before any report is opened.
SummaryRequest TForm24::request() const {
    SummaryRequest r;
    r.source = source_;
    r.od = od_->date();
    r.do_ = do_->date();
    // A number text of " 123 " gives 123. An empty or non-numeric text gives 0.
    r.contractor = numer_->text().trimmed().toLongLong();
    r.contractorName = nazwa_->text();
    r.byMass = mass_->isChecked();
    r.products = products_->filter(CodeKind::Product);
    return r;
}

TfSumZest::TfSumZest(SummedKind kind, QWidget* parent)
    : ui::Form(parent, kind == SummedKind::NotesAndReleases ? u"Sumaryczne zestawienie sprzedaży (DD + WW)"_s
                                                            : u"Sumaryczne zestawienie sprzedaży (FVAT + WW)"_s) {
    // Each kind gets its own object name, so the two variants can be told apart by name.
    setObjectName(kind == SummedKind::NotesAndReleases ? u"TfSumZest"_s : u"TfSumZest2"_s);
    auto* period = new QGroupBox(u"Podaj okres zestawienia:"_s, this);
    auto* pl = new QHBoxLayout(period);
    // These dates start at QDate::currentDate(), the system date, not at base::workingDate() as in
    // TForm24.
    od_ = dateEdit(period, QDate::currentDate(), u"od"_s);
    do_ = dateEdit(period, QDate::currentDate(), u"do"_s);
    pl->addWidget(new QLabel(u"od:"_s, period));
    pl->addWidget(od_);
    pl->addWidget(new QLabel(u"do:"_s, period));
    pl->addWidget(do_);
    body()->addWidget(period);
    // `kind` is captured by value, and the dates are read at the moment F2 is pressed.
    QPushButton* print = addKeyButton(u"F2 - Drukuj"_s, QKeySequence(Qt::Key_F2), [this, kind] {
        TForma91::open(this, kind == SummedKind::NotesAndReleases ? kSummedNotesKind : kSummedInvoicesKind,
                       summedProducer(kind, od_->date(), do_->date()));
    });
    keyBar()->addStretch();
    QPushButton* back = addKeyButton(u"Esc - Powrót"_s, QKeySequence(Qt::Key_Escape), [this] { reject(); });
    addPrintMenu(this, print, back);
}

}  // namespace reports
