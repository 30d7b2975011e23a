/*
 * Dialogs for production orders: creating a new order, listing stored orders and editing their
 * lines, showing raw-material shortages, and choosing printouts. TForm28 works in two stages. The
 * date and shift are fixed first; only then is the lines panel unlocked. Lines come from the
 * product chooser, each followed by a TForm29 quantity prompt, or from imports. Every edit runs
 * refreshGrids, which recomputes the semi-product proposal and the proposed numbers. Saving passes
 * order_ to saveNewOrder and then opens TForm61 on the opener. TForm30 lists stored orders and
 * their lines. It opens TForm63 to add, change or delete a line, refuses all three on closed
 * orders, and on a stock update that is not posted shows TForm62.
 */
#include "production/forms/order_forms.h"

#include "base/config.h"
#include "base/helpers.h"
#include "base/numbering.h"
#include "base/run_state.h"
#include "orders/standing_orders.h"
#include "print/forms/print_dialog.h"
#include "print/printing.h"
#include "production/imports.h"
#include "production/printouts.h"
#include "store/errors.h"
#include "ui/form.h"
#include "ui/fields.h"
#include "ui/lent_forms.h"
#include "ui/messages.h"
#include "ui/period_dialog.h"
#include "ui/report_preview.h"

#include <QCheckBox>
#include <QDir>
#include <QSignalBlocker>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTableWidget>
#include <QTimer>

#include <algorithm>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace production {

namespace {

// Chooser modes of the product list.
constexpr int kModeNewOrder = 6;
// Both values go to the product chooser as its mode: kModeNewOrder from TForm28::chooseProduct,
// kModeOrderLine from TForm63::chooseProduct.
constexpr int kModeOrderLine = 11;

// Turns the UTF-8 message constants (kMsg…, kTitle…) into QString for the message boxes.
QString u8(const char* text) { return QString::fromUtf8(text); }

// The spin box accepts only shifts 1 to 3; QSpinBox clamps an initial value outside that range
// into it.
QSpinBox* shiftBox(QWidget* parent, int value) {
    auto* s = new QSpinBox(parent);
    s->setRange(1, 3);
    s->setValue(value);
    return s;
}

// The column count comes from heads. Widths are applied by position, so a shorter widths list
// leaves the remaining columns at their default width.
QTableWidget* makeGrid(QWidget* parent, const QStringList& heads, const QList<int>& widths) {
    auto* g = new QTableWidget(0, int(heads.size()), parent);
    g->setHorizontalHeaderLabels(heads);
    ui::setUpRecordGrid(g);
    for (int i = 0; i < widths.size(); ++i) g->setColumnWidth(i, widths[i]);
    return g;
}

// Each call puts fresh items into the row. Only columns 3 and above, except column 4, are
// right-aligned. In the five-column semi-product grid this right-aligns just column 3, the
// quantity; the stock in column 2 and the unit in column 4 stay left-aligned.
void setRow(QTableWidget* g, int row, const QStringList& cells) {
    for (int c = 0; c < cells.size(); ++c) {
        auto* item = new QTableWidgetItem(cells[c]);
        if (c >= 3 && c != 4) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        g->setItem(row, c, item);
    }
}

// Every number shown in these grids goes through here with two decimals.
QString qty(double v) { return base::formatFixed(v, 2); }

}  // namespace

// ---- TForm29 ----------------------------------------------------------------------------------

TForm29::TForm29(QWidget* parent, const EntryLine& line, std::function<void(double)> onSaved)
    : ui::EditorForm(parent, u"Zmiana ilości"_s), onSaved_(std::move(onSaved)) {
    // The quantity edited here never reaches the store directly; it leaves only through onSaved_,
    // so the caller decides whether it becomes a new line or a changed one.
    setObjectName(u"TForm29"_s);
    setColumnTable(store::Alias::Tarn, u"poz_prd"_s);
    auto* g = new QGridLayout;
    g->addWidget(new QLabel(u"Indeks:"_s, this), 0, 0);
    g->addWidget(new QLabel(line.indeks, this), 0, 1);
    g->addWidget(new QLabel(u"Kod:"_s, this), 1, 0);
    g->addWidget(new QLabel(line.tkod, this), 1, 1);
    g->addWidget(new QLabel(u"Nazwa:"_s, this), 2, 0);
    g->addWidget(new QLabel(line.nazwa, this), 2, 1);
    g->addWidget(new QLabel(u"Nowa ilość:"_s, this), 3, 0);
    g->addWidget(numberField(u"ilosc"_s, line.ilosc, 2), 3, 1);
    body()->addLayout(g);
    focusField(u"ilosc"_s);
}

// A negative quantity is refused on the field, and zero needs explicit confirmation. Only after
// both checks does onSaved_ receive the value.
bool TForm29::save() {
    const double v = number(u"ilosc"_s);
    if (v < 0) {
        refuse(u8(kMsgZlaIlosc), u"ilosc"_s);
        return false;
    }
    if (v == 0 && !ui::confirmZeroQuantity(this, edit(u"ilosc"_s))) return false;
    onSaved_(v);
    return true;
}

// ---- TForm28 ----------------------------------------------------------------------------------

TForm28::TForm28(QWidget* parent) : ui::Form(parent, u"Nowe zlecenie na produkcję"_s) {
    // Until openLines runs, only the header (date, shift, Ok) is usable: the lines panel and the
    // F4/F5/F9/F6 buttons start disabled. The semi-product date and shift mirror the header while
    // following_ is set.
    setObjectName(u"TForm28"_s);
    order_.data = base::workingDate();
    auto* head = new QHBoxLayout;
    head->addWidget(new QLabel(u"Zlecenie nr:"_s, this));
    // This is only a first proposal; refreshGrids replaces it once it knows whether a semi-product
    // order will take the first number.
    numer_ = new QLabel(QString::number(base::proposeNumber(u"prd"_s)), this);
    numer_->setObjectName(u"numer"_s);
    head->addWidget(numer_);
    head->addSpacing(20);
    head->addWidget(new QLabel(u"Data produkcji:"_s, this));
    data_ = ui::dateEdit(this, order_.data);
    head->addWidget(data_);
    head->addWidget(new QLabel(u"Zmiana:"_s, this));
    zmiana_ = shiftBox(this, 1);
    head->addWidget(zmiana_);
    zmianaNazwa_ = new QLabel(shiftName(1), this);
    head->addWidget(zmianaNazwa_);
    ok_ = new QPushButton(u"&Ok !"_s, this);
    head->addWidget(ok_);
    head->addWidget(new QLabel(u"klawisz: ENTER - aby przejść dalej !"_s, this));
    head->addStretch();
    body()->addLayout(head);
    // A header shift change also updates the shown shift name and is copied into the semi-product
    // shift while following_ holds.
    connect(zmiana_, &QSpinBox::valueChanged, this, [this](int z) {
        zmianaNazwa_->setText(shiftName(z));
        if (following_) semiZmiana_->setValue(z);
    });
    connect(data_, &QDateEdit::dateChanged, this, [this](const QDate& d) {
        if (following_) semiData_->setDate(d);
    });
    // The filter makes Enter move from the date to the shift, and from the shift open the lines.
    data_->installEventFilter(this);
    zmiana_->installEventFilter(this);
    connect(ok_, &QPushButton::clicked, this, [this] { ui::guarded(this, [this] { openLines(); }); });

    linesPanel_ = new QWidget(this);
    auto* lp = new QVBoxLayout(linesPanel_);
    lp->setContentsMargins(0, 0, 0, 0);
    lines_ = makeGrid(linesPanel_, {u"Indeks"_s, u"Kod"_s, u"Nazwa wyrobu"_s, u"Ilość"_s}, {70, 90, 420, 100});
    lines_->setObjectName(u"prdtmp2"_s);
    lp->addWidget(lines_);
    inny_ = new QCheckBox(u"Pobierz z innego podmiotu"_s, linesPanel_);
    inny_->setObjectName(u"inny_podmiot"_s);
    // The other-company checkbox works only when the company chooser form has been lent.
    inny_->setEnabled(ui::isLent(QString::fromLatin1(ui::lent::kCompanyChooser)));
    connect(inny_, &QCheckBox::clicked, this, [this](bool on) { otherCompany(on); });
    lp->addWidget(inny_);

    semiPanel_ = new QGroupBox(u"Zlecenie produkcyjne na półprodukty:"_s, linesPanel_);
    auto* sp = new QVBoxLayout(semiPanel_);
    auto* sh = new QHBoxLayout;
    sh->addWidget(new QLabel(u"Zlecenie nr:"_s, semiPanel_));
    semiNumer_ = new QLabel(semiPanel_);
    sh->addWidget(semiNumer_);
    sh->addSpacing(20);
    sh->addWidget(new QLabel(u"Data produkcji:"_s, semiPanel_));
    semiData_ = ui::dateEdit(semiPanel_, order_.data);
    sh->addWidget(semiData_);
    sh->addWidget(new QLabel(u"Zmiana:"_s, semiPanel_));
    semiZmiana_ = shiftBox(semiPanel_, 1);
    sh->addWidget(semiZmiana_);
    sh->addStretch();
    sp->addLayout(sh);
    semi_ = makeGrid(semiPanel_, {u"Indeks"_s, u"Nazwa półproduktu"_s, u"Stan mag."_s, u"Ilość"_s, u"J.m."_s},
                 {70, 420, 100, 100, 60});
    semi_->setObjectName(u"prdtmp4"_s);
    sp->addWidget(semi_);
    lp->addWidget(semiPanel_);
    body()->addWidget(linesPanel_);
    // Following stops only when the semi-product date or shift changes while that widget has
    // focus, i.e. by the user. Changes copied from the header happen while the semi widgets are
    // unfocused, so they keep following_ set.
    auto stopFollowing = [this] {
        if (semiData_->hasFocus() || semiZmiana_->hasFocus()) following_ = false;
    };
    connect(semiData_, &QDateEdit::dateChanged, this, stopFollowing);
    connect(semiZmiana_, &QSpinBox::valueChanged, this, stopFollowing);

    add_ = addKeyButton(u"F4 - Dodaj"_s, QKeySequence(Qt::Key_F4), [this] { showAddMenu(); });
    change_ = addKeyButton(u"F5 - Zmień"_s, QKeySequence(Qt::Key_F5), [this] { changeCurrent(); });
    delete_ = addKeyButton(u"F9 - Usuń"_s, QKeySequence(Qt::Key_F9), [this] { deleteCurrent(); });
    save_ = addKeyButton(u"F6 - Zapisz"_s, QKeySequence(Qt::Key_F6), [this] {
        if (saveOrder()) accept();
    });
    addKeyButton(u"Esc - Powrót"_s, QKeySequence(Qt::Key_Escape), [this] { reject(); });
    connect(lines_, &QTableWidget::doubleClicked, this, [this] { ui::guarded(this, [this] { changeCurrent(); }); });
    // The semi-product panel stays hidden until refreshGrids finds a non-empty proposal.
    for (QPushButton* b : {add_, change_, delete_, save_}) b->setEnabled(false);
    linesPanel_->setEnabled(false);
    semiPanel_->hide();
    resize(900, 640);
    data_->setFocus();
}

// Enter is consumed (true) in both watched widgets; every other event falls through to the base
// filter.
bool TForm28::eventFilter(QObject* watched, QEvent* event) {
    // Enter in the date moves to the shift; Enter in the shift opens the lines.
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == data_) zmiana_->setFocus();
            else if (watched == zmiana_) ui::guarded(this, [this] { openLines(); });
            return true;
        }
    }
    return ui::Form::eventFilter(watched, event);
}

// The enabled lines panel marks that this already ran, so a second Enter or Ok does nothing.
// Freezing the header fixes order_.data and order_.zmiana for every later import and for saving.
void TForm28::openLines() {
    if (linesPanel_->isEnabled()) return;
    order_.data = data_->date();
    order_.zmiana = zmiana_->value();
    data_->setEnabled(false);
    zmiana_->setEnabled(false);
    ok_->setEnabled(false);
    linesPanel_->setEnabled(true);
    for (QPushButton* b : {add_, change_, delete_, save_}) b->setEnabled(true);
    order_.gathered.clear();
    order_.lines.clear();
    refreshGrids();
    showAddMenu();
}

// Imports read from the chosen company's store alias while one is set, otherwise from "tarn".
QString TForm28::schema() const { return other_ ? store::OtherCompany::alias() : u"tarn"_s; }

// other_ is cleared first, so unchecking, an empty choice or a company without a database all end
// with no other company. The checkbox is then set to match other_. For example, ticking it and
// picking a folder whose database is missing leaves it unchecked with the plain caption.
void TForm28::otherCompany(bool on) {
    other_.reset();
    inny_->setText(u"Pobierz z innego podmiotu"_s);
    if (on) {
        QString dir;
        ui::FormRequest r;
        r.caller = this;
        r.onDone = [&dir](const QVariant& v) { dir = v.toString(); };
        ui::openLent(QString::fromLatin1(ui::lent::kCompanyChooser), r);
        ui::guarded(this, [&] {
            if (!dir.isEmpty()) other_ = std::make_unique<store::OtherCompany>(dir);
        });
        if (other_ && !other_->exists()) {
            other_.reset();
            ui::info(this, u"Brak bazy danych wybranego podmiotu !!!"_s);
        }
        if (other_) inny_->setText(u"Pobierz z innego podmiotu: "_s + QDir::toNativeSeparators(dir));
    }
    const QSignalBlocker quiet(inny_);
    inny_->setChecked(static_cast<bool>(other_));
}

// Every entry adds to the same order_. Order imports and delivery-note imports use the frozen
// shift; delivery notes read at the working date rather than the production date.
void TForm28::showAddMenu() {
    // Not modal: the menu stays over the form until an entry is chosen or it is closed.
    auto* menu = new QMenu(this);
    menu->setObjectName(u"dodaj"_s);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->addAction(u"Pobierz z słownika &Wyrobów gotowych"_s, this, [this] { chooseProduct(u"G"_s); });
    menu->addAction(u"Pobierz z słownika &Półproduktów"_s, this, [this] { chooseProduct(u"P"_s); });
    menu->addSeparator();
    menu->addAction(u"Pobierz z &Zamówień"_s, this, [this] {
        importFrom([this](const QString& s) {
            return fromStandingOrders(orders::orderSetInUse(base::run()), order_.zmiana, importSettings(), s);
        });
    });
    menu->addAction(u"Pobierz z Dowodów Dostaw"_s, this, [this] {
        importFrom([this](const QString& s) {
            return fromDeliveryNotes(base::workingDate(), order_.zmiana, importSettings(), s);
        });
    });
    // Wraps a date-range reader. The range dialog opens first with both ends at the working date,
    // and cancelling it stops before the add-or-replace question is asked.
    auto period = [this](auto read) {
        return [this, read] {
            QDate od = base::workingDate(), doDnia = base::workingDate();
            if (!TfOkres::wybierz(this, od, doDnia)) return;
            importFrom([=](const QString& s) { return read(od, doDnia, s); });
        };
    };
    menu->addAction(u"Pobierz z Faktur VAT"_s, this,
                   period([](const QDate& a, const QDate& b, const QString& s) { return fromInvoices(a, b, s); }));
    menu->addAction(u"Pobierz z WW"_s, this,
                   period([](const QDate& a, const QDate& b, const QString& s) { return fromReleases(a, b, s); }));
    menu->popup(lines_->mapToGlobal(QPoint(20, 20)));
}

// The answer to "add to the current lines?" becomes keep for order_.addImport. The reader gets the
// schema in force at that moment.
void TForm28::importFrom(const std::function<std::vector<DemandRow>(const QString&)>& read) {
    const bool keep = ui::question(this, u8(kMsgDodacDoObecnych), u8(kTitlePytanie));
    ui::guarded(this, [&] { addImport(read(schema()), keep); });
}

void TForm28::addImport(const std::vector<DemandRow>& rows, bool keep) {
    order_.addImport(rows, keep, schema());
    refreshGrids();
}

// The chooser callback only records the product and defers the quantity prompt with a zero timer,
// so the callback returns before the prompt opens. The line is pushed only from TForm29's
// onSaved_. Choosing the same product twice gives two lines. Accepting the prompt reopens the
// chooser on the same kind; rejecting it ends the loop.
void TForm28::chooseProduct(const QString& kind) {
    ui::openLentChooser(ui::lent::kProducts, this, kModeNewOrder, [this, kind](const QSqlRecord& r) {
        EntryLine l{r.value(u"indeks"_s).toString(), r.value(u"tkod"_s).toString(), r.value(u"nazwa"_s).toString(), 0};
        // The quantity is asked at once; after it the chooser opens again.
        QTimer::singleShot(0, this, [this, l, kind] {
            auto* f = new TForm29(this, l, [this, l](double v) {
                order_.lines.push_back({l.indeks, l.tkod, l.nazwa, v});
                refreshGrids();
            });
            connect(f, &QDialog::accepted, this, [this, kind] { QTimer::singleShot(0, this, [this, kind] { chooseProduct(kind); }); });
            ui::openModal(f);
        });
        return true;
    }, {{u"kind"_s, kind}});
}

// An index outside order_.lines is ignored.
void TForm28::setLineQuantity(int row, double ilosc) {
    if (row < 0 || row >= int(order_.lines.size())) return;
    order_.lines[std::size_t(row)].ilosc = ilosc;
    refreshGrids();
}

// Edits the selected line's quantity through the same TForm29 prompt; with no valid selection
// nothing opens.
void TForm28::changeCurrent() {
    const int row = lines_->currentRow();
    if (row < 0 || row >= int(order_.lines.size())) return;
    ui::openModal(new TForm29(this, order_.lines[std::size_t(row)], [this, row](double v) { setLineQuantity(row, v); }));
}

// Removes the selected line after confirmation; the grids are rebuilt so indexes stay aligned with
// order_.lines.
void TForm28::deleteCurrent() {
    const int row = lines_->currentRow();
    if (row < 0 || row >= int(order_.lines.size())) return;
    if (!ui::question(this, u8(kMsgUsunRekord), u8(kTitleUsunRekord))) return;
    order_.lines.erase(order_.lines.begin() + row);
    refreshGrids();
}

// Both grids are rebuilt from order_.lines, and the old selection is clamped into the new row
// range. If row 4 was selected and only three rows remain, row 2 is selected; with no previous
// selection (-1), row 0 is. The semi-product order takes the proposed number and the main order
// the next one. For example, with 120 proposed: semi 120 and main 121, or main 120 when there is
// no proposal.
void TForm28::refreshGrids() {
    const int keep = lines_->currentRow();
    lines_->setRowCount(int(order_.lines.size()));
    for (int i = 0; i < int(order_.lines.size()); ++i) {
        const EntryLine& l = order_.lines[std::size_t(i)];
        setRow(lines_, i, {l.indeks, l.tkod, l.nazwa, qty(l.ilosc)});
    }
    if (lines_->rowCount() > 0) lines_->selectRow(std::clamp(keep, 0, lines_->rowCount() - 1));
    proposal_ = semiProductProposal(order_.lines);
    semi_->setRowCount(int(proposal_.size()));
    for (int i = 0; i < int(proposal_.size()); ++i) {
        const SemiProductNeed& n = proposal_[std::size_t(i)];
        setRow(semi_, i, {n.nr_sur, n.nazw_sur, qty(n.stan), qty(n.ilosc), n.jm_z});
    }
    const qint64 n = base::proposeNumber(u"prd"_s);
    semiPanel_->setVisible(!proposal_.empty());
    semiNumer_->setText(QString::number(n));
    numer_->setText(QString::number(proposal_.empty() ? n : n + 1));
}

// While following_ is still set, the semi-product date and shift are stored as empty, leaving them
// to saveNewOrder. Print options are queued on the opener with a zero timer because this form is
// accepted and closed right after returning true. They use the number saveNewOrder reports, not
// the one shown on screen.
bool TForm28::saveOrder() {
    order_.semiData = following_ ? std::nullopt : std::optional<QDate>(semiData_->date());
    order_.semiZmiana = following_ ? std::nullopt : std::optional<int>(semiZmiana_->value());
    SavedOrder saved;
    if (!ui::guarded(this, [&] { saved = saveNewOrder(order_, base::workingDate()); })) return false;
    QWidget* opener = parentWidget();
    const qint64 numer = saved.numer;
    QTimer::singleShot(0, opener, [opener, numer] { openPrintOptions(opener, numer); });
    return true;
}

// ---- TForm63 ----------------------------------------------------------------------------------

TForm63::TForm63(QWidget* parent, const OrderHeader& order, const StoredLine& line)
    : ui::EditorForm(parent, line.rowKey ? u"Edytuj / Usuń pozycję zlecenia produkcyjnego"_s
                                         : u"Dodaj pozycję do zlecenia produkcyjnego"_s),
      order_(order), line_(line) {
    // A non-zero rowKey means an existing line: the title and the third button then offer
    // deletion. Otherwise the line is new and the product catalogue is offered.
    setObjectName(u"TForm63"_s);
    setColumnTable(store::Alias::Tarn, u"poz_prd"_s);
    auto* g = new QGridLayout;
    g->addWidget(new QLabel(u"Zlecenie nr:"_s, this), 0, 0);
    g->addWidget(new QLabel(QString::number(order.numer), this), 0, 1);
    g->addWidget(new QLabel(u"Data produkcji:"_s, this), 1, 0);
    g->addWidget(new QLabel(order.data.toString(u"dd-MM-yyyy"_s), this), 1, 1);
    g->addWidget(new QLabel(u"Zmiana:"_s, this), 2, 0);
    g->addWidget(new QLabel(QString::number(order.zmiana) + u" - "_s + shiftName(order.zmiana), this), 2, 1);
    g->addWidget(new QLabel(u"Indeks:"_s, this), 3, 0);
    indeks_ = new QLabel(line.indeks, this);
    g->addWidget(indeks_, 3, 1);
    g->addWidget(new QLabel(u"Nazwa:"_s, this), 4, 0);
    nazwa_ = new QLabel(line.nzw_towar, this);
    g->addWidget(nazwa_, 4, 1);
    g->addWidget(new QLabel(u"Kod:"_s, this), 5, 0);
    tkod_ = new QLabel(line.tkod, this);
    g->addWidget(tkod_, 5, 1);
    g->addWidget(new QLabel(u"Nowa ilość na zleceniu produkcyjnym:"_s, this), 6, 0);
    g->addWidget(numberField(u"ilosc"_s, line.ilosc, 2), 6, 1);
    body()->addLayout(g);
    if (line.rowKey) {
        // The line is deleted in the store straight away and the dialog accepted, without going
        // through save().
        third_ = addBarButton(u"Usuń pozycję"_s, u"usun"_s, [this] {
            if (!ui::question(this, u8(kMsgUsunPozycje), u8(kTitleUsunPozycje))) return;
            deleteLine(order_.numer, line_.rowKey);
            accept();
        });
    } else {
        third_ = addBarButton(u"Katalog wyrobów"_s, u"katalog"_s, [this] { chooseProduct(); });
        // "Wybierz wyrób !!!" puts the cursor on the button that opens the list again.
        bindField(u"indeks"_s, third_);
        // The chooser opens only after the constructor has returned and the dialog exists.
        QTimer::singleShot(0, this, [this] { chooseProduct(); });
    }
    focusField(u"ilosc"_s);
}

// Only finished goods ("G") are offered. The choice updates line_ and the three labels, then
// returns the cursor to the quantity.
void TForm63::chooseProduct() {
    ui::openLentChooser(ui::lent::kProducts, this, kModeOrderLine, [this](const QSqlRecord& r) {
        line_.indeks = r.value(u"indeks"_s).toString();
        line_.nzw_towar = r.value(u"nazwa"_s).toString();
        line_.tkod = r.value(u"tkod"_s).toString();
        indeks_->setText(line_.indeks);
        nazwa_->setText(line_.nzw_towar);
        tkod_->setText(line_.tkod);
        focusField(u"ilosc"_s);
        return true;
    }, {{u"kind"_s, u"G"_s}});
}

// A store::Refusal from changeLine or addLine is shown by refuse() and keeps the dialog open with
// false. Zero asks for confirmation only when a product is set. An existing line changes only its
// quantity; a new line is added with everything in line_.
bool TForm63::save() {
    try {
        line_.ilosc = number(u"ilosc"_s);
        // A line without its product is refused by the order first ("Wybierz wyrób !!!").
        if (line_.ilosc == 0 && !line_.indeks.trimmed().isEmpty() && !ui::confirmZeroQuantity(this, edit(u"ilosc"_s)))
            return false;
        if (line_.rowKey) changeLine(order_.numer, line_.rowKey, line_.ilosc);
        else addLine(order_.numer, line_);
    } catch (const store::Refusal& r) {
        refuse(r);
        return false;
    }
    return true;
}

// ---- TForm30 ----------------------------------------------------------------------------------

TForm30::TForm30(QWidget* parent) : ui::ListForm(parent, u"Lista wystawionych dokumentów - ZP (Zlecenie Produkcyjne)"_s) {
    // The lines grid under the list follows the current order. Column 0 of each row keeps the
    // line's rowKey in Qt::UserRole, which onChange uses to find it again.
    setObjectName(u"TForm30"_s);
    setQuery(orderListSql(), {},
             {{u"ident"_s, u"Dotyczy:"_s, 130},
              {u"numer"_s, u"Numer dok."_s, 90},
              {u"rok"_s, u"Rok"_s, 60},
              {u"zmiana"_s, u"Zmiana"_s, 60},
              {u"data"_s, u"Data prod."_s, 100},
              {u"czas"_s, u"Godz. dok"_s, 80},
              {u"stany"_s, u"Stany"_s, 60}});
    lines_ = makeGrid(this, {u"Indeks"_s, u"Kod"_s, u"Nazwa wyrobu"_s, u"Produkcja"_s}, {70, 90, 420, 100});
    lines_->setObjectName(u"poz_prd"_s);
    body()->addWidget(lines_);
    offerActions(true, true, true);
    addBarButton(u"F2 - Drukuj"_s, u"drukuj"_s, [this] { print(); }, QKeySequence(Qt::Key_F2));
    stock_ = addBarButton(u"Aktualizacja stanów"_s, u"aktualizacja"_s, [this] { updateStockOfCurrent(); });
    // The stock update button depends on the stany setting in the configuration.
    ui::needsSetting(stock_, isTak(base::readKonfig().stany()), ui::kStockControlSetting);
    // The transfer of the current order to the production line (the point-of-sale link lends it).
    komunikator_ = addBarButton(u"Komunikator"_s, u"komunikator"_s, [this] {
        if (!hasRows()) return;
        ui::openLent(QString::fromLatin1(ui::lent::kLineTransfer),
                     ui::FormRequest{this, 0, {{u"numer"_s, current(u"numer"_s).toLongLong()}}, {},
                                     [this](const QVariant&) { refresh(); }});
    });
    // The transfer button works only when the line-transfer form is lent; when that form finishes,
    // the list is refreshed.
    komunikator_->setEnabled(ui::isLent(QString::fromLatin1(ui::lent::kLineTransfer)));
    connect(lines_, &QTableWidget::doubleClicked, this, [this] { ui::guarded(this, [this] { onChange(); }); });
    connect(this, &ui::ListForm::currentChanged, this, [this] { showLines(); });
    connect(this, &ui::ListForm::loaded, this, [this] { showLines(); });
    refresh();
    showLines();
    resize(900, 640);
}

// The header is reloaded from the store on every call, so closed() reflects the stored state
// rather than the list row.
std::optional<OrderHeader> TForm30::currentOrder() const {
    if (!hasRows()) return std::nullopt;
    return loadOrder(current(u"numer"_s).toLongLong());
}

// With no current order, the grid is emptied. Otherwise the first line is selected.
void TForm30::showLines() {
    const std::vector<StoredLine> lines = hasRows() ? loadLines(current(u"numer"_s).toLongLong()) : std::vector<StoredLine>{};
    lines_->setRowCount(int(lines.size()));
    for (int i = 0; i < int(lines.size()); ++i) {
        const StoredLine& l = lines[std::size_t(i)];
        setRow(lines_, i, {l.indeks, l.tkod, l.nzw_towar, qty(l.ilosc)});
        lines_->item(i, 0)->setData(Qt::UserRole, l.rowKey);
    }
    if (!lines.empty()) lines_->selectRow(0);
}

// Closed orders refuse new lines. After the dialog closes, accepted or not, the lines are
// reloaded.
void TForm30::onAdd() {
    const auto order = currentOrder();
    if (!order) return;
    if (order->closed()) {
        ui::warning(this, paragraphs(kMsgJuzZaktualizowane, kMsgBrakDodania));
        return;
    }
    auto* f = new TForm63(this, *order, StoredLine{});
    connect(f, &QDialog::finished, this, [this] { showLines(); });
    ui::openModal(f);
}

// The line is found again by rowKey in freshly loaded lines. If it has been removed meanwhile,
// nothing opens.
void TForm30::onChange() {
    const auto order = currentOrder();
    if (!order || lines_->currentRow() < 0) return;
    if (order->closed()) {
        ui::warning(this, paragraphs(kMsgJuzZaktualizowane, kMsgBrakEdycji));
        return;
    }
    const int row = lines_->currentRow();
    const qint64 key = lines_->item(row, 0)->data(Qt::UserRole).toLongLong();
    for (const StoredLine& l : loadLines(order->numer))
        if (l.rowKey == key) {
            auto* f = new TForm63(this, *order, l);
            connect(f, &QDialog::finished, this, [this] { showLines(); });
            ui::openModal(f);
            return;
        }
}

// Deletion is refused for closed orders and otherwise needs confirmation before onDelete runs.
bool TForm30::confirmDelete() {
    const auto order = currentOrder();
    if (!order) return false;
    if (order->closed()) {
        ui::warning(this, paragraphs(kMsgJuzZaktualizowane, kMsgBrakUsuniecia));
        return false;
    }
    return ui::question(this, u8(kMsgUsunDokument), u8(kTitleUsunDokument));
}

// The order number comes from the record handed over, not from the current row.
void TForm30::onDelete(const QSqlRecord& r) {
    deleteOrder(r.value(u"numer"_s).toLongLong());
    refresh();
}

void TForm30::print() {
    if (hasRows()) openPrintOptions(this, current(u"numer"_s).toLongLong());
}

// Confirmation is asked before the closed check, so a closed order warns only after the user
// agrees. A result that is not posted shows the shortage warning and then the TForm62 list.
// Otherwise each closing message is shown in turn and the list is refreshed.
void TForm30::updateStockOfCurrent() {
    const auto order = currentOrder();
    if (!order) return;
    if (!ui::question(this, u8(kMsgCzyAktualizowac), u8(kTitleAktualizacja))) return;
    if (order->closed()) {
        ui::warning(this, paragraphs(kMsgJuzZaktualizowane, kMsgBrakAktualizacji));
        return;
    }
    const StockUpdateResult r = updateStock(order->numer, base::workingDate());
    if (!r.posted) {
        ui::warning(this, shortageMessage());
        ui::openModal(new TForm62(this, r.shortages));
        return;
    }
    for (const QString& m : r.closingMessages()) ui::info(this, m);
    refresh();
}

// ---- TForm62 ----------------------------------------------------------------------------------

TForm62::TForm62(QWidget* parent, std::vector<Shortage> shortages)
    : ui::Form(parent, u"Braki w magazynie surowca:"_s), shortages_(std::move(shortages)) {
    setObjectName(u"TForm62"_s);
    // Seven columns are filled directly. Only Zużycie, Stan and Brak (3 to 5) are right-aligned,
    // and Brak is computed by Shortage::brak().
    grid_ = makeGrid(this, {u"Indeks"_s, u"Kod"_s, u"Nazwa surowca"_s, u"Zużycie"_s, u"Stan"_s, u"Brak"_s, u"Jm"_s},
                 {70, 90, 360, 100, 100, 100, 50});
    grid_->setRowCount(int(shortages_.size()));
    for (int i = 0; i < int(shortages_.size()); ++i) {
        const Shortage& s = shortages_[std::size_t(i)];
        for (int c = 0; c < 7; ++c) {
            const QString text = c == 0 ? s.indeks_s : c == 1 ? s.skod : c == 2 ? s.nazwa_s : c == 3 ? qty(s.produkcja)
                               : c == 4 ? qty(s.sstan) : c == 5 ? qty(s.brak()) : s.jm_s;
            auto* item = new QTableWidgetItem(text);
            if (c >= 3 && c <= 5) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            grid_->setItem(i, c, item);
        }
    }
    body()->addWidget(grid_);
    addKeyButton(u"F2 - Drukuj"_s, QKeySequence(Qt::Key_F2),
                 [this] { TForma91::open(this, kShortageKind, shortageProducer(shortages_)); });
    addKeyButton(u"Esc - Powrót"_s, QKeySequence(Qt::Key_Escape), [this] { reject(); });
    resize(900, 420);
}

// ---- TForm61 ----------------------------------------------------------------------------------

TForm61::TForm61(QWidget* parent, qint64 numer) : ui::Form(parent, u"Opcje drukowania:"_s), numer_(numer) {
    setObjectName(u"TForm61"_s);
    auto* title = new QLabel(u"ZLECENIE PRODUKCYJNE:  "_s + QString::number(numer), this);
    QFont f = title->font();
    f.setBold(true);
    title->setFont(f);
    body()->addWidget(title);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(u"Drukuj do:"_s, this));
    printers_ = new QComboBox(this);
    printers_->setObjectName(u"drukarka"_s);
    // The combo shows each scheme's trimmed name and keeps its trimmed lpt value as item data; the
    // label beside it shows that value in parentheses.
    for (const print::Scheme& s : print::readSchemes()) printers_->addItem(s.nazwa.trimmed(), s.lpt.trimmed());
    row->addWidget(printers_);
    port_ = new QLabel(this);
    row->addWidget(port_);
    row->addStretch();
    body()->addLayout(row);
    auto showPort = [this] { port_->setText(u"("_s + printers_->currentData().toString() + u")"_s); };
    connect(printers_, &QComboBox::currentIndexChanged, this, showPort);
    showPort();
    auto* g = new QGridLayout;
    // The grid has one row per printout of orderPrintouts(). A graphic box exists only where
    // info.graphic is set and is enabled only while its printout is ticked. The first printout
    // starts ticked.
    for (int i = 0; i < 5; ++i) {
        const OrderPrintoutInfo& info = orderPrintouts()[std::size_t(i)];
        boxes_[i] = new QCheckBox(u8(info.checkBox), this);
        g->addWidget(boxes_[i], i, 0);
        if (info.graphic) {
            graphic_[i] = new QCheckBox(u"Wersja graficzna"_s, this);
            graphic_[i]->setEnabled(false);
            g->addWidget(graphic_[i], i, 1);
            QCheckBox* gr = graphic_[i];
            connect(boxes_[i], &QCheckBox::toggled, gr, [gr](bool on) { gr->setEnabled(on); });
        }
    }
    boxes_[0]->setChecked(true);
    body()->addLayout(g);
    addKeyButton(u"F2 - Drukuj"_s, QKeySequence(Qt::Key_F2), [this] { drukuj(); });
    addKeyButton(u"Esc - Powrót"_s, QKeySequence(Qt::Key_Escape), [this] { reject(); });
}

// The header is reloaded, and a missing order is refused. The scheme is matched by trimmed name
// against the combo text; with duplicate names the last match wins. The order is exploded once and
// reused for every ticked printout. Graphic versions are shown as HTML reports; the others are
// written to the file named by info.file through print::DrukujPlik.
void TForm61::drukuj() {
    const std::optional<OrderHeader> h = loadOrder(numer_);
    if (!h) throw store::Refusal(u8(kMsgBrakZlecenia));
    std::optional<print::Scheme> scheme;
    for (const print::Scheme& s : print::readSchemes())
        if (s.nazwa.trimmed() == printers_->currentText()) scheme = s;
    // Nothing chosen or the entry gone from the configuration: said, not silently skipped.
    if (!scheme)
        throw store::Refusal(u"Wybierz drukarkę z listy - brak drukarki: %1 w konfiguracji programu !!!"_s.arg(
                                 printers_->currentText()),
                             u"drukarka"_s);
    const Explosion e = explodeOrder(numer_);
    const PrintedOrder o = printedOrder(*h);
    const QDate day = base::workingDate();
    for (int i = 0; i < 5; ++i) {
        if (!boxes_[i]->isChecked()) continue;
        const OrderPrintoutInfo& info = orderPrintouts()[std::size_t(i)];
        if (graphic_[i] && graphic_[i]->isChecked()) {
            // Printed twice: once for the bakery and once for the confectionery.
            for (int s : {0, 1}) {
                const QString html = info.which == OrderPrintout::Zlecenie ? zlecenieReportHtml(e, o, s, day)
                                                                           : wydanieReportHtml(e, o, s, day);
                ui::showReport(this, info.which == OrderPrintout::Zlecenie ? u"Zlecenie na produkcję"_s : u"Wydanie z magazynu"_s, html);
            }
            continue;
        }
        print::DrukujPlik(*scheme, QString::fromLatin1(info.file), [&](const print::PrintJob& job) {
            writeOrderPrintout(info.which, e, o, day, job.scheme, job.path);
        });
    }
}

// The dialog is parented to opener, so it can outlive a TForm28 that has already closed.
void openPrintOptions(QWidget* opener, qint64 numer) { ui::openModal(new TForm61(opener, numer)); }

}  // namespace production
