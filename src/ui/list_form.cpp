/*
 * Each refresh reads the list's query into an in-memory RowsModel and puts the cursor back on the
 * record with the same first-column value, and a chooser hands the current record to its callback.
 * ReadMark is a child object found by its object name. It takes a content stamp of the Tarn
 * database at each read, and when the window becomes active again with a different stamp it calls
 * refresh. selectRow is the one place the cursor moves with selection signals blocked; afterwards
 * it updates the buttons and emits currentChanged once. A close hook empties the model when the
 * Tarn database closes, and the destructor removes that hook.
 */
#include "ui/list_form.h"

#include "store/connection.h"
#include "store/content_stamp.h"
#include "ui/fields.h"
#include "ui/messages.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableView>
#include <QTime>
#include <QVBoxLayout>
#include <optional>

using namespace Qt::StringLiterals;

namespace ui {

namespace {

// When a list read its rows: the label left of its keys, and the mark of the company database
// at that moment. Back on the list (its window activated again, from another window or another
// program), what another workstation - or another window of this program - has committed since
// is read at once.
const QString kReadMarkName = u"odczyt_listy"_s;

// Parented to the list, as its label is, so both live as long as the list; it watches the list
// through an event filter installed on the list itself.
class ReadMark : public QObject {
public:
    explicit ReadMark(ListForm* list) : QObject(list), list_(list), label_(new QLabel(list)) {
        setObjectName(kReadMarkName);
        label_->setObjectName(u"odczytano"_s);
        label_->setMinimumWidth(1);
        list->installEventFilter(this);
    }
    QLabel* label() const { return label_; }
    void reading() {
        read_ = store::contentStamp(store::Alias::Tarn);
        const QString time = QTime::currentTime().toString(u"HH:mm:ss"_s);
        label_->setText(u"Odczyt: "_s + time);
        label_->setToolTip(u"Lista odczytana z bazy danych o godz. "_s + time);
    }

protected:
    // Acts only when the list itself becomes the active window after at least one read while the
    // database is open; the stamp comparison and refresh run inside guarded. Returning false lets
    // the activation be handled as usual.
    bool eventFilter(QObject* o, QEvent* e) override {
        if (o == list_ && e->type() == QEvent::ActivationChange && read_ && list_->isActiveWindow() &&
            store::Db::isOpen())
            guarded(list_, [this] {
                if (store::contentStamp(store::Alias::Tarn) != *read_) list_->refresh();
            });
        return false;
    }

private:
    ListForm* list_;
    QLabel* label_;
    std::optional<store::ContentStamp> read_;  // none until the rows are first read
};

}  // namespace

void setUpRecordGrid(QTableView* grid) {
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setWordWrap(false);
    grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Row height is the font's line height plus 6 pixels, e.g. a 16-pixel font gives 22-pixel
    // rows.
    grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 6);
    grid->verticalHeader()->hide();
    grid->horizontalHeader()->setStretchLastSection(true);
}

ListForm::ListForm(QWidget* parent, const QString& title) : Form(parent, title) {
    grid_ = new QTableView(this);
    model_ = new RowsModel(this);
    grid_->setModel(model_);
    setUpRecordGrid(grid_);
    body()->addWidget(grid_);
    add_ = addKeyButton(u"F4 - Dodaj"_s, QKeySequence(Qt::Key_F4), [this] { onAdd(); });
    // F5 does nothing on an empty list.
    change_ = addKeyButton(u"F5 - Zmień"_s, QKeySequence(Qt::Key_F5), [this] {
        if (hasRows()) onChange();
    });
    delete_ = addKeyButton(u"F9 - Usuń"_s, QKeySequence(Qt::Key_F9), [this] {
        // The record is taken before the question, so onDelete gets the row that was current when
        // F9 was pressed; refresh then rereads the rows.
        if (!hasRows()) return;
        const QSqlRecord rec = currentRecord();
        if (!confirmDelete()) return;
        onDelete(rec);
        refresh();
    });
    choose_ = addKeyButton(u"F10 - Wybierz"_s, QKeySequence(Qt::Key_F10), [this] { choose(); });
    back_ = addKeyButton(u"Esc - Powrót"_s, QKeySequence(Qt::Key_Escape), [this] { reject(); });
    // Hidden until setChooser is given a non-empty callback.
    choose_->hide();
    // When the rows were read, said left of the keys; it takes no width the buttons need.
    auto* mark = new ReadMark(this);
    keyBar()->insertWidget(0, mark->label());
    // In chooser mode a double click chooses; otherwise it acts as F5 only while that button is
    // shown and enabled, so a list that hides or disables F5 ignores double clicks.
    connect(grid_, &QTableView::doubleClicked, this, [this] {
        if (isChooser())
            guarded(this, [this] { choose(); });
        else if (change_->isVisible() && change_->isEnabled())
            change_->click();
    });
    connect(model_, &RowsModel::rowsLoaded, this, &ListForm::loaded);
    connect(grid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { Q_EMIT currentChanged(); });
    // The returned id is kept so the destructor can remove the hook; without that a later close
    // would call into a destroyed list.
    closeHook_ = store::Db::addCloseHook(store::Alias::Tarn, [this] { model_->clear(); });
}

ListForm::~ListForm() { store::Db::removeCloseHook(closeHook_); }

void ListForm::setQuery(const QString& sql, const QVariantMap& params, std::vector<ListColumn> columns) {
    sql_ = sql;
    params_ = params;
    model_->setColumns(std::move(columns));
    // Only a positive width is applied; a column with width 0 keeps the grid's default.
    for (int i = 0; i < static_cast<int>(model_->columns().size()); ++i) {
        const int w = model_->columns()[static_cast<size_t>(i)].width;
        if (w > 0) grid_->setColumnWidth(i, w);
    }
    refresh();
}

void ListForm::setParams(const QVariantMap& params) {
    params_ = params;
    refresh();
}

void ListForm::refresh() {
    // Remembers the current record's first-column value and the cursor's row index before the rows
    // are replaced.
    const QVariant keep = hasRows() ? currentRecord().value(0) : QVariant();
    const int keepRow = grid_->currentIndex().row();
    QSqlQuery q(store::Db::database());
    q.setForwardOnly(true);
    if (!q.prepare(sql_)) store::raise(q, sql_);
    // A name is bound with a leading colon added when it lacks one, so the keys "numer" and
    // ":numer" both bind :numer; a failed prepare or exec goes to store::raise.
    for (auto it = params_.cbegin(); it != params_.cend(); ++it)
        q.bindValue(it.key().startsWith(QLatin1Char(':')) ? it.key() : QLatin1Char(':') + it.key(), it.value());
    // The mark first: a change committed while the rows are read is read again at the next activation.
    if (auto* mark = findChild<QObject*>(kReadMarkName, Qt::FindDirectChildrenOnly)) static_cast<ReadMark*>(mark)->reading();
    if (!q.exec()) store::raise(q, sql_);
    {
        // Selection signals stay blocked while the model reloads, so no currentChanged fires for
        // intermediate rows; selectRow emits it once at the end.
        const QSignalBlocker block(grid_->selectionModel());
        model_->load(q);
    }
    // Start from the old row index clamped into range, then prefer the shown row whose first
    // column equals the kept value. E.g. cursor on row 7 holding record 42, reread gives 5 rows:
    // 42 at row 2 gives row 2, 42 gone gives row 4; no rows gives -1 and clears the selection.
    int row = -1;
    if (model_->rowCount() > 0) {
        row = qBound(0, keepRow, model_->rowCount() - 1);
        if (keep.isValid()) {
            const int key = 0;
            for (int i = 0; i < model_->rowCount(); ++i)
                if (model_->loadedValue(model_->loadedRow(i), key) == keep) {
                    row = i;
                    break;
                }
        }
    }
    selectRow(row);
}

void ListForm::setRowFilter(std::function<bool(int)> accepts) {
    model_->setFilter(std::move(accepts));
    // A new filter does not keep the record: the cursor goes to the first shown row, or none.
    selectRow(model_->rowCount() > 0 ? 0 : -1);
}

void ListForm::applyFilter() {
    // Keeps the loaded-row position of the current row; if that row still passes, rowOf gives its
    // new shown position, otherwise the cursor goes to the first shown row or none.
    const int keepLoaded = model_->loadedRow(grid_->currentIndex().row());
    {
        const QSignalBlocker block(grid_->selectionModel());
        model_->applyFilter();
    }
    const int row = model_->rowOf(keepLoaded);
    selectRow(row >= 0 ? row : (model_->rowCount() > 0 ? 0 : -1));
}

void ListForm::selectRow(int row) {
    {
        const QSignalBlocker block(grid_->selectionModel());
        if (row >= 0) {
            grid_->setCurrentIndex(model_->index(row, 0));
            grid_->selectRow(row);
            grid_->scrollTo(model_->index(row, 0));
        } else {
            grid_->clearSelection();
        }
    }
    updateButtons();
    Q_EMIT currentChanged();
}

QHBoxLayout* ListForm::addSearchHeader(const QString& caption, std::function<void()> onChanged, int minWidth) {
    auto* row = new QHBoxLayout;
    searchLabel_ = new QLabel(caption, this);
    search_ = new QLineEdit(this);
    search_->setObjectName(u"szukaj"_s);
    search_->setMinimumWidth(minWidth);
    searchLabel_->setBuddy(search_);
    row->addWidget(searchLabel_);
    row->addWidget(search_);
    // Inserted just above the grid, so below anything the list already put above it.
    body()->insertLayout(body()->indexOf(grid_), row);
    installTypeAhead(grid_, search_);
    // onChanged is moved into the connection and runs inside guarded on every text change.
    connect(search_, &QLineEdit::textChanged, this, [this, onChanged = std::move(onChanged)] { guarded(this, onChanged); });
    return row;
}

bool ListForm::hasRows() const { return model_->rowCount() > 0; }
int ListForm::rowCount() const { return model_->rowCount(); }

QSqlRecord ListForm::currentRecord() const {
    if (!hasRows()) return {};
    // With rows but no valid current index, the first row is taken.
    const int row = grid_->currentIndex().isValid() ? grid_->currentIndex().row() : 0;
    return model_->record(row);
}

QVariant ListForm::current(const QString& field) const {
    if (!hasRows()) return {};
    const int row = grid_->currentIndex().isValid() ? grid_->currentIndex().row() : 0;
    return model_->value(row, field);
}

bool ListForm::locate(const QString& field, const QVariant& value) {
    // The field index is resolved once; values are compared with QVariant equality over the shown
    // rows only, and the first match wins.
    const int f = model_->fieldIndex(field);
    for (int i = 0; i < model_->rowCount(); ++i)
        if (model_->loadedValue(model_->loadedRow(i), f) == value) {
            selectRow(i);
            return true;
        }
    return false;
}

void ListForm::setChooser(int mode, ChooserCallback onChosen) {
    mode_ = mode;
    onChosen_ = std::move(onChosen);
    // An empty callback hides F10 and leaves chooser mode; chooserChanged runs before
    // updateButtons so a list can change its look first.
    choose_->setVisible(static_cast<bool>(onChosen_));
    chooserChanged();
    updateButtons();
}

// An empty function turns chooser mode off with mode 0; otherwise the wrapper accepts every
// record.
void ListForm::setChooser(std::function<void(const QSqlRecord&)> onChosen) {
    if (!onChosen) {
        setChooser(0, ChooserCallback());
        return;
    }
    setChooser(0, [cb = std::move(onChosen)](const QSqlRecord& r) {
        cb(r);
        return true;
    });
}

ListForm* openChooser(ListForm* list, int mode, ChooserCallback onChosen) {
    list->setChooser(mode, std::move(onChosen));
    openModal(list);
    return list;
}

void ListForm::offerActions(bool add, bool change, bool del) {
    add_->setVisible(add);
    change_->setVisible(change);
    delete_->setVisible(del);
}

bool ListForm::confirmDelete() {
    return question(this, u"Czy usunąć tę pozycję z bazy danych ?!"_s, u"UWAGA - USUWANIE !!!"_s);
}

// The callback is copied before it runs, so a callback that replaces or clears the chooser does
// not destroy the function being called. An empty chosen record sends nothing; the list closes
// only when the callback returns true.
bool ListForm::choose() {
    if (!isChooser() || !hasRows()) return false;
    const QSqlRecord rec = chosenRecord();
    if (rec.isEmpty()) return false;
    const ChooserCallback cb = onChosen_;
    if (!cb(rec)) return false;  // refused by the caller, which said why; choose again
    accept();
    return true;
}

void ListForm::updateButtons() {
    change_->setEnabled(hasRows());
    delete_->setEnabled(hasRows());
    choose_->setEnabled(hasRows() && isChooser());
}

void ListForm::keyPressEvent(QKeyEvent* e) {
    // Return and Enter choose only in chooser mode; otherwise they go to Form's own key handling.
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && isChooser()) {
        guarded(this, [this] { choose(); });
        e->accept();
        return;
    }
    Form::keyPressEvent(e);
}

}  // namespace ui
