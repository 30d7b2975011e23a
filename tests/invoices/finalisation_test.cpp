// TfFinalVAT driven with keys: opened through the lent key as saving opens it, F2 prints the
// invoice on the screen, the voucher button comes alive as "Drukuj KP" (or "Drukuj KW" after a
// lowering correction) and prints its voucher, Esc runs the settlement of returns and its
// question, the report form opens its preview.
#include "invoices/forms/finalisation.h"
#include "invoices/forms/finalisation_commands.h"
#include "invoices/returns_settlement.h"
#include "print/forms/print_dialog.h"
#include "print_fixture.h"
#include "store/connection.h"
#include "support/printout.h"
#include "support/widgets.h"
#include "ui/lent_forms.h"
#include "ui/report_preview.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextTable>
#include <QTextLayout>
#include <QTextCursor>
#include <QTextBlock>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTextDocument>
#include <QAbstractTextDocumentLayout>
#include <QPrinter>
#include <memory>

using namespace invoice_print_test;
using namespace Qt::StringLiterals;

namespace {

// Polls the top-level widgets for up to 2000 ms for a visible widget of type T, then makes it
// active and waits until it is exposed. It returns nullptr on timeout, which the tests use to show
// that no window opened.
template <class T>
T* window() {
    // Stays null until a visible match turns up, so the lambda's return value ends the wait only
    // once a window is found.
    T* found = nullptr;
    (void)QTest::qWaitFor(
        [&] {
            // If several visible windows of type T exist, the last one in topLevelWidgets() order
            // wins, because found is overwritten on each match.
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* t = qobject_cast<T*>(w); t && t->isVisible()) found = t;
            return found != nullptr;
        },
        2000);
    // The window is activated and exposed so the key clicks sent next by open() and
    // printOnScreen() go to a shown, active window.
    if (found) {
        QApplication::setActiveWindow(found);
        (void)QTest::qWaitForWindowExposed(found);
    }
    return found;
}

// True once the window is destroyed (which clears the QPointer) or hidden within 2000 ms. The
// QPointer keeps a form that deletes itself on close from leaving a dangling pointer.
template <class T>
bool gone(const QPointer<T>& w) {
    return QTest::qWaitFor([&] { return !w || !w->isVisible(); }, 2000);
}

class FinalisationTest : public InvoicePrintTest {
protected:
    void SetUp() override {
        InvoicePrintTest::SetUp();
        // Each printout sent to the screen adds one entry of its text lines, so shown.size()
        // counts the printouts in order: invoice, voucher, then returns in the first test.
        print::setScreenViewer([this](const QString& path) { shown << test_support::printedLines(path).join(u"\n"_s); });
        // Registered before any openLent call so that the lent key of the finalisation form can be
        // opened.
        invoices::registerFinalisation();
        main_ = new QWidget;
        main_->resize(400, 300);
        main_->show();
    }
    // Leftover windows are closed before main_ is deleted, and the viewer lambda that captures
    // this is cleared before the base fixture tears down.
    void TearDown() override {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != main_ && w->isVisible()) w->close();
        delete main_;
        print::setScreenViewer({});
        ui::withdrawAllForms();
        InvoicePrintTest::TearDown();
    }
    // Builds the same request saving sends: invoice number, kind ("FA" or "KOR"), the afterSave
    // flag and the returns set aside as a list of maps. It opens the form through the lent key
    // with main_ as caller, then waits for the TfFinalVAT window.
    TfFinalVAT* open(qint64 numer, const QString& korekta, bool afterSave, const QVariantList& returns = {}) {
        ui::FormRequest r;
        r.caller = main_;
        r.args = {{u"numer"_s, numer}, {u"korekta"_s, korekta}, {u"afterSave"_s, afterSave}, {u"returns"_s, returns}};
        ui::openLent(QString::fromLatin1(ui::lent::kInvoiceFinalisation), r);
        return window<TfFinalVAT>();
    }
    // Chooses the screen in the open print dialog of the kind and prints.
    void printOnScreen(int kind) {
        // Held in a QPointer because F2 prints and closes the dialog, and gone() must then see it
        // disappear.
        QPointer<TForma91> dialog = window<TForma91>();
        ASSERT_TRUE(dialog);
        EXPECT_EQ(dialog->kind(), kind);
        // Exactly one scheme named EKRAN must exist; choosing it routes the printout to the
        // replaced screen viewer and so into shown.
        const auto screen = dialog->schemeList()->findItems(u"EKRAN"_s, Qt::MatchExactly);
        ASSERT_EQ(screen.size(), 1);
        dialog->schemeList()->setCurrentItem(screen.front());
        QTest::keyClick(dialog, Qt::Key_F2);
        ASSERT_TRUE(gone(dialog));
    }

    // 10 loaves returned on the note 101 of the invoice 7/2026.
    static void returnedOnNote101() {
        // Quantities agree: 130 delivered less 10 returned gives the 120 in suma, and the 10
        // returned loaves are what the Esc question later reports.
        store::exec(u"INSERT INTO tarn.poz_dowod (nr_dowodu, nr_wyrobu, tskrot, nzw_wyrobu, ilosc, zwrot, suma) "
                    "VALUES (101, '20001', 'CHL', 'Chleb wiejski krojony 600 g', 130, 10, 120)"_s);
    }

    QStringList shown;
    QWidget* main_ = nullptr;
};

TEST_F(FinalisationTest, F2PrintsTheInvoiceTheReceiptFollowsAndEscOffersTheSettlementOfReturns) {
    // sort_fa = 1 is what leaves the sort box checked and lists the lines by name, so "Sok
    // jabłkowy" comes before "Woda źródlana".
    setKonfig("sort_fa", 1);
    addInvoice7();
    returnedOnNote101();
    test_support::MessageBoxes boxes(true);

    QPointer<TfFinalVAT> fin = open(7, u"FA"_s, true);
    ASSERT_TRUE(fin);
    test_support::shot(fin, u"tffinalvat"_s);
    EXPECT_EQ(fin->windowTitle(), u"Wydruk dokumentu"_s);
    EXPECT_EQ(fin->kindLabel()->text(), u"FAKTURA VAT Nr:"_s);
    EXPECT_EQ(fin->numberLabel()->text(), u"7/2026"_s);
    EXPECT_EQ(fin->osobaField()->text(), u"Jan Kowalski"_s);
    EXPECT_TRUE(fin->sortBox()->isChecked());  // from sort_fa
    EXPECT_EQ(fin->sortBox()->objectName(), u"CheckBox3"_s);
    EXPECT_FALSE(fin->receiptButton()->isEnabled());

    fin->osobaField()->clear();
    QTest::keyClicks(fin->osobaField(), u"Ewa Nowak"_s);
    // F2 opens the print dialog of the invoice kind; the edited person "Ewa Nowak" must reach the
    // printout.
    QTest::keyClick(fin, Qt::Key_F2);
    printOnScreen(invoices::kInvoiceKind);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].contains(u"FAKTURA VAT NR: 7/2026"_s));
    EXPECT_TRUE(shown[0].contains(u"Ewa Nowak"_s));
    EXPECT_TRUE(shown[0].contains(u"Wartość dokumentu:   706.24"_s));
    EXPECT_LT(shown[0].indexOf(u"Sok jabłkowy"_s), shown[0].indexOf(u"Woda źródlana"_s));  // by name, not by code
    ASSERT_TRUE(fin);
    // The voucher button was disabled at opening and comes alive only after the invoice has been
    // printed.
    EXPECT_TRUE(fin->receiptButton()->isEnabled());
    EXPECT_EQ(fin->receiptButton()->text(), u"Drukuj &KP"_s);
    EXPECT_DOUBLE_EQ(fin->lastTotal(), 706.24);

    QApplication::setActiveWindow(fin);
    QTest::mouseClick(fin->receiptButton(), Qt::LeftButton);
    printOnScreen(invoices::kReceiptKind);
    ASSERT_EQ(shown.size(), 2);
    EXPECT_TRUE(shown[1].contains(u"D O W O D  W P L A T Y"_s));
    EXPECT_TRUE(shown[1].contains(u"kwota faktury:   706.24"_s));

    // Esc: the settlement of returns finds 10 loaves returned and asks; OK prints the suggestion.
    QApplication::setActiveWindow(fin);
    // MessageBoxes(true) answers the question with OK, so a returns printout follows and the form
    // closes.
    QTest::keyClick(fin, Qt::Key_Escape);
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown[0], QString::fromUtf8(invoices::kTitleZwroty) + u"|"_s +
                                  QString::fromUtf8(invoices::kMsgNierozliczoneZwroty));
    printOnScreen(invoices::kReturnsKind);
    ASSERT_EQ(shown.size(), 3);
    EXPECT_TRUE(shown[2].contains(u"| 7/2026           | 02-03-2026 | CHL "_s));
    EXPECT_TRUE(gone(fin));
}

// A correction is opened by its own number 1 with kind "KOR". Esc on it asks no question, so
// boxes.shown stays empty.
TEST_F(FinalisationTest, ALoweringCorrectionEnablesTheDisbursementVoucherAndSettlesNoReturns) {
    addInvoice7();
    addLoweringCorrection();
    test_support::MessageBoxes boxes(true);
    QPointer<TfFinalVAT> fin = open(1, u"KOR"_s, true);
    ASSERT_TRUE(fin);
    EXPECT_EQ(fin->kindLabel()->text(), u"KOREKTA FAKTURY VAT Nr:"_s);
    EXPECT_EQ(fin->numberLabel()->text(), u"1/KOR/2026"_s);
    EXPECT_TRUE(fin->osobaField()->hasFocus());
    QTest::keyClick(fin, Qt::Key_F2);
    printOnScreen(invoices::kInvoiceKind);
    ASSERT_TRUE(fin);
    EXPECT_EQ(fin->receiptButton()->text(), u"Drukuj &KW"_s);
    EXPECT_TRUE(fin->receiptButton()->isEnabled());
    QApplication::setActiveWindow(fin);
    QTest::keyClick(fin, Qt::Key_Escape);
    EXPECT_TRUE(gone(fin));
    EXPECT_TRUE(boxes.shown.isEmpty());
}

// The first block has no returns, so no question is asked. After the note-101 row is added,
// MessageBoxes(false) declines the one question, and no print dialog appears within the 2 s wait.
TEST_F(FinalisationTest, ClosingWithoutReturnsOrWithTheQuestionDeclinedPrintsNothing) {
    addInvoice7();
    {
        test_support::MessageBoxes boxes(true);
        QPointer<TfFinalVAT> fin = open(7, u"FA"_s, true);
        ASSERT_TRUE(fin);
        QTest::keyClick(fin, Qt::Key_Escape);
        EXPECT_TRUE(gone(fin));
        EXPECT_TRUE(boxes.shown.isEmpty());
    }
    returnedOnNote101();
    test_support::MessageBoxes boxes(false);
    QPointer<TfFinalVAT> fin = open(7, u"FA"_s, true);
    ASSERT_TRUE(fin);
    QTest::keyClick(fin, Qt::Key_Escape);
    EXPECT_TRUE(gone(fin));
    EXPECT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(window<TForma91>(), nullptr);
}

// With zwrotyfa = 1 the note-101 return is already deducted from the billed quantity. Only the
// negative line passed in (-3 of 20003) is settled, so CHL must not appear.
TEST_F(FinalisationTest, TheNegativeLinesSetAsideBySavingAreSettledWhenInvoicesAreBilledLessReturns) {
    setKonfig("zwrotyfa", 1);
    addInvoice7();
    returnedOnNote101();  // already taken off the billed quantity: not settled again
    test_support::MessageBoxes boxes(true);
    QPointer<TfFinalVAT> fin =
        open(7, u"FA"_s, true,
             {QVariantMap{{u"indeks"_s, u"20003"_s}, {u"tkod"_s, u"DROZ"_s}, {u"nazwa"_s, u"Drożdżówka z serem"_s},
                          {u"ilosc"_s, -3}}});
    ASSERT_TRUE(fin);
    QTest::keyClick(fin, Qt::Key_Escape);
    ASSERT_EQ(boxes.shown.size(), 1);
    printOnScreen(invoices::kReturnsKind);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].contains(u"| 7/2026           | 02-03-2026 | DROZ     | Drożdżówka z serem"_s)) << shown[0].toStdString();
    EXPECT_FALSE(shown[0].contains(u"CHL"_s));
    EXPECT_TRUE(gone(fin));
}

// podglad = 1 with afterSave false; F3 opens the report preview instead of a text printout.
TEST_F(FinalisationTest, F3ShowsTheInvoiceAsAReportForPdfAndEMail) {
    addInvoice7();
    setKonfig("podglad", 1);
    // A street stored with its kind is printed once ("ul. ul." before).
    store::exec(u"UPDATE tarn.kontrah SET ulica = 'ul. Piotrkowska 100' WHERE ulica = 'Piotrkowska 100'"_s);
    QPointer<TfFinalVAT> fin = open(7, u"FA"_s, false);
    ASSERT_TRUE(fin);
    QTest::keyClick(fin, Qt::Key_F3);
    ui::ReportPreview* preview = window<ui::ReportPreview>();
    ASSERT_TRUE(preview);
    test_support::shot(preview, u"tffinalvat_raport"_s);
    EXPECT_EQ(preview->windowTitle(), u"Faktura VAT nr 7/2026"_s);
    const QString text = preview->document()->toPlainText();
    EXPECT_TRUE(text.contains(u"FAKTURA VAT NR: 7/2026"_s));
    EXPECT_TRUE(text.contains(u"Sklep Spożywczy \"Pod Lipą\""_s));  // the buyer as invoiced
    EXPECT_FALSE(text.contains(u"Delikatesy Lipa"_s));
    EXPECT_TRUE(text.contains(u"706,24"_s));
    // The report form spells the amount with Polish letters; the text printouts keep theirs.
    EXPECT_TRUE(text.contains(u"sześćset sześć złotych dwadzieścia cztery grosze"_s)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"ul. Piotrkowska 100"_s));
    EXPECT_FALSE(text.contains(u"ul. ul."_s));
    // No heading of the line table is broken inside a word on the page: the document laid out as
    // QTextDocument::print lays it out (its own page when it has one, else a copy laid out anew
    // on the printer's A4 page), every line break of a heading cell falls between words.
    QTextDocument* onScreen = preview->document();
    // Owns a clone only when the document needs laying out anew; otherwise doc points at the
    // on-screen document.
    std::unique_ptr<QTextDocument> copy;
    QPrinter printer(QPrinter::HighResolution);
    QTextDocument* doc = onScreen;
    // Mirrors what QTextDocument::print does: a document without a valid page size is cloned and
    // laid out on an A4 PDF printer page with zero printer margins.
    if (!onScreen->pageSize().isValid() || onScreen->pageSize().isNull()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setPageSize(QPageSize(QPageSize::A4));
        printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
        copy.reset(onScreen->clone());
        copy->documentLayout()->setPaintDevice(&printer);
        // A 2 cm margin in device pixels: 2 / 2.54 inches times the logical DPI, e.g. about 945
        // pixels at 1200 DPI.
        copy->setDocumentMargin(2 / 2.54 * printer.logicalDpiY());
        copy->setPageSize(QSizeF(printer.width(), printer.height()));
        doc = copy.get();
    }
    int headings = 0;
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
        QTextTable* table = QTextCursor(b).currentTable();
        // Only blocks in the first row of a table count, and only tables whose first cell reads
        // "Lp", that is the line table.
        if (!table || table->cellAt(b.position()).row() != 0) continue;
        if (table->cellAt(0, 0).firstCursorPosition().block().text() != u"Lp"_s) continue;
        const QString t = b.text();
        QTextLayout* layout = b.layout();
        ++headings;
        // Whatever the fonts of the workstation, a heading breaks only where the form breaks it.
        EXPECT_TRUE(b.blockFormat().nonBreakableLines()) << "heading may wrap: " << t.toStdString();
        // Every line break except the end of the last line is checked. The characters on both
        // sides of the break must not both be letters or digits, so "Ilo|ść" would fail.
        for (int i = 0; i + 1 < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            const int end = line.textStart() + line.textLength();
            ASSERT_GT(end, 0);
            // A break at the very end of the text treats the next character as a space, so it
            // passes.
            const QChar before = t.at(end - 1), after = end < t.size() ? t.at(end) : QChar(u' ');
            EXPECT_FALSE(before.isLetterOrNumber() && after.isLetterOrNumber())
                << "heading broken inside a word: " << t.left(end).toStdString() << " | " << t.mid(end).toStdString();
        }
    }
    // At least 11 heading cells must be found, so the check cannot pass simply because the table
    // was never reached.
    EXPECT_GE(headings, 11);
    // The PDF goes to the temp directory, must exceed 1000 bytes to show content was written, and
    // is removed afterwards.
    const QString pdf = QDir::temp().filePath(u"rogal_faktura_test.pdf"_s);
    preview->savePdf(pdf);
    EXPECT_GT(QFileInfo(pdf).size(), 1000);
    QFile::remove(pdf);
}

}  // namespace
