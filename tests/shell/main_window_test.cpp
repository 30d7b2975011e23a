// The main window: each right against the commands it governs, keys of hidden buttons, the
// first run and the F8 login through the real forms.
#include "shell/forms/commands.h"
#include "shell/forms/login_form.h"
#include "shell/forms/main_window.h"
#include "shell/login.h"
#include "base/run_state.h"
#include "shell/users.h"
#include "store/connection.h"
#include "support/widgets.h"
#include "support/fixture.h"
#include "ui/lent_forms.h"
#include "ui/list_form.h"
#include "ui/messages.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTest>

using namespace Qt::StringLiterals;

using namespace shell;
using namespace base;

namespace {

// Tests drive the main window TForm1 and the login form TForma100 with real keys and triggered
// actions. kRightCases maps each right's column to the menu captions and toolbar commands it
// governs, and the rights test passes WczytajUprawnienia a predicate that denies one column at a
// time. Keyboard tests replace a command's opener through ui::lendForm with a counter and put back
// an empty FormOpener at the end. Login tests record message boxes through Messages, which is
// built before the forms so that the first-run message from pokaz is caught.
struct Messages {
    std::vector<QString> texts;
    Messages() {
        // Returning true accepts every question box.
        ui::setMessageHandler([this](ui::MessageKind, const QString&, const QString& text) {
            texts.push_back(text);
            return true;
        });
    }
    // Clears the handler so that later tests get the default message boxes again.
    ~Messages() { ui::setMessageHandler({}); }
};

// What each right hides, as the user sees it: menu entries by their captions, toolbar buttons.
struct RightCase {
    // The column name that WczytajUprawnienia passes to the rights predicate.
    const char* right;
    std::vector<const char*> menu;     // menu paths hidden without the right
    std::vector<const char*> buttons;  // toolbar commands hidden without the right
};

// Rows must cover kRights one to one, since the test compares the counts. Menu paths join captions
// with '|' and keep the '&' of the captions.
const RightCase kRightCases[] = {
    {"nume", {"&Rogal|Numerologia"}, {}},
    {"konf", {"&Rogal|Konfiguracja programu"}, {}},
    {"uzyt", {"&Rogal|Użytkownicy systemu"}, {}},
    {"kont", {"&Słowniki|Kontrahenci|Lista kontrahentów", "&Słowniki|Kontrahenci|Kontrahenci -> Wyroby"}, {}},
    {"punk", {"&Słowniki|Punkty własne"}, {}},
    {"cenn", {"&Słowniki|Cennik Specjalny"}, {}},
    {"wyro", {"&Słowniki|Wyroby gotowe"}, {}},
    {"suro", {"&Słowniki|Surowce / Materiały"}, {}},
    {"polp", {"&Słowniki|Półprodukty - produkcja w toku"}, {}},
    {"opak", {"&Słowniki|Opakowania"}, {}},
    {"pkwi", {"&Słowniki|PKWiU"}, {}},
    {"tras", {"&Słowniki|Trasy"}, {}},
    {"rece", {"&Słowniki|Receptury|Ciasta", "&Słowniki|Receptury|Wyroby / Półprodukty"}, {}},
    {"zamo", {"&Słowniki|Zamówienia stałe|Tygodniowe", "&Słowniki|Zamówienia stałe|Dzienne"}, {}},
    {"dowo", {"&Dokumenty|Dzienny dowód dostawy|Nowy dokument"}, {"dd_zatwierdzanie", "dd_zatwierdzone"}},
    {"fakt", {"&Dokumenty|Faktura Vat|Nowy dokument"}, {"fv_rejestr"}},
    {"wyda", {"&Dokumenty|Wydanie wewnętrzne|Nowy dokument"}, {}},
    {"zaku", {"&Dokumenty|Zakup|Korekta zakupu"}, {}},
    {"prod", {"&Dokumenty|Zlecenie na produkcję|Nowy dokument"}, {"zp_lista"}},
    {"prot", {"&Dokumenty|Protokół rozbieżności|Nowy dokument"}, {}},
    {"zest", {"&Zestawienia|Asortyment", "&Zestawienia|Sumowanie dokumentów"}, {}},
    {"plat", {"&Płatności|Lista transakcji"}, {}},
    {"arch", {"&Inne|&Zrób kopię bezpieczeństwa", "&Inne|&Odtwórz z kopii"}, {}},
    {"zamk", {"&Inne|Zamknięcie roku", "&Inne|Otwarcie roku"}, {}},
    {"czys", {"&Inne|Czyszczenie zbiorów"}, {}},
    {"inde", {"&Inne|Indeksacja baz danych"}, {}},
};

class MainWindowTest : public test_support::StoreTest {};

TEST_F(MainWindowTest, EachRightHidesExactlyTheCommandsItGoverns) {
    // Fails at once if a right has no case here or a case has no right.
    ASSERT_EQ(std::size(kRightCases), kRights.size());
    TForm1 w;
    for (const RightCase& c : kRightCases) {
        const QString right = QString::fromLatin1(c.right);
        // The predicate grants every column except this one, so only c.right is denied. Each pass
        // replaces the previous denial, which the check of the other rights' entries depends on.
        w.WczytajUprawnienia([&](const QString& column) { return column != right; });
        for (const char* path : c.menu) {
            ASSERT_NE(w.action(QString::fromUtf8(path)), nullptr) << path;
            EXPECT_FALSE(w.action(QString::fromUtf8(path))->isVisible()) << c.right << " " << path;
        }
        // Buttons are checked with isHidden because the window is never shown here, and
        // QWidget::isVisible is false for every widget of an unshown window. QAction::isVisible
        // only reads the action's own flag.
        for (const char* cmd : c.buttons) EXPECT_TRUE(w.toolButton(QString::fromLatin1(cmd))->isHidden()) << c.right << " " << cmd;
        // Entries open to everyone stay.
        EXPECT_TRUE(w.action(u"&Inne|Zmiana firmy"_s)->isVisible());
        EXPECT_TRUE(w.action(u"&Słowniki|Kierowcy"_s)->isVisible());
        EXPECT_FALSE(w.toolButton(u"koniec"_s)->isHidden());
        // Every other right's first entry is visible.
        for (const RightCase& other : kRightCases)
            if (&other != &c && !other.menu.empty()) {
                // Guards against one right also hiding an entry that belongs to another right.
                EXPECT_TRUE(w.action(QString::fromUtf8(other.menu.front()))->isVisible()) << c.right << " hides " << other.menu.front();
            }
    }
    // With every right the administrator's entry follows the user name only.
    run().uzytkownik = u"ANNA"_s;
    // An empty predicate grants every right. With all rights granted, the administrator entry
    // depends only on run().uzytkownik being ADMINISTRATOR.
    w.WczytajUprawnienia({});
    EXPECT_FALSE(w.action(u"&Rogal|Administrator systemu"_s)->isVisible());
    run().uzytkownik = u"ADMINISTRATOR"_s;
    w.WczytajUprawnienia({});
    EXPECT_TRUE(w.action(u"&Rogal|Administrator systemu"_s)->isVisible());
}

TEST_F(MainWindowTest, KeyOfAHiddenButtonDoesNothing) {
    int opened = 0;
    TForm1 w;
    // After the window registered the program's commands: F1 only counts here.
    ui::lendForm(u"dd_zatwierdzanie"_s, [&](QWidget*) { ++opened; });
    w.show();
    // The window must be active for its key shortcuts to reach it.
    QApplication::setActiveWindow(&w);
    QTest::keyClick(&w, Qt::Key_F1);
    EXPECT_EQ(opened, 1);
    // Denying dowo hides the dd_zatwierdzanie button, and with it F1 does nothing.
    w.WczytajUprawnienia([](const QString& column) { return column != QLatin1String("dowo"); });
    QTest::keyClick(&w, Qt::Key_F1);
    EXPECT_EQ(opened, 1);
    w.WczytajUprawnienia({});
    QTest::keyClick(&w, Qt::Key_F1);
    EXPECT_EQ(opened, 2);
    // An empty FormOpener puts the command back so that later tests do not count into this lambda.
    ui::lendForm(u"dd_zatwierdzanie"_s, ui::FormOpener());
}

// Ctrl+A is the working date's key in the main window and "select all" in a text field: in a
// list's search field over the main window it selects the text and opens nothing, wherever the
// cursor is in the list.
TEST_F(MainWindowTest, CtrlAInAListOverTheMainWindowLeavesTheWorkingDateAlone) {
    TForm1 w;
    int opened = 0;
    ui::lendForm(u"data_pracy"_s, [&](QWidget*) { ++opened; });
    w.show();
    QApplication::setActiveWindow(&w);
    QTest::keyClick(&w, Qt::Key_A, Qt::ControlModifier);
    ASSERT_EQ(opened, 1);  // the main window's own key

    // The list is a child of the main window, whose Ctrl+A opens the working date.
    auto* list = new ui::ListForm(&w, u"Lista"_s);
    list->addSearchHeader(u"Szukaj:"_s, [] {});
    list->setQuery(u"SELECT 1 AS numer"_s, {}, {{u"numer"_s, u"Nr"_s, 0}});
    ui::openModal(list);
    QApplication::setActiveWindow(list);
    (void)QTest::qWaitForWindowExposed(list);
    // The click gives the search field focus before the typing.
    QTest::mouseClick(list->searchEdit(), Qt::LeftButton);
    QTest::keyClicks(list->searchEdit(), u"abc"_s);
    QTest::keyClick(list->searchEdit(), Qt::Key_A, Qt::ControlModifier);
    // All three typed characters are selected, so Ctrl+A acted as select-all in the field.
    EXPECT_EQ(list->searchEdit()->selectedText(), u"abc"_s);
    QTest::keyClick(list->grid(), Qt::Key_A, Qt::ControlModifier);
    // Ctrl+A from the grid and from the back button opens nothing either.
    QTest::keyClick(list->backButton(), Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(opened, 1);
    // The list is deleted before the opener is restored.
    delete list;
    ui::lendForm(u"data_pracy"_s, ui::FormOpener());
}

// A text field of the main window itself keeps its editing keys, read-only too: Ctrl+A and
// Ctrl+X there neither open the working date nor end the work.
TEST_F(MainWindowTest, ATextFieldOfTheMainWindowKeepsCtrlAAndCtrlX) {
    TForm1 w;
    int ran = 0;
    for (const char* c : {"data_pracy", "koniec"}) ui::lendForm(QString::fromLatin1(c), [&](QWidget*) { ++ran; });
    // The field lives inside the main window's own central widget and stays read-only.
    auto* field = new QLineEdit(u"12"_s, w.centralWidget());
    field->setReadOnly(true);
    w.show();
    QApplication::setActiveWindow(&w);
    field->setFocus();
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(field->selectedText(), u"12"_s);
    QTest::keyClick(field, Qt::Key_X, Qt::ControlModifier);
    // Neither Ctrl+A nor Ctrl+X in the field ran data_pracy or koniec.
    EXPECT_EQ(ran, 0);
    w.centralWidget()->setFocus();
    QTest::keyClick(w.centralWidget(), Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(ran, 1);  // elsewhere the keys are the main window's
    for (const char* c : {"data_pracy", "koniec"}) ui::lendForm(QString::fromLatin1(c), ui::FormOpener());
}

TEST(LoginForms, FirstRunAndF8ThroughTheRealForms) {
    // An empty data root with no company, so pokaz sees a first run.
    test_support::TempRoot root(false);
    run() = RunState{};
    Messages boxes;
    TForm1 w;
    TForma100 login(&w);
    login.pokaz();
    // pokaz shows the first-run message once and fills DEMO as the proposed short name.
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_EQ(boxes.texts[0], kFirstRunMessage);
    EXPECT_TRUE(login.panelPierwszegoUruchomienia()->isVisible());
    EXPECT_EQ(login.skrot()->text(), u"DEMO"_s);

    // An empty short name repeats the message and registers nothing.
    login.skrot()->clear();
    // Return in the short name field submits the first run.
    QTest::keyClick(login.skrot(), Qt::Key_Return);
    EXPECT_EQ(boxes.texts.back(), kFirstRunMessage);
    EXPECT_EQ(store::scalar(u"SELECT COUNT(*) FROM konfig.firmy"_s).toInt(), 0);

    QTest::keyClicks(login.skrot(), u"piekarnia"_s);
    // The field turns typed letters into upper case.
    EXPECT_EQ(login.skrot()->text(), u"PIEKARNIA"_s);
    QTest::keyClick(login.skrot(), Qt::Key_Return);
    EXPECT_EQ(boxes.texts.back(), kNewCompanyMessage) << qPrintable(boxes.texts.back());
    // The form now offers the normal login of the registered company.
    EXPECT_FALSE(login.panelPierwszegoUruchomienia()->isVisible());
    EXPECT_EQ(login.firmy()->currentText(), u"PIEKARNIA"_s);
    // The main window stays hidden until a real login.
    EXPECT_FALSE(w.isVisible());

    // With no user rows yet, F8 logs in as the administrator without asking for a password.
    QTest::keyClick(login.nazwa(), Qt::Key_F8);
    EXPECT_FALSE(login.isVisible());
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(w.isEnabled());
    EXPECT_EQ(w.statusPanel(3)->text(), u"Administrator"_s);
    // The year panel shows the current calendar year, which the first run used for registration.
    EXPECT_EQ(w.statusPanel(2)->text(), u"ROK OBRACHUNKOWY: "_s + QString::number(QDate::currentDate().year()));
    // The change of company brings the login back.
    w.action(u"&Inne|Zmiana firmy"_s)->trigger();
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(login.isVisible());
    EXPECT_FALSE(store::Db::isAttached(store::Alias::Tarn));
}

TEST(LoginForms, F8AsksTheAdministratorsPasswordOnceTheCompanyHasUsers) {
    test_support::TempRoot root(false);
    run() = RunState{};
    Messages boxes;
    // Registers the company for the current year, so the year the form offers matches.
    ASSERT_FALSE(pierwszeUruchomienie(u"PIEKARNIA"_s, u"C"_s, QDate::currentDate().year()).ok);
    ASSERT_TRUE(zaloguj(u"PIEKARNIA"_s, QString::fromLatin1(base::kAdminName), QString::fromLatin1(kAdminPassword),
                        QDate::currentDate().year(), u"C"_s)
                    .ok);
    UserData u;
    u.nazwa = u"ANNA"_s;
    u.haslo = u"TAJNE"_s;
    u.rights[static_cast<size_t>(rightIndex(u"fakt"))] = true;
    addUser(u);
    // The database is closed and the run state cleared so that the form starts as on a fresh
    // program start.
    store::zamknijbaze();
    run() = RunState{};

    TForm1 w;
    TForma100 login(&w);
    login.pokaz();
    login.show();
    // The form is shown and activated so that focusWidget reports where the cursor really went.
    test_support::activate(&login);
    // Once the company has users, F8 fills the administrator's name and asks for the password
    // instead of logging in.
    QTest::keyClick(login.nazwa(), Qt::Key_F8);
    // Not logged in: the name is filled, the password is asked with the cursor in its field.
    EXPECT_TRUE(login.isVisible());
    EXPECT_FALSE(w.isVisible());
    EXPECT_FALSE(run().administrator);
    EXPECT_EQ(login.nazwa()->text(), QString::fromLatin1(base::kAdminName));
    EXPECT_TRUE(login.haslo()->text().isEmpty());
    EXPECT_EQ(login.focusWidget(), login.haslo());
    ASSERT_FALSE(boxes.texts.empty());
    EXPECT_EQ(boxes.texts.back(), kAdminPasswordMessage);

    // A wrong password does not pass; the administrator's does.
    QTest::keyClicks(login.haslo(), u"ZLE"_s);
    QTest::keyClick(login.haslo(), Qt::Key_Return);
    EXPECT_EQ(boxes.texts.back(), kWrongUserMessage);
    EXPECT_FALSE(w.isVisible());
    // setText replaces the wrong password; keyClicks would add to it.
    login.haslo()->setText(QString::fromLatin1(kAdminPassword));
    QTest::keyClick(login.haslo(), Qt::Key_Return);
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.statusPanel(3)->text(), u"Administrator"_s);
}

TEST(LoginForms, UserWithRightsAndTheShopPanelKey) {
    test_support::TempRoot root(false);
    run() = RunState{};
    Messages boxes;
    ASSERT_FALSE(pierwszeUruchomienie(u"PIEKARNIA"_s, u"C"_s, QDate::currentDate().year()).ok);
    ASSERT_TRUE(zaloguj(u"PIEKARNIA"_s, QString::fromLatin1(base::kAdminName), QString::fromLatin1(kAdminPassword),
                        QDate::currentDate().year(), u"C"_s)
                    .ok);
    UserData u;
    u.nazwa = u"ANNA"_s;
    u.haslo = u"TAJNE"_s;
    u.imie = u"Anna"_s;
    u.nazwisko = u"Kowalska"_s;
    // Only the fakt right is granted, so the fv_rejestr button shows while dd_zatwierdzanie,
    // governed by dowo, stays hidden.
    u.rights[static_cast<size_t>(rightIndex(u"fakt"))] = true;
    addUser(u);
    store::zamknijbaze();

    TForm1 w;
    TForma100 login(&w);
    login.pokaz();
    // Lower-case input still matches the upper-case name and password stored by addUser.
    QTest::keyClicks(login.nazwa(), u"anna"_s);
    QTest::keyClicks(login.haslo(), u"zle"_s);
    QTest::keyClick(login.haslo(), Qt::Key_Return);
    EXPECT_EQ(boxes.texts.back(), kWrongUserMessage);
    EXPECT_TRUE(login.isVisible());
    login.haslo()->clear();
    QTest::keyClicks(login.haslo(), u"tajne"_s);
    QTest::keyClick(login.haslo(), Qt::Key_Return);
    ASSERT_TRUE(w.isVisible());
    EXPECT_EQ(w.statusPanel(3)->text(), u"Anna Kowalska"_s);
    EXPECT_FALSE(w.toolButton(u"fv_rejestr"_s)->isHidden());
    EXPECT_TRUE(w.toolButton(u"dd_zatwierdzanie"_s)->isHidden());

    EXPECT_TRUE(w.shopPanel()->isVisible());
    // P hides the shop panel and Shift+P shows it again.
    QTest::keyClick(&w, Qt::Key_P);
    EXPECT_FALSE(w.shopPanel()->isVisible());
    QTest::keyClick(&w, Qt::Key_P, Qt::ShiftModifier);
    EXPECT_TRUE(w.shopPanel()->isVisible());
}

}  // namespace
