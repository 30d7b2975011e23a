/*
 * Builds the register of unsettled documents and the dialogs it opens. TForma113 turns its filter
 * widgets into a payments::RegisterFilter and loads two things from it: the grid query and a
 * parallel rows_ vector. It looks up the current grid row in rows_ to drive its buttons, total and
 * printout. F10 opens TForma116, which recomputes the remaining debt and surplus as amounts are
 * typed, then checks, settles and may print a voucher. Its advance button opens TForma143 and then
 * TForma142, whose drawn amount travels back through callbacks to TForma116::setAdvance. TForma144
 * enters or changes INNY documents; TForma115 and TForma141 only display.
 */
#include "payments/forms/register_forms.h"

#include "base/numbering.h"
#include "base/run_state.h"
#include "payments/forms/widgets.h"
#include "payments/printouts.h"
#include "payments/transactions.h"
#include "print/forms/print_dialog.h"
#include "ui/button_rows.h"
#include "ui/fields.h"
#include "ui/grid_formats.h"
#include "ui/lent_forms.h"
#include "ui/messages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFont>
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
using payments::forms::money;

using ui::shownField;

// ---- TForma113 -------------------------------------------------------------------------------

TForma113::TForma113(QWidget* parent) : ui::ListForm(parent, u"Rejestr dokumentów nierozliczonych"_s) {
    setObjectName(u"TForma113"_s);
    offerActions(true, true, true);
    ui::releaseKey(this, QKeySequence(Qt::Key_F10));
    QPushButton* print = addKeyButton(u"F2 - Drukuj"_s, QKeySequence(Qt::Key_F2), [this] { this->print(); });
    settle_ = addKeyButton(u"F10 - Rozlicz"_s, QKeySequence(Qt::Key_F10), [this] { openSettlement(); });
    // Each button is removed and then appended again, so the key bar ends up in exactly this
    // order: print, add, change, delete, settle, back. The same list also feeds the command menu.
    const QList<QPushButton*> order{print, addButton(), changeButton(), deleteButton(), settle_, backButton()};
    for (QPushButton* b : order) keyBar()->removeWidget(b);
    for (QPushButton* b : order) keyBar()->addWidget(b);

    payments::forms::addCommandMenu(this, order);
    buildFilters();
    // The working date is captured once here, so the overdue look compares against the date the
    // form was opened with. It is not re-read on each paint.
    const QDate today = base::workingDate();
    setRowLook([this, today](int row, int role) -> QVariant {
        // Only the first ten characters, the yyyy-MM-dd part, are parsed. A term equal to today,
        // an invalid term or a missing term keeps the default look. Only a term strictly before
        // today turns the row red and bold.
        const QDate termin = QDate::fromString(rows().loadedValue(row, rows().fieldIndex(u"termdok"_s)).toString().left(10),
                                               Qt::ISODate);
        if (!termin.isValid() || termin >= today) return {};
        if (role == Qt::ForegroundRole) return QColor(Qt::red);
        if (role == Qt::FontRole) {
            QFont f;
            f.setBold(true);
            return f;
        }
        return {};
    });
    // Each move of the current row refreshes the description and the enabled state of change,
    // delete and settle through showCurrent.
    connect(this, &ui::ListForm::currentChanged, this, [this] { showCurrent(); });
    // The filters already exist at this point, so the guard in rebuild passes and the grid, rows_
    // and the total are filled for the first time.
    rebuild();
    grid()->setFocus();
    resize(1300, 660);
}

void TForma113::buildFilters() {
    auto* box = new QGroupBox(u"Filtry:"_s, this);
    auto* g = new QGridLayout(box);
    g->setVerticalSpacing(2);
    const auto combo = [&](const QString& name, const QStringList& items) {
        auto* c = new QComboBox(box);
        c->setObjectName(name);
        // Items are added before the connection is made, so filling a combo does not trigger a
        // rebuild per item.
        c->addItems(items);
        connect(c, &QComboBox::currentIndexChanged, this, [this] { rebuild(); });
        return c;
    };
    rodzaj_ = combo(u"rodzaj"_s, {u"WSZYSTKIE"_s, u"NALEŻNOŚCI"_s, u"ZOBOWIĄZANIA"_s});
    typ_ = combo(u"typ"_s, {u"WSZYSTKIE"_s, u"FVAT"_s, u"DOWD"_s, u"FKOR"_s, u"DZAK"_s, u"INNY"_s});
    operacja_ = combo(u"operacja"_s, {u"WSZYSTKIE"_s, u"KASOWE"_s, u"BANKOWE"_s});
    bank_ = new QComboBox(box);
    bank_->setObjectName(u"bank"_s);
    // The bank combo is filled before its connection for the same reason.
    payments::forms::fillBankFilter(bank_, this);
    connect(bank_, &QComboBox::currentIndexChanged, this, [this] { rebuild(); });
    g->addWidget(new QLabel(u"Rodzaj płatn.:"_s, box), 0, 0);
    g->addWidget(rodzaj_, 0, 1);
    g->addWidget(new QLabel(u"Typ dokum.:"_s, box), 0, 2);
    g->addWidget(typ_, 0, 3);
    g->addWidget(new QLabel(u"Typ operacji:"_s, box), 0, 4);
    g->addWidget(operacja_, 0, 5);
    g->addWidget(new QLabel(u"Bank:"_s, box), 0, 6);
    g->addWidget(bank_, 0, 7);

    byDate_ = new QCheckBox(u"Ustaw filtr na daty (wg terminu)"_s, box);
    byDate_->setObjectName(u"zakres"_s);
    od_ = dateEdit(box, u"od"_s, base::workingDate());
    do_ = dateEdit(box, u"do"_s, base::workingDate());
    // Choosing a start date copies it into the end date, giving a one-day range until the end is
    // changed. Neither date edit rebuilds by itself; only the apply button or toggling byDate_
    // does.
    connect(od_, &QDateEdit::dateChanged, this, [this](const QDate& d) { do_->setDate(d); });
    connect(byDate_, &QCheckBox::toggled, this, [this] { rebuild(); });
    auto* apply = new QPushButton(u"Ustaw filtry na przedział dat"_s, box);
    apply->setObjectName(u"ustawDaty"_s);
    connect(apply, &QPushButton::clicked, this, [this] { rebuild(); });
    overdue_ = new QCheckBox(u"Pokaż tylko dokumenty przeterminowane !"_s, box);
    overdue_->setObjectName(u"przeterminowane"_s);
    connect(overdue_, &QCheckBox::toggled, this, [this] { rebuild(); });
    auto* reset = new QPushButton(u"Wyłącz filtrowanie"_s, box);
    reset->setObjectName(u"wylacz"_s);
    connect(reset, &QPushButton::clicked, this, [this] { resetFilters(); });
    g->addWidget(byDate_, 1, 0, 1, 2);
    g->addWidget(new QLabel(u"Od:"_s, box), 1, 2);
    g->addWidget(od_, 1, 3);
    g->addWidget(new QLabel(u"Do:"_s, box), 1, 4);
    g->addWidget(do_, 1, 5);
    g->addWidget(apply, 1, 6, 1, 2);
    g->addWidget(overdue_, 2, 0, 1, 4);
    g->addWidget(reset, 2, 6, 1, 2);
    body()->insertWidget(0, box);

    // The text of this header becomes the contractor code f.kod in filter().
    addSearchHeader(u"Kod kontrah.:"_s, [this] { rebuild(); });

    auto* bottom = new QHBoxLayout;
    opisCaption_ = new QLabel(u"Opis:"_s, this);
    opis_ = new QLabel(this);
    opis_->setObjectName(u"opis"_s);
    bottom->addWidget(opisCaption_);
    bottom->addWidget(opis_, 1);
    auto* sumButton = new QPushButton(u"Suma"_s, this);
    sumButton->setObjectName(u"suma"_s);
    // The summary receives the same debtTotal of rows_ that rebuild writes into sum_, so both show
    // the total of the rows currently listed.
    connect(sumButton, &QPushButton::clicked, this,
            [this] { ui::openModal(new TForma115(this, debtTotal(rows_))); });
    sum_ = new QLabel(this);
    sum_->setObjectName(u"sumaWartosc"_s);
    auto* help = new QPushButton(u"?"_s, this);
    help->setObjectName(u"objasnienia"_s);
    help->setMaximumWidth(30);
    connect(help, &QPushButton::clicked, this, [this] { ui::openModal(new TForma141(this)); });
    bottom->addWidget(sumButton);
    bottom->addWidget(sum_);
    bottom->addWidget(help);
    body()->addLayout(bottom);
}

// For typ and bank, index 0 means no restriction and gives an empty string; bank also treats -1,
// no selection, that way. The rodzaj and operacja indices are cast directly to their enums, so the
// combo item order must follow the enum order. The term bounds are set only while byDate_ is
// checked.
payments::RegisterFilter TForma113::filter() const {
    RegisterFilter f;
    f.kod = searchEdit() ? searchEdit()->text() : QString();
    f.rodzaj = KindFilter(rodzaj_->currentIndex());
    f.typ = typ_->currentIndex() == 0 ? QString() : typ_->currentText();
    f.operacja = OperationFilter(operacja_->currentIndex());
    f.bank = bank_->currentIndex() <= 0 ? QString() : bank_->currentText();
    if (byDate_->isChecked()) {
        f.terminOd = od_->date();
        f.terminDo = do_->date();
    }
    f.overdue = overdue_->isChecked();
    return f;
}

void TForma113::rebuild() {
    // The guard skips rebuilds while resetFilters is changing several widgets at once, and any
    // rebuild fired before buildFilters has created these widgets.
    if (building_ || !rodzaj_ || !bank_ || !overdue_) return;
    // The grid query and rows_ come from the same filter and working date. currentRow, the total
    // and the printout all rely on rows_ holding the same documents as the grid.
    const RegisterQuery q = registerQuery(filter(), base::workingDate());
    rows_ = registerRows(filter(), base::workingDate());
    setQuery(q.sql, q.params,
             {{u"typdok"_s, u"Typ [dokum.]"_s, 60},
              {u"nrdok"_s, u"Nr [dokum.]"_s, 110},
              {u"datadok"_s, u"Data [wyst.]"_s, 90},
              {u"nrkontr"_s, u"Nr [kontrah.]"_s, 80},
              {u"kkodkontr"_s, u"Kod [kontrah.]"_s, 100},
              {u"nzwkontr"_s, u"Nazwa [kontrahenta]"_s, 300},
              {u"dlugdok"_s, u"Zadłużenie"_s, 100, 2},
              {u"termdok"_s, u"Termin [zapł.]"_s, 90},
              {u"rodzajk"_s, u"Rodzaj"_s, 60},
              {u"tt"_s, u"Oper."_s, 50}});
    refresh();
    // Columns 2 and 7 are datadok and termdok in the column list above.
    for (int c : {2, 7}) ui::showDateColumn(grid(), c);
    // The total is right-aligned to width 8. For example, 1234.5 becomes " 1234.50".
    sum_->setText(QString::asprintf("%8.2f", debtTotal(rows_)));
    showCurrent();
}

void TForma113::resetFilters() {
    // With building_ set, every reset below is ignored by rebuild; the single rebuild at the end
    // then applies them all together.
    building_ = true;
    rodzaj_->setCurrentIndex(0);
    typ_->setCurrentIndex(0);
    operacja_->setCurrentIndex(0);
    bank_->setCurrentIndex(0);
    byDate_->setChecked(false);
    od_->setDate(base::workingDate());
    do_->setDate(base::workingDate());
    overdue_->setChecked(false);
    searchEdit()->clear();
    building_ = false;
    rebuild();
}

std::optional<payments::RegisterRow> TForma113::currentRow() const {
    if (!hasRows()) return std::nullopt;
    // The grid's klucz column is matched against "typdok nrdok" of each loaded row. For example,
    // FVAT and 12 give "FVAT 12". No rows or no match yields nullopt.
    const QString key = current(u"klucz"_s).toString();
    for (const RegisterRow& r : rows_)
        if (r.typdok + u" "_s + r.nrdok == key) return r;
    return std::nullopt;
}

void TForma113::showCurrent() {
    const std::optional<RegisterRow> r = currentRow();
    const bool inny = r && r->typdok == u"INNY"_s;
    // A description is shown for INNY and DZAK rows. Change and delete stay enabled only for INNY,
    // the hand-entered documents. Settle needs only a matched row.
    const bool withOpis = r && (inny || r->typdok == u"DZAK"_s);
    opisCaption_->setVisible(withOpis);
    opis_->setVisible(withOpis);
    opis_->setText(withOpis ? r->opis : QString());
    changeButton()->setEnabled(inny);
    deleteButton()->setEnabled(inny);
    settle_->setEnabled(r.has_value());
}

void TForma113::onAdd() {
    auto* f = new TForma144(this, std::nullopt);
    connect(f, &QDialog::accepted, this, [this] { rebuild(); });
    ui::openModal(f);
    // The contractor chooser is queued on a zero timer bound to f, so it runs from the event loop
    // after the form opens. It is skipped if f no longer exists.
    QTimer::singleShot(0, f, [f] {
        payments::forms::chooseContractor(f, 3, [f](const QSqlRecord& r) { f->pickContractor(r); });
    });
}

void TForma113::onChange() {
    const std::optional<RegisterRow> r = currentRow();
    if (!r || r->typdok != u"INNY"_s) return;
    // For an INNY row, nrdok is the hand document's number. If no document loads, nothing opens.
    const std::optional<HandDocument> d = loadHandDocument(r->nrdok.toLongLong());
    if (!d) return;
    auto* f = new TForma144(this, d);
    connect(f, &QDialog::accepted, this, [this] { rebuild(); });
    ui::openModal(f);
}

bool TForma113::confirmDelete() {
    const std::optional<RegisterRow> r = currentRow();
    // Returning false for any other document type means only INNY rows can reach onDelete.
    if (!r || r->typdok != u"INNY"_s) return false;
    return ui::question(this, QString::fromUtf8(kMsgUsunPlatnosc), QString::fromUtf8(kTitleUsunPlatnosc));
}

void TForma113::onDelete(const QSqlRecord& rec) {
    // The record's nrdok is taken as the hand document number; the list is rebuilt afterwards.
    deleteHandDocument(rec.value(u"nrdok"_s).toLongLong());
    rebuild();
}

void TForma113::openSettlement() {
    const std::optional<RegisterRow> r = currentRow();
    if (!r) return;
    auto* f = new TForma116(this, *r);
    // The list rebuilds on finished rather than accepted, so it also refreshes after a cancelled
    // or rejected settlement.
    connect(f, &QDialog::finished, this, [this] { rebuild(); });
    ui::openModal(f);
}

// The printout uses rows_, so it lists exactly what the current filters show.
void TForma113::print() { TForma91::open(this, kRegisterKind, registerProducer(rows_, base::workingDate())); }

// ---- TForma144 -------------------------------------------------------------------------------

TForma144::TForma144(QWidget* parent, std::optional<payments::HandDocument> existing)
    : ui::EditorForm(parent, u"Wprowadzenie / Modyfikacja płatności"_s) {
    setObjectName(u"TForma144"_s);
    // A new document starts as a receivable (NAL), paid by cash (sposob 0), due on the working
    // date. A change starts from a copy of the loaded document.
    setColumnTable(store::Alias::Tarn, u"platnosci"_s);
    const bool isNew = !existing;
    if (existing) {
        doc_ = *existing;
    } else {
        doc_.rodzaj = u"NAL"_s;
        doc_.sposob = 0;
        doc_.termin = base::workingDate();
    }
    auto* g = new QGridLayout;
    int row = 0;
    g->addWidget(new QLabel(u"Dokument:"_s, this), row, 0);
    g->addWidget(shownField(this, u"dokument"_s, u"INNY"_s), row++, 1);

    auto* k = new QGroupBox(u"Kontrahent:"_s, this);
    auto* kf = new QGridLayout(k);
    // A contractor number of 0 shows as an empty index.
    indeks_ = shownField(k, u"indeks"_s, doc_.nrkontr ? QString::number(doc_.nrkontr) : QString());
    kod_ = shownField(k, u"kod"_s, doc_.kkod);
    nazwa_ = shownField(k, u"nazwa"_s, doc_.nazwa1);
    kf->addWidget(new QLabel(u"Indeks:"_s, k), 0, 0);
    kf->addWidget(indeks_, 0, 1);
    kf->addWidget(new QLabel(u"Kod:"_s, k), 0, 2);
    kf->addWidget(kod_, 0, 3);
    kf->addWidget(new QLabel(u"Nazwa:"_s, k), 1, 0);
    kf->addWidget(nazwa_, 1, 1, 1, 3);
    auto* choose = new QPushButton(u"Lista"_s, k);
    choose->setObjectName(u"kontrahent"_s);
    // The contractor can be chosen only for a new document; a changed document keeps its
    // contractor.
    choose->setEnabled(isNew);
    connect(choose, &QPushButton::clicked, this, [this] {
        payments::forms::chooseContractor(this, 3, [this](const QSqlRecord& r) { pickContractor(r); });
    });
    kf->addWidget(choose, 0, 4);
    bindField(u"kontrahent"_s, choose);
    g->addWidget(k, row++, 0, 1, 2);

    rodzaj_ = new QComboBox(this);
    rodzaj_->setObjectName(u"rodzaj"_s);
    rodzaj_->addItems({u"NALEŻNOŚĆ"_s, u"ZOBOWIĄZANIE"_s});
    // "ZOB" selects ZOBOWIĄZANIE; any other value selects NALEŻNOŚĆ. sposob 1 maps to BANK in the
    // same way, and anything else to KASA.
    rodzaj_->setCurrentIndex(doc_.rodzaj == u"ZOB"_s ? 1 : 0);
    bindField(u"rodzaj"_s, rodzaj_);
    g->addWidget(new QLabel(u"Typ:"_s, this), row, 0);
    g->addWidget(rodzaj_, row++, 1);

    sposob_ = new QComboBox(this);
    sposob_->setObjectName(u"sposob"_s);
    sposob_->addItems({u"KASA"_s, u"BANK"_s});
    sposob_->setCurrentIndex(doc_.sposob == 1 ? 1 : 0);
    bindField(u"sposob"_s, sposob_);
    g->addWidget(new QLabel(u"Typ operacji:"_s, this), row, 0);
    g->addWidget(sposob_, row++, 1);

    bank_ = new QComboBox(this);
    bank_->setObjectName(u"bkod"_s);
    // The empty first entry stands for no bank account.
    bank_->addItem(QString());
    bank_->addItems(bankCodes());
    bank_->setCurrentText(doc_.bkod.trimmed());
    g->addWidget(new QLabel(u"Rachunek bankowy:"_s, this), row, 0);
    g->addWidget(bank_, row++, 1);
    // The account can be picked only for BANK. The call right after the connection sets the
    // starting state from the loaded sposob.
    const auto showBank = [this] { bank_->setEnabled(sposob_->currentIndex() == 1); };
    connect(sposob_, &QComboBox::currentIndexChanged, this, showBank);
    showBank();

    // An invalid term, as on a new document, falls back to the working date.
    termin_ = dateEdit(this, u"termin"_s, doc_.termin.isValid() ? doc_.termin : base::workingDate());
    g->addWidget(new QLabel(u"Termin płatności:"_s, this), row, 0);
    g->addWidget(termin_, row++, 1);
    g->addWidget(new QLabel(u"Wartość:"_s, this), row, 0);
    g->addWidget(numberField(u"wartosc"_s, doc_.wartosc, 2), row++, 1);
    g->addWidget(new QLabel(u"Spłacono:"_s, this), row, 0);
    g->addWidget(numberField(u"splacono"_s, doc_.splacono, 2), row++, 1);
    g->addWidget(new QLabel(u"Opis:"_s, this), row, 0);
    g->addWidget(textField(u"opis"_s, doc_.opis), row++, 1);
    body()->addLayout(g);
    resize(560, 420);
}

void TForma144::pickContractor(const QSqlRecord& r) {
    doc_.nrkontr = r.value(u"numer"_s).toLongLong();
    doc_.kkod = r.value(u"kkod"_s).toString();
    doc_.nazwa1 = r.value(u"nazwa1"_s).toString();
    indeks_->setText(QString::number(doc_.nrkontr));
    kod_->setText(doc_.kkod);
    nazwa_->setText(doc_.nazwa1);
    // Focus moves on to the payment kind once a contractor is filled in.
    rodzaj_->setFocus();
}

bool TForma144::save() {
    // The save works on a copy, so doc_ stays as loaded when the store refuses.
    HandDocument d = doc_;
    d.rodzaj = rodzaj_->currentIndex() == 1 ? u"ZOB"_s : u"NAL"_s;
    d.sposob = sposob_->currentIndex();
    // The bank code and its id are stored only for BANK. For cash they become empty and 0.
    d.bkod = d.sposob == 1 ? bank_->currentText() : QString();
    d.bid = d.sposob == 1 ? bankId(d.bkod) : 0;
    d.termin = termin_->date();
    d.wartosc = number(u"wartosc"_s);
    d.splacono = number(u"splacono"_s);
    d.opis = text(u"opis"_s);
    try {
        saveHandDocument(d, base::workingDate());
    } catch (const store::Refusal& r) {
        // On refusal the store's message is shown and false is returned.
        refuse(r);
        return false;
    }
    return true;
}

// ---- TForma116 -------------------------------------------------------------------------------

TForma116::TForma116(QWidget* parent, const payments::RegisterRow& row)
    : ui::EditorForm(parent, u"Rejestr dokumentów nierozliczonych"_s), row_(row) {
    setObjectName(u"TForma116"_s);
    setColumnTable(store::Alias::Tarn, u"dok_trans"_s);
    // The transaction type follows from the row's operation and payment kind. Its counter gives
    // the proposed number shown below, which save may replace.
    typ_ = transactionType(row.tt, row.rodzajK);
    auto* top = new QGridLayout;
    top->addWidget(new QLabel(u"Typ:"_s, this), 0, 0);
    top->addWidget(shownField(this, u"typ"_s, typ_), 0, 1);
    top->addWidget(new QLabel(u"Numer:"_s, this), 0, 2);
    top->addWidget(shownField(this, u"numer"_s, QString::number(base::proposeNumber(counterOf(typ_)))), 0, 3);
    dataW_ = dateEdit(this, u"data_w"_s, base::workingDate());
    dataR_ = dateEdit(this, u"data_r"_s, base::workingDate());
    top->addWidget(new QLabel(u"Data wpływu:"_s, this), 1, 0);
    top->addWidget(dataW_, 1, 1);
    top->addWidget(new QLabel(u"Data rejestracji:"_s, this), 1, 2);
    top->addWidget(dataR_, 1, 3);
    top->addWidget(new QLabel(u"WPŁATA:"_s, this), 2, 0);
    // The payment starts at the full debt of the document.
    top->addWidget(numberField(u"dwplata"_s, row.dlugdok, 2, true), 2, 1);
    top->addWidget(new QLabel(u"Pobierz z akonto:"_s, this), 3, 0);
    top->addWidget(numberField(u"akonto"_s, 0.0, 2), 3, 1);
    auto* fromAdvance = new QPushButton(u"Pobierz z Akonto - listy !"_s, this);
    fromAdvance->setObjectName(u"zAkonto"_s);
    connect(fromAdvance, &QPushButton::clicked, this, [this] {
        // The amount left for the advance is the debt after the payment typed so far, with no
        // advance counted. The chosen draw comes back through setAdvance.
        const double left = settlementAmounts(row_.dlugdok, ui::numberSoFar(edit(u"dwplata"_s)), 0).remaining;
        ui::openModal(new TForma143(this, row_.kkodkontr.trimmed(), left, [this](double a) { setAdvance(a); }));
    });
    // Drawing from the advance is offered only for types ending in P.
    fromAdvance->setEnabled(typ_.endsWith(u'P'));
    top->addWidget(fromAdvance, 3, 2, 1, 2);
    body()->addLayout(top);

    const QString adres = contractorAddress(row.nrkontr);
    auto* kbox = new QGroupBox(u"Kontrahent:"_s, this);
    auto* kf = new QFormLayout(kbox);
    kf->addRow(u"Indeks:"_s, shownField(kbox, u"kindeks"_s, QString::number(row.nrkontr)));
    kf->addRow(u"Kod:"_s, shownField(kbox, u"kkod"_s, row.kkodkontr));
    kf->addRow(u"Nazwa:"_s, shownField(kbox, u"knazwa1"_s, row.nzwkontr));
    kf->addRow(u"Adres:"_s, shownField(kbox, u"adres"_s, adres));
    auto* dbox = new QGroupBox(u"Dokument:"_s, this);
    auto* df = new QFormLayout(dbox);
    df->addRow(u"Typ:"_s, shownField(dbox, u"dtyp"_s, row.typdok));
    df->addRow(u"Numer:"_s, shownField(dbox, u"dnumer"_s, row.nrdok));
    df->addRow(u"Data dokumentu:"_s, shownField(dbox, u"ddata"_s, row.datadok.toString(u"dd-MM-yyyy"_s)));
    df->addRow(u"Termin płatności:"_s, shownField(dbox, u"dtermin"_s, row.termdok.toString(u"dd-MM-yyyy"_s)));
    df->addRow(u"Zadłużenie:"_s, shownField(dbox, u"ddlug"_s, money(row.dlugdok)));
    df->addRow(u"Wartość:"_s, shownField(dbox, u"wartosc"_s, money(row.wartdok)));
    df->addRow(u"Pozostaje:"_s, shownField(dbox, u"pozostaje"_s, QString()));
    df->addRow(u"Wpłata akonto:"_s, shownField(dbox, u"wplataAkonto"_s, QString()));
    df->addRow(u"Numer rejestru dla dokumentów zakupu:"_s,
               shownField(dbox, u"nrRejestru"_s, row.typdok == u"DZAK"_s ? row.opis : QString()));
    auto* boxes = new QHBoxLayout;
    boxes->addWidget(kbox);
    boxes->addWidget(dbox);
    body()->addLayout(boxes);
    // Every edit of the payment or the advance recomputes the remaining and surplus fields. The
    // call after the connections fills them at once.
    connect(edit(u"dwplata"_s), &QLineEdit::textChanged, this, [this] { recompute(); });
    connect(edit(u"akonto"_s), &QLineEdit::textChanged, this, [this] { recompute(); });
    recompute();
    focusField(u"dwplata"_s);
    resize(900, 420);
}

void TForma116::setAdvance(double amount) {
    // recompute is called explicitly as well, so the shown amounts follow the drawn advance.
    setComputed(u"akonto"_s, amount);
    recompute();
}

void TForma116::recompute() {
    // numberSoFar is used so that partly typed text still gives a value.
    const SettlementAmounts a = settlementAmounts(row_.dlugdok, ui::numberSoFar(edit(u"dwplata"_s)), ui::numberSoFar(edit(u"akonto"_s)));
    findChild<QLineEdit*>(u"pozostaje"_s)->setText(money(a.remaining));
    findChild<QLineEdit*>(u"wplataAkonto"_s)->setText(money(a.surplus));
}

bool TForma116::save() {
    SettlementInput in;
    in.row = row_;
    in.proposedNumber = findChild<QLineEdit*>(u"numer"_s)->text().toLongLong();
    in.dataW = dataW_->date();
    in.dataR = dataR_->date();
    in.payment = number(u"dwplata"_s);
    in.advance = number(u"akonto"_s);
    try {
        // The check runs first. Only the overpayment refusal can be overridden: if the user
        // agrees, the surplus goes to the advance; if not, focus returns to the payment.
        checkSettlement(in);
    } catch (const store::Refusal& r) {
        if (r.message() != QString::fromUtf8(kMsgNadplata)) {
            refuse(r);
            return false;
        }
        if (!ui::question(this, QString::fromUtf8(kMsgNadplata), u"UWAGA !!!"_s)) {
            focusField(u"dwplata"_s);
            return false;
        }
        in.surplusToAdvance = true;
    }
    try {
        result_ = settle(in);
    } catch (const store::Refusal& r) {
        refuse(r);
        // When the stored debt has changed, the form rejects itself. The register then rebuilds on
        // finished and shows the current debt. Messages are matched by their first 30 characters.
        if (r.message().startsWith(QString::fromUtf8(kMsgDlugZmieniony).left(30))) reject();
        return false;
    }
    // The saved number differs from the proposed one when the proposed number was taken meanwhile;
    // the user is told both.
    if (result_->numberChanged)
        ui::info(this, u"Numer %1 został w międzyczasie użyty - transakcję zapisano pod numerem %2 !"_s.arg(
                           QString::number(in.proposedNumber), QString::number(result_->numer)));
    // Only KP and KW print a voucher. It opens on the parent because this form closes on success.
    // If the transaction cannot be loaded, no voucher is printed.
    if (typ_ == u"KP"_s || typ_ == u"KW"_s) {
        if (const std::optional<TransactionRow> t = loadTransaction(result_->transactionId)) {
            SettlementVoucher v;
            v.wartosc = row_.wartdok;
            v.dlug = row_.dlugdok;
            v.wplata = in.payment;
            v.akonto = in.advance;
            v.pozostaje = result_->remaining;
            v.nadplata = result_->surplus;
            TForma91::open(parentWidget(), kVoucherKind, voucherProducer(*t, v));
        }
    }
    return true;
}

// ---- TForma143 / TForma142 -------------------------------------------------------------------

TForma143::TForma143(QWidget* parent, const QString& kod, double debt, std::function<void(double)> drawn)
    : ui::ListForm(parent, u"Stan konta kontrahenta (AKONTO)"_s), debt_(debt), drawn_(std::move(drawn)) {
    setObjectName(u"TForma143"_s);
    // No add, change or delete is offered here. F10 is bound to the draw, and back is moved to the
    // end of the key bar.
    offerActions(false, false, false);
    ui::releaseKey(this, QKeySequence(Qt::Key_F10));
    choose_ = addKeyButton(u"F10 - Wybierz"_s, QKeySequence(Qt::Key_F10), [this] { openDraw(); });
    keyBar()->removeWidget(backButton());
    keyBar()->addWidget(backButton());
    // The draw is possible only when a callback was given, that is, when the list was opened from
    // a settlement.
    choose_->setEnabled(static_cast<bool>(drawn_));
    addSearchHeader(u"Kod kontrahenta:"_s, [this] { rebuild(); });
    if (!kod.isEmpty()) searchEdit()->setText(kod);
    // A double click draws only while F10 is enabled, so the menu list ignores it.
    connect(grid(), &QTableView::doubleClicked, this, [this] {
        if (choose_->isEnabled()) openDraw();
    });
    rebuild();
    resize(640, 480);
}

void TForma143::rebuild() {
    const RegisterQuery q = advanceListQuery(searchEdit() ? searchEdit()->text() : QString());
    setQuery(q.sql, q.params,
             {{u"numer"_s, u"Indeks"_s, 70},
              {u"kkod"_s, u"Kod"_s, 100},
              {u"nazwa1"_s, u"Nazwa"_s, 280},
              {u"kwota"_s, u"Akonto"_s, 100, 2}});
    refresh();
}

void TForma143::openDraw() {
    // The balance is the current row's kwota. After the drawn amount is passed on to the
    // settlement, this list accepts and closes.
    if (!hasRows() || !drawn_) return;
    auto* f = new TForma142(this, current(u"kwota"_s).toDouble(), debt_, [this](double a) {
        drawn_(a);
        accept();
    });
    ui::openModal(f);
}

TForma142::TForma142(QWidget* parent, double balance, double debt, std::function<void(double)> drawn)
    : ui::EditorForm(parent, u"Rozchód Akonto"_s), balance_(balance), drawn_(std::move(drawn)) {
    setObjectName(u"TForma142"_s);
    setColumnTable(store::Alias::Tarn, u"dok_trans"_s);
    auto* f = new QFormLayout;
    f->addRow(u"Stan \"Akonto\":"_s, shownField(this, u"stan"_s, money(balance)));
    f->addRow(u"Zadłużenie:"_s, shownField(this, u"dlug"_s, money(debt)));
    // The proposed draw is the debt clamped at zero. For example, a debt of -5 proposes 0.
    f->addRow(u"Ściągnij z \"Akonto\":"_s, numberField(u"akonto"_s, std::max(0.0, debt), 2));
    body()->addLayout(f);
    focusField(u"akonto"_s);
}

bool TForma142::save() {
    const double a = number(u"akonto"_s);
    // The 0.004 tolerance absorbs rounding. With a balance of 100.00, a draw of 100.00 passes and
    // 100.01 is refused.
    if (a > balance_ + 0.004) {
        refuse(QString::fromUtf8(kMsgZaDuzoAkonto), u"akonto"_s);
        return false;
    }
    drawn_(a);
    return true;
}

// ---- TForma115 / TForma141 -------------------------------------------------------------------

TForma115::TForma115(QWidget* parent, double total) : ui::Form(parent, u"Podsumowanie:"_s) {
    setObjectName(u"TForma115"_s);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(u"Suma zadłużenia wyświetlonej listy:"_s, this));
    // The total uses the same width-8, two-decimal format as the register's sum label.
    auto* v = new QLabel(QString::asprintf("%8.2f", total), this);
    v->setObjectName(u"suma"_s);
    QFont f = v->font();
    f.setBold(true);
    v->setFont(f);
    row->addWidget(v);
    body()->addLayout(row);
    addKeyButton(u"Esc - Powrót"_s, QKeySequence(Qt::Key_Escape), [this] { reject(); });
}

TForma141::TForma141(QWidget* parent) : ui::Form(parent, u"Objaśnienia:"_s) {
    setObjectName(u"TForma141"_s);
    auto* g = new QGridLayout;
    int r = 0;
    // head spans both columns; line puts the code and its text side by side. Both advance the
    // shared row counter r.
    const auto head = [&](const QString& t) {
        auto* l = new QLabel(t, this);
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
        g->addWidget(l, r++, 0, 1, 2);
    };
    const auto line = [&](const QString& code, const QString& text) {
        g->addWidget(new QLabel(code, this), r, 0);
        g->addWidget(new QLabel(text, this), r++, 1);
    };
    head(u"Typy dokumentów:"_s);
    line(u"FVAT - "_s, u"Faktura VAT (sprzedaż)"_s);
    line(u"FKOR -"_s, u"Faktura VAT KOREKTA (sprzedaż)"_s);
    line(u"DOWD -"_s, u"Dowód dostawy"_s);
    line(u"DZAK -"_s, u"Dokument zakupu (FA,PZ,etc.)"_s);
    line(u"INNY -"_s, u"Dokument \"ręcznie\" wprowadzony"_s);
    head(u"Rodzaje płatności:"_s);
    line(u"NAL -"_s, u"Należność"_s);
    line(u"ZOB -"_s, u"Zobowiązanie"_s);
    head(u"Typy operacji:"_s);
    line(u"K -"_s, u"Kasa"_s);
    line(u"B -"_s, u"Bank"_s);
    body()->addLayout(g);
    addKeyButton(u"Esc - Powrót"_s, QKeySequence(Qt::Key_Escape), [this] { reject(); });
}

// ---- commands --------------------------------------------------------------------------------

namespace payments {

void registerRegisterCommands() {
    ui::lendForm(u"platnosci_rejestr"_s, [](QWidget* w) { ui::openModal(new TForma113(w)); });
    // Opened from the menu, the advance list gets no kod and no callback, so F10 and the double
    // click stay inactive.
    ui::lendForm(u"akonto"_s, [](QWidget* w) { ui::openModal(new TForma143(w)); });
}

}  // namespace payments
