// TForm17, the invoice register; TForm60, a document's lines; TForm55, the register's filters.
#include "invoices/forms/invoice_register.h"

#include "delivery/forms/widgets.h"
#include "invoices/forms/correction_menu.h"
#include "invoices/forms/invoice_form.h"
#include "invoices/forms/ksef_forms.h"
#include "invoices/ksef_store.h"
#include "invoices/invoices.h"
#include "invoices/register.h"
#include "base/run_state.h"
#include "store/connection.h"
#include "ui/button_rows.h"
#include "ui/document_editor.h"
#include "ui/grid_formats.h"
#include "ui/lent_forms.h"
#include "ui/messages.h"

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
#include <QPushButton>
#include <QSqlQuery>
#include <QTableView>

using namespace Qt::StringLiterals;
using delivery::forms::moneyText;
using delivery::forms::valueField;

namespace {

// Parses only the first ten characters of the stored text as an ISO date, so a value with a time
// part gives just its date. Text that does not parse gives an invalid QDate.
QDate storedDate(const QVariant& v) { return QDate::fromString(v.toString().left(10), Qt::ISODate); }
// An unparseable value is shown as empty text rather than an invalid date.
QString dateText(const QVariant& v) {
    const QDate d = storedDate(v);
    return d.isValid() ? d.toString(u"dd-MM-yyyy"_s) : QString();
}

}  // namespace

// ---- TForm17 ---------------------------------------------------------------------------------

TForm17::TForm17(QWidget* parent) : ui::ListForm(parent, u"Rejestr Faktur Vat:"_s) {
    setObjectName(u"TForm17"_s);
    offerActions(false, true, true);
    // F10 lists the document's lines (the register is no chooser).
    ui::releaseKey(this, QKeySequence(Qt::Key_F10));

    print_ = addKeyButton(u"F2 - Drukuj"_s, QKeySequence(Qt::Key_F2), [this] { printDocument(); });
    correction_ = addKeyButton(u"F3 - Korekta"_s, QKeySequence(Qt::Key_F3), [this] { openCorrectionMenu(); });
    lines_ = addKeyButton(u"F10 - Zawartość"_s, QKeySequence(Qt::Key_F10), [this] { openLines(); });
    // Each button is taken out of the key bar and added again, which puts them in this order:
    // print, correction, change, delete, lines, back.
    const QList<QPushButton*> order{print_, correction_, changeButton(), deleteButton(), lines_, backButton()};
    for (QPushButton* b : order) keyBar()->removeWidget(b);
    for (QPushButton* b : order) keyBar()->addWidget(b);

    // The panel has to be built before the first rebuild, because showCurrent fills the panel's
    // fields.
    buildPanel();

    QHBoxLayout* row = ui::addButtonRow(this);
    filters_ = ui::addRowButton(this, row, u"Filtry"_s, [this] { openFilters(); });
    filterState_ = new QLabel(this);
    row->addWidget(filterState_);
    row->addStretch();
    // The e-invoices of the chosen documents (the selected rows, else the current one).
    invoices::ksef::addEInvoiceMenu(
        this, row,
        [this] {
            // The documents come from the selected rows. When fewer than two rows are selected,
            // the current row is used instead. With no rows at all, the list stays empty.
            std::vector<invoices::ksef::DocumentKey> docs;
            QList<int> rowsChosen;
            for (const QModelIndex& i : grid()->selectionModel()->selectedRows()) rowsChosen << i.row();
            if (rowsChosen.size() < 2 && hasRows()) rowsChosen = {grid()->currentIndex().row()};
            // Rows are sorted so the documents go out in grid order. For example, selecting row 5
            // and then row 2 gives rows 2 and 5.
            std::sort(rowsChosen.begin(), rowsChosen.end());
            for (int r : rowsChosen)
                docs.push_back({rows().value(r, u"numer"_s).toLongLong(), rows().value(r, u"korekta"_s).toString(),
                                rows().value(r, u"nr_str"_s).toString()});
            return docs;
        },
        [this] { rebuild(); });
    // Extended selection lets several documents be chosen for the e-invoice menu. The other
    // actions still work on the current row.
    grid()->setSelectionMode(QAbstractItemView::ExtendedSelection);
    editData_ = ui::addRowButton(this, row, u"Zmień dane"_s, [this] { setEditing(true); });
    saveData_ = ui::addRowButton(this, row, u"Zapisz"_s, [this] { saveData(); });
    // Cancelling turns editing off and then refills the panel from the current row, which throws
    // away the edited values.
    cancelData_ = ui::addRowButton(this, row, u"Anuluj"_s, [this] {
        setEditing(false);
        showCurrent();
    });
    // The accounting export of the documents the register holds, and the posting scheme of one.
    QPushButton* exportButton = ui::addRowButton(this, row, u"Eksport"_s, [this] {
        // The export takes every document that matches the current filter, not just the selected
        // rows. It re-runs the register's query for their keys, and the register rebuilds when the
        // export form is done.
        const invoices::GridQuery q = invoices::registerGridQuery(filter_);
        QSqlQuery rows = store::exec(q.sql, q.params);
        QVariantList docs;
        while (rows.next()) docs << QVariantMap{{u"numer"_s, rows.value(u"numer"_s)}, {u"korekta"_s, rows.value(u"korekta"_s)}};
        ui::FormRequest r{this, 0, {{u"mode"_s, u"faktury"_s}, {u"documents"_s, docs}}, {}, [this](const QVariant&) { rebuild(); }};
        ui::openLent(QString::fromLatin1(ui::lent::kAccountingExport), r);
    });
    // The button is enabled only when the accounting export form is available through ui::isLent.
    // The posting button below follows the same rule.
    exportButton->setEnabled(ui::isLent(QString::fromLatin1(ui::lent::kAccountingExport)));
    QPushButton* postings = ui::addRowButton(this, row, u"Dekretacja"_s, [this] {
        // The posting preview needs a current document, so nothing opens on an empty register.
        if (!hasRows()) return;
        ui::openLent(QString::fromLatin1(ui::lent::kPostingPreview),
                     ui::FormRequest{this, 0, {{u"numer"_s, currentNumer()}, {u"korekta"_s, currentKorekta()}}, {}, {}});
    });
    postings->setEnabled(ui::isLent(QString::fromLatin1(ui::lent::kPostingPreview)));

    // Moving to another row drops an unsaved header edit before the panel shows the new row.
    connect(this, &ui::ListForm::currentChanged, this, [this] {
        if (editing_) setEditing(false);
        showCurrent();
    });
    rebuild();
    // setEditing(false) after the first rebuild sets the starting enabled state of the panel
    // controls and the buttons.
    setEditing(false);
    grid()->setFocus();
    resize(1320, 680);
}

void TForm17::buildPanel() {
    // The grid and the panel side by side.
    body()->removeWidget(grid());
    // The grid leaves the body and goes into a horizontal split with stretch 1, so it takes the
    // width the panel does not use.
    auto* split = new QHBoxLayout;
    split->addWidget(grid(), 1);
    auto* box = new QGroupBox(u"Pozostałe dane Fa:"_s, this);
    auto* f = new QFormLayout(box);
    f->setVerticalSpacing(3);
    // Each panel field is stored in values_ or dates_ under its column name. showCurrent fills the
    // fields by iterating over these maps, so the key must match a column of the register query.
    const auto value = [&](const char* column, const QString& caption, int chars) {
        QLineEdit* e = valueField(box, column, chars);
        values_.insert(QString::fromLatin1(column), e);
        f->addRow(caption, e);
    };
    const auto date = [&](const char* column, const QString& caption) {
        QDateEdit* d = delivery::forms::dateField(box, column, QDate::currentDate());
        dates_.insert(QString::fromLatin1(column), d);
        f->addRow(caption, d);
    };
    value("nzw_kontr", u"Nabywca:"_s, 18);
    // The second line of the buyer's name has no caption, so it sits right under the first.
    value("nzw_kontr2", QString(), 18);
    value("nip", u"NIP:"_s, 16);
    date("data_w", u"Data wystawienia:"_s);
    date("data_s1", u"Sprzedaż od:"_s);
    date("data_s2", u"Sprzedaż do:"_s);
    sposob_ = new QComboBox(box);
    sposob_->setObjectName(u"sposob"_s);
    sposob_->addItems(invoices::paymentMethodNames());
    f->addRow(u"Sposób zapłaty:"_s, sposob_);
    date("termin", u"Termin płatności:"_s);
    transport_ = new QComboBox(box);
    transport_->setObjectName(u"transport"_s);
    transport_->addItems(invoices::transportNames());
    f->addRow(u"Transport:"_s, transport_);
    value("wplacono", u"Spłacona w kwocie:"_s, 14);
    value("wartosc", u"Wartość dokumentu (brutto):"_s, 14);
    // The buckets in two columns: net and VAT, under the rates in force.
    const int vvat = invoices::InvoiceSettings::read().vvat;
    auto* buckets = new QGridLayout;
    buckets->setHorizontalSpacing(4);
    buckets->setVerticalSpacing(2);
    const struct {
        const char* net;
        const char* vat;
        QString caption;
    } rows[] = {{"nt22", "vat22", vvat == 1 ? u"23%"_s : u"22%"_s},
                {"nt07", "vat7", vvat == 1 ? u"8%"_s : u"7%"_s},
                {"nt05", "vat5", u"5%"_s},
                {"nt03", "vat3", u"3%"_s},
                {"nt00", nullptr, u"0%"_s},
                {"ntzw", nullptr, u"zw."_s},
                {"ntn", nullptr, u"n.p."_s}};
    buckets->addWidget(new QLabel(u"Netto"_s, box), 0, 1);
    buckets->addWidget(new QLabel(u"VAT"_s, box), 0, 2);
    int r = 1;
    for (const auto& b : rows) {
        buckets->addWidget(new QLabel(b.caption, box), r, 0);
        QLineEdit* net = valueField(box, b.net, 10);
        values_.insert(QString::fromLatin1(b.net), net);
        buckets->addWidget(net, r, 1);
        // The 0%, zw. and n.p. rows have a null vat name, so they get only a net field and leave
        // the VAT column empty.
        if (b.vat) {
            QLineEdit* vat = valueField(box, b.vat, 10);
            values_.insert(QString::fromLatin1(b.vat), vat);
            buckets->addWidget(vat, r, 2);
        }
        ++r;
    }
    f->addRow(buckets);
    // data_r is a plain text field in values_, not a QDateEdit. It never becomes editable, and
    // showCurrent formats it with dateText.
    value("data_r", u"Data zapisu w rejestrze sprzedaży:"_s, 10);
    box->setMaximumWidth(430);
    split->addWidget(box);
    // The split goes in at the top of the body with stretch 1, above whatever rows were added
    // before this call.
    body()->insertLayout(0, split, 1);
}

void TForm17::setFilter(const invoices::RegisterFilters& f) {
    filter_ = f;
    rebuild();
}

void TForm17::rebuild() {
    // The current document is remembered before the query runs again, so the cursor can return to
    // it afterwards.
    const qint64 numer = currentNumer();
    const QString korekta = currentKorekta();
    const invoices::GridQuery q = invoices::registerGridQuery(filter_);
    // The first call sets the SQL and the columns. Later calls pass only the parameters that
    // registerGridQuery builds for the new filter.
    if (!queried_) {
        setQuery(q.sql, q.params,
                 {{u"nr_str"_s, u"Numer [FA]"_s, 100},
                  {u"korekta"_s, u"Typ"_s, 40},
                  {u"nzw_kontr"_s, u"Kontrah."_s, 230},
                  {u"oryginal"_s, u"Oryginał [FA]"_s, 100},
                  {u"data_w"_s, u"Data [FA]"_s, 85},
                  {u"eksport"_s, u"Eksport"_s, 55},
                  {u"separator"_s, u"Separator"_s, 75},
                  {u"jestdok"_s, u"kor ?!"_s, 50},
                  {u"ksef"_s, u"KSeF"_s, 80},
                  {u"wysylka"_s, u"Wysyłka KSeF"_s, 200}});
        // Indices 4 and 7 are the positions of data_w and jestdok in the column list above, so
        // they must change if that list is reordered.
        ui::showDateColumn(grid(), 4);
        ui::showYesNoColumn(grid(), 7);
        queried_ = true;
    } else {
        setParams(q.params);
    }
    // numer is 0 when the register had no rows, so there is nothing to find again.
    if (numer != 0) locateDocument(numer, korekta);
    filterState_->setText(invoices::anyFilter(filter_) ? u"(filtr włączony)"_s : QString());
    showCurrent();
}

qint64 TForm17::currentNumer() const { return hasRows() ? current(u"numer"_s).toLongLong() : 0; }
QString TForm17::currentKorekta() const { return hasRows() ? current(u"korekta"_s).toString() : QString(); }

// A document is matched on both numer and korekta, because an invoice and its correction can share
// a number. The first matching row becomes current. Without a match the cursor stays where the
// requery left it.
bool TForm17::locateDocument(qint64 numer, const QString& korekta) {
    for (int row = 0; row < rowCount(); ++row) {
        if (rows().value(row, u"numer"_s).toLongLong() == numer && rows().value(row, u"korekta"_s).toString() == korekta) {
            grid()->setCurrentIndex(rows().index(row, 0));
            return true;
        }
    }
    return false;
}

// Text fields are checked first, then date fields, then the two combo boxes. A column found in
// none of them gives an empty string.
QString TForm17::panelText(const QString& column) const {
    if (QLineEdit* e = values_.value(column)) return e->text();
    if (QDateEdit* d = dates_.value(column)) return d->text();
    if (column == u"sposob"_s) return sposob_->currentText();
    if (column == u"transport"_s) return transport_->currentText();
    return {};
}

// Net, VAT, wartosc and wplacono are shown as money, data_r as a date, and every other field as
// plain text. With no rows every field is emptied.
void TForm17::showCurrent() {
    const bool any = hasRows();
    for (auto it = values_.begin(); it != values_.end(); ++it) {
        const QVariant v = any ? current(it.key()) : QVariant();
        if (it.key() == u"data_r"_s)
            it.value()->setText(dateText(v));
        else if (it.key().startsWith(u"nt"_s) || it.key().startsWith(u"vat"_s) || it.key() == u"wartosc"_s ||
                 it.key() == u"wplacono"_s)
            it.value()->setText(any ? moneyText(v.toDouble()) : QString());
        else
            it.value()->setText(v.toString());
    }
    for (auto it = dates_.begin(); it != dates_.end(); ++it) {
        const QDate d = any ? storedDate(current(it.key())) : QDate();
        // A date edit cannot be blank, so a missing or unreadable stored date shows today.
        it.value()->setDate(d.isValid() ? d : QDate::currentDate());
    }
    // A negative stored index is clamped to the first entry of the combo.
    sposob_->setCurrentIndex(any ? std::max(0, current(u"sposob"_s).toInt()) : 0);
    transport_->setCurrentIndex(any ? std::max(0, current(u"transport"_s).toInt()) : 0);
    // These buttons need a current document and are off while the header is being edited.
    for (QPushButton* b : {print_, correction_, lines_, editData_}) b->setEnabled(any && !editing_);
}

void TForm17::setEditing(bool on) {
    // Editing starts only when there is a current row. An e-invoice frozen in the national system
    // refuses it with a warning.
    editing_ = on && hasRows();
    if (editing_) {
        if (const QString frozen = invoices::ksef::frozenRefusal(currentNumer(), currentKorekta()); !frozen.isEmpty()) {
            editing_ = false;
            ui::warning(this, frozen);
        }
    }
    // Only the four dates and the two combos become editable. The value fields and the VAT buckets
    // stay as they are.
    for (QDateEdit* d : dates_) d->setEnabled(editing_);
    sposob_->setEnabled(editing_);
    transport_->setEnabled(editing_);
    saveData_->setEnabled(editing_);
    cancelData_->setEnabled(editing_);
    for (QPushButton* b : {print_, correction_, lines_, editData_, filters_, changeButton(), deleteButton()})
        b->setEnabled(!editing_ && (b == filters_ || hasRows()));
    grid()->setEnabled(!editing_);
    // Focus goes to the issue date when editing starts and back to the grid when it ends.
    if (editing_) dates_.value(u"data_w"_s)->setFocus();
    else grid()->setFocus();
}

void TForm17::saveData() {
    if (!editing_) return;
    // Only the four dates and the two combo indices are stored for the current document. rebuild
    // then reads the changed row back into the grid and the panel.
    invoices::HeaderChange c;
    c.dataW = dates_.value(u"data_w"_s)->date();
    c.dataS1 = dates_.value(u"data_s1"_s)->date();
    c.dataS2 = dates_.value(u"data_s2"_s)->date();
    c.termin = dates_.value(u"termin"_s)->date();
    c.sposob = sposob_->currentIndex();
    c.transport = transport_->currentIndex();
    invoices::changeHeader(currentNumer(), currentKorekta(), c);
    setEditing(false);
    rebuild();
}

void TForm17::keyPressEvent(QKeyEvent* e) {
    // Enter on the grid opens the document's lines instead of going to the base list.
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && grid()->hasFocus()) {
        ui::guarded(this, [this] { openLines(); });
        e->accept();
        return;
    }
    // Escape while editing cancels the edit instead of closing the register.
    if (e->key() == Qt::Key_Escape && editing_) {
        setEditing(false);
        showCurrent();
        e->accept();
        return;
    }
    ui::ListForm::keyPressEvent(e);
}

void TForm17::onChange() {
    if (!hasRows()) return;
    // An e-invoice issued in the national system is changed only by a correction.
    if (const QString frozen = invoices::ksef::frozenRefusal(currentNumer(), currentKorekta()); !frozen.isEmpty()) {
        ui::warning(this, frozen);
        return;
    }
    TForm15* f = TForm15::openExisting(this, currentNumer(), currentKorekta());
    child_ = f;
    // openExisting gives nullptr when the document is gone. Otherwise the register rebuilds when
    // the invoice form closes.
    if (f) connect(f, &QDialog::finished, this, [this] { ui::guarded(this, [this] { rebuild(); }); });
}

bool TForm17::confirmDelete() {
    // The refusals come before the question: a document that cannot go is not asked about.
    const QString refusal = invoices::deletionRefusal(currentNumer(), currentKorekta());
    if (!refusal.isEmpty()) {
        ui::warning(this, refusal);
        return false;
    }
    return ui::question(this, QString::fromUtf8(invoices::kMsgUsunDokument), QString::fromUtf8(invoices::kTitleUsunDokument));
}

void TForm17::onDelete(const QSqlRecord& rec) {
    // Both key columns go to deleteInvoice, because a number alone does not tell an invoice from
    // its correction.
    invoices::deleteInvoice(rec.value(u"numer"_s).toLongLong(), rec.value(u"korekta"_s).toString());
}

void TForm17::printDocument() {
    if (!hasRows()) return;
    ui::FormRequest r;
    r.caller = this;
    // afterSave false opens the finalisation for an already stored document, not as the step after
    // a save.
    r.args = {{u"numer"_s, currentNumer()}, {u"korekta"_s, currentKorekta()}, {u"afterSave"_s, false}};
    r.onDone = [this](const QVariant&) { ui::guarded(this, [this] { rebuild(); }); };
    child_ = ui::openLent(QString::fromLatin1(ui::lent::kInvoiceFinalisation), r);
}

void TForm17::openCorrectionMenu() {
    if (!hasRows()) return;
    auto* m = new TForma128(this, currentNumer(), currentKorekta());
    child_ = m;
    // The correction button is disabled while its menu is open and re-enabled on close only if
    // rows remain.
    correction_->setEnabled(false);
    connect(m, &QDialog::finished, this, [this] {
        correction_->setEnabled(hasRows());
        ui::guarded(this, [this] { rebuild(); });
    });
    // The correction is saved later, from its own form: the register reads itself again then and
    // stands on the new correction.
    QPointer<TForm17> self(this);
    m->setOnSaved([self](qint64 numer) {
        if (!self) return;
        ui::guarded(self, [self, numer] {
            self->rebuild();
            // The cursor moves to the correction's row, which shares the number of the document it
            // corrects.
            self->locateDocument(numer, QString::fromLatin1(invoices::kKindCorrection));
            self->showCurrent();
        });
    });
    ui::openModal(m);
}

void TForm17::openLines() {
    if (!hasRows()) return;
    auto* f = new TForm60(this, currentNumer(), currentKorekta());
    child_ = f;
    ui::openModal(f);
}

void TForm17::openFilters() {
    auto* f = new TForm55(this, filter_);
    child_ = f;
    // A chosen filter replaces filter_ as a whole and rebuilds the register. Esc emits nothing and
    // leaves the filter unchanged.
    connect(f, &TForm55::filterChosen, this, [this](const invoices::RegisterFilters& nf) {
        ui::guarded(this, [this, nf] { setFilter(nf); });
    });
    ui::openModal(f);
}

// ---- TForm60 ---------------------------------------------------------------------------------

TForm60::TForm60(QWidget* parent, qint64 numer, const QString& korekta)
    : ui::Form(parent, u"Lista pozycji na dokumencie sprzedaży"_s) {
    setObjectName(u"TForm60"_s);
    // cenysp decides how lineFigures computes each line's price and values. It is read once, so a
    // change only applies to a newly opened TForm60.
    const bool cenysp = invoices::InvoiceSettings::read().cenysp;
    // When the document cannot be loaded, rows_ stays empty and the grid shows no lines.
    if (const std::optional<invoices::Invoice> inv = invoices::loadInvoice(numer, korekta))
        for (const invoices::InvoiceLine& l : inv->lines)
            rows_.push_back({l, invoices::lineFigures({l.cenaJ, l.ilosc, l.vat}, cenysp)});
    const auto* v = &rows_;
    const auto line = [v](size_t i) -> const invoices::InvoiceLine& { return (*v)[i].line; };
    const auto fig = [v](size_t i) -> const invoices::LineFigures& { return (*v)[i].figures; };
    grid_ = new QTableView(this);
    grid_->setObjectName(u"pozycje"_s);
    auto* model = new ui::LinesModel(grid_);
    using delivery::forms::priceText;
    model->setSource([v] { return v->size(); },
                     {{u"Kod"_s, 80, -1, [line](size_t i) { return QVariant(line(i).tskrot); }},
                      {u"Nazwa pozycji"_s, 280, -1, [line](size_t i) { return QVariant(line(i).nzwTowar); }},
                      {u"PKWiU"_s, 90, -1, [line](size_t i) { return QVariant(line(i).sww); }},
                      {u"J.M."_s, 45, -1, [line](size_t i) { return QVariant(line(i).jm); }},
                      {u"Ilość"_s, 80, 3, [line](size_t i) { return QVariant(line(i).ilosc); }},
                      {u"Cena netto"_s, 90, -1, [fig](size_t i) { return QVariant(priceText(fig(i).price)); },
                       Qt::AlignRight | Qt::AlignVCenter},
                      {u"VAT"_s, 40, -1, [line](size_t i) { return QVariant(line(i).vat); }},
                      {u"Wart. netto"_s, 90, 2, [fig](size_t i) { return QVariant(fig(i).net); }},
                      {u"Wart. brutto"_s, 90, 2, [fig](size_t i) { return QVariant(fig(i).gross); }},
                      {u"Źródło"_s, 55, -1, [line](size_t i) { return QVariant(line(i).typd); }},
                      {u"Partia"_s, 80, -1, [line](size_t i) { return QVariant(line(i).partia); }}});
    grid_->setModel(model);
    ui::setUpRecordGrid(grid_);
    int width = 0;
    for (int i = 0; i < model->columnCount(); ++i) {
        grid_->setColumnWidth(i, model->columns()[size_t(i)].width);
        width += model->columns()[size_t(i)].width;
    }
    // Every column in sight, the values included.
    grid_->setMinimumWidth(width + 24);
    body()->addWidget(grid_);
    addKeyButton(u"Esc - Powrót"_s, QKeySequence(Qt::Key_Escape), [this] { reject(); });
    grid_->setFocus();
    resize(1180, 560);
}

int TForm60::rowCount() const { return static_cast<int>(rows_.size()); }

// ---- TForm55 ---------------------------------------------------------------------------------

TForm55::TForm55(QWidget* parent, const invoices::RegisterFilters& cur) : ui::Form(parent, u"Filtrowanie bazy faktur"_s) {
    setObjectName(u"TForm55"_s);
    auto* f = new QFormLayout;
    nrStr_ = new QLineEdit(cur.nrStr, this);
    nrStr_->setObjectName(u"nr_str"_s);
    f->addRow(u"Numer dokumentu:"_s, nrStr_);
    contractor_ = new QLineEdit(cur.contractor, this);
    contractor_->setObjectName(u"kontrahent"_s);
    f->addRow(u"Kontrahent (kod lub nazwa):"_s, contractor_);
    separator_ = new QLineEdit(cur.separator, this);
    separator_->setObjectName(u"separator"_s);
    f->addRow(u"Separator:"_s, separator_);
    body()->addLayout(f);

    dates_ = new QGroupBox(u"Data wystawienia:"_s, this);
    dates_->setCheckable(true);
    // The date group is checked only when the current filter has a start date. Its range fields
    // still show defaults when it is unchecked.
    dates_->setChecked(cur.from.has_value());
    auto* dr = new QHBoxLayout(dates_);
    // The default range runs from the first day of the working date's month to the working date.
    // Today is used when no working date is set.
    const QDate today = base::run().dataPracy.isValid() ? base::run().dataPracy : QDate::currentDate();
    from_ = delivery::forms::dateField(dates_, "data_od", cur.from.value_or(QDate(today.year(), today.month(), 1)));
    to_ = delivery::forms::dateField(dates_, "data_do", cur.to.value_or(today));
    dr->addWidget(new QLabel(u"Od:"_s, dates_));
    dr->addWidget(from_);
    dr->addWidget(new QLabel(u"Do:"_s, dates_));
    dr->addWidget(to_);
    dr->addStretch();
    body()->addWidget(dates_);

    auto* g = new QFormLayout;
    kind_ = new QComboBox(this);
    kind_->setObjectName(u"korekta"_s);
    kind_->addItems({u"Wszystkie"_s, u"Faktury (FA)"_s, u"Korekty (KOR)"_s});
    // The combo index is cast straight to and from the filter enums, so the order of the items
    // must match the order of the enum values.
    kind_->setCurrentIndex(static_cast<int>(cur.kind));
    g->addRow(u"Rodzaj dokumentu:"_s, kind_);
    export_ = new QComboBox(this);
    export_->setObjectName(u"eksport"_s);
    export_->addItems({u"Wszystkie"_s, u"Wyeksportowane"_s, u"Niewyeksportowane"_s});
    export_->setCurrentIndex(static_cast<int>(cur.exported));
    g->addRow(u"Eksport:"_s, export_);
    paid_ = new QComboBox(this);
    paid_->setObjectName(u"splata"_s);
    paid_->addItems({u"Wszystkie"_s, u"Spłacone"_s, u"Niespłacone"_s});
    paid_->setCurrentIndex(static_cast<int>(cur.paid));
    g->addRow(u"Spłata:"_s, paid_);
    body()->addLayout(g);

    QPushButton* save = addKeyButton(u"F6 - Zapisz"_s, QKeySequence(Qt::Key_F6), [this] {
        Q_EMIT filterChosen(filter());
        accept();
    });
    // Turning filtering off emits a default RegisterFilters and closes the form without reading
    // any field.
    QPushButton* clear = addBarButton(u"Wyłącz filtrowanie"_s, u"wylacz"_s, [this] {
        Q_EMIT filterChosen(invoices::RegisterFilters{});
        accept();
    });
    QPushButton* back = addKeyButton(u"Esc - Powrót"_s, QKeySequence(Qt::Key_Escape), [this] { reject(); });
    // With auto-default off, a focused button does not become the default, so Enter in a field
    // does not save or clear the filter.
    for (QPushButton* b : {save, clear, back}) b->setAutoDefault(false);
    nrStr_->setFocus();
}

invoices::RegisterFilters TForm55::filter() const {
    invoices::RegisterFilters f;
    f.nrStr = nrStr_->text();
    f.contractor = contractor_->text();
    f.separator = separator_->text();
    // An unchecked date group leaves from and to unset, which switches the date filter off.
    if (dates_->isChecked()) {
        f.from = from_->date();
        f.to = to_->date();
    }
    f.kind = static_cast<invoices::KindFilter>(kind_->currentIndex());
    f.exported = static_cast<invoices::ExportFilter>(export_->currentIndex());
    f.paid = static_cast<invoices::PaidFilter>(paid_->currentIndex());
    return f;
}
