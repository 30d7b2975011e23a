// The inbox of suppliers' invoices from KSeF and the taking of one into a purchase.
#include "ksef/forms/receive_forms.h"

#include "base/run_state.h"
#include "ksef/settings.h"
#include "store/errors.h"
#include "ui/fields.h"
#include "ui/lent_forms.h"
#include "ui/messages.h"
#include "warehouse/forms/purchase_forms.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSqlRecord>
#include <QTableWidget>
#include <QTextBrowser>

using namespace Qt::StringLiterals;

namespace ksef::forms {

namespace {

// The product list in the purchase's mode.
constexpr int kProductModePurchase = 4;

// Prefers the user's description and falls back to the login name when the description is empty.
// Both takeCorrection and takeIntoPurchase receive this text as the person taking the invoice in.
QString userName() {
    const base::RunState& r = base::run();
    return r.uzytkownikOpis.isEmpty() ? r.uzytkownik : r.uzytkownikOpis;
}

// Fixed-point text with the given number of decimals, so number(1234.5, 2) gives "1234.50". The
// matching grid uses it for a line's net value.
QString number(double v, int decimals) { return QString::number(v, 'f', decimals); }

// A moment of the system (UTC) as the office reads it: local time, DD-MM-RRRR GG:MM:SS.
QString shownTime(const QString& iso) {
    // Reads the moment with optional milliseconds and shows it in the machine's local zone. A text
    // that does not parse is returned unchanged, so an unexpected mark is still shown rather than
    // left blank.
    const QDateTime t = QDateTime::fromString(iso, Qt::ISODateWithMs);
    return t.isValid() ? t.toLocalTime().toString(u"dd-MM-yyyy HH:mm:ss"_s) : iso;
}

// Each entry gives the query column, its heading and its width. Only the three amount columns
// carry a fourth value, 2.
std::vector<ui::ListColumn> inboxColumns() {
    return {{u"dostawca"_s, u"Dostawca"_s, 220},
            {u"nip_spr"_s, u"NIP"_s, 95},
            {u"numer"_s, u"Numer faktury"_s, 130},
            {u"data_wyst"_s, u"Wystawiona"_s, 85},
            {u"data_przyj"_s, u"Otrzymana"_s, 85},
            {u"netto"_s, u"Netto"_s, 90, 2},
            {u"vat"_s, u"VAT"_s, 80, 2},
            {u"brutto"_s, u"Brutto"_s, 90, 2},
            {u"waluta"_s, u"Wal."_s, 40},
            {u"stan"_s, u"Stan"_s, 220},
            {u"nr_ksef"_s, u"Numer KSeF"_s, 270}};
}

}  // namespace

// ---- the inbox ---------------------------------------------------------------------------------

TfKsefOdebrane::TfKsefOdebrane(QWidget* parent) : ui::ListForm(parent, u"Faktury zakupu z KSeF"_s) {
    setObjectName(u"TfKsefOdebrane"_s);
    // Both date filters start on the working date's year, from 1 January to 31 December.
    const QDate day = base::workingDate();
    auto* filters = new QHBoxLayout;
    filters->addWidget(new QLabel(u"Stan:"_s, this));
    state_ = new QComboBox(this);
    state_->setObjectName(u"stan"_s);
    // The first entry carries a null QString as its data, where the others carry the state
    // constants; reload passes whichever is current to inboxQuery.
    state_->addItem(u"wszystkie"_s, QString());
    state_->addItem(u"nowe"_s, kStanNowa);
    state_->addItem(u"przyjęte do zakupu"_s, kStanZakup);
    state_->addItem(u"odłożone"_s, kStanOdlozona);
    filters->addWidget(state_);
    filters->addWidget(new QLabel(u"Data wystawienia od:"_s, this));
    from_ = ui::dateEdit(this, QDate(day.year(), 1, 1));
    from_->setObjectName(u"od"_s);
    filters->addWidget(from_);
    filters->addWidget(new QLabel(u"do:"_s, this));
    to_ = ui::dateEdit(this, QDate(day.year(), 12, 31));
    to_->setObjectName(u"do"_s);
    filters->addWidget(to_);
    filters->addStretch();
    // Inserted at index 0 so the filters sit above everything the list form already put in its
    // body.
    body()->insertLayout(0, filters);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(new QLabel(u"Powód odłożenia:"_s, this));
    reason_ = new QLineEdit(this);
    reason_->setObjectName(u"powod"_s);
    // A reason is cut at 240 characters as it is typed.
    reason_->setMaxLength(240);
    bottom->addWidget(reason_, 1);
    progress_ = new QProgressBar(this);
    progress_->setObjectName(u"postep"_s);
    // Hidden until fetch shows it, and hidden again by fetch's Restore guard.
    progress_->setVisible(false);
    bottom->addWidget(progress_);
    body()->addLayout(bottom);
    status_ = new QLabel(this);
    status_->setObjectName(u"status"_s);
    // An empty receive mark means nothing has been fetched yet; otherwise the mark is shown in
    // local time through shownTime.
    status_->setText(u"Faktury otrzymane do: %1"_s.arg(receiveMark().isEmpty() ? u"jeszcze nie pobierano"_s : shownTime(receiveMark())));
    body()->addWidget(status_);

    // The first query runs before the filters are connected, and each later change of state or
    // date reruns it through reload.
    reload();
    connect(state_, &QComboBox::currentIndexChanged, this, [this] { reload(); });
    connect(from_, &QDateEdit::dateChanged, this, [this] { reload(); });
    connect(to_, &QDateEdit::dateChanged, this, [this] { reload(); });
    // Of the list's three actions only the second is offered, and its button becomes "F5 -
    // Przyjmij do zakupu"; onChange is overridden to call take.
    offerActions(false, true, false);
    changeButton()->setText(u"F5 - Przyjmij do zakupu"_s);
    addBarButton(u"F2 - Pobierz faktury zakupu z KSeF"_s, u"pobierz"_s, [this] { fetch(); }, QKeySequence(Qt::Key_F2),
                 changeButton());
    addBarButton(u"F3 - Podgląd"_s, u"podglad"_s, [this] { preview(); }, QKeySequence(Qt::Key_F3));
    addBarButton(u"F7 - Odłóż"_s, u"odloz"_s, [this] { setAsideCurrent(true); }, QKeySequence(Qt::Key_F7));
    addBarButton(u"F8 - Przywróć"_s, u"przywroc"_s, [this] { setAsideCurrent(false); }, QKeySequence(Qt::Key_F8));
    resize(1340, 640);
}

void TfKsefOdebrane::reload() {
    const InboxQuery q = inboxQuery(state_->currentData().toString(), from_->date(), to_->date());
    setQuery(q.sql, q.params, inboxColumns());
}

void TfKsefOdebrane::fetch() {
    // Stops a second synchronisation from starting inside the first, for instance from an event
    // dispatched during the progress callback's processEvents.
    if (fetching_) return;
    // The settings are read before anything on screen changes, so if reading them throws, the bar,
    // the flag and the cursor are untouched.
    const SendSettings s = receiveSettings();
    fetching_ = true;
    progress_->setVisible(true);
    // A range of 0..0 makes the bar a busy indicator until the callback reports how many invoices
    // were found.
    progress_->setRange(0, 0);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The destructor runs on every way out, return or exception. It clears fetching_, hides the
    // bar and undoes the single setOverrideCursor above, so the cursor is never left waiting.
    struct Restore {
        TfKsefOdebrane* f;
        ~Restore() {
            f->fetching_ = false;
            f->progress_->setVisible(false);
            QApplication::restoreOverrideCursor();
        }
    } restore{this};
    try {
        // The callback gets the count stored so far, the count found and a line of text. Once
        // found is above zero the bar becomes determinate: 30 stored of 120 found shows a quarter.
        const SyncResult r = synchronise(s, base::workingDate().year(), [this](int stored, int found, const QString& line) {
            if (found > 0) {
                progress_->setRange(0, found);
                progress_->setValue(stored);
            }
            status_->setText(line);
            // Lets the label and bar repaint during the long call while keeping clicks and keys
            // out.
            QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        });
        status_->setText(u"Pobrano nowych faktur: %1 (już odebranych wcześniej: %2). Faktury otrzymane do: %3"_s.arg(r.stored)
                             .arg(r.already)
                             .arg(shownTime(r.mark)));
    } catch (const store::DbError& e) {
        // On a store error the message stays in the status line and the list is refreshed to what
        // the store holds now; the error is then rethrown for the caller to report.
        status_->setText(u"Pobieranie przerwane: "_s + e.message());
        refresh();
        throw;
    }
    refresh();
}

void TfKsefOdebrane::preview() {
    // With an empty list there is no current row to read, so nothing is opened.
    if (!hasRows()) return;
    const QString k = current(u"nr_ksef"_s).toString().trimmed();
    // The KSeF number is trimmed before the lookup, and is set on the invoice afterwards because
    // readReceived gets only the XML.
    ReceivedInvoice inv = readReceived(receivedXml(k));
    inv.ksefNumber = k;
    // lastOpened is a QPointer, so it becomes null once the dialog is destroyed.
    lastOpened = ui::openModal(new TfKsefPodglad(this, inv));
}

void TfKsefOdebrane::take() {
    if (!hasRows()) return;
    TakeDraft d = prepareTakeover(current(u"nr_ksef"_s).toString().trimmed());
    if (d.invoice.isCorrection()) {
        // The corrected purchase's header is loaded only for the question; without one the
        // question names the purchase by its number.
        const std::optional<warehouse::PurchaseHeader> h = warehouse::loadPurchaseHeader(d.corrected);
        if (!ui::question(this, u"Faktura korygująca %1 zostanie przyjęta jako korekta zakupu %2. Kontynuować ?"_s.arg(
                                    d.invoice.number, h ? h->nrStr : QString::number(d.corrected))))
            return;
        try {
            // The first attempt does not accept a difference. Only a Refusal on the field
            // "roznica" that the user agrees to is retried with acceptance; any other refusal, or
            // a "no", is rethrown.
            takeCorrection(d, userName(), base::workingDate(), false);
        } catch (const store::Refusal& r) {
            if (r.field != u"roznica"_s || !ui::question(this, r.text() + u"\n\nZapisać korektę mimo różnicy ?"_s))
                throw;
            takeCorrection(d, userName(), base::workingDate(), true);
        }
        // A correction never opens the matching window; the list is refreshed and the method
        // returns.
        refresh();
        return;
    }
    // A plain invoice goes to line matching. Its callback refreshes this list once the purchase is
    // saved.
    lastOpened = ui::openModal(new TfKsefDopasowanie(this, std::move(d), [this] { refresh(); }));
}

void TfKsefOdebrane::setAsideCurrent(bool aside) {
    if (!hasRows()) return;
    // The reason is simplified: whitespace is trimmed and collapsed, so a reason of spaces only
    // counts as empty.
    const QString why = reason_->text().simplified();
    // A reason is required only to set an invoice aside. The Refusal names "powod", the object
    // name of the reason field. Bringing an invoice back passes a null QString.
    if (aside && why.isEmpty()) throw store::Refusal(u"Wpisz powód odłożenia faktury !"_s, u"powod"_s);
    setAside(current(u"nr_ksef"_s).toString().trimmed(), aside ? why : QString());
    // Cleared after each change so the next invoice set aside needs a reason of its own.
    reason_->clear();
    refresh();
}

// ---- the invoice shown -------------------------------------------------------------------------

TfKsefPodglad::TfKsefPodglad(QWidget* parent, const ReceivedInvoice& inv) : ui::Form(parent, u"Faktura z KSeF"_s) {
    setObjectName(u"TfKsefPodglad"_s);
    view_ = new QTextBrowser(this);
    view_->setObjectName(u"faktura"_s);
    view_->setHtml(readableInvoice(inv));
    body()->addWidget(view_, 1);
    addKeyButton(u"Esc - Powrót"_s, QKeySequence(Qt::Key_Escape), [this] { reject(); });
    resize(1000, 620);
}

// ---- the matching of the lines -------------------------------------------------------------------

TfKsefDopasowanie::TfKsefDopasowanie(QWidget* parent, TakeDraft draft, std::function<void()> onSaved)
    : ui::Form(parent, u"Przyjęcie faktury z KSeF do zakupu"_s), d_(std::move(draft)), onSaved_(std::move(onSaved)) {
    setObjectName(u"TfKsefDopasowanie"_s);
    auto* head = new QLabel(this);
    // The date is shown as DD-MM-YYYY, the form the inbox uses.
    head->setText(u"Faktura %1 z dnia %2, numer KSeF %3"_s.arg(d_.invoice.number, d_.invoice.issueDate.toString(u"dd-MM-yyyy"_s),
                                                              d_.ksefNumber));
    body()->addWidget(head);
    supplier_ = new QLabel(this);
    supplier_->setObjectName(u"dostawca"_s);
    // With a known supplier the invoice's name and NIP are shown. Otherwise the label announces
    // the new contractor prepared in the draft, using its "nazwa1" and the invoice's two address
    // lines.
    if (d_.supplier)
        supplier_->setText(u"Dostawca: %1 (NIP %2)"_s.arg(d_.invoice.sellerName, d_.invoice.sellerNip));
    else
        supplier_->setText(u"Dostawca: brak kontrahenta z NIP %1 – zostanie dopisany nowy: %2, %3 %4"_s.arg(
            d_.invoice.sellerNip, d_.newSupplier.text(u"nazwa1"_s), d_.invoice.sellerAddress1, d_.invoice.sellerAddress2));
    body()->addWidget(supplier_);
    grid_ = new QTableWidget(this);
    grid_->setObjectName(u"pozycje"_s);
    // Ten columns, in the same order as the ten cells that showLines builds for each line.
    grid_->setColumnCount(10);
    grid_->setHorizontalHeaderLabels({u"Lp."_s, u"Nazwa na fakturze"_s, u"J.m."_s, u"Ilość"_s, u"Wartość netto"_s, u"VAT"_s,
                                      u"Towar"_s, u"Ilość w j.m. towaru"_s, u"Dopasowano"_s, u"Uwagi"_s});
    // The grid is read-only; lines change only through F4 and F9, which edit the draft and redraw.
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->verticalHeader()->hide();
    grid_->horizontalHeader()->setStretchLastSection(true);
    body()->addWidget(grid_, 1);
    auto* note = new QLabel(u"F4 wybiera towar dla podświetlonej pozycji, F9 ją pomija (dopiszesz ją ręcznie w dokumencie). "
                            "Przypisania zapamiętuje się dla dostawcy przy zapisie dokumentu. F6 otwiera dokument zakupu "
                            "wypełniony pozycjami faktury."_s,
                            this);
    note->setWordWrap(true);
    body()->addWidget(note);
    addKeyButton(u"F4 - Wybierz towar"_s, QKeySequence(Qt::Key_F4), [this] {
        const int row = grid_->currentRow();
        // -1 means no line is current, so there is nothing to choose a product for.
        if (row < 0) return;
        // The product list opens in its purchase mode, and the chosen record's "indeks" goes to
        // chooseFor for the row that was current when F4 was pressed.
        ui::openLentChooser(ui::lent::kProducts, this, kProductModePurchase, [this, row](const QSqlRecord& r) {
            chooseFor(row, r.value(u"indeks"_s).toString());
            return true;
        });
    });
    addKeyButton(u"F9 - Pomiń / przywróć pozycję"_s, QKeySequence(Qt::Key_F9), [this] {
        const int row = grid_->currentRow();
        if (row < 0) return;
        // Passes the opposite of the line's current flag, so a second F9 brings a skipped line
        // back.
        skipLine(d_, static_cast<size_t>(row), !d_.lines[static_cast<size_t>(row)].skipped);
        showLines();
    });
    addKeyButton(u"F6 - Dokument zakupu"_s, QKeySequence(Qt::Key_F6), [this] { openPurchase(); });
    addKeyButton(u"Esc - Powrót"_s, QKeySequence(Qt::Key_Escape), [this] { reject(); });
    showLines();
    resize(1200, 520);
}

void TfKsefDopasowanie::showLines() {
    // Remembers the current row, with -1 turned into 0, so the selection survives the rebuild.
    const int current = std::max(0, grid_->currentRow());
    grid_->setRowCount(static_cast<int>(d_.lines.size()));
    for (int r = 0; r < grid_->rowCount(); ++r) {
        const TakeLine& l = d_.lines[static_cast<size_t>(r)];
        // The line number gets " (przed)" when source.before is set. Quantities use up to ten
        // significant digits, so 2.5 prints as "2.5".
        const QStringList cells{QString::number(l.source.nr) + (l.source.before ? u" (przed)"_s : QString()),
                                l.source.name,
                                l.source.unit,
                                QString::number(l.source.quantity, 'g', 10),
                                number(l.source.net, 2),
                                l.source.rate,
                                l.indeks.isEmpty() ? u"— brak —"_s : l.kod + u" "_s + l.nazwa,
                                l.indeks.isEmpty() || !l.problem.isEmpty() ? QString() : QString::number(l.ilosc, 'g', 10) + u" "_s + l.jm,
                                l.skipped ? u"pominięta"_s : l.matchedBy,
                                l.skipped ? u"Pominięta – dopisz ją ręcznie w dokumencie zakupu (F4 w dokumencie)"_s : l.problem};
        for (int c = 0; c < cells.size(); ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            item->setToolTip(cells[c]);
            grid_->setItem(r, c, item);
        }
        // Lines with a problem that are not skipped are shown in dark red across every cell.
        if (!l.problem.isEmpty() && !l.skipped)
            for (int c = 0; c < cells.size(); ++c) grid_->item(r, c)->setForeground(Qt::darkRed);
    }
    grid_->resizeColumnsToContents();
    // The remembered row is clamped to the last row: with 5 rows and row 7 remembered, row 4 is
    // selected.
    if (grid_->rowCount() > 0) grid_->selectRow(std::min(current, grid_->rowCount() - 1));
}

void TfKsefDopasowanie::chooseFor(int row, const QString& indeks) {
    // chooseProduct updates the draft's line, and the grid is redrawn from the draft.
    chooseProduct(d_, static_cast<size_t>(row), indeks);
    showLines();
}

TForm25* TfKsefDopasowanie::openPurchase() {
    // The purchase is built from the draft and dated with the working date.
    const warehouse::Purchase p = purchaseOf(d_, base::workingDate());
    auto* editor = new TForm25(
        this, p,
        [this](warehouse::Purchase& doc) {
            // Compares the editor's totals line by line with the invoice. accepted is true only
            // when they disagree and the user agrees to save anyway; agreeing totals and a "no"
            // both pass false to takeIntoPurchase.
            const TotalsCheck c = checkTotals(warehouse::detailedTotals(doc.lines), d_.invoice);
            const bool accepted = !c.agree() && ui::question(this, u"Sumy dokumentu nie zgadzają się z fakturą z KSeF.\n%1\n\n"
                                                                    "Zapisać dokument mimo różnicy ?"_s.arg(c.difference()),
                                                              u"RÓŻNICA Z FAKTURĄ !!!"_s);
            takeIntoPurchase(d_, doc, userName(), base::workingDate(), accepted);
        },
        [this] {
            // After the save the inbox's callback runs first (its refresh), then accept closes the
            // matching window.
            if (onSaved_) onSaved_();
            accept();
        });
    ui::openModal(editor);
    return editor;
}

void registerReceiveCommands() {
    // Lends the inbox under the kKsefInbox name; each call opens a new modal inbox on the given
    // widget.
    ui::lendForm(QString::fromLatin1(ui::lent::kKsefInbox), [](QWidget* w) { ui::openModal(new TfKsefOdebrane(w)); });
}

}  // namespace ksef::forms
