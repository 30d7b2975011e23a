// TForm21 driven with keys: pages by Alt+1..Alt+6, a field changed and saved with F6,
// F7 discarding, the stock-control question, the printer rows with their own buttons, and
// every control of every page reachable with Tab.
#include "base/run_state.h"
#include "base/config.h"
#include "store/connection.h"
#include "store/paths.h"
#include "shell/forms/config_form.h"
#include "base/startup_checks.h"
#include "support/fixture.h"
#include "support/widgets.h"
#include "ui/messages.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

using namespace Qt::StringLiterals;

using namespace store;
using namespace base;

namespace {

// Before every test the fixture resets the global run state and runs SprawdzKonfiguracje. It also
// routes every message box into `boxes` as "title|text" instead of showing it.
class ConfigFormTest : public test_support::StoreTest {
protected:
    void SetUp() override {
        base::run() = base::RunState{};
        SprawdzKonfiguracje({});
        // The handler returns `answer`, which is false unless a test sets it, so every question is
        // answered no.
        ui::setMessageHandler([this](ui::MessageKind, const QString& title, const QString& text) {
            boxes << title + QLatin1Char('|') + text;
            return answer;
        });
    }
    // The handler is cleared so that no later test records into a destroyed fixture.
    void TearDown() override { ui::setMessageHandler({}); }

    static void open(TForm21& f) {
        f.show();
        f.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    }
    // Selects the whole text, deletes it and types the new text key by key, so the form receives
    // the change as ordinary typing.
    static void retype(QLineEdit* e, const QString& text) {
        e->setFocus();
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Delete);
        QTest::keyClicks(e, text);
    }
    // A button's mnemonic presses it at once and clicks it when it is released, a moment later.
    static void mnemonic(QWidget* f, Qt::Key key) {
        QTest::keyClick(f, key, Qt::AltModifier);
        QTest::qWait(150);
    }
    // Reads one column of the konfig row with the lowest id_w. The column name is spliced into the
    // SQL, so only literal column names are passed.
    static QVariant konfigValue(const char* column) {
        return scalar(u"SELECT %1 FROM tarn.konfig ORDER BY id_w LIMIT 1"_s.arg(QLatin1String(column)));
    }

    QStringList boxes;
    bool answer = false;
};

// Changes fields on pages 1, 3 and 2 and saves them with F6. No message box may appear, the edited
// values are stored and stdokres keeps the 14 set before opening. The other values (kz1,
// indeks_tow, konwersja, system) read back as 3, 3, 3 and "D", and konfig still holds one row.
TEST_F(ConfigFormTest, F6SavesTheChangedFieldsAndKeepsTheRest) {
    exec(u"UPDATE tarn.konfig SET stdokres = 14"_s);
    TForm21 f;
    open(f);
    EXPECT_EQ(f.windowTitle(), u"Konfiguracja programu"_s);
    retype(qobject_cast<QLineEdit*>(f.field(u"reklama"_s)), u"Smacznego"_s);
    // autokor is on page 3, so Alt+3 shows that page before the checkbox gets focus. Space toggles
    // it, and the test expects 0 to be stored.
    QTest::keyClick(&f, Qt::Key_3, Qt::AltModifier);
    auto* autokor = qobject_cast<QCheckBox*>(f.field(u"autokor"_s));
    autokor->setFocus();
    QTest::keyClick(autokor, Qt::Key_Space);
    QTest::keyClick(&f, Qt::Key_2, Qt::AltModifier);
    f.ddDrukZam()->setFocus();
    // The ddDrukZam setting is read back through readDdDrukZam, not from konfig. After the toggle
    // it is expected to be false.
    QTest::keyClick(f.ddDrukZam(), Qt::Key_Space);
    QTest::keyClick(&f, Qt::Key_F6);

    EXPECT_EQ(f.result(), QDialog::Accepted);
    EXPECT_FALSE(f.isVisible());
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(konfigValue("reklama").toString(), u"Smacznego"_s);
    EXPECT_EQ(konfigValue("autokor").toInt(), 0);
    EXPECT_EQ(konfigValue("stdokres").toInt(), 14);  // untouched: kept
    EXPECT_EQ(konfigValue("kz1").toInt(), 3);
    EXPECT_EQ(konfigValue("indeks_tow").toInt(), 3);
    EXPECT_EQ(konfigValue("konwersja").toInt(), 3);
    EXPECT_EQ(konfigValue("system").toString(), u"D"_s);
    EXPECT_EQ(scalar(u"SELECT COUNT(*) FROM tarn.konfig"_s).toInt(), 1);
    EXPECT_FALSE(readDdDrukZam());
    // After saving, the in-memory run state follows the stored system "D".
    EXPECT_EQ(base::run().system, base::SystemPracy::Dzien);
}

// Changes konfig fields, the archive path and f8Nazwa, and adds a printer row, then presses F7.
// Nothing may reach the store: konfig is unchanged, konfigprn keeps 3 rows, the installation
// settings keep their defaults and no ini file is written.
TEST_F(ConfigFormTest, F7DiscardsEverything) {
    const QString before = scalar(u"SELECT reklama || sortekran || kz2 FROM tarn.konfig"_s).toString();
    TForm21 f;
    open(f);
    retype(qobject_cast<QLineEdit*>(f.field(u"reklama"_s)), u"inna"_s);
    retype(f.archiwum(), u"/gdzie/indziej"_s);
    f.f8Nazwa()->setFocus();
    QTest::keyClick(f.f8Nazwa(), Qt::Key_Space);
    QTest::keyClick(&f, Qt::Key_4, Qt::AltModifier);
    // The form is the active window before the mnemonics: focus follows activation, which a
    // busy machine may not have finished yet.
    test_support::activate(&f);
    // Alt+D adds a printer row and focus moves to its name field. The wait allows up to 2 s for
    // that focus change.
    mnemonic(&f, Qt::Key_D);
    QLineEdit* nazwa = f.printerField(u"nazwa"_s);
    ASSERT_TRUE(QTest::qWaitFor([nazwa] { return nazwa->hasFocus(); }, 2000));
    QTest::keyClicks(nazwa, u"NOWA"_s);
    // Alt+Z confirms the row into the grid, giving 4 rows. The F7 that follows must still leave
    // konfigprn at 3.
    mnemonic(&f, Qt::Key_Z);
    ASSERT_EQ(f.printerGrid()->rowCount(), 4);
    QTest::keyClick(&f, Qt::Key_F7);

    EXPECT_EQ(f.result(), QDialog::Rejected);
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(scalar(u"SELECT reklama || sortekran || kz2 FROM tarn.konfig"_s).toString(), before);
    EXPECT_EQ(scalar(u"SELECT COUNT(*) FROM tarn.konfigprn"_s).toInt(), 3);
    EXPECT_EQ(loadInstallationSettings().archiwum, Paths::archiwum());
    EXPECT_FALSE(loadInstallationSettings().f8nazwa);
    EXPECT_FALSE(QFile::exists(konfigIniPath()));
}

// Key_Up moves the combo from NIE to TAK. With `answer` false, the single "AKTUALIZACJA !!!"
// question is declined. The setting itself is still saved as TAK, while both products keep NIE.
TEST_F(ConfigFormTest, StockControlQuestionCancelledSavesTakAndLeavesProducts) {
    exec(u"INSERT INTO tarn.towary (indeks, stany) VALUES ('20001', 'NIE'), ('30001', 'NIE')"_s);
    TForm21 f;
    open(f);
    auto* stany = qobject_cast<QComboBox*>(f.field(u"stany"_s));
    ASSERT_EQ(stany->currentText(), u"NIE"_s);
    stany->setFocus();
    QTest::keyClick(stany, Qt::Key_Up);
    ASSERT_EQ(stany->currentText(), u"TAK"_s);
    answer = false;
    QTest::keyClick(&f, Qt::Key_F6);
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes.front().startsWith(u"AKTUALIZACJA !!!|Czy zaktualizować informację"_s));
    EXPECT_EQ(konfigValue("stany").toString(), u"TAK"_s);
    EXPECT_EQ(scalar(u"SELECT group_concat(stany) FROM tarn.towary"_s).toString(), u"NIE,NIE"_s);
}

// Going from page 6 down to 1 makes every Alt+digit move away from the page shown before it. Each
// tab caption "&N" is what makes Alt+N a mnemonic.
TEST_F(ConfigFormTest, PagesByAltDigitAndShiftCaptionsFollowTheCourses) {
    TForm21 f;
    open(f);
    for (int i = 6; i >= 1; --i) {
        QTest::keyClick(&f, static_cast<Qt::Key>(Qt::Key_0 + i), Qt::AltModifier);
        EXPECT_EQ(f.pages()->currentIndex(), i - 1);
        EXPECT_EQ(f.pages()->tabText(i - 1), u"&%1"_s.arg(i));
    }
    EXPECT_EQ(f.shiftLabel(1)->text(), u"Nocna"_s);
    EXPECT_EQ(f.shiftLabel(2)->text(), u"Poranna"_s);
    // Each Key_Down on kz1 changes the caption of shift 1: from Nocna to Popołudniowa, then to
    // Poranna.
    auto* kz1 = f.field(u"kz1"_s);
    kz1->setFocus();
    QTest::keyClick(kz1, Qt::Key_Down);
    EXPECT_EQ(f.shiftLabel(1)->text(), u"Popołudniowa"_s);
    QTest::keyClick(kz1, Qt::Key_Down);
    EXPECT_EQ(f.shiftLabel(1)->text(), u"Poranna"_s);
}

// The printer page starts with 3 rows, the first named "IGŁOWA - OKI". Its Save and Cancel buttons
// stay hidden until a field is edited.
TEST_F(ConfigFormTest, PrinterRowsWithTheirOwnButtons) {
    TForm21 f;
    open(f);
    QTest::keyClick(&f, Qt::Key_4, Qt::AltModifier);
    EXPECT_EQ(f.printerGrid()->rowCount(), 3);
    EXPECT_EQ(f.printerField(u"nazwa"_s)->text(), u"IGŁOWA - OKI"_s);
    EXPECT_FALSE(f.printerSave()->isVisible());
    EXPECT_FALSE(f.printerCancel()->isVisible());

    // Changing a field starts editing; "&Anuluj" puts the row back.
    retype(f.printerField(u"lpt"_s), u"LPT7"_s);
    EXPECT_TRUE(f.printerSave()->isVisible());
    EXPECT_TRUE(f.printerCancel()->isVisible());
    // Alt+A ("&Anuluj") restores the row's LPT1 and hides the buttons again.
    mnemonic(&f, Qt::Key_A);
    EXPECT_EQ(f.printerField(u"lpt"_s)->text(), u"LPT1"_s);
    EXPECT_FALSE(f.printerSave()->isVisible());

    // "&Dodaj", fields, "&Zapisz", then F6. The form is made the active window first: on a busy
    // machine the window system may not have activated it yet, and focus follows activation.
    test_support::activate(&f);
    mnemonic(&f, Qt::Key_D);
    QLineEdit* nazwa = f.printerField(u"nazwa"_s);
    EXPECT_TRUE(QTest::qWaitFor([nazwa] { return nazwa->hasFocus(); }, 2000));
    QTest::keyClicks(nazwa, u"ZEBRA"_s);
    // Tab moves from the name field to the next field in tab order, which receives "LPT3" through
    // whatever widget has focus.
    QTest::keyClick(nazwa, Qt::Key_Tab);
    QTest::keyClicks(QApplication::focusWidget(), u"LPT3"_s);
    retype(f.printerField(u"n1"_s), u"27"_s);
    mnemonic(&f, Qt::Key_Z);
    EXPECT_EQ(f.printerGrid()->rowCount(), 4);
    EXPECT_FALSE(f.printerSave()->isVisible());
    QTest::keyClick(&f, Qt::Key_F6);
    EXPECT_EQ(f.result(), QDialog::Accepted);
    // n2 is left untouched and expected as NULL, which ifnull renders as ∅. The newest row is
    // found by the highest id_w.
    EXPECT_EQ(scalar(u"SELECT nazwa || '/' || lpt || '/' || n1 || '/' || ifnull(n2, '∅') FROM tarn.konfigprn "
                                    "ORDER BY id_w DESC LIMIT 1"_s)
                  .toString(),
              u"ZEBRA/LPT3/27/∅"_s);
    // The first row keeps LPT1, so the cancelled edit was never saved.
    EXPECT_EQ(scalar(u"SELECT lpt FROM tarn.konfigprn ORDER BY id_w LIMIT 1"_s).toString(), u"LPT1"_s);
}

// The code grid shows only the rows of the scheme selected in polishGrid: 1 row for scheme 1, and
// 2 rows after Down selects scheme 2. A cell edited to "Cc" is stored by F6 together with the
// unchanged rows.
TEST_F(ConfigFormTest, PolishCodesFollowTheChosenScheme) {
    exec(u"INSERT INTO tarn.polish (id, nazwa) VALUES (1, 'STANDARD'), (2, 'BEZ POLSKICH ZNAKÓW')"_s);
    exec(u"INSERT INTO tarn.polishcode (id, zz, nz1) VALUES (1, 'Ą', 'Ą'), (2, 'Ą', 'A'), (2, 'Ć', 'C')"_s);
    TForm21 f;
    open(f);
    QTest::keyClick(&f, Qt::Key_4, Qt::AltModifier);
    EXPECT_EQ(f.polishCodeGrid()->rowCount(), 1);
    f.polishGrid()->setFocus();
    QTest::keyClick(f.polishGrid(), Qt::Key_Down);
    ASSERT_EQ(f.polishCodeGrid()->rowCount(), 2);
    EXPECT_EQ(f.polishCodeGrid()->item(1, 1)->text(), u"C"_s);
    f.polishCodeGrid()->item(1, 1)->setText(u"Cc"_s);
    QTest::keyClick(&f, Qt::Key_F6);
    EXPECT_EQ(scalar(u"SELECT group_concat(id || zz || nz1, ',') FROM tarn.polishcode"_s).toString(),
              u"1ĄĄ,2ĄA,2ĆCc"_s);
}

// Every control of every page is reached from the page's first control with Tab alone
// (a group of radio buttons counts once: arrows move inside it).
TEST_F(ConfigFormTest, EveryControlIsReachableWithTab) {
    // Optional: when ROGAL_SCREENSHOTS names a directory, a PNG of each page is saved into it.
    TForm21 f;
    open(f);
    const QString shots = qEnvironmentVariable("ROGAL_SCREENSHOTS");
    for (int page = 0; page < f.pages()->count(); ++page) {
        // The trace numbers pages from 1, matching their Alt digits.
        SCOPED_TRACE(page + 1);
        QTest::keyClick(&f, static_cast<Qt::Key>(Qt::Key_1 + page), Qt::AltModifier);
        QWidget* p = f.pages()->widget(page);
        QSet<QWidget*> controls;
        for (QWidget* w : p->findChildren<QWidget*>()) {
            if (!w->isVisible() || !w->isEnabled()) continue;
            // Only visible, enabled buttons, line edits, combos, spin boxes and tables count as
            // controls. A widget whose parent is a line edit or spin box is an inner part of that
            // control and is left out.
            if (qobject_cast<QAbstractButton*>(w) || qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) ||
                qobject_cast<QAbstractSpinBox*>(w) || qobject_cast<QTableWidget*>(w))
                if (!qobject_cast<QLineEdit*>(w->parentWidget()) && !qobject_cast<QAbstractSpinBox*>(w->parentWidget()))
                    controls.insert(w);
        }
        ASSERT_FALSE(controls.isEmpty());
        QSet<QWidget*> reached;
        f.pages()->tabBar()->setFocus();
        // Tab is pressed from the tab bar until every control is reached, at most 200 presses per
        // page, so a tab cycle that misses a control ends the loop.
        for (int i = 0; i < 200 && reached.size() < controls.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QWidget* w = QApplication::focusWidget();
            // Tab enters a group of radio buttons only once, so reaching one radio button counts
            // all its siblings as reached.
            if (auto* rb = qobject_cast<QRadioButton*>(w))
                for (QWidget* sib : rb->parentWidget()->findChildren<QRadioButton*>()) reached.insert(sib);
            reached.insert(w);
        }
        for (QWidget* w : controls)
            EXPECT_TRUE(reached.contains(w)) << w->metaObject()->className() << " "
                                            << (qobject_cast<QAbstractButton*>(w)
                                                    ? qobject_cast<QAbstractButton*>(w)->text().toStdString()
                                                    : w->objectName().toStdString());
        if (!shots.isEmpty()) {
            QDir().mkpath(shots);
            f.grab().save(shots + u"/konfiguracja_%1.png"_s.arg(page + 1));
        }
    }
}

}  // namespace
