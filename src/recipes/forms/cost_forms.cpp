// TForma111 "Słownik kosztów", TForma112 the cost editor, TForma145 "Kalkulacja pozasurowcowa"
// and TForma146 "Wprowadzenie / Modyfikacja danych kosztu".
#include "recipes/forms/cost_forms.h"

#include "base/config.h"
#include "base/helpers.h"
#include "base/run_state.h"
#include "store/errors.h"
#include "ui/fields.h"
#include "ui/lent_forms.h"
#include "ui/messages.h"

#include <algorithm>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlRecord>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace recipes {

namespace {

double numberOf(const QLineEdit* e) { return e->text().trimmed().replace(u',', u'.').toDouble(); }
QString money(double v, int decimals = 2) { return base::formatFixed(v, decimals); }

QLineEdit* lineEdit(QWidget* parent, const QString& name, const QString& text = {}, bool readOnly = false) {
    auto* e = new QLineEdit(text, parent);
    e->setObjectName(name);
    e->setReadOnly(readOnly);
    return e;
}

// A read-only result field: right-aligned, framed and bold, at least 110 pixels wide.
QLabel* valueLabel(QWidget* parent, const char* name) {
    auto* l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setMinimumWidth(110);
    l->setFrameShape(QFrame::StyledPanel);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

// The column searched and the caption of the search field, by the configuration's `szukaj`.
std::pair<QString, QString> searchOf(QChar szukaj) {
    // Only the upper-cased first character counts: 'n' or 'N' picks nazwa, 'i' or 'I' picks
    // indeks, and any other character falls back to tkod.
    switch (szukaj.toUpper().unicode()) {
    case 'N': return {u"nazwa"_s, u"Szukaj wg nazwy:"_s};
    case 'I': return {u"indeks"_s, u"Szukaj wg indeksu:"_s};
    default: return {u"tkod"_s, u"Szukaj wg kodu:"_s};
    }
}

// The order of the dictionary by the configuration's `indeks_tow`; the keys are numbers held as text.

}  // namespace

// ---- TForma111 ---------------------------------------------------------------------------

TForma111::TForma111(QWidget* parent) : ui::ListForm(parent, u"Słownik kosztów"_s) {
    setObjectName(u"TForma111"_s);
    offerActions(true, true, true);
    changeButton()->setText(u"F5 - Zmiana"_s);
    const base::Konfig k = base::readKonfig();
    // The configuration's szukaj wins; only when it is empty does the run state's szukaj decide.
    const auto [column, caption] = searchOf(k.szukaj().isEmpty() ? base::run().szukaj : k.szukaj().at(0));
    searchColumn_ = column;
    QHBoxLayout* header = addSearchHeader(caption, [this] { applyFilter(); });
    header->addWidget(new QLabel(u"Kategoria:"_s, this));
    kategoria_ = new QComboBox(this);
    kategoria_->setObjectName(u"kategoria"_s);
    kategoria_->setMinimumWidth(180);
    header->addWidget(kategoria_);
    // Picking a category filters the loaded rows again at once.
    connect(kategoria_, &QComboBox::currentTextChanged, this, [this] { applyFilter(); });

    // The dictionary order comes from the configuration's indeks_tow, which costListSql receives.
    setQuery(recipes::costListSql(k.number(u"indeks_tow"_s)),
             {},
             {{u"indeks"_s, u"Indeks"_s, 60},
              {u"tkod"_s, u"Kod"_s, 90},
              {u"nazwa"_s, u"Nazwa pełna"_s, 300},
              {u"cena_zak"_s, u"Cena [Z]"_s, 90, 2},
              {u"jm"_s, u"Jm"_s, 50},
              {u"gr_pod"_s, u"VAT"_s, 50},
              {u"sww"_s, u"PKWiU"_s, 100}});
    // A row shows only when both tests pass: the search text is contained in the search column,
    // and a chosen category other than the first entry, "WSZYSTKIE", equals the row's trimmed
    // kategoria. Both sides are upper-cased, so "mak" finds "Makaron" ("MAK" in "MAKARON"); an
    // empty search passes every row.
    setRowFilter([this](int loaded) {
        const int fc = rows().fieldIndex(searchColumn_);
        // Without a search field the search counts as empty.
        const QString text = searchEdit() ? searchEdit()->text().trimmed().toUpper() : QString();
        if (!text.isEmpty() && !rows().loadedValue(loaded, fc).toString().toUpper().contains(text)) return false;
        const QString cat = kategoria_->currentText();
        if (kategoria_->currentIndex() > 0 &&
            rows().loadedValue(loaded, rows().fieldIndex(u"kategoria"_s)).toString().trimmed() != cat)
            return false;
        return true;
    });
    // The category box is filled before the first refresh, so the filter sees real entries.
    reload();
    resize(900, 560);
}

void TForma111::reload() {
    // The chosen category is remembered by text, because the list is rebuilt from costCategories()
    // and indices may shift.
    const QString cat = kategoria_->currentText();
    {
        // The blocker keeps clear() and the added items from emitting currentTextChanged, which
        // would run applyFilter on a half-built list; refresh() then runs once at the end.
        const QSignalBlocker block(kategoria_);
        kategoria_->clear();
        kategoria_->addItem(u"WSZYSTKIE"_s);
        kategoria_->addItems(costCategories());
        const int i = kategoria_->findText(cat);
        // A category that no longer exists falls back to index 0, "WSZYSTKIE".
        kategoria_->setCurrentIndex(i < 0 ? 0 : i);
    }
    refresh();
}

void TForma111::onAdd() {
    // After an addition the list is rebuilt, since the new cost may bring a new category, and the
    // cursor moves to the key saveCost returned.
    ui::openModal(new TForma112(this, {}, [this](const QString& saved) {
        reload();
        locate(u"indeks"_s, saved);
    }));
}

void TForma111::onChange() {
    if (!hasRows()) return;
    // Nothing happens on an empty list; after a change the list is only rebuilt, not relocated.
    ui::openModal(new TForma112(this, current(u"indeks"_s).toString(), [this](const QString&) { reload(); }));
}

bool TForma111::confirmDelete() { return ui::question(this, kCostDeleteQuestion); }

void TForma111::onDelete(const QSqlRecord& r) {
    // The category list is rebuilt after the deletion, since the removed cost may have been the
    // last of its category.
    recipes::deleteCost(r.value(u"indeks"_s).toString());
    reload();
}

// ---- TForma112 ---------------------------------------------------------------------------

TForma112::TForma112(QWidget* parent, const QString& indeks, std::function<void(const QString&)> onSaved)
    : ui::Form(parent, u"Dodaj / Zmień pozycję w słownikach kosztów"_s), isNew_(indeks.isEmpty()),
      onSaved_(std::move(onSaved)) {
    setObjectName(u"TForma112"_s);
    // An empty key means a new cost: it starts blank and takes the key nextCostKey() proposes;
    // otherwise the stored cost is read.
    cost_ = isNew_ ? Cost{} : readCost(indeks);
    if (isNew_) cost_.indeks = nextCostKey();
    auto* g = new QGridLayout;
    int r = 0;
    // Puts a caption and a named line edit in the next grid row and advances r; the object name is
    // what field() finds later, and maxLength 0 leaves the length unlimited.
    const auto add = [&](const QString& caption, const char* name, const QString& value, int maxLength,
                         bool readOnly = false) {
        g->addWidget(new QLabel(caption, this), r, 0);
        QLineEdit* e = lineEdit(this, QString::fromLatin1(name), value, readOnly);
        if (maxLength > 0) e->setMaxLength(maxLength);
        g->addWidget(e, r++, 1);
        return e;
    };
    // The key is shown read-only, so it cannot be changed on the form.
    add(u"Kolejny numer w słowniku:"_s, "indeks", cost_.indeks, 5, true);
    add(u"Pełna nazwa kosztu:"_s, "nazwa", cost_.nazwa, 50)->setMinimumWidth(380);
    add(u"Kod:"_s, "tkod", cost_.tkod, 8);
    add(u"PKWiU:"_s, "sww", cost_.sww, 20);
    add(u"Jm:"_s, "jm", cost_.jm, 5);
    add(u"Stawka VAT:"_s, "gr_pod", cost_.gr_pod, 2);
    add(u"Cena zakupu:"_s, "cena_zak", money(cost_.cena_zak, 2), 14);
    QLineEdit* tkz = add(u"konto zakupu:"_s, "tkz", cost_.tkz, 20);
    auto* pobierz = new QPushButton(u"pobierz domyślnie"_s, this);
    pobierz->setObjectName(u"pobierz"_s);
    pobierz->setAutoDefault(false);
    // r - 1 places the button beside the tkz field just added, because add already advanced r.
    g->addWidget(pobierz, r - 1, 2);
    // Reads the configuration's zu afresh on each click and only fills the field; nothing is saved
    // until F6.
    connect(pobierz, &QPushButton::clicked, this, [tkz] { tkz->setText(base::readKonfig().text(u"zu"_s).trimmed()); });
    add(u"Kategoria:"_s, "kategoria", cost_.kategoria, 30);
    body()->addLayout(g);
    addKeyButton(u"F6 - Zapisz"_s, QKeySequence(Qt::Key_F6), [this] { zapisz(); });
    addKeyButton(u"F7 - Anuluj"_s, QKeySequence(Qt::Key_F7), [this] { close(); });
    field("nazwa")->setFocus();
}

QLineEdit* TForma112::field(const char* name) const { return findChild<QLineEdit*>(QString::fromLatin1(name)); }

void TForma112::zapisz() {
    // Starting from the loaded cost keeps the values the form does not show, such as indeks.
    Cost c = cost_;
    c.nazwa = field("nazwa")->text().trimmed();
    c.tkod = field("tkod")->text().trimmed();
    c.sww = field("sww")->text().trimmed();
    c.jm = field("jm")->text().trimmed();
    c.gr_pod = field("gr_pod")->text().trimmed();
    c.cena_zak = numberOf(field("cena_zak"));
    c.tkz = field("tkz")->text().trimmed();
    c.kategoria = field("kategoria")->text().trimmed();
    // Should saveCost throw, the callback and close() below do not run and the form stays open
    // with the entered data.
    const QString saved = saveCost(c, isNew_);
    if (onSaved_) onSaved_(saved);
    close();
}

// ---- TForma145 ---------------------------------------------------------------------------

QVariantMap calculationResult(const CostCalculation& c) {
    // The keys are the ones the product editor reads back; noMaterialPrice travels as
    // "bez_ceny_materialowej".
    return {{u"ilek1h"_s, c.ilek1h}, {u"kpr"_s, c.kpr},       {u"kr"_s, c.kr},
            {u"km"_s, c.km},         {u"kcj"_s, c.kcj},       {u"cena_sp"_s, c.cenaSp},
            {u"marza"_s, c.marza},   {u"bez_ceny_materialowej"_s, c.noMaterialPrice}};
}

TForma145::TForma145(QWidget* parent, const QVariantMap& args, std::function<void(const QVariant&)> onDone)
    : ui::Form(parent, u"Kalkulacja pozasurowcowa"_s), indeks_(args.value(u"indeks"_s).toString()),
      onDone_(std::move(onDone)) {
    setObjectName(u"TForma145"_s);
    auto* head = new QGridLayout;
    head->addWidget(new QLabel(u"Wyrób:"_s, this), 0, 0);
    // The header joins indeks, tkod and nazwa with three spaces between them.
    auto* wyrob = new QLabel(indeks_ + u"   "_s + args.value(u"tkod"_s).toString() + u"   "_s +
                                 args.value(u"nazwa"_s).toString(),
                             this);
    wyrob->setObjectName(u"wyrob"_s);
    QFont bold = wyrob->font();
    bold.setBold(true);
    wyrob->setFont(bold);
    head->addWidget(wyrob, 0, 1, 1, 3);
    head->addWidget(new QLabel(u"Ilość kęsów na 1h:"_s, this), 1, 0);
    ilek1h_ = lineEdit(this, u"ilek1h"_s, money(args.value(u"ilek1h"_s).toDouble(), 2));
    ilek1h_->setMaximumWidth(120);
    head->addWidget(ilek1h_, 1, 1);
    head->setColumnStretch(3, 1);
    body()->addLayout(head);

    grid_ = new QTableWidget(0, 3, this);
    grid_->setObjectName(u"koszty"_s);
    grid_->setHorizontalHeaderLabels({u"Nazwa kosztu"_s, u"Wartość [1h]"_s, u"[%]"_s});
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->verticalHeader()->hide();
    grid_->setColumnWidth(0, 300);
    grid_->setColumnWidth(1, 110);
    grid_->horizontalHeader()->setStretchLastSection(true);
    grid_->setMinimumHeight(180);
    body()->addWidget(grid_, 1);
    auto* costKeys = new QHBoxLayout;
    const auto costButton = [&](const QString& caption, const char* name, Qt::Key key, std::function<void()> act) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        // Every cost action runs through ui::guarded with this form, and the key is bound to the
        // button, so key and click take the same path.
        connect(b, &QPushButton::clicked, this, [this, act] { ui::guarded(this, act); });
        ui::bindKey(this, b, QKeySequence(key));
        costKeys->addWidget(b);
    };
    costButton(u"F4 - Dodaj"_s, "dodaj", Qt::Key_F4, [this] { editCost(true); });
    costButton(u"F5 - Zmień"_s, "zmien", Qt::Key_F5, [this] { editCost(false); });
    costButton(u"F9 - Usuń"_s, "usun", Qt::Key_F9, [this] { deleteCost(); });
    body()->addLayout(costKeys);

    auto* box = new QGroupBox(u"Wyliczenia:"_s, this);
    auto* w = new QGridLayout(box);
    w->addWidget(new QLabel(u"Cena materiałowa:"_s, box), 0, 0);
    // The material price as the product holds it (four decimals): the calculation starts from it,
    // not from a figure rounded for the eye.
    cenaMat_ = lineEdit(box, u"cena_zak"_s, QString());
    ui::setNumber(cenaMat_, args.value(u"cena_zak"_s).toDouble(), 4, 2);
    cenaMat_->setMaximumWidth(120);
    cenaMat_->setAlignment(Qt::AlignRight);
    w->addWidget(cenaMat_, 0, 1);
    w->addWidget(new QLabel(u"Koszty pozasurowcowe:"_s, box), 1, 0);
    kpr_ = valueLabel(box, "kpr");
    w->addWidget(kpr_, 1, 1);
    w->addWidget(new QLabel(u"/ 1szt."_s, box), 1, 2);
    w->addWidget(new QLabel(u"RAZEM:"_s, box), 2, 0);
    kr_ = valueLabel(box, "kr");
    w->addWidget(kr_, 2, 1);
    w->addWidget(new QLabel(u"marża:"_s, box), 3, 0);
    km_ = lineEdit(box, u"km"_s, money(args.value(u"km"_s).toDouble(), 2));
    km_->setMaximumWidth(120);
    km_->setAlignment(Qt::AlignRight);
    w->addWidget(km_, 3, 1);
    w->addWidget(new QLabel(u"%"_s, box), 3, 2);
    w->addWidget(new QLabel(u"Cena jednostkowa (netto):"_s, box), 4, 0);
    kcj_ = valueLabel(box, "kcj");
    w->addWidget(kcj_, 4, 1);
    note_ = new QLabel(kNoMaterialPriceNote, box);
    note_->setObjectName(u"bez_ceny_materialowej"_s);
    note_->setWordWrap(true);
    note_->setStyleSheet(u"color: #b00000;"_s);
    w->addWidget(note_, 5, 0, 1, 4);
    w->setColumnStretch(3, 1);
    body()->addWidget(box);

    // Any edit of the pieces per hour, material price or margin recalculates the figures at once.
    for (QLineEdit* e : {ilek1h_, cenaMat_, km_}) connect(e, &QLineEdit::textChanged, this, [this] { recalculate(); });
    addKeyButton(u"F6 - Zapisz"_s, QKeySequence(Qt::Key_F6), [this] {
        // The figures are taken again from the fields at F6 rather than from the labels.
        const CostCalculation c = figures();
        QVariantMap result = calculationResult(c);
        result.insert(u"koszty"_s, costsToVariant(costs_));
        // The lambda captures a copy of costs_, so later changes in this window cannot alter it;
        // the product editor calls it with the product's indeks to replace that product's stored
        // costs.
        result.insert(u"zapisz"_s, QVariant::fromValue(ui::SaveWith([costs = costs_](const QString& indeks) {
                          replaceProductCosts(indeks, costs);
                      })));
        if (onDone_) onDone_(result);
        accept();
    });
    addKeyButton(u"F7 - Anuluj"_s, QKeySequence(Qt::Key_F7), [this] { reject(); });
    resize(640, 600);
    // Costs handed in under "koszty" (an earlier unsaved calculation) take precedence over the
    // stored ones; this runs after every widget exists because showCosts fills grid_ and
    // recalculate writes the labels.
    costs_ = args.contains(u"koszty"_s) ? costsFromVariant(args.value(u"koszty"_s).toList()) : productCosts(indeks_);
    showCosts();
    ilek1h_->setFocus();
}

// The hourly values of all costs are summed and passed with the three parsed fields to
// calculateCosts; an empty field counts as 0.
CostCalculation TForma145::figures() const {
    double suma = 0;
    for (const ProductCost& c : costs_) suma += c.wartosc;
    return calculateCosts(suma, numberOf(ilek1h_), numberOf(cenaMat_), numberOf(km_));
}

void TForma145::showCosts() {
    // The selected row survives the rebuild: with three rows and row 2 deleted, keep is 2 and is
    // clamped to 1, and no selection (-1) is clamped to 0.
    const int keep = grid_->currentRow();
    double suma = 0;
    for (const ProductCost& c : costs_) suma += c.wartosc;
    grid_->setRowCount(static_cast<int>(costs_.size()));
    for (int r = 0; r < static_cast<int>(costs_.size()); ++r) {
        const ProductCost& c = costs_[r];
        grid_->setItem(r, 0, new QTableWidgetItem(c.nazwa));
        auto* v = new QTableWidgetItem(money(c.wartosc, 2));
        v->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid_->setItem(r, 1, v);
        // Each row's percentage is its share of the sum over all costs, from costShare.
        auto* p = new QTableWidgetItem(money(costShare(c.wartosc, suma), 2));
        p->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid_->setItem(r, 2, p);
    }
    if (!costs_.empty()) grid_->selectRow(std::clamp(keep, 0, static_cast<int>(costs_.size()) - 1));
    // The labels follow every change of the cost list.
    recalculate();
}

void TForma145::recalculate() {
    const CostCalculation c = figures();
    kpr_->setText(money(c.kpr, 4));
    kr_->setText(money(c.kr, 4));
    kcj_->setText(money(c.kcj, 4));
    note_->setVisible(c.noMaterialPrice);
}

// Adding starts from an empty cost; changing copies the selected one, and without a selection
// nothing opens.
void TForma145::editCost(bool add) {
    ProductCost c;
    if (!add) {
        const int r = grid_->currentRow();
        if (r < 0 || r >= static_cast<int>(costs_.size())) return;
        c = costs_[r];
    }
    ui::openModal(new TForma146(this, c, [this](const ProductCost& saved) {
        // A returned cost is matched by indeks: a cost already on the list only takes the new
        // rate, otherwise it is appended, so choosing an existing cost through F4 updates it
        // instead of duplicating it.
        auto same = std::find_if(costs_.begin(), costs_.end(), [&](const ProductCost& k) { return k.indeks == saved.indeks; });
        if (same != costs_.end())
            same->wartosc = saved.wartosc;
        else
            costs_.push_back(saved);
        showCosts();
    }));
}

// Removal happens in memory only; the stored costs change when the product editor calls "zapisz".
void TForma145::deleteCost() {
    const int r = grid_->currentRow();
    if (r < 0 || r >= static_cast<int>(costs_.size())) return;
    // A "no" answer keeps the list unchanged.
    if (!ui::question(this, kProductCostDeleteQuestion, kProductCostDeleteTitle)) return;
    costs_.erase(costs_.begin() + r);
    showCosts();
}

// ---- TForma146 ---------------------------------------------------------------------------

TForma146::TForma146(QWidget* parent, const ProductCost& cost, std::function<void(const ProductCost&)> onSaved)
    : ui::Form(parent, u"Wprowadzenie / Modyfikacja danych kosztu"_s), cost_(cost),
      onSaved_(std::move(onSaved)) {
    setObjectName(u"TForma146"_s);
    auto* g = new QGridLayout;
    g->addWidget(new QLabel(u"Koszt:"_s, this), 0, 0);
    koszt_ = lineEdit(this, u"koszt"_s, cost_.nazwa, true);
    koszt_->setMinimumWidth(300);
    g->addWidget(koszt_, 0, 1);
    auto* wybierz = new QPushButton(u"Wybierz"_s, this);
    wybierz->setObjectName(u"wybierz"_s);
    wybierz->setAutoDefault(false);
    wybierz->setEnabled(cost_.indeks.isEmpty());  // a cost on the list keeps its cost, only the rate changes
    g->addWidget(wybierz, 0, 2);
    g->addWidget(new QLabel(u"Stawka godzinowa:"_s, this), 1, 0);
    // A new cost starts with an empty rate field; an existing one shows its rate with two
    // decimals.
    wartosc_ = lineEdit(this, u"wartosc"_s, cost_.indeks.isEmpty() ? QString() : money(cost_.wartosc, 2));
    wartosc_->setMaximumWidth(120);
    g->addWidget(wartosc_, 1, 1);
    body()->addLayout(g);
    connect(wybierz, &QPushButton::clicked, this, [this] {
        auto* list = new TForma111(this);
        // The dictionary opens as a chooser in mode 1; the chosen row's indeks and nazwa replace
        // the cost while the rate field keeps what was typed.
        ui::openChooser(list, 1, [this](const QSqlRecord& r) {
            setCost(r.value(u"indeks"_s).toString(), r.value(u"nazwa"_s).toString());
            return true;
        });
    });
    addKeyButton(u"F6 - Zapisz"_s, QKeySequence(Qt::Key_F6), [this] { zapisz(); });
    addKeyButton(u"F7 - Anuluj"_s, QKeySequence(Qt::Key_F7), [this] { close(); });
}

void TForma146::setCost(const QString& indeks, const QString& nazwa) {
    cost_.indeks = indeks;
    cost_.nazwa = nazwa;
    koszt_->setText(nazwa);
}

// The rate is parsed from the field; should checkProductCost throw, onSaved_ and close() do not
// run and the form stays open.
void TForma146::zapisz() {
    cost_.wartosc = numberOf(wartosc_);
    checkProductCost(cost_);
    if (onSaved_) onSaved_(cost_);
    close();
}

void registerCostingCommands() {
    ui::lendForm(u"koszty"_s, [](QWidget* w) { ui::openModal(new TForma111(w)); });
    // The calculation window gets the caller's args and onDone unchanged.
    ui::lendForm(ui::lent::kCostCalculation, ui::FormOpener([](const ui::FormRequest& r) {
                     return ui::openModal(new TForma145(r.caller, r.args, r.onDone));
                 }));
    // As a chooser the dictionary gets the caller's mode and hands the chosen row to r.onChosen.
    ui::lendForm(ui::lent::kCostPositions, ui::FormOpener([](const ui::FormRequest& r) {
                     return ui::openChooser(new TForma111(r.caller), r.mode, r.onChosen);
                 }));
}

}  // namespace recipes
