#pragma once
// The base of every document editor (delivery notes, invoices, purchases, releases, protocols,
// stock-takings, production orders, payments): a header area for the document's fields, a grid
// of the lines the document holds in memory, declared as a table of columns, the totals by VAT
// bucket, and the keys
//   F4 "F4 - Dodaj"   add a line             F6 "F6 - Zapisz"  save (the editor closes when save() says so)
//   F5 "F5 - Zmień"   change the current line (also Enter and a double click on the grid)
//   F9 "F9 - Usuń"    delete the current line after the document's question
//   F7 "F7 - Anuluj"  and Esc leave without saving (asking first while the document holds lines)
// Each key acts only while its button is visible and enabled (F5 and F9 need a line).
//
// A concrete editor keeps its lines in a std::vector of its own line type, declares the columns
// once with setLines(), and after every change of the lines calls linesChanged(), which shows the
// lines again, keeps or moves the cursor and asks documentTotals() for the totals panel:
//
//     setLines(entry_.note().lines, {
//         {u"Kod"_s, 80, -1, [](const NoteLine& l) { return QVariant(l.tskrot); }},
//         {u"WYDANO"_s, 80, 2, [](const NoteLine& l) { return QVariant(l.ilosc); }},
//     });
//     setLineOrder<NoteLine>([](const NoteLine& a, const NoteLine& b) { return a.tskrot < b.tskrot; });
//
// The grid addresses lines by their position in the vector (currentLine()), whatever order it
// shows them in.
#include "base/vat.h"
#include "ui/form.h"

#include <QAbstractTableModel>
#include <functional>
#include <optional>
#include <vector>

class QGridLayout;
class QTableView;

namespace ui {

class VatTotalsPanel;

// A column of the line grid for lines of type Line.
template <class Line>
struct LineColumn {
    QString caption;
    int width = 0;      // pixels; 0 lets the grid size it
    int decimals = -1;  // numbers written with this many fixed decimals; -1 as they come
    std::function<QVariant(const Line&)> value;
    // Numbers and fixed decimals are right-aligned, texts left; a text column of figures (a
    // price written with its own decimals) says Qt::AlignRight.
    Qt::Alignment align = {};
};

// The model of the line grid: the lines of a vector through the declared columns, in the order
// the editor asks for.
class LinesModel : public QAbstractTableModel {
    Q_OBJECT
public:
    struct Column {
        QString caption;
        int width = 0;
        int decimals = -1;
        std::function<QVariant(size_t position)> value;
        Qt::Alignment align = {};
    };
    explicit LinesModel(QObject* parent = nullptr);

    void setSource(std::function<size_t()> count, std::vector<Column> columns);
    // The order of the shown lines (positions a, b); nullptr keeps the vector's order.
    void setOrder(std::function<bool(size_t a, size_t b)> less);
    // Reads the lines again (after any change of the vector).
    void reload();
    // The look of a line beyond its text (Qt::ForegroundRole for a line drawn in red...), asked
    // with the line's vector position for every role but display and alignment; an invalid
    // QVariant keeps the grid's default. nullptr: every line looks the same.
    void setLook(std::function<QVariant(size_t position, int role)> look) { look_ = std::move(look); }

    const std::vector<Column>& columns() const { return columns_; }
    // The vector position of a shown row; -1 for none. The shown row of a position; -1 for none.
    int positionOf(int row) const;
    int rowOf(size_t position) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation o, int role = Qt::DisplayRole) const override;

private:
    std::function<size_t()> count_;
    std::vector<Column> columns_;
    std::function<bool(size_t, size_t)> less_;
    std::function<QVariant(size_t, int)> look_;
    std::vector<size_t> shown_;
};

class DocumentEditor : public Form {
    Q_OBJECT
public:
    explicit DocumentEditor(QWidget* parent = nullptr, const QString& title = {});

    // The area above the lines where the editor lays out its header fields.
    QWidget* headerArea() const { return header_; }
    QGridLayout* headerLayout() const { return headerLayout_; }
    QTableView* linesGrid() const { return grid_; }
    const LinesModel& lines() const { return *model_; }
    VatTotalsPanel* totalsPanel() const { return totals_; }

    QPushButton* addButton() const { return add_; }
    QPushButton* changeButton() const { return change_; }
    QPushButton* deleteButton() const { return delete_; }
    QPushButton* saveButton() const { return save_; }
    QPushButton* cancelButton() const { return cancel_; }

    // The vector position of the line under the cursor; nullopt when the grid shows no line.
    std::optional<size_t> currentLine() const;
    void setCurrentLine(size_t position);
    int lineCount() const;

    // Declares the lines and their columns (see above). The vector must outlive the editor.
    template <class Line>
    void setLines(const std::vector<Line>& lines, std::vector<LineColumn<Line>> columns) {
        const std::vector<Line>* v = &lines;
        std::vector<LinesModel::Column> erased;
        erased.reserve(columns.size());
        for (LineColumn<Line>& c : columns)
            erased.push_back({c.caption, c.width, c.decimals,
                              [v, f = std::move(c.value)](size_t i) { return f((*v)[i]); }, c.align});
        lines_ = v;
        setLineSource([v] { return v->size(); }, std::move(erased));
    }
    // The order the lines are shown in; nullptr shows them in the vector's order.
    template <class Line>
    void setLineOrder(std::function<bool(const Line&, const Line&)> less) {
        const auto* v = static_cast<const std::vector<Line>*>(lines_);
        if (!less || !v) {
            setLinePositionsOrder(nullptr);
            return;
        }
        setLinePositionsOrder([v, less = std::move(less)](size_t a, size_t b) { return less((*v)[a], (*v)[b]); });
    }

    // The look of a line (see LinesModel::setLook): a line drawn in red...
    template <class Line>
    void setLineLook(std::function<QVariant(const Line&, int role)> look) {
        const auto* v = static_cast<const std::vector<Line>*>(lines_);
        if (!look || !v) {
            model_->setLook(nullptr);
            return;
        }
        model_->setLook([v, look = std::move(look)](size_t i, int role) { return look((*v)[i], role); });
    }

    // The question F9 asks before deleting a line (text and upper-case title).
    void setDeleteQuestion(const QString& text, const QString& title);
    // The question F7 and Esc ask while the document holds lines; an empty text leaves at once.
    void setLeaveQuestion(const QString& text, const QString& title);

    // After the lines changed: shows them again, puts the cursor on `current` (or keeps it on its
    // line, or on the nearest row), refreshes the totals and the buttons.
    void linesChanged(std::optional<size_t> current = std::nullopt);
    // The totals panel again (after a header change that alters them, e.g. the discount).
    void refreshTotals();

Q_SIGNALS:
    void currentLineChanged();

protected:
    // F4, F5, F9 (after the question was answered OK): change the lines and call linesChanged().
    virtual void addLine() {}
    virtual void changeLine(size_t /*position*/) {}
    virtual void deleteLine(size_t /*position*/) {}
    // F9 before its question: false (after showing its own message) keeps the line unasked.
    virtual bool mayDeleteLine(size_t /*position*/) { return true; }
    // F6: checks and saves; shows its own messages and returns false to keep the editor open.
    virtual bool save() = 0;
    // The totals shown by the panel and the rate set (`vvat`) its labels follow.
    virtual base::VatTotals documentTotals() const = 0;
    virtual int vatRateSet() const { return 0; }
    // Whether leaving would lose something (asks the leave question first); default: any lines.
    virtual bool hasUnsavedWork() const { return lineCount() > 0; }

    void reject() override;
    void updateLineButtons();

private:
    void setLineSource(std::function<size_t()> count, std::vector<LinesModel::Column> columns);
    void setLinePositionsOrder(std::function<bool(size_t, size_t)> less);
    void selectRow(int row);
    bool eventFilter(QObject* watched, QEvent* e) override;

    const void* lines_ = nullptr;
    QWidget* header_ = nullptr;
    QGridLayout* headerLayout_ = nullptr;
    QTableView* grid_ = nullptr;
    LinesModel* model_ = nullptr;
    VatTotalsPanel* totals_ = nullptr;
    QPushButton* add_ = nullptr;
    QPushButton* change_ = nullptr;
    QPushButton* delete_ = nullptr;
    QPushButton* save_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QString deleteText_, deleteTitle_;
    QString leaveText_, leaveTitle_;
    bool leaving_ = false;
};

}  // namespace ui
