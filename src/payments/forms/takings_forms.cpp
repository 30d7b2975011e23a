/*
 * Builds the forms for the takings of own points of sale. TForma130 lists takings in a grid,
 * filtered by a point code and an optional date range, and opens the other two forms. TForma131
 * adds a taking or edits one, and TForma130 rebuilds its grid when that editor is accepted.
 * TForma132 asks for a stock-count day and prints the rows it was given. TForma130 keeps the
 * filter it last applied in applied_, and both the grid and the rows handed to TForma132 come from
 * that copy, so edits to the date widgets have no effect until a button applies them.
 */
#include "payments/forms/takings_forms.h"

#include "base/run_state.h"
#include "payments/forms/widgets.h"
#include "payments/printouts.h"
#include "print/forms/print_dialog.h"
#include "ui/fields.h"
#include "ui/grid_formats.h"
#include "ui/lent_forms.h"
#include "ui/messages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>

using namespace Qt::StringLiterals;
using namespace payments;
using payments::forms::dateEdit;

using ui::shownField;

// ---- TForma130 -------------------------------------------------------------------------------

TForma130::TForma130(QWidget* parent) : ui::ListForm(parent, u"U T A R G I (punkty własnej sprzedaży)"_s) {
    setObjectName(u"TForma130"_s);
    offerActions(true, true, true);
    // The print key reloads the taking under the cursor by id and opens nothing if it no longer
    // loads. TForma132 receives the rows for applied_, not for whatever the widgets show at that
    // moment.
    QPushButton* print = addKeyButton(u"F2 - Drukuj"_s, QKeySequence(Qt::Key_F2), [this] {
        if (!hasRows()) return;
        const std::optional<Taking> t = loadTaking(current(u"id"_s).toLongLong());
        if (t) ui::openModal(new TForma132(this, *t, takingsRows(applied_)));
    });
    // Each button is taken out of keyBar and added back in the order of this list, so the bar
    // shows them in this order whatever order they were created in.
    const QList<QPushButton*> order{addButton(), changeButton(), deleteButton(), print, backButton()};
    for (QPushButton* b : order) keyBar()->removeWidget(b);
    for (QPushButton* b : order) keyBar()->addWidget(b);

    auto* box = new QGroupBox(this);
    auto* row = new QHBoxLayout(box);
    byDate_ = new QCheckBox(u"Okres od:"_s, box);
    byDate_->setObjectName(u"zakres"_s);
    od_ = dateEdit(box, u"od"_s, base::workingDate());
    do_ = dateEdit(box, u"do"_s, base::workingDate());
    // The date fields can be edited only while byDate_ is checked.
    const auto enable = [this] {
        od_->setEnabled(byDate_->isChecked());
        do_->setEnabled(byDate_->isChecked());
    };
    connect(byDate_, &QCheckBox::toggled, this, enable);
    // This is called once by hand, so the fields start disabled to match the initially unchecked
    // box before any toggle happens.
    enable();
    // Changing od_ always overwrites do_ with the same date, so picking a start gives a one-day
    // range until do_ is moved afterwards.
    connect(od_, &QDateEdit::dateChanged, this, [this](const QDate& d) { do_->setDate(d); });
    auto* apply = new QPushButton(u"Ustaw filtry na przedział dat"_s, box);
    apply->setObjectName(u"ustawDaty"_s);
    connect(apply, &QPushButton::clicked, this, [this] {
        // This is the only place where the date range enters applied_, because filter() reads
        // every widget, including the code.
        applied_ = filter();
        rebuild();
    });
    auto* reset = new QPushButton(u"Wyłącz filtrowanie"_s, box);
    reset->setObjectName(u"wylacz"_s);
    // Reset clears the code and the range first, so the filter read afterwards has an empty kod
    // and no dates.
    connect(reset, &QPushButton::clicked, this, [this] {
        searchEdit()->clear();
        byDate_->setChecked(false);
        applied_ = filter();
        rebuild();
    });
    row->addWidget(byDate_);
    row->addWidget(od_);
    row->addWidget(new QLabel(u"do:"_s, box));
    row->addWidget(do_);
    row->addWidget(apply);
    row->addWidget(reset);
    row->addStretch();
    body()->insertWidget(0, box);
    // The code is forced to upper case, and the edit is rewritten only when the text differs. Only
    // applied_.kod changes here, so an applied date range stays in force.
    addSearchHeader(u"Kod punktu:"_s, [this] {
        const QString upper = searchEdit()->text().toUpper();
        if (upper != searchEdit()->text()) searchEdit()->setText(upper);
        applied_.kod = upper;
        rebuild();
    });
    // The first build uses a default applied_, so it shows every taking.
    rebuild();
    resize(1000, 560);
}

// The dates are filled only when byDate_ is checked and are otherwise left at their defaults. A
// null searchEdit gives an empty kod.
payments::TakingsFilter TForma130::filter() const {
    TakingsFilter f;
    f.kod = searchEdit() ? searchEdit()->text() : QString();
    if (byDate_->isChecked()) {
        f.od = od_->date();
        f.do_ = do_->date();
    }
    return f;
}

// Column 1 passed to showDateColumn is "data", the second entry in this list. It is called after
// refresh.
void TForma130::rebuild() {
    const RegisterQuery q = takingsQuery(applied_);
    setQuery(q.sql, q.params,
             {{u"rodzaj"_s, u"Rodzaj"_s, 90},
              {u"data"_s, u"Data"_s, 90},
              {u"indeksp"_s, u"Indeks"_s, 70},
              {u"kodp"_s, u"Kod"_s, 90},
              {u"nazwap"_s, u"Nazwa punktu"_s, 260},
              {u"miastop"_s, u"Miejscowość"_s, 160},
              {u"wartosc"_s, u"Wartość"_s, 100, 2}});
    refresh();
    ui::showDateColumn(grid(), 1);
}

void TForma130::onAdd() {
    // std::nullopt makes TForma131 a new entry with the working date and an enabled choose button.
    auto* f = new TForma131(this, std::nullopt);
    connect(f, &QDialog::accepted, this, [this] { rebuild(); });
    ui::openModal(f);
    // The zero-delay timer uses f as its context, so the contractor chooser runs from the event
    // loop and is dropped if f is destroyed first. The picked record fills the point through
    // pickPoint.
    QTimer::singleShot(0, f, [f] {
        payments::forms::chooseContractor(f, 0, [f](const QSqlRecord& r) { f->pickPoint(r); });
    });
}

void TForma130::onChange() {
    if (!hasRows()) return;
    // The full taking is reloaded by id. If it is gone, no editor opens.
    const std::optional<Taking> t = loadTaking(current(u"id"_s).toLongLong());
    if (!t) return;
    auto* f = new TForma131(this, t);
    connect(f, &QDialog::accepted, this, [this] { rebuild(); });
    ui::openModal(f);
}

bool TForma130::confirmDelete() {
    return ui::question(this, QString::fromUtf8(kMsgUsunUtarg), QString::fromUtf8(kTitleUsunUtarg));
}

// The row is deleted by its id, and the rebuild drops it from the grid.
void TForma130::onDelete(const QSqlRecord& r) {
    deleteTaking(r.value(u"id"_s).toLongLong());
    rebuild();
}

// ---- TForma131 -------------------------------------------------------------------------------

TForma131::TForma131(QWidget* parent, std::optional<payments::Taking> existing)
    : ui::EditorForm(parent, u"Dodaj / Zmień dane"_s) {
    setObjectName(u"TForma131"_s);
    setColumnTable(store::Alias::Tarn, u"utargi"_s);
    // A missing taking means a new entry, which starts from the working date. An existing one is
    // copied whole into t_.
    const bool isNew = !existing;
    if (existing) {
        t_ = *existing;
    } else {
        t_.data = base::workingDate();
    }
    auto* point = new QGroupBox(u"Punkt własny:"_s, this);
    auto* g = new QGridLayout(point);
    // An indeksp of 0 is shown as an empty field rather than "0".
    indeks_ = shownField(point, u"indeksp"_s, t_.indeksp ? QString::number(t_.indeksp) : QString());
    kod_ = shownField(point, u"kodp"_s, t_.kodp);
    nazwa_ = shownField(point, u"nazwap"_s, t_.nazwap);
    miasto_ = shownField(point, u"miastop"_s, t_.miastop);
    g->addWidget(new QLabel(u"Indeks:"_s, point), 0, 0);
    g->addWidget(indeks_, 0, 1);
    g->addWidget(new QLabel(u"Kod:"_s, point), 0, 2);
    g->addWidget(kod_, 0, 3);
    g->addWidget(new QLabel(u"Nazwa:"_s, point), 1, 0);
    g->addWidget(nazwa_, 1, 1, 1, 3);
    g->addWidget(new QLabel(u"Miejscowość:"_s, point), 2, 0);
    g->addWidget(miasto_, 2, 1, 1, 3);
    auto* choose = new QPushButton(u"Wybierz z listy"_s, point);
    choose->setObjectName(u"wybierz"_s);
    // The point can be chosen only for a new taking. An edited taking keeps its point.
    choose->setEnabled(isNew);
    connect(choose, &QPushButton::clicked, this, [this] {
        payments::forms::chooseContractor(this, 0, [this](const QSqlRecord& r) { pickPoint(r); });
    });
    g->addWidget(choose, 3, 3);
    bindField(u"indeksp"_s, choose);
    body()->addWidget(point);

    auto* f = new QFormLayout;
    rodzaj_ = new QComboBox(this);
    rodzaj_->setObjectName(u"rodzaj"_s);
    rodzaj_->addItems({u"UTARG"_s, u"DOSTAWA"_s, u"REMANENT"_s});
    // On this non-editable combo, a text that matches no item leaves the current item unchanged.
    // So a new taking with an empty rodzaj shows "UTARG", the first item.
    rodzaj_->setCurrentText(t_.rodzaj);
    bindField(u"rodzaj"_s, rodzaj_);
    f->addRow(u"Rodzaj wprowadzanej transakcji:"_s, rodzaj_);
    // An invalid date in the loaded taking falls back to the working date.
    data_ = dateEdit(this, u"data"_s, t_.data.isValid() ? t_.data : base::workingDate());
    f->addRow(u"Data:"_s, data_);
    f->addRow(u"Wartość:"_s, numberField(u"wartosc"_s, t_.wartosc, 2, true));
    body()->addLayout(f);
    resize(560, 340);
}

// Called both by the choose button and by TForma130::onAdd. It copies numer, kkod, nazwa1 and
// miasto, trimmed, into t_ and the shown fields, then moves focus to the kind.
void TForma131::pickPoint(const QSqlRecord& r) {
    t_.indeksp = r.value(u"numer"_s).toLongLong();
    t_.kodp = r.value(u"kkod"_s).toString().trimmed();
    t_.nazwap = r.value(u"nazwa1"_s).toString().trimmed();
    t_.miastop = r.value(u"miasto"_s).toString().trimmed();
    indeks_->setText(QString::number(t_.indeksp));
    kod_->setText(t_.kodp);
    nazwa_->setText(t_.nazwap);
    miasto_->setText(t_.miastop);
    rodzaj_->setFocus();
}

bool TForma131::save() {
    // Saving works on a copy, so a refused save leaves t_ as it was. The point comes from t_, and
    // the kind, date and value come from the widgets.
    Taking t = t_;
    t.rodzaj = rodzaj_->currentText();
    t.data = data_->date();
    t.wartosc = number(u"wartosc"_s);
    try {
        saveTaking(t);
    } catch (const store::Refusal& r) {
        refuse(r);
        return false;
    }
    return true;
}

// ---- TForma132 -------------------------------------------------------------------------------

TForma132::TForma132(QWidget* parent, const payments::Taking& point, std::vector<payments::Taking> rows)
    : ui::Form(parent, u"Podaj datę"_s), point_(point), rows_(std::move(rows)) {
    setObjectName(u"TForma132"_s);
    auto* f = new QFormLayout;
    f->addRow(u"Punkt własny:"_s, shownField(this, u"punkt"_s, point.kodp + u" - "_s + point.nazwap));
    // The stock-count day starts 30 days before the working date.
    day_ = dateEdit(this, u"dzien"_s, base::workingDate().addDays(-30));
    auto* row = new QHBoxLayout;
    row->addWidget(day_);
    row->addWidget(new QLabel(u"jako B.O. !"_s, this));
    f->addRow(u"Uwzględnij remanent z dnia:"_s, row);
    body()->addLayout(f);
    addKeyButton(u"F2 - Drukuj"_s, QKeySequence(Qt::Key_F2), [this] { print(); });
    addKeyButton(u"Esc - Powrót"_s, QKeySequence(Qt::Key_Escape), [this] { reject(); });
    day_->setFocus();
}

bool TForma132::print() {
    const QDate day = day_->date();
    // With no stock count for this point on the chosen day, it warns, returns focus to the day
    // field and prints nothing.
    const std::optional<double> opening = stockCountOn(point_.indeksp, day);
    if (!opening) {
        ui::warning(this, QString::fromUtf8(kMsgBrakRemanentu));
        day_->setFocus();
        return false;
    }
    // A non-empty warning is put as a question. Only a yes lets the printout go ahead, and it is
    // built from rows_, the count as the opening value, and the day.
    const QString warning = mixedRowsWarning(rows_, point_.indeksp, day);
    if (!warning.isEmpty() && !ui::question(this, warning, u"UWAGA !!!"_s)) return false;
    TForma91::open(this, kTakingsKind, takingsProducer(rows_, *opening, day));
    return true;
}

namespace payments {

void registerTakingsCommands() {
    // Lends TForma130 under the name "utargi", opened modally over the widget the caller passes.
    ui::lendForm(u"utargi"_s, [](QWidget* w) { ui::openModal(new TForma130(w)); });
}

}  // namespace payments
