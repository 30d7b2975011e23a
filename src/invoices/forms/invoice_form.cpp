// TForm15, the VAT invoice; TForm16, the line form; TForm59, the delivery-note lines taken.
#include "invoices/forms/invoice_form.h"

#include "delivery/forms/widgets.h"
#include "invoices/forms/sale_period.h"
#include "invoices/forms/special_prices.h"
#include "invoices/money.h"
#include "base/numbering.h"
#include "base/run_state.h"
#include "orders/standing_orders.h"
#include "ui/fields.h"
#include "ui/messages.h"
#include "ui/vat_totals_panel.h"
#include "warehouse/forms/lot_list.h"

#include <QAction>
#include <QColor>
#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlRecord>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using delivery::forms::moneyText;
using delivery::forms::priceText;
using delivery::forms::quantityText;
using delivery::forms::valueField;
using invoices::InvoiceLine;

namespace {
// The chooser modes of the invoice: the contractor list and the product list.
constexpr int kContractorModeInvoice = 2;
constexpr int kProductModeInvoice = 3;

// Turns the UTF-8 message constants into QStrings. dateText leaves invalid dates blank, so unset
// header dates show as empty fields.
QString msg(const char* text) { return QString::fromUtf8(text); }
QString dateText(const QDate& d) { return d.isValid() ? d.toString(u"dd-MM-yyyy"_s) : QString(); }

// The columns of a grid of invoice lines, shared by the lines being edited and the corrected ones.
std::vector<ui::LineColumn<InvoiceLine>> lineColumns(const invoices::InvoiceEntry& entry, bool byCode) {
    // The column lambdas hold a pointer to the entry rather than a copy. The grids therefore
    // always bill with the entry's current cenysp setting. The entry must outlive the grid, and
    // TForm15 keeps it as a member.
    const invoices::InvoiceEntry* e = &entry;
    return {
        {byCode ? u"Kod"_s : u"Indeks"_s, 75, -1,
         [byCode](const InvoiceLine& l) { return QVariant(byCode ? l.tskrot : l.nrTowar); }},
        {u"NAZWA POZYCJI"_s, 230, -1, [](const InvoiceLine& l) { return QVariant(l.nzwTowar); }},
        {u"PKWiU"_s, 70, -1, [](const InvoiceLine& l) { return QVariant(l.sww); }},
        {u"ILOŚĆ"_s, 75, -1, [](const InvoiceLine& l) { return QVariant(quantityText(l.ilosc)); }, Qt::AlignRight},
        {u"J.M."_s, 45, -1, [](const InvoiceLine& l) { return QVariant(l.jm); }},
        // The price the line is billed at; the price as set stands beside it when it carries more
        // decimals than are billed.
        {u"CENA NETTO"_s, 95, -1,
         [e](const InvoiceLine& l) { return QVariant(priceText(invoices::billedPrice(l.cenaJ, e->settings().cenysp))); },
         Qt::AlignRight},
        {u"CENA PRZED ZAOKR."_s, 135, -1,
         [e](const InvoiceLine& l) {
             // The second price column compares the unrounded cenaJ with the billed price, so the
             // user sees the price before rounding beside the price actually billed.
             return QVariant(delivery::forms::unroundedPriceText(l.cenaJ, invoices::billedPrice(l.cenaJ, e->settings().cenysp)));
         },
         Qt::AlignRight},
        {u"VAT"_s, 40, -1, [](const InvoiceLine& l) { return QVariant(l.vat); }},
        {u"WARTOSC NET."_s, 105, 2,
         [e](const InvoiceLine& l) {
             // Net, tax and gross each recompute lineFigures from the same cenaJ, quantity, VAT
             // and cenysp. The three columns therefore always agree for a line. Tax is shown with
             // 4 decimals, net and gross with 2.
             return QVariant(invoices::lineFigures({l.cenaJ, l.ilosc, l.vat}, e->settings().cenysp).net);
         }},
        {u"PODATEK"_s, 80, 4,
         [e](const InvoiceLine& l) {
             return QVariant(invoices::lineFigures({l.cenaJ, l.ilosc, l.vat}, e->settings().cenysp).gridVat);
         }},
        {u"WARTOSC BR."_s, 105, 2,
         [e](const InvoiceLine& l) {
             return QVariant(invoices::lineFigures({l.cenaJ, l.ilosc, l.vat}, e->settings().cenysp).gross);
         }},
        {u"ŹRÓDŁO"_s, 65, -1, [](const InvoiceLine& l) { return QVariant(l.typd); }},
        {u"PARTIA"_s, 80, -1, [](const InvoiceLine& l) { return QVariant(l.partia); }},
    };
}

// The notes taken, for the header: every note with its date when there are few, else their count
// and span; the notes the list did not show always by name, in red.
QString takenNotesText(const std::vector<invoices::TakenNote>& notes) {
    // No notes gives an empty header text.
    if (notes.empty()) return {};
    const auto one = [](const invoices::TakenNote& n) {
        return u"nr %1 z %2"_s.arg(n.numer).arg(dateText(n.data));
    };
    QStringList all, off;
    QDate first, last;
    for (const invoices::TakenNote& n : notes) {
        all << one(n);
        if (n.offList) off << one(n);
        // Notes without a valid date are left out of the span. If no note has a date, both ends
        // stay invalid and print blank.
        if (n.data.isValid() && (!first.isValid() || n.data < first)) first = n.data;
        if (n.data.isValid() && (!last.isValid() || n.data > last)) last = n.data;
    }
    // Up to 12 notes are listed one by one, e.g. "nr 5 z 03-02-2024, ...". A 13th note switches
    // the text to "13 dowodów z dni <first> - <last>".
    constexpr qsizetype kNamed = 12;
    QString out = all.size() <= kNamed ? all.join(u", "_s)
                                       : u"%1 dowodów z dni %2 - %3"_s.arg(all.size()).arg(dateText(first), dateText(last));
    // The label shows rich text, so the note text is escaped before the red HTML line is appended;
    // only that added markup is rendered.
    out = out.toHtmlEscaped();
    if (!off.isEmpty())
        out += u"<br><span style='color:red'><b>Spoza listy dowodów: %1</b></span>"_s.arg(off.join(u", "_s).toHtmlEscaped());
    return out;
}

// Only the text colour changes, and only for lines whose price was modified. Every other role
// returns an empty QVariant and keeps the grid's default look.
QVariant redWhenModified(const InvoiceLine& l, int role) {
    if (role == Qt::ForegroundRole && l.priceModified()) return QColor(Qt::red);
    return {};
}

}  // namespace

// ---- TForm15 ---------------------------------------------------------------------------------

TForm15::TForm15(QWidget* parent, invoices::InvoiceEntry entry)
    : ui::DocumentEditor(parent, msg(invoices::kCaptionFaktura)), entry_(std::move(entry)) {
    setObjectName(u"TForm15"_s);
    // Order matters: buildHeader and buildPayments create the widgets that showHeader and
    // showPayments look up by name. buildMenu must fill menu_ before showHeader enables its
    // actions.
    buildHeader();
    buildPayments();
    // Setting szukaj to 'K' makes the first column show the product code (tskrot) captioned "Kod";
    // any other value shows the index.
    const bool byCode = entry_.settings().szukaj == QLatin1Char('K');
    setLines<InvoiceLine>(entry_.invoice().lines, lineColumns(entry_, byCode));
    setLineLook<InvoiceLine>(redWhenModified);
    setDeleteQuestion(msg(invoices::kMsgUsunPozycje), msg(invoices::kTitleUsunPozycje));
    buildMenu();
    connect(this, &ui::DocumentEditor::currentLineChanged, this, [this] { showPriceState(); });
    showHeader();
    // linesChanged runs after showHeader so that the totals and payment fields match the lines
    // loaded with the entry.
    linesChanged();
    resize(1340, 680);
}

void TForm15::buildHeader() {
    QGridLayout* h = headerLayout();
    QWidget* area = headerArea();
    h->setVerticalSpacing(3);
    // A correction gets the "Oryginał" number and a grid of the corrected lines. An invoice gets
    // the taken delivery notes instead; takenNotes_ and originalGrid_ each stay null on the other
    // kind.
    const bool correction = entry_.isCorrection();

    h->addWidget(new QLabel(u"Nabywca:"_s, area), 0, 0);
    auto* row0 = new QHBoxLayout;
    row0->addWidget(valueField(area, "nr_kontr", 7));
    row0->addWidget(new QLabel(u"Kod:"_s, area));
    row0->addWidget(valueField(area, "kkod", 10));
    row0->addWidget(new QLabel(u"NIP:"_s, area));
    row0->addWidget(valueField(area, "nip", 14));
    row0->addWidget(valueField(area, "nzw_kontr", 40), 1);
    row0->addWidget(valueField(area, "nzw_kontr2", 30), 1);
    wybierz_ = new QPushButton(u"&Wybierz kontrahenta"_s, area);
    wybierz_->setAutoDefault(false);
    row0->addWidget(wybierz_);
    h->addLayout(row0, 0, 1);

    h->addWidget(new QLabel(u"Sprzedaż za okres:"_s, area), 1, 0);
    auto* row1 = new QHBoxLayout;
    row1->addWidget(new QLabel(u"OD:"_s, area));
    row1->addWidget(valueField(area, "data_s1", 10));
    row1->addWidget(new QLabel(u"DO:"_s, area));
    row1->addWidget(valueField(area, "data_s2", 10));
    row1->addWidget(new QLabel(u"Data wystawienia Fa:"_s, area));
    row1->addWidget(valueField(area, "data_w", 10));
    row1->addWidget(new QLabel(u"Termin płatności:"_s, area));
    row1->addWidget(valueField(area, "termin", 10));
    okres_ = new QPushButton(u"&Okres i daty..."_s, area);
    okres_->setAutoDefault(false);
    row1->addWidget(okres_);
    row1->addSpacing(12);
    row1->addWidget(new QLabel(u"Numer:"_s, area));
    row1->addWidget(valueField(area, "nr_str", 14));
    if (correction) {
        row1->addWidget(new QLabel(u"Oryginał:"_s, area));
        row1->addWidget(valueField(area, "oryginal", 14));
    }
    row1->addStretch();
    h->addLayout(row1, 1, 1);

    h->addWidget(new QLabel(u"Separator:"_s, area), 2, 0);
    auto* row2 = new QHBoxLayout;
    series_ = new QComboBox(area);
    series_->setObjectName(u"separator"_s);
    // The series offered depend on the document kind, so corrections and invoices are numbered in
    // their own series.
    series_->addItems(base::seriesOf(QString::fromLatin1(correction ? invoices::kKindCorrection : invoices::kKindInvoice)));
    row2->addWidget(series_);
    row2->addSpacing(10);
    row2->addWidget(new QLabel(u"Sposób zapłaty:"_s, area));
    sposob_ = new QComboBox(area);
    sposob_->setObjectName(u"sposob"_s);
    sposob_->addItems(invoices::paymentMethodNames());
    row2->addWidget(sposob_);
    row2->addWidget(new QLabel(u"Transport:"_s, area));
    transport_ = new QComboBox(area);
    transport_->setObjectName(u"transport"_s);
    transport_->addItems(invoices::transportNames());
    row2->addWidget(transport_);
    row2->addSpacing(10);
    auto* options = new QGroupBox(area);
    options->setFlat(true);
    auto* ol = new QHBoxLayout(options);
    ol->setContentsMargins(4, 0, 4, 0);
    special_ = new QRadioButton(u"Ceny specjalne"_s, options);
    discount_ = new QRadioButton(u"Rabat"_s, options);
    catalogue_ = new QRadioButton(u"Zawsze ceny katalogowe"_s, options);
    special_->setObjectName(u"cenySpecjalne"_s);
    discount_->setObjectName(u"rabatOpcja"_s);
    catalogue_->setObjectName(u"cenyKatalogowe"_s);
    // The button group makes the three price options exclusive within the flat group box.
    auto* group = new QButtonGroup(options);
    for (QRadioButton* r : {special_, discount_, catalogue_}) {
        group->addButton(r);
        ol->addWidget(r);
    }
    ol->addWidget(new QLabel(u"RABAT:"_s, options));
    rabat_ = ui::numberEdit(options, 5, 2);
    rabat_->setObjectName(u"rabat"_s);
    rabat_->setMaximumWidth(60);
    ol->addWidget(rabat_);
    row2->addWidget(options);
    priceState_ = new QLabel(area);
    priceState_->setObjectName(u"stanCeny"_s);
    QFont bold = priceState_->font();
    bold.setBold(true);
    priceState_->setFont(bold);
    row2->addWidget(priceState_);
    row2->addStretch();
    h->addLayout(row2, 2, 1);

    h->addWidget(new QLabel(u"Opis:"_s, area), 3, 0);
    auto* row3 = new QHBoxLayout;
    row3->addWidget(new QLabel(u"Linia 1:"_s, area));
    info_ = new QLineEdit(area);
    info_->setObjectName(u"info"_s);
    info_->setMaxLength(60);
    row3->addWidget(info_, 1);
    row3->addWidget(new QLabel(u"Linia 2:"_s, area));
    info2_ = new QLineEdit(area);
    info2_->setObjectName(u"info2"_s);
    info2_->setMaxLength(60);
    row3->addWidget(info2_, 1);
    szczegoly_ = new QPushButton(u"Szczegóły"_s, area);
    szczegoly_->setAutoDefault(false);
    row3->addWidget(szczegoly_);
    h->addLayout(row3, 3, 1);

    if (!correction) {
        // The delivery notes taken, so the office sees what it invoices before F6.
        h->addWidget(new QLabel(u"Dowody dostawy:"_s, area), 4, 0, Qt::AlignTop);
        takenNotes_ = new QLabel(area);
        takenNotes_->setObjectName(u"dowody"_s);
        takenNotes_->setWordWrap(true);
        takenNotes_->setTextFormat(Qt::RichText);
        h->addWidget(takenNotes_, 4, 1);
    }
    if (correction) {
        // The corrected invoice's lines above the correction's own.
        h->addWidget(new QLabel(u"JEST:"_s, area), 4, 0, Qt::AlignTop);
        originalGrid_ = new QTableView(area);
        originalGrid_->setObjectName(u"jest"_s);
        auto* model = new ui::LinesModel(originalGrid_);
        // The model reads the original lines through a pointer into entry_, so the grid shows them
        // as the entry holds them at each repaint.
        const std::vector<InvoiceLine>* v = &entry_.original().lines;
        std::vector<ui::LinesModel::Column> cols;
        for (ui::LineColumn<InvoiceLine>& c : lineColumns(entry_, entry_.settings().szukaj == QLatin1Char('K')))
            cols.push_back({c.caption, c.width, c.decimals, [v, f = c.value](size_t i) { return f((*v)[i]); }, c.align});
        model->setSource([v] { return v->size(); }, std::move(cols));
        originalGrid_->setModel(model);
        ui::setUpRecordGrid(originalGrid_);
        for (int i = 0; i < model->columnCount(); ++i) originalGrid_->setColumnWidth(i, model->columns()[size_t(i)].width);
        originalGrid_->setFocusPolicy(Qt::ClickFocus);
        // The height cap keeps the "JEST" grid small, so the correction's own lines grid keeps
        // most of the form.
        originalGrid_->setMaximumHeight(130);
        h->addWidget(originalGrid_, 4, 1);
        h->addWidget(new QLabel(u"WINNO BYĆ:"_s, area), 5, 0, 1, 2);
    }
    h->setColumnStretch(1, 1);

    const bool isNew = entry_.isNew();
    // The contractor button shows only in New mode; the series can be changed only while the entry
    // is new.
    wybierz_->setVisible(entry_.mode() == invoices::EntryMode::New);
    series_->setEnabled(isNew);
    for (QRadioButton* r : {special_, discount_, catalogue_})
        connect(r, &QRadioButton::clicked, this, [this, r] {
            // showing_ is set while showHeader fills the widgets. Values the code puts there are
            // then not fed back into the entry as if the user had chosen them.
            if (showing_) return;
            const auto o = r == special_ ? invoices::PriceOption::Special
                           : r == discount_ ? invoices::PriceOption::Discount
                                            : invoices::PriceOption::Catalogue;
            ui::guarded(this, [this, o] { choosePriceOption(o); });
        });
    connect(rabat_, &QLineEdit::editingFinished, this, [this] {
        if (showing_) return;
        ui::guarded(this, [this] { entry_.setDiscount(ui::numberValue(rabat_)); });
    });
    connect(wybierz_, &QPushButton::clicked, this, [this] { ui::guarded(this, [this] { chooseContractor(); }); });
    connect(okres_, &QPushButton::clicked, this, [this] { ui::guarded(this, [this] { openPeriod(false); }); });
    connect(szczegoly_, &QPushButton::clicked, this, [this] { ui::guarded(this, [this] { openTakenLines(); }); });
    // A series picked by the user goes straight into the entry; one set by showHeader does not.
    connect(series_, &QComboBox::currentTextChanged, this, [this](const QString& s) {
        if (!showing_) entry_.setSeries(s);
    });
}

void TForm15::buildPayments() {
    auto* row = new QHBoxLayout;
    const bool correction = entry_.isCorrection();
    // Each payment field gets its caption and a right-aligned value field named after the column.
    // paymentField finds the field later by that name.
    const auto field = [&](const char* name, QLabel* caption) {
        row->addWidget(caption);
        QLineEdit* e = valueField(this, name, 11);
        e->setAlignment(Qt::AlignRight);
        row->addWidget(e);
        row->addSpacing(8);
    };
    field("wplata_dd", new QLabel(u"Wpłacono z DD:"_s, this));
    // The paid and to-pay captions read as refunds on a correction; the fields under them are the
    // same.
    paidCaption_ = new QLabel(correction ? u"Zwrócono:"_s : u"Wpłacono ogółem:"_s, this);
    field("wplacono", paidCaption_);
    field("netto", new QLabel(u"Netto:"_s, this));
    field("podatek", new QLabel(u"Podatek:"_s, this));
    field("brutto", new QLabel(u"Brutto:"_s, this));
    toPayCaption_ = new QLabel(correction ? u"Do zwrotu:"_s : u"Do zapłaty:"_s, this);
    field("do_zaplaty", toPayCaption_);
    row->addStretch();
    // Below the totals panel, above the key bar.
    body()->addLayout(row);
}

void TForm15::buildMenu() {
    // Each action runs its function through ui::guarded. It goes onto the lines grid, whose
    // ActionsContextMenu policy turns the actions into its right-click menu. It is also kept in
    // menu_, so showHeader can enable them together and menuAction can find one by text.
    const auto add = [this](const QString& text, std::function<void()> f) {
        auto* a = new QAction(text, linesGrid());
        connect(a, &QAction::triggered, this, [this, f = std::move(f)] { ui::guarded(this, f); });
        linesGrid()->addAction(a);
        menu_ << a;
    };
    add(u"Nowy wyrób"_s, [this] { addProduct(QLatin1Char('G')); });
    add(u"Nowy towar"_s, [this] { addProduct(QLatin1Char('T')); });
    add(u"Nowe opakowanie"_s, [this] { addProduct(QLatin1Char('O')); });
    add(u"Pobierz dane z dowodów dostaw"_s, [this] { fillFromNotes(); });
    add(u"Pobierz dane z zamówień stałych"_s, [this] { fillFromStandingOrder(); });
    add(u"Przelicz ceny"_s, [this] { recalculatePrices(); });
    linesGrid()->setContextMenuPolicy(Qt::ActionsContextMenu);
}

// Matches the exact action text and gives nullptr if none has it. showHeader's lookup of the notes
// action depends on the caption given in buildMenu.
QAction* TForm15::menuAction(const QString& text) const {
    for (QAction* a : menu_)
        if (a->text() == text) return a;
    return nullptr;
}

QLineEdit* TForm15::headerField(const char* objectName) const {
    // Searches only the header area and returns nullptr for a field not built. That is why
    // showHeader checks "oryginal", which exists only on corrections.
    return headerArea()->findChild<QLineEdit*>(QString::fromLatin1(objectName));
}

QLineEdit* TForm15::paymentField(const char* which) const {
    // The payment fields are children of the form, not of the header area, so the whole form is
    // searched.
    return findChild<QLineEdit*>(QString::fromLatin1(which));
}

QRadioButton* TForm15::priceOption(invoices::PriceOption o) const {
    switch (o) {
    case invoices::PriceOption::Special: return special_;
    case invoices::PriceOption::Discount: return discount_;
    case invoices::PriceOption::Catalogue: return catalogue_;
    }
    return nullptr;
}

void TForm15::showHeader() {
    showing_ = true;
    const invoices::InvoiceHeader& h = entry_.invoice().header;
    const bool has = entry_.hasBuyer();
    // With no buyer the number field is left blank rather than showing the stored number.
    headerField("nr_kontr")->setText(has ? QString::number(h.nrKontr) : QString());
    headerField("kkod")->setText(h.kkod);
    headerField("nip")->setText(h.nip);
    headerField("nzw_kontr")->setText(h.nzwKontr);
    headerField("nzw_kontr2")->setText(h.nzwKontr2);
    headerField("data_s1")->setText(dateText(h.dataS1));
    headerField("data_s2")->setText(dateText(h.dataS2));
    headerField("data_w")->setText(dateText(h.dataW));
    headerField("termin")->setText(dateText(h.termin));
    headerField("nr_str")->setText(h.nrStr);
    if (QLineEdit* o = headerField("oryginal")) o->setText(h.oryginal);
    // A separator missing from the series list is added first, so setCurrentText can show it. With
    // no separator stored, the combo's current item is written into the entry, so a new document
    // starts on the first series listed.
    if (!h.separator.isEmpty()) {
        if (series_->findText(h.separator) < 0) series_->addItem(h.separator);
        series_->setCurrentText(h.separator);
    } else if (series_->count() > 0) {
        entry_.setSeries(series_->currentText());
    }
    // Stored indices are clamped into the combo range. For example, sposob 7 with four payment
    // methods shows the last one (index 3).
    sposob_->setCurrentIndex(std::clamp(h.sposob, 0, sposob_->count() - 1));
    transport_->setCurrentIndex(std::clamp(h.transport, 0, transport_->count() - 1));
    priceOption(h.priceOption())->setChecked(true);
    ui::setNumber(rabat_, h.rabat, 2, 0);
    // The discount field is editable for the Discount option, and also under another option when a
    // discount above 0 is already set.
    rabat_->setEnabled(h.priceOption() == invoices::PriceOption::Discount || h.rabat > 0);
    info_->setText(h.info);
    info2_->setText(h.info2);
    // Without a buyer the grid, the Add button and every menu action are disabled. The notes
    // action is then set again, since a correction never fills from notes.
    linesGrid()->setEnabled(has);
    addButton()->setEnabled(has);
    for (QAction* a : menu_) a->setEnabled(has);
    if (QAction* a = menuAction(u"Pobierz dane z dowodów dostaw"_s)) a->setEnabled(has && !entry_.isCorrection());
    szczegoly_->setEnabled(!entry_.takenLines().empty());
    if (takenNotes_) takenNotes_->setText(takenNotesText(entry_.takenNotes()));
    okres_->setEnabled(has && !entry_.isCorrection());
    // showing_ is cleared before showPayments, which only writes read-only figures and triggers no
    // feedback.
    showing_ = false;
    showPayments();
}

void TForm15::showPayments() const {
    const invoices::InvoiceHeader& h = entry_.invoice().header;
    const base::VatTotals t = entry_.totals();
    paymentField("wplata_dd")->setText(moneyText(h.wplataDd));
    paymentField("wplacono")->setText(moneyText(h.wplacono));
    paymentField("netto")->setText(moneyText(t.netto));
    // Tax is shown as gross minus net, so the three payment figures always add up.
    paymentField("podatek")->setText(moneyText(t.wartosc - t.netto));
    paymentField("brutto")->setText(moneyText(t.wartosc));
    paymentField("do_zaplaty")->setText(moneyText(entry_.toPay()));
}

void TForm15::showPriceState() {
    // The position is checked against the current lines as well, since the grid's current row may
    // lag behind a removal.
    const auto pos = currentLine();
    if (!pos || *pos >= entry_.invoice().lines.size()) {
        priceState_->clear();
        return;
    }
    const bool modified = entry_.invoice().lines[*pos].priceModified();
    priceState_->setText(msg(modified ? invoices::kCenaZmodyfikowana : invoices::kCenaKatalogowa));
    priceState_->setStyleSheet(modified ? u"color: red;"_s : QString());
}

base::VatTotals TForm15::documentTotals() const {
    // The payment fields follow the totals on every change of the lines.
    if (paidCaption_) showPayments();
    return entry_.totals();
}

// ---- opening ----

TForm15* TForm15::openNew(QWidget* opener) {
    // The contractor list opens right after the form. Leaving it without a buyer closes the form
    // again (see chooseContractor).
    auto* f = new TForm15(opener, invoices::InvoiceEntry::newInvoice(invoices::InvoiceSettings::read(), base::run().dataPracy));
    ui::openModal(f);
    f->chooseContractor();
    return f;
}

TForm15* TForm15::openFromNotes(QWidget* opener, qint64 currentNote, bool collective, std::optional<QDate> from,
                                std::optional<QDate> to, std::vector<qint64> listed) {
    invoices::InvoiceEntry e = invoices::InvoiceEntry::fromNotes(invoices::InvoiceSettings::read(), base::run().dataPracy,
                                                                 currentNote, collective, from, to);
    e.setListedNotes(std::move(listed));
    auto* f = new TForm15(opener, std::move(e));
    ui::openModal(f);
    // The sale period confirms itself: its proposal goes to the invoice and the notes fill it.
    f->entry_.setPeriod(f->entry_.proposedPeriod());
    ui::guarded(f, [f] { f->fillFromNotes(); });
    return f;
}

TForm15* TForm15::openExisting(QWidget* opener, qint64 numer, const QString& korekta) {
    // A missing document gives a warning and nullptr without building a form, so callers must
    // handle nullptr.
    if (!invoices::loadHeader(numer, korekta)) {
        ui::warning(opener, msg(invoices::kMsgBrakDokumentu));
        return nullptr;
    }
    auto* f = new TForm15(opener, invoices::InvoiceEntry::existing(invoices::InvoiceSettings::read(), numer, korekta));
    ui::openModal(f);
    return f;
}

TForm15* TForm15::openCorrection(QWidget* opener, invoices::CorrectionStart start) {
    // The warning that came with the correction start is shown, but the form still opens.
    if (!start.warning.isEmpty()) ui::warning(opener, start.warning);
    auto* f = new TForm15(opener, std::move(start.entry));
    ui::openModal(f);
    return f;
}

// ---- buyer and period ----

void TForm15::chooseContractor() {
    // The list's callback reports whether a buyer is now set. A contractor no longer in the
    // database leaves it false.
    QDialog* list = delivery::forms::chooseContractor(this, kContractorModeInvoice, [this](const QSqlRecord& r) {
        pickBuyer(r.value(u"numer"_s).toLongLong());
        return entry_.hasBuyer();
    });
    child_ = list;
    // An invoice cannot be made without a buyer: the form closes when the catalogue is left empty.
    if (list)
        connect(list, &QDialog::finished, this, [this] {
            if (!entry_.hasBuyer()) {
                // The leave question is cleared first, so that reject closes the buyerless form
                // without asking about leaving.
                setLeaveQuestion({}, {});
                reject();
            }
        });
}

void TForm15::pickBuyer(qint64 numer) {
    // If the contractor is gone, the entry keeps its previous buyer and nothing is redrawn.
    const auto b = invoices::buyerOf(numer);
    if (!b) {
        ui::warning(this, u"Tego kontrahenta nie ma już w bazie danych !!!"_s);
        return;
    }
    // Only the first buyer opens the period form. It is deferred to the event loop so the
    // contractor list's callback finishes first. It is skipped if the invoice form has meanwhile
    // closed.
    const bool first = !entry_.hasBuyer();
    entry_.setBuyer(*b);
    showHeader();
    linesChanged();
    if (first)
        QTimer::singleShot(0, this, [this] {
            if (isVisible()) ui::guarded(this, [this] { openPeriod(true); });
        });
}

void TForm15::openPeriod(bool /*atStart*/) {
    // The widget values are written into the entry first, so the period form works from what is on
    // screen.
    readHeaderFields();
    auto* f = new TForma107(this, entry_);
    child_ = f;
    // The periodSet signal carries which kind of filling to run. The header is refreshed at once;
    // filling from notes or orders waits until the period form is gone.
    connect(f, &TForma107::periodSet, this, [this](invoices::AutoFill fill) {
        showHeader();
        // The filling runs once the period form has closed.
        QTimer::singleShot(0, this, [this, fill] {
            ui::guarded(this, [this, fill] {
                if (fill == invoices::AutoFill::Notes) fillFromNotes();
                else if (fill == invoices::AutoFill::Orders) fillFromStandingOrder();
            });
        });
    });
    ui::openModal(f);
}

// ---- filling and prices ----

void TForm15::fillFromNotes() {
    // Corrections never fill from delivery notes, and nothing happens without a buyer.
    if (!entry_.hasBuyer() || entry_.isCorrection()) return;
    const invoices::PriceApplication a = entry_.fillFromNotes();
    showHeader();
    linesChanged();
    askSpecialPrices(a);
}

void TForm15::fillFromStandingOrder() {
    if (!entry_.hasBuyer()) return;
    const orders::OrderSet set = orders::orderSetInUse(base::run());
    // The shift number is clamped to 1..6 before being passed on: for example, kurs 0 uses 1 and
    // kurs 9 uses 6. The call returns the fill report and the special-price proposals together.
    const auto [r, prices] = entry_.fillFromStandingOrder(set, std::clamp(base::run().kurs, 1, 6));
    showHeader();
    linesChanged();
    // Missing products are warned about. Only when none are missing does an empty fill get its own
    // message. The special-price question follows in both cases.
    if (!r.missingProducts.isEmpty())
        ui::warning(this, u"Tych wyrobów z zamówienia nie ma już w bazie - pominięto je: "_s +
                              r.missingProducts.join(u", "_s) + u" !!!"_s);
    else if (r.added == 0)
        ui::info(this, u"Zamówienie stałe tego kontrahenta nie ma pozycji na bieżący kurs !"_s);
    askSpecialPrices(prices);
}

void TForm15::choosePriceOption(invoices::PriceOption o) {
    // readHeaderFields runs first, so a discount typed but not yet confirmed is in the entry
    // before the prices are applied.
    readHeaderFields();
    const invoices::PriceApplication a = entry_.setPriceOption(o);
    showHeader();
    linesChanged();
    askSpecialPrices(a);
}

void TForm15::recalculatePrices() {
    readHeaderFields();
    // Recalculating changes only line prices, so the header is not redrawn.
    const invoices::PriceApplication a = entry_.recalculatePrices();
    linesChanged();
    askSpecialPrices(a);
}

void TForm15::askSpecialPrices(const invoices::PriceApplication& a) {
    // The question is asked only when the entry asks for it and there are proposals.
    if (!a.askUser || a.proposals.empty()) return;
    // The window title shows the special-price caption while the question is open and is restored
    // afterwards. The lines are refreshed whether the proposals were taken or not.
    setWindowTitle(msg(invoices::kCaptionCenySpecjalne));
    ui::info(this, msg(invoices::kMsgCenySpecjalne));
    std::vector<TForm20::Row> rows;
    rows.reserve(a.proposals.size());
    for (const invoices::SpecialPriceProposal& p : a.proposals) rows.push_back({p.indeks, p.nazwa, p.current, p.special});
    const bool take = TForm20::zapytaj(this, std::move(rows));
    // The proposals change the lines only if the user accepts them in TForm20.
    if (take) entry_.applySpecialPrices(a.proposals);
    setWindowTitle(msg(invoices::kCaptionFaktura));
    linesChanged();
}

void TForm15::readHeaderFields() {
    invoices::InvoiceHeader& h = entry_.invoice().header;
    h.sposob = sposob_->currentIndex();
    h.transport = transport_->currentIndex();
    h.info = info_->text();
    h.info2 = info2_->text();
    // The discount is read only while its field is enabled. The series is read only while it can
    // be chosen and is not empty, so an existing document keeps its series.
    if (rabat_->isEnabled()) entry_.setDiscount(ui::numberValue(rabat_));
    if (series_->isEnabled() && !series_->currentText().isEmpty()) entry_.setSeries(series_->currentText());
}

// ---- lines ----

void TForm15::addLine() { addProduct(QLatin1Char('W')); }

void TForm15::addProduct(QChar kind) {
    // Nothing happens without a buyer; the catalogue is filtered by the buyer's number.
    if (!entry_.hasBuyer()) return;
    QDialog* list = delivery::forms::chooseProduct(this, kind, kProductModeInvoice, entry_.invoice().header.nrKontr,
                                                   [this, kind](const QSqlRecord& r) {
                                                       // A product the invoice cannot take makes the
                                                       // callback return false and adds nothing.
                                                       const auto p = invoices::productForInvoice(
                                                           r.value(u"indeks"_s).toString());
                                                       if (!p) return false;
                                                       // The product is added first and the grid moved to
                                                       // it. The line form for its quantity then opens
                                                       // after the catalogue's callback returns, with added
                                                       // set so the adding chain goes on.
                                                       const size_t pos = entry_.addProduct(*p);
                                                       linesChanged(pos);
                                                       QTimer::singleShot(0, this, [this, pos, kind] {
                                                           if (isVisible()) openLineForm(pos, true, kind);
                                                       });
                                                       return true;
                                                   });
    child_ = list;
}

void TForm15::changeLine(size_t position) {
    // lineRefusal is asked with false for changing a line and with true for deleting one (see
    // mayDeleteLine). Any text it returns is shown and stops the action.
    const QString refusal = entry_.lineRefusal(position, false);
    if (!refusal.isEmpty()) {
        ui::warning(this, refusal);
        return;
    }
    openLineForm(position, false);
}

void TForm15::openLineForm(size_t position, bool added, QChar kind) {
    // TForm16 holds the entry by reference, so its save writes straight into this form's entry_.
    auto* f = new TForm16(this, entry_, position);
    child_ = f;
    // lineSaved is emitted only by TForm16::save. A line form closed without saving therefore also
    // ends the adding chain.
    connect(f, &TForm16::lineSaved, this, [this, added, kind](size_t pos) {
        linesChanged(pos);
        // Adding goes on with the next product until the catalogue is left empty.
        if (added)
            QTimer::singleShot(0, this, [this, kind] {
                if (isVisible()) ui::guarded(this, [this, kind] { addProduct(kind); });
            });
    });
    ui::openModal(f);
}

bool TForm15::mayDeleteLine(size_t position) {
    const QString refusal = entry_.lineRefusal(position, true);
    if (refusal.isEmpty()) return true;
    ui::warning(this, refusal);
    return false;
}

void TForm15::deleteLine(size_t position) {
    entry_.removeLine(position);
    linesChanged();
}

void TForm15::openTakenLines() {
    auto* f = new TForm59(this, entry_);
    child_ = f;
    ui::openModal(f);
}

// ---- saving ----

bool TForm15::save() {
    readHeaderFields();
    // readHeaderFields and checkSavable run before saveInvoice.
    entry_.checkSavable();
    // Only a new invoice goes on to the settlement of its returns when the finalisation closes.
    const bool newInvoice = entry_.isNew() && !entry_.isCorrection();
    try {
        // Only DuplicateNumber is handled here; any other exception thrown while saving leaves
        // this method.
        saved_ = invoices::saveInvoice(entry_);
    } catch (const invoices::DuplicateNumber& d) {
        // The number the series would print exists: the numbering warning lets the user move the
        // series on and save again.
        ui::FormRequest r;
        r.caller = this;
        r.args = {{u"typ"_s, d.typ}, {u"separator"_s, d.separator}, {u"nr_str"_s, d.nrStr}, {u"issued"_s, d.issued}};
        // When the numbering form is done, saving is retried by clicking Save on the next event
        // loop pass. This happens only if the form is still shown and Save is enabled.
        r.onDone = [this](const QVariant&) {
            QTimer::singleShot(0, this, [this] {
                if (isVisible() && saveButton()->isEnabled()) saveButton()->click();
            });
        };
        // If no numbering form is lent, the exception's own message is shown. Either way the save
        // reports failure and the form stays open.
        if (!ui::openLent(QString::fromLatin1(ui::lent::kDuplicateInvoiceNumber), r)) ui::warning(this, d.message());
        return false;
    }
    // The finalisation opens on the parent, after this call returns. The lambda captures copies of
    // the result, korekta, the new-invoice flag and onSaved_, and never this. A QPointer guards
    // against the parent having been destroyed.
    QTimer::singleShot(0, parentWidget(), [p = QPointer<QWidget>(parentWidget()), res = *saved_,
                                           korekta = entry_.invoice().header.korekta, isNew = newInvoice,
                                           onSaved = onSaved_] {
        ui::FormRequest r;
        r.caller = p;
        // These keys are the ones registerFinalisation reads: numer, korekta, afterSave and the
        // optional returns.
        r.args = {{u"numer"_s, res.numer}, {u"korekta"_s, korekta}, {u"afterSave"_s, isNew}};
        // The negative lines the save set aside go to the settlement of returns.
        QVariantList returns;
        for (const invoices::InvoiceLine& l : res.returns)
            returns << QVariantMap{{u"indeks"_s, l.nrTowar}, {u"tkod"_s, l.tskrot}, {u"nazwa"_s, l.nzwTowar},
                                   {u"ilosc"_s, l.ilosc}};
        if (!returns.isEmpty()) r.args.insert(u"returns"_s, returns);
        // Without a parent no finalisation opens, but onSaved still runs.
        if (p) ui::guarded(p, [&] { ui::openLent(QString::fromLatin1(ui::lent::kInvoiceFinalisation), r); });
        if (onSaved) onSaved();
    });
    return true;
}

// ---- TForm16 ---------------------------------------------------------------------------------

TForm16::TForm16(QWidget* parent, invoices::InvoiceEntry& entry, size_t position)
    : ui::EditorForm(parent, u"Zmień dane pozycji na fakturze"_s), entry_(entry), position_(position) {
    setObjectName(u"TForm16"_s);
    setColumnTable(store::Alias::Tarn, u"poz_fakt"_s);
    // at() throws for a position outside the lines.
    const InvoiceLine& l = entry_.invoice().lines.at(position_);
    auto* g = new QGridLayout;
    g->addWidget(new QLabel(u"Indeks:"_s, this), 0, 0);
    g->addWidget(textField(u"nr_towar"_s, l.nrTowar, true), 0, 1);
    g->addWidget(new QLabel(u"Nazwa pozycji:"_s, this), 1, 0);
    g->addWidget(textField(u"nzw_towar"_s, l.nzwTowar, true), 1, 1, 1, 2);
    g->addWidget(new QLabel(u"Dotychczasowa ilość:"_s, this), 2, 0);
    QLineEdit* before = valueField(this, "dotychczasowa", 12);
    before->setText(quantityText(l.ilosc));
    g->addWidget(before, 2, 1);
    g->addWidget(new QLabel(u"Nowa ilość:"_s, this), 3, 0);
    QLineEdit* ilosc = numberField(u"ilosc"_s, l.ilosc, 0, true);
    g->addWidget(ilosc, 3, 1);
    auto* cena = new QLabel(priceText(l.cenaKat) + u" (cena katalogowa)"_s, this);
    g->addWidget(cena, 3, 2);
    // Only lines whose rodzaj is "S" after trimming get the lot number, the lot chooser and the
    // lot stock.
    const bool raw = l.rodzaj.trimmed() == u"S"_s;
    if (raw) {
        // stanpartii_ starts from the line's stored stock. chooseLot replaces it, and save passes
        // it into the LineChange.
        stanpartii_ = l.stanpartii;
        g->addWidget(new QLabel(u"Podaj numer partii:"_s, this), 4, 0);
        g->addWidget(textField(u"partia"_s, l.partia, true), 4, 1);
        lot_ = new QPushButton(u"&Wybierz partię"_s, this);
        lot_->setAutoDefault(false);
        g->addWidget(lot_, 4, 2);
        g->addWidget(new QLabel(u"Stan partii:"_s, this), 5, 0);
        QLineEdit* stan = valueField(this, "stanpartii", 12);
        stan->setText(quantityText(stanpartii_));
        g->addWidget(stan, 5, 1);
        connect(lot_, &QPushButton::clicked, this, [this] { ui::guarded(this, [this] { chooseLot(); }); });
    }
    body()->addLayout(g);
    ilosc->setFocus();
    ilosc->selectAll();
}

void TForm16::chooseLot() {
    const InvoiceLine& l = entry_.invoice().lines.at(position_);
    // The chosen lot and its stock go into the form. The stock field is found by name and exists
    // only on "S" lines, the only ones with the chooser button.
    warehouse::wybierzPartie(this, l.nrTowar, std::nullopt, [this](const QString& partia, double stan) {
        edit(u"partia"_s)->setText(partia);
        stanpartii_ = stan;
        if (auto* e = findChild<QLineEdit*>(u"stanpartii"_s)) e->setText(quantityText(stan));
    });
}

bool TForm16::save() {
    invoices::LineChange c;
    c.ilosc = number(u"ilosc"_s);
    // A zero quantity needs the user's confirmation; refusing keeps the line form open.
    if (c.ilosc == 0 && !ui::confirmZeroQuantity(this, edit(u"ilosc"_s))) return false;
    c.partia = text(u"partia"_s);
    c.stanpartii = stanpartii_;
    // The change goes into the shared entry before lineSaved, so TForm15 redraws from the updated
    // lines.
    entry_.changeLine(position_, c);
    Q_EMIT lineSaved(position_);
    return true;
}

// ---- TForm59 ---------------------------------------------------------------------------------

TForm59::TForm59(QWidget* parent, const invoices::InvoiceEntry& entry)
    : ui::Form(parent, u"Lista pozycji wczytanych na FaVat z dowodów dostaw:"_s), lines_(entry.takenLines()) {
    setObjectName(u"TForm59"_s);
    // For each taken line, the note with the same number supplies its mark and date; if several
    // match, the last one wins. Lines without a matching note get empty text. marks_ and dates_
    // stay index-parallel to lines_.
    for (const invoices::TakenNoteLine& l : lines_) {
        QString mark, date;
        for (const invoices::TakenNote& n : entry.takenNotes())
            if (n.numer == l.nrDowodu) {
                mark = n.provisionalMark;
                // A note that the list of notes did not show gets " spoza listy" after its date.
                date = dateText(n.data) + (n.offList ? u" spoza listy"_s : QString());
            }
        marks_.push_back(mark);
        dates_.push_back(date);
    }
    grid_ = new QTableView(this);
    auto* model = new ui::LinesModel(this);
    // The columns read the form's own vectors through pointers. These stay valid because the model
    // is a child of this form.
    const auto* v = &lines_;
    const auto* m = &marks_;
    const auto* d = &dates_;
    model->setSource([v] { return v->size(); },
                     {{u"Nr dowodu"_s, 80, -1, [v](size_t i) { return QVariant((*v)[i].nrDowodu); }},
                      {u"Data dowodu"_s, 160, -1, [d](size_t i) { return QVariant((*d)[i]); }},
                      {u"Oznaczenie"_s, 100, -1, [m](size_t i) { return QVariant((*m)[i]); }},
                      {u"Kod"_s, 75, -1, [v](size_t i) { return QVariant((*v)[i].tskrot); }},
                      {u"Nazwa wyrobu"_s, 260, -1, [v](size_t i) { return QVariant((*v)[i].nzwWyrobu); }},
                      {u"Ilość"_s, 80, -1, [v](size_t i) { return QVariant(quantityText((*v)[i].ilosc)); }, Qt::AlignRight},
                      {u"Zwrot"_s, 80, -1, [v](size_t i) { return QVariant(quantityText((*v)[i].zwrot)); }, Qt::AlignRight},
                      {u"Cena"_s, 80, -1,
                       [v, cenysp = entry.settings().cenysp](size_t i) {
                           // The price is shown as billed, using the cenysp setting captured when
                           // the form opened.
                           return QVariant(priceText(invoices::billedPrice((*v)[i].cenaJ, cenysp)));
                       },
                       Qt::AlignRight},
                      {u"Wpłacono"_s, 85, 2, [v](size_t i) { return QVariant((*v)[i].wplacono); }}});
    grid_->setModel(model);
    ui::setUpRecordGrid(grid_);
    for (int i = 0; i < model->columnCount(); ++i) grid_->setColumnWidth(i, model->columns()[size_t(i)].width);
    body()->addWidget(grid_);
    // Esc is the form's only key and just closes the list.
    addKeyButton(u"Esc - Powrót"_s, QKeySequence(Qt::Key_Escape), [this] { reject(); });
    grid_->setFocus();
    resize(1060, 500);
}
