// The production windows driven as the office uses them: the register's stock update, its
// refusals for a closed order and the disabled "Komunikator"; a new order entered from an import
// and saved with F6; the shortage list; the print options writing zp.txt.
#include "base/config.h"
#include "print/printing.h"
#include "production/forms/order_forms.h"
#include "production/printouts.h"
#include "production_fixture.h"
#include "store/errors.h"
#include "store/paths.h"
#include "support/widgets.h"
#include "ui/form.h"
#include "ui/lent_forms.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace production;
using namespace production_test;

namespace {

// Every test starts with stock control on and one product, 00001, made by recipe 1. That recipe
// has 10 kg of flour 00100 per 40 pieces. Flour arrives in two lots, A with 10 kg and B with 30
// kg.
class ProductionFormsTest : public ProductionTest {
protected:
    void SetUp() override {
        ProductionTest::SetUp();
        base::insertDefaultPrinterSchemes();
        // The konfig row is inserted only when the table is empty, so stany always has a row to be
        // set on. TAK is what makes the register's stock button usable; the second test sets NIE
        // and finds the button disabled.
        if (test_support::count(u"konfig"_s) == 0) test_support::insertRow(u"konfig"_s, {{u"stany"_s, u"TAK"_s}});
        test_support::setKonfig("stany", u"TAK"_s);
        addProduct({.indeks = u"00001"_s, .nr_rec = 1, .nazwa = u"Chleb zwykły"_s});
        addProduct({.indeks = u"00100"_s, .rodzaj = u"S"_s, .zaokragl = 2, .jm = u"kg"_s, .nazwa = u"Mąka pszenna"_s});
        addRecipe(1, 40);
        addLine({.nr_rec = 1, .nr_sur = u"00100"_s, .ilosc = 10, .sumuj = true, .ile_dod = 40});
        // The 40 kg across both lots covers 100 loaves, which need 100 / 40 × 10 = 25 kg. It does
        // not cover 1000 loaves, which need 250 kg.
        receiveLot(u"00100"_s, u"A"_s, 10);
        receiveLot(u"00100"_s, u"B"_s, 30);
    }
    void TearDown() override { ui::withdrawAllForms(); }

    // Saves a one-line order of 00001 for kDay with the given number of loaves and returns the
    // order number that saveNewOrder gave it.
    qint64 order(double loaves) {
        NewOrder o;
        o.data = kDay;
        o.lines = {{u"00001"_s, u"K00001"_s, u"Chleb zwykły"_s, loaves}};
        return saveNewOrder(o, kDay).numer;
    }
};

TEST_F(ProductionFormsTest, RegisterUpdatesStockOnceAndRefusesChangesAfterwards) {
    const qint64 zp = order(100);
    TForm30 f(nullptr);
    f.show();
    test_support::activate(&f);
    ASSERT_EQ(f.rowCount(), 1);
    EXPECT_EQ(f.linesGrid()->rowCount(), 1);
    EXPECT_EQ(f.linesGrid()->item(0, 2)->text(), u"Chleb zwykły"_s);
    EXPECT_TRUE(f.stockButton()->isVisible());
    EXPECT_TRUE(f.komunikatorButton()->isVisible());
    EXPECT_FALSE(f.komunikatorButton()->isEnabled());
    test_support::shot(&f, u"TForm30"_s);
    {
        // The first box is the question asked before updating; the next two report that raw
        // materials and products were updated.
        test_support::MessageBoxes boxes(true);
        f.stockButton()->click();
        ASSERT_EQ(boxes.shown.size(), 3) << boxes.shown.join(u"\n"_s).toStdString();
        EXPECT_TRUE(boxes.shown[0].contains(QString::fromUtf8(kMsgCzyAktualizowac)));
        EXPECT_TRUE(boxes.shown[1].contains(QString::fromUtf8(kMsgSurowiecOk)));
        EXPECT_TRUE(boxes.shown[2].contains(QString::fromUtf8(kMsgWyrobyOk)));
    }
    // The stock update writes three ZP ledger rows for this order. The second check below expects
    // the same three, which shows the update is posted only once.
    EXPECT_EQ(zpRows(zp).size(), 3);
    EXPECT_EQ(f.current(u"stany"_s).toString(), u"TAK"_s);
    {
        test_support::MessageBoxes boxes(true);
        f.stockButton()->click();
        // After the repeated update gives its two boxes, F9 must give the delete refusal and F4
        // the add refusal, in that order.
        QTest::keyClick(&f, Qt::Key_F9);
        QTest::keyClick(&f, Qt::Key_F4);
        ASSERT_EQ(boxes.shown.size(), 4) << boxes.shown.join(u"\n"_s).toStdString();
        EXPECT_TRUE(boxes.shown[1].contains(QString::fromUtf8(kMsgBrakAktualizacji)));
        EXPECT_TRUE(boxes.shown[2].contains(QString::fromUtf8(kMsgBrakUsuniecia)));
        EXPECT_TRUE(boxes.shown[3].contains(QString::fromUtf8(kMsgBrakDodania)));
    }
    EXPECT_EQ(zpRows(zp).size(), 3);
    // The refused delete left the order in place.
    EXPECT_TRUE(loadOrder(zp));
}

// Without stock control the update is there but greyed out, and says which setting enables it:
// on its tooltip, and on the status line when it is clicked.
TEST_F(ProductionFormsTest, WithoutStockControlTheUpdateSaysWhichSettingEnablesIt) {
    test_support::setKonfig("stany", u"NIE"_s);
    QStringList status;
    // Status-line messages are collected into a local list.
    ui::setStatusLine([&status](const QString& t) { status << t; });
    order(100);
    TForm30 f(nullptr);
    f.show();
    test_support::activate(&f);
    EXPECT_TRUE(f.stockButton()->isVisible());
    EXPECT_FALSE(f.stockButton()->isEnabled());
    EXPECT_TRUE(f.stockButton()->toolTip().contains(u"Kontrola stanów magazynowych"_s)) << f.stockButton()->toolTip().toStdString();
    // Clicking the disabled button must still put the setting hint on the status line.
    QTest::mouseClick(f.stockButton(), Qt::LeftButton);
    test_support::shot(&f, u"TForm30_bez_kontroli_stanow"_s);
    // The hook is cleared before the checks, because the lambda refers to the local list that goes
    // out of scope.
    ui::setStatusLine({});
    EXPECT_EQ(status, QStringList{ui::settingHintText(ui::kStockControlSetting)});
}

TEST_F(ProductionFormsTest, ShortagesOpenTheShortageList) {
    order(1000);  // 250 kg of flour, 40 in stock
    TForm30 f(nullptr);
    f.show();
    test_support::MessageBoxes boxes(true);
    f.stockButton()->click();
    // Two boxes appear: the update question and the shortage notice that opens the list.
    ASSERT_EQ(boxes.shown.size(), 2);
    EXPECT_TRUE(boxes.shown[1].contains(u"Wciśnij >> OK << aby wyświetlić listę braków."_s));
    auto* list = f.findChild<TForm62*>();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->grid()->rowCount(), 1);
    // Column 5 holds stock minus need: 40 − 250 = −210.00.
    EXPECT_EQ(list->grid()->item(0, 5)->text(), u"-210.00"_s);
    test_support::shot(list, u"TForm62"_s);
    list->close();
    // Only the two receipts from SetUp are in the ledger, so nothing was posted while flour was
    // short.
    EXPECT_EQ(ledgerRows(), 2);
}

TEST_F(ProductionFormsTest, NewOrderFromAnImportSavedWithF6) {
    auto* opener = new QWidget;
    opener->show();
    // The form's parent is the opener. The print options window is then looked for as a child of
    // the opener.
    auto* f = new TForm28(opener);
    f->show();
    test_support::activate(f);
    QTest::keyClick(f->findChild<QSpinBox*>(), Qt::Key_Return);  // the date is not focused: any Enter in the shift
    // Any top-level window named dodaj is closed before the import is added.
    f->openLines();
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == u"dodaj"_s) w->close();
    // Two rows of 00001 (30 and 20) are gathered into one line of 50.00.
    f->addImport({{u"00001"_s, 30}, {u"00001"_s, 20}}, false);
    ASSERT_EQ(f->linesGrid()->rowCount(), 1);
    EXPECT_EQ(f->linesGrid()->item(0, 3)->text(), u"50.00"_s);
    EXPECT_FALSE(f->semiPanel()->isVisible());
    test_support::shot(f, u"TForm28"_s);
    {
        test_support::MessageBoxes boxes(true);
        test_support::activate(f);
        // Saving with F6 must succeed without any message box.
        QTest::keyClick(f, Qt::Key_F6);
        EXPECT_TRUE(boxes.shown.isEmpty()) << boxes.shown.join(u"\n"_s).toStdString();
    }
    ASSERT_EQ(test_support::count(u"dok_prd"_s), 1);
    EXPECT_EQ(loadLines(1).front().ilosc, 50);
    // Pending events are processed before the opener is searched for the TForm61 print options
    // window.
    QApplication::processEvents();
    auto* printOptions = opener->findChild<TForm61*>();
    ASSERT_NE(printOptions, nullptr);
    test_support::shot(printOptions, u"TForm61"_s);

    // Printed on the screen scheme: zp.txt is written and shown.
    QString shown;
    // The viewer hook records the path instead of showing the file. It is reset below because the
    // lambda captures a local.
    print::setScreenViewer([&](const QString& path) { shown = path; });
    // EKRAN is one of the schemes that insertDefaultPrinterSchemes adds in SetUp.
    const int ekran = printOptions->printers()->findText(u"EKRAN"_s);
    ASSERT_GE(ekran, 0);
    printOptions->printers()->setCurrentIndex(ekran);
    printOptions->drukuj();
    EXPECT_EQ(QFileInfo(shown).fileName(), u"zp.txt"_s);
    print::setScreenViewer({});

    // No printer chosen: a refusal that says so, not a silent nothing.
    shown.clear();
    // An index of −1 leaves no printer selected. drukuj must throw store::Refusal and must not
    // reach the viewer.
    printOptions->printers()->setCurrentIndex(-1);
    EXPECT_THROW(printOptions->drukuj(), store::Refusal);
    EXPECT_TRUE(shown.isEmpty());
    // Deleting the opener also deletes the order form and the print options, since they are Qt
    // children of the opener.
    delete opener;
}

}  // namespace
