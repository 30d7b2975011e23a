// TForm69, TForm70 and TForm72: the discrepancy protocol.
#include "warehouse/forms/protocol_forms.h"

#include "base/helpers.h"
#include "base/numbering.h"
#include "base/run_state.h"
#include "store/connection.h"
#include "ui/grid_formats.h"
#include "ui/fields.h"
#include "ui/lent_forms.h"
#include "ui/messages.h"
#include "ui/vat_totals_panel.h"
#include "warehouse/forms/lot_list.h"
#include "warehouse/ledger.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QSqlRecord>
#include <QTableView>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace warehouse {

namespace {

// Rounds with roundQuantity before fixing four decimals, so stock figures show the value that is
// kept, not float noise.
QString quantity(double v) { return base::formatFixed(roundQuantity(v), 4); }

// A framed label that only displays a value; the object name lets the field be found by name, and
// the minimum width keeps a short number from collapsing the grid column.
QLabel* shown(QWidget* parent, const QString& name) {
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    l->setFrameShape(QFrame::StyledPanel);
    l->setMinimumWidth(90);
    return l;
}

}  // namespace

// ---- TForm70 ---------------------------------------------------------------------------------

TForm70::TForm70(QWidget* parent, ProtocolLine line, std::function<void(const ProtocolLine&)> onSaved)
    : ui::EditorForm(parent, u"Edycja pozycji w dokumencie"_s), line_(std::move(line)), onSaved_(std::move(onSaved)) {
    setObjectName(u"TForm70"_s);
    setColumnTable(store::Alias::Tarn, u"poz_prr"_s);
    auto* g = new QGridLayout;
    indeks_ = shown(this, u"indeks"_s);
    kod_ = shown(this, u"kod"_s);
    nazwa_ = shown(this, u"nazwa"_s);
    nazwa_->setMinimumWidth(360);
    stanm_ = shown(this, u"stanm"_s);
    stanpartii_ = shown(this, u"stanpartii"_s);
    auto* productButton = new QPushButton(u"Wybierz z listy"_s, this);
    productButton->setObjectName(u"wybierzTowar"_s);
    connect(productButton, &QPushButton::clicked, this, [this] { chooseProduct(); });
    bindField(u"indeks"_s, productButton);
    // A zero quantity starts as an empty field rather than "0", so a new position asks for the
    // number instead of showing a value nobody typed.
    ilosc_ = numberField(u"ilosc"_s, line_.ilosc == 0 ? QVariant() : QVariant(line_.ilosc), 0, true);
    partia_ = textField(u"partia"_s, line_.partia);
    lotButton_ = new QPushButton(u"Wybierz z listy"_s, this);
    lotButton_->setObjectName(u"wybierzPartie"_s);
    // Before a product is chosen there is no index to list lots for, so the button does nothing.
    // The warehouse stock is passed on so the lot list shows it under "Stan magazynowy:", and the
    // chosen lot comes back through setLot.
    connect(lotButton_, &QPushButton::clicked, this, [this] {
        if (line_.indeks.isEmpty()) return;
        wybierzPartie(this, line_.indeks, line_.stanm, [this](const QString& p, double s) { setLot(p, s); });
    });
    g->addWidget(new QLabel(u"Indeks:"_s, this), 0, 0);
    g->addWidget(indeks_, 0, 1);
    g->addWidget(new QLabel(u"Kod:"_s, this), 0, 2);
    g->addWidget(kod_, 0, 3);
    g->addWidget(productButton, 0, 4);
    g->addWidget(new QLabel(u"Nazwa:"_s, this), 1, 0);
    g->addWidget(nazwa_, 1, 1, 1, 4);
    g->addWidget(new QLabel(u"Stan w magazynie:"_s, this), 2, 0);
    g->addWidget(stanm_, 2, 1);
    g->addWidget(new QLabel(u"Ilość korygowana:"_s, this), 3, 0);
    g->addWidget(ilosc_, 3, 1);
    auto* lotBox = new QGridLayout;
    lotBox->addWidget(new QLabel(u"Podaj numer partii:"_s, this), 0, 0);
    lotBox->addWidget(partia_, 0, 1);
    lotBox->addWidget(lotButton_, 0, 2);
    lotBox->addWidget(new QLabel(u"Stan partii:"_s, this), 1, 0);
    lotBox->addWidget(stanpartii_, 1, 1);
    g->addLayout(lotBox, 4, 0, 1, 5);
    body()->addLayout(g);
    // Fills the labels from the starting line and sets whether the lot box can be used.
    show(line_);
}

void TForm70::show(const ProtocolLine& l) {
    indeks_->setText(l.indeks);
    kod_->setText(l.kod);
    nazwa_->setText(l.nazwa);
    // With no product yet the stock label stays blank instead of reading 0.0000; the lot balance
    // is always formatted.
    stanm_->setText(l.indeks.isEmpty() ? QString() : quantity(l.stanm));
    stanpartii_->setText(quantity(l.stanpartii));
    partia_->setText(l.partia);
    // The lot box is for raw materials only.
    const bool lot = l.rodzaj == u"S"_s;
    // Any rodzaj other than "S" disables both the lot field and its button, and save() then leaves
    // the lot untouched.
    partia_->setEnabled(lot);
    lotButton_->setEnabled(lot);
}

void TForm70::chooseProduct() {
    // Opens the product list in mode 12, restricted to kind "W"; the chosen record's trimmed index
    // goes to setProduct.
    ui::openLentChooser(ui::lent::kProducts, this, 12, [this](const QSqlRecord& r) {
        setProduct(r.value(u"indeks"_s).toString().trimmed());
        return true;
    }, {{u"kind"_s, u"W"_s}});
}

// protocolLineFor builds a whole new line for the index. With no result, nothing on the form
// changes.
void TForm70::setProduct(const QString& indeks) {
    const std::optional<ProtocolLine> l = protocolLineFor(indeks);
    if (!l) return;
    // The quantity is read from the field before line_ is replaced and is written back afterwards.
    // Choosing another product therefore keeps the typed quantity, while the lot and balances come
    // from the new line.
    const double ilosc = ui::numberSoFar(edit(u"ilosc"_s));
    line_ = *l;
    line_.ilosc = ilosc;
    show(line_);
    ilosc_->setFocus();
}

// The lot is trimmed before it is stored. show() then rewrites the lot field, so the field matches
// what save() compares against.
void TForm70::setLot(const QString& partia, double stanpartii) {
    line_.partia = partia.trimmed();
    line_.stanpartii = stanpartii;
    show(line_);
}

// A zero quantity is saved only if confirmZeroQuantity agrees; otherwise F6 returns false and the
// window stays open.
bool TForm70::save() {
    line_.ilosc = number(u"ilosc"_s);
    if (line_.ilosc == 0 && !ui::confirmZeroQuantity(this, edit(u"ilosc"_s))) return false;
    if (line_.rodzaj == u"S"_s) {
        // A lot typed by hand keeps the balance of the lot of that number, if it exists.
        const QString typed = text(u"partia"_s).trimmed();
        // Only a lot typed by hand, one that differs from the last lot chosen or loaded, triggers
        // a lookup. Example: after choosing lot "A1" with balance 5, typing "B2" sets the balance
        // to stanPartii(indeks, "B2"). Clearing the field sets the balance to 0 without a query.
        if (typed != line_.partia) {
            line_.partia = typed;
            line_.stanpartii = typed.isEmpty() ? 0 : stanPartii(line_.indeks, typed);
        }
    }
    // checkProtocolLine reports a problem as a store::Refusal. refuse() shows it, and returning
    // false keeps the position open for correction.
    try {
        checkProtocolLine(line_);
    } catch (const store::Refusal& r) {
        refuse(r);
        return false;
    }
    // The caller gets the line only after every check has passed.
    if (onSaved_) onSaved_(line_);
    return true;
}

// ---- TForm69 ---------------------------------------------------------------------------------

TForm69::TForm69(QWidget* parent, std::optional<Protocol> viewed)
    : ui::DocumentEditor(parent, u"Nowy dokument: Protokół rozbieżności"_s), viewing_(viewed.has_value()) {
    setObjectName(u"TForm69"_s);
    // A viewed protocol keeps its stored number and date. A new one gets a proposed number from
    // the "protokol" numbering and the working date; the number is replaced by what saveProtocol
    // returns.
    if (viewed) {
        p_ = *viewed;
    } else {
        p_.numer = base::proposeNumber(u"protokol"_s);
        p_.data = base::workingDate();
    }
    // A protocol carries no amounts, so the VAT totals panel is hidden and documentTotals()
    // returns an empty value.
    totalsPanel()->hide();
    QGridLayout* g = headerLayout();
    auto* numer = shown(headerArea(), u"numer"_s);
    numer->setText(QString::number(p_.numer));
    data_ = new QDateEdit(p_.data, headerArea());
    data_->setObjectName(u"data"_s);
    data_->setDisplayFormat(u"dd-MM-yyyy"_s);
    data_->setCalendarPopup(true);
    powod_ = new QPlainTextEdit(p_.powod, headerArea());
    powod_->setObjectName(u"powod"_s);
    powod_->setMaximumHeight(70);
    headerSave_ = new QPushButton(u"F6 - Zapisz"_s, headerArea());
    headerSave_->setObjectName(u"zapiszNaglowek"_s);
    connect(headerSave_, &QPushButton::clicked, this, [this] { acceptHeader(); });
    g->addWidget(new QLabel(u"Numer dokumentu:"_s, headerArea()), 0, 0);
    g->addWidget(numer, 0, 1);
    g->addWidget(new QLabel(u"Data wystawienia:"_s, headerArea()), 0, 2);
    g->addWidget(data_, 0, 3);
    g->addWidget(new QLabel(u"Powód wystawienia:"_s, headerArea()), 1, 0, Qt::AlignTop);
    g->addWidget(powod_, 1, 1, 1, 3);
    g->addWidget(headerSave_, 1, 4, Qt::AlignBottom);
    g->setColumnStretch(3, 1);

    // The third value of each column is -1 for the text columns and 4 for the three quantity
    // columns.
    setLines(p_.lines, {
        {u"Indeks"_s, 60, -1, [](const ProtocolLine& l) { return QVariant(l.indeks); }},
        {u"Kod"_s, 90, -1, [](const ProtocolLine& l) { return QVariant(l.kod); }},
        {u"Nazwa towaru / surowca / opakowania"_s, 360, -1, [](const ProtocolLine& l) { return QVariant(l.nazwa); }},
        {u"Ilość"_s, 110, 4, [](const ProtocolLine& l) { return QVariant(l.ilosc); }},
        {u"Stan przed [magazyn]"_s, 150, 4, [](const ProtocolLine& l) { return QVariant(l.stanm); }},
        {u"Stan przed [partia]"_s, 150, 4, [](const ProtocolLine& l) { return QVariant(l.stanpartii); }},
    });
    setDeleteQuestion(u"Czy usunąć tę pozycję z listy ?"_s, u"UWAGA !!! - USUWANIE !!!"_s);
    setLeaveQuestion({}, {});
    cancelButton()->setText(u"Esc - Powrót"_s);
    // A viewed protocol cannot be edited. Its header counts as accepted, so the line grid is not
    // disabled. A new protocol keeps the grid and the add button off until acceptHeader succeeds.
    if (viewing_) {
        data_->setReadOnly(true);
        powod_->setReadOnly(true);
        headerSave_->hide();
        addButton()->hide();
        changeButton()->hide();
        deleteButton()->hide();
        saveButton()->hide();
        headerAccepted_ = true;
    } else {
        linesGrid()->setEnabled(false);
        addButton()->setEnabled(false);
        powod_->setFocus();
    }
    // Called after the header branch so the grid shows its lines. For a new protocol, change and
    // delete are switched off afterwards, so they stay off until the header is accepted.
    linesChanged();
    if (!viewing_) {
        changeButton()->setEnabled(false);
        deleteButton()->setEnabled(false);
    }
    resize(1000, 560);
}

// Runs only once. A second F6 after acceptance returns true without rereading the locked fields.
bool TForm69::acceptHeader() {
    if (headerAccepted_) return true;
    p_.powod = powod_->toPlainText();
    p_.data = data_->date();
    try {
        // A refused reason leaves the header open and puts the cursor back in the reason field.
        checkProtocolHeader(p_.powod);
    } catch (const store::Refusal& r) {
        ui::showRefusal(this, r);
        powod_->setFocus();
        return false;
    }
    // From here on the header is frozen, its F6 button is off, and lines can be added.
    headerAccepted_ = true;
    data_->setReadOnly(true);
    powod_->setReadOnly(true);
    headerSave_->setEnabled(false);
    linesGrid()->setEnabled(true);
    addButton()->setEnabled(true);
    linesChanged();
    linesGrid()->setFocus();
    return true;
}

TForm70* TForm69::openNewPosition() {
    // The new position is appended only when TForm70 saves it, and linesChanged gets its index,
    // which is the last one.
    auto* f = new TForm70(this, {}, [this](const ProtocolLine& l) {
        p_.lines.push_back(l);
        linesChanged(p_.lines.size() - 1);
    });
    ui::openModal(f);
    // The product chooser opens over the modal position window at once, so adding a position
    // starts with picking the product.
    f->chooseProduct();
    return f;
}

// Adding is ignored until the header is accepted.
void TForm69::addLine() {
    if (headerAccepted_) openNewPosition();
}

// The position window starts from a copy of the line at that index; the copy replaces the stored
// line only on save.
void TForm69::changeLine(size_t position) {
    if (viewing_ || !headerAccepted_) return;
    ui::openModal(new TForm70(this, p_.lines.at(position), [this, position](const ProtocolLine& l) {
        p_.lines.at(position) = l;
        linesChanged(position);
    }));
}

// Removes the line at that index and redraws the grid.
void TForm69::deleteLine(size_t position) {
    if (viewing_) return;
    p_.lines.erase(p_.lines.begin() + static_cast<std::ptrdiff_t>(position));
    linesChanged();
}

// F6 does one step at a time. First it accepts the header and returns false so the editor stays
// open. An empty protocol is never saved, and no message is shown. Only a confirmed protocol goes
// to saveProtocol, whose returned number is kept in p_.
bool TForm69::save() {
    if (viewing_) return false;
    if (!headerAccepted_) {
        acceptHeader();
        return false;
    }
    if (p_.lines.empty()) return false;
    if (!ui::question(this, u"Czy dokument jest gotowy ?"_s, u"Pytanie"_s)) return false;
    p_.numer = saveProtocol(p_);
    return true;
}

// Adds the bar button, then ties every F10 QShortcut already under the list to it. A shortcut
// created after this call is not tied.
QPushButton* addSpecyfikacjaButton(ui::ListForm* list, std::function<void()> open) {
    QPushButton* b = list->addBarButton(u"F10 - Specyfikacja"_s, u"specyfikacja"_s, std::move(open));
    for (QShortcut* sc : list->findChildren<QShortcut*>())
        if (sc->key() == QKeySequence(Qt::Key_F10))
            QObject::connect(sc, &QShortcut::activated, b, [b] {
                // A hidden or disabled button is not clicked, so F10 does nothing when the
                // specification cannot be opened.
                if (b->isEnabled() && b->isVisible()) b->click();
            });
    return b;
}

// ---- TForm72 ---------------------------------------------------------------------------------

TForm72::TForm72(QWidget* parent) : ui::ListForm(parent, u"Protokół rozbieżności - LISTA"_s) {
    setObjectName(u"TForm72"_s);
    offerActions(false, false, false);
    // Column 1, the issue date, is shown as a date.
    setQuery(protocolListSql(), {}, {{u"numer"_s, u"Numer dok."_s, 120}, {u"data"_s, u"Data wyst."_s, 120}});
    ui::showDateColumn(grid(), 1);
    auto* caption = new QLabel(u" Powód wystawienia: "_s, this);
    powod_ = new QLabel(this);
    powod_->setObjectName(u"powod"_s);
    powod_->setWordWrap(true);
    powod_->setFrameShape(QFrame::StyledPanel);
    powod_->setMinimumHeight(60);
    powod_->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    body()->addWidget(caption);
    body()->addWidget(powod_);
    // The reason label follows the current row. It is also set once after refresh() for the row
    // current at start.
    connect(this, &ui::ListForm::currentChanged, this, [this] { powod_->setText(current(u"powod"_s).toString()); });
    addSpecyfikacjaButton(this, [this] { specyfikacja(); });
    backButton()->setText(u"Esc - Powrót"_s);
    refresh();
    powod_->setText(current(u"powod"_s).toString());
    resize(520, 520);
}

// Does nothing without rows. A protocol number that no longer loads gives an error message, and
// nullptr is returned.
TForm69* TForm72::specyfikacja() {
    if (!hasRows()) return nullptr;
    const std::optional<Protocol> p = loadProtocol(current(u"numer"_s).toLongLong());
    if (!p) {
        ui::error(this, kMsgBrakProtokolu);
        return nullptr;
    }
    // Passing the loaded protocol opens TForm69 read-only.
    auto* f = new TForm69(this, p);
    ui::openModal(f);
    return f;
}

}  // namespace warehouse
