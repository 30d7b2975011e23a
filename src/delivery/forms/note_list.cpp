// TForm13, the list of delivery notes.
#include "delivery/forms/note_list.h"

#include "delivery/forms/approval.h"
#include "delivery/forms/finalisation.h"
#include "delivery/forms/note_header_editor.h"
#include "delivery/forms/note_specyfikacja.h"
#include "delivery/forms/packaging_register.h"
#include "delivery/forms/widgets.h"
#include "base/run_state.h"
#include "ui/button_rows.h"
#include "ui/fields.h"
#include "ui/grid_formats.h"
#include "ui/lent_forms.h"
#include "ui/messages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

using namespace Qt::StringLiterals;

namespace {
// The route chooser's mode for the list's route filter.
constexpr int kRouteModeList = 2;
}  // namespace

// Settings are read once here, so the contractor column, the filter label and the offset stay as
// they were when the list opened. building_ stays true while the filters and buttons are built, so
// their change signals cannot reach rebuild before columns_ is filled; the first rebuild runs
// explicitly at the end.
TForm13::TForm13(QWidget* parent, delivery::ListMode mode)
    : ui::ListForm(parent, QString::fromUtf8(mode == delivery::ListMode::ToApprove ? delivery::kCaptionDoZatwierdzenia
                                                                                   : delivery::kCaptionZatwierdzone)),
      mode_(mode), settings_(delivery::NoteSettings::read()) {
    setObjectName(u"TForm13"_s);
    building_ = true;
    buildFilters();
    buildButtons();

    // szukaj selects which contractor column and caption the third grid column uses.
    const QChar szukaj = settings_.szukaj;
    columns_ = {{u"status"_s, u"TYP"_s, 40},
                {u"numer"_s, u"NR DOW."_s, 70},
                {delivery::kontrahentColumn(szukaj), delivery::kontrahentCaption(szukaj), 90},
                {u"nzw_kontr"_s, u"NAZWA KONTRAHENTA"_s, 250},
                {u"data"_s, u"DATA WYST."_s, 85},
                {u"nr_fa"_s, u"NR DOKUM."_s, 100},
                {u"wystawiony"_s, u"WYSTAW. ?"_s, 80},
                {u"wartosc"_s, u"WART. Dok."_s, 90, 2},
                {u"wplacono"_s, u"SPŁACONO:"_s, 90, 2},
                {u"trasa"_s, u"TRASA"_s, 55},
                {u"data_trasy"_s, u"DATA TRASY"_s, 95},
                {u"platnik"_s, u"PŁATNIK"_s, 70},
                {u"sygnatura"_s, u"SYGN."_s, 60}};
    // These indexes count in columns_: 4 is "data", 6 is "wystawiony" and 10 is "data_trasy";
    // reordering columns_ means changing them.
    ui::showDateColumn(grid(), 4);
    ui::showYesNoColumn(grid(), 6);
    ui::showDateColumn(grid(), 10);
    building_ = false;
    rebuild();
    grid()->setFocus();
    resize(1320, 700);
}

// Each text field and combo rebuilds the list as it changes; the date range alone takes effect
// only through the apply button.
void TForm13::buildFilters() {
    auto* box = new QGroupBox(u" Filtry: "_s, this);
    auto* g = new QGridLayout(box);
    g->setVerticalSpacing(4);

    auto* row1 = new QHBoxLayout;
    kkodLabel_ = new QLabel(delivery::contractorFilterLabel(settings_.szukaj), box);
    kkod_ = new QLineEdit(box);
    kkod_->setObjectName(u"kkod"_s);
    kkod_->setMaxLength(20);
    kkod_->setMaximumWidth(kkod_->fontMetrics().horizontalAdvance(QLatin1Char('W')) * 12);
    // Typed into the grid: the field itself takes no focus.
    ui::installTypeAhead(grid(), kkod_);
    row1->addWidget(kkodLabel_);
    row1->addWidget(kkod_);
    row1->addSpacing(10);
    row1->addWidget(new QLabel(u"Numer dok.:"_s, box));
    numer_ = ui::numberEdit(box, 10, 0);
    numer_->setObjectName(u"numer"_s);
    numer_->setMaximumWidth(numer_->fontMetrics().horizontalAdvance(u"00000000000"_s) + 12);
    row1->addWidget(numer_);
    row1->addSpacing(10);
    row1->addWidget(new QLabel(u"Trasa:"_s, box));
    const delivery::forms::RouteField route = delivery::forms::routeField(box, kRouteModeList);
    trasa_ = route.edit;
    row1->addLayout(route.layout);
    row1->addSpacing(10);
    row1->addWidget(new QLabel(u"Sygnatura:"_s, box));
    sygnatura_ = ui::numberEdit(box, 10, 0);
    sygnatura_->setObjectName(u"sygnatura"_s);
    sygnatura_->setMaximumWidth(numer_->maximumWidth());
    row1->addWidget(sygnatura_);
    // The list filters as these are typed: keys other than digits do nothing in them.
    for (QLineEdit* e : {numer_, trasa_, sygnatura_}) ui::digitsOnly(e);
    row1->addSpacing(10);
    row1->addWidget(new QLabel(u"Kod wyrobu:"_s, box));
    tskrot_ = new QLineEdit(box);
    tskrot_->setObjectName(u"tskrot"_s);
    tskrot_->setMaxLength(8);
    tskrot_->setMaximumWidth(tskrot_->fontMetrics().horizontalAdvance(QLatin1Char('W')) * 9);
    row1->addWidget(tskrot_);
    row1->addStretch();
    g->addLayout(row1, 0, 0);

    auto* row2 = new QHBoxLayout;
    // Both dates start at the run's work date when it is valid, and at the system date otherwise.
    const QDate today = base::run().dataPracy.isValid() ? base::run().dataPracy : QDate::currentDate();
    dateBox_ = new QCheckBox(u"Data wystaw.:"_s, box);
    dateBox_->setObjectName(u"dataWystaw"_s);
    from_ = delivery::forms::dateField(box, "dataOd", today);
    to_ = delivery::forms::dateField(box, "dataDo", today);
    applyDates_ = new QPushButton(u"Ustaw filtry na przedział dat"_s, box);
    applyDates_->setAutoDefault(false);
    applyDates_->setMinimumWidth(applyDates_->sizeHint().width() + 12);
    for (QDateEdit* d : {from_, to_}) d->setMinimumWidth(d->fontMetrics().horizontalAdvance(u"00-00-00000"_s) + 40);
    row2->addWidget(dateBox_);
    row2->addWidget(from_);
    row2->addWidget(new QLabel(u"Do:"_s, box));
    row2->addWidget(to_);
    row2->addWidget(applyDates_);
    row2->addSpacing(14);
    row2->addWidget(new QLabel(u"Faktura:"_s, box));
    faktura_ = new QComboBox(box);
    faktura_->setObjectName(u"faktura"_s);
    faktura_->addItems({u"Razem"_s, u"TAK"_s, u"NIE"_s});
    row2->addWidget(faktura_);
    row2->addSpacing(10);
    row2->addWidget(new QLabel(u"Typ:"_s, box));
    typ_ = new QComboBox(box);
    typ_->setObjectName(u"typ"_s);
    typ_->addItems({u"Razem"_s, u"Faktura"_s, u"Paragon"_s});
    row2->addWidget(typ_);
    row2->addStretch();
    clear_ = new QPushButton(u"Wyłącz filtrowanie"_s, box);
    clear_->setAutoDefault(false);
    row2->addWidget(clear_);
    g->addLayout(row2, 1, 0);
    body()->insertWidget(0, box);

    // The range controls start disabled and follow the check box.
    for (QWidget* w : {static_cast<QWidget*>(from_), static_cast<QWidget*>(to_), static_cast<QWidget*>(applyDates_)})
        w->setEnabled(false);
    // Shared by every filter: while building_ is true it does nothing, so clearFilters resetting
    // five fields and a combo runs one rebuild instead of six.
    const auto changed = [this] {
        if (!building_) ui::guarded(this, [this] { rebuild(); });
    };
    for (QLineEdit* e : {kkod_, numer_, trasa_, sygnatura_, tskrot_}) connect(e, &QLineEdit::textChanged, this, changed);
    connect(faktura_, &QComboBox::currentIndexChanged, this, changed);
    connect(typ_, &QComboBox::currentIndexChanged, this, changed);
    connect(from_, &QDateEdit::dateChanged, to_, &QDateEdit::setDate);  // the first date is copied to the second
    // Ticking the box only enables the range controls; unticking drops an applied range and
    // rebuilds only when a range was actually applied.
    connect(dateBox_, &QCheckBox::toggled, this, [this, changed](bool on) {
        for (QWidget* w : {static_cast<QWidget*>(from_), static_cast<QWidget*>(to_), static_cast<QWidget*>(applyDates_)})
            w->setEnabled(on);
        if (!on && appliedFrom_) {
            appliedFrom_.reset();
            appliedTo_.reset();
            changed();
        }
    });
    // Editing the dates never rebuilds by itself: only this button copies them into
    // appliedFrom_/appliedTo_, which filter() reads.
    connect(applyDates_, &QPushButton::clicked, this, [this, changed] {
        appliedFrom_ = from_->date();
        appliedTo_ = to_->date();
        changed();
    });
    connect(clear_, &QPushButton::clicked, this, [this] { ui::guarded(this, [this] { clearFilters(); }); });
}

void TForm13::buildButtons() {
    const bool toApprove = mode_ == delivery::ListMode::ToApprove;
    // F5 and F9 of approved notes only while approved notes are not locked (`stany`).
    offerActions(false, toApprove || !settings_.approvedLocked, toApprove || !settings_.approvedLocked);
    // F10 opens the specyfikacja (the list is no chooser).
    ui::releaseKey(this, QKeySequence(Qt::Key_F10));
    // Every doubleClicked handler the grid has to this form is dropped before the specyfikacja one
    // is connected, so a double click does nothing else.
    disconnect(grid(), &QAbstractItemView::doubleClicked, this, nullptr);
    connect(grid(), &QAbstractItemView::doubleClicked, this, [this] { ui::guarded(this, [this] { openSpecyfikacja(); }); });

    print_ = addKeyButton(u"F2 - Drukuj"_s, QKeySequence(Qt::Key_F2), [this] { printNote(); });
    approve_ = addKeyButton(u"F6 - Zatwierdź"_s, QKeySequence(Qt::Key_F6), [this] { approve(); });
    approve_->setVisible(toApprove);
    invoice_ = addKeyButton(u"F8 - Faktura"_s, QKeySequence(Qt::Key_F8), [this] { invoice(); });
    specyfikacja_ = addKeyButton(u"F10 - Specyfikacja"_s, QKeySequence(Qt::Key_F10), [this] { openSpecyfikacja(); });
    // The key bar in key order, "Esc - Powrót" last.
    const QList<QPushButton*> order{print_, changeButton(), approve_, invoice_, deleteButton(), specyfikacja_, backButton()};
    // Removing each button and adding it back puts them at the end of the key bar in the order of
    // the list.
    for (QPushButton* b : order) keyBar()->removeWidget(b);
    for (QPushButton* b : order) keyBar()->addWidget(b);

    QHBoxLayout* row = ui::addButtonRow(this);
    series_ = ui::addRowButton(this, row, u"Drukuj w ciągu"_s, [this] { printSeries(); });
    // All five buttons share one handler that differs only by caption, sent as "which". An empty
    // route filter goes out as 0 through toInt, and the date is the applied range start, or the
    // work date when no range is applied.
    for (const QString& caption :
         {u"Drukuj listę"_s, u"Drukuj załadunek"_s, u"Drukuj wydawkę"_s, u"Rozlicz trasę"_s, u"Eksport Excel"_s}) {
        // The list printouts and the export of the listed notes, lent by the reports.
        QPushButton* b = ui::addRowButton(this, row, caption, [this, caption] {
            QVariantList notes;
            for (qint64 n : listedNotes()) notes << n;
            const QDate listDate = appliedFrom_ ? *appliedFrom_ : base::run().dataPracy;
            ui::openLent(QString::fromLatin1(ui::lent::kNoteListPrintouts),
                         ui::FormRequest{this, 0,
                                         {{u"which"_s, caption}, {u"notes"_s, notes}, {u"route"_s, trasa_->text().trimmed().toInt()},
                                          {u"date"_s, listDate}},
                                         {}, {}});
        });
        // Lending is checked once, while the buttons are built; the currentChanged handler below
        // leaves these buttons alone.
        b->setEnabled(ui::isLent(QString::fromLatin1(ui::lent::kNoteListPrintouts)));
        later_ << b;
    }
    packaging_ = ui::addRowButton(this, row, u"Opakowania"_s, [this] { openPackaging(); });
    row->addStretch();
    repair_ = ui::addRowButton(this, row, u"Napraw"_s, [this] { repair(); });
    repair_->setVisible(base::run().administrator);

    // Runs on every change of the current row: with an empty list these buttons are disabled.
    connect(this, &ui::ListForm::currentChanged, this, [this] {
        const bool any = hasRows();
        for (QPushButton* b : {print_, approve_, specyfikacja_, packaging_}) b->setEnabled(any);
        // The invoice from a note: approved notes only, while the invoices lend their form.
        invoice_->setEnabled(any && mode_ == delivery::ListMode::Approved &&
                             ui::isLent(QString::fromLatin1(ui::lent::kInvoiceFromNotes)));
        series_->setEnabled(any);
        repair_->setEnabled(any);
    });
}

// Looks a row button up by its caption; nullptr when no button carries that text.
QPushButton* TForm13::laterButton(const QString& caption) const {
    for (QPushButton* b : later_)
        if (b->text() == caption) return b;
    return nullptr;
}

delivery::NoteListFilter TForm13::filter() const {
    delivery::NoteListFilter f;
    f.mode = mode_;
    f.kkod = kkod_->text();
    f.numer = numer_->text().trimmed().toLongLong();
    if (!trasa_->text().trimmed().isEmpty()) f.trasa = trasa_->text().trimmed().toInt();
    f.sygnatura = sygnatura_->text().trimmed().toLongLong();
    if (appliedFrom_) {
        f.from = appliedFrom_;
        f.to = appliedTo_;
    }
    f.tskrot = tskrot_->text();
    f.invoiced = static_cast<delivery::InvoicedFilter>(faktura_->currentIndex());
    f.typ = static_cast<delivery::TypeFilter>(typ_->currentIndex());
    return f;
}

// Uses the same filter, work date and offset as rebuild's query, so printing, approving and
// invoicing act on the notes the grid shows.
std::vector<qint64> TForm13::listedNotes() const {
    return delivery::listedNotes(filter(), base::run().dataPracy, settings_.offset);
}

// 0 stands for no current note when the list is empty.
qint64 TForm13::currentNote() const { return hasRows() ? current(u"numer"_s).toLongLong() : 0; }

// The current note number is kept so the grid can return to the same note after the query runs
// again.
void TForm13::rebuild() {
    const qint64 keep = currentNote();
    const orders::ListQuery q = delivery::noteListQuery(filter(), base::run().dataPracy, settings_.offset);
    // One statement for every filter: a change of the filters runs it again with new values.
    if (!queried_) {
        setQuery(q.sql, q.params, columns_);
        grid()->horizontalHeader()->setStretchLastSection(false);
        // Column 3 is the contractor name, which takes the spare width.
        grid()->horizontalHeader()->setSectionResizeMode(3, QHeaderView::Stretch);
        queried_ = true;
    } else {
        setParams(q.params);
    }
    // With no row before the rebuild, keep is 0 and no locate is attempted.
    if (keep != 0) locate(u"numer"_s, keep);
}

// Clearing the box emits toggled, whose rebuild is held back by building_; the applied range is
// reset here as well, and a single rebuild follows.
void TForm13::clearFilters() {
    building_ = true;
    kkod_->clear();
    numer_->clear();
    trasa_->clear();
    sygnatura_->clear();
    tskrot_->clear();
    faktura_->setCurrentIndex(0);
    dateBox_->setChecked(false);
    appliedFrom_.reset();
    appliedTo_.reset();
    building_ = false;
    rebuild();
}

// Enter opens the specyfikacja only while the grid has focus, but it is accepted in every case, so
// the base handler never receives it.
void TForm13::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        if (grid()->hasFocus()) ui::guarded(this, [this] { openSpecyfikacja(); });
        e->accept();
        return;
    }
    ui::ListForm::keyPressEvent(e);
}

// The list is rebuilt only when the header change is accepted.
void TForm13::onChange() {
    auto* f = new TForm68(this, currentNote());
    child_ = f;
    connect(f, &QDialog::accepted, this, [this] { ui::guarded(this, [this] { rebuild(); }); });
    ui::openModal(f);
}

// An invoiced note is refused with a warning; a note whose header is not found goes on to the
// delete question.
bool TForm13::confirmDelete() {
    const auto h = delivery::loadHeader(currentNote());
    if (h && delivery::stateOf(*h) == delivery::NoteState::Invoiced) {
        ui::warning(this, QString::fromUtf8(delivery::kMsgNaDokumencieUsun));
        return false;
    }
    return ui::question(this, QString::fromUtf8(delivery::kMsgUsunDokument), QString::fromUtf8(delivery::kTitleUsunDokument));
}

// The note number is taken from the record handed over, not from the current row.
void TForm13::onDelete(const QSqlRecord& rec) { delivery::deleteNote(rec.value(u"numer"_s).toLongLong()); }

// The list is rebuilt after any close of the specyfikacja, accepted or not.
void TForm13::openSpecyfikacja() {
    if (!hasRows()) return;
    auto* f = new TForm42(this, currentNote());
    child_ = f;
    connect(f, &QDialog::finished, this, [this] { ui::guarded(this, [this] { rebuild(); }); });
    ui::openModal(f);
}

// The menu gets a callable rather than a list, so it reads the listed notes with the filters in
// force when it calls it.
void TForm13::approve() {
    if (!hasRows() || mode_ != delivery::ListMode::ToApprove) return;
    auto* menu = new TForma152(this, currentNote(), [this] { return listedNotes(); });
    child_ = menu;
    connect(menu, &TForma152::approvalsDone, this, [this] { ui::guarded(this, [this] { rebuild(); }); });
    ui::openModal(menu);
}

// A missing date range goes out as null QDate values.
void TForm13::invoice() {
    if (!hasRows() || mode_ != delivery::ListMode::Approved) return;
    ui::FormRequest r;
    r.caller = this;
    r.args = {{u"numer"_s, currentNote()},
              {u"from"_s, appliedFrom_.value_or(QDate())},
              {u"to"_s, appliedTo_.value_or(QDate())}};
    QVariantMap others;
    const delivery::NoteListFilter f = filter();
    // The route goes out only when the route filter is filled in, and the contractor only when its
    // text is not empty.
    if (f.trasa) others.insert(u"route"_s, *f.trasa);
    if (!f.kkod.isEmpty()) others.insert(u"contractor"_s, f.kkod);
    r.args.insert(u"filter"_s, others);
    // The notes the list shows: the collective invoice marks those it takes beyond them.
    QVariantList listed;
    for (qint64 n : listedNotes()) listed << n;
    r.args.insert(u"listed"_s, listed);
    // The list is rebuilt when the lent invoice form reports that it is done.
    r.onDone = [this](const QVariant&) { ui::guarded(this, [this] { rebuild(); }); };
    child_ = ui::openLent(QString::fromLatin1(ui::lent::kInvoiceFromNotes), r);
}

// TForm46 opens for the current note only when the list has rows.
void TForm13::printNote() {
    if (hasRows()) child_ = TForm46::open(this, currentNote());
}

// A series is opened only when the filters list at least one note.
void TForm13::printSeries() {
    std::vector<qint64> notes = listedNotes();
    if (!notes.empty()) child_ = TForm46::openSeries(this, std::move(notes));
}

// The packaging register opens for the contractor of the current row.
void TForm13::openPackaging() {
    if (hasRows()) child_ = TForma133::open(this, current(u"nr_kontr"_s).toLongLong());
}

// The totals of every listed note are recounted; the grid is rebuilt before the count is reported.
void TForm13::repair() {
    const int n = delivery::repairTotals(listedNotes());
    rebuild();
    ui::info(this, u"Przeliczono i zapisano wartości dowodów dostawy: %1 !"_s.arg(n));
}
