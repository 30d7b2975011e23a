#pragma once
// The base of every list: a grid over a query that the domain supplies, declared as a table of
// columns, with the keys F4 add, F5 change (or a double click), F9 delete (after the question),
// F10/Enter choose (chooser mode only) and Esc back. A chooser hands the chosen record to its caller.
#include "ui/form.h"

#include <QSqlRecord>
#include <QVariantMap>
#include <vector>

class QSqlQueryModel;
class QTableView;
class QLineEdit;

namespace ui {

struct ListColumn {
    QString field;    // column of the query
    QString caption;  // header text
    int width = 0;    // pixels; 0 lets the grid size it
};

class ListForm : public Form {
    Q_OBJECT
public:
    explicit ListForm(QWidget* parent = nullptr, const QString& title = {});
    ~ListForm() override;

    // The query of the grid (with named parameters) and its columns. Re-run by refresh().
    void setQuery(const QString& sql, const QVariantMap& params, std::vector<ListColumn> columns);
    void setParams(const QVariantMap& params);
    void refresh();

    bool hasRows() const;
    int rowCount() const;
    QSqlRecord currentRecord() const;
    QVariant current(const QString& field) const;
    // Moves the cursor to the first row whose field equals value; false when none does.
    bool locate(const QString& field, const QVariant& value);
    QTableView* grid() const { return grid_; }

    // Chooser mode: F10 or Enter hands the current record to the callback and closes the list.
    void setChooser(std::function<void(const QSqlRecord&)> onChosen);
    bool isChooser() const { return static_cast<bool>(onChosen_); }

    QPushButton* addButton() const { return add_; }
    QPushButton* changeButton() const { return change_; }
    QPushButton* deleteButton() const { return delete_; }
    QPushButton* chooseButton() const { return choose_; }
    QPushButton* backButton() const { return back_; }

Q_SIGNALS:
    void currentChanged();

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
    void keyPressEvent(QKeyEvent* e) override;

private:
    void choose();
    void updateButtons();

    QTableView* grid_ = nullptr;
    QSqlQueryModel* model_ = nullptr;
    QString sql_;
    QVariantMap params_;
    std::vector<ListColumn> columns_;
    std::function<void(const QSqlRecord&)> onChosen_;
    int closeHook_ = 0;
    QPushButton* add_ = nullptr;
    QPushButton* change_ = nullptr;
    QPushButton* delete_ = nullptr;
    QPushButton* choose_ = nullptr;
    QPushButton* back_ = nullptr;
};

}  // namespace ui
