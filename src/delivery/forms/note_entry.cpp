// TForm11, the entry of a new delivery note.
#include "delivery/forms/note_entry.h"

#include "delivery/forms/finalisation.h"
#include "delivery/forms/note_line_editor.h"
#include "delivery/forms/packaging_register.h"
#include "delivery/forms/widgets.h"
#include "delivery/notes.h"
#include "base/run_state.h"
#include "ui/messages.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSqlRecord>
#include <QTableView>
#include <QTimer>
#include <algorithm>

using namespace Qt::StringLiterals;
using delivery::NoteLine;
using delivery::forms::valueField;

namespace {
// The contractor chooser's mode for a new delivery note.
constexpr int kContractorModeNewNote = 1;
// Shown when the picked contractor number is no longer found.
const QString kMsgBrakKontrahenta = u"Tego kontrahenta nie ma już w bazie danych !!!"_s;
}  // namespace

// entry_ keeps the note being typed, built on settings read once here, and later settings changes
// do not reach this form. A set fromOrder_ puts the form in from-order mode, which changes
// start(), fetchOrder(), save() and the accepted handler.
TForm11::TForm11(QWidget* parent, std::optional<FromOrder> fromOrder)
    : ui::DocumentEditor(parent, u"Wprowadzanie nowego dowodu dziennej dostawy:"_s),
      entry_(delivery::NoteSettings::read()),
      fromOrder_(std::move(fromOrder)) {
    setObjectName(u"TForm11"_s);
    const delivery::NoteSettings& cfg = entry_.settings();
    QGridLayout* h = headerLayout();
    QWidget* area = headerArea();

    h->addWidget(new QLabel(u"Indeks kontrahenta:"_s, area), 0, 0);
    auto* row0 = new QHBoxLayout;
    // Each header field gets an object name, and contractorField looks it up by that name inside
    // headerArea().
    row0->addWidget(valueField(area, "numer", 8));
    row0->addWidget(new QLabel(u"Kod:"_s, area));
    row0->addWidget(valueField(area, "kkod", 12));
    row0->addWidget(new QLabel(u"Rabat:"_s, area));
    row0->addWidget(valueField(area, "rabat", 6));
    row0->addWidget(new QLabel(u"Płatnik:"_s, area));
    row0->addWidget(valueField(area, "platnik", 8));
    row0->addWidget(new QLabel(u"Bank:"_s, area));
    row0->addWidget(valueField(area, "bkod", 10));
    row0->addStretch();
    h->addLayout(row0, 0, 1);
    h->addWidget(new QLabel(u"Nazwa kontrahenta:"_s, area), 1, 0);
    h->addWidget(valueField(area, "nazwa1", 50), 1, 1);

    h->addWidget(new QLabel(u"Typ:"_s, area), 2, 0);
    auto* row2 = new QHBoxLayout;
    typ_ = new QComboBox(area);
    typ_->setObjectName(u"typ"_s);
    // Index 1 ("Paragon") becomes kStatusParagon in save(). Any other index becomes
    // kStatusFaktura.
    typ_->addItems({u"Faktura"_s, u"Paragon"_s});
    row2->addWidget(typ_);
    trasaBox_ = new QWidget(area);
    auto* trasaRow = new QHBoxLayout(trasaBox_);
    trasaRow->setContentsMargins(12, 0, 0, 0);
    trasaRow->addWidget(new QLabel(u"Trasa:"_s, trasaBox_));
    const delivery::forms::RouteField route = delivery::forms::routeField(trasaBox_, 4);
    trasa_ = route.edit;
    trasaRow->addLayout(route.layout);
    trasaRow->addStretch();
    row2->addWidget(trasaBox_, 1);
    row2->addStretch();
    h->addLayout(row2, 2, 1);

    auto* buttons = new QVBoxLayout;
    wybierz_ = new QPushButton(u"&Wybierz kontrahenta"_s, area);
    pobierz_ = new QPushButton(u"pobierz z Zam. &Stałych"_s, area);
    opakowania_ = new QPushButton(u"OPAKOWANIA"_s, area);
    for (QPushButton* b : {wybierz_, pobierz_, opakowania_}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    h->addLayout(buttons, 0, 2, 3, 1);
    h->setColumnStretch(1, 1);

    // The route field only when routes are in use; it holds the route handed over by the order.
    trasaBox_->setVisible(cfg.trasy);
    if (fromOrder_ && cfg.trasy) trasa_->setText(QString::number(fromOrder_->route));

    // "F8 - CENA" beside the line keys.
    cena_ = addKeyButton(u"F8 - CENA"_s, QKeySequence(Qt::Key_F8), [this] { changePrice(); });
    // addKeyButton appends the button at the end of the key bar. Removing it and inserting it at
    // place 3 puts F8 among the line keys.
    keyBar()->removeWidget(cena_);
    keyBar()->insertWidget(3, cena_);

    // With szukaj 'K', the first column shows the product code (tskrot) under "Kod"; otherwise it
    // shows nrWyrobu under "Indeks".
    const bool byCode = cfg.szukaj == QLatin1Char('K');
    const bool cenysp = entry_.settings().cenysp;
    setLines<NoteLine>(entry_.note().lines,
                       {
                           {byCode ? u"Kod"_s : u"Indeks"_s, 80, -1,
                            [byCode](const NoteLine& l) { return QVariant(byCode ? l.tskrot : l.nrWyrobu); }},
                           {u"NAZWA WYROBU"_s, 250, -1, [](const NoteLine& l) { return QVariant(l.nzwWyrobu); }},
                           {u"WYDANO"_s, 85, -1,
                            [](const NoteLine& l) { return QVariant(delivery::forms::quantityText(l.ilosc)); },
                            Qt::AlignRight},
                           {u"ZWRÓCONO"_s, 90, -1,
                            [](const NoteLine& l) { return QVariant(delivery::forms::quantityText(l.zwrot)); },
                            Qt::AlignRight},
                           {u"RÓŻNICA"_s, 85, -1,
                            [](const NoteLine& l) { return QVariant(delivery::forms::quantityText(l.suma)); },
                            Qt::AlignRight},
                           {u"J.M."_s, 50, -1, [](const NoteLine& l) { return QVariant(l.jm); }},
                           // The price the line is billed at; the price as set stands beside it when
                           // it carries more decimals than are billed.
                           {u"CENA NETTO"_s, 95, -1,
                            [cenysp](const NoteLine& l) {
                                // The price is rounded to what is billed, according to cenysp. The
                                // net value column uses the same flag through billedNet, so price
                                // and value agree.
                                return QVariant(delivery::forms::priceText(delivery::billedPrice(l.cenaN, cenysp)));
                            },
                            Qt::AlignRight},
                           {u"CENA PRZED ZAOKR."_s, 135, -1,
                            [cenysp](const NoteLine& l) {
                                // Gets both the price as set and the billed price, so the column
                                // can show the difference between them.
                                return QVariant(delivery::forms::unroundedPriceText(l.cenaN, delivery::billedPrice(l.cenaN, cenysp)));
                            },
                            Qt::AlignRight},
                           {u"VAT"_s, 45, -1, [](const NoteLine& l) { return QVariant(l.vat); }},
                           {u"WRT. NET."_s, 95, 2,
                            [cenysp](const NoteLine& l) { return QVariant(delivery::billedNet(l, cenysp)); }},
                           {u"WRT. BRUT."_s, 95, 2, [](const NoteLine& l) { return QVariant(l.wrtB); }},
                       });
    // Lines by name with `sortekran`, else by product code.
    if (cfg.sortekran)
        setLineOrder<NoteLine>([](const NoteLine& a, const NoteLine& b) { return a.nzwWyrobu < b.nzwWyrobu; });
    else
        setLineOrder<NoteLine>([](const NoteLine& a, const NoteLine& b) { return a.tskrot < b.tskrot; });
    setDeleteQuestion(QString::fromUtf8(delivery::kMsgUsunPozycjeNowego),
                      QString::fromUtf8(delivery::kTitleUsunPozycjeNowego));

    // Each button's work runs under ui::guarded, so a failure in choosing, fetching or the
    // packaging register is dealt with there and does not leave the click handler.
    connect(wybierz_, &QPushButton::clicked, this, [this] { ui::guarded(this, [this] { chooseContractor(); }); });
    connect(pobierz_, &QPushButton::clicked, this, [this] { ui::guarded(this, [this] { fetchOrder(); }); });
    connect(opakowania_, &QPushButton::clicked, this, [this] { ui::guarded(this, [this] { openPackaging(); }); });
    // F8 works only on a line, so it is disabled while no line is current.
    connect(this, &ui::DocumentEditor::currentLineChanged, this, [this] { cena_->setEnabled(currentLine().has_value()); });
    // Runs after a successful save, while this form closes. The order screen's callback gets the
    // note's contractor number, not the note number. Finalisation opens over the opener with
    // values captured by copy, so it does not depend on this form.
    connect(this, &QDialog::accepted, this, [this] {
        if (saved_ == 0) return;
        if (fromOrder_ && fromOrder_->saved) fromOrder_->saved(entry_.note().header.nrKontr);
        QWidget* opener = parentWidget();
        const qint64 numer = saved_;
        ui::guarded(opener, [opener, numer] { TForm46::open(opener, numer); });
    });
    // Starts empty: with no contractor, the grid is hidden and add, fetch and packaging are
    // disabled.
    showContractor();
    resize(1180, 680);
}

TForm11* TForm11::open(QWidget* opener, std::optional<FromOrder> fromOrder) {
    auto* f = new TForm11(opener, std::move(fromOrder));
    ui::openModal(f);
    // start() is called after the form is opened, so the chooser or the fetch works on the form as
    // shown.
    f->start();
    return f;
}

QLineEdit* TForm11::contractorField(const char* which) const {
    return headerArea()->findChild<QLineEdit*>(QString::fromLatin1(which));
}

void TForm11::start() {
    if (fromOrder_) {
        // The order's contractor is picked at once and its order fetched.
        pickContractor(fromOrder_->contractor);
        // The fetch runs only if the order's contractor was found. Otherwise the warning from
        // pickContractor has already been shown and the note stays empty.
        if (entry_.hasContractor()) fetchOrder();
        return;
    }
    chooseContractor();
}

void TForm11::chooseContractor() {
    QDialog* list = delivery::forms::chooseContractor(this, kContractorModeNewNote, [this](const QSqlRecord& r) {
        pickContractor(r.value(u"numer"_s).toLongLong());
        // Returning whether a contractor is now set tells the chooser whether the pick worked; a
        // contractor that is not found gives false.
        return entry_.hasContractor();
    });
    // child_ keeps the chooser, so the delayed first-line open in pickContractor waits until it is
    // no longer visible.
    child_ = list;
    // A note cannot be entered without a contractor: the form closes with a chooser left empty.
    connect(list, &QDialog::finished, this, [this] {
        // If a contractor was picked earlier and the chooser is reopened and left empty, the form
        // stays open with that contractor.
        if (!entry_.hasContractor()) reject();
    });
}

void TForm11::pickContractor(qint64 numer) {
    const auto k = delivery::contractorForNote(numer);
    // A missing contractor leaves the note's current contractor and lines unchanged.
    if (!k) {
        ui::warning(this, kMsgBrakKontrahenta);
        return;
    }
    const bool first = !entry_.hasContractor();
    entry_.setContractor(*k);
    showContractor();
    // The first pick of a note typed by hand goes on to its first line.
    if (first && !fromOrder_ && entry_.note().lines.empty())
        QTimer::singleShot(0, this, [this] {
            // Put off until the next pass of the event loop. It opens only if this form is still
            // shown and no child (such as the closing chooser) is visible, so two dialogs never
            // open at once.
            if (isVisible() && (!child_ || !child_->isVisible())) openLineForm(std::nullopt);
        });
}

void TForm11::showContractor() {
    const delivery::NoteHeader& h = entry_.note().header;
    const bool has = entry_.hasContractor();
    contractorField("numer")->setText(has ? QString::number(h.nrKontr) : QString());
    contractorField("kkod")->setText(h.kkod);
    contractorField("nazwa1")->setText(h.nzwKontr);
    contractorField("rabat")->setText(has ? delivery::forms::moneyText(h.rabat) : QString());
    // Payer 0 is shown blank, like the other fields before a contractor is chosen.
    contractorField("platnik")->setText(has && h.platnik != 0 ? QString::number(h.platnik) : QString());
    contractorField("bkod")->setText(h.bkod);
    linesGrid()->setVisible(has);
    addButton()->setEnabled(has);
    pobierz_->setEnabled(has);
    opakowania_->setEnabled(has);
    // Totals are worked out again, because changing the contractor can change the discount behind
    // them.
    refreshTotals();
}

void TForm11::addLine() {
    // Keys can reach addLine before a contractor is chosen; a note without one gets no lines.
    if (!entry_.hasContractor()) return;
    openLineForm(std::nullopt);
}

void TForm11::changeLine(size_t position) { openLineForm(position); }

void TForm11::deleteLine(size_t position) {
    entry_.removeLine(position);
    // The line is already gone from entry_. linesChanged() redraws the grid and totals from it.
    linesChanged();
}

void TForm11::openLineForm(std::optional<size_t> position) {
    // TForm12 edits entry_ directly. std::nullopt means a new line, and a position means changing
    // that line. lineSaved reports the position and whether the line was added.
    auto* f = new TForm12(this, entry_, position);
    child_ = f;
    connect(f, &TForm12::lineSaved, this, [this](size_t pos, bool added) {
        linesChanged(pos);
        // Adding goes on with the next line until the product chooser is left empty.
        if (added)
            QTimer::singleShot(0, this, [this] {
                // Put off, so the next line form opens only after this one has closed, and not at
                // all if the note form has closed in between.
                if (isVisible()) openLineForm(std::nullopt);
            });
    });
    ui::openModal(f);
    f->start();
}

void TForm11::changePrice() {
    const auto pos = currentLine();
    // With no current line, F8 does nothing.
    if (!pos) return;
    auto* f = new TfDDZmianaCenyPozycji(this, entry_, *pos);
    child_ = f;
    connect(f, &TfDDZmianaCenyPozycji::priceChanged, this, [this](size_t p) { linesChanged(p); });
    ui::openModal(f);
}

void TForm11::openPackaging() {
    if (!entry_.hasContractor()) return;
    // The register is kept in child_, so the delayed line-form open does not start while it is
    // visible.
    child_ = TForma133::open(this, entry_.note().header.nrKontr);
}

void TForm11::fetchOrder() {
    if (!entry_.hasContractor()) return;
    const orders::OrderSet set = fromOrder_ ? fromOrder_->set : orders::orderSetInUse(base::run());
    // The course is kept within 1..6: a course of 0 fetches course 1, and 9 fetches course 6. The
    // set comes from the order screen in from-order mode, otherwise from the set in use.
    const delivery::OrderFetch r = entry_.fetchStandingOrder(set, std::clamp(base::run().kurs, 1, 6));
    linesChanged();
    QStringList notes;
    if (!r.missingProducts.isEmpty())
        notes << u"Tych wyrobów z zamówienia nie ma już w bazie - pominięto je: "_s + r.missingProducts.join(u", "_s) +
                     u" !!!"_s;
    if (!r.alreadyOnNote.isEmpty())
        notes << u"Te wyroby z zamówienia są już na dowodzie - pozostawiono je bez zmian: "_s +
                     r.alreadyOnNote.join(u", "_s) + u" !"_s;
    // Skipped and already-present products go into one warning, one per line. The "no lines for
    // this course" notice appears only when there is nothing to warn about and nothing was added.
    if (!notes.isEmpty())
        ui::warning(this, notes.join(u"\n"_s));
    else if (r.added == 0)
        ui::info(this, u"Zamówienie stałe tego kontrahenta nie ma pozycji na bieżący kurs !"_s);
}

bool TForm11::save() {
    delivery::Note& n = entry_.note();
    // The type and route are read from the fields only now. toInt() turns an empty or non-numeric
    // route into 0, and with routes unused the route is always 0.
    n.header.status = typ_->currentIndex() == 1 ? QString::fromLatin1(delivery::kStatusParagon)
                                                : QString::fromLatin1(delivery::kStatusFaktura);
    n.header.trasa = entry_.settings().trasy ? trasa_->text().trimmed().toInt() : 0;
    delivery::SaveOptions options;
    options.data = base::run().dataPracy;
    if (fromOrder_) options.fromOrder = fromOrder_->set;
    const QString title = windowTitle();
    setWindowTitle(QString::fromUtf8(delivery::kMsgZapisywanie));
    // The title shows the saving message only while saveNewNote runs. The scope guard restores it
    // even if saveNewNote throws.
    const auto restore = qScopeGuard([this, title] { setWindowTitle(title); });
    // saved_ becomes non-zero only here. The accepted handler relies on that to call the order
    // screen back and open finalisation.
    saved_ = delivery::saveNewNote(n, options);
    return true;
}

// The footer totals come from entry_, the same object the line forms change.
base::VatTotals TForm11::documentTotals() const { return entry_.totals(); }
