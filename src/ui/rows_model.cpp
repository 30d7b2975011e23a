/*
 * Keeps every row of a query as one flat vector of values and maps grid rows to it through shown_,
 * the ascending list of loaded rows that pass the filter. Columns are matched to query fields by
 * name once per load or column change, so data() only indexes. Each change to rows or columns is
 * wrapped in a model reset, so views re-read everything.
 */
#include "ui/rows_model.h"

#include "base/helpers.h"
#include "ui/grid_formats.h"

#include <QSqlField>
#include <QSqlQuery>

namespace ui {

RowsModel::RowsModel(QObject* parent) : QAbstractTableModel(parent) {}

// Values are stored row-major: with 3 fields, loaded row 2, field 1 sits at 2*3+1 = 7. rowsLoaded
// is emitted inside the reset, after the columns are resolved and before the filter runs, so a
// filter rebuilt in its slot applies to the new rows.
void RowsModel::load(QSqlQuery& q) {
    beginResetModel();
    fields_ = q.record();
    const int n = fields_.count();
    values_.clear();
    loaded_ = 0;
    while (q.next()) {
        for (int i = 0; i < n; ++i) values_.push_back(q.value(i));
        ++loaded_;
    }
    resolveColumns();
    Q_EMIT rowsLoaded();
    filterRows();
    endResetModel();
}

void RowsModel::clear() {
    beginResetModel();
    fields_ = QSqlRecord();
    values_.clear();
    loaded_ = 0;
    shown_.clear();
    // With no fields, every column resolves to -1 and shows empty.
    resolveColumns();
    endResetModel();
}

void RowsModel::setColumns(std::vector<ListColumn> columns) {
    beginResetModel();
    columns_ = std::move(columns);
    // Columns are resolved against the current fields, so they may be set before or after a load.
    resolveColumns();
    endResetModel();
}

void RowsModel::setFilter(std::function<bool(int)> accepts) {
    accepts_ = std::move(accepts);
    applyFilter();
}

void RowsModel::applyFilter() {
    beginResetModel();
    filterRows();
    endResetModel();
}

void RowsModel::setRowLook(std::function<QVariant(int, int)> look) {
    beginResetModel();
    look_ = std::move(look);
    endResetModel();
}

void RowsModel::filterRows() {
    shown_.clear();
    shown_.reserve(loaded_);
    // Rows are added in increasing order, which the binary search in rowOf depends on.
    for (int i = 0; i < static_cast<int>(loaded_); ++i)
        if (!accepts_ || accepts_(i)) shown_.push_back(i);
}

void RowsModel::resolveColumns() {
    columnField_.clear();
    for (const ListColumn& c : columns_) columnField_.push_back(fieldIndex(c.field));
}

int RowsModel::fieldIndex(const QString& field) const {
    for (int i = 0; i < fields_.count(); ++i)
        if (fields_.fieldName(i).compare(field, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

QVariant RowsModel::loadedValue(int loadedRow, int fieldIndex) const {
    const int n = fields_.count();
    // A row or field out of range gives an invalid QVariant, and this includes -1 from fieldIndex
    // or loadedRow.
    if (loadedRow < 0 || loadedRow >= static_cast<int>(loaded_) || fieldIndex < 0 || fieldIndex >= n) return {};
    return values_[static_cast<size_t>(loadedRow) * static_cast<size_t>(n) + static_cast<size_t>(fieldIndex)];
}

int RowsModel::loadedRow(int row) const {
    return row >= 0 && row < static_cast<int>(shown_.size()) ? shown_[static_cast<size_t>(row)] : -1;
}

QSqlRecord RowsModel::record(int row) const {
    const int lr = loadedRow(row);
    if (lr < 0) return {};
    // Copying fields_ keeps the query's field names and types, and only the values are filled in.
    QSqlRecord r = fields_;
    for (int i = 0; i < r.count(); ++i) r.setValue(i, loadedValue(lr, i));
    return r;
}

QVariant RowsModel::value(int row, const QString& field) const { return loadedValue(loadedRow(row), fieldIndex(field)); }

int RowsModel::rowOf(int loadedRow) const {
    // For example, with shown_ {0, 2, 5}, rowOf(5) is 2 and rowOf(3) is -1.
    const auto it = std::lower_bound(shown_.begin(), shown_.end(), loadedRow);
    return it != shown_.end() && *it == loadedRow ? static_cast<int>(it - shown_.begin()) : -1;
}

int RowsModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(shown_.size());
}

int RowsModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

QVariant RowsModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.column() >= static_cast<int>(columns_.size())) return {};
    const size_t c = static_cast<size_t>(index.column());
    const QVariant v = loadedValue(loadedRow(index.row()), columnField_[c]);
    const bool number = v.metaType().id() == QMetaType::Double || v.metaType().id() == QMetaType::Int ||
                        v.metaType().id() == QMetaType::LongLong;
    // Double, Int and LongLong values and fixed-decimal columns align right, everything else left.
    // This is answered before the look callback, so the callback never decides alignment.
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(number || columns_[c].decimals >= 0 ? Qt::AlignRight | Qt::AlignVCenter
                                                                         : Qt::AlignLeft | Qt::AlignVCenter);
    if (role != Qt::DisplayRole) return look_ ? look_(loadedRow(index.row()), role) : QVariant();
    if (v.isNull()) return QString();
    if (columns_[c].decimals >= 0) return base::formatFixed(v.toDouble(), columns_[c].decimals);
    return shownText(v);
}

QVariant RowsModel::headerData(int section, Qt::Orientation o, int role) const {
    if (o == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < static_cast<int>(columns_.size()))
        return columns_[static_cast<size_t>(section)].caption;
    return QAbstractTableModel::headerData(section, o, role);
}

}  // namespace ui
