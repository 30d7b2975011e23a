// The report forms: each fits a 1366x768 screen (with ROGAL_SHOTS=<dir> written as PNGs), the
// export form run by its keys from the invoice register, the posting preview and the register
// form's request.
#include "reports/reports_fixture.h"

#include "invoices/forms/commands.h"
#include "invoices/forms/invoice_register.h"
#include "print/forms/print_dialog.h"
#include "reports/forms/commands.h"
#include "reports/forms/code_list_box.h"
#include "reports/forms/commission_form.h"
#include "reports/forms/export_forms.h"
#include "reports/forms/margin_forms.h"
#include "reports/forms/summary_forms.h"
#include "reports/forms/vat_register_form.h"
#include "store/connection.h"
#include "support/rows.h"
#include "support/widgets.h"
#include "ui/lent_forms.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace reports;

namespace reports_test {
namespace {

// Forms are built on the account set, invoice 12/2026 and its correction, with the report commands
// registered. TearDown closes what the tests left open before the base fixture resets the run
// state.
class ReportFormsTest : public ReportsTest {
protected:
    void SetUp() override {
        ReportsTest::SetUp();
        addAccountsAndContractors();
        addInvoice();
        addCorrection();
        reports::registerCommands();
    }
    void TearDown() override {
        // Closing every visible top-level window keeps topLevel<T>() in the next test from finding
        // a form left over from this one.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible()) w->close();
        ui::withdrawAllForms();
        ReportsTest::TearDown();
    }
    // Shows the form, waits until it is exposed (the wait's result is ignored), checks the size,
    // then hands the form to test_support::shot.
    static void shot(QWidget* w, const QString& name) {
        w->show();
        (void)QTest::qWaitForWindowExposed(w);
        // frameGeometry includes the window frame, so the title bar and borders count against the
        // 1366×768 limit.
        const QSize s = w->frameGeometry().size();
        EXPECT_LE(s.width(), 1366) << name.toStdString();
        EXPECT_LE(s.height(), 768) << name.toStdString();
        test_support::shot(w, name);
    }
    // Returns the first visible top-level widget that qobject_cast accepts as T, or nullptr;
    // hidden windows of that type are skipped.
    template <class T>
    static T* topLevel() {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* t = qobject_cast<T*>(w); t && t->isVisible()) return t;
        return nullptr;
    }
};

// Each form is parented to main, which is sized like the screen, and is deleted with main at the
// end of the test.
TEST_F(ReportFormsTest, EveryFormFitsTheScreen) {
    QWidget main;
    main.resize(1366, 768);
    shot(new TForm32(RegisterMode::Sales, &main), u"TForm32_sprzedaz"_s);
    shot(new TForm32(RegisterMode::Purchases, &main), u"TForm32_zakup"_s);
    shot(new TForma121(ExportMode::Sales, {{12, u"FA"_s}}, &main), u"TForma121"_s);
    shot(new TForma123(12, u"FA"_s, &main), u"TForma123"_s);
    shot(new TForm24(SummarySource::Releases, &main), u"TForm24"_s);
    shot(new TfSumZest(SummedKind::InvoicesAndReleases, &main), u"TfSumZest2"_s);
    shot(new TfZestawienieMarzy(&main), u"TfZestawienieMarzy"_s);
    shot(new TForma140(&main), u"TForma140"_s);
    shot(new TForma104(CommissionMode::RouteCommission, &main), u"TForma104"_s);
}

// F2 with no route shows one message ending in kMsgPodajTrase and opens no print dialog. Once
// route 2 is entered, F2 opens TForma91 with kind 41.
TEST_F(ReportFormsTest, ACommissionWithoutARouteIsRefusedBeforePrinting) {
    test_support::MessageBoxes boxes;
    QWidget main;
    auto* f = new TForma104(CommissionMode::RouteCommission, &main);
    f->show();
    test_support::activate(f);
    QTest::keyClick(f, Qt::Key_F2);
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_TRUE(boxes.shown[0].endsWith(kMsgPodajTrase));
    EXPECT_EQ(topLevel<TForma91>(), nullptr);
    f->route()->setText(u"2"_s);
    QTest::keyClick(f, Qt::Key_F2);
    ASSERT_NE(topLevel<TForma91>(), nullptr);
    EXPECT_EQ(topLevel<TForma91>()->kind(), 41);
}

// The list "9;10" lacks the closing semicolon, so F2 stops at the kMsgZakonczSrednikiem message.
TEST_F(ReportFormsTest, TheMarginRefusesAnUnfinishedPointListBeforePrinting) {
    test_support::MessageBoxes boxes;
    QWidget main;
    auto* f = new TfZestawienieMarzy(&main);
    f->show();
    test_support::activate(f);
    f->points()->edit()->setText(u"9;10"_s);
    f->points()->only()->setChecked(true);
    QTest::keyClick(f, Qt::Key_F2);
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_TRUE(boxes.shown[0].endsWith(kMsgZakonczSrednikiem));
    EXPECT_EQ(topLevel<TForma91>(), nullptr);
}

// The product list behaves like the margin's point list: "12;15" is refused, and "12;15;" opens
// the print dialog with kSummaryNotesKind.
TEST_F(ReportFormsTest, TheSummaryRefusesAnUnfinishedProductList) {
    test_support::MessageBoxes boxes;
    QWidget main;
    auto* f = new TForm24(SummarySource::Notes, &main);
    f->show();
    test_support::activate(f);
    EXPECT_EQ(f->windowTitle(), u"Zestawienie->Sprzedaż pieczywa->Dowody dostaw"_s);
    f->products()->edit()->setText(u"12;15"_s);
    f->products()->only()->setChecked(true);
    QTest::keyClick(f, Qt::Key_F2);
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_TRUE(boxes.shown[0].endsWith(kMsgZakonczSrednikiem)) << boxes.shown[0].toStdString();
    EXPECT_EQ(topLevel<TForma91>(), nullptr);
    f->products()->edit()->setText(u"12;15;"_s);
    QTest::keyClick(f, Qt::Key_F2);
    TForma91* dialog = topLevel<TForma91>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->kind(), kSummaryNotesKind);
}

TEST_F(ReportFormsTest, TheRegisterFormAsksForWhatItShows) {
    // numery_fa gets the SYSTEM series for FA and KOR and the SKLEP series for FA. The series box
    // shows two entries, one per separator.
    test_support::insertRow(u"numery_fa"_s, {{u"typ"_s, u"FA"_s}, {u"numer"_s, 12}, {u"separator"_s, u"SYSTEM"_s}});
    test_support::insertRow(u"numery_fa"_s, {{u"typ"_s, u"KOR"_s}, {u"numer"_s, 1}, {u"separator"_s, u"SYSTEM"_s}});
    test_support::insertRow(u"numery_fa"_s, {{u"typ"_s, u"FA"_s}, {u"numer"_s, 3}, {u"separator"_s, u"SKLEP"_s}});
    QWidget main;
    auto* f = new TForm32(RegisterMode::Sales, &main);
    f->show();
    EXPECT_EQ(f->series()->count(), 2);
    // The default period is the 30 days up to kDzien, with choice 1 and bySeries on.
    EXPECT_EQ(f->od()->date(), kDzien.addDays(-30));
    EXPECT_EQ(f->to()->date(), kDzien);
    EXPECT_TRUE(f->choice(1)->isChecked());
    EXPECT_TRUE(f->bySeries()->isChecked());
    EXPECT_EQ(f->series()->currentText(), u"SKLEP"_s);  // the series of numery_fa, first chosen
    f->bySeries()->setChecked(false);
    // Unchecking bySeries hides the series box.
    EXPECT_FALSE(f->series()->isVisible());
    f->choice(3)->setChecked(true);
    f->descending()->setChecked(true);
    // request() reads the widgets' current state: choice 3, no series and descending order.
    RegisterRequest r = f->request();
    EXPECT_EQ(r.choice, 3);
    EXPECT_FALSE(r.bySeries);
    EXPECT_TRUE(r.descending);

    // The purchase form starts on "ZAKUP - WSZYSTKIE", which the request reports as −1; index 3
    // passes through as 3.
    auto* p = new TForm32(RegisterMode::Purchases, &main);
    EXPECT_EQ(p->purchaseKind()->currentText(), u"ZAKUP - WSZYSTKIE"_s);
    EXPECT_EQ(p->request().purchaseKind, -1);
    p->purchaseKind()->setCurrentIndex(3);
    EXPECT_EQ(p->request().purchaseKind, 3);
    EXPECT_EQ(p->choice(2)->text(), u"tylko PZ"_s);

    // F2 opens the print dialog with the register's kind.
    p->show();
    test_support::activate(p);
    QTest::keyClick(p, Qt::Key_F2);
    TForma91* dialog = topLevel<TForma91>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->kind(), kPurchaseRegisterKind);
}

// The register's Eksport button opens TForma121, window-modal, with the default sales export file.
// F6 writes both documents, marks them eksport = 'TAK' and closes the form.
TEST_F(ReportFormsTest, TheInvoiceRegisterExportsWhatItHoldsOldestFirstAndMarks) {
    invoices::registerCommands();
    test_support::MessageBoxes boxes;
    QWidget main;
    auto* reg = new TForm17(&main);
    reg->show();
    QPushButton* exportButton = nullptr;
    for (QPushButton* b : reg->findChildren<QPushButton*>())
        if (b->text() == u"Eksport"_s) exportButton = b;
    ASSERT_NE(exportButton, nullptr);
    ASSERT_TRUE(exportButton->isEnabled());
    exportButton->click();
    TForma121* f = topLevel<TForma121>();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowModality(), Qt::WindowModal);
    EXPECT_EQ(f->fileField()->text(), defaultExportFile(ExportMode::Sales));
    const QString path = root_.root() + u"/fvs.txt"_s;
    f->fileField()->setText(path);
    f->markBox()->setChecked(true);
    test_support::activate(f);
    QTest::keyClick(f, Qt::Key_F6);
    EXPECT_EQ(topLevel<TForma121>(), nullptr);
    // Two documents are written: invoice 12/2026 and correction 1/K/2026.
    EXPECT_EQ(f->lastResult().written, 2);
    EXPECT_EQ(test_support::count(u"dok_fakt"_s, u"eksport = 'TAK'"_s), 2);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // Oldest first: the invoice, dated 2026-03-02, is written before the correction, dated
    // 2026-03-05.
    EXPECT_LT(bytes.indexOf("kod =12/2026"), bytes.indexOf("kod =1/K/2026"));
    EXPECT_TRUE(boxes.shown.isEmpty()) << boxes.shown.join(u"; "_s).toStdString();

    // The options are kept for the next opening within the run.
    exportButton->click();
    f = topLevel<TForma121>();
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->markBox()->isChecked());
    f->markBox()->setChecked(false);
    QTest::keyClick(f, Qt::Key_F7);

    // "Dekretacja" shows the register's current invoice.
    reg->locateDocument(12, u"FA"_s);
    for (QPushButton* b : reg->findChildren<QPushButton*>())
        if (b->text() == u"Dekretacja"_s) b->click();
    TForma123* preview = topLevel<TForma123>();
    ASSERT_NE(preview, nullptr);
    ASSERT_EQ(preview->grid()->rowCount(), 5);
    EXPECT_EQ(preview->grid()->item(0, 0)->text(), u"201K5"_s);
    // The first row carries 141,00, the invoice's value: nets of 105 + 25 plus VAT of 5.25 + 5.75.
    EXPECT_EQ(preview->grid()->item(0, 1)->text(), u"141,00"_s);
    // The last of the five rows is the RAZEM total, also 141,00.
    EXPECT_EQ(preview->grid()->item(4, 0)->text(), u"RAZEM:"_s);
    EXPECT_EQ(preview->grid()->item(4, 2)->text(), u"141,00"_s);
}

}  // namespace
}  // namespace reports_test
