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

using namespace shell;

namespace {

struct Box {
    ui::MessageKind kind;
    QString title;
    QString text;
};

class UserFormsTest : public test_support::StoreTest {
protected:
    void SetUp() override {
        ui::setMessageHandler([this](ui::MessageKind k, const QString& title, const QString& text) {
            boxes_.push_back({k, title, text});
            return answer_;
        });
        UserData anna;
        anna.nazwa = QStringLiteral("ANNA");
        anna.haslo = QStringLiteral("ANNA1");
        anna.imie = QStringLiteral("Anna");
        anna.nazwisko = QStringLiteral("Zając");
        anna.rights[static_cast<size_t>(rightIndex(u"nume"))] = true;
        addUser(anna);
        list_ = new TForma98;
        list_->show();
        QApplication::setActiveWindow(list_);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(list_));
    }
    void TearDown() override {
        delete list_;
        ui::setMessageHandler({});
    }

    // The rights the list's check list shows, as column names.
    QStringList shownRights() const {
        QStringList on;
        for (int i = 0; i < kRightCount; ++i)
            if (list_->rightsView()->item(i)->checkState() == Qt::Checked) on << QLatin1String(kRights[static_cast<size_t>(i)].column);
        return on;
    }
    // Opens the editor with a key of the list and returns it.
    TForma99* openEditor(Qt::Key key) {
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
        ASSERT_TRUE(QTest::qWaitFor([&] { return ed.isNull(); }, 2000));
    }
    // Ticks a right in the editor's check list with the keyboard.
    static void tick(TForma99* ed, const char* column) {
        QListWidget* l = ed->rights();
        l->setFocus();
        QTest::keyClick(l, Qt::Key_Home);
        for (int i = 0; i < rightIndex(QLatin1String(column)); ++i) QTest::keyClick(l, Qt::Key_Down);
        QTest::keyClick(l, Qt::Key_Space);
    }
    int userCount() const { return store::scalar(QStringLiteral("SELECT COUNT(*) FROM tarn.uzytkownicy")).toInt(); }

    TForma98* list_ = nullptr;
    std::vector<Box> boxes_;
    bool answer_ = true;
};

TEST_F(UserFormsTest, F4AddsAUserWithTwoRightsAndTheListShowsThem) {
    EXPECT_EQ(list_->windowTitle(), QStringLiteral("Użytkownicy systemu Rogal"));
    ASSERT_EQ(list_->rowCount(), 1);
    EXPECT_EQ(shownRights(), QStringList{QStringLiteral("nume")});
    EXPECT_EQ(list_->rightsView()->count(), kRightCount);
    EXPECT_EQ(list_->rightsView()->item(13)->text(), QStringLiteral("Zamówienia"));

    QPointer<TForma99> ed = openEditor(Qt::Key_F4);
    ASSERT_TRUE(ed);
    EXPECT_EQ(ed->windowTitle(), QStringLiteral("Dodaj / Zmiana danych użytkownika"));
    for (int i = 0; i < kRightCount; ++i) EXPECT_EQ(ed->rights()->item(i)->checkState(), Qt::Unchecked);
    EXPECT_TRUE(ed->imie()->hasFocus());
    QTest::keyClicks(ed->imie(), QStringLiteral("Jan"));
    QTest::keyClick(ed->imie(), Qt::Key_Tab);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Nowak"));
    QTest::keyClick(ed->nazwisko(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), ed->nazwa());
    QTest::keyClicks(ed->nazwa(), QStringLiteral("nowakjan"));
    EXPECT_EQ(ed->nazwa()->text(), QStringLiteral("NOWAKJAN"));  // upper case as typed
    QTest::keyClick(ed->nazwa(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), ed->haslo());
    QTest::keyClicks(ed->haslo(), QStringLiteral("tajne"));
    EXPECT_EQ(ed->haslo()->text(), QStringLiteral("TAJNE"));
    EXPECT_EQ(ed->haslo()->echoMode(), QLineEdit::Password);
    tick(ed, "dowo");
    tick(ed, "fakt");
    QTest::keyClick(ed->rights(), Qt::Key_F6);
    waitClosed(ed);
    EXPECT_TRUE(boxes_.empty());

    // The new row: hashed password that logs in, the two rights, and the list standing on it.
    const std::optional<User> u = authenticate(QStringLiteral("NOWAKJAN"), QStringLiteral("TAJNE"));
    ASSERT_TRUE(u.has_value());
    EXPECT_EQ(u->fullName(), QStringLiteral("Jan Nowak"));
    Rights expected{};
    expected[static_cast<size_t>(rightIndex(u"dowo"))] = true;
    expected[static_cast<size_t>(rightIndex(u"fakt"))] = true;
    EXPECT_EQ(readRights(QStringLiteral("NOWAKJAN")), expected);
    EXPECT_EQ(list_->rowCount(), 2);
    EXPECT_EQ(list_->current(QStringLiteral("nazwa")).toString(), QStringLiteral("NOWAKJAN"));
    EXPECT_EQ(shownRights(), (QStringList{QStringLiteral("dowo"), QStringLiteral("fakt")}));

    // Moving in the list refreshes the rights view.
    list_->grid()->setFocus();
    QTest::keyClick(list_->grid(), Qt::Key_Up);
    EXPECT_EQ(list_->current(QStringLiteral("nazwa")).toString(), QStringLiteral("ANNA"));
    EXPECT_EQ(shownRights(), QStringList{QStringLiteral("nume")});
}

TEST_F(UserFormsTest, ADuplicateNameIsRefusedAndTheEditorStaysOnTheName) {
    QPointer<TForma99> ed = openEditor(Qt::Key_F4);
    ASSERT_TRUE(ed);
    QTest::keyClicks(ed->nazwa(), QStringLiteral("anna"));
    QTest::keyClicks(ed->haslo(), QStringLiteral("X"));
    ed->imie()->setFocus();
    QTest::keyClick(ed->imie(), Qt::Key_F6);
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(boxes_[0].text, QStringLiteral("Podana nazwa użytkownika już istnieje !!!"));
    ASSERT_TRUE(ed);
    EXPECT_TRUE(ed->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), ed->nazwa());
    EXPECT_EQ(userCount(), 1);

    QTest::keyClick(ed->nazwa(), Qt::Key_F7);  // discards
    waitClosed(ed);
    EXPECT_EQ(userCount(), 1);
}

TEST_F(UserFormsTest, F5ShowsTheStoredDataWithoutThePasswordAndKeepsIt) {
    const QString before = store::scalar(QStringLiteral("SELECT haslo FROM tarn.uzytkownicy")).toString();
    QPointer<TForma99> ed = openEditor(Qt::Key_F5);
    ASSERT_TRUE(ed);
    EXPECT_EQ(ed->nazwa()->text(), QStringLiteral("ANNA"));
    EXPECT_TRUE(ed->nazwa()->isReadOnly());
    EXPECT_TRUE(ed->haslo()->text().isEmpty());
    EXPECT_EQ(ed->imie()->text(), QStringLiteral("Anna"));
    EXPECT_EQ(ed->rights()->item(0)->checkState(), Qt::Checked);
    tick(ed, "plat");
    QTest::keyClick(ed->rights(), Qt::Key_F6);
    waitClosed(ed);
    EXPECT_EQ(store::scalar(QStringLiteral("SELECT haslo FROM tarn.uzytkownicy")).toString(), before);
    EXPECT_TRUE(authenticate(QStringLiteral("ANNA"), QStringLiteral("ANNA1")).has_value());
    EXPECT_EQ(shownRights(), (QStringList{QStringLiteral("nume"), QStringLiteral("plat")}));
}

TEST_F(UserFormsTest, F9DeletesOnlyAfterTheQuestion) {
    answer_ = false;
    QTest::keyClick(list_->grid(), Qt::Key_F9);
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(boxes_[0].kind, ui::MessageKind::Question);
    EXPECT_EQ(boxes_[0].title, QStringLiteral("UWAGA - USUWANIE !!!"));
    EXPECT_EQ(boxes_[0].text, QStringLiteral("Czy usunąć tę pozycję z bazy danych ?!"));
    EXPECT_EQ(userCount(), 1);

    answer_ = true;
    QTest::keyClick(list_->grid(), Qt::Key_F9);
    EXPECT_EQ(userCount(), 0);
    EXPECT_EQ(list_->rowCount(), 0);
    EXPECT_TRUE(shownRights().isEmpty());
    EXPECT_FALSE(list_->changeButton()->isEnabled());  // F5 needs a row
}

}  // namespace
