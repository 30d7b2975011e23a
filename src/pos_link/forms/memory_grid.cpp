/*
 * Shows rows of strings in a QTableWidget whose cells cannot be edited: the constructor fixes the
 * captions, widths and alignment of the columns, setRows replaces every cell and selects a row,
 * and current gives the row a window should act on.
 */
#include "pos_link/forms/memory_grid.h"

#include "ui/list_form.h"

#include <QHeaderView>

namespace pos_link {

MemoryGrid::MemoryGrid(QWidget* parent, const std::vector<GridColumn>& columns)
    : QTableWidget(parent), columns_(columns) {
    ui::setUpRecordGrid(this);
    setColumnCount(int(columns.size()));
    QStringList headers;
    for (const GridColumn& c : columns) headers << c.caption;
    setHorizontalHeaderLabels(headers);
    for (int i = 0; i < int(columns.size()); ++i)
        if (columns[size_t(i)].width > 0) setColumnWidth(i, columns[size_t(i)].width);
}

void MemoryGrid::setRows(const std::vector<QStringList>& rows, int keep) {
    setRowCount(int(rows.size()));
    for (int r = 0; r < int(rows.size()); ++r)
        for (int c = 0; c < int(columns_.size()); ++c) {
            // value(c) gives an empty cell for a short row, and cells beyond the column count are
            // ignored.
            auto* item = new QTableWidgetItem(rows[size_t(r)].value(c));
            item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
            if (columns_[size_t(c)].right) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            setItem(r, c, item);
        }
    // keep is clamped to the rows: 5 rows with keep 9 select row 4, and no rows select nothing.
    if (!rows.empty()) selectRow(std::clamp(keep, 0, int(rows.size()) - 1));
}

int MemoryGrid::current() const {
    if (rowCount() == 0) return -1;
    const int r = currentRow();
    // With rows but no current row, row 0 is reported.
    return r < 0 ? 0 : r;
}

}  // namespace pos_link
