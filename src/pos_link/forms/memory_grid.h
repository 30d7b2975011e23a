#pragma once
// A record grid over rows held in memory: the point-of-sale and production-line databases are
// read into lists (every query read to its end), and their windows show those lists.
#include <QStringList>
#include <QTableWidget>
#include <vector>

namespace pos_link {

struct GridColumn {
    QString caption;
    int width = 0;
    bool right = false;  // numbers, aligned right
};

class MemoryGrid : public QTableWidget {
    Q_OBJECT
public:
    MemoryGrid(QWidget* parent, const std::vector<GridColumn>& columns);
    // Replaces the rows, keeping the cursor on row `keep` (clamped) when given.
    void setRows(const std::vector<QStringList>& rows, int keep = 0);
    int current() const;  // -1 without rows

private:
    std::vector<GridColumn> columns_;
};

}  // namespace pos_link
