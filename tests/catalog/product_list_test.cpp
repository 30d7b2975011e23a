// The product list TForm5 driven with keys: as a chooser it filters as the user types and hands
// the whole chosen product to its caller (Enter or F10), a caller may refuse a choice and the
// list stays open, the purchase chooser leaves out packaging; as a catalogue F4 opens the kind's
// editor whose refusals name and focus the field (and whose question about another product's code
// keeps it open on "no"), F6 stores the product under its index, and F9 names the product and
// refuses one in use.
#include "catalog/forms/commands.h"
#include "catalog/forms/material_editor.h"
#include "catalog/forms/product_list.h"
#include "catalog/products.h"
#include "catalog_fixture.h"
#include "base/run_state.h"
#include "store/connection.h"
#include "support/widgets.h"
#include "ui/lent_forms.h"
#include "ui/messages.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTest>

using namespace Qt::StringLiterals;

using catalog_test::CatalogTest;
using test_support::activate;
using test_support::typeKeys;

namespace {

// Fixture for the product list. It saves the run state and makes the search go by name from the
// start of the text. It stores three raw materials and one packaging, all with shop net price
// 1.25, and shows a caller window for the choosers. TearDown restores the saved run state, so
// szukaj and czyfraza set here do not reach other tests.
class ProductListTest : public CatalogTest {
protected:
    void SetUp() override {
        CatalogTest::SetUp();
        // Kept by value so TearDown can put szukaj and czyfraza back as they were before the test.
        saved_ = base::run();
        // 'N' searches the name column, which is why the chooser's label reads "Szukaj wg nazwy:"
        // and typed text is matched against names.
        base::run().szukaj = QLatin1Char('N');
        base::run().czyfraza = false;
        // By name these sort Drożdże, Mąka pszenna, Mąka żytnia, Skrzynka, so an unfiltered list
        // shows 30003, 30001, 30002, 40001 in that order.
        const struct {
            const char *indeks, *rodzaj, *tkod, *nazwa;
        } rows[] = {{"30001", "S", "MP", "Mąka pszenna"},
                    {"30002", "S", "MZ", "Mąka żytnia"},
                    {"30003", "S", "DR", "Drożdże"},
                    {"40001", "O", "SK", "Skrzynka"}};
        for (const auto& r : rows)
            addProduct({{u"indeks"_s, QString::fromLatin1(r.indeks)},
                        {u"rodzaj"_s, QString::fromLatin1(r.rodzaj)},
                        {u"tkod"_s, QString::fromLatin1(r.tkod)},
                        {u"nazwa"_s, QString::fromUtf8(r.nazwa)},
                        {u"cena_ns"_s, 1.25}});
        caller_ = new QWidget;
        caller_->resize(300, 200);
        caller_->show();
    }
    void TearDown() override {
        delete caller_;
        base::run() = saved_;
    }
    // Registers the catalogue's commands, then opens the list through its lent key as other
    // subsystems do, for the caller and the raw-material kind; mode 2 lists packaging as well,
    // mode 5 does not.
    TForm5* openChooser(int mode, std::function<bool(const QSqlRecord&)> cb) {
        // As the documents of the other subsystems open it.
        catalog::registerCommands();
        auto* list = qobject_cast<TForm5*>(
            ui::openLentChooser(ui::lent::kProducts, caller_, mode, std::move(cb), {{u"kind"_s, u"S"_s}}));
        activate(list);
        return list;
    }
    // Reads indeks from each shown row in display order, so one comparison checks both the filter
    // and the sort.
    QStringList shownIndexes(TForm5* list) const {
        QStringList out;
        for (int i = 0; i < list->rowCount(); ++i) out << list->rows().value(i, u"indeks"_s).toString();
        return out;
    }

    // boxes_ collects the text of each message box; answer_ is the reply given to yes/no questions
    // and is set before a key that asks one.
    test_support::MessageBoxes messages_;
    QStringList& boxes_ = messages_.shown;
    bool& answer_ = messages_.answer;
    QWidget* caller_ = nullptr;
    base::RunState saved_;
};

TEST_F(ProductListTest, ChooserFiltersAsTypedAndReturnsTheWholeProductOnEnter) {
    QSqlRecord chosen;
    QPointer<TForm5> list = openChooser(2, [&](const QSqlRecord& r) {
        chosen = r;
        return true;
    });
    EXPECT_EQ(list->windowTitle(), u"WYBIERZ POZYCJĘ !!! - Lista wyrobów"_s);
    EXPECT_EQ(list->searchLabel()->text(), u"Szukaj wg nazwy:"_s);
    // A delivery-note chooser of raw materials lists packaging as well.
    EXPECT_EQ(shownIndexes(list), (QStringList{u"30003"_s, u"30001"_s, u"30002"_s,
                                               u"40001"_s}));
    // Keys typed on the grid go into the search field, and with czyfraza off "mąka" must begin the
    // name, which leaves both flours.
    typeKeys(list->grid(), u"mąka"_s);
    EXPECT_EQ(list->searchEdit()->text(), u"mąka"_s);
    EXPECT_EQ(shownIndexes(list), (QStringList{u"30001"_s, u"30002"_s}));
    // The space is part of the search text: "mąka ż" matches only Mąka żytnia.
    typeKeys(list->grid(), u" ż"_s);
    EXPECT_EQ(shownIndexes(list), (QStringList{u"30002"_s}));
    EXPECT_TRUE(list->grid()->hasFocus());
    QTest::keyClick(list->grid(), Qt::Key_Return);
    EXPECT_EQ(chosen.value(u"indeks"_s).toString(), u"30002"_s);
    EXPECT_EQ(chosen.value(u"tkod"_s).toString(), u"MZ"_s);
    EXPECT_DOUBLE_EQ(chosen.value(u"cena_ns"_s).toDouble(), 1.25);  // the whole row, not only the grid's columns
    // An accepted choice closes the chooser, and the QPointer turns null once the list is
    // destroyed.
    ASSERT_TRUE(QTest::qWaitFor([&] { return list.isNull(); }, 2000));
}

// The callback refuses the first offer with a warning and accepts the second: a false return must
// leave the list open so another row can be chosen.
TEST_F(ProductListTest, RefusedChoiceKeepsTheListOpenForAnother) {
    QStringList offered;
    QPointer<TForm5> list = openChooser(8, [&](const QSqlRecord& r) {
        offered << r.value(u"indeks"_s).toString();
        if (offered.size() == 1) {
            ui::warning(nullptr, u"Nie można wybrać tej pozycji, ponieważ widnieje ona już na tworzonym "
                                                "dokumencie !!!"_s);
            return false;
        }
        return true;
    });
    // F10 offers the current row, which is the first by name, 30003.
    QTest::keyClick(list->grid(), Qt::Key_F10);
    ASSERT_FALSE(list.isNull());
    EXPECT_TRUE(list->isVisible());
    EXPECT_EQ(boxes_.size(), 1);
    // Down moves to 30001, which the callback now accepts.
    QTest::keyClick(list->grid(), Qt::Key_Down);
    QTest::keyClick(list->grid(), Qt::Key_F10);
    EXPECT_EQ(offered, (QStringList{u"30003"_s, u"30001"_s}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return list.isNull(); }, 2000));
}

// Mode 5 leaves packaging out (three rows) and shows the add button; mode 2 lists all four rows
// but hides both add and delete.
TEST_F(ProductListTest, PurchaseChooserListsOnlyTheKindAndOffersTheEditors) {
    TForm5* list = openChooser(5, [](const QSqlRecord&) { return true; });
    EXPECT_EQ(list->rowCount(), 3);
    EXPECT_TRUE(list->addButton()->isVisible());
    TForm5* delivery = openChooser(2, [](const QSqlRecord&) { return true; });
    EXPECT_EQ(delivery->rowCount(), 4);
    EXPECT_FALSE(delivery->addButton()->isVisible());
    EXPECT_FALSE(delivery->deleteButton()->isVisible());
}

TEST_F(ProductListTest, TypeAheadBackspaceWidensTheSearchAgain) {
    TForm5* list = openChooser(5, [](const QSqlRecord&) { return true; });
    // "d" matches Drożdże but "dx" matches nothing, and with no rows the choose button is
    // disabled.
    typeKeys(list->grid(), u"dx"_s);
    EXPECT_EQ(list->rowCount(), 0);
    EXPECT_FALSE(list->chooseButton()->isEnabled());
    // Backspace on the grid removes the last search character, so "d" widens the list back to
    // 30003 and choosing is enabled again.
    QTest::keyClick(list->grid(), Qt::Key_Backspace);
    EXPECT_EQ(list->searchEdit()->text(), u"d"_s);
    EXPECT_EQ(shownIndexes(list), QStringList{u"30003"_s});
    EXPECT_TRUE(list->chooseButton()->isEnabled());
}

// The counter is set so that the editor proposes 30004 and the save moves the counter on to 30005.
TEST_F(ProductListTest, CatalogueAddsARawMaterialThroughItsEditor) {
    setCounter("surowiec", 30004);
    auto* list = new TForm5(caller_, QLatin1Char('S'));
    ui::openModal(list);
    activate(list);
    EXPECT_FALSE(list->chooseButton()->isEnabled());  // the catalogue chooses nothing
    EXPECT_FALSE(list->contractorPanel()->isVisible());
    // F4 on the catalogue opens the raw-material editor TForm85, which openEditor then returns.
    QTest::keyClick(list->grid(), Qt::Key_F4);
    QPointer<TForm85> ed = qobject_cast<TForm85*>(list->openEditor());
    ASSERT_TRUE(ed);
    activate(ed);
    EXPECT_EQ(ed->edit(u"indeks"_s)->text(), u"30004"_s);
    // The first save is refused at the empty code; boxes_ holds the title and the text joined by
    // "|".
    QTest::keyClick(ed, Qt::Key_F6);
    EXPECT_EQ(boxes_.value(0), u"UWAGA !!!|Pole skrót - musi być wypełnione !!!"_s);
    EXPECT_TRUE(ed->edit(u"tkod"_s)->hasFocus());
    typeKeys(ed->edit(u"tkod"_s), u"MP"_s);  // the code of another flour
    typeKeys(ed->edit(u"nazwa"_s), u"Mąka razowa"_s);
    ed->vatBox()->setEditText(u"5"_s);
    ed->edit(u"cena_zak"_s)->setFocus();
    // The price is typed with a decimal comma; with margin 12.5 the net price follows as 2.40 +
    // 2.40 × 12.5 / 100 = 2.70.
    typeKeys(ed->edit(u"cena_zak"_s), u"2,40"_s);
    QTest::keyClick(ed, Qt::Key_Tab);
    EXPECT_TRUE(ed->edit(u"marza"_s)->hasFocus());
    typeKeys(ed->edit(u"marza"_s), u"12.5"_s);
    EXPECT_EQ(ed->edit(u"cena_sp"_s)->text(), u"2.70"_s);  // follows as typed
    // No unit: refused at the unit.
    QTest::keyClick(ed, Qt::Key_F6);
    EXPECT_EQ(boxes_.last(), u"UWAGA !!!|Pole J.M. (jednostka miary) - musi być wypełnione !!!"_s);
    EXPECT_TRUE(ed->edit(u"jm"_s)->hasFocus());
    typeKeys(ed->edit(u"jm"_s), u"kg"_s);
    // The code of another product is asked about; "no" keeps the editor open at the code.
    answer_ = false;
    // After "no", towary still has its four rows: nothing was stored.
    QTest::keyClick(ed, Qt::Key_F6);
    EXPECT_EQ(boxes_.last(), u"UWAGA !!!|Taki kod już istnieje - surowiec „Mąka pszenna” (kod MP, indeks 30001).\n"
                                            "Zapisać mimo to?"_s);
    ASSERT_TRUE(ed && ed->isVisible());
    EXPECT_TRUE(ed->edit(u"tkod"_s)->hasFocus());
    EXPECT_EQ(count(u"towary"_s), 4);
    answer_ = true;
    // With "yes" the product is saved under the code it shares, the editor closes and the list is
    // left on the new row.
    QTest::keyClick(ed, Qt::Key_F6);
    ASSERT_TRUE(QTest::qWaitFor([&] { return ed.isNull(); }, 2000));
    EXPECT_EQ(list->current(u"indeks"_s).toString(), u"30004"_s);
    EXPECT_EQ(list->current(u"nazwa"_s).toString(), u"Mąka razowa"_s);
    EXPECT_EQ(counter("surowiec"), 30005);
    EXPECT_DOUBLE_EQ(store::scalar(u"SELECT cena_sp FROM tarn.towary WHERE indeks = '30004'"_s).toDouble(), 2.70);
    delete list;
}

// A recipe line names 30003, so F9 first asks and then refuses, which gives two boxes; the product
// stays.
TEST_F(ProductListTest, DeletionNamesTheProductAndIsRefusedWhileARecipeUsesIt) {
    insertRow(u"poz_rec"_s, {{"nr_rec", 1}, {"nr_sur", "30003"}});
    auto* list = new TForm5(caller_, QLatin1Char('S'));
    ui::openModal(list);
    activate(list);
    ASSERT_TRUE(list->locate(u"indeks"_s, u"30003"_s));
    QTest::keyClick(list->grid(), Qt::Key_F9);
    ASSERT_EQ(boxes_.size(), 2);
    EXPECT_EQ(boxes_[0], u"UWAGA - USUWANIE DANYCH !!!|Czy usunąć ten rekord z bazy danych ?\n\n"
                                        "Surowiec „Drożdże” (kod DR, indeks 30003)"_s);
    EXPECT_EQ(boxes_[1], u"UWAGA !!!|Nie można usunąć: surowiec „Drożdże” (kod DR, indeks 30003) - występuje w "
                                        "danych: receptury (1) !!!"_s);
    EXPECT_TRUE(catalog::productExists(u"30003"_s));
    // A product nothing names goes after the question, and only after "yes".
    ASSERT_TRUE(list->locate(u"indeks"_s, u"30002"_s));
    answer_ = false;
    QTest::keyClick(list->grid(), Qt::Key_F9);
    EXPECT_TRUE(catalog::productExists(u"30002"_s));
    answer_ = true;
    QTest::keyClick(list->grid(), Qt::Key_F9);
    EXPECT_FALSE(catalog::productExists(u"30002"_s));
    // After the deletion the list is refreshed: 30002 is gone, and packaging 40001 is not among
    // the raw materials listed.
    EXPECT_EQ(shownIndexes(list), (QStringList{u"30003"_s, u"30001"_s}));
    delete list;
}

// Kind 'W' with mode 15 lists all four products, and neither F4 nor F5 opens an editor.
TEST_F(ProductListTest, AllKindsListNeitherAddsNorChanges) {
    auto* list = new TForm5(caller_, QLatin1Char('W'));
    ui::openChooser(list, 15, [](const QSqlRecord&) { return true; });
    activate(list);
    EXPECT_EQ(list->rowCount(), 4);
    QTest::keyClick(list->grid(), Qt::Key_F4);
    QTest::keyClick(list->grid(), Qt::Key_F5);
    EXPECT_EQ(list->openEditor(), nullptr);
    EXPECT_TRUE(list->pictureButton()->isVisible());
    delete list;
}

// The contractor number passed to the constructor makes the panel show that contractor's own code
// and name of the current product, taken from kontrtow.
TEST_F(ProductListTest, ContractorPanelShowsTheContractorsOwnCode) {
    store::exec(u"INSERT INTO tarn.kontrtow (kkod, tkod, n_tkod, n_tnazwa) VALUES "
                               "(10005, '30001', 'X-17', 'Mąka u klienta')"_s);
    auto* list = new TForm5(caller_, QLatin1Char('S'), 10005);
    ui::openChooser(list, 2, [](const QSqlRecord&) { return true; });
    activate(list);
    EXPECT_TRUE(list->contractorPanel()->isVisible());
    list->locate(u"indeks"_s, u"30001"_s);
    EXPECT_EQ(list->contractorCode()->text(), u"X-17"_s);
    EXPECT_EQ(list->contractorName()->text(), u"Mąka u klienta"_s);
    // Down moves to 30002, for which the contractor has no row, so the code is cleared.
    QTest::keyClick(list->grid(), Qt::Key_Down);
    EXPECT_EQ(list->contractorCode()->text(), QString());
    delete list;
}

}  // namespace
