/*
 * Builds the shared document editor: a header area, a grid fed by LinesModel, a VAT totals panel
 * and the F4/F5/F9/F6/F7 buttons. LinesModel reads lines only through the count and per-position
 * column functions it is given, and keeps shown_, a map from grid row to vector position that
 * reload() rebuilds after each change. DocumentEditor turns a grid row into a vector position
 * through positionOf, so subclasses work only with positions. After every change of the lines,
 * linesChanged() reloads the model, puts the cursor back, refreshes the totals and updates the
 * F5/F9 buttons.
 */
#include "ui/document_editor.h"

#include "base/helpers.h"
#include "ui/grid_formats.h"
#include "ui/list_form.h"
#include "ui/messages.h"
#include "ui/vat_totals_panel.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>
#include <numeric>

using namespace Qt::StringLiterals;

namespace ui {

// ---- LinesModel ------------------------------------------------------------------------------

LinesModel::LinesModel(QObject* parent) : QAbstractTableModel(parent) {}

// The source is swapped inside a reset so the view never asks for columns that changed under it;
// reload() then builds the rows.
void LinesModel::setSource(std::function<size_t()> count, std::vector<Column> columns) {
    beginResetModel();
    count_ = std::move(count);
    columns_ = std::move(columns);
    endResetModel();
    reload();
}

void LinesModel::setOrder(std::function<bool(size_t, size_t)> less) {
    less_ = std::move(less);
    reload();
}

// shown_[row] is the vector position shown in that row. Example: lines "C","A","B" ordered by text
// give iota {0,1,2}, sorted to {1,2,0}; stable_sort keeps equal lines in vector order.
void LinesModel::reload() {
    beginResetModel();
    // With no source set yet, the grid shows no rows.
    shown_.resize(count_ ? count_() : 0);
    std::iota(shown_.begin(), shown_.end(), size_t{0});
    if (less_) std::stable_sort(shown_.begin(), shown_.end(), less_);
    endResetModel();
}

int LinesModel::positionOf(int row) const {
    return row >= 0 && row < static_cast<int>(shown_.size()) ? static_cast<int>(shown_[static_cast<size_t>(row)]) : -1;
}

int LinesModel::rowOf(size_t position) const {
    // A linear search through shown_, since rows may be in any order.
    const auto it = std::find(shown_.begin(), shown_.end(), position);
    return it == shown_.end() ? -1 : static_cast<int>(it - shown_.begin());
}

int LinesModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(shown_.size());
}

int LinesModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

QVariant LinesModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.column() >= static_cast<int>(columns_.size())) return {};
    const Column& c = columns_[static_cast<size_t>(index.column())];
    const int pos = positionOf(index.row());
    if (pos < 0) return {};
    const QVariant v = c.value(static_cast<size_t>(pos));
    const int type = v.metaType().id();
    // Number-typed values and columns with fixed decimals default to right alignment; a column's
    // own align overrides both.
    const bool number = type == QMetaType::Double || type == QMetaType::Int || type == QMetaType::LongLong;
    if (role == Qt::TextAlignmentRole) {
        const Qt::Alignment h = c.align ? c.align : (number || c.decimals >= 0 ? Qt::AlignRight : Qt::AlignLeft);
        return QVariant::fromValue(h | Qt::AlignVCenter);
    }
    // Every other role is left to the look function with the line's position; without one the
    // grid's default applies.
    if (role != Qt::DisplayRole) return look_ ? look_(static_cast<size_t>(pos), role) : QVariant();
    // An empty or null value shows as an empty cell rather than a converted null.
    if (v.isNull()) return QString();
    if (c.decimals >= 0) return base::formatFixed(v.toDouble(), c.decimals);
    return shownText(v);
}

QVariant LinesModel::headerData(int section, Qt::Orientation o, int role) const {
    if (o == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < static_cast<int>(columns_.size()))
        return columns_[static_cast<size_t>(section)].caption;
    return QAbstractTableModel::headerData(section, o, role);
}

// ---- DocumentEditor ------------------------------------------------------------------------

DocumentEditor::DocumentEditor(QWidget* parent, const QString& title)
    : Form(parent, title),
      deleteText_(u"Czy usunąć tę pozycję z bazy danych ?!"_s),
      deleteTitle_(u"UWAGA - USUWANIE !!!"_s),
      leaveText_(u"Czy na pewno zrezygnować z wprowadzania dokumentu ?! - wprowadzone pozycje nie zostaną zapisane !"_s),
      leaveTitle_(u"UWAGA !!!"_s) {
    // The header comes first in the body, above the grid; the grid gets stretch 1 so it takes the
    // spare height.
    header_ = new QWidget(this);
    header_->setObjectName(u"naglowek"_s);
    headerLayout_ = new QGridLayout(header_);
    headerLayout_->setContentsMargins(0, 0, 0, 0);
    body()->addWidget(header_);

    grid_ = new QTableView(this);
    grid_->setObjectName(u"pozycje"_s);
    model_ = new LinesModel(this);
    grid_->setModel(model_);
    setUpRecordGrid(grid_);
    // The filter turns Enter on the grid into F5 (see eventFilter).
    grid_->installEventFilter(this);
    body()->addWidget(grid_, 1);

    totals_ = new VatTotalsPanel(this);
    body()->addWidget(totals_);

    add_ = addKeyButton(u"F4 - Dodaj"_s, QKeySequence(Qt::Key_F4), [this] { addLine(); });
    change_ = addKeyButton(u"F5 - Zmień"_s, QKeySequence(Qt::Key_F5), [this] {
        if (const auto p = currentLine()) changeLine(*p);
    });
    // mayDeleteLine runs before the question, so a line it refuses is never asked about;
    // deleteLine runs only after a yes.
    delete_ = addKeyButton(u"F9 - Usuń"_s, QKeySequence(Qt::Key_F9), [this] {
        const auto p = currentLine();
        if (!p || !mayDeleteLine(*p) || !question(this, deleteText_, deleteTitle_)) return;
        deleteLine(*p);
    });
    // The stretch separates the line keys from save and cancel.
    keyBar()->addStretch();
    save_ = addKeyButton(u"F6 - Zapisz"_s, QKeySequence(Qt::Key_F6), [this] {
        if (!save()) return;
        // Marks the editor as leaving, so a reject() that follows skips the leave question.
        leaving_ = true;
        accept();
    });
    cancel_ = addKeyButton(u"F7 - Anuluj"_s, QKeySequence(Qt::Key_F7), [this] { reject(); });

    // A double click goes through the F5 button, so it obeys the same visible/enabled state as the
    // key.
    connect(grid_, &QTableView::doubleClicked, this, [this] {
        if (change_->isVisible() && change_->isEnabled()) change_->click();
    });
    connect(grid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] {
        updateLineButtons();
        Q_EMIT currentLineChanged();
    });
    // The grid has no lines yet, so F5 and F9 start disabled.
    updateLineButtons();
}

void DocumentEditor::setLineSource(std::function<size_t()> count, std::vector<LinesModel::Column> columns) {
    model_->setSource(std::move(count), std::move(columns));
    // Widths are applied after setSource because the grid has columns only from then on; width 0
    // keeps the grid's own sizing.
    for (int i = 0; i < static_cast<int>(model_->columns().size()); ++i) {
        const int w = model_->columns()[static_cast<size_t>(i)].width;
        if (w > 0) grid_->setColumnWidth(i, w);
    }
    linesChanged();
}

void DocumentEditor::setLinePositionsOrder(std::function<bool(size_t, size_t)> less) {
    // The current line is read before the reorder; afterwards its row would map to another
    // position.
    const auto keep = currentLine();
    model_->setOrder(std::move(less));
    linesChanged(keep);
}

void DocumentEditor::setDeleteQuestion(const QString& text, const QString& title) {
    deleteText_ = text;
    deleteTitle_ = title;
}

void DocumentEditor::setLeaveQuestion(const QString& text, const QString& title) {
    leaveText_ = text;
    leaveTitle_ = title;
}

std::optional<size_t> DocumentEditor::currentLine() const {
    const QModelIndex i = grid_->currentIndex();
    const int pos = i.isValid() ? model_->positionOf(i.row()) : -1;
    if (pos < 0) return std::nullopt;
    return static_cast<size_t>(pos);
}

void DocumentEditor::setCurrentLine(size_t position) { selectRow(model_->rowOf(position)); }

int DocumentEditor::lineCount() const { return model_->rowCount(); }

void DocumentEditor::linesChanged(std::optional<size_t> current) {
    // The old row is taken before the reload as a fallback when the kept position is gone.
    const int oldRow = grid_->currentIndex().row();
    const std::optional<size_t> keep = current ? current : currentLine();
    {
        // Blocking the selection model keeps the reset from firing the row handler mid-reload;
        // selectRow below updates the buttons and emits once.
        const QSignalBlocker block(grid_->selectionModel());
        model_->reload();
    }
    int row = keep ? model_->rowOf(*keep) : -1;
    // Example: 5 lines with the cursor on row 4 (position 4); after deleting it rowOf(4) is -1, so
    // clamp(4, 0, 3) puts the cursor on row 3. Deleting position 1 instead finds the line that
    // moved into position 1.
    if (row < 0 && model_->rowCount() > 0) row = std::clamp(oldRow, 0, model_->rowCount() - 1);
    selectRow(row);
    refreshTotals();
}

void DocumentEditor::refreshTotals() { totals_->setTotals(documentTotals(), vatRateSet()); }

void DocumentEditor::selectRow(int row) {
    // A row out of range, including -1, clears both the selection and the current index.
    if (row >= 0 && row < model_->rowCount()) {
        grid_->setCurrentIndex(model_->index(row, 0));
        grid_->selectRow(row);
        grid_->scrollTo(model_->index(row, 0));
    } else {
        grid_->clearSelection();
        grid_->setCurrentIndex(QModelIndex());
    }
    updateLineButtons();
    Q_EMIT currentLineChanged();
}

void DocumentEditor::updateLineButtons() {
    const bool any = currentLine().has_value();
    change_->setEnabled(any);
    delete_->setEnabled(any);
}

void DocumentEditor::reject() {
    // The question is skipped when already leaving, when nothing would be lost, or when the leave
    // text is empty; answering no keeps the editor open.
    if (!leaving_ && hasUnsavedWork() && !leaveText_.isEmpty() && !question(this, leaveText_, leaveTitle_)) return;
    // Set before closing so any later reject does not ask again.
    leaving_ = true;
    Form::reject();
}

bool DocumentEditor::eventFilter(QObject* watched, QEvent* e) {
    if (watched == grid_ && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        // Enter is consumed even while F5 is disabled, so the grid never handles it itself.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (change_->isVisible() && change_->isEnabled()) change_->click();
            return true;
        }
    }
    return Form::eventFilter(watched, e);
}

}  // namespace ui
