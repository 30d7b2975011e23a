// The stock history window on a ledger longer than one page: rows read as the grid scrolls, the
// code search, the filter window with its date check, and the stock report window's dates.
// With ROGAL_SCREENSHOT_DIR set, each form is also saved there as a PNG.
#include "ledger_fixture.h"
#include "support/widgets.h"
#include "ui/messages.h"
#include "print/forms/print_dialog.h"
#include "warehouse/forms/history_forms.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QTableView>
#include <QPointer>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace warehouse;
using namespace ledger_test;

namespace {

void screenshot(QWidget* w, const char* name) {
    const QString dir = qEnvironmentVariable("ROGAL_SCREENSHOT_DIR");
    if (!dir.isEmpty()) w->grab().save(dir + QLatin1Char('/') + QLatin1String(name) + u".png"_s);
}

class HistoryFormsTest : public LedgerTest {
protected:
    void SetUp() override {
        LedgerTest::SetUp();
        base::run().dataPracy = kDay;
        addProduct(u"00001"_s, u"S"_s, u"TAK"_s);
        addProduct(u"00002"_s, u"G"_s, u"TAK"_s);
        store::Transaction t;
        for (int i = 1; i <= 450; ++i)
            postMovement({.typ = i % 3 ? typ::ZA : typ::WW, .indeks = i % 2 ? u"00001"_s : u"00002"_s,
                          .nrdok = QString::number(i), .partia = i % 2 ? u"L%1"_s.arg(i % 5) : QString(),
                          .ilosc = i % 3 ? 2.0 : -1.0, .data = kDay.addDays(i / 100)});
        t.commit();
        ui::setMessageHandler([this](ui::MessageKind, const QString&, const QString& text) {
            boxes << text;
            return true;
        });
    }
    void TearDown() override {
        ui::setMessageHandler({});
        LedgerTest::TearDown();
    }
    QStringList boxes;
};

TEST_F(HistoryFormsTest, GridReadsPagesAsItScrollsAndFilters) {
    TForm67 form;
    form.resize(1300, 640);
    form.show();
    screenshot(&form, "TForm67");
    EXPECT_LE(form.width(), ui::kLargestWindowWidth);
    HistoryModel* m = form.model();
    EXPECT_EQ(m->rowCount(), HistoryModel::kPage) << "one page at opening";
    EXPECT_EQ(m->line(0)->id, 450) << "newest first";
    form.grid()->scrollToBottom();
    while (m->canFetchMore({})) m->fetchMore({});
    EXPECT_EQ(m->rowCount(), 450);
    EXPECT_EQ(m->line(449)->id, 1);

    // The code search keeps the table order.
    test_support::retype(form.codeSearch(), u"K00002"_s);
    ASSERT_GT(m->rowCount(), 0);
    EXPECT_EQ(m->line(0)->id, 2);

    // The filter window: a period with an empty start date is refused; a type keeps its rows.
    TForm74 filter(&form, [&form](const HistoryFilter& f) { form.applyFilter(f); });
    filter.show();
    screenshot(&filter, "TForm74");
    test_support::activate(&filter);
    filter.typeBox()->setCurrentText(u"WW - WYDANIE WEWNĘTRZNE"_s);
    filter.periodBox()->setChecked(true);
    filter.fromEdit()->setDate(filter.fromEdit()->minimumDate());
    QTest::keyClick(&filter, Qt::Key_F4);
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes[0], u"Pole >> data początkowa << - musi być wypełnione !!!"_s);
    filter.fromEdit()->setDate(kDay.addDays(1));
    filter.toEdit()->setDate(kDay.addDays(2));
    QTest::keyClick(&filter, Qt::Key_F4);
    while (m->canFetchMore({})) m->fetchMore({});
    // WW rows are every third row; days 1 and 2 hold rows 100..299: 102, 105 ... 297.
    EXPECT_EQ(m->rowCount(), 66);
    EXPECT_EQ(m->line(0)->id, 297);
    EXPECT_TRUE(form.codeSearch()->text().isEmpty());
    for (int r = 0; r < m->rowCount(); ++r) EXPECT_EQ(m->line(r)->typ, u"WW"_s);
}

TEST_F(HistoryFormsTest, F2OffersTheCardOfTheCurrentProductOrTheList) {
    TForm67 form;
    form.show();
    test_support::activate(&form);
    const auto openedKind = [&form](const QString& entry) {
        test_support::activate(&form);
        test_support::choosePopupEntry(entry);
        QTest::keyClick(&form, Qt::Key_F2);
        QPointer<TForma91> dialog = form.findChild<TForma91*>();
        const int kind = dialog ? dialog->kind() : -1;
        delete dialog;
        return kind;
    };
    form.grid()->setCurrentIndex(form.model()->index(0, 0));
    EXPECT_EQ(openedKind(u"...dla zaznaczonej pozycji"_s), kHistoryCardKind);
    EXPECT_EQ(openedKind(u"...listę"_s), kHistoryListKind);
}

TEST_F(HistoryFormsTest, PickersListTheLedgersProductsAndLotsOnce) {
    TForm75 products;
    products.show();
    ASSERT_EQ(products.rowCount(), 2);
    EXPECT_EQ(products.current(u"tkod"_s).toString(), u"K00001"_s);
    TForm76 lots;
    lots.show();
    ASSERT_EQ(lots.rowCount(), 5) << "rows without a lot are not lots";
    EXPECT_EQ(lots.current(u"partia"_s).toString(), u"L0"_s);

    // A lot chosen in the filter window fills the code, the name and the lot.
    TForm67 history;
    TForm74 filter(&history, [&history](const HistoryFilter& f) { history.applyFilter(f); });
    filter.setProduct(u"K00001"_s, u"Towar 00001"_s);
    filter.setLot(u"L3"_s);
    filter.zapisz();
    HistoryModel* m = history.model();
    while (m->canFetchMore({})) m->fetchMore({});
    ASSERT_EQ(m->rowCount(), 45);  // odd rows with i % 5 == 3
    for (int r = 0; r < m->rowCount(); ++r) EXPECT_EQ(m->line(r)->partia, u"L3"_s);
}

TEST_F(HistoryFormsTest, StockReportWindowStartsAtTheWorkingDate) {
    TfRaportStanow form;
    form.show();
    screenshot(&form, "TfRaportStanow");
    EXPECT_EQ(form.closingEdit()->date(), kDay);
    EXPECT_EQ(form.openingEdit()->date(), kDay);
}

}  // namespace
