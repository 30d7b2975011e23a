// The document-editor base driven with keys on a small editor of its own: the grid shows the lines
// in the declared order but hands the editor the position of the line in its vector; Enter and a
// double click change like F5; F5 and F9 need a line; F9 and leaving ask first; F6 closes only
// when the editor saved; the totals panel follows the lines.
#include "ui/document_editor.h"
#include "ui/messages.h"
#include "ui/vat_totals_panel.h"

#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// A test line: a code the grid sorts on and a net value the totals add up.
struct Line {
    QString kod;
    double netto = 0;
};

class Editor : public ui::DocumentEditor {
public:
    Editor() : ui::DocumentEditor(nullptr, u"Próba"_s) {
        setLines<Line>(lines_, {{u"Kod"_s, 80, -1, [](const Line& l) { return QVariant(l.kod); }},
                                {u"Netto"_s, 80, 2, [](const Line& l) { return QVariant(l.netto); }}});
        // The grid lists the lines by kod, ascending, whatever their order in lines_.
        setLineOrder<Line>([](const Line& a, const Line& b) { return a.kod < b.kod; });
        // The F9 test sees "UWAGA - USUWANIE DANYCH !!!|Usunąć ?", so the second argument arrives
        // as the box's title.
        setDeleteQuestion(u"Usunąć ?"_s, u"UWAGA - USUWANIE DANYCH !!!"_s);
    }
    // Reports the new line's position in the vector; the first test shows that the cursor then
    // follows that line.
    void put(const QString& kod, double netto) {
        lines_.push_back({kod, netto});
        linesChanged(lines_.size() - 1);
    }
    // Reads column 0 of a grid row, so the index is a row in display order, not a position in
    // lines_.
    QString shown(int row) const { return lines().data(lines().index(row, 0)).toString(); }

    // Public, so the tests can read and change them directly.
    std::vector<Line> lines_;
    std::vector<size_t> changed;
    int added = 0;
    bool saveOk = false;
    int saves = 0;

protected:
    // Only counts the calls; no line is added.
    void addLine() override { ++added; }
    // Records the vector position that the base hands over.
    void changeLine(size_t p) override { changed.push_back(p); }
    // Erases by vector position, then reports the change with no position to select.
    void deleteLine(size_t p) override {
        lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(p));
        linesChanged();
    }
    // Counts the calls and returns saveOk, so the test decides whether F6 may close the window.
    bool save() override {
        ++saves;
        return saveOk;
    }
    // Every net value goes to the 22 % bucket. For 10 and 2.5 that is net 12.5, VAT 2.75 and value
    // 15.25, the figures TheTotalsFollowTheLines expects.
    base::VatTotals documentTotals() const override {
        base::VatTotals t;
        for (const Line& l : lines_) t.netto += l.netto;
        t.nt22 = t.netto;
        t.vat22 = t.netto * 0.22;
        t.wartosc = t.netto + t.vat22;
        return t;
    }
};

class DocumentEditorTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Every question or warning is recorded as "title|text" and answered with `answer`, which
        // the tests flip between steps.
        ui::setMessageHandler([this](ui::MessageKind, const QString& title, const QString& text) {
            asked << title + u"|"_s + text;
            return answer;
        });
        editor = new Editor;
        // Closing the window deletes the editor, which clears the QPointer; the leaving test waits
        // for exactly that.
        editor->setAttribute(Qt::WA_DeleteOnClose);
        editor->resize(800, 600);
        editor->show();
        // The editor is made the active window so that key clicks reach it.
        QApplication::setActiveWindow(editor);
        (void)QTest::qWaitForWindowExposed(editor);
    }
    void TearDown() override {
        // Deleting through data() is a no-op when the editor has already closed itself, since the
        // QPointer is then null.
        delete editor.data();
        ui::setMessageHandler({});
    }
    QStringList asked;
    bool answer = true;
    QPointer<Editor> editor;
};

// lines_ holds C, A, B at positions 0, 1, 2 while the grid shows A, B, C. The last line put, "B"
// at position 2, sits in row 1.
TEST_F(DocumentEditorTest, TheGridShowsTheDeclaredOrderButAddressesLinesByTheirPosition) {
    editor->put(u"C"_s, 3);
    editor->put(u"A"_s, 1);
    editor->put(u"B"_s, 2);
    EXPECT_EQ(editor->shown(0), u"A"_s);
    EXPECT_EQ(editor->shown(1), u"B"_s);
    EXPECT_EQ(editor->shown(2), u"C"_s);
    // The cursor stays on the line just added, wherever the order puts it.
    EXPECT_EQ(editor->currentLine(), std::optional<size_t>(2));
    EXPECT_EQ(editor->linesGrid()->currentIndex().row(), 1);

    // Up moves from row 1 to row 0, which is "A" at position 1.
    QTest::keyClick(editor->linesGrid(), Qt::Key_Up);
    EXPECT_EQ(editor->currentLine(), std::optional<size_t>(1));  // "A"
    // F5 on the window and Return on the grid each call changeLine(1). The click and double click
    // on row 2 reach "C", which is at position 0.
    QTest::keyClick(editor, Qt::Key_F5);
    QTest::keyClick(editor->linesGrid(), Qt::Key_Return);
    const QRect cell = editor->linesGrid()->visualRect(editor->lines().index(2, 0));
    QTest::mouseClick(editor->linesGrid()->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(editor->linesGrid()->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(editor->changed, (std::vector<size_t>{1, 1, 0}));  // F5, Enter on "A"; double click on "C"
    // The net value of "C" is shown as "3.00".
    EXPECT_EQ(editor->lines().data(editor->lines().index(2, 1)).toString(), u"3.00"_s);
}

TEST_F(DocumentEditorTest, F9AsksAndTheCursorMovesToTheNearestLine) {
    editor->put(u"A"_s, 1);
    editor->put(u"B"_s, 2);
    editor->put(u"C"_s, 3);
    editor->setCurrentLine(1);  // "B"
    // The question is refused first: it must be asked and nothing may be deleted.
    answer = false;
    QTest::keyClick(editor, Qt::Key_F9);
    EXPECT_EQ(asked, QStringList{u"UWAGA - USUWANIE DANYCH !!!|Usunąć ?"_s});
    EXPECT_EQ(editor->lines_.size(), 3u);
    answer = true;
    // Deleting "B" at position 1 leaves A and C. The cursor lands on "C", which is now at position
    // 1.
    QTest::keyClick(editor, Qt::Key_F9);
    ASSERT_EQ(editor->lines_.size(), 2u);
    EXPECT_EQ(editor->shown(editor->linesGrid()->currentIndex().row()), u"C"_s);
    EXPECT_EQ(editor->currentLine(), std::optional<size_t>(1));
}

TEST_F(DocumentEditorTest, LineKeysNeedALineAndAVisibleEnabledButton) {
    // With no lines, F5 and F9 change nothing and ask nothing.
    QTest::keyClick(editor, Qt::Key_F5);
    QTest::keyClick(editor, Qt::Key_F9);
    EXPECT_TRUE(editor->changed.empty());
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_FALSE(editor->changeButton()->isEnabled());
    QTest::keyClick(editor, Qt::Key_F4);
    EXPECT_EQ(editor->added, 1);
    // Once the add button is hidden, F4 no longer adds a line.
    editor->addButton()->hide();
    QTest::keyClick(editor, Qt::Key_F4);
    EXPECT_EQ(editor->added, 1);
    editor->put(u"A"_s, 1);
    EXPECT_TRUE(editor->changeButton()->isEnabled());
    EXPECT_TRUE(editor->deleteButton()->isEnabled());
}

TEST_F(DocumentEditorTest, TheTotalsFollowTheLines) {
    editor->put(u"A"_s, 10);
    editor->put(u"B"_s, 2.5);
    const ui::VatTotalsPanel* p = editor->totalsPanel();
    // Row 0 in the kBuckets column holds net 12.50, row 1 in column 3 holds VAT 2.75, row 2 holds
    // the total 15.25, and bucket 3 is captioned "22 %".
    EXPECT_EQ(p->cell(0, ui::VatTotalsPanel::kBuckets), u"12.50"_s);
    EXPECT_EQ(p->cell(1, 3), u"2.75"_s);
    EXPECT_EQ(p->cell(2, ui::VatTotalsPanel::kBuckets), u"15.25"_s);
    EXPECT_EQ(p->bucketCaption(3), u"22 %"_s);
    // Deleting "A" at position 0, with net 10, leaves 2.50.
    editor->setCurrentLine(0);
    QTest::keyClick(editor, Qt::Key_F9);
    EXPECT_EQ(p->cell(0, ui::VatTotalsPanel::kBuckets), u"2.50"_s);
}

TEST_F(DocumentEditorTest, LeavingAsksWhileTheDocumentHoldsLinesAndF6ClosesOnlyWhenSaved) {
    // Without lines Esc leaves at once.
    QTest::keyClick(editor, Qt::Key_Escape);
    // Waits for the QPointer to clear, that is, for the closed editor to be deleted.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !editor; }, 2000));
    EXPECT_TRUE(asked.isEmpty());

    // A new editor and handler are set up; asked is still empty from the first part.
    SetUp();
    editor->put(u"A"_s, 1);
    answer = false;
    // With lines present, Esc and F7 each ask, and the refused answer keeps the window open.
    QTest::keyClick(editor, Qt::Key_Escape);
    QTest::keyClick(editor, Qt::Key_F7);
    ASSERT_EQ(asked.size(), 2);
    EXPECT_TRUE(asked.at(0).startsWith(u"UWAGA !!!|Czy na pewno zrezygnować"_s));
    EXPECT_TRUE(editor->isVisible());

    // With saveOk false, save runs once, the window stays and no question is asked.
    QTest::keyClick(editor, Qt::Key_F6);
    EXPECT_EQ(editor->saves, 1);
    EXPECT_TRUE(editor->isVisible());
    editor->saveOk = true;
    QTest::keyClick(editor, Qt::Key_F6);
    // Once the save succeeds the window closes, and asked still holds only the two earlier
    // questions.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !editor; }, 2000));
    EXPECT_EQ(asked.size(), 2);  // a saved document leaves without the question
}

}  // namespace
