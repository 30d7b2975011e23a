// TForma135, TForma136, TForma137 and TForma138: the stock-taking.
#include "warehouse/forms/stocktaking_forms.h"

#include "base/helpers.h"
#include "base/run_state.h"
#include "print/forms/print_dialog.h"
#include "ui/grid_formats.h"
#include "ui/lent_forms.h"
#include "ui/messages.h"
#include "ui/vat_totals_panel.h"
#include "warehouse/forms/lot_list.h"
#include "warehouse/forms/protocol_forms.h"
#include "warehouse/ledger.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlRecord>
#include <QTableView>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace warehouse {

namespace {

// Rounds with roundQuantity before formatting to four decimals, so product and lot balances both
// show at the same precision.
QString quantity(double v) { return base::formatFixed(roundQuantity(v), 4); }

// Builds a framed label with an object name for a value the user reads but cannot edit; the
// 90-pixel minimum keeps short values from collapsing their grid column.
QLabel* shown(QWidget* parent, const QString& name, const QString& text) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setFrameShape(QFrame::StyledPanel);
    l->setMinimumWidth(90);
    return l;
}

}  // namespace

// ---- TForma135 -------------------------------------------------------------------------------

TForma135::TForma135(QWidget* parent) : ui::EditorForm(parent, u"Inwentaryzacja (Nowy dokument)"_s) {
    setObjectName(u"TForma135"_s);
    magazyn_ = new QComboBox(this);
    magazyn_->setObjectName(u"magazyn"_s);
    // The warehouse is passed on by its name: save() sends the combo's current text, not an index.
    for (const Warehouse& w : warehouses()) magazyn_->addItem(w.name);
    data_ = new QDateEdit(base::workingDate(), this);
    data_->setObjectName(u"data"_s);
    data_->setDisplayFormat(u"dd-MM-yyyy"_s);
    data_->setCalendarPopup(true);
    auto* g = new QGridLayout;
    g->addWidget(new QLabel(u"Wybierz magazyn:"_s, this), 0, 0);
    g->addWidget(magazyn_, 0, 1);
    g->addWidget(new QLabel(u"Data inwentaryzacji:"_s, this), 1, 0);
    g->addWidget(data_, 1, 1);
    body()->addLayout(g);
}

// Builds the document for the chosen warehouse and date through startStocktaking, stamps the
// current user, and moves it into the positions window; nothing is checked here and the result is
// always true.
bool TForma135::save() {
    Stocktaking doc = startStocktaking(magazyn_->currentText(), data_->date());
    doc.przez = base::run().uzytkownik;
    ui::openModal(new TForma136(parentWidget(), std::move(doc)));
    return true;
}

// ---- TForma137 -------------------------------------------------------------------------------

TForma137::TForma137(QWidget* parent, const StocktakingLine& line, bool rawMaterial, bool existing, Saved onSaved)
    : ui::EditorForm(parent, u"Dodaj / Zmień dane"_s), line_(line), onSaved_(std::move(onSaved)) {
    setObjectName(u"TForma137"_s);
    setColumnTable(store::Alias::Tarntmp, u"poz_inwtmp"_s);
    // Starting lot balance: an existing position keeps its recorded pstanprzed, a new raw material
    // starts at 0 until a lot is chosen, and any other new product takes the whole system stock
    // ilosc_s, e.g. 12.5 shown as 12.5000.
    lotBalance_ = existing ? line.pstanprzed : (rawMaterial ? 0 : line.ilosc_s);
    auto* g = new QGridLayout;
    g->addWidget(new QLabel(u"Indeks:"_s, this), 0, 0);
    g->addWidget(shown(this, u"indeks"_s, line.indeks), 0, 1);
    g->addWidget(new QLabel(u"Kod:"_s, this), 0, 2);
    g->addWidget(shown(this, u"tkod"_s, line.tkod), 0, 3);
    g->addWidget(new QLabel(u"Nazwa:"_s, this), 1, 0);
    g->addWidget(shown(this, u"nazwa"_s, line.nazwa), 1, 1, 1, 3);
    g->addWidget(new QLabel(u"Stan systemowy:"_s, this), 2, 0);
    g->addWidget(shown(this, u"ilosc_s"_s, quantity(line.ilosc_s)), 2, 1);
    g->addWidget(new QLabel(u"(razem)"_s, this), 2, 2);
    g->addWidget(new QLabel(u"Jm:"_s, this), 3, 0);
    g->addWidget(shown(this, u"jm"_s, line.jm), 3, 1);
    g->addWidget(new QLabel(u"Cena:"_s, this), 3, 2);
    g->addWidget(shown(this, u"cena"_s, base::formatFixed(line.cena, 2)), 3, 3);
    g->addWidget(new QLabel(u"Kontrola stanów magazynowych:"_s, this), 4, 0);
    g->addWidget(shown(this, u"stany"_s, line.stany), 4, 1);
    g->addWidget(new QLabel(u"Uwaga !  Pola aktywne tylko dla kategorii: >> SUROWCE/MATERIAŁY <<"_s, this), 5, 0, 1, 4);
    // The third argument is true for an existing position or a non-raw material, the cases the
    // class comment calls the lot locked; only a new raw-material position gets an open lot box.
    partia_ = textField(u"partia"_s, line.partia, existing || !rawMaterial);
    auto* lotButton = new QPushButton(u"Wybierz partię z listy"_s, this);
    lotButton->setObjectName(u"wybierzPartie"_s);
    // Enabled in exactly the case the lot box is open, so a lot can be picked from the list only
    // for a new raw material.
    lotButton->setEnabled(rawMaterial && !existing);
    connect(lotButton, &QPushButton::clicked, this, [this] {
        // The lot list gets the product index and its total system stock; the picked lot and its
        // balance come back through setLot.
        wybierzPartie(this, line_.indeks, line_.ilosc_s, [this](const QString& p, double s) { setLot(p, s); });
    });
    lotStan_ = shown(this, u"pstanprzed"_s, quantity(lotBalance_));
    g->addWidget(new QLabel(u"Partia:"_s, this), 6, 0);
    g->addWidget(partia_, 6, 1);
    g->addWidget(lotButton, 6, 2, 1, 2);
    g->addWidget(new QLabel(u"Stan systemowy:"_s, this), 7, 0);
    g->addWidget(lotStan_, 7, 1);
    g->addWidget(new QLabel(u"(partii)"_s, this), 7, 2);
    g->addWidget(new QLabel(u"Stan faktyczny:"_s, this), 8, 0);
    QLineEdit* count = numberField(u"ilosc_f"_s, existing ? QVariant(line.ilosc_f) : QVariant(0), 0);
    g->addWidget(count, 8, 1);
    g->addWidget(new QLabel(u"W przypadku partii - wprowadź\nfaktyczny stan partii !"_s, this), 8, 2, 1, 2);
    body()->addLayout(g);
    count->setFocus();
}

// Replaces both the stored balance and the shown one, so a later save() sends what the user sees.
void TForma137::setLot(const QString& partia, double balance) {
    partia_->setText(partia.trimmed());
    lotBalance_ = balance;
    lotStan_->setText(quantity(balance));
}

bool TForma137::save() {
    // Without a callback nothing is read or checked and the window reports success.
    if (!onSaved_) return true;
    QString partia = text(u"partia"_s).trimmed();
    // The balance is looked up again only for a hand-typed lot: it must differ from the line's
    // lot, be non-empty, and come from an open, writable box; otherwise the value from the
    // constructor or setLot stays.
    if (partia != line_.partia && !partia.isEmpty() && partia_->isEnabled() && !partia_->isReadOnly())
        lotBalance_ = stanPartii(line_.indeks, partia);  // a lot typed by hand: its balance
    // A Refusal from the callback is shown with refuse() and save() returns false, which leaves
    // the window open for correction.
    try {
        return onSaved_(*this, partia, lotBalance_, number(u"ilosc_f"_s));
    } catch (const store::Refusal& r) {
        refuse(r);
        return false;
    }
}

// ---- TForma136 -------------------------------------------------------------------------------

TForma136::TForma136(QWidget* parent, Stocktaking doc)
    : ui::DocumentEditor(parent, u"Specyfikacja dokumentu inwentaryzacyjnego"_s), doc_(std::move(doc)),
      viewing_(doc_.id >= 0) {
    // viewing_ reads doc_ rather than the moved-from doc; this works because doc_ is declared
    // before viewing_ and so is initialised first. A non-negative id means a saved document.
    setObjectName(u"TForma136"_s);
    // Stock-taking has no VAT totals; documentTotals() returns an empty value to match.
    totalsPanel()->hide();
    QGridLayout* g = headerLayout();
    g->addWidget(new QLabel(u"Magazyn:"_s, headerArea()), 0, 0);
    g->addWidget(shown(headerArea(), u"magazyn"_s, doc_.magazyn), 0, 1);
    g->addWidget(new QLabel(u"Data inwentaryzacji:"_s, headerArea()), 0, 2);
    g->addWidget(shown(headerArea(), u"data"_s, doc_.data.toString(u"dd-MM-yyyy"_s)), 0, 3);
    search_ = new QLineEdit(headerArea());
    search_->setObjectName(u"szukaj"_s);
    g->addWidget(new QLabel(u"Szukaj wg kodu:"_s, headerArea()), 1, 0);
    g->addWidget(search_, 1, 1);
    g->setColumnStretch(4, 1);
    // Each keystroke reapplies the code filter and moves the current line.
    connect(search_, &QLineEdit::textChanged, this, [this] { locateSearch(); });

    // Each column gives a heading, a width and a third number, -1 for text columns and 4 or 2 for
    // quantities and money, then the getter for its value.
    setLines(doc_.lines, {
        {u"Indeks"_s, 60, -1, [](const StocktakingLine& l) { return QVariant(l.indeks); }},
        {u"Kod"_s, 80, -1, [](const StocktakingLine& l) { return QVariant(l.tkod); }},
        {u"Nazwa asortymentu"_s, 300, -1, [](const StocktakingLine& l) { return QVariant(l.nazwa); }},
        // The book quantity the count replaces: a lot's own balance beside the lot's count, never
        // the whole product's stock.
        {u"Stan [S]"_s, 100, 4, [](const StocktakingLine& l) { return QVariant(l.pstanprzed); }},
        {u"Stan [F]"_s, 100, 4, [](const StocktakingLine& l) { return QVariant(l.ilosc_f); }},
        {u"Różnica"_s, 90, 4, [](const StocktakingLine& l) { return QVariant(l.roznica()); }},
        {u"Jm"_s, 40, -1, [](const StocktakingLine& l) { return QVariant(l.jm); }},
        {u"Cena"_s, 80, 2, [](const StocktakingLine& l) { return QVariant(l.cena); }},
        {u"Wartość"_s, 100, 2, [](const StocktakingLine& l) { return QVariant(l.wartosc); }},
        {u"Partia"_s, 120, -1, [](const StocktakingLine& l) { return QVariant(l.partia); }},
    });
    // Rows are ordered by product code, the same order locateSearch walks to pick the first match.
    setLineOrder<StocktakingLine>([](const StocktakingLine& a, const StocktakingLine& b) { return a.tkod < b.tkod; });
    setDeleteQuestion(u"Czy na pewno usunąć tę pozycję z bazy danych !?"_s, u"UWAGA - USUWANIE !!!"_s);
    // No leave question is set, and hasUnsavedWork() is always false, so the window closes without
    // asking.
    setLeaveQuestion({}, {});
    changeButton()->setText(u"F5- Zmień"_s);
    cancelButton()->setText(u"Esc - Powrót"_s);
    addBarButton(u"F2 - Drukuj"_s, u"drukuj"_s, [this] { print(); }, QKeySequence(Qt::Key_F2), cancelButton());
    // A saved document is read-only: the editing buttons are hidden and addLine, changeLine,
    // deleteLine and save also refuse on viewing_, so shortcut keys cannot edit it either.
    if (viewing_) {
        addButton()->hide();
        changeButton()->hide();
        deleteButton()->hide();
        saveButton()->hide();
    }
    // Starts on the first position in code order, or on no line when the document is empty.
    linesChanged(doc_.lines.empty() ? std::nullopt : std::optional<size_t>(doc_.byCode().front()));
    resize(1080, 600);
}

// Two passes: first hide every row whose position's code lacks the text (case-insensitive; rows
// with a negative position stay visible), then make the first visible row current. Empty text
// matches every code, so all rows reappear; with codes AB1, XB2 and CD3, typing b leaves AB1 and
// XB2 and selects AB1.
void TForma136::locateSearch() {
    // The list keeps the positions whose code contains the search text.
    const QString s = search_->text();
    for (int row = 0; row < lines().rowCount(); ++row) {
        const int pos = lines().positionOf(row);
        linesGrid()->setRowHidden(row, pos >= 0 && !doc_.lines[static_cast<size_t>(pos)].tkod.contains(s, Qt::CaseInsensitive));
    }
    for (int row = 0; row < lines().rowCount(); ++row)
        if (!linesGrid()->isRowHidden(row)) {
            setCurrentLine(static_cast<size_t>(lines().positionOf(row)));
            break;
        }
}

void TForma136::chooseProduct() {
    // The product list is limited to the kind of the document's warehouse.
    ui::openLentChooser(ui::lent::kProducts, this, 17, [this](const QSqlRecord& r) {
        const QString indeks = r.value(u"indeks"_s).toString().trimmed();
        // Deferred through the event loop so the position window opens only after the chooser has
        // finished with the record it returned true for.
        QMetaObject::invokeMethod(this, [this, indeks] { openPosition(indeks); }, Qt::QueuedConnection);
        return true;
    }, {{u"kind"_s, kindOfWarehouse(doc_.magazyn)}});
}

TForma137* TForma136::openPosition(const QString& indeks) {
    // An index with no stock-taking data opens nothing and yields null.
    const std::optional<StocktakingLine> product = stocktakingProduct(indeks);
    if (!product) return nullptr;
    // Warehouse kind S marks raw materials, which opens the lot box and lot list in the position
    // window.
    const bool raw = kindOfWarehouse(doc_.magazyn) == u"S"_s;
    auto* f = new TForma137(this, *product, raw, false,
                            [this, product](TForma137&, const QString& partia, double balance, double count) {
                                const size_t pos = addStocktakingLine(doc_, *product, partia, balance, count);
                                linesChanged(pos);
                                locateSearch();
                                // The product list opens again for the next position.
                                QMetaObject::invokeMethod(this, [this] { chooseProduct(); }, Qt::QueuedConnection);
                                return true;
                            });
    ui::openModal(f);
    return f;
}

void TForma136::addLine() {
    if (!viewing_) chooseProduct();
}

void TForma136::changeLine(size_t position) {
    if (viewing_) return;
    // An existing position opens with its lot locked; the callback ignores the lot and balance and
    // changes only the counted quantity.
    ui::openModal(new TForma137(this, doc_.lines.at(position), false, true,
                                [this, position](TForma137&, const QString&, double, double count) {
                                    changeStocktakingCount(doc_, position, count);
                                    linesChanged(position);
                                    locateSearch();
                                    return true;
                                }));
}

void TForma136::deleteLine(size_t position) {
    if (viewing_) return;
    // The position is an index into doc_.lines, so later positions shift down by one after the
    // erase.
    doc_.lines.erase(doc_.lines.begin() + static_cast<std::ptrdiff_t>(position));
    linesChanged();
    locateSearch();
}

bool TForma136::save() {
    // Nothing is saved for a viewed document or one without positions; false is returned.
    if (viewing_ || doc_.lines.empty()) return false;
    const QString caption = windowTitle();
    setWindowTitle(u"Proszę czekać....Trwa zapis danych !!!"_s);
    // Clearing the search shows every row again, through textChanged and locateSearch.
    search_->clear();
    // The caption is put back on success and on failure; any exception still reaches the caller.
    try {
        saveStocktaking(doc_);
    } catch (...) {
        setWindowTitle(caption);
        throw;
    }
    setWindowTitle(caption);
    return true;
}

void TForma136::print() { TForma91::open(this, kStocktakingKind, stocktakingProducer(doc_)); }

// ---- TForma138 -------------------------------------------------------------------------------

TForma138::TForma138(QWidget* parent) : ui::ListForm(parent, u"Rejestr inwentaryzacji"_s) {
    setObjectName(u"TForma138"_s);
    offerActions(false, false, false);
    filter_ = new QComboBox(this);
    filter_->setObjectName(u"filtr"_s);
    filter_->addItem(u"Wszystkie"_s);
    for (const Warehouse& w : warehouses()) filter_->addItem(w.name);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(u"Filtry:"_s, this));
    row->addWidget(filter_);
    row->addStretch();
    body()->insertLayout(0, row);
    // Index 0 is Wszystkie, which leaves out the warehouse parameter; any other choice filters the
    // register by warehouse name. The query and columns are rebuilt, column 1 is shown as a date,
    // and the grid reloads.
    auto apply = [this] {
        const QString m = filter_->currentIndex() <= 0 ? QString() : filter_->currentText();
        QVariantMap params;
        if (!m.isEmpty()) params.insert(u"magazyn"_s, m);
        setQuery(stocktakingRegisterSql(m), params,
                 {{u"id"_s, u"Numer"_s, 80},
                  {u"data"_s, u"Data [wyst]"_s, 110},
                  {u"magazyn"_s, u"Magazyn"_s, 160},
                  {u"wartosc"_s, u"Wartość"_s, 120, 2},
                  {u"przez"_s, u"Wystawiony [przez:]"_s, 160}});
        ui::showDateColumn(grid(), 1);
        refresh();
    };
    // Runs on each filter change and once below, so the register is filled as the window opens.
    connect(filter_, &QComboBox::currentIndexChanged, this, apply);
    addSpecyfikacjaButton(this, [this] { specyfikacja(); });
    backButton()->setText(u"Esc - Powrót"_s);
    apply();
    resize(720, 520);
}

// Opens the positions window for the current row's id; with no rows, or a document that cannot be
// loaded, nothing opens and null is returned.
TForma136* TForma138::specyfikacja() {
    if (!hasRows()) return nullptr;
    const std::optional<Stocktaking> doc = loadStocktaking(current(u"id"_s).toLongLong());
    if (!doc) return nullptr;
    auto* f = new TForma136(this, *doc);
    ui::openModal(f);
    return f;
}

}  // namespace warehouse
