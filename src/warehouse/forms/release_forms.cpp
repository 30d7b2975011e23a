// The forms of the internal releases.
#include "warehouse/forms/release_forms.h"

#include "base/config.h"
#include "base/helpers.h"
#include "base/run_state.h"
#include "catalog/contractors.h"
#include "orders/forms/order_screen.h"
#include "orders/standing_orders.h"
#include "store/connection.h"
#include "ui/form.h"
#include "ui/fields.h"
#include "ui/grid_formats.h"
#include "ui/lent_forms.h"
#include "ui/messages.h"
#include "ui/vat_totals_panel.h"
#include "warehouse/forms/lot_agreement.h"
#include "warehouse/forms/release_printouts.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSqlRecord>
#include <QTableView>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace warehouse {

namespace {

// The chooser modes of this form in the contractor and product lists.
constexpr int kPointModeRelease = 6;
constexpr int kProductModeRelease = 7;

QString quantityText(double v) { return base::formatFixed(v, 2); }

// An invalid date, such as a default-constructed QDate, falls back to the working date, so the
// edit never opens empty.
QDateEdit* makeDateEdit(QWidget* parent, const QDate& d) {
    return ui::dateEdit(parent, d.isValid() ? d : base::workingDate());
}

// Opens the product chooser limited to kind "W" and to the given point's contractor number. The
// callback's true or false return is passed through to ui::openLentChooser unchanged.
QDialog* chooseProduct(QWidget* caller, qint64 point, ui::ChooserCallback onChosen) {
    return ui::openLentChooser(ui::lent::kProducts, caller, kProductModeRelease, std::move(onChosen),
                               {{u"kind"_s, u"W"_s}, {u"contractor"_s, point}});
}

}  // namespace

// ---- TForm36 --------------------------------------------------------------------------------

TForm36::TForm36(QWidget* parent, std::optional<FromOrder> fromOrder)
    : ui::DocumentEditor(parent, u"Nowy dokument wydania pieczywa do własnego punktu sprzedaży"_s),
      entry_(base::workingDate()),
      fromOrder_(std::move(fromOrder)) {
    setObjectName(u"TForm36"_s);
    QGridLayout* h = headerLayout();
    QWidget* area = headerArea();
    // The number shown is only a proposal and is read-only. The number the release really gets is
    // the one returned by saveRelease in save(), which is kept in saved_.
    numer_ = new QLineEdit(QString::number(proposedReleaseNumber()), area);
    numer_->setObjectName(u"numer"_s);
    numer_->setReadOnly(true);
    numer_->setMaximumWidth(110);
    data_ = makeDateEdit(area, entry_.dataW);
    data_->setObjectName(u"data_w"_s);
    kod_ = new QLineEdit(area);
    kod_->setObjectName(u"kod_k"_s);
    kod_->setReadOnly(true);
    kod_->setMaximumWidth(110);
    nazwa_ = new QLineEdit(area);
    nazwa_->setObjectName(u"nazwa_k"_s);
    nazwa_->setReadOnly(true);
    h->addWidget(new QLabel(u"Numer WW:"_s, area), 0, 0);
    h->addWidget(numer_, 0, 1);
    h->addWidget(new QLabel(u"Data wystawienia:"_s, area), 0, 2);
    h->addWidget(data_, 0, 3);
    h->addWidget(new QLabel(u"Kod:"_s, area), 1, 0);
    h->addWidget(kod_, 1, 1);
    h->addWidget(new QLabel(u"Nazwa:"_s, area), 1, 2);
    h->addWidget(nazwa_, 1, 3);
    wybierz_ = new QPushButton(u"&Wybierz punkt sprzedaży"_s, area);
    ok_ = new QPushButton(u"&Ok !"_s, area);
    ok_->setObjectName(u"ok"_s);
    ok_->setToolTip(u"Wciśnij ENTER gdy gotowe !"_s);
    h->addWidget(wybierz_, 0, 4);
    h->addWidget(ok_, 1, 4);
    h->addWidget(new QLabel(u"Wciśnij ENTER gdy gotowe !"_s, area), 2, 3);
    h->setColumnStretch(3, 1);
    connect(wybierz_, &QPushButton::clicked, this, [this] { ui::guarded(this, [this] { choosePoint(); }); });
    connect(ok_, &QPushButton::clicked, this, [this] { ui::guarded(this, [this] { accept(); }); });

    // The F3 button is added like any key button, then removed and put back at index 0 so that it
    // comes first on the key bar.
    fromOrders_ = addKeyButton(u"F3 - ...z zamówień"_s, QKeySequence(Qt::Key_F3), [this] { fetchOrders(); });
    keyBar()->removeWidget(fromOrders_);
    keyBar()->insertWidget(0, fromOrders_);
    total_ = new QLabel(this);
    total_->setObjectName(u"razem"_s);
    body()->addWidget(total_, 0, Qt::AlignRight);
    // documentTotals() returns empty VatTotals, so the VAT panel stays hidden. The total_ label,
    // filled by showHeader(), shows the gross sum instead.
    totalsPanel()->hide();

    // "Różnica" shows suma, and "Wartość brutto" is suma times cenaB. So a line with suma 8 and
    // cenaB 1.50 is worth 12.00, whatever the issued and returned figures are.
    setLines<ReleaseLine>(entry_.lines(),
                          {
                              {u"Kod"_s, 80, -1, [](const ReleaseLine& l) { return QVariant(l.tkod); }},
                              {u"Nazwa wyrobu"_s, 230, -1, [](const ReleaseLine& l) { return QVariant(l.nazwa); }},
                              {u"Wydano"_s, 80, -1, [](const ReleaseLine& l) { return QVariant(quantityText(l.iloscW)); },
                               Qt::AlignRight},
                              {u"Zwrócono"_s, 80, -1, [](const ReleaseLine& l) { return QVariant(quantityText(l.zwrot)); },
                               Qt::AlignRight},
                              {u"Różnica"_s, 80, -1, [](const ReleaseLine& l) { return QVariant(quantityText(l.suma)); },
                               Qt::AlignRight},
                              {u"Cena Brutto"_s, 90, 2, [](const ReleaseLine& l) { return QVariant(l.cenaB); }},
                              {u"Wartość brutto"_s, 100, 2, [](const ReleaseLine& l) { return QVariant(l.suma * l.cenaB); }},
                          });
    setDeleteQuestion(u"Czy na pewno usunąć ten rekord z bazy ???"_s, u"UWAGA !!! - USUWANIE !!!"_s);
    setLeaveQuestion({}, {});
    // With Ok as the default button, ENTER runs accept(), which the tooltip and the label on row 2
    // ask for.
    ok_->setDefault(true);
    // Moving between lines refreshes the header, which also recomputes the gross total from every
    // line.
    connect(this, &ui::DocumentEditor::currentLineChanged, this, [this] { showHeader(); });
    showHeader();
    resize(1000, 620);
}

// With a FromOrder, the point is taken and accepted at once, and accept() then fetches the
// standing orders. Without one, the point chooser is queued on a zero timer so that it runs from
// the event loop after open() has returned.
TForm36* TForm36::open(QWidget* opener, std::optional<FromOrder> fromOrder) {
    auto* f = new TForm36(opener, std::move(fromOrder));
    ui::openModal(f);
    if (f->fromOrder_) {
        f->pickPoint(f->fromOrder_->point);
        ui::guarded(f, [f] { f->accept(); });
    } else {
        QTimer::singleShot(0, f, [f] { ui::guarded(f, [f] { f->choosePoint(); }); });
    }
    return f;
}

// Lists only the own contractors (catalog::kContractorsOwn). Returning true tells the chooser the
// pick was taken.
void TForm36::choosePoint() {
    ui::openLentChooser(ui::lent::kContractors, this, kPointModeRelease,
                        [this](const QSqlRecord& r) {
                            pickPoint(r.value(u"numer"_s).toLongLong());
                            return true;
                        },
                        {{u"which"_s, catalog::kContractorsOwn}});
}

// If contractorInfo finds nothing for the number, the header stays as it was and no message is
// shown.
void TForm36::pickPoint(qint64 numer) {
    const std::optional<orders::ContractorInfo> k = orders::contractorInfo(numer);
    if (!k) return;
    entry_.kodK = k->numer;
    entry_.nazwaK = k->nazwa1;
    showHeader();
}

// Switches the form between its two stages. Before accept only the point chooser and Ok work;
// after it the grid, add, F3 and save work, and those two are disabled. The total sums suma times
// cenaB, so lines of 8×1.50 and 2×3.00 show 18.00.
void TForm36::showHeader() {
    kod_->setText(entry_.kodK > 0 ? QString::number(entry_.kodK) : QString());
    nazwa_->setText(entry_.nazwaK);
    linesGrid()->setEnabled(accepted_);
    addButton()->setEnabled(accepted_);
    fromOrders_->setEnabled(accepted_);
    saveButton()->setEnabled(accepted_);
    wybierz_->setEnabled(!accepted_);
    ok_->setEnabled(!accepted_);
    double total = 0;
    for (const ReleaseLine& l : entry_.lines()) total += l.suma * l.cenaB;
    total_->setText(u"Razem brutto: %1"_s.arg(base::formatFixed(total, 2)));
}

// Handles three states in order. A saved release closes the dialog, an already accepted header
// does nothing, and otherwise the header is checked by acceptHeader. A Refusal there keeps the
// form in the header stage.
void TForm36::accept() {
    // Once the release is saved the window closes (F6 ends here); before, this is "&Ok !".
    if (saved_) {
        ui::DocumentEditor::accept();
        return;
    }
    if (accepted_) return;
    try {
        entry_.acceptHeader();
    } catch (const store::Refusal& r) {
        ui::info(this, r.message(), r.title);
        return;
    }
    accepted_ = true;
    showHeader();
    linesGrid()->setFocus();
    // From the order screen the standing orders are loaded straight away. Otherwise the product
    // chooser is queued, and the isVisible check skips it if the form has closed in the meantime.
    if (fromOrder_)
        fetchOrders();
    else
        QTimer::singleShot(0, this, [this] {
            if (isVisible()) addLine();
        });
}

void TForm36::fetchOrders() {
    if (!accepted_) return;
    // Uses the order table that the calling order screen shows, or else the order set in use for
    // the current run.
    const QString table = fromOrder_ ? fromOrder_->orderTable : orders::orderSetInUse(base::run()).table;
    try {
        // A Refusal is shown with "Informacja !" when it carries no title. A DbError gets one
        // fixed warning. In both cases the grid and header are not refreshed.
        entry_.fetchStandingOrders(table);
    } catch (const store::Refusal& r) {
        ui::info(this, r.message(), r.title.isEmpty() ? u"Informacja !"_s : r.title);
        return;
    } catch (const store::DbError&) {
        ui::warning(this, kWWBladZamowien);
        return;
    }
    linesChanged();
    showHeader();
}

// Does nothing until the header is accepted. The chooser is limited to the chosen point
// (entry_.kodK).
void TForm36::addLine() {
    if (!accepted_) return;
    chooseProduct(this, entry_.kodK, [this](const QSqlRecord& r) {
        try {
            // addProduct returns the new line's position. The quantity window is opened for that
            // position with thenAdd set, so adding loops: product, then quantities, then product
            // again, until a chooser or window is left.
            const size_t pos = entry_.addProduct(r.value(u"indeks"_s).toString());
            linesChanged(pos);
            QTimer::singleShot(0, this, [this, pos] { openQuantity(pos, true); });
            return true;
        } catch (const store::Refusal& e) {
            ui::showRefusal(this, e);
            return false;
        }
    });
}

void TForm36::changeLine(size_t position) { openQuantity(position, false); }

// A position past the end of the lines is ignored. The callback stores the quantities at the
// captured position, repaints that line and the total, and reopens the product chooser when
// thenAdd is set.
void TForm36::openQuantity(size_t position, bool thenAdd) {
    if (position >= entry_.lines().size()) return;
    auto* f = new TForm37(this, entry_.lines()[position], [this, position, thenAdd](double issued, double returned) {
        entry_.setQuantities(position, issued, returned);
        linesChanged(position);
        showHeader();
        if (thenAdd)
            QTimer::singleShot(0, this, [this] {
                if (isVisible()) addLine();
            });
    });
    ui::openModal(f);
}

void TForm36::deleteLine(size_t position) {
    entry_.removeLine(position);
    linesChanged();
    showHeader();
}

// saved_ is 0 until a release is saved and then holds its number. If saveRelease throws, saved_
// stays 0 and the form stays open for another try.
bool TForm36::save() {
    if (saved_) {
        // The entry is on a saved release already: a second F6 would save its lines again.
        ui::info(this, u"Ten dokument został już zapisany jako WW nr %1 !!!"_s.arg(saved_), kWWInformacja);
        return false;
    }
    entry_.dataW = data_->date();
    try {
        saved_ = saveRelease(entry_);
    } catch (const store::Refusal& r) {
        ui::info(this, r.message(), r.title.isEmpty() ? kWWInformacja : r.title);
        return false;
    }
    // Tells the order screen first, then queues the printout window on the opener. QPointer lets
    // the queued call see whether the opener still exists, and the number is copied because this
    // form may close before the timer fires.
    if (fromOrder_ && fromOrder_->saved) fromOrder_->saved();
    QPointer<QWidget> opener = parentWidget();
    const qint64 numer = saved_;
    QTimer::singleShot(0, opener, [opener, numer] {
        if (opener) ui::guarded(opener, [&] { ui::openModal(new TForm47(opener, numer)); });
    });
    return true;
}

// ---- TForm37 --------------------------------------------------------------------------------

TForm37::TForm37(QWidget* parent, const ReleaseLine& line, std::function<void(double, double)> saved)
    : ui::EditorForm(parent, u"Zmiana ilości"_s), saved_(std::move(saved)) {
    setObjectName(u"TForm37"_s);
    setColumnTable(store::Alias::Tarn, u"poz_ww"_s);
    auto* g = new QGridLayout;
    g->addWidget(new QLabel(line.tkod + u"  "_s + line.nazwa, this), 0, 0, 1, 2);
    g->addWidget(new QLabel(u"Wydano:"_s, this), 1, 0);
    g->addWidget(numberField(u"ilosc_w"_s, line.iloscW, 0), 1, 1);
    g->addWidget(new QLabel(u"Zwrócono:"_s, this), 2, 0);
    g->addWidget(numberField(u"zwrot"_s, line.zwrot, 0), 2, 1);
    body()->addLayout(g);
    focusField(u"ilosc_w"_s);
}

// If both quantities are zero, ui::confirmZeroQuantity asks first, and declining keeps the window
// open. The callback gets both values: issued, then returned.
bool TForm37::save() {
    const double issued = number(u"ilosc_w"_s);
    const double returned = number(u"zwrot"_s);
    if (issued == 0 && returned == 0 && !ui::confirmZeroQuantity(this, edit(u"ilosc_w"_s))) return false;
    saved_(issued, returned);
    return true;
}

// ---- TForm38 --------------------------------------------------------------------------------

TForm38::TForm38(QWidget* parent) : ui::ListForm(parent, u"Lista wystawionych dokumentów wydania wewnętrznego"_s) {
    setObjectName(u"TForm38"_s);
    setQuery(releaseListSql(), {},
             {{u"numer"_s, u"Numer WW"_s, 90},
              {u"kod_k"_s, u"Punkt"_s, 70},
              {u"nazwa_k"_s, u"Nazwa punktu sprzedaży"_s, 360},
              {u"data_w"_s, u"Data wyst. WW"_s, 110}});
    auto* panel = new QHBoxLayout;
    zatwierdzony_ = new QLabel(this);
    zatwierdzony_->setObjectName(u"zatwierdzony"_s);
    przez_ = new QLabel(this);
    dataZ_ = new QLabel(this);
    panel->addWidget(new QLabel(u"Zatwierdzony:"_s, this));
    panel->addWidget(zatwierdzony_);
    panel->addSpacing(20);
    panel->addWidget(new QLabel(u"...przez:"_s, this));
    panel->addWidget(przez_);
    panel->addSpacing(20);
    panel->addWidget(new QLabel(u"...w dniu:"_s, this));
    panel->addWidget(dataZ_);
    panel->addStretch();
    body()->addLayout(panel);

    offerActions(false, true, true);
    addKeyButton(u"F2 - Drukuj"_s, QKeySequence(Qt::Key_F2), [this] { print(); });
    approve_ = addKeyButton(u"F6 - Zatwierdź"_s, QKeySequence(Qt::Key_F6), [this] { approveCurrent(); });
    addKeyButton(u"F10 - Specyfikacja"_s, QKeySequence(Qt::Key_F10), [this] { openSpecyfikacja(); });
    // Approval needs the "stany" setting to read TAK after trimming and upper-casing, so " tak "
    // counts too.
    ui::needsSetting(approve_, base::readKonfig().text(u"stany"_s).trimmed().toUpper() == "TAK"_L1, ui::kStockControlSetting);
    // A double click opens the specyfikacja here, not the date change of F5.
    disconnect(grid(), &QTableView::doubleClicked, this, nullptr);
    connect(grid(), &QTableView::doubleClicked, this, [this] { ui::guarded(this, [this] { openSpecyfikacja(); }); });
    connect(this, &ui::ListForm::currentChanged, this, [this] { showPanel(); });
    refresh();
    showPanel();
    resize(820, 560);
}

// Returns 0 for an empty list, and approveCurrent treats 0 as "nothing selected".
qint64 TForm38::currentNumber() const { return hasRows() ? current(u"numer"_s).toLongLong() : 0; }

// Here a release counts as approved only when zatwierdz, after trimming, is exactly "TAK", with no
// case folding. Unapproved rows show NIE in bold red. The approval date shows the first ten
// characters of data_z, the date part of an ISO date-time text.
void TForm38::showPanel() {
    const bool has = hasRows();
    const bool tak = has && current(u"zatwierdz"_s).toString().trimmed() == "TAK"_L1;
    zatwierdzony_->setText(has ? (tak ? u"TAK"_s : u"NIE"_s) : QString());
    zatwierdzony_->setStyleSheet(tak ? QString() : u"color: red; font-weight: bold"_s);
    przez_->setText(has ? current(u"przez"_s).toString() : QString());
    dataZ_->setText(has ? ui::shownText(current(u"data_z"_s).toString().left(10)) : QString());
}

// The date change window starts from the row's data_w, read as an ISO date from its first ten
// characters. The list is reloaded only when that window is accepted.
void TForm38::onChange() {
    if (!hasRows()) return;
    auto* f = new TForma154(this, currentNumber(), QDate::fromString(current(u"data_w"_s).toString().left(10), Qt::ISODate));
    connect(f, &QDialog::accepted, this, [this] { refresh(); });
    ui::openModal(f);
}

bool TForm38::confirmDelete() {
    // An approved release is never deleted. The warning replaces the yes/no question.
    if (current(u"zatwierdz"_s).toString().trimmed() == "TAK"_L1) {
        ui::warning(this, kWWNieUsuwaj);
        return false;
    }
    return ui::question(this, u"Czy na pewno chcesz usunąć ten dokument ???"_s, u"UWAGA - USUWANIE !!!"_s);
}

void TForm38::onDelete(const QSqlRecord& r) {
    deleteRelease(r.value(u"numer"_s).toLongLong());
    refresh();
}

// Works on the current row only, and row 0 means no rows. LotNeeded shows its message and then
// opens the lot agreement when a lot came back. Any other failure only warns. The list is reloaded
// in every case, so the panel shows the new approval state.
void TForm38::approveCurrent() {
    const qint64 numer = currentNumber();
    if (numer == 0) return;
    const ReleaseApproval r = approveRelease(numer, base::run().uzytkownikOpis, base::workingDate());
    switch (r.outcome) {
    case ReleaseApprovalOutcome::Approved:
        break;
    case ReleaseApprovalOutcome::LotNeeded:
        ui::warning(this, r.message);
        if (r.lot) uzgodnijPartie(this, *r.lot);
        break;
    default:
        ui::warning(this, r.message);
    }
    refresh();
}

void TForm38::openSpecyfikacja() {
    if (!hasRows()) return;
    ui::openModal(new TfWWSpecyfikacja(this, currentNumber()));
}

void TForm38::print() {
    if (!hasRows()) return;
    ui::openModal(new TForm47(this, currentNumber()));
}

// ---- TForma154 ------------------------------------------------------------------------------

TForma154::TForma154(QWidget* parent, qint64 numer, const QDate& dzien) : ui::EditorForm(parent, u"Zmiana daty"_s), numer_(numer) {
    setObjectName(u"TForma154"_s);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(u"Dokument WW nr: "_s + QString::number(numer), this));
    data_ = makeDateEdit(this, dzien);
    row->addWidget(data_);
    body()->addLayout(row);
}

// A DbError from the date update shows a warning and keeps the window open.
bool TForma154::save() {
    try {
        changeReleaseDate(numer_, data_->date());
    } catch (const store::DbError&) {
        ui::warning(this, kWWBladAktualizacji);
        return false;
    }
    return true;
}

// ---- TfWWSpecyfikacja -----------------------------------------------------------------------

TfWWSpecyfikacja::TfWWSpecyfikacja(QWidget* parent, qint64 numer)
    : ui::ListForm(parent, u"Specyfikacja dokumentu WW"_s), numer_(numer) {
    setObjectName(u"TfWWSpecyfikacja"_s);
    // The point comes from the saved header. If the release is not found, point_ stays 0 and the
    // product chooser is filtered with 0.
    if (const std::optional<ReleaseHeader> h = readRelease(numer)) point_ = h->kodK;
    setQuery(releaseLinesSql(),
             {{u":n"_s, numer}},
             {{u"tkod"_s, u"Kod"_s, 75},
              {u"nazwa_w"_s, u"Nazwa wyrobu"_s, 210},
              {u"ilosc_w"_s, u"Wydano"_s, 70, 2},
              {u"zwrot"_s, u"Zwrócono"_s, 75, 2},
              {u"suma"_s, u"Różnica"_s, 70, 2},
              {u"cena_b"_s, u"Cena brutto"_s, 85, 2},
              {u"wrt_b"_s, u"Wartość brutto"_s, 100, 2},
              {u"partia"_s, u"Partia"_s, 60}});
    addSearchHeader(u"Kod:"_s, [this] { applyFilter(); });
    // Shows a row when the search text is empty, or when its tkod contains that text, ignoring
    // case. So "12" matches "A123".
    setRowFilter([this](int row) {
        const QString f = searchEdit()->text().trimmed();
        return f.isEmpty() || rows().value(row, u"tkod"_s).toString().contains(f, Qt::CaseInsensitive);
    });
    total_ = new QLabel(this);
    total_->setObjectName(u"razem"_s);
    body()->addWidget(total_, 0, Qt::AlignRight);
    offerActions(true, true, true);
    connect(this, &ui::ListForm::loaded, this, [this] { showTotal(); });
    refresh();
    showTotal();
    resize(980, 560);
}

// Re-reads every line of the release from the store instead of the visible rows. The total
// therefore covers the whole release even while the Kod filter hides rows.
void TfWWSpecyfikacja::showTotal() {
    double sum = 0;
    for (const ReleaseLine& l : readReleaseLines(numer_)) sum += l.wrtB;
    total_->setText(u"Razem brutto: %1"_s.arg(base::formatFixed(sum, 2)));
}

// A product already on the release is refused with a warning. Otherwise the line is prefilled by
// lineForProduct, and the editor is queued so that it opens after the chooser has returned true.
// The list reloads when the editor is accepted.
void TfWWSpecyfikacja::onAdd() {
    chooseProduct(this, point_, [this](const QSqlRecord& r) {
        const QString indeks = r.value(u"indeks"_s).toString();
        for (const ReleaseLine& l : readReleaseLines(numer_))
            if (l.indeks == indeks) {
                ui::warning(this, kWWPozycjaJuzJest);
                return false;
            }
        const ReleaseLine line = lineForProduct(point_, indeks);
        QTimer::singleShot(0, this, [this, line] {
            auto* f = new TForma108(this, numer_, line, true);
            connect(f, &QDialog::accepted, this, [this] { refresh(); });
            ui::openModal(f);
        });
        return true;
    });
}

// Finds the line by indeks_w among freshly read lines. If it is no longer there, nothing opens.
void TfWWSpecyfikacja::onChange() {
    if (!hasRows()) return;
    const QString indeks = current(u"indeks_w"_s).toString();
    for (const ReleaseLine& l : readReleaseLines(numer_))
        if (l.indeks == indeks) {
            auto* f = new TForma108(this, numer_, l, false);
            connect(f, &QDialog::accepted, this, [this] { refresh(); });
            ui::openModal(f);
            return;
        }
}

bool TfWWSpecyfikacja::confirmDelete() {
    return ui::question(this, u"Czy usunąć tę pozycję z listy ?"_s, u"UWAGA ! - USUWANIE !!!"_s);
}

void TfWWSpecyfikacja::onDelete(const QSqlRecord& r) {
    deleteSpecyfikacjaLine(numer_, r.value(u"indeks_w"_s).toString());
    refresh();
}

// ---- TForma108 ------------------------------------------------------------------------------

TForma108::TForma108(QWidget* parent, qint64 numer, std::optional<ReleaseLine> line, bool isNew)
    : ui::EditorForm(parent, u"Zmiana pozycji na WW"_s), numer_(numer), line_(std::move(line)), new_(isNew) {
    setObjectName(u"TForma108"_s);
    setColumnTable(store::Alias::Tarn, u"poz_ww"_s);
    auto* g = new QGridLayout;
    g->addWidget(new QLabel(u"Indeks:"_s, this), 0, 0);
    g->addWidget(textField(u"indeks_w"_s, line_ ? line_->indeks : QString(), true), 0, 1);
    g->addWidget(new QLabel(u"Nazwa:"_s, this), 1, 0);
    g->addWidget(textField(u"nazwa_w"_s, line_ ? line_->nazwa : QString(), true), 1, 1);
    g->addWidget(new QLabel(u"Cena netto:"_s, this), 2, 0);
    // The price field's last argument is !new_, so its setting differs between a new line and an
    // existing one. save() writes the price only for a new line.
    g->addWidget(numberField(u"cena_j"_s, line_ ? line_->cenaJ : 0.0, 2, false, !new_), 2, 1);
    g->addWidget(new QLabel(u"Wydano:"_s, this), 3, 0);
    g->addWidget(numberField(u"ilosc_w"_s, line_ ? line_->iloscW : 0.0, 0), 3, 1);
    g->addWidget(new QLabel(u"Zwrócono:"_s, this), 4, 0);
    g->addWidget(numberField(u"zwrot"_s, line_ ? line_->zwrot : 0.0, 0), 4, 1);
    body()->addLayout(g);
    focusField(u"ilosc_w"_s);
}

bool TForma108::save() {
    // Refuses when no line was given or its index is blank, for example a default TForma108 with
    // no product.
    if (!line_ || line_->indeks.trimmed().isEmpty()) {
        refuse(kWWBrakIndeksu);
        return false;
    }
    if (number(u"ilosc_w"_s) == 0 && number(u"zwrot"_s) == 0 && !ui::confirmZeroQuantity(this, edit(u"ilosc_w"_s)))
        return false;
    if (new_) {
        ReleaseLine l = *line_;
        l.cenaJ = number(u"cena_j"_s);
        l.iloscW = number(u"ilosc_w"_s);
        l.zwrot = number(u"zwrot"_s);
        addSpecyfikacjaLine(numer_, l);
    } else {
        // For an existing line only the two quantities are written, keyed by the line's index.
        changeSpecyfikacjaQuantities(numer_, line_->indeks, number(u"ilosc_w"_s), number(u"zwrot"_s));
    }
    return true;
}

// ---- commands -------------------------------------------------------------------------------

void registerReleaseCommands() {
    ui::lendForm(u"ww_nowy"_s, [](QWidget* w) { TForm36::open(w); });
    ui::lendForm(u"ww_lista"_s, [](QWidget* w) { ui::openModal(new TForm38(w)); });
    ui::lendForm(u"rejestr_ww"_s, [](QWidget* w) { ui::openModal(new TForm39(w)); });
    // "Zrób WW" of the order screen: the point's standing orders become a new release.
    ui::lendForm(ui::lent::kReleaseFromOrder, ui::FormOpener([](const ui::FormRequest& r) -> QDialog* {
                     TForm36::FromOrder o;
                     o.point = r.args.value(u"contractor"_s).toLongLong();
                     // QPointer is used because the order screen may close before the release is
                     // saved. The saved callback then skips rebuild(), and the order table falls
                     // back to the order set in use.
                     QPointer<TForm80> screen = qobject_cast<TForm80*>(r.caller);
                     o.orderTable = (screen ? screen->orderSet() : orders::orderSetInUse(base::run())).table;
                     // The screen shows the accepted mark once the release is saved.
                     o.saved = [screen, point = o.point] {
                         if (screen) ui::guarded(screen, [&] { screen->rebuild(point); });
                     };
                     return TForm36::open(r.caller, std::move(o));
                 }));
}

}  // namespace warehouse
