#pragma once
// The model of every list grid: the rows of a query read once into memory, shown through the
// declared columns, with an optional row filter that is re-evaluated in memory (no new query),
// so a list filters as the user types however many rows it holds.
#include <QAbstractTableModel>
#include <QSqlRecord>
#include <functional>
#include <vector>

class QSqlQuery;

namespace ui {

struct ListColumn {
    QString field;      // column of the query
    QString caption;    // header text
    int width = 0;      // pixels; 0 lets the grid size it
    int decimals = -1;  // numbers written with this many fixed decimals; -1 as they come
};

class RowsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit RowsModel(QObject* parent = nullptr);

    // Reads every row of an executed query, emits rowsLoaded() (a filter that depends on the rows
    // rebuilds itself there) and applies the filter.
    void load(QSqlQuery& q);
    void clear();
    void setColumns(std::vector<ListColumn> columns);
    const std::vector<ListColumn>& columns() const { return columns_; }

    // The filter gets a row's position in the loaded result; nullptr shows every row.
    void setFilter(std::function<bool(int loadedRow)> accepts);
    // Re-evaluates the filter over the loaded rows (after its inputs changed).
    void applyFilter();

    // The look of a row beyond its text (Qt::ForegroundRole for a row drawn in red...): asked
    // with the row's position in the loaded result for every role but display and alignment;
    // an invalid QVariant keeps the grid's default. nullptr: every row looks the same.
    void setRowLook(std::function<QVariant(int loadedRow, int role)> look);

    // The loaded result, before filtering.
    int loadedCount() const { return static_cast<int>(loaded_); }
    int fieldIndex(const QString& field) const;  // case-insensitive; -1 when absent
    QVariant loadedValue(int loadedRow, int fieldIndex) const;
    // A shown row: its loaded row, its whole record (every field of the query).
    int loadedRow(int row) const;
    QSqlRecord record(int row) const;
    QVariant value(int row, const QString& field) const;
    // The shown row of a loaded row; -1 when filtered out.
    int rowOf(int loadedRow) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation o, int role = Qt::DisplayRole) const override;

Q_SIGNALS:
    void rowsLoaded();

private:
    void resolveColumns();
    void filterRows();

    QSqlRecord fields_;               // the query's fields (names and types)
    std::vector<QVariant> values_;    // loaded rows, row-major
    size_t loaded_ = 0;
    std::vector<int> shown_;          // loaded rows that pass the filter, in order
    std::vector<ListColumn> columns_;
    std::vector<int> columnField_;    // field index of each declared column (-1 when absent)
    std::function<bool(int)> accepts_;
    std::function<QVariant(int, int)> look_;
};

}  // namespace ui
