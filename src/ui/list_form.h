#pragma once
// The base of every list: a grid over a query that the domain supplies, declared as a table of
// columns, with the keys F4 add, F5 change (or a double click), F9 delete (after the question),
// F10/Enter choose (chooser mode only) and Esc back.
//
// The rows are read once per refresh() into memory (ui::RowsModel); a list that filters as the
// user types sets a row filter and calls applyFilter() on each change, which re-evaluates the
// filter in memory without a new query.
//
// Choosers: every list that hands a record to a caller (products, contractors, lots...) works the
// same way. The caller opens the list with ui::openChooser(list, mode, onChosen): the mode is the
// caller's number (the list may show or hide things for it), the caller is blocked while the list
// is open, and F10, Enter or a double click hands chosenRecord() to onChosen. onChosen returns
// true to take it (the list closes) or false to refuse it after showing its own message (a
// duplicate on the document): the list stays open for another choice.
#include "ui/form.h"
#include "ui/rows_model.h"

#include <QSqlRecord>
#include <QVariantMap>
#include <functional>
#include <vector>

class QHBoxLayout;
class QLabel;
class QLineEdit;
class QTableView;

namespace ui {

using ChooserCallback = std::function<bool(const QSqlRecord&)>;

// The look of every record grid: whole rows selected one at a time, read-only, one text line per
// row of fixed height, no row numbers, the last column stretched.
void setUpRecordGrid(QTableView* grid);

class ListForm : public Form {
    Q_OBJECT
public:
    explicit ListForm(QWidget* parent = nullptr, const QString& title = {});
    ~ListForm() override;

    // The query of the grid (with named parameters) and its columns. Re-run by refresh().
    void setQuery(const QString& sql, const QVariantMap& params, std::vector<ListColumn> columns);
    void setParams(const QVariantMap& params);
    // Reads the rows again (after a change), keeping the cursor on the same record when it is
    // still there (the query's first column identifies a record).
    void refresh();

    // A filter over the loaded rows (the row's position in the loaded result); applyFilter()
    // re-evaluates it in memory, keeping the cursor on its record when it still passes.
    void setRowFilter(std::function<bool(int loadedRow)> accepts);
    void applyFilter();
    const RowsModel& rows() const { return *model_; }
    // The look of a row beyond its text (see RowsModel::setRowLook): inactive rows in red...
    void setRowLook(std::function<QVariant(int loadedRow, int role)> look) { model_->setRowLook(std::move(look)); }

    // The type-ahead search header: a caption and a search field in a row above the grid (below
    // what the list has put above the grid already); the row is returned for more controls (a
    // category box, a status). Keys typed into the grid go into the field, a click puts the
    // cursor there (see ui::installTypeAhead); onChanged runs on every change of its text and
    // normally re-filters the rows (applyFilter).
    QHBoxLayout* addSearchHeader(const QString& caption, std::function<void()> onChanged, int minWidth = 240);
    // The header's field and caption; nullptr for a list without one.
    QLineEdit* searchEdit() const { return search_; }
    QLabel* searchLabel() const { return searchLabel_; }

    bool hasRows() const;
    int rowCount() const;
    QSqlRecord currentRecord() const;
    QVariant current(const QString& field) const;
    // Moves the cursor to the first shown row whose field equals value; false when none does.
    bool locate(const QString& field, const QVariant& value);
    QTableView* grid() const { return grid_; }

    // Chooser mode (see above). Normally called through ui::openChooser.
    void setChooser(int mode, ChooserCallback onChosen);
    // A chooser that always takes the chosen record (no mode, nothing refused).
    void setChooser(std::function<void(const QSqlRecord&)> onChosen);
    bool isChooser() const { return static_cast<bool>(onChosen_); }
    int chooserMode() const { return mode_; }
    // Hands the current record to the caller as F10 and Enter do; false when nothing was taken.
    bool choose();

    QPushButton* addButton() const { return add_; }
    QPushButton* changeButton() const { return change_; }
    QPushButton* deleteButton() const { return delete_; }
    QPushButton* chooseButton() const { return choose_; }
    QPushButton* backButton() const { return back_; }

Q_SIGNALS:
    void currentChanged();
    // The rows were read again (before the filter is applied to them).
    void loaded();

protected:
    // Concrete lists override what they support; an unsupported action's button is hidden.
    virtual void onAdd() {}
    virtual void onChange() {}
    // Deletes the current row after the question has been answered OK.
    virtual void onDelete(const QSqlRecord&) {}
    // Which of F4, F5, F9 the list offers.
    void offerActions(bool add, bool change, bool del);
    // The question before a deletion; true to go on.
    virtual bool confirmDelete();
    // What a choice hands to the caller: the current row's record unless the list reads more.
    virtual QSqlRecord chosenRecord() const { return currentRecord(); }
    // Called when a chooser mode was set, for lists whose look depends on the mode.
    virtual void chooserChanged() {}
    void keyPressEvent(QKeyEvent* e) override;
    void updateButtons();

private:
    void selectRow(int row);

    QTableView* grid_ = nullptr;
    RowsModel* model_ = nullptr;
    QLineEdit* search_ = nullptr;
    QLabel* searchLabel_ = nullptr;
    QString sql_;
    QVariantMap params_;
    ChooserCallback onChosen_;
    int mode_ = 0;
    int closeHook_ = 0;
    QPushButton* add_ = nullptr;
    QPushButton* change_ = nullptr;
    QPushButton* delete_ = nullptr;
    QPushButton* choose_ = nullptr;
    QPushButton* back_ = nullptr;
};

// Opens a list as a chooser for a caller (its parent): sets the mode and the callback and shows
// it window-modally. Returns the list.
ListForm* openChooser(ListForm* list, int mode, ChooserCallback onChosen);

}  // namespace ui
