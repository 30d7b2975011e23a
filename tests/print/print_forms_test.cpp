// The print dialog TForma91 driven with keys (scheme chosen with the arrows, the port following,
// F2 printing, Esc going back without printing, a failed printout keeping it open), its opening
// over the calling form from the main-window commands, the start-up steps those commands
// install, and the program's own text viewer with its PDF.
#include "print/forms/commands.h"
#include "print/forms/print_dialog.h"
#include "print/forms/text_viewer.h"
#include "print/main_printouts.h"
#include "print/printing.h"
#include "base/run_state.h"
#include "shell/startup.h"
#include "base/config.h"
#include "store/connection.h"
#include "store/paths.h"
#include "base/startup_checks.h"
#include "support/fixture.h"
#include "ui/lent_forms.h"
#include "ui/messages.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QFontInfo>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

using namespace print;

namespace {

// Each test starts from a fresh run state with the working date 15-03-2026, which is the date the
// contractor extract prints in its first line. The configuration row, the three print schemes and
// both conversion tables are filled first. The process starter, the screen viewer and the message
// handler are swapped for recorders, so no program, window or message box is really opened.
// TearDown puts the old starter back and clears the other two.
class PrintFormsTest : public test_support::StoreTest {
protected:
    void SetUp() override {
        base::run() = base::RunState{};
        base::run().dataPracy = QDate(2026, 3, 15);
        base::SprawdzKonfiguracje({});
        SprawdzPolish();
        SprawdzPolishCode();
        store::exec(u"UPDATE tarn.konfig SET konwersja = 0"_s);
        // Returning true reports the helper as started. Each start is kept as the program's file
        // name followed by its arguments, and the old starter is saved so TearDown can restore it.
        previous_ = setProcessStarter([this](const QString& program, const QStringList& args, bool) {
            started << QFileInfo(program).fileName() + QLatin1Char(' ') + args.join(QLatin1Char(' '));
            return true;
        });
        setScreenViewer([this](const QString& path) { shown << path; });
        // Each message is kept as "title|text". Returning true answers the box without showing it,
        // so a failed printout can be checked from boxes.
        ui::setMessageHandler([this](ui::MessageKind, const QString& title, const QString& text) {
            boxes << title + QLatin1Char('|') + text;
            return true;
        });
    }
    void TearDown() override {
        setProcessStarter(previous_);
        setScreenViewer({});
        ui::setMessageHandler({});
    }
    // This producer records which scheme it ran for. It writes a one-line file that begins with
    // the scheme's normal codes, so the file exists for the helper or the viewer afterwards.
    Producer counting() {
        return [this](const PrintJob& job) {
            produced << job.scheme.nazwa;
            TextFile f(job.path);
            f.line(job.scheme.normal() + u"Wydruk próbny"_s);
            f.close();
        };
    }
    static void show(QWidget& w) {
        w.show();
        activate(w);
    }
    // Key clicks reach the list only once the window is active, so this polls for at most 200 x 10
    // ms = 2 s. A failed ASSERT here returns from this helper only, and the test goes on.
    static void activate(QWidget& w) {
        w.activateWindow();
        for (int i = 0; i < 200 && QApplication::activeWindow() != &w; ++i) QTest::qWait(10);
        ASSERT_EQ(QApplication::activeWindow(), &w);
    }

    // These are filled by the recorders installed in SetUp and checked by the tests.
    QStringList produced, started, shown, boxes;
    ProcessStarter previous_;
};

TEST_F(PrintFormsTest, TheArrowsChooseTheSchemeAndF2PrintsOnItsPort) {
    TForma91 f(kKindContractors, counting());
    show(f);
    EXPECT_EQ(f.windowTitle(), u"Wydruk"_s);
    QStringList captions;
    for (QLabel* l : f.findChildren<QLabel*>()) captions << l->text();
    EXPECT_TRUE(captions.contains(u"Wybierz schemat wydruku:"_s));
    EXPECT_TRUE(captions.contains(u"Wydruk do portu:"_s));
    EXPECT_EQ(f.drukujButton()->text(), u"F2 - Drukuj"_s);
    EXPECT_EQ(f.keyButton(QKeySequence(Qt::Key_Escape))->text(), u"Esc - Powrót"_s);
    QStringList menu;
    for (QAction* a : f.menu()->actions()) {
        menu << a->text();
        if (a->menu())
            for (QAction* sub : a->menu()->actions()) menu << u"  "_s + sub->text();
    }
    EXPECT_EQ(menu, (QStringList{u"Menu"_s, u"  Drukuj"_s, u"  Powrót"_s}));

    // Every scheme listed, the first chosen, its port shown; the port follows every move.
    ASSERT_EQ(f.schemeList()->count(), 3);
    EXPECT_EQ(f.schemeList()->item(0)->text(), u"IGŁOWA - OKI"_s);
    EXPECT_EQ(f.schemeList()->currentRow(), 0);
    EXPECT_EQ(f.portLabel()->text(), u"(LPT1)"_s);
    EXPECT_TRUE(f.schemeList()->hasFocus());
    // Row 1 is the laser scheme, whose port is LPT2.
    QTest::keyClick(f.schemeList(), Qt::Key_Down);
    EXPECT_EQ(f.portLabel()->text(), u"(LPT2)"_s);
    EXPECT_EQ(f.portCaption()->text(), u"Wydruk do portu:"_s);
    // The screen scheme names no port.
    QTest::keyClick(f.schemeList(), Qt::Key_Down);
    EXPECT_EQ(f.portCaption()->text(), u"Wydruk na ekran"_s);
    EXPECT_EQ(f.portLabel()->text(), QString());
    // A screenshot is saved only when ROGAL_SHOTS names a directory.
    if (const QString dir = qEnvironmentVariable("ROGAL_SHOTS"); !dir.isEmpty()) {
        EXPECT_TRUE(f.grab().save(dir + u"/print_dialog_screen.png"_s));
    }
    QTest::keyClick(f.schemeList(), Qt::Key_Up);
    EXPECT_EQ(f.portCaption()->text(), u"Wydruk do portu:"_s);
    EXPECT_EQ(f.portLabel()->text(), u"(LPT2)"_s);

    // With row 1 chosen, F2 runs the producer once for that scheme and starts the helper with the
    // native file path and LPT2. The dialog is then accepted and hidden, and no message is shown.
    QTest::keyClick(f.schemeList(), Qt::Key_F2);
    EXPECT_EQ(produced, QStringList{u"LASEROWA - HP"_s});
    EXPECT_EQ(started, QStringList{QFileInfo(helperPath()).fileName() + QLatin1Char(' ') +
                                   QDir::toNativeSeparators(pathOfKind(kKindContractors)) + u" LPT2"_s});
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(f.result(), QDialog::Accepted);
    EXPECT_TRUE(boxes.isEmpty());
}

TEST_F(PrintFormsTest, EscGoesBackWithoutPrinting) {
    TForma91 f(kKindContractors, counting());
    show(f);
    QTest::keyClick(f.schemeList(), Qt::Key_Down);
    QTest::keyClick(f.schemeList(), Qt::Key_Escape);
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(f.result(), QDialog::Rejected);
    EXPECT_TRUE(produced.isEmpty());
    EXPECT_TRUE(started.isEmpty());
    // The fixture begins with no print file, so this checks that Esc wrote nothing.
    EXPECT_FALSE(QFile::exists(pathOfKind(kKindContractors)));
}

TEST_F(PrintFormsTest, EkranChosenWithKeysShowsTheFileAndSendsNothing) {
    TForma91 f(13, counting());
    // okopia is set after the dialog is built, so it is read when F2 prints. For kind 13 it would
    // give two copies, but EKRAN still runs the producer only once.
    store::exec(u"UPDATE tarn.konfig SET okopia = 1"_s);
    show(f);
    // End jumps to the last row, which is the screen scheme.
    QTest::keyClick(f.schemeList(), Qt::Key_End);
    EXPECT_EQ(f.chosen()->nazwa, u"EKRAN"_s);
    QTest::keyClick(f.schemeList(), Qt::Key_F2);
    EXPECT_EQ(produced, QStringList{u"EKRAN"_s});
    EXPECT_EQ(shown, QStringList{pathOfKind(13)});
    EXPECT_TRUE(started.isEmpty());
}

TEST_F(PrintFormsTest, AFailedPrintoutShowsTheErrorAndKeepsTheDialog) {
    // A producer that throws must lead to one message box holding the exception header and the
    // error text. The helper is not started and the dialog stays open, so Esc can still close it.
    TForma91 f(kKindContractors, [](const PrintJob&) { throw store::DbError(u"no such table: kontrah"_s); });
    show(f);
    QTest::keyClick(f.schemeList(), Qt::Key_F2);
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].contains(u"UWAGA - nastąpił wyjątek (błąd) !!!"_s)) << boxes[0].toStdString();
    EXPECT_TRUE(boxes[0].contains(u"no such table: kontrah"_s));
    EXPECT_TRUE(f.isVisible());
    EXPECT_TRUE(started.isEmpty());
    QTest::keyClick(f.schemeList(), Qt::Key_Escape);
    EXPECT_FALSE(f.isVisible());
}

TEST_F(PrintFormsTest, WithoutSchemesNothingCanBePrinted) {
    store::exec(u"DELETE FROM tarn.konfigprn"_s);
    TForma91 f(kKindContractors, counting());
    show(f);
    // With the scheme table empty nothing is chosen. The port shows "()", the Drukuj button is
    // disabled and F2 is ignored.
    EXPECT_EQ(f.chosen(), nullptr);
    EXPECT_EQ(f.portLabel()->text(), u"()"_s);
    EXPECT_FALSE(f.drukujButton()->isEnabled());
    QTest::keyClick(f.schemeList(), Qt::Key_F2);
    EXPECT_TRUE(produced.isEmpty());
    EXPECT_TRUE(f.isVisible());
}

TEST_F(PrintFormsTest, TheMainWindowCommandsOpenTheDialogOverTheirCaller) {
    registerCommands();
    setScreenViewer([this](const QString& path) { shown << path; });  // registerCommands installed the real viewer
    ASSERT_TRUE(ui::isLent(u"wyciag_kontrahentow"_s));
    ASSERT_TRUE(ui::isLent(u"stany_surowca"_s));
    store::exec(u"INSERT INTO tarn.kontrah (numer, nazwa1) VALUES (10001, 'Żabka')"_s);
    QWidget opener;
    show(opener);
    // Each case gives the command name, the printout kind it opens and the start of the line its
    // printout must begin with.
    const struct {
        const char* command;
        int kind;
        const char* firstLine;
    } cases[] = {{"wyciag_kontrahentow", 3, "WYCIAG Z BAZY KONTRAHENTÓW na dzien: 15-03-2026"},
                 {"stany_surowca", 46, "Wydruk stanów magazynowych (magazyn surowca)"}};
    for (const auto& c : cases) {
        // The dialog is created as a child of the opener, so findChild locates it.
        ui::openLent(QLatin1String(c.command), &opener);
        auto* f = opener.findChild<TForma91*>();
        ASSERT_NE(f, nullptr) << c.command;
        EXPECT_EQ(f->kind(), c.kind);
        // Window-modal over the caller: the caller takes no input until the dialog closes.
        EXPECT_EQ(f->windowModality(), Qt::WindowModal);
        EXPECT_EQ(f->parentWidget(), &opener);
        EXPECT_TRUE(f->testAttribute(Qt::WA_DeleteOnClose));
        EXPECT_EQ(QApplication::activeModalWidget(), f);
        activate(*f);  // the window manager's part
        // End then F2 prints to screen, and closing the dialog only schedules its deletion because
        // of WA_DeleteOnClose.
        QTest::keyClick(f->schemeList(), Qt::Key_End);
        QTest::keyClick(f->schemeList(), Qt::Key_F2);
        QTest::qWait(0);
        // The deferred delete is forced here. Without it the old dialog would still be a child,
        // and the next case's findChild could return it.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(opener.findChild<TForma91*>(), nullptr) << c.command;
        ASSERT_EQ(shown.size(), 1) << c.command;
        // takeFirst empties shown, so the size check in the next case again expects exactly one
        // path.
        EXPECT_EQ(shown.takeFirst(), pathOfKind(c.kind));
        EXPECT_TRUE(TextViewer::readPrintout(pathOfKind(c.kind)).startsWith(QString::fromUtf8(c.firstLine))) << c.command;
    }
}

TEST_F(PrintFormsTest, TheStartupStepsCreateTheHelperAndTheTables) {
    // registerCommands installs the start-up steps for the helper and the two tables. The tables
    // are emptied and the helper removed beforehand, so each step has to recreate its part.
    registerCommands();
    store::exec(u"DELETE FROM tarn.polish"_s);
    store::exec(u"DELETE FROM tarn.polishcode"_s);
    QFile::remove(helperPath());
    base::StartupHost host;
    base::StartupExtensions& e = base::startupExtensions();
    ASSERT_TRUE(e.drukuj && e.polish && e.polishCode);
    e.drukuj(host);
    e.polish(host);
    e.polishCode(host);
    EXPECT_TRUE(QFile::exists(helperPath()));
    EXPECT_EQ(store::scalar(u"SELECT COUNT(*) FROM tarn.polish"_s).toInt(), 3);
    // 3 conversion schemes x 18 Polish letters = 54 code rows.
    EXPECT_EQ(store::scalar(u"SELECT COUNT(*) FROM tarn.polishcode"_s).toInt(), 54);
}

TEST_F(PrintFormsTest, TheViewerShowsThePrintoutAndSavesItAsPdf) {
    store::exec(u"INSERT INTO tarn.kontrah (numer, nazwa1, miasto) VALUES (10001, 'Piekarnia Łódzka', 'Łódź')"_s);
    // This is the first scheme, IGŁOWA - OKI. Its codes contain zero bytes, which the viewer must
    // drop (checked below).
    Scheme oki = readSchemes().front();
    writeContractorExtract(PrintJob{oki, 3, 1, 1, pathOfKind(3)}, QDate(2026, 3, 15));
    TextViewer v(pathOfKind(3));
    show(v);
    const QString text = v.view()->toPlainText();
    // Decoded from Windows-1250, the printer codes left out.
    EXPECT_TRUE(text.startsWith(u"WYCIAG Z BAZY KONTRAHENTÓW na dzien: 15-03-2026\n"_s));
    EXPECT_TRUE(text.contains(u"|Łódź "_s));
    EXPECT_FALSE(text.contains(QChar(0)));
    EXPECT_FALSE(text.contains(QLatin1Char('\r')));
    EXPECT_TRUE(QFontInfo(v.view()->font()).fixedPitch());
    EXPECT_TRUE(v.view()->isReadOnly());

    // The temporary directory and the PDF inside it are removed when the test ends.
    QTemporaryDir dir;
    const QString pdf = dir.filePath(u"kontrah.pdf"_s);
    v.saveAsPdf(pdf);
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.read(5) == "%PDF-");
    EXPECT_GT(f.size(), 1000);
    // A place that cannot be written is reported.
    EXPECT_THROW(v.saveAsPdf(dir.filePath(u"brak/katalogu/x.pdf"_s)), store::DbError);
    QTest::keyClick(v.view(), Qt::Key_Escape);
    EXPECT_FALSE(v.isVisible());
}

}  // namespace
