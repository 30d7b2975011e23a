// The release forms: each fits a 1366x768 screen (with ROGAL_SHOTS=<dir> written as PNGs), the
// new release's keys and messages, the register's approval key and the lent commands.
#include "release_fixture.h"

#include "base/run_state.h"
#include "store/connection.h"
#include "support/bad_input.h"
#include "support/widgets.h"
#include "ui/lent_forms.h"
#include "warehouse/forms/commands.h"
#include "warehouse/forms/lot_agreement.h"
#include "warehouse/forms/release_forms.h"
#include "warehouse/forms/release_printouts.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

using namespace warehouse;
using namespace release_test;
using namespace Qt::StringLiterals;

namespace {

// Fixture for the form tests. Each test builds its forms under a local QWidget main, and TearDown
// withdraws any form still registered before the base fixture is torn down.
class ReleaseFormsTest : public ReleaseTest {
protected:
    // ui::withdrawAllForms runs first, while the base fixture's state is still in place, and only
    // then the base teardown.
    void TearDown() override {
        ui::withdrawAllForms();
        ReleaseTest::TearDown();
    }
    // Shows the widget and waits for it to be exposed before measuring, because the frame geometry
    // is only settled once the window is on screen. A form wider than 1366 or taller than 768
    // fails under its own name, and test_support::shot still runs for it.
    static void shot(QWidget* w, const QString& name) {
        // The wait's result is discarded, so a window that is never exposed is still measured and
        // captured rather than stopping the test.
        w->show();
        (void)QTest::qWaitForWindowExposed(w);
        // The frame size is measured, not the client area, so the title bar and borders count
        // against the limit.
        const QSize s = w->frameGeometry().size();
        EXPECT_LE(s.width(), 1366) << name.toStdString();
        EXPECT_LE(s.height(), 768) << name.toStdString();
        test_support::shot(w, name);
    }
};

}  // namespace

TEST_F(ReleaseFormsTest, EveryFormFitsTheScreen) {
    test_support::MessageBoxes boxes;
    setKonfig("stany", u"TAK"_s);
    // Stock control is on and release n is approved, so the register and the forms opened on n
    // have an approved document to show. A second release for point 14 puts more than one row in
    // the register.
    const qint64 n = save(kShop, {{kBread, 10, 2}, {kRolls, 40, 0}});
    ASSERT_EQ(approveRelease(n, u"Jan Kowalski"_s, delivery_test::kDzien).outcome, ReleaseApprovalOutcome::Approved);
    save(14, {{kRolls, 5, 0}});
    QWidget main;
    main.resize(1366, 768);

    // The entry is filled the way the user would fill it: pick kShop, confirm the header with OK,
    // then add bread and rolls with 12 issued and 1 returned each.
    auto* entry = new TForm36(&main);
    entry->pickPoint(kShop);
    entry->okButton()->click();
    for (const QString& i : {kBread, kRolls}) entry->entry().setQuantities(entry->entry().addProduct(i), 12, 1);
    // linesChanged(0) is called by hand because the lines were set through entry() directly, not
    // through the form's editing. Every test here calls it before showing or saving.
    entry->linesChanged(0);
    shot(entry, u"TForm36"_s);
    // The quantity window is opened on the first unsaved line with a callback that ignores the
    // values, since only its size is checked.
    auto* qty = new TForm37(entry, entry->entry().lines()[0], [](double, double) {});
    shot(qty, u"TForm37"_s);
    // Forms reached from the register take the list as parent, and the position window takes the
    // specyfikacja as parent. TForma108 edits the first saved line of release n.
    auto* list = new TForm38(&main);
    shot(list, u"TForm38"_s);
    shot(new TForma154(list, n, delivery_test::kDzien), u"TForma154"_s);
    auto* spec = new TfWWSpecyfikacja(list, n);
    shot(spec, u"TfWWSpecyfikacja"_s);
    shot(new TForma108(spec, n, readReleaseLines(n)[0], false), u"TForma108"_s);
    shot(new TForm47(list, n), u"TForm47"_s);
    shot(new TForm39(&main), u"TForm39"_s);
}

TEST_F(ReleaseFormsTest, TheNewReleaseNeedsAPointAndLinesAndIsWrittenOnlyOnF6) {
    test_support::MessageBoxes boxes;
    QWidget main;
    auto* f = new TForm36(&main);
    f->show();
    // Before a point is confirmed, adding products is disabled. OK with no point shows exactly one
    // box, ending in kWWOdbiorca, and adding stays disabled.
    EXPECT_FALSE(f->addButton()->isEnabled());
    f->okButton()->click();
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_TRUE(boxes.shown[0].endsWith(kWWOdbiorca));
    EXPECT_FALSE(f->addButton()->isEnabled());

    f->pickPoint(kShop);
    f->accept();
    EXPECT_TRUE(f->addButton()->isEnabled());
    // The form is made active before each key click so that F6 reaches it.
    QApplication::setActiveWindow(f);
    QTest::keyClick(f, Qt::Key_F6);
    // With a point but no lines, F6 only shows kWWBrakPozycji and writes no header.
    EXPECT_TRUE(boxes.shown.last().endsWith(kWWBrakPozycji));
    EXPECT_EQ(count(u"tarn.dok_ww"_s), 0);

    f->entry().setQuantities(f->entry().addProduct(kBread), 10, 2);
    f->linesChanged(0);
    QApplication::setActiveWindow(f);
    QTest::keyClick(f, Qt::Key_F6);
    // The first release saved is numbered 1 and is stored for point 12, the code of kShop. Its
    // line holds suma 8, that is 10 issued minus 2 returned.
    EXPECT_EQ(f->savedNumber(), 1);
    EXPECT_EQ(count(u"tarn.dok_ww"_s, u"numer = 1 AND kod_k = 12"_s), 1);
    EXPECT_EQ(count(u"tarn.poz_ww"_s, u"numer_d = 1 AND suma = 8"_s), 1);
}

// Unlike the test above, the entry is opened modally over a shown main window. This runs the real
// save path, which deletes the entry and opens the printout. QPointer lets the test see the
// deletion.
TEST_F(ReleaseFormsTest, AReleaseSavedWithF6ClosesAndIsNeverSavedTwice) {
    test_support::MessageBoxes boxes;
    QWidget main;
    main.show();
    QPointer<TForm36> f = new TForm36(&main);
    ui::openModal(f);
    f->pickPoint(kShop);
    f->accept();
    f->entry().setQuantities(f->entry().addProduct(kBread), 10, 2);
    f->linesChanged(0);
    test_support::activate(f);
    QTest::keyClick(f, Qt::Key_F6);
    // The entry is gone with its window; the printout ("Finalizacja dokumentu:") opens over the opener.
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.isNull(); }, 2000));
    QPointer<TForm47> printout;
    // The printout is looked up among main's children because its opener, the entry, is gone.
    // After Escape, one header and one line mean F6 saved the release exactly once.
    ASSERT_TRUE(QTest::qWaitFor([&] { return (printout = main.findChild<TForm47*>()) != nullptr; }, 2000));
    QTest::keyClick(printout, Qt::Key_Escape);
    EXPECT_EQ(count(u"tarn.dok_ww"_s), 1);
    EXPECT_EQ(count(u"tarn.poz_ww"_s), 1);
}

// This entry lives on the stack and is saved through the save button. The second click, after
// showing it again, must name the number it was saved under and add no header.
TEST_F(ReleaseFormsTest, ASecondF6OnTheSameEntryIsRefused) {
    test_support::MessageBoxes boxes;
    QWidget main;
    TForm36 f(&main);
    f.show();
    f.pickPoint(kShop);
    f.accept();
    f.entry().setQuantities(f.entry().addProduct(kBread), 10, 2);
    f.linesChanged(0);
    f.saveButton()->click();
    ASSERT_EQ(f.savedNumber(), 1);
    f.show();  // were it still open
    f.saveButton()->click();
    EXPECT_TRUE(boxes.shown.join(u"\n"_s).contains(u"został już zapisany jako WW nr 1"_s)) << boxes.shown.join(u"\n"_s).toStdString();
    EXPECT_EQ(count(u"tarn.dok_ww"_s), 1);
}

// Every value from badPositiveNumbers is typed into ilosc_w and then zwrot, in both the quantity
// window and the position window, and confirmed with F6. A fresh window is used for each value.
TEST_F(ReleaseFormsTest, TheQuantityAndPositionWindowsRefuseBadEntries) {
    test_support::MessageBoxes boxes;
    const qint64 n = save(kShop, {{kBread, 10, 2}});
    QWidget main;
    main.show();
    double issued = -1;
    for (const QString& field : {u"ilosc_w"_s, u"zwrot"_s})
        for (const test_support::BadEntry& bad : test_support::badPositiveNumbers()) {
            auto* qty = new TForm37(&main, readReleaseLines(n)[0], [&](double i, double) { issued = i; });
            qty->show();
            test_support::expectRefused(qty, field, bad, boxes, Qt::Key_F6);
            delete qty;
        }
    // issued is still -1 only if the quantity window never passed a refused value to its callback.
    EXPECT_EQ(issued, -1);
    for (const QString& field : {u"ilosc_w"_s, u"zwrot"_s})
        for (const test_support::BadEntry& bad : test_support::badPositiveNumbers()) {
            auto* pos = new TForma108(&main, n, readReleaseLines(n)[0], false);
            pos->show();
            test_support::expectRefused(pos, field, bad, boxes, Qt::Key_F6);
            delete pos;
        }
    // The stored line still holding 10 and 2 shows that no refused value reached tarn.poz_ww
    // through TForma108.
    EXPECT_EQ(count(u"tarn.poz_ww"_s, u"numer_d = :n AND ilosc_w = 10 AND zwrot = 2"_s, {{u":n"_s, n}}), 1);
}

// Escape on an entry that has a point and a line writes no header. The ww counter stays at 0, so
// the number is not used up.
TEST_F(ReleaseFormsTest, EscapingANewReleaseLeavesNothing) {
    test_support::MessageBoxes boxes;
    QWidget main;
    auto* f = new TForm36(&main);
    f->show();
    f->pickPoint(kShop);
    f->accept();
    f->entry().setQuantities(f->entry().addProduct(kBread), 1, 0);
    f->linesChanged(0);
    QApplication::setActiveWindow(f);
    QTest::keyClick(f, Qt::Key_Escape);
    EXPECT_EQ(count(u"tarn.dok_ww"_s), 0);
    EXPECT_EQ(counter("ww"), 0);
}

TEST_F(ReleaseFormsTest, ApprovalIsOfferedWithStockControlAndAsksForTheLot) {
    test_support::MessageBoxes boxes;
    // Lot L1 receives 10 of flour, and a release of 3 flour waits unapproved.
    receiveLot(u"L1"_s, 10);
    save(kShop, {{kFlour, 3, 0}});
    QWidget main;
    // With stany NIE the register offers no approval. The second list is opened after switching to
    // TAK.
    setKonfig("stany", u"NIE"_s);
    auto* off = new TForm38(&main);
    EXPECT_FALSE(off->approveButton()->isEnabled());
    off->close();

    setKonfig("stany", u"TAK"_s);
    auto* list = new TForm38(&main);
    list->show();
    ASSERT_TRUE(list->approveButton()->isEnabled());
    EXPECT_EQ(list->approvedLabel()->text(), u"NIE"_s);
    QApplication::setActiveWindow(list);
    // F6 starts the approval on the unapproved release. It stops with kWWSurowiec and opens the
    // lot agreement TForma122 under the list, and no WW ledger row is written.
    QTest::keyClick(list, Qt::Key_F6);
    EXPECT_TRUE(boxes.shown.join(u"\n"_s).contains(kWWSurowiec));
    EXPECT_NE(list->findChild<TForma122*>(), nullptr);
    EXPECT_EQ(count(u"tarn.historia"_s, u"typ = 'WW'"_s), 0);
}

TEST_F(ReleaseFormsTest, ADoubleClickOnTheRegisterOpensTheSpecyfikacjaOnly) {
    save(kShop, {{kBread, 10, 2}});
    QWidget main;
    auto* list = new TForm38(&main);
    list->show();
    // The signal is emitted directly on row 0, so no cell position or mouse event is needed.
    Q_EMIT list->grid()->doubleClicked(list->grid()->model()->index(0, 0));
    EXPECT_NE(list->findChild<TfWWSpecyfikacja*>(), nullptr);
    EXPECT_EQ(list->findChild<TForma154*>(), nullptr);
}

TEST_F(ReleaseFormsTest, TheMenuToolbarAndOrderScreenCommandsAreLent) {
    // Commands are registered first, and then each of the four keys, the order-screen key among
    // them, must be lent.
    warehouse::registerCommands();
    for (const QString& key : {u"ww_nowy"_s, u"ww_lista"_s, u"rejestr_ww"_s, QString::fromLatin1(ui::lent::kReleaseFromOrder)})
        EXPECT_TRUE(ui::isLent(key)) << key.toStdString();
}
