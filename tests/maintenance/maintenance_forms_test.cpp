// The maintenance windows driven as the office uses them: a backup from its window, a restore
// refusing a missing file and asking before an archive of another year, quotes dropped from the
// archive name, an administrator function asking first and reporting only what was done, the
// consistency findings listed, the index rebuilding and the program history.
#include "maintenance/forms/admin_form.h"
#include "maintenance/forms/backup_form.h"
#include "maintenance/forms/index_rebuild_form.h"
#include "maintenance/forms/program_history_form.h"
#include "maintenance/forms/restore_form.h"

#include "base/run_state.h"
#include "maintenance/admin.h"
#include "maintenance/archive.h"
#include "store/aliases.h"
#include "store/connection.h"
#include "store/paths.h"
#include "support/fixture.h"
#include "support/rows.h"
#include "support/widgets.h"
#include "ui/report_preview.h"

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextDocument>

using namespace Qt::StringLiterals;
using namespace maintenance;
using test_support::MessageBoxes;

namespace {

// The base data is one product named Chleb. Restore tests change that name after archiving and
// expect Chleb back, which proves the restore happened.
class MaintenanceFormsTest : public test_support::StoreTest {
protected:
    void SetUp() override {
        // The firm and the year feed the default archive name (DEMO___) and the year comparison
        // made before a restore.
        base::run().firma = u"DEMO"_s;
        base::run().rok = 2026;
        test_support::insertRow(u"towary"_s, {{u"indeks"_s, u"00001"_s}, {u"nazwa"_s, u"Chleb"_s}});
    }
    QString name() { return store::scalar(u"SELECT nazwa FROM tarn.towary"_s).toString(); }
};

TEST_F(MaintenanceFormsTest, ABackupFromItsWindowRestoresFromTheOther) {
    TFormaZip zip;
    test_support::activate(&zip);
    // The default name points into the archive directory and begins with the firm followed by
    // three underscores.
    EXPECT_TRUE(zip.plik()->text().startsWith(QDir::toNativeSeparators(store::Paths::archiwum() + u"/DEMO___"_s)));
    // The name is converted back to forward slashes so sprawdzArchiwum and the later retype get
    // the same path.
    const QString file = QDir::fromNativeSeparators(zip.plik()->text());
    test_support::typeKeys(zip.opis(), u"Przed zmianą cen"_s);
    test_support::shot(&zip, u"TFormaZip"_s);
    {
        // While boxes is alive it records every message box. An empty list shows that a backup
        // asks nothing and warns of nothing.
        MessageBoxes boxes;
        zip.start()->click();
        EXPECT_TRUE(boxes.shown.isEmpty()) << qPrintable(boxes.shown.join(u"; "_s));
    }
    EXPECT_EQ(zip.status()->text(), kArchiwizacjaOk);
    EXPECT_EQ(zip.windowTitle(), u"Archiwizacja dla systemu Rogal"_s);
    // The description typed into the window is stored in the archive and read back by
    // sprawdzArchiwum.
    EXPECT_EQ(sprawdzArchiwum(file).opis, u"Przed zmianą cen"_s);

    store::exec(u"UPDATE tarn.towary SET nazwa = 'Zmieniony'"_s);
    TFormaUnzip unzip;
    test_support::activate(&unzip);
    // The path is typed wrapped in quotes, and the field must strip them before the restore uses
    // it.
    test_support::retype(unzip.plik(), u"\"%1\""_s.arg(QDir::toNativeSeparators(file)));
    EXPECT_EQ(unzip.plik()->text(), QDir::toNativeSeparators(file));  // the quotes are gone
    test_support::shot(&unzip, u"TFormaUnzip"_s);
    unzip.start()->click();
    EXPECT_EQ(unzip.status()->text(), kOdtworzona);
    EXPECT_EQ(name(), u"Chleb"_s);
    EXPECT_EQ(unzip.windowTitle(), u"Odtwarzanie archiwizacji dla systemu Rogal"_s);
}

TEST_F(MaintenanceFormsTest, RestoreRefusesAMissingFileAndAsksBeforeAnotherYearsArchive) {
    const QString file = store::Paths::archiwum() + u"/DEMO.zip"_s;
    // The archive is made while the open year is 2026, the year the question later names.
    Archiwizuj(file, {});
    store::exec(u"UPDATE tarn.towary SET nazwa = 'Zmieniony'"_s);
    TFormaUnzip unzip;
    test_support::retype(unzip.plik(), store::Paths::archiwum() + u"/nie-ma.zip"_s);
    unzip.start()->click();
    // A missing file is refused with the status message alone, and nothing is restored.
    EXPECT_EQ(unzip.status()->text(), kNieIstnieje);

    base::run().rok = 2027;  // the open year is now another one than the archive's
    test_support::retype(unzip.plik(), file);
    {
        // Answering no leaves the changed name in place and clears the status, so no restore is
        // reported.
        MessageBoxes no(false);
        unzip.start()->click();
        ASSERT_EQ(no.shown.size(), 1);
        EXPECT_TRUE(no.shown.first().contains(u"firmy DEMO, roku 2026"_s)) << qPrintable(no.shown.first());
    }
    EXPECT_EQ(name(), u"Zmieniony"_s);
    EXPECT_TRUE(unzip.status()->text().isEmpty());
    {
        // Answering yes to the same question restores the archive of the other year.
        MessageBoxes yes(true);
        unzip.start()->click();
    }
    EXPECT_EQ(name(), u"Chleb"_s);
}

TEST_F(MaintenanceFormsTest, TheArchiveIsPickedFromTheArchiveDirectoryByKeys) {
    const QString file = store::Paths::archiwum() + u"/DEMO___1_2_2026_9_5.zip"_s;
    Archiwizuj(file, {});
    store::exec(u"UPDATE tarn.towary SET nazwa = 'Zmieniony'"_s);
    TFormaUnzip unzip;
    unzip.show();
    test_support::activate(&unzip);
    // The cursor starts on the name, and Tab moves it to the choose button next to it.
    ASSERT_TRUE(unzip.plik()->hasFocus());
    QTest::keyClick(unzip.plik(), Qt::Key_Tab);  // the button stands next to the name
    EXPECT_TRUE(unzip.wybierz()->hasFocus());
    // F3 on the button opens the chooser named wyborArchiwum, which starts in the archive
    // directory and filters for zip files.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F3);
    auto* dialog = unzip.findChild<QFileDialog*>(u"wyborArchiwum"_s);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(QDir(dialog->directory()).canonicalPath(), QDir(store::Paths::archiwum()).canonicalPath());
    EXPECT_EQ(dialog->nameFilters(), QStringList{u"Archiwa ZIP (*.zip)"_s});
    test_support::shot(dialog, u"TFormaUnzip-wybor"_s);
    // The name typed in the dialog and Enter, as the office does it.
    auto* nameEdit = dialog->findChild<QLineEdit*>(u"fileNameEdit"_s);
    ASSERT_NE(nameEdit, nullptr);
    QTest::keyClicks(nameEdit, QFileInfo(file).fileName());
    QTest::keyClick(nameEdit, Qt::Key_Return);
    EXPECT_EQ(unzip.plik()->text(), QDir::toNativeSeparators(file));
    // When the dialog closes, focus returns to the name field so Enter can go on from there.
    EXPECT_EQ(unzip.focusWidget(), unzip.plik());  // back on the name when the dialog closes
    unzip.start()->click();
    EXPECT_EQ(unzip.status()->text(), kOdtworzona);
    EXPECT_EQ(name(), u"Chleb"_s);

    // Cancelling keeps the name; the next choice starts in the directory of the name typed.
    const QString other = root_.root() + u"/inne"_s;
    QDir().mkpath(other);
    // A path in another directory is typed, so the next dialog must start there rather than in the
    // archive directory.
    test_support::retype(unzip.plik(), QDir::toNativeSeparators(other + u"/x.zip"_s));
    unzip.wybierz()->click();
    dialog = unzip.findChild<QFileDialog*>(u"wyborArchiwum"_s);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(QDir(dialog->directory()).canonicalPath(), QDir(other).canonicalPath());
    // Rejecting the dialog leaves the typed name untouched.
    dialog->reject();
    EXPECT_EQ(unzip.plik()->text(), QDir::toNativeSeparators(other + u"/x.zip"_s));
}

TEST_F(MaintenanceFormsTest, AnAdministratorFunctionAsksFirstAndTheCheckListsItsFindings) {
    // One purchase document with 40 paid gives the payment-zeroing function something to clear.
    test_support::insertRow(u"dok_zak"_s, {{u"numer"_s, 1}, {u"splacono"_s, 40.0}});
    TForma114 admin;
    test_support::activate(&admin);
    test_support::shot(&admin, u"TForma114"_s);
    QPushButton* zeruj = admin.przycisk(u"Zerowanie wpłat za dokumenty"_s);
    ASSERT_NE(zeruj, nullptr);
    {
        MessageBoxes no(false);
        zeruj->click();
        // MessageBoxes records each box as title|text. Answering no stops after the single
        // question, and the amount stays 40.
        EXPECT_EQ(no.shown, QStringList{kCzyUruchomicTitle + u"|"_s + kCzyUruchomic});
    }
    EXPECT_EQ(store::scalar(u"SELECT splacono FROM tarn.dok_zak"_s).toDouble(), 40.0);
    {
        MessageBoxes yes(true);
        zeruj->click();
        // With yes, two boxes are shown: the question, then the report ending with the success
        // text. The amount becomes 0.
        ASSERT_EQ(yes.shown.size(), 2);
        EXPECT_TRUE(yes.shown.at(1).endsWith(kWykonanaPomyslnie));
    }
    EXPECT_EQ(store::scalar(u"SELECT splacono FROM tarn.dok_zak"_s).toDouble(), 0.0);
    EXPECT_EQ(admin.windowTitle(), u"Funkcje Administratora systemu:"_s);

    // A refused new rate: its message, and no success.
    {
        MessageBoxes yes(true);
        // Rate 22 is refused. The second box then carries the refusal and not the success text.
        test_support::retype(admin.zStawki(), u"22"_s);
        admin.przycisk(u"Aktualizacja stawek VAT"_s)->click();
        ASSERT_EQ(yes.shown.size(), 2);
        EXPECT_TRUE(yes.shown.at(0).startsWith(kZmianaStawekTitle));
        EXPECT_FALSE(yes.shown.at(1).contains(kWykonanoPoprawnie));
    }

    // A delivery-note line numbered 999 with no note is one damage the consistency check must
    // list.
    test_support::insertRow(u"poz_dowod"_s, {{u"nr_dowodu"_s, 999}});  // a line without its note
    admin.przycisk(u"Sprawdzenie spójności danych"_s)->click();
    EXPECT_TRUE(admin.wynikSprawdzenia()->toPlainText().contains(u"999"_s))
        << qPrintable(admin.wynikSprawdzenia()->toPlainText());
    // The findings also open in a window of their own that can be enlarged, printed and saved.
    auto* list = admin.findChild<ui::ReportPreview*>();
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->document()->toPlainText().contains(u"należy do nieistniejącego dowodu dostawy nr 999"_s));
    // A maximum width above the minimum means the window can be enlarged. F2 and F3 are its print
    // and save keys.
    EXPECT_GT(list->maximumWidth(), list->minimumWidth());
    EXPECT_NE(list->keyButton(QKeySequence(Qt::Key_F2)), nullptr);
    EXPECT_NE(list->keyButton(QKeySequence(Qt::Key_F3)), nullptr);
    delete list;
}

TEST_F(MaintenanceFormsTest, EnterRunsNoAdministratorFunctionAndEachOneAsksFirst) {
    test_support::insertRow(u"dok_zak"_s, {{u"numer"_s, 1}, {u"splacono"_s, 40.0}});
    TForma114 admin;
    admin.show();
    test_support::activate(&admin);
    // The cursor starts on the harmless button too (Enter on a focused button presses it).
    auto* focused = qobject_cast<QPushButton*>(admin.focusWidget());
    ASSERT_TRUE(focused);
    EXPECT_EQ(focused->text(), u"Esc - Powrót"_s);
    {
        MessageBoxes yes(true);
        QTest::keyClick(&admin, Qt::Key_Return);
        EXPECT_TRUE(yes.shown.isEmpty()) << yes.shown.join(u" / "_s).toStdString();
    }
    EXPECT_EQ(store::scalar(u"SELECT splacono FROM tarn.dok_zak"_s).toDouble(), 40.0);
    // Every panel's button asks before it rewrites or deletes anything.
    int panels = 0;
    // Every button labelled Uruchom tę funkcję must ask before acting. The consistency check is
    // skipped, as it only reads.
    for (QPushButton* b : admin.findChildren<QPushButton*>()) {
        if (b->text() != u"Uruchom tę funkcję"_s || b->objectName() == u"Sprawdzenie spójności danych"_s) continue;
        ++panels;
        MessageBoxes no(false);
        b->click();
        EXPECT_EQ(no.shown, QStringList{kCzyUruchomicTitle + u"|"_s + kCzyUruchomic}) << b->objectName().toStdString();
    }
    // Nine panels are expected, so a renamed button that drops out of the loop fails the test.
    EXPECT_EQ(panels, 9);
    EXPECT_EQ(store::scalar(u"SELECT splacono FROM tarn.dok_zak"_s).toDouble(), 40.0);
}

TEST_F(MaintenanceFormsTest, IndexRebuildingAndProgramHistory) {
    TForm79 f;
    test_support::activate(&f);
    EXPECT_EQ(f.alias()->currentText(), u"TARN"_s);
    // After a run the button reads Start again and the table name is cleared.
    f.start()->click();
    EXPECT_EQ(f.start()->text(), u"Start"_s);
    EXPECT_TRUE(f.tablica()->text().isEmpty());
    test_support::shot(&f, u"TForm79"_s);

    QFile w(store::Aliases::path(store::Alias::Tarn) + u"/wersja.txt"_s);
    ASSERT_TRUE(w.open(QIODevice::WriteOnly));
    // The file has CRLF line ends. Its first line is a version number and is not shown; the rest
    // is shown with plain newlines, as expected below.
    w.write("3.0.6\r\npierwsza zmiana\r\ndruga zmiana\r\n");
    w.close();
    TForm40 h;
    test_support::activate(&h);
    EXPECT_EQ(h.windowTitle(), u"Historia programu: Rogal v."_s + base::run().wersja);
    EXPECT_EQ(h.historia()->toPlainText(), u"pierwsza zmiana\ndruga zmiana"_s);
    // The cursor sits at the start, so the history is shown from its first line.
    EXPECT_EQ(h.historia()->textCursor().position(), 0);
    test_support::shot(&h, u"TForm40"_s);
    // Escape closes the history window.
    QTest::keyClick(&h, Qt::Key_Escape);
    EXPECT_FALSE(h.isVisible());
}

}  // namespace
