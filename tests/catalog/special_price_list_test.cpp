// The special price form TForm18 driven with keys: the contractor found by what the search
// mode names (or refused with its message), the list of its prices, F4 with the product chooser
// opened at once and the catalogue price proposed, F5 on a price, F9 after the question, the
// copy to memory and the paste onto another contractor, F2 to the print options. The windows
// are also rendered to /tmp for a look.
#include "catalog/forms/product_list.h"
#include "catalog/forms/special_price_editor.h"
#include "catalog/forms/special_price_list.h"
#include "catalog/forms/special_price_print.h"
#include "catalog/special_prices.h"
#include "catalog_fixture.h"
#include "print/forms/print_dialog.h"
#include "base/run_state.h"
#include "store/connection.h"
#include "support/widgets.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

using namespace Qt::StringLiterals;

using catalog_test::CatalogTest;
using test_support::activate;
using test_support::typeKeys;

namespace {

class SpecialPriceListTest : public CatalogTest {
protected:
    // Runs before any test: saves the run state, switches the search mode, seeds three products
    // and two contractors, stores two special prices for 10001, then shows the form modally over a
    // plain parent widget.
    void SetUp() override {
        CatalogTest::SetUp();
        // The whole run state is copied before szukaj is changed, so TearDown can put it back and
        // later tests don't inherit the 'N' mode.
        saved_ = base::run();
        base::run().szukaj = QLatin1Char('N');
        const struct {
            const char *indeks, *tkod, *nazwa;
            double cena;
        } products[] = {{"20001", "KAJZ", "Bułka kajzerka 50 g", 0.45},
                        {"20002", "CHZYT", "Chleb żytni na zakwasie 0,8 kg", 5.40},
                        {"20003", "PACR", "Pączek z różą 80 g", 1.85}};
        // Every product is kind G with gr_pod 8, and that rate drives the editor's net computation
        // later (1.89 / 1.08 = 1.75).
        for (const auto& p : products)
            addProduct({{u"indeks"_s, QString::fromLatin1(p.indeks)},
                        {u"rodzaj"_s, u"G"_s},
                        {u"tkod"_s, QString::fromLatin1(p.tkod)},
                        {u"nazwa"_s, QString::fromUtf8(p.nazwa)},
                        {u"gr_pod"_s, u"8"_s},
                        {u"cena_sp"_s, p.cena}});
        // 10001 has three name lines and 10002 an empty third one; 10002 starts with no special
        // prices, which the copy and paste test relies on.
        store::exec(u"INSERT INTO tarn.kontrah (numer, kkod, nazwa1, nazwa2, nazwa3, wlasny, aktywny) "
                                   "VALUES (10001, 'SKJAG', :a, 'Anna Nowak', 'ul. Polna 3', 1, 1), "
                                   "(10002, 'DLWRZ', :b, 'Jan Kowalski', '', 1, 1)"_s,
                    {{u":a"_s, u"Sklep Spożywczy „Jagódka”"_s},
                     {u":b"_s, u"Delikatesy „Wrzos”"_s}});
        catalog::saveSpecialPrice(10001, u"20002"_s, 5.10);
        // 10001 gets its two prices in reverse index order, and 0.415 carries a third decimal.
        catalog::saveSpecialPrice(10001, u"20001"_s, 0.415);
        // opener_ is passed as the form's parent, and TearDown deletes only opener_; form_ is a
        // QPointer, so a form that is already gone reads as null.
        opener_ = new QWidget;
        opener_->resize(300, 200);
        opener_->show();
        form_ = new TForm18(opener_);
        ui::openModal(form_);
        // The form is activated so the key clicks the tests send reach it.
        activate(form_);
    }
    void TearDown() override {
        delete opener_;
        base::run() = saved_;
    }
    // The field is cleared first so text from an earlier search doesn't prefix the new one; Enter
    // starts the lookup.
    void find(const QString& text) {
        form_->contractorEdit()->setFocus();
        form_->contractorEdit()->clear();
        typeKeys(form_->contractorEdit(), text);
        QTest::keyClick(form_->contractorEdit(), Qt::Key_Return);
    }
    // The product numbers of the rows in display order, read from the nr_towaru column, so tests
    // can compare order and content at once.
    QStringList shown() const {
        QStringList out;
        for (int i = 0; i < form_->rowCount(); ++i)
            out << form_->rows().value(i, u"nr_towaru"_s).toString();
        return out;
    }
    // The result of save is not checked, so a failed render never fails a test.
    static void grab(QWidget* w, const char* file) {
        w->grab().save(u"/tmp/"_s + QLatin1String(file));
    }

    base::RunState saved_;
    test_support::MessageBoxes messages_;
    // Every box is recorded as "title|text" in the order shown, so tests read them by position;
    // the CopyToMemory test counts on indexes 0 to 3 in sequence.
    QStringList& boxes_ = messages_.shown;
    QWidget* opener_ = nullptr;
    QPointer<TForm18> form_;
};

TEST_F(SpecialPriceListTest, FindsTheContractorAndListsItsPricesByProductName) {
    EXPECT_EQ(form_->promptLabel()->text(), u"Podaj nazwę kontrahenta:"_s);
    EXPECT_FALSE(form_->addButton()->isEnabled());  // nothing to add to before a contractor is shown
    // An unknown name first: the refusal box appears and focus stays in the field for another try.
    find(u"ogórek"_s);
    EXPECT_EQ(boxes_.value(0), u"UWAGA !!!|Brak takiego kontrahenta w bazie danych..."_s);
    EXPECT_TRUE(form_->contractorEdit()->hasFocus());
    // Lower case typed against "Jagódka" stored in mixed case still finds 10001.
    find(u"jagódka"_s);  // upper-cased on both sides, Polish letters included
    EXPECT_EQ(form_->numberLabel()->text(), u"10001"_s);
    EXPECT_EQ(form_->nameLabel(1)->text(), u"Sklep Spożywczy „Jagódka”"_s);
    EXPECT_EQ(form_->nameLabel(3)->text(), u"ul. Polna 3"_s);
    // Only 10001's two stored prices are listed; 20003 has none yet.
    EXPECT_EQ(shown(), (QStringList{u"20001"_s, u"20002"_s}));  // Bułka before Chleb
    EXPECT_EQ(form_->rows().value(0, u"tkod"_s).toString(), u"KAJZ"_s);
    EXPECT_TRUE(form_->grid()->hasFocus());
    // Enter in the field opened no dialog, so openDialog stays null.
    EXPECT_EQ(form_->openDialog(), nullptr);  // the field's Enter moved to the grid and changed nothing
    grab(form_, "h16_tform18.png");
}

TEST_F(SpecialPriceListTest, AddChangeAndDeleteWithKeys) {
    find(u"JAGÓDKA"_s);
    // F4: the product chooser of every kind opens at once; the catalogue price is proposed.
    QTest::keyClick(form_->grid(), Qt::Key_F4);
    // F4 in the grid must leave the editor as the open dialog with the product chooser already
    // created inside it.
    QPointer<TForm19> ed = qobject_cast<TForm19*>(form_->openDialog());
    ASSERT_TRUE(ed);
    QPointer<TForm5> chooser = ed->findChild<TForm5*>();
    ASSERT_TRUE(chooser);
    // The chooser opens with kind W and mode 4, as asserted, rather than anything the grid row
    // would suggest.
    EXPECT_EQ(chooser->kind(), QLatin1Char('W'));
    EXPECT_EQ(chooser->chooserMode(), 4);
    activate(chooser);
    // 20003 is picked because 10001 has no price for it yet, so the save below adds a third row.
    ASSERT_TRUE(chooser->locate(u"indeks"_s, u"20003"_s));
    QTest::keyClick(chooser->grid(), Qt::Key_Return);
    // qWaitFor keeps the event loop running, so the chooser's close can finish and its QPointer
    // turn null within two seconds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return chooser.isNull(); }, 2000));
    activate(ed);
    // The codes, not the index numbers, under "Kod kontrahenta:" and "Kod wyrobu:".
    EXPECT_EQ(ed->productCode()->text(), u"PACR"_s);
    EXPECT_EQ(ed->contractorCode()->text(), u"SKJAG"_s);
    // A screenshot of the editor is saved only when ROGAL_SHOTS names a directory, and only then
    // is the save checked.
    if (const QString dir = qEnvironmentVariable("ROGAL_SHOTS"); !dir.isEmpty()) {
        EXPECT_TRUE(ed->grab().save(dir + u"/special_price_editor.png"_s));
    }
    EXPECT_EQ(ed->productName()->text(), u"Pączek z różą 80 g"_s);
    // The proposed net is the product's catalogue cena_sp of 1.85.
    EXPECT_EQ(ed->netEdit()->text(), u"1.85"_s);
    EXPECT_EQ(ed->contractorName()->text(), u"Sklep Spożywczy „Jagódka”"_s);
    // "wylicz netto" from the gross price at the product's 8 %.
    ed->grossEdit()->setFocus();
    // Traced: gross 1.89 at the product's gr_pod of 8 gives 1.89 / 1.08 = 1.75, which replaces the
    // proposed 1.85.
    typeKeys(ed->grossEdit(), u"1.89"_s);
    ed->computeButton()->click();
    EXPECT_EQ(ed->netEdit()->text(), u"1.75"_s);
    grab(ed, "h16_tform19.png");
    // F6 saves and closes the editor; the new row joins the list, becomes current and is stored at
    // 1.75.
    QTest::keyClick(ed, Qt::Key_F6);
    ASSERT_TRUE(QTest::qWaitFor([&] { return ed.isNull(); }, 2000));
    EXPECT_EQ(shown(), (QStringList{u"20001"_s, u"20002"_s, u"20003"_s}));
    EXPECT_EQ(form_->current(u"nr_towaru"_s).toString(), u"20003"_s);
    EXPECT_DOUBLE_EQ(catalog::specialPrice(10001, u"20003"_s).value_or(0), 1.75);

    // F5 (and Enter in the grid): the product stays, the price changes.
    activate(form_);
    // The existing 20002 row at 5.10 is opened through Enter, the same path as F5.
    ASSERT_TRUE(form_->locate(u"nr_towaru"_s, u"20002"_s));
    form_->grid()->setFocus();
    QTest::keyClick(form_->grid(), Qt::Key_Return);
    ed = qobject_cast<TForm19*>(form_->openDialog());
    ASSERT_TRUE(ed);
    activate(ed);
    // The chooser button is off because an existing price keeps its product, and focus starts on
    // the net price.
    EXPECT_FALSE(ed->chooseButton()->isEnabled());
    EXPECT_EQ(ed->netEdit()->text(), u"5.10"_s);
    EXPECT_TRUE(ed->netEdit()->hasFocus());
    ed->netEdit()->selectAll();
    // 4.995 has three decimals and is stored as typed; the count staying at 3 shows the row was
    // changed, not added.
    typeKeys(ed->netEdit(), u"4.995"_s);
    QTest::keyClick(ed, Qt::Key_F6);
    ASSERT_TRUE(QTest::qWaitFor([&] { return ed.isNull(); }, 2000));
    EXPECT_DOUBLE_EQ(catalog::specialPrice(10001, u"20002"_s).value_or(0), 4.995);
    EXPECT_EQ(catalog::specialPriceCount(10001), 3);

    // F9 after the question.
    activate(form_);
    ASSERT_TRUE(form_->locate(u"nr_towaru"_s, u"20001"_s));
    // Cleared so the deletion question is at index 0.
    boxes_.clear();
    QTest::keyClick(form_->grid(), Qt::Key_F9);
    EXPECT_EQ(boxes_.value(0), u"UWAGA - USUWANIE !!!!|Czy usunąć tę pozycję z bazy danych ?"_s);
    // The row is gone as soon as the key click returns, so the question and the deletion both
    // happen inside it.
    EXPECT_EQ(shown(), (QStringList{u"20002"_s, u"20003"_s}));
}

// 10002 starts with no prices, so it serves both as the empty source and as the paste target.
TEST_F(SpecialPriceListTest, CopyToMemoryAndPasteOntoAnotherContractor) {
    find(u"wrzos"_s);
    EXPECT_EQ(form_->rowCount(), 0);
    // Copy is refused on an empty list and paste is refused while memory holds nothing; both raise
    // a box without changing anything.
    form_->copyButton()->click();
    EXPECT_EQ(boxes_.value(0), u"UWAGA !!!|Brak pozycji do skopiowania !!!"_s);
    form_->pasteButton()->click();
    EXPECT_EQ(boxes_.value(1), u"UWAGA !!!|Brak pozycji do wklejenia !!!"_s);
    find(u"jagódka"_s);
    form_->copyButton()->click();
    EXPECT_EQ(boxes_.value(2), u"Informacja|Cennik został wczytany do pamięci !!!"_s);
    find(u"wrzos"_s);
    // 10001's two prices land on 10002 and are then shown in its list and stored in the database.
    form_->pasteButton()->click();
    EXPECT_EQ(boxes_.value(3), u"Informacja|Cennik został skopiowany poprawnie !!!"_s);
    EXPECT_EQ(shown(), (QStringList{u"20001"_s, u"20002"_s}));
    EXPECT_EQ(catalog::specialPriceCount(10002), 2);
}

// Default options: choice 1, contractor ticked, only kind G ticked among those checked.
TEST_F(SpecialPriceListTest, F2OpensThePrintOptions) {
    find(u"jagódka"_s);
    QTest::keyClick(form_->grid(), Qt::Key_F2);
    QPointer<TForma139> options = qobject_cast<TForma139*>(form_->openDialog());
    ASSERT_TRUE(options);
    activate(options);
    EXPECT_TRUE(options->choiceButton(1)->isChecked());
    EXPECT_TRUE(options->contractorBox()->isChecked());
    EXPECT_TRUE(options->kindBox(QLatin1Char('G'))->isChecked());
    EXPECT_FALSE(options->kindBox(QLatin1Char('S'))->isChecked());
    options->choiceButton(2)->setChecked(true);
    options->kindBox(QLatin1Char('T'))->setChecked(true);
    // Choice 2 maps to SpecialAndRest, the shown contractor's number is carried over, and ticking
    // T gives the kinds "GT".
    const catalog::PriceListOptions o = options->options();
    EXPECT_EQ(o.choice, catalog::PriceListChoice::SpecialAndRest);
    EXPECT_EQ(o.nrKontrah, 10001);
    EXPECT_EQ(o.kinds, u"GT"_s);
    grab(options, "h16_tforma139.png");
    // F2 fills the price list and opens the print dialog of kind 0 over the options.
    QTest::keyClick(options, Qt::Key_F2);
    QPointer<TForma91> dialog = options->findChild<TForma91*>();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->kind(), catalog::kPriceListKind);
    // Traced: kinds G and T cover the three products, all of kind G; 20001 and 20002 have special
    // prices and 20003 is the rest, so there are 3 rows.
    EXPECT_EQ(store::scalar(u"SELECT COUNT(*) FROM tarntmp.cenniktmp"_s).toInt(), 3);  // 2 special + 1 rest
    // The print dialog is deleted directly, not driven, then Escape closes the options window.
    delete dialog;
    activate(options);
    QTest::keyClick(options, Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return options.isNull(); }, 2000));
}

}  // namespace
