// TForm67 "Historia stanów magazynowych", its filter TForm74 with the pickers TForm75 and TForm76,
// and TfRaportStanow "Raport stanu surowca na dzień....".
#include "warehouse/forms/history_forms.h"

#include "base/helpers.h"
#include "base/run_state.h"
#include "print/forms/print_dialog.h"
#include "store/errors.h"
#include "ui/lent_forms.h"
#include "ui/messages.h"
#include "warehouse/ledger.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QSqlRecord>
#include <QTableView>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace warehouse {

namespace {

// Captions in grid order. Their count sets columnCount, and their indexes are the cases of
// data()'s switch. TForm67 reads kWidths by the same index, so both lists must keep the same
// length.
const QStringList kCaptions{u"Typ"_s,   u"Nr dokum."_s, u"Indeks"_s, u"Kod"_s,       u"Nazwa wyrobu / surowca"_s,
                            u"Stan przed:"_s, u"Ilość"_s,  u"Stan po:"_s, u"Data"_s, u"Partia"_s,
                            u"Stan Partii"_s};
const int kWidths[] = {40, 80, 55, 80, 260, 85, 85, 85, 85, 120, 85};

// An empty date edit reads as 30-12-1899.
const QDate kEmptyDate{1899, 12, 30};

// The minimum date is kEmptyDate, and the special value text makes that minimum display as a
// blank. An invalid d therefore shows an empty field, and zapisz maps the minimum back to an
// invalid QDate.
QDateEdit* dateEdit(QWidget* parent, const char* name, const QDate& d) {
    auto* e = new QDateEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setDisplayFormat(u"dd-MM-yyyy"_s);
    e->setMinimumDate(kEmptyDate);
    e->setSpecialValueText(u" "_s);
    e->setCalendarPopup(true);
    e->setDate(d.isValid() ? d : kEmptyDate);
    return e;
}

// A read-only field, filled only by the pickers of TForm74.
QLineEdit* readOnly(QWidget* parent, const char* name) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setReadOnly(true);
    return e;
}

}  // namespace

// ---- HistoryModel ------------------------------------------------------------------------

HistoryModel::HistoryModel(QObject* parent) : QAbstractTableModel(parent) {}

// The model is reset and emptied, then the first page is fetched at once. That way rowCount is
// already nonzero on return when rows match, which reload relies on to select row 0.
void HistoryModel::setFilter(const HistoryFilter& f) {
    beginResetModel();
    filter_ = f;
    rows_.clear();
    atEnd_ = false;
    endResetModel();
    fetchMore({});
}

// Returns null for any row out of range, including −1 from an invalid current index. TForm67
// relies on this to disable and skip the card printout.
const HistoryLine* HistoryModel::line(int row) const {
    return row >= 0 && row < static_cast<int>(rows_.size()) ? &rows_[row] : nullptr;
}

int HistoryModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}
int HistoryModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(kCaptions.size());
}

// Columns 5, 6, 7 and 10 hold quantities: they are right-aligned and shown with four decimals.
// Column 0 shows the type through shownType.
QVariant HistoryModel::data(const QModelIndex& index, int role) const {
    const HistoryLine* l = line(index.row());
    if (!l) return {};
    const auto q = [](double v) { return base::formatFixed(v, 4); };
    if (role == Qt::TextAlignmentRole) {
        const int c = index.column();
        return (c == 5 || c == 6 || c == 7 || c == 10) ? QVariant(int(Qt::AlignRight | Qt::AlignVCenter)) : QVariant();
    }
    if (role != Qt::DisplayRole) return {};
    switch (index.column()) {
    case 0: return shownType(l->typ);
    case 1: return l->nrdok;
    case 2: return l->indeks;
    case 3: return l->tkod;
    case 4: return l->nazwa;
    case 5: return q(l->stanprzed);
    case 6: return q(l->ilosc);
    case 7: return q(l->stanpo);
    case 8: return l->data.toString(u"dd-MM-yyyy"_s);
    case 9: return l->partia;
    case 10: return q(l->stanpartii);
    }
    return {};
}

QVariant HistoryModel::headerData(int section, Qt::Orientation o, int role) const {
    if (o == Qt::Horizontal && role == Qt::DisplayRole && section < kCaptions.size()) return kCaptions[section];
    return {};
}

bool HistoryModel::canFetchMore(const QModelIndex& parent) const { return !parent.isValid() && !atEnd_; }

// The id of the last loaded row (0 before the first page) is passed as the point to continue
// after, asking for up to kPage rows. A short page marks the end, e.g. 450 rows load as 200, 200,
// 50. With exactly 400, a third call returns empty and only sets atEnd_.
void HistoryModel::fetchMore(const QModelIndex& parent) {
    if (parent.isValid() || atEnd_) return;
    const qint64 after = rows_.empty() ? 0 : rows_.back().id;
    std::vector<HistoryLine> page = historyPage(filter_, after, kPage);
    if (static_cast<int>(page.size()) < kPage) atEnd_ = true;
    if (page.empty()) return;
    const int first = static_cast<int>(rows_.size());
    // The inserted range is inclusive: first through first + page size − 1.
    beginInsertRows({}, first, first + static_cast<int>(page.size()) - 1);
    rows_.insert(rows_.end(), std::make_move_iterator(page.begin()), std::make_move_iterator(page.end()));
    endInsertRows();
}

// ---- TForm67 -----------------------------------------------------------------------------

TForm67::TForm67(QWidget* parent) : ui::Form(parent, u"Historia stanów magazynowych"_s) {
    setObjectName(u"TForm67"_s);
    auto* menuBar = new QMenuBar(this);
    QMenu* menu = menuBar->addMenu(u"Menu"_s);
    QAction* print = menu->addAction(u"Drukuj"_s);
    body()->setMenuBar(menuBar);

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(u"Kod asortymentu:"_s, this));
    kod_ = new QLineEdit(this);
    kod_->setObjectName(u"kod"_s);
    // Codes are limited to 8 characters.
    kod_->setMaxLength(8);
    top->addWidget(kod_);
    auto* filtry = new QPushButton(u"Filtry"_s, this);
    filtry->setObjectName(u"filtry"_s);
    // Not auto-default, so pressing Enter in the code field does not open the filter window.
    filtry->setAutoDefault(false);
    top->addWidget(filtry);
    top->addStretch();
    body()->addLayout(top);

    model_ = new HistoryModel(this);
    grid_ = new QTableView(this);
    grid_->setObjectName(u"grid"_s);
    ui::setUpRecordGrid(grid_);
    grid_->setModel(model_);
    for (int c = 0; c < kCaptions.size(); ++c) grid_->setColumnWidth(c, kWidths[c]);
    body()->addWidget(grid_, 1);

    // F2 offers a card for the selected row and a list. The card entry is disabled when no row is
    // current.
    QPushButton* f2 = addKeyButton(u"F2 - Drukuj"_s, QKeySequence(Qt::Key_F2), [this] {
        QMenu popup(this);
        QAction* card = popup.addAction(u"...dla zaznaczonej pozycji"_s);
        QAction* list = popup.addAction(u"...listę"_s);
        card->setEnabled(model_->line(grid_->currentIndex().row()) != nullptr);
        QWidget* b = keyButton(QKeySequence(Qt::Key_F2));
        // The popup opens at the F2 button's top-left corner, or at the cursor when no such button
        // is found.
        QAction* chosen = popup.exec(b ? b->mapToGlobal(QPoint(0, 0)) : QCursor::pos());
        if (chosen == card) printCard();
        if (chosen == list) printList();
    });
    // The menu's Drukuj clicks the F2 button, so both paths share one popup.
    connect(print, &QAction::triggered, f2, &QPushButton::click);
    addKeyButton(u"Esc - Powrót"_s, QKeySequence(Qt::Key_Escape), [this] { close(); });

    // Each keystroke replaces the whole filter with one holding only the code fragment, which
    // drops anything set in TForm74. Errors from reloading go through guarded.
    connect(kod_, &QLineEdit::textChanged, this, [this](const QString& t) {
        ui::guarded(this, [&] {
            filter_ = HistoryFilter{};
            filter_.kodZawiera = t;
            reload();
        });
    });
    connect(filtry, &QPushButton::clicked, this, [this] {
        // On saving, TForm74 hands its filter to applyFilter.
        ui::openModal(new TForm74(this, [this](const HistoryFilter& f) { applyFilter(f); }));
    });
    resize(1200, 620);
    reload();
}

void TForm67::reload() {
    model_->setFilter(filter_);
    // The first row is made current so that printing a card has a row to use.
    if (model_->rowCount() > 0) grid_->setCurrentIndex(model_->index(0, 0));
}

void TForm67::applyFilter(const HistoryFilter& f) {
    filter_ = f;
    {
        // Without the blocker, clearing the field would fire textChanged, replace f with an empty
        // code-only filter and reload twice.
        const QSignalBlocker block(kod_);
        kod_->clear();
    }
    reload();
}

void TForm67::printCard() {
    const HistoryLine* l = model_->line(grid_->currentIndex().row());
    if (!l) return;
    // The card uses the current filter together with the indeks of the selected row.
    TForma91::open(this, kHistoryCardKind, historyCardProducer(filter_, l->indeks));
}

void TForm67::printList() { TForma91::open(this, kHistoryListKind, historyListProducer(filter_)); }

// ---- TForm74 -----------------------------------------------------------------------------

TForm74::TForm74(QWidget* parent, std::function<void(const HistoryFilter&)> onApply)
    : ui::Form(parent, u"Filtrowanie historii stanów"_s), onApply_(std::move(onApply)) {
    setObjectName(u"TForm74"_s);
    auto* g = new QGridLayout;
    g->addWidget(new QLabel(u"Typ dokumentu:"_s, this), 0, 0);
    typ_ = new QComboBox(this);
    typ_->setObjectName(u"typ"_s);
    typ_->addItem(u"WSZYSTKIE"_s);
    typ_->addItems(historyTypeLabels());
    g->addWidget(typ_, 0, 1, 1, 2);

    g->addWidget(new QLabel(u"Kod:"_s, this), 1, 0);
    kod_ = readOnly(this, "kod");
    g->addWidget(kod_, 1, 1);
    auto* wybierzTowar = new QPushButton(u"Wybierz"_s, this);
    wybierzTowar->setObjectName(u"wybierz_towar"_s);
    wybierzTowar->setAutoDefault(false);
    g->addWidget(wybierzTowar, 1, 2);
    g->addWidget(new QLabel(u"Nazwa:"_s, this), 2, 0);
    nazwa_ = readOnly(this, "nazwa");
    g->addWidget(nazwa_, 2, 1, 1, 2);
    g->addWidget(new QLabel(u"Partia:"_s, this), 3, 0);
    partia_ = readOnly(this, "partia");
    g->addWidget(partia_, 3, 1);
    auto* wybierzPartie = new QPushButton(u"Wybierz"_s, this);
    wybierzPartie->setObjectName(u"wybierz_partie"_s);
    wybierzPartie->setAutoDefault(false);
    g->addWidget(wybierzPartie, 3, 2);

    okres_ = new QCheckBox(u"Okres:"_s, this);
    okres_->setObjectName(u"okres"_s);
    g->addWidget(okres_, 4, 0);
    g->addWidget(new QLabel(u"Data początkowa:"_s, this), 5, 0);
    od_ = dateEdit(this, "od", base::workingDate());
    g->addWidget(od_, 5, 1);
    g->addWidget(new QLabel(u"Data końcowa:"_s, this), 6, 0);
    do_ = dateEdit(this, "do", base::workingDate());
    g->addWidget(do_, 6, 1);
    g->setColumnMinimumWidth(1, 280);
    body()->addLayout(g);
    body()->addStretch();
    // The dates start disabled to match the unchecked period box, and follow it from then on.
    od_->setEnabled(false);
    do_->setEnabled(false);
    connect(okres_, &QCheckBox::toggled, this, [this](bool on) {
        od_->setEnabled(on);
        do_->setEnabled(on);
    });

    connect(wybierzTowar, &QPushButton::clicked, this, [this] {
        auto* list = new TForm75(this);
        // The product picker sets only the code and name; a lot chosen earlier stays in the lot
        // field.
        ui::openChooser(list, 0, [this](const QSqlRecord& r) {
            setProduct(r.value(u"tkod"_s).toString(), r.value(u"nazwa"_s).toString());
            return true;
        });
    });
    connect(wybierzPartie, &QPushButton::clicked, this, [this] {
        auto* list = new TForm76(this);
        // Picking a lot also sets its product, since the lot list carries tkod and nazwa.
        ui::openChooser(list, 0, [this](const QSqlRecord& r) {
            setProduct(r.value(u"tkod"_s).toString(), r.value(u"nazwa"_s).toString());
            setLot(r.value(u"partia"_s).toString());
            return true;
        });
    });
    addKeyButton(u"F4 - Zapisz"_s, QKeySequence(Qt::Key_F4), [this] { zapisz(); });
    addKeyButton(u"F7 - Anuluj"_s, QKeySequence(Qt::Key_F7), [this] { close(); });
}

void TForm74::setProduct(const QString& tkod, const QString& nazwa) {
    kod_->setText(tkod);
    nazwa_->setText(nazwa);
}

void TForm74::setLot(const QString& partia) { partia_->setText(partia); }

void TForm74::zapisz() {
    HistoryFilter f;
    // The combo's first item is WSZYSTKIE, followed by the labels from historyTypeLabels;
    // typeOfLabel maps the chosen text back to a type.
    f.typ = typeOfLabel(typ_->currentText());
    f.tkod = kod_->text();
    f.partia = partia_->text();
    f.okres = okres_->isChecked();
    // A blank edit, which sits at kEmptyDate, becomes an invalid QDate, meaning no date.
    const QDate od = od_->date() == kEmptyDate ? QDate() : od_->date();
    const QDate doDaty = do_->date() == kEmptyDate ? QDate() : do_->date();
    // The dates are checked before they are stored in the filter and before onApply_ and close
    // run.
    checkHistoryFilter(f, od, doDaty);
    f.od = od;
    f.do_ = doDaty;
    if (onApply_) onApply_(f);
    close();
}

// ---- pickers -----------------------------------------------------------------------------

TForm75::TForm75(QWidget* parent) : ui::ListForm(parent, u"Wybierz towar lub surowiec:"_s) {
    setObjectName(u"TForm75"_s);
    offerActions(false, false, false);
    // The chooser reads tkod and nazwa from the record, so ledgerProductsSql must return those
    // field names.
    setQuery(warehouse::ledgerProductsSql(), {},
             {{u"indeks"_s, u"Indeks"_s, 60}, {u"tkod"_s, u"Kod"_s, 90}, {u"nazwa"_s, u"Nazwa towaru / surowca"_s, 320}});
    if (QPushButton* b = chooseButton()) b->setText(u"&Wybierz"_s);
    if (QPushButton* b = backButton()) b->setText(u"&Powrót"_s);
    resize(560, 520);
}

TForm76::TForm76(QWidget* parent) : ui::ListForm(parent, u"Wybierz partię:"_s) {
    setObjectName(u"TForm76"_s);
    offerActions(false, false, false);
    // The lot chooser reads partia, tkod and nazwa from ledgerLotsSql's records.
    setQuery(warehouse::ledgerLotsSql(),
             {},
             {{u"partia"_s, u"Partia"_s, 160},
              {u"indeks"_s, u"Indeks"_s, 60},
              {u"tkod"_s, u"Kod"_s, 90},
              {u"nazwa"_s, u"Nazwa surowca"_s, 300}});
    if (QPushButton* b = chooseButton()) b->setText(u"&Wybierz"_s);
    if (QPushButton* b = backButton()) b->setText(u"&Powrót"_s);
    resize(680, 520);
}

// ---- TfRaportStanow ----------------------------------------------------------------------

TfRaportStanow::TfRaportStanow(QWidget* parent) : ui::Form(parent, u"Raport stanu surowca na dzień...."_s) {
    setObjectName(u"TfRaportStanow"_s);
    auto* g = new QGridLayout;
    g->addWidget(new QLabel(u"Stan na dzień:"_s, this), 0, 0);
    // Both dates start at the working date.
    closing_ = dateEdit(this, "stan_na_dzien", base::workingDate());
    g->addWidget(closing_, 0, 1);
    g->addWidget(new QLabel(u"Bilans otwarcia z dnia:"_s, this), 1, 0);
    opening_ = dateEdit(this, "bilans_otwarcia", base::workingDate());
    g->addWidget(opening_, 1, 1);
    body()->addLayout(g);
    addKeyButton(u"F2 - Drukuj"_s, QKeySequence(Qt::Key_F2), [this] { drukuj(); });
    addKeyButton(u"Esc - Powrót"_s, QKeySequence(Qt::Key_Escape), [this] { close(); });
}

void TfRaportStanow::drukuj() {
    // The producer's error callback may run later; the QPointer becomes null if this window is
    // gone by then.
    QPointer<TfRaportStanow> self(this);
    // The producer takes the opening date first, then the closing date.
    TForma91::open(this, kStockReportKind,
                   stockReportProducer(opening_->date(), closing_->date(), [self](const QString& message) {
                       ui::error(self, message + u"\n\nProszę zgłosić ten błąd administratorowi programu."_s);
                   }));
}

void registerHistoryCommands() {
    ui::lendForm(u"historia"_s, [](QWidget* w) { ui::openModal(new TForm67(w)); });
    ui::lendForm(u"stany_na_dzien"_s, [](QWidget* w) { ui::openModal(new TfRaportStanow(w)); });
}

}  // namespace warehouse
