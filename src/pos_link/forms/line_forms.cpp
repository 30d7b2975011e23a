// TfKomunikator, TfTransfer and TfListaPozycjiZlecenia: the production line's transfer windows.
#include "pos_link/forms/line_forms.h"

#include "base/run_state.h"
#include "pos_link/connection.h"
#include "pos_link/forms/memory_grid.h"
#include "production/stock_update.h"
#include "ui/messages.h"

#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>

using namespace Qt::StringLiterals;
using namespace pos_link;

namespace {

// Formats a number in the current locale with a fixed count of decimals; 2.5 with 1 decimal is
// "2.5" or "2,5" depending on the locale.
QString num(double v, int decimals) { return QLocale().toString(v, 'f', decimals); }

// Wraps a widget in a titled group box with 4-pixel margins.
QGroupBox* boxed(QWidget* parent, const QString& title, QWidget* inside) {
    auto* box = new QGroupBox(title, parent);
    auto* l = new QVBoxLayout(box);
    l->setContentsMargins(4, 4, 4, 4);
    l->addWidget(inside);
    return box;
}

}  // namespace

// ---- TfKomunikator ---------------------------------------------------------------------------------

TfKomunikator::TfKomunikator(QWidget* parent, qint64 numer)
    : ui::Form(parent, u"Komunikator"_s), t_(Transfer::open(numer)) {
    // t_ is opened in the initializer list, so an exception from Transfer::open leaves the
    // constructor and no window is made.
    setObjectName(u"TfKomunikator"_s);
    const production::OrderHeader& o = t_.order();
    // The heading shows the order's number, its date as dd-MM-yyyy and its shift in bold.
    auto* head = new QLabel(u"Numer: <b>%1</b>&nbsp;&nbsp;&nbsp;..z dnia: <b>%2</b>&nbsp;&nbsp;&nbsp;Zmiana: <b>%3</b>"_s.arg(
                                o.numer)
                                .arg(o.data.toString(u"dd-MM-yyyy"_s))
                                .arg(o.zmiana),
                            this);
    body()->addWidget(boxed(this, u" Zlecenie Produkcyjne: "_s, head));
    items_ = new MemoryGrid(this, {{u"Id"_s, 50}, {u"Kod"_s, 70}, {u"Nazwa"_s, 170}, {u"Ilość"_s, 70, true},
                                   {u"Reszta"_s, 0, true}});
    batches_ = new MemoryGrid(this, {{u"Id"_s, 50}, {u"Kod"_s, 70}, {u"Nazwa"_s, 170}, {u"Ilość"_s, 70, true},
                                     {u"Szarża"_s, 0, true}});
    ingredients_ = new MemoryGrid(this, {{u"Kod"_s, 90}, {u"Nazwa"_s, 300}, {u"Zużycie"_s, 100, true}, {u"Jm"_s, 0}});
    auto* top = new QHBoxLayout;
    top->addWidget(boxed(this, u" Pozycje zlecenia: "_s, items_), 1);
    auto* middle = new QVBoxLayout;
    auto* all = new QPushButton(u"Prześlij wszystkie pozycje zlecenia"_s, this);
    auto* back = new QPushButton(u"Cofnij wszystkie pozycje wysłane"_s, this);
    // With auto-default off, Enter in the window does not press either of these buttons.
    for (QPushButton* b : {all, back}) b->setAutoDefault(false);
    middle->addStretch();
    middle->addWidget(all);
    middle->addWidget(back);
    middle->addStretch();
    top->addLayout(middle);
    top->addWidget(boxed(this, u" Wysyłane pozycje zlecenia: "_s, batches_), 1);
    body()->addLayout(top, 2);
    body()->addWidget(boxed(this, u" Surowce: "_s, ingredients_), 1);
    // przeslij throws store::Refusal instead of showing it, so both button handlers go through
    // ui::guarded.
    connect(all, &QPushButton::clicked, this, [this] { ui::guarded(this, [this] { przeslij(); }); });
    connect(back, &QPushButton::clicked, this, [this] { ui::guarded(this, [this] { cofnij(); }); });
    // The key buttons call their methods directly; wyslij and odbierz deal with their own errors.
    addKeyButton(u"F6 - Wyślij"_s, QKeySequence(Qt::Key_F6), [this] { wyslij(); });
    addKeyButton(u"F8 - Odbierz"_s, QKeySequence(Qt::Key_F8), [this] { odbierz(); });
    addKeyButton(u"Esc - Powrót"_s, QKeySequence(Qt::Key_Escape), [this] { reject(); });
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
        QMenu m(this);
        m.addAction(u"Powrót"_s, this, &QDialog::reject);
        m.exec(mapToGlobal(p));
    });
    std::vector<QStringList> rows;
    // Ingredients are filled once here; show_ does not refill them, so they stay as read when the
    // window opened.
    for (const IngredientUse& i : t_.ingredients()) rows.push_back({i.tkod, i.nazwa, num(i.zuzycie, 3), i.jm});
    ingredients_->setRows(rows);
    show_();
    resize(1200, 660);
}

// Refills the products and batches grids from t_ after each change; setRows puts the cursor back
// on the first row.
void TfKomunikator::show_() {
    std::vector<QStringList> rows;
    for (const TransferItem& i : t_.items()) rows.push_back({i.indeks, i.tkod, i.nazwa, num(i.ilosc, 1), num(i.reszta, 1)});
    items_->setRows(rows);
    rows.clear();
    for (const Batch& b : t_.batches()) rows.push_back({b.indeks, b.tkod, b.nazwa, num(b.ilosc, 1), QString::number(b.szarza)});
    batches_->setRows(rows);
}

void TfKomunikator::przeslij() {
    // An order already marked as sent (wyslano 1) cannot be batched again.
    if (t_.order().wyslano == 1) throw store::Refusal(QString::fromUtf8(kMsgJuzTransferowane));
    // Existing batches are replaced only after the user agrees; answering no leaves them
    // untouched.
    if (!t_.batches().empty() &&
        !ui::question(this, QString::fromUtf8(kMsgAnulowacPozycje), QString::fromUtf8(kTitleAnulowac)))
        return;
    t_.makeBatches();
    show_();
}

void TfKomunikator::cofnij() {
    t_.dropBatches();
    show_();
}

void TfKomunikator::wyslij() {
    // The progress window deletes itself when closed; show returns at once, so the sending below
    // runs while it is on screen.
    auto* progress = new TfTransfer(this);
    progress->setAttribute(Qt::WA_DeleteOnClose);
    progress->show();
    try {
        // sendBatches reports progress through these callbacks: each log line goes to the window's
        // text and each percentage to its bar.
        sendBatches(mainDb(), t_, [progress](const QString& l) { progress->append(l); },
                    [progress](int p) { progress->setPercent(p); });
    } catch (const store::Refusal& r) {
        // On failure the progress window closes and t_ is not read again, so the grids keep what
        // they showed before.
        progress->close();
        ui::showRefusal(this, r);
        return;
    } catch (const store::DbError& e) {
        progress->close();
        // The driver's text follows kMsgBladTransmisji directly, with no line break between them.
        ui::error(this, QString::fromUtf8(kMsgBladTransmisji) + e.message());
        return;
    }
    // After a successful send the transfer is read again by the order's number, so the grids show
    // what the database now holds; the progress window stays open for its Ok button.
    t_ = Transfer::open(t_.order().numer);
    show_();
}

void TfKomunikator::odbierz() {
    auto* list = new TfListaPozycjiZlecenia(this, t_.order());
    // When the line list is accepted (the order was received), this window closes too.
    connect(list, &QDialog::accepted, this, [this] { accept(); });
    ui::openModal(list);
}

// ---- TfTransfer ------------------------------------------------------------------------------------

TfTransfer::TfTransfer(QWidget* parent) : ui::Form(parent, u"Trwa transfer danych !!!"_s) {
    setObjectName(u"TfTransfer"_s);
    bar_ = new QProgressBar(this);
    bar_->setFormat(u"Procent wykonania...[%p%]"_s);
    bar_->setRange(0, 100);
    bar_->setValue(0);
    log_ = new QPlainTextEdit(this);
    log_->setReadOnly(true);
    log_->setFont(QFont(u"DejaVu Sans Mono"_s));
    body()->addWidget(bar_);
    body()->addWidget(new QLabel(u"Informacje:"_s, this));
    body()->addWidget(log_, 1);
    addBarButton(u"Ok"_s, u"ok"_s, [this] { accept(); });
    setWindowModality(Qt::WindowModal);
    resize(760, 480);
}

// Events other than user input are processed so the bar and log repaint while sending runs in this
// thread, while clicks and keys wait until it returns.
void TfTransfer::setPercent(int p) {
    bar_->setValue(p);
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TfTransfer::append(const QString& line) { log_->appendPlainText(line); }

// ---- TfListaPozycjiZlecenia ------------------------------------------------------------------------

TfListaPozycjiZlecenia::TfListaPozycjiZlecenia(QWidget* parent, const production::OrderHeader& order)
    : ui::Form(parent, u"Lista pozycji zlecenia"_s), order_(order) {
    setObjectName(u"TfListaPozycjiZlecenia"_s);
    batches_ = new MemoryGrid(this, {{u"Zlec. [nr]"_s, 80, true}, {u"Szar. [id]"_s, 70, true}, {u"Recep. [id]"_s, 80, true},
                                     {u"Nazwa wyrobu"_s, 280}, {u"Ilość"_s, 90, true}, {u"Status"_s, 0}});
    usage_ = new MemoryGrid(this, {{u"Szar. [id]"_s, 70, true}, {u"Recep. [id]"_s, 80, true}, {u"Kod"_s, 70, true},
                                   {u"Nazwa surowca"_s, 240}, {u"Ilość [zad.]"_s, 90, true}, {u"Ilość [wyk.]"_s, 90, true},
                                   {u"Tolerancja"_s, 80, true}, {u"Status"_s, 0}});
    body()->addWidget(batches_, 1);
    body()->addWidget(usage_, 1);
    addBarButton(u"Usuń"_s, u"usun"_s, [this] { usun(); });
    // F6 and the context menu's "Pobierz" both call zapisz and close the window only when it
    // returns true.
    addKeyButton(u"F6 - Zapisz"_s, QKeySequence(Qt::Key_F6), [this] {
        if (zapisz()) accept();
    });
    addKeyButton(u"Esc - Powrót"_s, QKeySequence(Qt::Key_Escape), [this] { reject(); });
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
        QMenu m(this);
        m.addAction(u"Pobierz"_s, this, [this] {
            if (zapisz()) accept();
        });
        m.exec(mapToGlobal(p));
    });
    reload();
    resize(1000, 600);
}

void TfListaPozycjiZlecenia::reload() {
    try {
        // If the report cannot be read, the error is shown and the report is emptied, so the grids
        // show no rows rather than old ones.
        report_ = readLineReport(mainDb(), order_);
    } catch (const store::DbError& e) {
        ui::error(this, QString::fromUtf8(kMsgBladPobieraniaLinii) + u"\n"_s + e.message());
        report_ = {};
    }
    // Each status flag is shown as "Ok" or "NOk".
    const auto ok = [](bool s) { return s ? u"Ok"_s : u"NOk"_s; };
    std::vector<QStringList> rows;
    for (const LineBatch& b : report_.batches)
        rows.push_back({QString::number(b.zlecenieID), QString::number(b.szarzaID), QString::number(b.receptaID), b.nazwa,
                        num(b.ilosc, 3), ok(b.status)});
    batches_->setRows(rows);
    rows.clear();
    for (const LineUsage& u : report_.usage)
        rows.push_back({QString::number(u.szarzaID), QString::number(u.receptaID), QString::number(u.surowiecID), u.nazwa,
                        num(u.zadana, 3), num(u.wykonana, 3), num(u.tolerancja, 2), ok(u.status)});
    usage_->setRows(rows);
}

void TfListaPozycjiZlecenia::usun() {
    const int r = batches_->current();
    // The grid rows are built from report_.batches in the same order, so row r is batch r; -1
    // means the grid is empty.
    if (r < 0) return;
    if (!ui::question(this, QString::fromUtf8(kMsgUsunPozycjeZlecenia), QString::fromUtf8(kTitleUsunPozycjeZlecenia))) return;
    const LineBatch b = report_.batches[size_t(r)];
    try {
        // A failed delete only shows its error; the report is read again either way so the grid
        // shows the line's real state.
        deleteLineBatch(mainDb(), order_, b.receptaID, b.szarzaID);
    } catch (const store::DbError& e) {
        ui::error(this, QString::fromUtf8(kMsgBladUsuwaniaLinii) + u"\n"_s + e.message());
    }
    reload();
}

bool TfListaPozycjiZlecenia::zapisz() {
    ReceiptResult r;
    try {
        // The order is received with the work date of the current run.
        r = receiveFromLine(mainDb(), order_.numer, base::run().dataPracy);
    } catch (const store::Refusal& e) {
        ui::showRefusal(this, e);
        return false;
    } catch (const store::DbError& e) {
        ui::showException(this, e);
        return false;
    }
    // Shortages stop the receipt: each one becomes a line such as "M1 Mąka: zużycie 12,500 kg,
    // stan 10,000" under the shortage message, and the window stays open.
    if (!r.shortages.empty()) {
        QStringList lines;
        for (const production::Requirement& s : r.shortages)
            lines << u"%1 %2: zużycie %3 %4, stan %5"_s.arg(s.skod, s.nazwa_s, num(s.produkcja, 3), s.jm_s, num(s.sstan, 3));
        ui::warning(this, production::shortageMessage() + u"\n\n"_s + lines.join(u"\n"_s));
        return false;
    }
    // Nothing was posted, so zapisz returns false and the window stays open.
    if (!r.posted) return false;  // nothing on the line for this order
    // A StockUpdateResult is filled only with the items without lots, and each of its closing
    // messages is shown in its own info box.
    production::StockUpdateResult messages;
    messages.withoutLots = r.withoutLots;
    for (const QString& m : messages.closingMessages()) ui::info(this, m);
    return true;
}
