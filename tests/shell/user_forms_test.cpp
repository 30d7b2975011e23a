// The user list TForma98 and the user editor TForma99 driven with keys: adding a user with two
// rights, the refusal of a duplicate name, a change that keeps the password, and deletion.
#include "shell/forms/user_editor.h"
#include "shell/forms/user_list.h"
#include "shell/users.h"
#include "store/connection.h"
#include "support/fixture.h"
#include "ui/messages.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QTest>

using namespace Qt::StringLiterals;

using namespace shell;

namespace {

// One message box as the handler received it, so tests can check the kind, title and text that
// would have been shown.
struct Box {
    ui::MessageKind kind;
    QString title;
    QString text;
};

// Each test starts with one stored user, ANNA, who holds only the "nume" right, and with the user
// list shown and active. Message boxes are captured rather than shown.
class UserFormsTest : public test_support::StoreTest {
protected:
    void SetUp() override {
        // Every box is recorded in boxes_ and answered with answer_, which a test sets before a
        // question to choose yes or no.
        ui::setMessageHandler([this](ui::MessageKind k, const QString& title, const QString& text) {
            boxes_.push_back({k, title, text});
            return answer_;
        });
        UserData anna;
        anna.nazwa = u"ANNA"_s;
        anna.haslo = u"ANNA1"_s;
        anna.imie = u"Anna"_s;
        anna.nazwisko = u"Zając"_s;
        // rightIndex maps a column name to its slot in the Rights array. "nume" is slot 0, which
        // is why the F5 test expects item 0 to be ticked.
        anna.rights[static_cast<size_t>(rightIndex(u"nume"))] = true;
        addUser(anna);
        list_ = new TForma98;
        list_->show();
        // Activating the list and waiting for it to be exposed lets the later key clicks reach the
        // list's grid.
        QApplication::setActiveWindow(list_);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(list_));
    }
    void TearDown() override {
        delete list_;
        // Clears the handler, because the lambda captures this fixture and must not be called
        // after the fixture is gone.
        ui::setMessageHandler({});
    }

    // The rights the list's check list shows, as column names.
    QStringList shownRights() const {
        // Walks all kRightCount items of the list's check list. Item i stands for kRights[i], so
        // the result keeps kRights order, for example {"dowo", "fakt"}.
        QStringList on;
        for (int i = 0; i < kRightCount; ++i)
            if (list_->rightsView()->item(i)->checkState() == Qt::Checked) on << QLatin1String(kRights[static_cast<size_t>(i)].column);
        return on;
    }
    // Opens the editor with a key of the list and returns it.
    TForma99* openEditor(Qt::Key key) {
        // The key goes to the list's grid: F4 opens an empty editor and F5 one filled from the
        // current row. The editor is looked up as a child of the list, and null is returned when
        // the key opened none.
        QTest::keyClick(list_->grid(), key);
        auto* ed = list_->findChild<TForma99*>();
        if (ed) {
            QApplication::setActiveWindow(ed);  // the offscreen platform does not activate it by itself
            (void)QTest::qWaitForWindowExposed(ed);
        }
        return ed;
    }
    // Waits until the editor has closed and is gone.
    void waitClosed(QPointer<TForma99> ed) {
        // The QPointer turns null once the editor has been deleted, so this waits up to 2000 ms
        // for the editor to close and be destroyed; a timeout fails the test.
        ASSERT_TRUE(QTest::qWaitFor([&] { return ed.isNull(); }, 2000));
    }
    // Ticks a right in the editor's check list with the keyboard.
    static void tick(TForma99* ed, const char* column) {
        QListWidget* l = ed->rights();
        l->setFocus();
        // Home moves to row 0, each Down moves one row toward the right's index, and Space toggles
        // that row's check. Ticking the same right twice therefore unticks it.
        QTest::keyClick(l, Qt::Key_Home);
        for (int i = 0; i < rightIndex(QLatin1String(column)); ++i) QTest::keyClick(l, Qt::Key_Down);
        QTest::keyClick(l, Qt::Key_Space);
    }
    int userCount() const { return store::scalar(u"SELECT COUNT(*) FROM tarn.uzytkownicy"_s).toInt(); }

    TForma98* list_ = nullptr;
    std::vector<Box> boxes_;
    // Defaults to yes, so any question is accepted unless a test changes this.
    bool answer_ = true;
};

TEST_F(UserFormsTest, F4AddsAUserWithTwoRightsAndTheListShowsThem) {
    EXPECT_EQ(list_->windowTitle(), u"Użytkownicy systemu Rogal"_s);
    ASSERT_EQ(list_->rowCount(), 1);
    EXPECT_EQ(shownRights(), QStringList{u"nume"_s});
    EXPECT_EQ(list_->rightsView()->count(), kRightCount);
    // The check list shows captions, not column names; item 13 carries the caption of kRights[13].
    EXPECT_EQ(list_->rightsView()->item(13)->text(), u"Zamówienia"_s);

    QPointer<TForma99> ed = openEditor(Qt::Key_F4);
    ASSERT_TRUE(ed);
    EXPECT_EQ(ed->windowTitle(), u"Dodaj / Zmiana danych użytkownika"_s);
    for (int i = 0; i < kRightCount; ++i) EXPECT_EQ(ed->rights()->item(i)->checkState(), Qt::Unchecked);
    EXPECT_TRUE(ed->imie()->hasFocus());
    // The fields are typed in Tab order: first name, surname, user name, then password. Checking
    // the focus after each Tab proves that order.
    QTest::keyClicks(ed->imie(), u"Jan"_s);
    QTest::keyClick(ed->imie(), Qt::Key_Tab);
    QTest::keyClicks(QApplication::focusWidget(), u"Nowak"_s);
    QTest::keyClick(ed->nazwisko(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), ed->nazwa());
    QTest::keyClicks(ed->nazwa(), u"nowakjan"_s);
    EXPECT_EQ(ed->nazwa()->text(), u"NOWAKJAN"_s);  // upper case as typed
    QTest::keyClick(ed->nazwa(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), ed->haslo());
    QTest::keyClicks(ed->haslo(), u"tajne"_s);
    EXPECT_EQ(ed->haslo()->text(), u"TAJNE"_s);
    EXPECT_EQ(ed->haslo()->echoMode(), QLineEdit::Password);
    tick(ed, "dowo");
    tick(ed, "fakt");
    // F6 in the editor saves and closes it; a valid entry raises no box.
    QTest::keyClick(ed->rights(), Qt::Key_F6);
    waitClosed(ed);
    EXPECT_TRUE(boxes_.empty());

    // The new row: hashed password that logs in, the two rights, and the list standing on it.
    const std::optional<User> u = authenticate(u"NOWAKJAN"_s, u"TAJNE"_s);
    ASSERT_TRUE(u.has_value());
    EXPECT_EQ(u->fullName(), u"Jan Nowak"_s);
    Rights expected{};
    expected[static_cast<size_t>(rightIndex(u"dowo"))] = true;
    expected[static_cast<size_t>(rightIndex(u"fakt"))] = true;
    EXPECT_EQ(readRights(u"NOWAKJAN"_s), expected);
    EXPECT_EQ(list_->rowCount(), 2);
    // After the save, the list's current row is the new user and the rights view follows it.
    EXPECT_EQ(list_->current(u"nazwa"_s).toString(), u"NOWAKJAN"_s);
    EXPECT_EQ(shownRights(), (QStringList{u"dowo"_s, u"fakt"_s}));

    // Moving in the list refreshes the rights view.
    list_->grid()->setFocus();
    // Up moves to ANNA, the row above, and the rights view is refreshed from that row.
    QTest::keyClick(list_->grid(), Qt::Key_Up);
    EXPECT_EQ(list_->current(u"nazwa"_s).toString(), u"ANNA"_s);
    EXPECT_EQ(shownRights(), QStringList{u"nume"_s});
}

TEST_F(UserFormsTest, ADuplicateNameIsRefusedAndTheEditorStaysOnTheName) {
    QPointer<TForma99> ed = openEditor(Qt::Key_F4);
    ASSERT_TRUE(ed);
    QTest::keyClicks(ed->nazwa(), u"anna"_s);
    // The name is typed in lower case and upper-cased into the existing ANNA. F6 is then pressed
    // from the first-name field, so the refusal itself must move the focus back to the name field.
    QTest::keyClicks(ed->haslo(), u"X"_s);
    ed->imie()->setFocus();
    QTest::keyClick(ed->imie(), Qt::Key_F6);
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(boxes_[0].text, u"Podana nazwa użytkownika już istnieje !!!"_s);
    ASSERT_TRUE(ed);
    EXPECT_TRUE(ed->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), ed->nazwa());
    EXPECT_EQ(userCount(), 1);

    QTest::keyClick(ed->nazwa(), Qt::Key_F7);  // discards
    waitClosed(ed);
    EXPECT_EQ(userCount(), 1);
}

TEST_F(UserFormsTest, F5ShowsTheStoredDataWithoutThePasswordAndKeepsIt) {
    const QString before = store::scalar(u"SELECT haslo FROM tarn.uzytkownicy"_s).toString();
    // F5 edits the current row, which is ANNA, the only user.
    QPointer<TForma99> ed = openEditor(Qt::Key_F5);
    ASSERT_TRUE(ed);
    EXPECT_EQ(ed->nazwa()->text(), u"ANNA"_s);
    EXPECT_TRUE(ed->nazwa()->isReadOnly());
    // The stored password is never put into the editor. Saving with the field left empty must
    // leave the stored hash byte for byte as it was.
    EXPECT_TRUE(ed->haslo()->text().isEmpty());
    EXPECT_EQ(ed->imie()->text(), u"Anna"_s);
    EXPECT_EQ(ed->rights()->item(0)->checkState(), Qt::Checked);
    tick(ed, "plat");
    QTest::keyClick(ed->rights(), Qt::Key_F6);
    waitClosed(ed);
    EXPECT_EQ(store::scalar(u"SELECT haslo FROM tarn.uzytkownicy"_s).toString(), before);
    EXPECT_TRUE(authenticate(u"ANNA"_s, u"ANNA1"_s).has_value());
    EXPECT_EQ(shownRights(), (QStringList{u"nume"_s, u"plat"_s}));
}

TEST_F(UserFormsTest, F9DeletesOnlyAfterTheQuestion) {
    // With answer_ false the question is declined and the row stays.
    answer_ = false;
    QTest::keyClick(list_->grid(), Qt::Key_F9);
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(boxes_[0].kind, ui::MessageKind::Question);
    EXPECT_EQ(boxes_[0].title, u"UWAGA - USUWANIE !!!"_s);
    EXPECT_EQ(boxes_[0].text, u"Czy usunąć tę pozycję z bazy danych ?!"_s);
    EXPECT_EQ(userCount(), 1);

    answer_ = true;
    QTest::keyClick(list_->grid(), Qt::Key_F9);
    // The same key deletes once the question is answered yes; the grid and the rights view both
    // empty.
    EXPECT_EQ(userCount(), 0);
    EXPECT_EQ(list_->rowCount(), 0);
    EXPECT_TRUE(shownRights().isEmpty());
    EXPECT_FALSE(list_->changeButton()->isEnabled());  // F5 needs a row
}

}  // namespace
