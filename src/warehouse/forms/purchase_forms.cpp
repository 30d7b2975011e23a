/*
 * Edits, lists and corrects purchase documents. In TForm25 the header is accepted first; positions
 * then go from the product or cost chooser through addFrom and editLine into a TForm26, and an
 * accepted TForm26 is merged into p_ by putLine. F6 saves the whole document, through save_ when
 * one was given or savePurchase otherwise. TForm27 lists saved purchases and opens TForm25 on one
 * of them. TfKZakup loads a saved purchase, collects per-position results from TfKorektaPozycji
 * and saves them with the header typed into TfZapisZK. The static positionHook, correctionHook and
 * headerHook, when set, receive each dialog in place of it being shown modally; the dialog is then
 * closed and deleted.
 */
#include "warehouse/forms/purchase_forms.h"

#include "base/config.h"
#include "base/helpers.h"
#include "base/numbering.h"
#include "base/run_state.h"
#include "print/forms/print_dialog.h"
#include "store/connection.h"
#include "store/errors.h"
#include "ui/fields.h"
#include "ui/lent_forms.h"
#include "ui/messages.h"
#include "ui/period_dialog.h"
#include "warehouse/ledger.h"
#include "warehouse/purchase_printout.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using namespace warehouse;

namespace {

// The product chooser's mode for a purchase position.
constexpr int kProductModePurchase = 4;

// Money is always shown with two decimals.
QString money(double v) { return base::formatFixed(v, 2); }

// Created without a parent; the layout it is placed in gives it one.
QLineEdit* lineEdit(const QString& name, const QString& text = {}, bool readOnly = false) {
    auto* e = new QLineEdit(text);
    e->setObjectName(name);
    e->setReadOnly(readOnly);
    return e;
}

// "Lista": the bank list "Banki [Lista]" as a chooser; `chosen` gets the bank's id and code.
QPushButton* bankChooserButton(QWidget* owner, std::function<void(qint64, const QString&)> chosen) {
    auto* b = new QPushButton(u"Lista"_s);
    b->setObjectName(u"banki"_s);
    QObject::connect(b, &QPushButton::clicked, owner, [owner, chosen = std::move(chosen)] {
        // When the bank list form is not lent, an information message is shown instead of the
        // chooser.
        if (!ui::isLent(QString::fromLatin1(ui::lent::kBanks)))
            return ui::info(owner, u"Lista banków jest niedostępna."_s);
        // Bank list in mode 1. `chosen` gets the record's id and its trimmed bank code.
        ui::openLentChooser(ui::lent::kBanks, owner, 1, [chosen](const QSqlRecord& r) {
            chosen(r.value(u"id"_s).toLongLong(), r.value(u"bkod"_s).toString().trimmed());
            return true;
        });
    });
    return b;
}

// An invalid date, such as the empty dates of a new header, shows the working date.
QDateEdit* dateEdit(const QString& name, const QDate& d) {
    auto* e = new QDateEdit(d.isValid() ? d : base::workingDate());
    e->setObjectName(name);
    e->setCalendarPopup(true);
    e->setDisplayFormat(u"dd-MM-yyyy"_s);
    return e;
}

// The expiry field: typed as DD-MM-RRRR digit by digit (the separators stay in place), or left
// empty when the raw material has no expiry.
QLineEdit* expiryEdit(const QString& name, const QDate& d) {
    auto* e = new QLineEdit;
    e->setObjectName(name);
    e->setInputMask(u"99-99-9999"_s);
    e->setText(d.isValid() ? d.toString(u"dd-MM-yyyy"_s) : QString());
    ui::selectAllOnFocus(e);
    return e;
}

// The date typed into an expiry field; a null date for an empty field; a refusal for a date that
// does not exist.
QDate expiryOf(const QLineEdit* e) {
    // Stripping the mask's dashes and blanks tells an untouched field from a typed one. For
    // example, "  -  -    " becomes empty and gives a null date.
    QString digits = e->text();
    digits.remove(u'-').remove(u' ');
    if (digits.isEmpty()) return {};
    // A partial or impossible date fails to parse. For example, "31-02-2024" or "12-05-20  " both
    // give a Refusal naming the field.
    const QDate d = QDate::fromString(e->text(), u"dd-MM-yyyy"_s);
    if (!d.isValid()) throw store::Refusal(u"Podaj poprawną datę ważności (DD-MM-RRRR) lub zostaw pole puste !!!"_s, e->objectName());
    return d;
}

// A position without expiry shows "brak".
QString expiryText(const QDate& d) { return d.isValid() ? d.toString(u"dd-MM-yyyy"_s) : u"brak"_s; }

// Rows are selected whole, one at a time, and cannot be edited unless a caller changes the edit
// triggers.
QTableWidget* table(const QStringList& headers) {
    auto* t = new QTableWidget(0, int(headers.size()));
    t->setHorizontalHeaderLabels(headers);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->verticalHeader()->hide();
    t->horizontalHeader()->setStretchLastSection(true);
    return t;
}

// Rows must already exist; each call creates fresh items for the listed cells.
void setRow(QTableWidget* t, int row, const QStringList& cells) {
    for (int c = 0; c < cells.size(); ++c) t->setItem(row, c, new QTableWidgetItem(cells[c]));
}

// The user's description when it is set, otherwise the login name; it is recorded with the saved
// document.
QString userName() {
    const base::RunState& r = base::run();
    return r.uzytkownikOpis.isEmpty() ? r.uzytkownik : r.uzytkownikOpis;
}

// The configuration's "vvat" value; 1 selects the 23%/08% row labels in TForm25.
int vvat() { return base::readKonfig().value(u"vvat"_s).toInt(); }

}  // namespace

// ---------------------------------------------------------------------------------------------
// TForm26

TForm26::TForm26(QWidget* parent, const PurchaseLine& line, bool lotBox, bool posted, bool costName)
    : ui::Form(parent, u"Zmień dane na pozycji:"_s), line_(line), lotBox_(lotBox) {
    auto* form = new QFormLayout;
    form->addRow(u"Indeks:"_s, lineEdit(u"indeks"_s, line.indeks, true));
    form->addRow(u"Kod:"_s, lineEdit(u"kod"_s, line.kod, true));
    // The position name can be edited only when costName is set, which TForm25 does for cost
    // documents.
    nazwa_ = lineEdit(u"nzw_towar"_s, line.nzwTowar, !costName);
    form->addRow(u"Nazwa pozycji:"_s, nazwa_);
    form->addRow(u"Rodzaj:"_s, lineEdit(u"rodzaj"_s, line.rodzaj, true));
    ilosc_ = lineEdit(u"ilosc"_s, base::formatGeneral(line.ilosc));
    auto* iloscRow = new QHBoxLayout;
    iloscRow->addWidget(ilosc_);
    iloscRow->addWidget(new QLabel(line.jm));
    form->addRow(u"Ilość:"_s, iloscRow);
    cena_ = lineEdit(u"cena"_s, base::formatGeneral(line.cena));
    // A minus sign stays as typed: the position's check refuses it and names the correction.
    ui::allowNegative(ilosc_);
    ui::allowNegative(cena_);
    form->addRow(u"Cena zakupu:"_s, cena_);
    vat_ = lineEdit(u"gr_pod"_s, line.grPod);
    // The VAT group takes at most two characters and is upper-cased on save.
    vat_->setMaxLength(2);
    form->addRow(u"Stawka VAT:"_s, vat_);
    // A position already posted on a saved document also shows its quantity on the original
    // document, read-only.
    if (posted) form->addRow(u"Ilość na\r\ndokum. pierwotnym:"_s, lineEdit(u"roznica"_s, base::formatGeneral(line.roznica), true));
    body()->addLayout(form);
    auto* lot = new QGroupBox;
    auto* lotForm = new QFormLayout(lot);
    partia_ = lineEdit(u"partia"_s, line.partia);
    partia_->setMaxLength(20);
    opakowanie_ = lineEdit(u"opakowanie"_s, line.opakowanie);
    dataw_ = expiryEdit(u"dataw"_s, line.dataw);
    lotForm->addRow(u"Numer partii:"_s, partia_);
    lotForm->addRow(u"Stan opakowania:"_s, opakowanie_);
    lotForm->addRow(u"Data ważności:"_s, dataw_);
    lotForm->addRow(u"Stan:"_s, lineEdit(u"stan"_s, base::formatGeneral(line.stan), true));
    // Without the lot box, zapisz clears the lot and packaging and keeps the position's old
    // expiry.
    lot->setVisible(lotBox);
    body()->addWidget(lot);
    addKeyButton(u"F6 - Zapisz"_s, Qt::Key_F6, [this] { zapisz(); });
    addKeyButton(u"F7 - Anuluj"_s, Qt::Key_F7, [this] { reject(); });
}

// Looks up a line edit by object name, for example "ilosc"; returns nullptr when there is none.
QLineEdit* TForm26::field(const QString& name) const { return findChild<QLineEdit*>(name); }

void TForm26::zapisz() {
    // Starts from a copy of the original, so fields not on this form (index, unit, stock, roznica)
    // carry over unchanged.
    PurchaseLine l = line_;
    l.nzwTowar = nazwa_->text().trimmed();
    l.ilosc = ui::numberValue(ilosc_);
    l.cena = ui::numberValue(cena_);
    l.grPod = vat_->text().trimmed().toUpper();
    l.partia = lotBox_ ? partia_->text().trimmed() : QString();
    l.opakowanie = lotBox_ ? opakowanie_->text().trimmed() : QString();
    try {
        // expiryOf and acceptPosition both report problems as a Refusal; the message is shown and
        // the dialog stays open with nothing changed.
        l.dataw = lotBox_ ? expiryOf(dataw_) : line_.dataw;
        acceptPosition(l, lotBox_);
    } catch (const store::Refusal& r) {
        ui::showRefusal(this, r);
        return;
    }
    // A lot number already in stock: the receipt joins that lot only when the user says so.
    if (lotBox_) {
        // lotMergeQuestion gets both the new lot and the lot the position had before; an empty
        // result means there is nothing to ask.
        const QString merge = lotMergeQuestion(l, line_.partia);
        if (!merge.isEmpty() && !ui::question(this, merge, kTitlePartiaIstnieje)) {
            partia_->setFocus();
            partia_->selectAll();
            return;
        }
    }
    // line_ is replaced and accepted_ set only after every check, and before accept(). TForm25's
    // finished handler reads both.
    line_ = l;
    accepted_ = true;
    accept();
}

// ---------------------------------------------------------------------------------------------
// TForm25

std::function<void(TForm26*)>& TForm25::positionHook() {
    static std::function<void(TForm26*)> hook;
    return hook;
}

// Delegating with pozycjaR 0 builds every widget with a new document's defaults. The filled
// purchase then replaces p_ and is copied into the widgets, and F6 will call save_ instead of
// savePurchase.
TForm25::TForm25(QWidget* parent, const warehouse::Purchase& filled, std::function<void(warehouse::Purchase&)> save,
                 std::function<void()> onSaved)
    : TForm25(parent, 0, std::move(onSaved)) {
    save_ = std::move(save);
    p_ = filled;
    const PurchaseHeader& h = p_.header;
    numer_->setText(h.numer);
    // dataW_ must be set before termin_. Its dateChanged handler recomputes the term from the date
    // and ileDni, and the other order would overwrite the stored term.
    dataW_->setDate(h.dataW);
    termin_->setDate(h.termin);
    // A stored payment method outside 0–2 falls back to GOTÓWKA.
    sposob_->setCurrentIndex(h.sposob >= 0 && h.sposob <= 2 ? h.sposob : 0);
    supplier_->setText(h.nzwKontr + u"  "_s + h.nzwKontr2);
    dataR_->setText(h.dataR.toString(u"dd-MM-yyyy"_s));
    setType(h.typDok);
    accepted_ = true;
    showLines();
}

TForm25::TForm25(QWidget* parent, qint64 pozycjaR, std::function<void()> onSaved)
    : ui::Form(parent, u"Dokument zakupu:"_s), onSaved_(std::move(onSaved)) {
    // A registration number loads that purchase. A new document gets the working date for issue
    // and registration, and a term equal to the issue date.
    if (pozycjaR) {
        p_ = loadPurchase(pozycjaR);
    } else {
        p_.header.dataW = base::workingDate();
        p_.header.dataR = base::workingDate();
        p_.header.termin = p_.header.dataW;
    }
    PurchaseHeader& h = p_.header;
    auto* head = new QGridLayout;
    auto* wybierz = new QPushButton(u"&Wybierz kontrahenta"_s);
    wybierz->setObjectName(u"kontrahent"_s);
    connect(wybierz, &QPushButton::clicked, this, [this] {
        ui::openLentChooser(ui::lent::kContractors, this, 4, [this](const QSqlRecord& k) {
            takeSupplier(k);
            return true;
        });
    });
    supplier_ = new QLabel;
    head->addWidget(wybierz, 0, 0);
    head->addWidget(supplier_, 0, 1, 1, 3);
    numer_ = lineEdit(u"numer"_s, h.numer);
    numer_->setMaxLength(25);
    head->addWidget(new QLabel(u"Numer dokumentu:"_s), 1, 0);
    head->addWidget(numer_, 1, 1);
    dataW_ = dateEdit(u"data_w"_s, h.dataW);
    termin_ = dateEdit(u"termin"_s, h.termin);
    // The term follows the issue date plus the supplier's days. For example, 10-03 with ile_dni 14
    // gives 24-03. A term typed by hand stays until the issue date changes.
    connect(dataW_, &QDateEdit::dateChanged, this,
            [this](const QDate& d) { termin_->setDate(d.addDays(p_.header.ileDni)); });
    head->addWidget(new QLabel(u"Data wystawienia dokumentu:"_s), 2, 0);
    head->addWidget(dataW_, 2, 1);
    head->addWidget(new QLabel(u"Termin płatności:"_s), 3, 0);
    head->addWidget(termin_, 3, 1);
    sposob_ = new QComboBox;
    sposob_->setObjectName(u"sposob"_s);
    sposob_->addItems({u"GOTÓWKA"_s, u"PRZELEW"_s, u"POBRANIE"_s});
    sposob_->setCurrentIndex(h.sposob);
    head->addWidget(new QLabel(u"Sposób płatności:"_s), 4, 0);
    head->addWidget(sposob_, 4, 1);
    // The supplier's bank with "Lista", shown only for a non-cash payment.
    auto* bank = new QLabel;
    bank->setObjectName(u"bank"_s);
    // A chosen bank is written straight into the header.
    auto* bankList = bankChooserButton(this, [this, bank](qint64 id, const QString& bkod) {
        p_.header.bid = id;
        p_.header.bkod = bkod;
        bank->setText(u"Bank: "_s + bkod);
    });
    auto* bankRow = new QHBoxLayout;
    bankRow->addWidget(bank);
    bankRow->addWidget(bankList);
    bankRow->addStretch();
    head->addLayout(bankRow, 5, 1);
    // The bank row shows only for index 1 or 2, PRZELEW or POBRANIE. It is run once here for the
    // starting method and again on every change of method.
    auto showBank = [this, bank, bankList] {
        bank->setText(u"Bank: "_s + p_.header.bkod);
        bank->setVisible(sposob_->currentIndex() != 0);
        bankList->setVisible(sposob_->currentIndex() != 0);
    };
    connect(sposob_, &QComboBox::currentIndexChanged, this, showBank);
    showBank();
    typ_ = new QLabel;
    auto* typButton = new QPushButton(u"F2 - Wybierz"_s);
    typButton->setObjectName(u"typ_dok"_s);
    connect(typButton, &QPushButton::clicked, this, [this, typButton] {
        // The type menu opens only before the header is accepted; after that the type is fixed.
        if (accepted_) return;
        QMenu menu(this);
        for (const PurchaseType& t : purchaseTypes())
            menu.addAction(t.label, this, [this, typ = t.typDok] { setType(typ); });
        menu.exec(typButton->mapToGlobal(QPoint(0, typButton->height())));
    });
    ui::bindKey(this, typButton, Qt::Key_F2);
    head->addWidget(new QLabel(u"Typ dok.:"_s), 1, 2);
    head->addWidget(typ_, 1, 3);
    head->addWidget(typButton, 1, 4);
    pozycja_ = new QLabel;
    pozycja_->setObjectName(u"pozycja_r"_s);
    dataR_ = new QLabel;
    head->addWidget(new QLabel(u"Pozycja w rejestrze:"_s), 2, 2);
    head->addWidget(pozycja_, 2, 3);
    head->addWidget(new QLabel(u"Data rejestracji:"_s), 3, 2);
    head->addWidget(dataR_, 3, 3);
    szczegolowo_ = new QRadioButton(u"Szczegółowo"_s);
    sumarycznie_ = new QRadioButton(u"Sumarycznie"_s);
    (h.typdz == typdz::Sumarycznie ? sumarycznie_ : szczegolowo_)->setChecked(true);
    head->addWidget(szczegolowo_, 4, 2);
    head->addWidget(sumarycznie_, 4, 3);
    body()->addLayout(head);

    grid_ = table({u"Indeks"_s, u"Kod"_s, u"Nazwa towaru / usługi"_s, u"Ilość"_s, u"Jm"_s, u"Cena [N]"_s, u"VAT"_s,
                   u"Wartość [N]"_s, u"Podatek"_s, u"Wartość [B]"_s});
    grid_->setObjectName(u"pozycje"_s);
    {
        const int widths[] = {60, 80, 260, 80, 45, 85, 45, 95, 85, 95};
        for (int c = 0; c < 10; ++c) grid_->setColumnWidth(c, widths[c]);
    }
    // Double click and F5 both go to changeCurrent; the double-click path runs inside ui::guarded.
    connect(grid_, &QTableWidget::cellDoubleClicked, this, [this] { ui::guarded(this, [this] { changeCurrent(); }); });
    connect(grid_, &QTableWidget::currentCellChanged, this, [this] { showLot(); });
    body()->addWidget(grid_, 1);
    lot_ = new QLabel;
    body()->addWidget(lot_);
    summary_ = table({QString(), u"Netto"_s, u"VAT"_s, u"Brutto"_s});
    summary_->setObjectName(u"sumaryczne"_s);
    // The summary table accepts edits, but the loop below leaves only column 1, the net amounts,
    // editable.
    summary_->setEditTriggers(QAbstractItemView::AllEditTriggers);
    const bool v23 = vvat() == 1;
    // The row order matches the nets used below: nt22, nt07, nt05, nt03, nt00, ntn, ntzw. The
    // first two labels change with vvat; the rows they feed do not.
    const QStringList rows{v23 ? u"23%"_s : u"22 %"_s, v23 ? u"08%"_s : u"07 %"_s, u"05 %"_s, u"03 %"_s, u"00 %"_s,
                           u"N"_s, u"ZW"_s};
    summary_->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        setRow(summary_, r, {rows[r], u"0.00"_s, u"0.00"_s, u"0.00"_s});
        for (int c : {0, 2, 3}) summary_->item(r, c)->setFlags(Qt::ItemIsEnabled);
    }
    // Only an edited net amount recomputes; showTotals writes the VAT and gross columns with
    // signals blocked.
    connect(summary_, &QTableWidget::cellChanged, this, [this](int, int c) {
        if (c == 1) showTotals();
    });
    body()->addWidget(summary_, 1);

    auto* totals = new QHBoxLayout;
    netto_ = new QLabel;
    podatek_ = new QLabel;
    brutto_ = new QLabel;
    totals->addWidget(new QLabel(u"Netto:"_s));
    totals->addWidget(netto_);
    totals->addWidget(new QLabel(u"Podatek:"_s));
    totals->addWidget(podatek_);
    totals->addWidget(new QLabel(u"Brutto:"_s));
    totals->addWidget(brutto_);
    auto* wplacono = new QPushButton(u"Wpłacono:"_s);
    paid_ = lineEdit(u"splacono"_s, money(h.splacono));
    // Copies the gross total into the paid field, meaning paid in full.
    connect(wplacono, &QPushButton::clicked, this, [this] { paid_->setText(brutto_->text()); });
    totals->addStretch();
    totals->addWidget(wplacono);
    totals->addWidget(paid_);
    body()->addLayout(totals);

    // On a new document F4 accepts the header as the first F6 does, and goes on to the first position.
    addKeyButton(u"F4 - Dodaj"_s, Qt::Key_F4, [this] {
        if (accepted_)
            openChooser();
        else
            acceptHeader();
    });
    addKeyButton(u"F5 - Zmień"_s, Qt::Key_F5, [this] { changeCurrent(); });
    addKeyButton(u"F9 - Usuń"_s, Qt::Key_F9, [this] { deleteCurrent(); });
    addKeyButton(u"F6 - Zapisz"_s, Qt::Key_F6, [this] { f6(); });
    addKeyButton(u"Esc - Powrót"_s, Qt::Key_Escape, [this] { reject(); });

    // A loaded document has its supplier shown, and its header counts as accepted, so type and
    // mode are locked.
    if (pozycjaR) {
        supplier_->setText(h.nzwKontr + u"  "_s + h.nzwKontr2);
        accepted_ = true;
    }
    setType(h.typDok);
    // A new document shows the next proposed "zakup" register number; a saved one shows its own.
    pozycja_->setText(h.pozycjaR ? QString::number(h.pozycjaR) : QString::number(base::proposeNumber(u"zakup"_s)));
    dataR_->setText(h.dataR.toString(u"dd-MM-yyyy"_s));
    // Fills the stored nets of a summary document into column 1. Each setText fires cellChanged
    // and recomputes the totals.
    if (h.typdz == typdz::Sumarycznie) {
        const double nets[] = {h.totals.nt22, h.totals.nt07, h.totals.nt05, h.totals.nt03, h.totals.nt00, h.totals.ntn,
                               h.totals.ntzw};
        for (int r = 0; r < 7; ++r) summary_->item(r, 1)->setText(money(nets[r]));
    }
    // The mode radios switch between the position grid and the summary table; showLines locks them
    // after acceptance.
    connect(sumarycznie_, &QRadioButton::toggled, this, [this](bool on) {
        p_.header.typdz = on ? typdz::Sumarycznie : typdz::Szczegolowo;
        showLines();
    });
    showLines();
    resize(1100, 640);
}

// Copies the chosen contractor into the header. The payment method is clamped to 0–2, and the term
// is recomputed from the current issue date.
void TForm25::takeSupplier(const QSqlRecord& k) {
    PurchaseHeader& h = p_.header;
    h.nrKontr = k.value(u"numer"_s).toLongLong();
    h.kkod = k.value(u"kkod"_s).toString().trimmed();
    h.nzwKontr = k.value(u"nazwa1"_s).toString().trimmed();
    h.nzwKontr2 = k.value(u"nazwa2"_s).toString().trimmed();
    h.nip = k.value(u"nip"_s).toString().trimmed();
    h.ileDni = k.value(u"ile_dni"_s).toInt();
    h.bid = k.value(u"bid"_s).toLongLong();
    h.bkod = k.value(u"bkod"_s).toString().trimmed();
    const int sposob = k.value(u"sposob"_s).toInt();
    sposob_->setCurrentIndex(sposob >= 0 && sposob <= 2 ? sposob : 0);
    termin_->setDate(dataW_->date().addDays(h.ileDni));
    supplier_->setText(h.nzwKontr + u"  "_s + h.nzwKontr2);
    // The bank label is a local of the constructor, so it is found by object name. Its text is set
    // here because showBank runs only when the method index actually changes.
    if (auto* bank = findChild<QLabel*>(u"bank"_s)) bank->setText(u"Bank: "_s + h.bkod);
}

// A type not found in purchaseTypes() leaves the label as it was, while typDok is still stored.
void TForm25::setType(int typDok) {
    p_.header.typDok = typDok;
    for (const PurchaseType& t : purchaseTypes())
        if (t.typDok == typDok) typ_->setText(t.label);
}

// Pulls the typed header fields into p_; the supplier and bank are already there from their
// choosers.
void TForm25::readHeader() {
    PurchaseHeader& h = p_.header;
    h.numer = numer_->text().trimmed();
    h.dataW = dataW_->date();
    h.termin = termin_->date();
    h.sposob = sposob_->currentIndex();
    h.typdz = sumarycznie_->isChecked() ? typdz::Sumarycznie : typdz::Szczegolowo;
    h.splacono = ui::numberValue(paid_);
}

SummaryNets TForm25::summaryNets() const {
    // A comma is taken as the decimal point, so "12,50" is 12.5. Text that does not parse counts
    // as 0.
    auto n = [this](int r) { return summary_->item(r, 1)->text().replace(u',', u'.').toDouble(); };
    return {n(0), n(1), n(2), n(3), n(4), n(5), n(6)};
}

void TForm25::showLines() {
    const bool summary = p_.header.typdz == typdz::Sumarycznie;
    grid_->setVisible(!summary);
    // The lot and expiry line shows only in detailed mode, and only for types that have a lot box.
    lot_->setVisible(!summary && hasLotBox(p_.header.typDok));
    summary_->setVisible(summary);
    szczegolowo_->setEnabled(!accepted_);
    sumarycznie_->setEnabled(!accepted_);
    // The whole grid is rebuilt from p_.lines on every call.
    grid_->setRowCount(int(p_.lines.size()));
    for (int r = 0; r < int(p_.lines.size()); ++r) {
        const PurchaseLine& l = p_.lines[r];
        setRow(grid_, r, {l.indeks, l.kod, l.nzwTowar, base::formatGeneral(l.ilosc), l.jm, base::formatFixed(l.cena, 4),
                          l.grPod, money(l.wartosc), money(l.podatek), money(l.brutto)});
    }
    showLot();  // an edited position's lot and expiry, not the ones it had before
    showTotals();
}

void TForm25::showLot() {
    const int row = grid_->currentRow();
    if (row < 0 || row >= int(p_.lines.size())) return lot_->clear();
    const PurchaseLine& l = p_.lines[row];
    lot_->setText(u"Numer partii: %1    Data ważności: %2    Stan opakowania: %3"_s.arg(l.partia, expiryText(l.dataw), l.opakowanie));
}

void TForm25::showTotals() {
    PurchaseTotals t;
    // In summary mode only the first four rows carry VAT; 0%, N and ZW get 0. Gross is net plus
    // VAT rounded, so 100.00 net with 23.00 VAT shows 123.00.
    if (sumarycznie_->isChecked()) {
        t = summaryTotals(summaryNets(), vvat());
        const double vats[] = {t.vat22, t.vat07, t.vat05, t.vat03, 0, 0, 0};
        const double nets[] = {t.nt22, t.nt07, t.nt05, t.nt03, t.nt00, t.ntn, t.ntzw};
        const QSignalBlocker block(summary_);
        for (int r = 0; r < 7; ++r) {
            summary_->item(r, 2)->setText(money(vats[r]));
            summary_->item(r, 3)->setText(money(base::roundText2(nets[r] + vats[r])));
        }
    } else {
        t = detailedTotals(p_.lines);
    }
    // The header totals are refreshed in both modes; F6 checks totals.brutto for summary
    // documents.
    p_.header.totals = t;
    netto_->setText(money(t.netto));
    podatek_->setText(money(t.podatek));
    brutto_->setText(money(t.brutto));
}

void TForm25::acceptHeader() {
    readHeader();
    try {
        warehouse::acceptHeader(p_.header);
    } catch (const store::Refusal& r) {
        ui::showRefusal(this, r);
        // When the refusal names the supplier, the supplier chooser opens at once through its
        // button.
        if (r.field == u"kontrahent"_s) findChild<QPushButton*>(u"kontrahent"_s)->click();
        return;
    }
    accepted_ = true;
    showLines();
    // A new detailed document goes straight to the first position's chooser after acceptance.
    if (p_.header.typdz == typdz::Szczegolowo && p_.isNew()) openChooser();
}

bool TForm25::f6() {
    // The first F6 only accepts the header.
    if (!accepted_) {
        acceptHeader();
        return false;
    }
    // The header and totals are reread so the checks and the save see what is on screen.
    readHeader();
    showTotals();
    // A detailed document needs at least one position; a summary one needs a non-zero gross total.
    if (p_.header.typdz == typdz::Szczegolowo && p_.lines.empty()) {
        ui::info(this, kMsgBrakPozycji);
        return false;
    }
    if (p_.header.typdz == typdz::Sumarycznie && p_.header.totals.brutto == 0) {
        ui::info(this, kMsgBrakKwot);
        return false;
    }
    if (!ui::question(this, u"Czy dokument jest już gotowy ?"_s, u"ZATWIERDZANIE !!!"_s)) return false;
    // Cash with nothing paid asks once more, since the document would enter the payment register
    // as unpaid.
    if (p_.header.sposob == 0 && p_.header.splacono == 0 &&
        !ui::question(this,
                      u"Sposób płatności wskazano na GOTÓWKĘ ! - Czy na pewno wpisać ten dokument do rejestru płatności ?\r\r\n"
                      "...jeśli nie - wciśnij teraz przycisk [Anuluj] a następnie przycisk [Wpłacono]."_s,
                      u"OSTRZEŻENIE !!!"_s))
        return false;
    // ui::guarded returns false when the save fails, and the form then stays open with its data.
    // onSaved_ runs only after a successful save.
    const bool ok = ui::guarded(this, [this] {
        if (save_) save_(p_);
        else savePurchase(p_, userName(), base::workingDate());
    });
    if (!ok) return false;
    if (onSaved_) onSaved_();
    accept();
    return true;
}

void TForm25::openChooser() {
    if (!accepted_ || p_.header.typdz != typdz::Szczegolowo) return;
    // An index already on the document is refused with a message, and the callback returns false;
    // indexes stay unique, which removeLine relies on.
    auto take = [this](const QSqlRecord& r) {
        for (const PurchaseLine& l : p_.lines)
            if (l.indeks == r.value(u"indeks"_s).toString().trimmed()) {
                ui::info(this, kMsgPozycjaIstnieje);
                return false;
            }
        addFrom(r);
        return true;
    };
    // Cost documents choose from the cost positions list, when it is lent. Every other type
    // chooses from products filtered by that type's rodzaj.
    if (p_.header.typDok == typdok::Koszt) {
        if (!ui::isLent(QString::fromLatin1(ui::lent::kCostPositions)))
            return ui::info(this, u"Lista kosztów jest niedostępna."_s);
        ui::openLentChooser(ui::lent::kCostPositions, this, 1, take);
        return;
    }
    QString kind;
    for (const PurchaseType& t : purchaseTypes())
        if (t.typDok == p_.header.typDok) kind = t.rodzaj;
    ui::openLentChooser(ui::lent::kProducts, this, kProductModePurchase, take, {{u"kind"_s, kind}});
}

// Copies the chosen record into a new position. The default expiry counts from the registration
// date, or from the working date when there is none.
void TForm25::addFrom(const QSqlRecord& r) {
    PurchaseLine l;
    l.indeks = r.value(u"indeks"_s).toString().trimmed();
    l.kod = r.value(u"tkod"_s).toString().trimmed();
    l.nzwTowar = r.value(u"nazwa"_s).toString().trimmed();
    l.rodzaj = r.value(u"rodzaj"_s).toString().trimmed();
    l.jm = r.value(u"jm"_s).toString().trimmed();
    l.grPod = r.value(u"gr_pod"_s).toString().trimmed();
    l.cena = r.value(u"cena_zak"_s).toDouble();
    l.stan = r.value(u"stan"_s).toDouble();
    l.dataw = defaultExpiry(l.indeks, p_.header.dataR.isValid() ? p_.header.dataR : base::workingDate());
    editLine(l, true);
}

void TForm25::editLine(PurchaseLine l, bool isAdd) {
    // A position counts as posted only on a saved document with a non-zero roznica; TForm26 then
    // also shows the original quantity.
    const bool posted = !p_.isNew() && l.roznica != 0;
    auto* f = new TForm26(this, l, hasLotBox(p_.header.typDok), posted, p_.header.typDok == typdok::Koszt);
    // Only an accepted TForm26 changes p_. putLine runs under ui::guarded, so a refusal is shown
    // and the grid is still redrawn.
    connect(f, &QDialog::finished, this, [this, f, isAdd] {
        if (!f->accepted()) return;
        ui::guarded(this, [&] { p_.putLine(f->line(), isAdd); });
        showLines();
    });
    // With a hook set, the hook drives the dialog. Afterwards a dialog still visible or not
    // accepted is closed, and it is always deleted later.
    if (positionHook()) {
        positionHook()(f);
        if (f->isVisible() || f->result() == 0) f->close();
        f->deleteLater();
        return;
    }
    ui::openModal(f);
}

void TForm25::changeCurrent() {
    const int row = grid_->currentRow();
    if (!accepted_ || row < 0 || row >= int(p_.lines.size())) return;
    const PurchaseLine& l = p_.lines[row];
    // A posted position of a saved document may be changed only if SprawdzMozliwoscZmianyPozycji
    // returns no refusal text.
    if (!p_.isNew() && l.roznica != 0) {
        const QString refusal = SprawdzMozliwoscZmianyPozycji(QString::number(p_.header.pozycjaR), l.indeks);
        if (!refusal.isEmpty()) return ui::warning(this, refusal);
    }
    editLine(l, false);
}

void TForm25::deleteCurrent() {
    const int row = grid_->currentRow();
    if (!accepted_ || row < 0 || row >= int(p_.lines.size())) return;
    const PurchaseLine& l = p_.lines[row];
    if (!p_.isNew() && l.roznica != 0) {
        const QString refusal = SprawdzMozliwoscZmianyPozycji(QString::number(p_.header.pozycjaR), l.indeks);
        if (!refusal.isEmpty()) return ui::warning(this, refusal);
    }
    if (!ui::question(this, u"Czy usunąć ten rekord z bazy danych ?"_s, u"UWAGA - USUWANIE DANYCH !!!"_s)) return;
    // The ledger rows of a posted position go with the save, not now: Esc keeps everything.
    p_.removeLine(l.indeks);
    showLines();
}

// ---------------------------------------------------------------------------------------------
// TForm27

TForm27::TForm27(QWidget* parent) : ui::Form(parent, u"Lista wprowadzonych dokumentów zakupu"_s) {
    auto* filters = new QHBoxLayout;
    const QChar mode = base::run().szukaj;
    // The run state's search mode picks the searched column: 'N' for name, 'I' for contractor
    // number, anything else for contractor code.
    searchColumn_ = mode == u'N' ? u"nzw_kontr"_s : mode == u'I' ? u"nr_kontr"_s : u"kkod"_s;
    filters->addWidget(new QLabel(mode == u'N'   ? u"Szukaj wg nazwy:"_s
                                  : mode == u'I' ? u"Szukaj wg indeksu:"_s
                                                 : u"Szukaj wg kodu:"_s));
    search_ = lineEdit(u"szukaj"_s);
    filters->addWidget(search_);
    filters->addWidget(new QLabel(u"Typ dokumentu:"_s));
    typ_ = new QComboBox;
    // Each entry carries its typ_dok, and -1 means all types; the list starts on "WSZYSTKIE".
    const std::pair<QString, int> types[] = {
        {u"ZAKUP - SUROWCA / MATERIAŁÓW"_s, 0}, {u"ZAKUP - TOWARY"_s, 4}, {u"ZAKUP - OPAKOWANIA"_s, 5},
        {u"ZAKUP - KOSZTY POZOSTAŁE"_s, 3},    {u"ZAKUP - PRZYJĘCIE ZEWNĘTRZNE"_s, 1},
        {u"ZAKUP - RACHUNEK UPROSZCZONY"_s, 2}, {u"ZAKUP - WSZYSTKIE"_s, -1}};
    for (const auto& [label, t] : types) typ_->addItem(label, t);
    typ_->setCurrentIndex(typ_->count() - 1);
    filters->addWidget(typ_);
    paid_ = new QComboBox;
    paid_->addItems({u"WSZYSTKIE"_s, u"SPŁACONE"_s, u"NIESPŁACONE"_s});
    filters->addWidget(paid_);
    body()->addLayout(filters);
    grid_ = table({u"Nr [REJ]"_s, u"Nr [DOK]"_s, u"Nazwa [KONTRAHENT]"_s, u"Data [WYST]"_s, u"Wartość [B]"_s, u"Eksport"_s});
    grid_->setColumnWidth(2, 380);
    body()->addWidget(grid_, 1);
    // Typing while the grid has focus goes into the search field; see eventFilter.
    grid_->installEventFilter(this);
    detail_ = new QLabel;
    detail_->setObjectName(u"szczegoly"_s);
    detail_->setWordWrap(true);
    body()->addWidget(detail_);
    connect(search_, &QLineEdit::textChanged, this, [this] { reload(); });
    connect(typ_, &QComboBox::currentIndexChanged, this, [this] { reload(); });
    connect(paid_, &QComboBox::currentIndexChanged, this, [this] { reload(); });
    connect(grid_, &QTableWidget::currentCellChanged, this, [this] { showDetail(); });
    connect(grid_, &QTableWidget::cellDoubleClicked, this, [this] { ui::guarded(this, [this] { zmiana(); }); });

    addKeyButton(u"F2 - Drukuj"_s, Qt::Key_F2, [this] {
        // Prints the receipt note of the current document; nothing happens with no row.
        if (current()) TForma91::open(this, kReceiptNoteKind, receiptNoteProducer(current()));
    });
    addKeyButton(u"F5 - Zmiana"_s, Qt::Key_F5, [this] { zmiana(); });
    addKeyButton(u"F9 - Usuń"_s, Qt::Key_F9, [this] { usun(); });
    // The accounting export of the purchases the list shows, first to last.
    eksport_ = addBarButton(u"Eksport"_s, u"eksport"_s, [this] {
        QVariantList docs;
        // Collects the register numbers of the rows shown, top to bottom. The list is reloaded
        // when the export form returns.
        for (int r = 0; r < grid_->rowCount(); ++r) docs << QVariantMap{{u"numer"_s, grid_->item(r, 0)->text().toLongLong()}};
        ui::openLent(QString::fromLatin1(ui::lent::kAccountingExport),
                     ui::FormRequest{this, 0, {{u"mode"_s, u"zakupy"_s}, {u"documents"_s, docs}}, {}, [this](const QVariant&) { reload(); }});
    });
    eksport_->setEnabled(ui::isLent(QString::fromLatin1(ui::lent::kAccountingExport)));
    addBarButton(u"Filtry"_s, u"filtry"_s, [this] {
        // Without a chosen period, the dialog proposes the first of the working month to the
        // working day. For example, 17-05 gives 01-05 to 17-05, because addDays(1 - 17) steps back
        // 16 days.
        QDate od = od_.isValid() ? od_ : base::workingDate().addDays(1 - base::workingDate().day());
        QDate to = do_.isValid() ? do_ : base::workingDate();
        if (TfOkres::wybierz(this, od, to)) setPeriod(od, to);
    });
    addKeyButton(u"Esc - Powrót"_s, Qt::Key_Escape, [this] { reject(); });
    reload();
    resize(1000, 620);
}

void TForm27::setPeriod(const QDate& od, const QDate& to) {
    od_ = od;
    do_ = to;
    reload();
}

void TForm27::reload() {
    // "WHERE 1 = 1" lets each filter simply append " AND ...".
    QString sql = u"SELECT pozycja_r, numer, nzw_kontr, data_w, brutto, eksport, splacono FROM tarn.dok_zak WHERE 1 = 1"_s;
    QVariantMap params;
    const QString text = search_->text().trimmed();
    if (!text.isEmpty()) {
        // The contractor number must match exactly, and non-digits make it 0. Names and codes
        // match as an upper-cased prefix, so "kow" becomes "KOW%". The column comes from the three
        // fixed names set in the constructor.
        if (searchColumn_ == u"nr_kontr"_s) {
            sql += u" AND nr_kontr = :s"_s;
            params[u":s"_s] = text.toLongLong();
        } else {
            sql += u" AND UPPER(%1) LIKE :s"_s.arg(searchColumn_);
            params[u":s"_s] = text.toUpper() + u"%"_s;
        }
    }
    if (typ_->currentData().toInt() >= 0) {
        sql += u" AND typ_dok = :t"_s;
        params[u":t"_s] = typ_->currentData().toInt();
    }
    if (paid_->currentIndex() == 1) sql += u" AND brutto = splacono"_s;
    if (paid_->currentIndex() == 2) sql += u" AND splacono < brutto"_s;
    // The period filter applies only once Filtry has set one; both bounds are inclusive ISO dates.
    if (od_.isValid()) {
        sql += u" AND data_w >= :od AND data_w <= :do"_s;
        params[u":od"_s] = od_.toString(Qt::ISODate);
        params[u":do"_s] = do_.toString(Qt::ISODate);
    }
    sql += u" ORDER BY pozycja_r DESC"_s;
    QSqlQuery q = store::exec(sql, params);
    grid_->setRowCount(0);
    while (q.next()) {
        const int r = grid_->rowCount();
        grid_->insertRow(r);
        // Only the first ten characters of the issue date are parsed, dropping any time part.
        setRow(grid_, r, {q.value(0).toString(), q.value(1).toString().trimmed(), q.value(2).toString().trimmed(),
                          QDate::fromString(q.value(3).toString().left(10), Qt::ISODate).toString(u"dd-MM-yyyy"_s),
                          money(q.value(4).toDouble()), q.value(5).toString().trimmed()});
        // A document not fully paid, compared at two decimals, is shown in red. For example,
        // 100.00 paid of 123.00.
        if (base::roundText2(q.value(6).toDouble()) != base::roundText2(q.value(4).toDouble()))
            for (int c = 0; c < grid_->columnCount(); ++c) grid_->item(r, c)->setForeground(Qt::red);
    }
    // The first row becomes current. showDetail is also called directly, so an empty result clears
    // the detail text.
    if (grid_->rowCount()) grid_->setCurrentCell(0, 0);
    showDetail();
}

qint64 TForm27::current() const {
    const int r = grid_->currentRow();
    // The register number from column 0; 0 means no row, and callers treat it as nothing chosen.
    return r < 0 ? 0 : grid_->item(r, 0)->text().toLongLong();
}

void TForm27::showDetail() {
    // A header that cannot be loaded clears the detail.
    const std::optional<PurchaseHeader> h = current() ? loadPurchaseHeader(current()) : std::nullopt;
    if (!h) return detail_->clear();
    const QString sposob[] = {u"GOTÓWKA"_s, u"PRZELEW"_s, u"POBRANIE"_s};
    const PurchaseTotals& t = h->totals;
    // Each arg call fills the lowest remaining placeholders: the first fills %1–%7, the second
    // %8–%16, and the third %17–%21, putting ntzw under ZW and ntn under N.
    detail_->setText(
        u"%1  %2   Sposób płatności: %3   Nr dok.: %4 z dnia %5   Nr rej.: %6 z dnia %7\n"
        "22/23%: %8 + %9   07/08%: %10 + %11   05%: %12 + %13   03%: %14 + %15   00%: %16   ZW: %17   N: %18\n"
        "Spłacony w kwocie: %19   Wprowadził: %20   Modyfikował: %21"_s.arg(h->nzwKontr, h->nzwKontr2,
                                                                          sposob[qBound(0, h->sposob, 2)], h->numer,
                                                                          h->dataW.toString(u"dd-MM-yyyy"_s), h->nrStr,
                                                                          h->dataR.toString(u"dd-MM-yyyy"_s))
            .arg(money(t.nt22), money(t.vat22), money(t.nt07), money(t.vat07), money(t.nt05), money(t.vat05),
                 money(t.nt03), money(t.vat03), money(t.nt00))
            .arg(money(t.ntzw), money(t.ntn), money(h->splacono), h->ktoN, h->ktoM));
}

void TForm27::zmiana() {
    const qint64 nr = current();
    if (!nr) return;
    const std::optional<PurchaseHeader> h = loadPurchaseHeader(nr);
    // A correction document cannot be opened for editing.
    if (h && h->typdz == typdz::Korekta) return ui::info(this, kMsgKorektaNieDoZmiany);
    ui::openModal(new TForm25(this, nr, [this] { reload(); }));
}

void TForm27::usun() {
    const qint64 nr = current();
    if (!nr) return;
    const std::optional<PurchaseHeader> h = loadPurchaseHeader(nr);
    // Only non-correction documents go through SprawdzMozliwoscUsunieciaDokumentu; a refusal text
    // stops the deletion.
    if (h && h->typdz != typdz::Korekta) {
        const QString refusal = SprawdzMozliwoscUsunieciaDokumentu(QString::number(nr));
        if (!refusal.isEmpty()) return ui::warning(this, refusal);
    }
    if (!ui::question(this, u"Czy na pewno usunąć ten dokument zakupu z rejestru ?!"_s, u"UWAGA !!! - USUWANIE !!!"_s))
        return;
    // The list is reloaded even when the delete fails, so it shows what the database holds.
    ui::guarded(this, [nr] { deletePurchase(nr); });
    reload();
}

bool TForm27::eventFilter(QObject* o, QEvent* e) {
    if (o == grid_ && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        const QString t = k->text();
        if (k->key() == Qt::Key_Backspace) {
            // Backspace removes the last search character; an empty field is left as it is.
            search_->setText(search_->text().chopped(search_->text().isEmpty() ? 0 : 1));
            return true;
        }
        // A letter, digit or space is appended to the search, and the key is consumed so the grid
        // does not act on it.
        if (t.size() == 1 && (t[0].isLetterOrNumber() || t[0] == u' ')) {
            search_->setText(search_->text() + t);
            return true;
        }
    }
    return ui::Form::eventFilter(o, e);
}

// ---------------------------------------------------------------------------------------------
// Corrections

TfKorektaPozycji::TfKorektaPozycji(QWidget* parent, const PurchaseLine& line)
    : ui::Form(parent, u"Korekta pozycji"_s), line_(line) {
    auto* form = new QFormLayout;
    form->addRow(u"Pozycja:"_s, new QLabel(line.indeks + u"  "_s + line.nzwTowar));
    form->addRow(u"Ilość:"_s, new QLabel(base::formatGeneral(line.ilosc)));
    form->addRow(u"Cena netto:"_s, new QLabel(base::formatFixed(line.cena, 4)));
    auto* actual = new QGroupBox(u"Stan faktyczny"_s);
    auto* af = new QFormLayout(actual);
    ilosc = lineEdit(u"kilosc"_s, base::formatGeneral(line.ilosc));
    cena = lineEdit(u"kcena"_s, base::formatFixed(line.cena, 4));
    // The gross price starts as the net price grossed up by the position's VAT group.
    cenaB = lineEdit(u"kcena_b"_s, base::formatFixed(grossFromNet(line.cena, line.grPod), 4));
    af->addRow(u"Ilość:"_s, ilosc);
    af->addRow(u"Cena netto:"_s, cena);
    af->addRow(u"Cena brutto:"_s, cenaB);
    // Each price follows the other as it is typed. textEdited does not fire on setText, so the two
    // handlers cannot call each other in a loop. fromGross records which price was typed last, for
    // correctPosition.
    connect(cena, &QLineEdit::textEdited, this, [this] {
        fromGross = false;
        cenaB->setText(base::formatFixed(grossFromNet(ui::numberSoFar(cena), line_.grPod), 4));
    });
    connect(cenaB, &QLineEdit::textEdited, this, [this] {
        fromGross = true;
        cena->setText(base::formatFixed(netFromGross(ui::numberSoFar(cenaB), line_.grPod), 4));
    });
    body()->addLayout(form);
    body()->addWidget(actual);
    addKeyButton(u"F6 - Zapisz"_s, Qt::Key_F6, [this] { zapisz(); });
    addKeyButton(u"F7 - Anuluj"_s, Qt::Key_F7, [this] { reject(); });
}

void TfKorektaPozycji::zapisz() {
    // correctPosition turns the actual quantity and prices into the correction stored in result.
    result = correctPosition(line_, ui::numberValue(ilosc), ui::numberValue(cena), ui::numberValue(cenaB), fromGross);
    accept();
}

TfZapisZK::TfZapisZK(QWidget* parent, const PurchaseHeader& o)
    : ui::Form(parent, u"Zapis dokumentu: ZAKUP->KOREKTA"_s) {
    auto* form = new QFormLayout;
    numer = lineEdit(u"numer"_s);
    numer->setMaxLength(25);
    dataW = dateEdit(u"data_w"_s, base::workingDate());
    dataR = dateEdit(u"data_r"_s, base::workingDate());
    auto* termin = new QLabel;
    // The term shown is the issue date plus the original supplier's days, recomputed when the
    // issue date changes.
    auto showTermin = [termin, dataW = dataW, dni = o.ileDni] {
        termin->setText(dataW->date().addDays(dni).toString(u"dd-MM-yyyy"_s));
    };
    connect(dataW, &QDateEdit::dateChanged, this, showTermin);
    showTermin();
    paid = new QComboBox;
    paid->addItems({u"NIE"_s, u"TAK"_s});
    const QString sposob[] = {u"GOTÓWKA"_s, u"PRZELEW"_s, u"POBRANIE"_s};
    QString reg;
    // When the next register number cannot be read, an error is shown and the register label stays
    // empty.
    try {
        reg = QString::number(base::proposeNumber(u"zakup"_s));
    } catch (const store::DbError&) {
        ui::error(this, u"Błąd odczytu kolejnego numeru rejestru !"_s);
    }
    form->addRow(u"Numer dokumentu:"_s, numer);
    form->addRow(u"Data wystawienia:"_s, dataW);
    form->addRow(u"Termin płatności:"_s, termin);
    form->addRow(u"Data rejestracji:"_s, dataR);
    form->addRow(u"Dostawca:"_s, new QLabel(o.nzwKontr + u" "_s + o.nzwKontr2));
    form->addRow(u"NIP:"_s, new QLabel(o.nip));
    form->addRow(u"Sposób płatności:"_s, new QLabel(sposob[qBound(0, o.sposob, 2)]));
    form->addRow(u"Zapłacono:"_s, paid);
    // The bank starts as the original document's and can be replaced from the bank list.
    bid_ = o.bid;
    bkod_ = o.bkod;
    auto* bank = new QLabel(o.bkod);
    bank->setObjectName(u"bank"_s);
    auto* bankRow = new QHBoxLayout;
    bankRow->addWidget(bank);
    bankRow->addWidget(bankChooserButton(this, [this, bank](qint64 id, const QString& bkod) {
        bid_ = id;
        bkod_ = bkod;
        bank->setText(bkod);
    }));
    bankRow->addStretch();
    form->addRow(u"Bank:"_s, bankRow);
    form->addRow(u"Pozycja w rejestrze:"_s, new QLabel(reg));
    body()->addLayout(form);
    addKeyButton(u"F6 - Zapisz"_s, Qt::Key_F6, [this] {
        // "TAK", index 1, means the correction is already paid.
        result = CorrectionHeader{numer->text().trimmed(), dataW->date(), dataR->date(), paid->currentIndex() == 1,
                                  bid_, bkod_};
        accept();
    });
    addKeyButton(u"F7 - Anuluj"_s, Qt::Key_F7, [this] { reject(); });
}

std::function<void(TfKorektaPozycji*)>& TfKZakup::correctionHook() {
    static std::function<void(TfKorektaPozycji*)> hook;
    return hook;
}

std::function<void(TfZapisZK*)>& TfKZakup::headerHook() {
    static std::function<void(TfZapisZK*)> hook;
    return hook;
}

TfKZakup::TfKZakup(QWidget* parent) : ui::Form(parent, u"Korekta zakupu"_s) {
    auto* head = new QHBoxLayout;
    kod = lineEdit(u"kkod"_s);
    numer = lineEdit(u"numer"_s);
    auto* lista = new QPushButton(u"F2 - Lista"_s);
    connect(lista, &QPushButton::clicked, this, [this] {
        // Contractor list in mode 15; only the code is taken into the search field.
        ui::openLentChooser(ui::lent::kContractors, this, 15, [this](const QSqlRecord& k) {
            kod->setText(k.value(u"kkod"_s).toString().trimmed());
            return true;
        });
    });
    ui::bindKey(this, lista, Qt::Key_F2);
    head->addWidget(new QLabel(u"Kod kontrahenta:"_s));
    head->addWidget(kod);
    head->addWidget(lista);
    head->addWidget(new QLabel(u"Numer dokumentu pierwotnego:"_s));
    head->addWidget(numer);
    body()->addLayout(head);
    const QStringList cols{u"Indeks"_s, u"Nazwa"_s, u"VAT"_s, u"Ilość"_s, u"Cena [N]"_s, u"Wartość [N]"_s,
                           u"Podatek"_s, u"Wartość [B]"_s};
    positions = table(cols);
    positions->setColumnWidth(1, 240);
    body()->addWidget(positions, 1);
    corrections = table(cols);
    corrections->setColumnWidth(1, 240);
    body()->addWidget(new QLabel(u"Korekty pozycji:"_s));
    body()->addWidget(corrections, 1);
    kierunek = new QLabel;
    kierunek->setObjectName(u"kierunek"_s);
    body()->addWidget(kierunek);
    addKeyButton(u"F8 - Wczytaj"_s, Qt::Key_F8, [this] { wczytaj(); });
    addKeyButton(u"F5 - Zmień"_s, Qt::Key_F5, [this] { koryguj(); });
    addKeyButton(u"F9 - Cofnij"_s, Qt::Key_F9, [this] { cofnij(); });
    addKeyButton(u"F6 - Zapisz dokument"_s, Qt::Key_F6, [this] { zapisz(); });
    addKeyButton(u"Esc - Powrót"_s, Qt::Key_Escape, [this] { reject(); });
    resize(1000, 600);
}

void TfKZakup::wczytaj() {
    try {
        // Uses the code and number as typed. On a refusal or a database error, a message is shown
        // and the loaded document and its corrections stay as they were.
        original_ = loadForCorrection(kod->text(), numer->text());
    } catch (const store::Refusal& r) {
        ui::showRefusal(this, r);
        return;
    } catch (const store::DbError& e) {
        ui::error(this, u"Błąd ładowania danych z dokumentu pierwotnego !!!.... "_s + e.text());
        return;
    }
    // Corrections belong to the document they were made on, so a successful load drops them.
    corrected_.clear();
    positions->setRowCount(int(original_.lines.size()));
    for (int r = 0; r < int(original_.lines.size()); ++r) {
        const PurchaseLine& l = original_.lines[r];
        setRow(positions, r, {l.indeks, l.nzwTowar, l.grPod, base::formatGeneral(l.ilosc), base::formatFixed(l.cena, 4),
                              money(l.wartosc), money(l.podatek), money(l.brutto)});
    }
    showCorrections();
}

void TfKZakup::koryguj() {
    const int row = positions->currentRow();
    if (row < 0 || row >= int(original_.lines.size())) return ui::info(this, kMsgKorektaZaznacz);
    const PurchaseLine l = original_.lines[row];
    // Each original position can be corrected only once; cofnij removes a correction so it can be
    // made again.
    for (const CorrectedLine& c : corrected_)
        if (c.line.indeks == l.indeks) return ui::info(this, kMsgKorektaJuzKorygowana);
    auto* f = new TfKorektaPozycji(this, l);
    // Only a dialog that produced a result adds a pair of original line and correction.
    connect(f, &QDialog::finished, this, [this, f, l] {
        if (!f->result) return;
        corrected_.push_back({l, *f->result});
        showCorrections();
    });
    if (correctionHook()) {
        correctionHook()(f);
        if (f->isVisible() || !f->result) f->close();
        f->deleteLater();
        return;
    }
    ui::openModal(f);
}

void TfKZakup::cofnij() {
    const int row = corrections->currentRow();
    // Rows of the corrections table follow corrected_ in order, so the row is the index.
    if (row < 0 || row >= int(corrected_.size())) return ui::info(this, kMsgKorektaCofnij);
    corrected_.erase(corrected_.begin() + row);
    showCorrections();
}

void TfKZakup::showCorrections() {
    corrections->setRowCount(int(corrected_.size()));
    for (int r = 0; r < int(corrected_.size()); ++r) {
        const CorrectedLine& c = corrected_[r];
        setRow(corrections, r, {c.line.indeks, c.line.nzwTowar, c.line.grPod, base::formatGeneral(c.k.kilosc),
                                base::formatFixed(c.k.kcena, 4), money(c.k.kwartosc), money(c.k.kpodatek),
                                money(c.k.kbrutto)});
    }
    const PurchaseTotals d = correctionDifferences(corrected_);
    // The sign of the net difference picks the wording. For example, -50 gives "Zmniejszenie:
    // netto -50.00 …"; the amounts are filled in after the text is chosen.
    kierunek->setText(d.netto > 0   ? u"Zwiększenie:  netto %1  VAT %2  brutto %3"_s
                      : d.netto < 0 ? u"Zmniejszenie:  netto %1  VAT %2  brutto %3"_s
                                    : u"netto %1  VAT %2  brutto %3"_s);
    kierunek->setText(kierunek->text().arg(money(d.netto), money(d.podatek), money(d.brutto)));
}

void TfKZakup::zapisz() {
    // Saving needs at least one corrected position.
    if (corrected_.empty()) return ui::info(this, kMsgKorektaZaznacz);
    if (!ui::question(this, u"Czy na pewno chcesz już zapisać ten dokument ?!"_s, u"Z A P I S   D O K U M E N T U"_s))
        return;
    auto* f = new TfZapisZK(this, original_.header);
    connect(f, &QDialog::finished, this, [this, f] {
        if (!f->result) return;
        const CorrectionHeader ch = *f->result;
        const bool ok = ui::guarded(this, [&] {
            // A refusal passes through unchanged; a database error becomes a refusal with the save
            // message, so ui::guarded shows it. The form closes only after a successful save.
            try {
                saveCorrection(original_, corrected_, ch, userName(), base::workingDate());
            } catch (const store::Refusal&) {
                throw;
            } catch (const store::DbError& e) {
                throw store::Refusal(u"Błąd w zapisie dokumentu !!!"_s + u"\n"_s + e.text());
            }
        });
        if (ok) accept();
    });
    if (headerHook()) {
        headerHook()(f);
        if (f->isVisible() || !f->result) f->close();
        f->deleteLater();
        return;
    }
    ui::openModal(f);
}

// ---------------------------------------------------------------------------------------------
// TfZakup1

TfZakup1::TfZakup1(QWidget* parent) : ui::Form(parent, u"Zestawienie zakupów"_s) {
    auto* form = new QGridLayout;
    dostawca = new QLabel;
    dostawca->setMinimumWidth(300);
    auto* wybierz = new QPushButton(u"..."_s);
    connect(wybierz, &QPushButton::clicked, this, [this] {
        // Contractor list in mode 16; only the number and first name line are kept.
        ui::openLentChooser(ui::lent::kContractors, this, 16, [this](const QSqlRecord& k) {
            nrKontr = k.value(u"numer"_s).toLongLong();
            dostawca->setText(k.value(u"nazwa1"_s).toString().trimmed());
            return true;
        });
    });
    const QDate day = base::workingDate();
    // The default period runs from the first of the working month to the working day.
    od = dateEdit(u"od"_s, day.addDays(1 - day.day()));
    doDnia = dateEdit(u"do"_s, day);
    form->addWidget(new QLabel(u"Dostawca:"_s), 0, 0);
    form->addWidget(dostawca, 0, 1);
    form->addWidget(wybierz, 0, 2);
    form->addWidget(new QLabel(u"od:"_s), 1, 0);
    form->addWidget(od, 1, 1);
    form->addWidget(new QLabel(u"do:"_s), 2, 0);
    form->addWidget(doDnia, 2, 1);
    body()->addLayout(form);
    addKeyButton(u"F2 - Drukuj"_s, Qt::Key_F2, [this] { drukuj(); });
    addKeyButton(u"Esc - Anuluj"_s, Qt::Key_Escape, [this] { reject(); });
}

void TfZakup1::drukuj() {
    // The summary needs a supplier; without one only a message is shown.
    if (!nrKontr) return ui::info(this, kMsgWybierzDostawce);
    TForma91::open(this, kPurchaseSummaryKind, purchaseSummaryProducer(nrKontr, od->date(), doDnia->date()));
}

// ---------------------------------------------------------------------------------------------

namespace warehouse {

// Makes the four purchase forms available by command name, each opened modally over the given
// widget.
void registerPurchaseCommands() {
    ui::lendForm(u"fz_nowy"_s, [](QWidget* w) { ui::openModal(new TForm25(w)); });
    ui::lendForm(u"fz_korekta"_s, [](QWidget* w) { ui::openModal(new TfKZakup(w)); });
    ui::lendForm(u"fz_lista"_s, [](QWidget* w) { ui::openModal(new TForm27(w)); });
    ui::lendForm(u"zakupy_dostawca"_s, [](QWidget* w) { ui::openModal(new TfZakup1(w)); });
}

}  // namespace warehouse
