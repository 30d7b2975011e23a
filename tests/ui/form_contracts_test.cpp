// The contracts every form of the program keeps through the ui bases: a key acts only on a
// visible, enabled button of its key bar; Esc goes back only through a shown Esc button; a form
// opened over another blocks its opener until it closes; Enter, F10 and a double click hand the
// chosen record to the caller of a chooser (lent or not), which may refuse it; an editor's
// refusal puts the cursor on the field of the column it names; a list's search field works with
// the mouse as with the type-ahead of the grid.
#include "store/aliases.h"
#include "store/connection.h"
#include "support/fixture.h"
#include "support/widgets.h"
#include "ui/editor_form.h"
#include "ui/lent_forms.h"
#include "ui/list_form.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableView>
#include <QTest>

using namespace Qt::StringLiterals;
using test_support::activate;
using test_support::typeKeys;

namespace {

// ---- the key bar -------------------------------------------------------------------------------

TEST(KeyBar, AKeyClicksItsButtonOnlyWhileTheButtonIsShownAndEnabled) {
    // Each case sets the F4 button's visibility and enablement only after the form is shown;
    // clicks is what one F4 key press must count, so only the shown and enabled case expects 1 and
    // the three others expect 0.
    const struct {
        bool visible, enabled;
        int clicks;
    } cases[] = {{true, true, 1}, {false, true, 0}, {true, false, 0}, {false, false, 0}};
    for (const auto& c : cases) {
        ui::Form form(nullptr, u"Próba"_s);
        int clicked = 0;
        QPushButton* f4 = form.addKeyButton(u"F4 - Dodaj"_s, QKeySequence(Qt::Key_F4), [&] { ++clicked; });
        form.show();
        activate(&form);
        f4->setVisible(c.visible);
        f4->setEnabled(c.enabled);
        QTest::keyClick(&form, Qt::Key_F4);
        EXPECT_EQ(clicked, c.clicks) << "visible " << c.visible << ", enabled " << c.enabled;
        // The lookup by key sequence must return the very button addKeyButton handed back in all
        // four cases, hidden or disabled alike.
        EXPECT_EQ(form.keyButton(QKeySequence(Qt::Key_F4)), f4);
    }
}

TEST(KeyBar, AFormsOwnButtonStandsBeforeEscAndTakesItsKey) {
    ui::Form form(nullptr, u"Próba"_s);
    QPushButton* esc = form.addKeyButton(u"Esc - Powrót"_s, QKeySequence(Qt::Key_Escape), [&] { form.reject(); });
    int clicked = 0;
    QPushButton* own = form.addBarButton(u"F2 - Szukaj"_s, u"szukaj"_s, [&] { ++clicked; }, QKeySequence(Qt::Key_F2));
    form.show();
    activate(&form);
    EXPECT_EQ(own->objectName(), u"szukaj"_s);
    // The form's own button is added after Esc yet must stand directly before it in the key bar,
    // so its index plus one equals the index of Esc.
    EXPECT_EQ(form.keyBar()->indexOf(own) + 1, form.keyBar()->indexOf(esc));
    // With autoDefault off, taking the focus does not make the button the dialog's default, so
    // Enter does not click it.
    EXPECT_FALSE(own->autoDefault());
    QTest::keyClick(&form, Qt::Key_F2);
    // The key and a direct click run the same action, so the counter must reach 2.
    own->click();
    EXPECT_EQ(clicked, 2);
}

TEST(KeyBar, EscClosesThroughItsButtonAndNotWhenTheButtonIsHidden) {
    ui::Form form(nullptr, u"Próba"_s);
    QPushButton* esc = form.addKeyButton(u"Esc - Powrót"_s, QKeySequence(Qt::Key_Escape), [&] { form.reject(); });
    form.show();
    activate(&form);
    // While its button is hidden Esc must not close the form by any other route; the form stays
    // visible.
    esc->hide();
    QTest::keyClick(&form, Qt::Key_Escape);
    EXPECT_TRUE(form.isVisible());
    esc->show();
    QTest::keyClick(&form, Qt::Key_Escape);
    EXPECT_FALSE(form.isVisible());
    // The Rejected result shows the close went through the button's action, which calls reject.
    EXPECT_EQ(form.result(), QDialog::Rejected);
}

TEST(KeyBar, AFailedActionShowsTheErrorBoxAndLeavesTheFormOpen) {
    test_support::MessageBoxes boxes;
    ui::Form form(nullptr, u"Próba"_s);
    // The action throws store::DbError; the key bar must catch it rather than let it escape the
    // key press.
    form.addKeyButton(u"F4 - Dodaj"_s, QKeySequence(Qt::Key_F4), [] { throw store::DbError(u"dysk pełny"_s); });
    form.show();
    activate(&form);
    QTest::keyClick(&form, Qt::Key_F4);
    // boxes.shown holds one entry per box in the form title, a bar, then the text: here the fixed
    // heading and the error's message on the next line.
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown.first(), u"Błąd|UWAGA - nastąpił wyjątek (błąd) !!!\ndysk pełny"_s);
    EXPECT_TRUE(form.isVisible());
}

// ---- a form opened over another ------------------------------------------------------------------

TEST(OpenModal, TheOpenerTakesNoInputUntilTheFormOverItCloses) {
    ui::Form opener(nullptr, u"Lista"_s);
    int opened = 0;
    QPushButton* f4 = opener.addKeyButton(u"F4 - Dodaj"_s, QKeySequence(Qt::Key_F4), [&] { ++opened; });
    opener.show();
    activate(&opener);

    // A QPointer lets the test see the moment the child is deleted after it closes.
    QPointer<ui::Form> child = new ui::Form(&opener, u"Edycja"_s);
    child->addKeyButton(u"Esc - Powrót"_s, QKeySequence(Qt::Key_Escape), [c = child.data()] { c->reject(); });
    ui::openModal(child);
    activate(child);
    // openModal makes the child window-modal, so it blocks its opener's window, and it becomes the
    // active modal widget.
    EXPECT_EQ(child->windowModality(), Qt::WindowModal);
    EXPECT_EQ(QApplication::activeModalWidget(), child.data());
    // A click on the opener's button and its key, as the window system delivers them.
    const QPoint f4Centre = f4->mapTo(&opener, f4->rect().center());
    QTest::mouseClick(opener.windowHandle(), Qt::LeftButton, {}, f4Centre);
    QTest::keyClick(opener.windowHandle(), Qt::Key_F4);
    // Neither the click nor the key counts while the child is open over the opener.
    EXPECT_EQ(opened, 0);

    QTest::keyClick(child, Qt::Key_Escape);
    // Pending deferred deletes are run at once so the QPointer is null by the next check.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(child.isNull());  // deleted when it closes
    activate(&opener);
    QTest::mouseClick(opener.windowHandle(), Qt::LeftButton, {}, f4Centre);
    QTest::keyClick(opener.windowHandle(), Qt::Key_F4);
    // With the child gone the same click and key each count once: 0 + 1 + 1 = 2.
    EXPECT_EQ(opened, 2);
}

// ---- lists and choosers ------------------------------------------------------------------------

class ListContractTest : public test_support::StoreTest {
protected:
    // Three rows of (numer, nazwa); the first column identifies a record.
    static ui::ListForm* newList(QWidget* parent) {
        auto* list = new ui::ListForm(parent, u"Lista"_s);
        // The rows come from a literal SELECT, so no table is needed, and ORDER BY 1 fixes them as
        // 1 Chleb, 2 Bułka, 3 Chałka; each column entry gives the field, its heading and a width.
        list->setQuery(u"SELECT 1 AS numer, 'Chleb' AS nazwa UNION ALL SELECT 2, 'Bułka' UNION ALL "
                       u"SELECT 3, 'Chałka' ORDER BY 1"_s,
                       {}, {{u"numer"_s, u"Nr"_s, 40}, {u"nazwa"_s, u"Nazwa"_s, 0}});
        return list;
    }
    void SetUp() override {
        // A shown caller gives each list a visible parent to open over; deleting it in TearDown
        // also deletes any list still parented to it.
        caller_ = new QWidget;
        caller_->resize(300, 200);
        caller_->show();
    }
    void TearDown() override { delete caller_; }
    QWidget* caller_ = nullptr;
};

TEST_F(ListContractTest, TheChooserHandsTheChosenRecordBackByEnterF10OrADoubleClick) {
    enum class How { Enter, F10, DoubleClick };
    for (const How how : {How::Enter, How::F10, How::DoubleClick}) {
        QSqlRecord chosen;
        int mode = -1;
        QPointer<ui::ListForm> list = newList(caller_);
        ui::openChooser(list, 7, [&](const QSqlRecord& r) {
            chosen = r;
            // The mode is read from the list inside the callback, so it must still be the 7 passed
            // to openChooser when the choice is handed back.
            mode = list->chooserMode();
            return true;
        });
        activate(list);
        EXPECT_TRUE(list->chooseButton()->isVisible());
        // The grid starts on the first row; Down moves to the second, so every way must hand back
        // numer 2, Bułka.
        QTest::keyClick(list->grid(), Qt::Key_Down);
        switch (how) {
        case How::Enter: QTest::keyClick(list->grid(), Qt::Key_Return); break;
        case How::F10: QTest::keyClick(list->grid(), Qt::Key_F10); break;
        case How::DoubleClick: {
            const QRect cell = list->grid()->visualRect(list->grid()->currentIndex());
            // The window system sends a press and a release before the double click.
            QTest::mouseClick(list->grid()->viewport(), Qt::LeftButton, {}, cell.center());
            QTest::mouseDClick(list->grid()->viewport(), Qt::LeftButton, {}, cell.center());
            break;
        }
        }
        // After an accepted choice the chooser deletes itself; the wait ends when the QPointer
        // goes null, and the cast number names which way failed.
        ASSERT_TRUE(QTest::qWaitFor([&] { return list.isNull(); }, 2000)) << static_cast<int>(how);
        EXPECT_EQ(chosen.value(u"numer"_s).toInt(), 2) << static_cast<int>(how);
        EXPECT_EQ(chosen.value(u"nazwa"_s).toString(), u"Bułka"_s);
        EXPECT_EQ(mode, 7);
    }
}

TEST_F(ListContractTest, ARefusedChoiceKeepsTheChooserOpenForAnother) {
    QStringList offered;
    QPointer<ui::ListForm> list = newList(caller_);
    ui::openChooser(list, 1, [&](const QSqlRecord& r) {
        offered << r.value(u"nazwa"_s).toString();
        // Returning false refuses the record; the chooser must stay open for another choice.
        return r.value(u"numer"_s).toInt() != 1;  // the caller already has the first one
    });
    activate(list);
    // Enter on the first row offers Chleb, which is refused, so the list is still alive and
    // visible.
    QTest::keyClick(list->grid(), Qt::Key_Return);
    EXPECT_FALSE(list.isNull());
    EXPECT_TRUE(list->isVisible());
    QTest::keyClick(list->grid(), Qt::Key_End, Qt::ControlModifier);  // the last row
    QTest::keyClick(list->grid(), Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return list.isNull(); }, 2000));
    // Both offers are recorded in order: the refused Chleb, then the accepted Chałka from the last
    // row.
    EXPECT_EQ(offered, (QStringList{u"Chleb"_s, u"Chałka"_s}));
}

TEST_F(ListContractTest, AListReadsItsRowsAgainWhenActivatedAfterAnotherWorkstationsChange) {
    QPointer<ui::ListForm> list = new ui::ListForm(caller_, u"Lista"_s);
    list->setQuery(u"SELECT id_w, nazwa FROM tarn.uzytkownicy ORDER BY id_w"_s, {},
                   {{u"id_w"_s, u"Nr"_s, 40}, {u"nazwa"_s, u"Nazwa"_s, 0}});
    int reads = 0;
    // Connected after setQuery; the test expects no loaded signal after opening or after coming
    // back without a change, so reads counts only re-reads.
    QObject::connect(list, &ui::ListForm::loaded, [&] { ++reads; });
    ui::openModal(list);
    test_support::activate(list);
    EXPECT_EQ(list->rowCount(), 0);
    const QLabel* read = list->findChild<QLabel*>(u"odczytano"_s);
    ASSERT_TRUE(read);
    // The label named odczytano must carry text starting with "Odczyt: " once the list has read
    // its rows.
    EXPECT_TRUE(read->text().startsWith(u"Odczyt: "_s)) << read->text().toStdString();

    // Coming back without a change reads nothing.
    test_support::activate(caller_);
    test_support::activate(list);
    EXPECT_EQ(reads, 0);

    // Another workstation adds a row on its own connection to the company database.
    {
        // A second named SQLite connection to the same file stands for another workstation,
        // writing apart from the list's own connection.
        QSqlDatabase other = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"druga_stacja"_s);
        // databaseFileIn gives the file of the Tarn alias inside the fixture's company directory.
        other.setDatabaseName(store::databaseFileIn(store::Alias::Tarn, root_.companyDir()));
        ASSERT_TRUE(other.open());
        QSqlQuery q(other);
        ASSERT_TRUE(q.exec(u"INSERT INTO uzytkownicy (nazwa) VALUES ('ANNA')"_s)) << q.lastError().text().toStdString();
        other.close();
    }
    // The connection is removed only after the QSqlDatabase and QSqlQuery have gone out of scope,
    // since Qt warns when a connection still in use is removed.
    QSqlDatabase::removeDatabase(u"druga_stacja"_s);
    test_support::activate(caller_);
    // Leaving and coming back must now cause one re-read, so reads becomes 1 and the new row ANNA
    // is current.
    test_support::activate(list);
    EXPECT_TRUE(QTest::qWaitFor([&] { return list->rowCount() == 1; }, 1000));
    EXPECT_EQ(reads, 1);
    EXPECT_EQ(list->current(u"nazwa"_s).toString(), u"ANNA"_s);
}

TEST_F(ListContractTest, OutsideAChooserEnterAndF10ChooseNothing) {
    QPointer<ui::ListForm> list = newList(caller_);
    ui::openModal(list);
    activate(list);
    // Opened without openChooser, the choose button stays hidden.
    EXPECT_FALSE(list->chooseButton()->isVisible());
    QTest::keyClick(list->grid(), Qt::Key_Return);
    QTest::keyClick(list->grid(), Qt::Key_F10);
    // Neither key closed the list, and a direct choose() call returns false as well.
    EXPECT_FALSE(list->choose());
    EXPECT_TRUE(list->isVisible());
    // Esc still closes the list and it is deleted, so the QPointer goes null.
    QTest::keyClick(list->grid(), Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([&] { return list.isNull(); }, 2000));
}

TEST_F(ListContractTest, ALentChooserOpensByItsKeyAndHandsTheRecordBack) {
    const QString key = u"wybor/proba"_s;
    EXPECT_FALSE(ui::isLent(key));
    // Before anything is lent under the key, openLentChooser returns nullptr instead of opening a
    // list.
    EXPECT_EQ(ui::openLentChooser(key, caller_, 3, [](const QSqlRecord&) { return true; }), nullptr);

    QVariantMap got;
    // The lent opener gets a FormRequest carrying the caller, mode, callback and args; it records
    // args and builds the chooser itself.
    ui::lendForm(key, ui::FormOpener([&](const ui::FormRequest& r) {
                     got = r.args;
                     return ui::openChooser(newList(r.caller), r.mode, r.onChosen);
                 }));
    ASSERT_TRUE(ui::isLent(key));
    QSqlRecord chosen;
    QPointer<ui::ListForm> list = qobject_cast<ui::ListForm*>(ui::openLentChooser(
        key, caller_, 3,
        [&](const QSqlRecord& r) {
            chosen = r;
            return true;
        },
        {{u"kind"_s, u"S"_s}}));
    ASSERT_TRUE(list);
    EXPECT_EQ(got.value(u"kind"_s).toString(), u"S"_s);
    // The chooser is parented to the caller passed to openLentChooser and keeps mode 3.
    EXPECT_EQ(list->parentWidget(), caller_);
    EXPECT_EQ(list->chooserMode(), 3);
    activate(list);
    // Ctrl+End moves to the last row, so the record handed back is numer 3.
    QTest::keyClick(list->grid(), Qt::Key_End, Qt::ControlModifier);  // the last row
    QTest::keyClick(list->grid(), Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return list.isNull(); }, 2000));
    EXPECT_EQ(chosen.value(u"numer"_s).toInt(), 3);

    // Lending an empty FormOpener withdraws the key, so isLent turns false again.
    ui::lendForm(key, ui::FormOpener());  // withdrawn
    EXPECT_FALSE(ui::isLent(key));
}

TEST_F(ListContractTest, TheSearchFieldTakesTheMouseAfterTheFocusWasOnAButton) {
    auto* list = newList(caller_);
    // The callback runs applyFilter whenever the search header asks for it, here on each change of
    // the text.
    list->addSearchHeader(u"Szukaj wg nazwy:"_s, [list] { list->applyFilter(); });
    // A row stays when its loaded nazwa value in column 1 starts with the search text, ignoring
    // case.
    list->setRowFilter([list](int row) {
        return list->rows().loadedValue(row, 1).toString().startsWith(list->searchEdit()->text(), Qt::CaseInsensitive);
    });
    QPointer<ui::ListForm> guard = list;
    ui::openModal(list);
    activate(list);
    QLineEdit* search = list->searchEdit();
    ASSERT_TRUE(search);
    EXPECT_EQ(list->searchLabel()->buddy(), search);

    // Typed into the grid, the text goes into the search field.
    typeKeys(list->grid(), u"ch"_s);
    EXPECT_EQ(search->text(), u"ch"_s);
    // "ch" keeps Chleb and Chałka, 2 rows; the two Backspaces typed into the grid empty the search
    // field, bringing back all 3.
    EXPECT_EQ(list->rowCount(), 2);
    QTest::keyClick(list->grid(), Qt::Key_Backspace);
    QTest::keyClick(list->grid(), Qt::Key_Backspace);
    EXPECT_EQ(list->rowCount(), 3);

    // The focus on a button, then a click into the search field: typing and Backspace work there.
    list->backButton()->setFocus();
    QTest::mouseClick(search, Qt::LeftButton);
    EXPECT_TRUE(search->hasFocus());
    typeKeys(search, u"bu"_s);
    EXPECT_EQ(search->text(), u"bu"_s);
    // "bu" matches only Bułka, so one row is left.
    EXPECT_EQ(list->rowCount(), 1);
    QTest::keyClick(search, Qt::Key_Backspace);
    EXPECT_EQ(search->text(), u"b"_s);
    // Ctrl+A selects the field's text.
    QTest::keyClick(search, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(search->selectedText(), u"b"_s);
    // Down goes back to the grid.
    QTest::keyClick(search, Qt::Key_Down);
    EXPECT_TRUE(list->grid()->hasFocus());
    // The list was opened over the caller and never closed, so it is deleted here through the
    // guard.
    delete guard;
}

// ---- editors -------------------------------------------------------------------------------------

// An editor of a few columns of `towary` whose save refuses with a column.
class RefusingEditor : public ui::EditorForm {
public:
    explicit RefusingEditor(QWidget* parent) : ui::EditorForm(parent, u"Edycja"_s) {
        // Binding to the towary columns lets the fields take the catalogue's widths and number
        // kinds; the true flag on indeks gives a field that takes no focus, as the width test
        // checks.
        setColumnTable(store::Alias::Tarn, u"towary"_s);
        body()->addWidget(textField(u"nazwa"_s, u"Chleb"_s));
        body()->addWidget(numberField(u"cena_sp"_s, 2.5, 2));
        vat_ = new QComboBox(this);
        vat_->addItems({u"5"_s, u"8"_s});
        bindField(u"gr_pod"_s, vat_);
        body()->addWidget(vat_);
        body()->addWidget(textField(u"indeks"_s, u"20001"_s, true));
    }
    // column and title are what save passes to refuse; with refuseSave false, save succeeds and F6
    // closes the editor.
    QString column, title;
    bool refuseSave = true;

protected:
    bool save() override {
        if (!refuseSave) return true;
        // refuse shows the box, with the title "UWAGA !!!" when title is empty as the cases
        // expect, and moves the cursor to the field of column when there is one.
        refuse(u"Nie można zapisać !!!"_s, column, title);
        return false;
    }

private:
    QComboBox* vat_;
};

TEST_F(ListContractTest, AnEditorsRefusalPutsTheCursorOnTheFieldOfItsColumn) {
    const struct {
        const char* column;
        const char* title;
        const char* focused;  // objectName of the focused widget; "" for the field the cursor was in
        const char* box;
    } cases[] = {{"cena_sp", "", "cena_sp", "UWAGA !!!"},
                 {"NAZWA", "Błąd !!!", "nazwa", "Błąd !!!"},  // columns as the catalogue: case does not matter
                 {"gr_pod", "", "gr_pod", "UWAGA !!!"},
                 {"brak", "", "", "UWAGA !!!"},
                 {"", "", "", "UWAGA !!!"}};
    // A fresh MessageBoxes and editor per case keeps each case to exactly one box.
    for (const auto& c : cases) {
        test_support::MessageBoxes boxes;
        RefusingEditor ed(nullptr);
        // The combo box gets an object name so the focus check can name it; the line edits already
        // answer to their column names.
        ed.fieldOf(u"gr_pod"_s)->setObjectName(u"gr_pod"_s);
        ed.column = QString::fromUtf8(c.column);
        ed.title = QString::fromUtf8(c.title);
        ed.show();
        activate(&ed);
        ed.edit(u"nazwa"_s)->setFocus();
        // F6 runs save, which refuses, so a box appears and the editor stays open.
        QTest::keyClick(&ed, Qt::Key_F6);
        ASSERT_EQ(boxes.shown.size(), 1) << c.column;
        EXPECT_EQ(boxes.shown.first(), QString::fromUtf8(c.box) + u"|Nie można zapisać !!!"_s) << c.column;
        EXPECT_TRUE(ed.isVisible()) << c.column;
        const QString focused = QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
        // For a column with no field, "brak" or an empty name, the cursor stays in nazwa where it
        // was put.
        EXPECT_EQ(focused, QString::fromUtf8(*c.focused ? c.focused : "nazwa")) << c.column;
        // Only a line-edit field is checked for selected text; the combo box of gr_pod and a
        // column without a field are skipped.
        if (auto* e = qobject_cast<QLineEdit*>(ed.fieldOf(QString::fromUtf8(c.column)))) {
            EXPECT_EQ(e->selectedText(), e->text()) << c.column;  // typing replaces the refused value
        }
    }
}

TEST_F(ListContractTest, BoundFieldsKeepTheCatalogueWidthAndTheExactComputedValue) {
    RefusingEditor ed(nullptr);
    ed.refuseSave = false;
    ed.show();
    activate(&ed);
    QLineEdit* nazwa = ed.edit(u"nazwa"_s);
    QLineEdit* cena = ed.edit(u"cena_sp"_s);
    ASSERT_TRUE(nazwa && cena);
    EXPECT_GT(nazwa->maxLength(), 0);
    // A maxLength under 1000 shows the width came from the catalogue and not the line edit's own
    // large default.
    EXPECT_LT(nazwa->maxLength(), 1000);  // the column's width, not the line edit's default
    EXPECT_FALSE(ed.isNumberField(u"nazwa"_s));
    EXPECT_TRUE(ed.isNumberField(u"cena_sp"_s));
    // Only line-edit columns are listed, in the order they were added; gr_pod, bound to a combo
    // box, is not.
    EXPECT_EQ(ed.boundColumns(), (QStringList{u"nazwa"_s, u"cena_sp"_s, u"indeks"_s}));
    EXPECT_EQ(ed.edit(u"gr_pod"_s), nullptr);  // a bound combo box has no line edit
    EXPECT_EQ(ed.edit(u"indeks"_s)->focusPolicy(), Qt::NoFocus);

    // The number field shows 2.5 with its 2 decimals as "2.50".
    EXPECT_EQ(cena->text(), u"2.50"_s);
    ed.setComputed(u"cena_sp"_s, 1.26 / 1.23);
    // setComputed keeps the unrounded 1.26 / 1.23, about 1.0244, and number returns it exactly
    // until the field is retyped.
    EXPECT_DOUBLE_EQ(ed.number(u"cena_sp"_s), 1.26 / 1.23);  // kept exact while not retyped
    test_support::retype(cena, u"1,5"_s);
    // Retyped "1,5" reads as 1.5 with the comma taken as the decimal point.
    EXPECT_DOUBLE_EQ(ed.number(u"cena_sp"_s), 1.5);  // what the user typed, "," read as "."
    cena->setText(u"2"_s);
    // A text set by the program also replaces the computed value: "2" reads as 2.0.
    EXPECT_DOUBLE_EQ(ed.number(u"cena_sp"_s), 2.0);

    // With refuseSave false, F6 saves and the editor closes as Accepted.
    QTest::keyClick(&ed, Qt::Key_F6);
    EXPECT_FALSE(ed.isVisible());
    EXPECT_EQ(ed.result(), QDialog::Accepted);
}

TEST_F(ListContractTest, F7CancelsTheEditorWithoutSaving) {
    RefusingEditor ed(nullptr);
    ed.show();
    activate(&ed);
    // F7 closes the editor as Rejected even though its save would refuse.
    QTest::keyClick(&ed, Qt::Key_F7);
    EXPECT_FALSE(ed.isVisible());
    EXPECT_EQ(ed.result(), QDialog::Rejected);
}

}  // namespace
