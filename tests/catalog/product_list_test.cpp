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

using catalog_test::CatalogTest;
using test_support::activate;
using test_support::typeKeys;

namespace {

class ProductListTest : public CatalogTest {
protected:
    void SetUp() override {
        CatalogTest::SetUp();
        saved_ = base::run();
        base::run().szukaj = QLatin1Char('N');
        base::run().czyfraza = false;
        const struct {
            const char *indeks, *rodzaj, *tkod, *nazwa;
        } rows[] = {{"30001", "S", "MP", "Mąka pszenna"},
                    {"30002", "S", "MZ", "Mąka żytnia"},
                    {"30003", "S", "DR", "Drożdże"},
                    {"40001", "O", "SK", "Skrzynka"}};
        for (const auto& r : rows)
            addProduct({{QStringLiteral("indeks"), QString::fromLatin1(r.indeks)},
                        {QStringLiteral("rodzaj"), QString::fromLatin1(r.rodzaj)},
                        {QStringLiteral("tkod"), QString::fromLatin1(r.tkod)},
                        {QStringLiteral("nazwa"), QString::fromUtf8(r.nazwa)},
                        {QStringLiteral("cena_ns"), 1.25}});
        caller_ = new QWidget;
        caller_->resize(300, 200);
        caller_->show();
    }
    void TearDown() override {
        delete caller_;
        base::run() = saved_;
    }
    TForm5* openChooser(int mode, std::function<bool(const QSqlRecord&)> cb) {
        // As the documents of the other subsystems open it.
        catalog::registerCommands();
        auto* list = qobject_cast<TForm5*>(
            ui::openLentChooser(ui::lent::kProducts, caller_, mode, std::move(cb), {{QStringLiteral("kind"), QStringLiteral("S")}}));
        activate(list);
        return list;
    }
    QStringList shownIndexes(TForm5* list) const {
        QStringList out;
        for (int i = 0; i < list->rowCount(); ++i) out << list->rows().value(i, QStringLiteral("indeks")).toString();
        return out;
    }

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
    EXPECT_EQ(list->windowTitle(), QStringLiteral("WYBIERZ POZYCJĘ !!! - Lista wyrobów"));
    EXPECT_EQ(list->searchLabel()->text(), QStringLiteral("Szukaj wg nazwy:"));
    // A delivery-note chooser of raw materials lists packaging as well.
    EXPECT_EQ(shownIndexes(list), (QStringList{QStringLiteral("30003"), QStringLiteral("30001"), QStringLiteral("30002"),
                                               QStringLiteral("40001")}));
    typeKeys(list->grid(), QStringLiteral("mąka"));
    EXPECT_EQ(list->searchEdit()->text(), QStringLiteral("mąka"));
    EXPECT_EQ(shownIndexes(list), (QStringList{QStringLiteral("30001"), QStringLiteral("30002")}));
    typeKeys(list->grid(), QStringLiteral(" ż"));
    EXPECT_EQ(shownIndexes(list), (QStringList{QStringLiteral("30002")}));
    EXPECT_TRUE(list->grid()->hasFocus());
    QTest::keyClick(list->grid(), Qt::Key_Return);
    EXPECT_EQ(chosen.value(QStringLiteral("indeks")).toString(), QStringLiteral("30002"));
    EXPECT_EQ(chosen.value(QStringLiteral("tkod")).toString(), QStringLiteral("MZ"));
    EXPECT_DOUBLE_EQ(chosen.value(QStringLiteral("cena_ns")).toDouble(), 1.25);  // the whole row, not only the grid's columns
    ASSERT_TRUE(QTest::qWaitFor([&] { return list.isNull(); }, 2000));
}

TEST_F(ProductListTest, RefusedChoiceKeepsTheListOpenForAnother) {
    QStringList offered;
    QPointer<TForm5> list = openChooser(8, [&](const QSqlRecord& r) {
        offered << r.value(QStringLiteral("indeks")).toString();
        if (offered.size() == 1) {
            ui::warning(nullptr, QStringLiteral("Nie można wybrać tej pozycji, ponieważ widnieje ona już na tworzonym "
                                                "dokumencie !!!"));
            return false;
        }
        return true;
    });
    QTest::keyClick(list->grid(), Qt::Key_F10);
    ASSERT_FALSE(list.isNull());
    EXPECT_TRUE(list->isVisible());
    EXPECT_EQ(boxes_.size(), 1);
    QTest::keyClick(list->grid(), Qt::Key_Down);
    QTest::keyClick(list->grid(), Qt::Key_F10);
    EXPECT_EQ(offered, (QStringList{QStringLiteral("30003"), QStringLiteral("30001")}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return list.isNull(); }, 2000));
}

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
    typeKeys(list->grid(), QStringLiteral("dx"));
    EXPECT_EQ(list->rowCount(), 0);
    EXPECT_FALSE(list->chooseButton()->isEnabled());
    QTest::keyClick(list->grid(), Qt::Key_Backspace);
    EXPECT_EQ(list->searchEdit()->text(), QStringLiteral("d"));
    EXPECT_EQ(shownIndexes(list), QStringList{QStringLiteral("30003")});
    EXPECT_TRUE(list->chooseButton()->isEnabled());
}

TEST_F(ProductListTest, CatalogueAddsARawMaterialThroughItsEditor) {
    setCounter("surowiec", 30004);
    auto* list = new TForm5(caller_, QLatin1Char('S'));
    ui::openModal(list);
    activate(list);
    EXPECT_FALSE(list->chooseButton()->isEnabled());  // the catalogue chooses nothing
    EXPECT_FALSE(list->contractorPanel()->isVisible());
    QTest::keyClick(list->grid(), Qt::Key_F4);
    QPointer<TForm85> ed = qobject_cast<TForm85*>(list->openEditor());
    ASSERT_TRUE(ed);
    activate(ed);
    EXPECT_EQ(ed->edit(QStringLiteral("indeks"))->text(), QStringLiteral("30004"));
    QTest::keyClick(ed, Qt::Key_F6);
    EXPECT_EQ(boxes_.value(0), QStringLiteral("UWAGA !!!|Pole skrót - musi być wypełnione !!!"));
    EXPECT_TRUE(ed->edit(QStringLiteral("tkod"))->hasFocus());
    typeKeys(ed->edit(QStringLiteral("tkod")), QStringLiteral("MP"));  // the code of another flour
    typeKeys(ed->edit(QStringLiteral("nazwa")), QStringLiteral("Mąka razowa"));
    ed->vatBox()->setEditText(QStringLiteral("5"));
    ed->edit(QStringLiteral("cena_zak"))->setFocus();
    typeKeys(ed->edit(QStringLiteral("cena_zak")), QStringLiteral("2,40"));
    QTest::keyClick(ed, Qt::Key_Tab);
    EXPECT_TRUE(ed->edit(QStringLiteral("marza"))->hasFocus());
    typeKeys(ed->edit(QStringLiteral("marza")), QStringLiteral("12.5"));
    EXPECT_EQ(ed->edit(QStringLiteral("cena_sp"))->text(), QStringLiteral("2.70"));  // follows as typed
    // No unit: refused at the unit.
    QTest::keyClick(ed, Qt::Key_F6);
    EXPECT_EQ(boxes_.last(), QStringLiteral("UWAGA !!!|Pole J.M. (jednostka miary) - musi być wypełnione !!!"));
    EXPECT_TRUE(ed->edit(QStringLiteral("jm"))->hasFocus());
    typeKeys(ed->edit(QStringLiteral("jm")), QStringLiteral("kg"));
    // The code of another product is asked about; "no" keeps the editor open at the code.
    answer_ = false;
    QTest::keyClick(ed, Qt::Key_F6);
    EXPECT_EQ(boxes_.last(), QStringLiteral("UWAGA !!!|Taki kod już istnieje - surowiec „Mąka pszenna” (kod MP, indeks 30001).\n"
                                            "Zapisać mimo to?"));
    ASSERT_TRUE(ed && ed->isVisible());
    EXPECT_TRUE(ed->edit(QStringLiteral("tkod"))->hasFocus());
    EXPECT_EQ(count(QStringLiteral("towary")), 4);
    answer_ = true;
    QTest::keyClick(ed, Qt::Key_F6);
    ASSERT_TRUE(QTest::qWaitFor([&] { return ed.isNull(); }, 2000));
    EXPECT_EQ(list->current(QStringLiteral("indeks")).toString(), QStringLiteral("30004"));
    EXPECT_EQ(list->current(QStringLiteral("nazwa")).toString(), QStringLiteral("Mąka razowa"));
    EXPECT_EQ(counter("surowiec"), 30005);
    EXPECT_DOUBLE_EQ(store::scalar(QStringLiteral("SELECT cena_sp FROM tarn.towary WHERE indeks = '30004'")).toDouble(), 2.70);
    delete list;
}

TEST_F(ProductListTest, DeletionNamesTheProductAndIsRefusedWhileARecipeUsesIt) {
    insertRow(QStringLiteral("poz_rec"), {{"nr_rec", 1}, {"nr_sur", "30003"}});
    auto* list = new TForm5(caller_, QLatin1Char('S'));
    ui::openModal(list);
    activate(list);
    ASSERT_TRUE(list->locate(QStringLiteral("indeks"), QStringLiteral("30003")));
    QTest::keyClick(list->grid(), Qt::Key_F9);
    ASSERT_EQ(boxes_.size(), 2);
    EXPECT_EQ(boxes_[0], QStringLiteral("UWAGA - USUWANIE DANYCH !!!|Czy usunąć ten rekord z bazy danych ?\n\n"
                                        "Surowiec „Drożdże” (kod DR, indeks 30003)"));
    EXPECT_EQ(boxes_[1], QStringLiteral("UWAGA !!!|Nie można usunąć: surowiec „Drożdże” (kod DR, indeks 30003) - występuje w "
                                        "danych: receptury (1) !!!"));
    EXPECT_TRUE(catalog::productExists(QStringLiteral("30003")));
    // A product nothing names goes after the question, and only after "yes".
    ASSERT_TRUE(list->locate(QStringLiteral("indeks"), QStringLiteral("30002")));
    answer_ = false;
    QTest::keyClick(list->grid(), Qt::Key_F9);
    EXPECT_TRUE(catalog::productExists(QStringLiteral("30002")));
    answer_ = true;
    QTest::keyClick(list->grid(), Qt::Key_F9);
    EXPECT_FALSE(catalog::productExists(QStringLiteral("30002")));
    EXPECT_EQ(shownIndexes(list), (QStringList{QStringLiteral("30003"), QStringLiteral("30001")}));
    delete list;
}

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

TEST_F(ProductListTest, ContractorPanelShowsTheContractorsOwnCode) {
    store::exec(QStringLiteral("INSERT INTO tarn.kontrtow (kkod, tkod, n_tkod, n_tnazwa) VALUES "
                               "(10005, '30001', 'X-17', 'Mąka u klienta')"));
    auto* list = new TForm5(caller_, QLatin1Char('S'), 10005);
    ui::openChooser(list, 2, [](const QSqlRecord&) { return true; });
    activate(list);
    EXPECT_TRUE(list->contractorPanel()->isVisible());
    list->locate(QStringLiteral("indeks"), QStringLiteral("30001"));
    EXPECT_EQ(list->contractorCode()->text(), QStringLiteral("X-17"));
    EXPECT_EQ(list->contractorName()->text(), QStringLiteral("Mąka u klienta"));
    QTest::keyClick(list->grid(), Qt::Key_Down);
    EXPECT_EQ(list->contractorCode()->text(), QString());
    delete list;
}

}  // namespace
