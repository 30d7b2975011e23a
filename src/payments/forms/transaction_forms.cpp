/*
 * Builds the cash and bank transaction screens. TForma117 lists transactions under type, document,
 * bank, date, sort and code filters, shows the current row's contractor and document below the
 * grid, prints vouchers and lists, and turns the filtered rows into a daily report.
 * TfTransakcjaNowa enters a transaction that pays no document, and TForma118 lists reports with
 * their balances and opens TForma124 to change one report's opening balance. TForma117 queries
 * only from its applied_ copy: bank, sort and code changes write into it at once, while type,
 * document type and the date range wait for the apply button or a report. TForma117 rebuilds when
 * its editor is accepted, and TForma118 rebuilds whenever TForma124 finishes.
 */
#include "payments/forms/transaction_forms.h"

#include "base/run_state.h"
#include "payments/forms/widgets.h"
#include "payments/printouts.h"
#include "print/forms/print_dialog.h"
#include "ui/button_rows.h"
#include "ui/grid_formats.h"
#include "ui/lent_forms.h"
#include "ui/messages.h"
#include "ui/rows_model.h"

#include <QButtonGroup>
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
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using namespace payments;
using payments::forms::dateEdit;
using payments::forms::money;
using payments::forms::shownDate;

// ---- TForma117 -------------------------------------------------------------------------------

TForma117::TForma117(QWidget* parent) : ui::ListForm(parent, u"Lista transakcji WPŁAT / WYPŁAT"_s) {
    setObjectName(u"TForma117"_s);
    offerActions(true, false, true);
    addButton()->setText(u"F4- Dodaj"_s);
    // voucher_ is kept because showCurrent hides it and relabels it for each row.
    voucher_ = addKeyButton(u"F2 - Drukuj KP"_s, QKeySequence(Qt::Key_F2), [this] { printVoucher(); });
    QPushButton* list = addKeyButton(u"F3 - Drukuj listę"_s, QKeySequence(Qt::Key_F3), [this] { printList(); });
    report_ = addKeyButton(u"F8 - Raport dobowy"_s, QKeySequence(Qt::Key_F8), [this] { makeReport(); });
    // Removing and re-adding each button puts the key bar in exactly this order.
    const QList<QPushButton*> order{voucher_, list, addButton(), report_, deleteButton(), backButton()};
    for (QPushButton* b : order) keyBar()->removeWidget(b);
    for (QPushButton* b : order) keyBar()->addWidget(b);
    // buildFilters must come before readFilters and rebuild, because rebuild returns early while
    // byRegistration_ is still null.
    buildFilters();
    connect(this, &ui::ListForm::currentChanged, this, [this] { showCurrent(); });
    // The first applied_ is read from the freshly built defaults, with every combo at its first
    // item and no date range.
    applied_ = readFilters();
    rebuild();
    grid()->setFocus();
    resize(1320, 680);
}

void TForma117::buildFilters() {
    auto* box = new QGroupBox(u" Filtry: "_s, this);
    auto* g = new QGridLayout(box);
    g->setVerticalSpacing(2);
    typ_ = new QComboBox(box);
    typ_->setObjectName(u"typ"_s);
    // readFilters casts this index straight to TypeGroup, so the order of these seven items has to
    // stay in step with that enum.
    typ_->addItems({u"WSZYSTKIE"_s, u"KASA"_s, u"BANKI"_s, u"KP - Kasa przyjmie"_s, u"KW - Kasa wyda"_s,
                    u"BP - Bank przyjmie"_s, u"BW - Bank wyda"_s});
    dtyp_ = new QComboBox(box);
    dtyp_->setObjectName(u"dtyp"_s);
    // Index 0 means no document-type filter. Any other item is passed on as its text.
    dtyp_->addItems({u"WSZYSTKIE"_s, u"FVAT"_s, u"DOWD"_s, u"FKOR"_s, u"DZAK"_s, u"AKONTO"_s, u"INNY"_s});
    bank_ = new QComboBox(box);
    bank_->setObjectName(u"bank"_s);
    payments::forms::fillBankFilter(bank_, this);
    // Connected after the fill, so filling the combo does not rebuild. A bank change copies only
    // the bank into applied_, leaving unapplied type or date edits aside.
    connect(bank_, &QComboBox::currentIndexChanged, this, [this] {
        applied_.bank = readFilters().bank;
        rebuild();
    });
    byDate_ = new QCheckBox(u"Zakres dat:"_s, box);
    byDate_->setObjectName(u"zakres"_s);
    od_ = dateEdit(box, u"od"_s, base::workingDate());
    do_ = dateEdit(box, u"do"_s, base::workingDate());
    // Moving od_ overwrites do_ with the same date, so a new start gives a one-day range.
    connect(od_, &QDateEdit::dateChanged, this, [this](const QDate& d) { do_->setDate(d); });
    auto* apply = new QPushButton(u"Ustaw filtry na przedział dat"_s, box);
    apply->setObjectName(u"ustawDaty"_s);
    connect(apply, &QPushButton::clicked, this, [this] {
        applied_ = readFilters();
        rebuild();
    });
    auto* reset = new QPushButton(u"Wyłącz filtrowanie"_s, box);
    reset->setObjectName(u"wylacz"_s);
    connect(reset, &QPushButton::clicked, this, [this] { resetFilters(); });
    g->addWidget(new QLabel(u"Typ transakcji:"_s, box), 0, 0);
    g->addWidget(typ_, 0, 1);
    g->addWidget(new QLabel(u"Typ dokumentu:"_s, box), 0, 2);
    g->addWidget(dtyp_, 0, 3);
    g->addWidget(new QLabel(u"Bank:"_s, box), 0, 4);
    g->addWidget(bank_, 0, 5);
    g->addWidget(byDate_, 1, 0);
    g->addWidget(new QLabel(u"od:"_s, box), 1, 1, Qt::AlignRight);
    g->addWidget(od_, 1, 2);
    g->addWidget(new QLabel(u"do:"_s, box), 1, 3, Qt::AlignRight);
    g->addWidget(do_, 1, 4);
    g->addWidget(apply, 1, 5);
    g->addWidget(reset, 0, 6);

    auto* sortBox = new QGroupBox(u" Sortowanie: "_s, this);
    auto* s = new QHBoxLayout(sortBox);
    byInflow_ = new QRadioButton(u"wg daty wpływu"_s, sortBox);
    byInflow_->setObjectName(u"wgWplywu"_s);
    byRegistration_ = new QRadioButton(u"wg daty rejestracji"_s, sortBox);
    byRegistration_->setObjectName(u"wgRejestracji"_s);
    byInflow_->setChecked(true);
    s->addWidget(byInflow_);
    s->addWidget(byRegistration_);
    // The two radios share a parent and are auto-exclusive, so this one signal fires on every
    // switch in either direction.
    connect(byRegistration_, &QRadioButton::toggled, this, [this] {
        applied_.byRegistration = byRegistration_->isChecked();
        rebuild();
    });
    auto* top = new QHBoxLayout;
    top->addWidget(box, 1);
    top->addWidget(sortBox);
    body()->insertLayout(0, top);

    addSearchHeader(u"Podaj fragment kodu:"_s, [this] {
        applied_.kod = searchEdit()->text();
        rebuild();
    });
    // The code edit is made read-only right after its header is added.
    searchEdit()->setReadOnly(true);

    // The current row below the grid: the contractor and the document side by side, each text
    // wrapped within its box so that a long name never widens the window past the screen.
    auto* panel = new QHBoxLayout;
    // The lambda captures panel by reference, which is safe because it is used only before
    // buildFilters returns. Plain text with word wrap shows names literally and lets them break
    // across lines.
    const auto panelBox = [&](const QString& title, const QString& name) {
        auto* b = new QGroupBox(title, this);
        auto* l = new QLabel(b);
        l->setObjectName(name);
        l->setTextFormat(Qt::PlainText);
        l->setWordWrap(true);
        l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        l->setMinimumWidth(200);
        (new QVBoxLayout(b))->addWidget(l);
        panel->addWidget(b, 1);
        return l;
    };
    contractor_ = panelBox(u"Kontrahent:"_s, u"kontrahent"_s);
    document_ = panelBox(u"Dokument:"_s, u"dokument"_s);
    body()->addLayout(panel);
}

payments::TransactionFilter TForma117::readFilters() const {
    TransactionFilter f;
    // Tolerates a missing searchEdit and a missing byRegistration_, giving an empty code and
    // inflow sorting.
    f.kod = searchEdit() ? searchEdit()->text() : QString();
    f.typ = TypeGroup(typ_->currentIndex());
    f.dtyp = dtyp_->currentIndex() == 0 ? QString() : dtyp_->currentText();
    // Index 0 and the -1 of an empty combo both mean no bank filter.
    f.bank = bank_->currentIndex() <= 0 ? QString() : bank_->currentText();
    if (byDate_->isChecked()) {
        f.od = od_->date();
        f.do_ = do_->date();
    }
    f.byRegistration = byRegistration_ && byRegistration_->isChecked();
    return f;
}

void TForma117::rebuild() {
    // Skips the query while resetFilters is setting widgets, and while buildFilters has not yet
    // made the sort radios.
    if (building_ || !byRegistration_) return;
    const RegisterQuery q = transactionListQuery(applied_);
    setQuery(q.sql, q.params,
             {{u"typ"_s, u"Typ [Tr]"_s, 55},
              {u"numer"_s, u"Nr [Tr]"_s, 60},
              {u"numer_r"_s, u"Raport"_s, 55},
              {u"data_w"_s, u"Data [Wpł]"_s, 90},
              {u"data_r"_s, u"Data [Tr]"_s, 90},
              {u"kindeks"_s, u"Indeks [Kon]"_s, 80},
              {u"kkod"_s, u"Kod [Kon]"_s, 90},
              {u"knazwa1"_s, u"Nazwa [Kontr.]"_s, 280},
              {u"dtyp"_s, u"Typ [Dok]"_s, 65},
              {u"dnumer"_s, u"Nr [Dok]"_s, 110},
              {u"ddata"_s, u"Data [Dok]"_s, 90}});
    refresh();
    // Columns 3, 4 and 10 are data_w, data_r and ddata in the column list above.
    for (int c : {3, 4, 10}) ui::showDateColumn(grid(), c);
    // The refreshed grid may leave a different row current, so the panels and the voucher button
    // are brought up to date.
    showCurrent();
}

void TForma117::resetFilters() {
    // building_ makes any rebuild set off by these widget changes return early, for example the
    // bank index handler or the sort toggle. There is then one rebuild with the fully reset
    // filter.
    building_ = true;
    searchEdit()->clear();
    typ_->setCurrentIndex(0);
    dtyp_->setCurrentIndex(0);
    bank_->setCurrentIndex(0);
    byDate_->setChecked(false);
    byInflow_->setChecked(true);
    building_ = false;
    applied_ = readFilters();
    rebuild();
}

void TForma117::showCurrent() {
    // With no rows the voucher button is hidden and both panels are emptied.
    if (!hasRows()) {
        voucher_->setVisible(false);
        contractor_->clear();
        document_->clear();
        return;
    }
    const QString typ = current(u"typ"_s).toString().trimmed();
    // Only KP and KW rows offer a voucher, and the button names the row's type.
    voucher_->setVisible(typ == u"KP"_s || typ == u"KW"_s);
    voucher_->setText(u"F2 - Drukuj "_s + typ);
    const auto text = [this](const char* field) { return current(QString::fromLatin1(field)).toString().trimmed(); };
    QStringList who;
    // Empty lines are dropped. The postcode and town are joined and trimmed, so a missing postcode
    // with town "X" yields just "X".
    for (const QString& line : {text("knazwa1"), text("knazwa2"), text("knazwa3"),
                                (text("kkodm") + u" "_s + text("kmiasto")).trimmed(), text("kulica")})
        if (!line.isEmpty()) who << line;
    contractor_->setText(who.join(u"\n"_s));
    document_->setText(u"Typ: %1    Numer: %2\nData wystawienia: %3    Termin płatności: %4\n"
                       "Zadłużenie: %5    Wpłata: %6    pobrano z Akonto: %7"_s.arg(
                           text("dtyp"), text("dnumer"), shownDate(current(u"ddata"_s)), shownDate(current(u"dtermin"_s)),
                           money(current(u"ddlug"_s).toDouble()), money(current(u"dwplata"_s).toDouble()),
                           money(current(u"akonto"_s).toDouble())));
}

void TForma117::onAdd() {
    // The editor rebuilds the list only when it is accepted.
    auto* f = new TfTransakcjaNowa(this);
    connect(f, &QDialog::accepted, this, [this] { rebuild(); });
    ui::openModal(f);
}

bool TForma117::confirmDelete() {
    // A transaction already on a report, with a non-zero numer_r, cannot be deleted. The warning
    // replaces the question.
    if (current(u"numer_r"_s).toLongLong() != 0) {
        ui::warning(this, QString::fromUtf8(kMsgNaRaporcie));
        return false;
    }
    return ui::question(this, QString::fromUtf8(kMsgUsunTransakcje), QString::fromUtf8(kTitleUsunTransakcje));
}

void TForma117::onDelete(const QSqlRecord& r) {
    const DeletionResult d = deleteTransaction(r.value(u"id"_s).toLongLong());
    // When the deletion returns an advance amount, the user is told before the grid is rebuilt.
    if (d.advanceReturned != 0) ui::info(this, advanceReturnedText(d.advanceReturned));
    rebuild();
}

void TForma117::printVoucher() {
    if (!hasRows()) return;
    // The row is reloaded by id, and only a KP or KW transaction gets a voucher. The second
    // producer argument is left empty.
    const std::optional<TransactionRow> t = loadTransaction(current(u"id"_s).toLongLong());
    if (!t || (t->typ != u"KP"_s && t->typ != u"KW"_s)) return;
    TForma91::open(this, kListVoucherKind, voucherProducer(*t, std::nullopt));
}

void TForma117::printList() {
    // The list prints the rows of applied_, which may differ from unapplied widget edits.
    TForma91::open(this, kTransactionListKind, transactionListProducer(transactionRows(applied_), base::workingDate()));
}

void TForma117::makeReport() {
    // The report takes the live widgets rather than applied_, so unapplied type or date edits
    // count here.
    TransactionFilter f = readFilters();
    try {
        checkReportRequest(f);
    } catch (const store::Refusal& r) {
        ui::warning(this, r.message());
        // A refusal about the "typ" field puts focus on the type combo.
        if (r.field == u"typ"_s) typ_->setFocus();
        return;
    }
    if (!ui::question(this, QString::fromUtf8(kMsgUtworzRaport), QString::fromUtf8(kTitleUtworzRaport))) return;
    // After confirmation applied_ takes the report's filter, so the grid rebuilt below shows the
    // same selection whether or not a report was made.
    applied_ = f;
    const std::optional<DailyReport> r = makeDailyReport(f, base::workingDate(), base::run().uzytkownik);
    if (r) ui::info(this, u"Utworzono raport transakcji nr %1 (%2) !"_s.arg(QString::number(r->numer), r->typ));
    rebuild();
}

// ---- TfTransakcjaNowa --------------------------------------------------------------------------

TfTransakcjaNowa::TfTransakcjaNowa(QWidget* parent) : ui::EditorForm(parent, u"Nowa transakcja"_s) {
    setObjectName(u"TfTransakcjaNowa"_s);
    setColumnTable(store::Alias::Tarn, u"dok_trans"_s);
    auto* f = new QFormLayout;
    typ_ = new QComboBox(this);
    typ_->setObjectName(u"typ"_s);
    typ_->addItems({u"1 - Kasa"_s, u"2 - Bank"_s});
    rodzaj_ = new QComboBox(this);
    rodzaj_->setObjectName(u"rodzaj"_s);
    rodzaj_->addItems({u"1 - Wpłata"_s, u"2 - Wypłata"_s});
    f->addRow(u"Typ:"_s, typ_);
    f->addRow(u"Rodzaj:"_s, rodzaj_);
    // The amount and the three description lines reuse the column names dwplata and knazwa1 to
    // knazwa3.
    f->addRow(u"Kwota:"_s, numberField(u"dwplata"_s, 0.0, 2));
    f->addRow(u"Tytułem:"_s, textField(u"knazwa1"_s, QString()));
    f->addRow(QString(), textField(u"knazwa2"_s, QString()));
    f->addRow(QString(), textField(u"knazwa3"_s, QString()));
    data_ = dateEdit(this, u"data"_s, base::workingDate());
    f->addRow(u"Data operacji:"_s, data_);
    body()->addLayout(f);
    payments::forms::addCommandMenu(this, {saveButton(), cancelButton()});
    // The colours follow the Rodzaj combo. They are set once by hand so the initial item is
    // coloured too.
    connect(rodzaj_, &QComboBox::currentIndexChanged, this, [this] { recolour(); });
    recolour();
    focusField(u"dwplata"_s);
    resize(520, 300);
}

void TfTransakcjaNowa::recolour() {
    // Index 0 of rodzaj_ gives navy and any other index gives red. Fields that fieldOf cannot find
    // are skipped.
    const QString colour = rodzaj_->currentIndex() == 0 ? u"navy"_s : u"red"_s;
    for (QWidget* w : {static_cast<QWidget*>(typ_), static_cast<QWidget*>(rodzaj_), fieldOf(u"dwplata"_s),
                       fieldOf(u"knazwa1"_s), fieldOf(u"knazwa2"_s), fieldOf(u"knazwa3"_s)})
        if (w) w->setStyleSheet(u"color: %1;"_s.arg(colour));
}

bool TfTransakcjaNowa::save() {
    ManualTransaction m;
    // The two indexes become a two-letter type. For example, Kasa with Wpłata gives "KP", and Bank
    // with Wypłata gives "BW".
    m.typ = QString(typ_->currentIndex() == 0 ? u'K' : u'B') + QString(rodzaj_->currentIndex() == 0 ? u'P' : u'W');
    m.kwota = number(u"dwplata"_s);
    m.opis = {text(u"knazwa1"_s), text(u"knazwa2"_s), text(u"knazwa3"_s)};
    m.dataOperacji = data_->date();
    try {
        // The working date is passed separately from the operation date the user picked. A refusal
        // keeps the editor open with false.
        saveManualTransaction(m, base::workingDate());
    } catch (const store::Refusal& r) {
        refuse(r);
        return false;
    }
    return true;
}

// ---- TForma118 / TForma124 -------------------------------------------------------------------

TForma118::TForma118(QWidget* parent) : ui::ListForm(parent, u"Lista raportów transakcji"_s) {
    setObjectName(u"TForma118"_s);
    offerActions(false, true, true);
    changeButton()->setText(u"F5 - Zmień BO"_s);
    // Prints the report under the cursor, by its numer.
    QPushButton* print = addKeyButton(u"F2 - Drukuj"_s, QKeySequence(Qt::Key_F2), [this] {
        if (hasRows())
            TForma91::open(this, kDailyReportKind,
                           dailyReportProducer(current(u"numer"_s).toLongLong(), base::workingDate()));
    });
    // The accounting export of the listed reports, in the order shown.
    export_ = addBarButton(u"Eksport"_s, u"eksport"_s, [this] {
        QVariantList docs;
        auto* rows = qobject_cast<ui::RowsModel*>(grid()->model());
        for (int r = 0; rows && r < rows->rowCount(); ++r)
            if (!grid()->isRowHidden(r)) docs << QVariantMap{{u"numer"_s, rows->record(r).value(u"numer"_s).toLongLong()}};
        ui::openLent(QString::fromLatin1(ui::lent::kAccountingExport),
                     ui::FormRequest{this, 0, {{u"mode"_s, u"raporty"_s}, {u"documents"_s, docs}}, {},
                                     [this](const QVariant&) { refresh(); }});
    });
    // The export button works only when the accounting export form has been lent.
    export_->setEnabled(ui::isLent(QString::fromLatin1(ui::lent::kAccountingExport)));
    const QList<QPushButton*> order{print, export_, changeButton(), deleteButton(), backButton()};
    for (QPushButton* b : order) keyBar()->removeWidget(b);
    for (QPushButton* b : order) keyBar()->addWidget(b);

    auto* box = new QGroupBox(u"Filtry:"_s, this);
    auto* g = new QGridLayout(box);
    typ_ = new QComboBox(box);
    typ_->setObjectName(u"typ"_s);
    typ_->addItems({u"WSZYSTKIE"_s, u"KASA"_s, u"BANK"_s});
    byDate_ = new QCheckBox(u"Zakres dat:"_s, box);
    byDate_->setObjectName(u"zakres"_s);
    od_ = dateEdit(box, u"od"_s, base::workingDate());
    do_ = dateEdit(box, u"do"_s, base::workingDate());
    // Moving od_ overwrites do_ with the same date.
    connect(od_, &QDateEdit::dateChanged, this, [this](const QDate& d) { do_->setDate(d); });
    auto* apply = new QPushButton(u"Ustaw filtry na przedział dat"_s, box);
    apply->setObjectName(u"ustawDaty"_s);
    // TForma118 has no applied copy, because rebuild reads the widgets. A changed type or range
    // therefore takes effect on any rebuild, not only on this button.
    connect(apply, &QPushButton::clicked, this, [this] { rebuild(); });
    auto* reset = new QPushButton(u"Wyłącz filtrowanie"_s, box);
    reset->setObjectName(u"wylacz"_s);
    connect(reset, &QPushButton::clicked, this, [this] {
        typ_->setCurrentIndex(0);
        byDate_->setChecked(false);
        rebuild();
    });
    g->addWidget(new QLabel(u"Typ transakcji:"_s, box), 0, 0);
    g->addWidget(typ_, 0, 1);
    g->addWidget(byDate_, 0, 2);
    g->addWidget(new QLabel(u"od:"_s, box), 0, 3);
    g->addWidget(od_, 0, 4);
    g->addWidget(new QLabel(u"do:"_s, box), 0, 5);
    g->addWidget(do_, 0, 6);
    g->addWidget(apply, 0, 7);
    g->addWidget(reset, 0, 8);
    body()->insertWidget(0, box);

    auto* panel = new QHBoxLayout;
    // Each value gets a caption label and a named value label of at least 90 pixels, added in that
    // order.
    const auto value = [&](const QString& caption, const QString& name) {
        panel->addWidget(new QLabel(caption, this));
        auto* l = new QLabel(this);
        l->setObjectName(name);
        l->setMinimumWidth(90);
        panel->addWidget(l);
        return l;
    };
    bo_ = value(u"Stan BO:"_s, u"przenies"_s);
    wn_ = value(u"Obroty WN:"_s, u"obrwn"_s);
    ma_ = value(u"Obroty MA:"_s, u"obrma"_s);
    bz_ = value(u"Stan BZ:"_s, u"stan"_s);
    panel->addStretch();
    body()->addLayout(panel);
    connect(this, &ui::ListForm::currentChanged, this, [this] { showCurrent(); });
    rebuild();
    resize(1000, 560);
}

void TForma118::rebuild() {
    std::optional<QDate> od, d;
    // The range applies only while byDate_ is checked.
    if (byDate_->isChecked()) {
        od = od_->date();
        d = do_->date();
    }
    // The typ_ index is cast to ReportKind, so the order of its three items has to match that
    // enum.
    const RegisterQuery q = reportListQuery(ReportKind(typ_->currentIndex()), od, d);
    setQuery(q.sql, q.params,
             {{u"numer"_s, u"Numer [rap]"_s, 80},
              {u"data"_s, u"Data [rap]"_s, 90},
              {u"okres_od"_s, u"Okres [OD]"_s, 90},
              {u"okres_do"_s, u"Okres [DO]"_s, 90},
              {u"typ"_s, u"Typ [raportu]"_s, 90},
              {u"osoba_n"_s, u"Raport wykonany [przez]"_s, 180},
              {u"ilosc_tr"_s, u"Ilość [trans]"_s, 80},
              {u"eksport"_s, u"Eksport"_s, 60}});
    refresh();
    // Columns 1 to 3 are data, okres_od and okres_do.
    for (int c : {1, 2, 3}) ui::showDateColumn(grid(), c);
    showCurrent();
}

void TForma118::showCurrent() {
    const bool any = hasRows();
    // All four values come from the current row and are blank when there are no rows.
    bo_->setText(any ? money(current(u"przenies"_s).toDouble()) : QString());
    wn_->setText(any ? money(current(u"obrwn"_s).toDouble()) : QString());
    ma_->setText(any ? money(current(u"obrma"_s).toDouble()) : QString());
    bz_->setText(any ? money(current(u"stan"_s).toDouble()) : QString());
}

void TForma118::onChange() {
    if (!hasRows()) return;
    const qint64 numer = current(u"numer"_s).toLongLong();
    // Only the newest report of its kind can have its opening balance changed. Any other report
    // gets a warning and no editor.
    if (!isNewestOfItsKind(numer)) {
        ui::warning(this, QString::fromUtf8(kMsgBoNowsze));
        return;
    }
    auto* f = new TForma124(this, numer);
    // finished fires on any close, so the list rebuilds even after a cancel.
    connect(f, &QDialog::finished, this, [this] { rebuild(); });
    ui::openModal(f);
}

bool TForma118::confirmDelete() {
    return ui::question(this, QString::fromUtf8(kMsgUsunRaport), QString::fromUtf8(kTitleUsunRaport));
}

void TForma118::onDelete(const QSqlRecord& r) {
    // A report is deleted by its numer, not by an id.
    deleteReport(r.value(u"numer"_s).toLongLong());
    rebuild();
}

TForma124::TForma124(QWidget* parent, qint64 numer) : ui::EditorForm(parent, u"Zmiana BO"_s), numer_(numer) {
    setObjectName(u"TForma124"_s);
    setColumnTable(store::Alias::Tarn, u"dok_raptr"_s);
    auto* f = new QFormLayout;
    // The field starts without a value.
    f->addRow(u"Nowa wartość BO:"_s, numberField(u"przenies"_s, QVariant(), 2, true));
    body()->addLayout(f);
    focusField(u"przenies"_s);
}

bool TForma124::save() {
    // The balance changes only on a yes. The method returns true either way, so a no also closes
    // the editor with no change.
    if (ui::question(this, QString::fromUtf8(kMsgZmianaBo), u"UWAGA !!!"_s)) changeOpeningBalance(numer_, number(u"przenies"_s));
    return true;
}

namespace payments {

void registerTransactionCommands() {
    // Lends TForma117 and TForma118 under two names, each opened modally over the widget the
    // caller passes.
    ui::lendForm(u"transakcje"_s, [](QWidget* w) { ui::openModal(new TForma117(w)); });
    ui::lendForm(u"raporty_dobowe"_s, [](QWidget* w) { ui::openModal(new TForma118(w)); });
}

}  // namespace payments
