// The purchase windows driven as a user drives them: the header accepted by the first F6, a
// position through the position editor, F6 saving, the register with its filters and deletion,
// and a correction through its three windows.
#include "purchase_fixture.h"

#include "support/bad_input.h"
#include "support/rows.h"
#include "support/widgets.h"
#include "ui/lent_forms.h"
#include "warehouse/forms/purchase_forms.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace warehouse;

namespace purchase_test {
namespace {

// Only the first matching row is read. The table and the condition go into the SQL text as they
// are, so callers pass literal conditions.
QSqlRecord rowOf(const QString& table, const QString& where) {
    QSqlQuery q = store::exec(u"SELECT * FROM tarn.%1 WHERE %2"_s.arg(table, where));
    q.next();
    return q.record();
}

class PurchaseFormsTest : public PurchaseTest {
protected:
    // The hooks are static and outlive a test, so they are cleared before the base TearDown.
    // Otherwise a lambda holding references to a finished test's locals could still run in the
    // next test.
    void TearDown() override {
        TForm25::positionHook() = nullptr;
        TfKZakup::correctionHook() = nullptr;
        TfKZakup::headerHook() = nullptr;
        PurchaseTest::TearDown();
    }
    // Fills the position editor the way the user types into it.
    static void answerPosition(const QString& ilosc, const QString& partia, const QString& opakowanie) {
        // The strings are captured by value, so the hook stays usable after the call returns.
        // Every editor opened from here on gets these three values and is saved, until the hook is
        // replaced or TearDown clears it.
        TForm25::positionHook() = [=](TForm26* f) {
            f->field(u"ilosc"_s)->setText(ilosc);
            f->field(u"partia"_s)->setText(partia);
            f->field(u"opakowanie"_s)->setText(opakowanie);
            f->zapisz();
        };
    }
};

TEST_F(PurchaseFormsTest, NewPurchaseFromHeaderToSavedDocument) {
    test_support::MessageBoxes boxes(true);
    TForm25 f(nullptr);
    test_support::shot(&f, u"tform25_naglowek"_s);
    // The first F6 accepts the header: first the supplier, then the number.
    ui::lendForm(QString::fromLatin1(ui::lent::kContractors), ui::FormOpener([](const ui::FormRequest&) { return nullptr; }));
    // Both lists are lent openers that return nullptr, so nothing opens and only the message boxes
    // are seen. Each entry in boxes.shown is split on '|', and section 1 holds the message text.
    EXPECT_FALSE(f.f6());
    EXPECT_EQ(boxes.shown.value(0).section(u'|', 1), kMsgBrakKontrahenta);
    f.takeSupplier(rowOf(u"kontrah"_s, u"numer = 501"_s));
    EXPECT_FALSE(f.f6());
    EXPECT_EQ(boxes.shown.value(1).section(u'|', 1), kMsgBrakNumeru);
    f.numerEdit()->setText(u"FV 1/26"_s);
    ui::lendForm(QString::fromLatin1(ui::lent::kProducts), ui::FormOpener([](const ui::FormRequest&) { return nullptr; }));
    // This F6 still returns false even though the header is now complete: the first accepted F6
    // only accepts the header and saves nothing.
    EXPECT_FALSE(f.f6());
    ASSERT_TRUE(f.headerAccepted());

    // A raw-material position without a lot is refused and not added.
    store::exec(u"UPDATE tarn.towary SET cena_zak = 2.345 WHERE indeks = '00100'"_s);
    // Product 00100 is kind "S", and with no lot number the position is refused with the lot
    // message. The price 2.345 set just above later gives 10 × 2.345 = 23.45 in column 7.
    answerPosition(u"10"_s, {}, {});
    f.addFrom(rowOf(u"towary"_s, u"indeks = '00100'"_s));
    EXPECT_TRUE(boxes.shown.join(u"\n"_s).contains(u"Numer partii"_s)) << boxes.shown.join(u"\n"_s).toStdString();
    EXPECT_EQ(f.grid()->rowCount(), 0);
    answerPosition(u"10"_s, u"L1"_s, u"dobry"_s);
    f.addFrom(rowOf(u"towary"_s, u"indeks = '00100'"_s));
    ASSERT_EQ(f.grid()->rowCount(), 1);
    EXPECT_EQ(f.grid()->item(0, 7)->text(), u"23.45"_s);
    test_support::shot(&f, u"tform25_pozycje"_s);

    f.paidEdit()->setText(u"24.62"_s);
    // Only this F6 saves. Stock goes from the fixture's 3 to 3 + 10 = 13, and the header is saved
    // under number 17 with the typed paid amount.
    EXPECT_TRUE(f.f6());
    EXPECT_EQ(test_support::count(u"dok_zak"_s), 1);
    EXPECT_DOUBLE_EQ(stan(u"00100"_s), 13);
    EXPECT_DOUBLE_EQ(loadPurchaseHeader(17)->splacono, 24.62);
    expectClean();
}

TEST_F(PurchaseFormsTest, RegisterFiltersShowsUnpaidInRedAndDeletesUnderTheRule) {
    // Purchase a (raw material, lot L1) takes number 17 and has nothing paid. Purchase b (goods,
    // no lot) takes 18 and has 10.8 paid.
    Purchase a = purchase(typdok::Surowiec, {line(u"00100"_s, 10, 2, u"5"_s, u"L1"_s)});
    savePurchase(a, u"anna"_s, kReg);
    Purchase b = purchase(typdok::Towar, {line(u"00300"_s, 2, 5, u"8"_s, {}, false)});
    b.header.splacono = 10.8;
    savePurchase(b, u"anna"_s, kReg);

    test_support::MessageBoxes boxes(true);
    TForm27 list(nullptr);
    test_support::shot(&list, u"tform27"_s);
    ASSERT_EQ(list.grid()->rowCount(), 2);
    // Rows run newest first, so b (18) is row 0 and a (17) is row 1. Only the unpaid a shows
    // column 4 in red.
    EXPECT_EQ(list.grid()->item(0, 0)->text(), u"18"_s);  // newest first
    EXPECT_EQ(list.grid()->item(1, 4)->foreground().color(), QColor(Qt::red));
    EXPECT_NE(list.grid()->item(0, 4)->foreground().color(), QColor(Qt::red));
    EXPECT_FALSE(list.exportButton()->isEnabled());
    // The NIESPŁACONE filter at index 2 leaves only the unpaid purchase 17. Goods at type index 1
    // leave one row, and the last type index brings both back.
    list.paidFilter()->setCurrentIndex(2);  // NIESPŁACONE
    ASSERT_EQ(list.grid()->rowCount(), 1);
    EXPECT_EQ(list.grid()->item(0, 0)->text(), u"17"_s);
    list.paidFilter()->setCurrentIndex(0);
    list.typeFilter()->setCurrentIndex(1);  // ZAKUP - TOWARY
    ASSERT_EQ(list.grid()->rowCount(), 1);
    list.typeFilter()->setCurrentIndex(list.typeFilter()->count() - 1);
    // Keys typed into the grid go to the search field. "XY" matches nothing, and two backspaces
    // empty the field so both rows return.
    QTest::keyClicks(list.grid(), u"XY"_s);
    EXPECT_EQ(list.search()->text(), u"XY"_s);
    EXPECT_EQ(list.grid()->rowCount(), 0);
    QTest::keyClick(list.grid(), Qt::Key_Backspace);
    QTest::keyClick(list.grid(), Qt::Key_Backspace);
    ASSERT_EQ(list.grid()->rowCount(), 2);

    // Consumed since: refused with the document message before the question.
    aktualizacja_stanow_surowca(u"00100"_s, 1, u"9"_s, kReg);
    // Production takes 1 from 00100, which only purchase 17 supplied. Deleting row 1 (17) is then
    // refused with the document message, and both documents stay.
    list.grid()->setCurrentCell(1, 0);
    list.usun();
    EXPECT_EQ(boxes.shown.last().section(u'|', 1), kOdmowaDokumentuZakupu);
    EXPECT_EQ(test_support::count(u"dok_zak"_s), 2);
    // Row 0 is goods purchase 18, which nothing has used, so it is deleted and 00300 goes back to
    // its fixture stock of 1.
    list.grid()->setCurrentCell(0, 0);
    list.usun();
    EXPECT_EQ(test_support::count(u"dok_zak"_s), 1);
    EXPECT_DOUBLE_EQ(stan(u"00300"_s), 1);
    expectClean();
}

TEST_F(PurchaseFormsTest, CorrectionThroughItsWindows) {
    Purchase a = purchase(typdok::Surowiec, {line(u"00100"_s, 10, 2.345, u"5"_s, u"L1"_s)});
    savePurchase(a, u"anna"_s, kReg);
    test_support::MessageBoxes boxes(true);
    TfKZakup k(nullptr);
    // With no supplier code typed, loading is refused with kMsgKorektaBrakKodu. After the code and
    // the number are filled, the one position of purchase 17 loads.
    k.wczytaj();
    EXPECT_EQ(boxes.shown.last().section(u'|', 1), kMsgKorektaBrakKodu);
    k.kod->setText(u"MLYN"_s);
    k.numer->setText(u"FV 12/03"_s);
    k.wczytaj();
    ASSERT_EQ(k.positions->rowCount(), 1);
    // Correcting with no row selected is refused. After row 0 is set to quantity 0 it counts as a
    // decrease, and a second correction of the same row is refused as already corrected.
    k.koryguj();
    EXPECT_EQ(boxes.shown.last().section(u'|', 1), kMsgKorektaZaznacz);
    k.positions->setCurrentCell(0, 0);
    TfKZakup::correctionHook() = [](TfKorektaPozycji* f) {
        f->ilosc->setText(u"0"_s);
        f->zapisz();
    };
    k.koryguj();
    ASSERT_EQ(k.corrected().size(), 1u);
    EXPECT_TRUE(k.kierunek->text().startsWith(u"Zmniejszenie"_s));
    k.koryguj();
    EXPECT_EQ(boxes.shown.last().section(u'|', 1), kMsgKorektaJuzKorygowana);
    test_support::shot(&k, u"tfkzakup"_s);
    TfKZakup::headerHook() = [](TfZapisZK* f) {
        test_support::shot(f, u"tfzapiszk"_s);
        f->numer->setText(u"KOR 1"_s);
        f->keyButton(Qt::Key_F6)->click();
    };
    // The header hook types the correction number and presses F6. The save adds one document with
    // typdz 9, and the quantity going from 10 to 0 takes 00100 from 13 back to 3.
    k.zapisz();
    EXPECT_EQ(test_support::count(u"dok_zak"_s, u"typdz = 9"_s), 1);
    EXPECT_DOUBLE_EQ(stan(u"00100"_s), 3);
    expectClean();
}

TEST_F(PurchaseFormsTest, SummaryModeSavesTheTypedAmountsWithoutPositions) {
    test_support::MessageBoxes boxes(true);
    TForm25 f(nullptr);
    f.takeSupplier(rowOf(u"kontrah"_s, u"numer = 501"_s));
    f.numerEdit()->setText(u"R 5"_s);
    // The mode is chosen by the radio button's text, since the button is not looked up by name.
    for (QRadioButton* r : f.findChildren<QRadioButton*>())
        if (r->text() == u"Sumarycznie"_s) r->setChecked(true);
    ASSERT_TRUE(f.summaryGrid()->isVisibleTo(&f));
    // The first F6 only accepts the header. The second F6 is refused with kMsgBrakKwot because no
    // amount has been typed yet.
    EXPECT_FALSE(f.f6());
    ASSERT_TRUE(f.headerAccepted());
    EXPECT_FALSE(f.f6());  // no amounts
    EXPECT_EQ(boxes.shown.last().section(u'|', 1), kMsgBrakKwot);
    f.summaryGrid()->item(0, 1)->setText(u"100"_s);
    // Typing 100 as the net amount fills the gross amount in column 3: 100 × 1.22 = 122.00.
    EXPECT_EQ(f.summaryGrid()->item(0, 3)->text(), u"122.00"_s);  // 22 % with the default rate set
    f.paidEdit()->setText(u"122"_s);
    EXPECT_TRUE(f.f6());
    const std::optional<PurchaseHeader> h = loadPurchaseHeader(17);
    ASSERT_TRUE(h);
    EXPECT_EQ(h->typdz, typdz::Sumarycznie);
    // A summary purchase keeps only the typed totals, with no position rows and no ledger rows.
    EXPECT_DOUBLE_EQ(h->totals.br22, 122);
    EXPECT_EQ(test_support::count(u"poz_zak"_s), 0);
    EXPECT_EQ(ledgerRows(), 0);
}

TEST_F(PurchaseFormsTest, ChoosersFillTheBankTheTypeAndTheCorrectedSupplier) {
    test_support::MessageBoxes boxes(true);
    // The lists hand back their chosen rows at once.
    const auto handsBack = [](QVariantMap row) {
        return ui::FormOpener([row](const ui::FormRequest& r) {
            r.onChosen(test_support::recordOf(row));
            return nullptr;
        });
    };
    // The bank code is lent with trailing spaces, and the label and the saved header show "PKO BP"
    // without them. The supplier code "MLYN " comes back as "MLYN" in the same way.
    ui::lendForm(QString::fromLatin1(ui::lent::kBanks), handsBack({{u"id"_s, 3}, {u"bkod"_s, u"PKO BP  "_s}}));
    ui::lendForm(QString::fromLatin1(ui::lent::kContractors), handsBack({{u"kkod"_s, u"MLYN "_s}}));

    // The purchase: "Lista" shows only for a non-cash payment and takes the bank into the header.
    {
        TForm25 f(nullptr);
        f.show();
        auto* lista = f.findChild<QPushButton*>(u"banki"_s);
        ASSERT_TRUE(lista);
        // Payment index 0 hides the "Lista" button and index 1 shows it. The test checks
        // visibility, so the form is shown first.
        f.findChild<QComboBox*>(u"sposob"_s)->setCurrentIndex(0);
        EXPECT_FALSE(lista->isVisible());
        f.findChild<QComboBox*>(u"sposob"_s)->setCurrentIndex(1);
        ASSERT_TRUE(lista->isVisible());
        lista->click();
        EXPECT_EQ(f.findChild<QLabel*>(u"bank"_s)->text(), u"Bank: PKO BP"_s);
        // F2 - Wybierz: the type from its popup list.
        test_support::choosePopupEntry(u"FAKTURA ZAKUPU - TOWAR"_s);
        // The popup answer is set before the click, so the list that the click opens picks the
        // goods type.
        f.findChild<QPushButton*>(u"typ_dok"_s)->click();
        EXPECT_TRUE(f.findChildren<QLabel*>().end() !=
                    std::find_if(f.findChildren<QLabel*>().begin(), f.findChildren<QLabel*>().end(),
                                 [](QLabel* l) { return l->text() == u"FAKTURA ZAKUPU - TOWAR"_s; }));
        f.takeSupplier(rowOf(u"kontrah"_s, u"numer = 501"_s));
        f.findChild<QComboBox*>(u"sposob"_s)->setCurrentIndex(1);
        lista->click();
        f.numerEdit()->setText(u"FV 9/26"_s);
        EXPECT_FALSE(f.f6());
        ASSERT_TRUE(f.headerAccepted());
        answerPosition(u"2"_s, {}, {});
        store::exec(u"UPDATE tarn.towary SET cena_zak = 4 WHERE indeks = '00300'"_s);
        // 00300 is kind "T", so the position is added without a lot, at the price of 4 set just
        // above.
        f.addFrom(rowOf(u"towary"_s, u"indeks = '00300'"_s));
        ASSERT_EQ(f.grid()->rowCount(), 1) << boxes.shown.join(u"\n"_s).toStdString();
        EXPECT_TRUE(f.f6());
        const std::optional<PurchaseHeader> h = loadPurchaseHeader(17);
        ASSERT_TRUE(h);
        EXPECT_EQ(h->typDok, typdok::Towar);
        // The saved header carries bank 3 and the trimmed code taken from the list.
        EXPECT_EQ(h->bid, 3);
        EXPECT_EQ(h->bkod, u"PKO BP"_s);
    }

    // The correction: "F2 - Lista" gives the supplier's code; its header's "Lista" the bank.
    TfKZakup k(nullptr);
    for (QPushButton* b : k.findChildren<QPushButton*>())
        if (b->text() == u"F2 - Lista"_s) b->click();
    EXPECT_EQ(k.kod->text(), u"MLYN"_s);
    ui::lendForm(QString::fromLatin1(ui::lent::kBanks), handsBack({{u"id"_s, 4}, {u"bkod"_s, u"ING"_s}}));
    // The banks list is lent again with bank 4. The correction header opens with the saved
    // purchase's bank, and its "Lista" replaces it with ING.
    TfZapisZK z(nullptr, *loadPurchaseHeader(17));
    EXPECT_EQ(z.findChild<QLabel*>(u"bank"_s)->text(), u"PKO BP"_s);
    z.findChild<QPushButton*>(u"banki"_s)->click();
    EXPECT_EQ(z.findChild<QLabel*>(u"bank"_s)->text(), u"ING"_s);
    z.numer->setText(u"KOR 2"_s);
    z.keyButton(Qt::Key_F6)->click();
    ASSERT_TRUE(z.result);
    EXPECT_EQ(z.result->bid, 4);
    EXPECT_EQ(z.result->bkod, u"ING"_s);
}

TEST_F(PurchaseFormsTest, ThePositionEditorRefusesBadQuantitiesAndPricesAndPointsToTheCorrection) {
    test_support::MessageBoxes boxes(true);
    // Every non-number entry is tried in both fields, plus one negative entry per field with its
    // own message. The negative price "-2,50" is typed with a decimal comma.
    std::vector<std::pair<QString, test_support::BadEntry>> cases;
    for (const QString& field : {u"ilosc"_s, u"cena"_s})
        for (const test_support::BadEntry& b : test_support::notNumbers()) cases.push_back({field, b});
    cases.push_back({u"ilosc"_s, {u"-5"_s, kMsgUjemnaIloscZakupu}});
    cases.push_back({u"cena"_s, {u"-2,50"_s, kMsgUjemnaCenaZakupu}});
    for (const auto& [field, bad] : cases) {
        // Each case gets a fresh editor on a goods line of 2 × 5 that needs no lot. After a
        // refused F6 the line must still hold 2 and 5.
        TForm26 f(nullptr, line(u"00300"_s, 2, 5, u"8"_s, {}, false), false, false, false);
        f.setObjectName(u"TForm26"_s);
        f.show();
        test_support::expectRefused(&f, field, bad, boxes, Qt::Key_F6);
        EXPECT_FALSE(f.accepted());
        EXPECT_EQ(f.line().ilosc, 2);
        EXPECT_EQ(f.line().cena, 5);
    }
}

TEST_F(PurchaseFormsTest, F4OnANewPurchaseAcceptsTheHeaderAndOpensTheProductList) {
    test_support::MessageBoxes boxes(true);
    int opened = 0;
    ui::lendForm(QString::fromLatin1(ui::lent::kProducts), ui::FormOpener([&](const ui::FormRequest&) {
                     ++opened;
                     return nullptr;
                 }));
    TForm25 f(nullptr);
    f.show();
    // The window is activated so that the F4 key events reach it.
    test_support::activate(&f);
    f.takeSupplier(rowOf(u"kontrah"_s, u"numer = 501"_s));
    f.numerEdit()->setText(u"FV 7/26"_s);
    // The first F4 both accepts the header and opens the product list. The second F4 only opens
    // the list again, and no message is shown either time.
    QTest::keyClick(&f, Qt::Key_F4);
    EXPECT_TRUE(f.headerAccepted());
    EXPECT_EQ(opened, 1);
    QTest::keyClick(&f, Qt::Key_F4);
    EXPECT_EQ(opened, 2);
    EXPECT_TRUE(boxes.shown.isEmpty()) << boxes.shown.join(u"\n"_s).toStdString();
}

TEST_F(PurchaseFormsTest, WindowsFitTheScreenAndCommandsAreLent) {
    // The four command keys are checked only after registerPurchaseCommands has lent them.
    registerPurchaseCommands();
    for (const char* key : {"fz_nowy", "fz_korekta", "fz_lista", "zakupy_dostawca"})
        EXPECT_TRUE(ui::isLent(QString::fromLatin1(key))) << key;
    test_support::MessageBoxes boxes(true);
    TfZakup1 z(nullptr);
    // Printing with no supplier chosen is refused with the supplier message.
    z.drukuj();
    EXPECT_EQ(boxes.shown.last().section(u'|', 1), u"Proszę wybrać dostawcę !!!"_s);
    test_support::shot(&z, u"tfzakup1"_s);
    TForm25 f(nullptr);
    TForm27 l(nullptr);
    for (QWidget* w : std::initializer_list<QWidget*>{&z, &f, &l}) {
        w->show();
        // Each window's frame, shown at its starting size, must fit within 1366 × 768.
        EXPECT_LE(w->frameGeometry().width(), 1366);
        EXPECT_LE(w->frameGeometry().height(), 768);
    }
}

}  // namespace
}  // namespace purchase_test

namespace purchase_test {
namespace {

// A lot at receipt: the expiry starts at the receipt date plus the raw material's shelf life (or
// empty), is typed digit by digit, shows on the status line after an edit, and a lot number that
// is already in stock asks before the receipt joins that lot.
class LotAtReceiptTest : public PurchaseFormsTest {
protected:
    TForm25* openWithHeader(test_support::MessageBoxes&) {
        // The price is set on every product so that positions are added at price 2. The caller
        // owns the returned form, and its header has already been accepted by f6.
        store::exec(u"UPDATE tarn.towary SET cena_zak = 2"_s);  // the positions start with a price
        auto* f = new TForm25(nullptr);
        ui::lendForm(QString::fromLatin1(ui::lent::kProducts), ui::FormOpener([](const ui::FormRequest&) { return nullptr; }));
        f->takeSupplier(rowOf(u"kontrah"_s, u"numer = 501"_s));
        f->numerEdit()->setText(u"FV 2/26"_s);
        f->f6();
        return f;
    }
};

TEST_F(LotAtReceiptTest, ALotNumberAlreadyInStockAsksBeforeTheReceiptJoinsIt) {
    // Lot L1 of 00100 is in stock from an earlier purchase.
    Purchase first = purchase(typdok::Surowiec, {line(u"00100"_s, 10, 2, u"5"_s, u"L1"_s)});
    // This first purchase puts 10 kg into lot L1, which the question below reports.
    savePurchase(first, u"anna"_s, kReg);
    // MessageBoxes(false) answers the question with Cancel, so the position is refused and the
    // grid stays empty. With answer set to true, the same add joins lot L1.
    test_support::MessageBoxes boxes(false);  // the question answered with Cancel
    std::unique_ptr<TForm25> f(openWithHeader(boxes));
    ASSERT_TRUE(f->headerAccepted());
    answerPosition(u"5"_s, u"L1"_s, u"dobry"_s);
    f->addFrom(rowOf(u"towary"_s, u"indeks = '00100'"_s));
    ASSERT_EQ(boxes.shown.size(), 1) << boxes.shown.join(u"\n"_s).toStdString();
    EXPECT_TRUE(boxes.shown[0].contains(kTitlePartiaIstnieje));
    EXPECT_TRUE(boxes.shown[0].contains(u"Partia L1 jest już w magazynie (stan partii: 10 kg)"_s)) << boxes.shown[0].toStdString();
    EXPECT_EQ(f->grid()->rowCount(), 0);  // refused: the position is not added

    boxes.answer = true;  // OK: the receipt joins lot L1
    f->addFrom(rowOf(u"towary"_s, u"indeks = '00100'"_s));
    ASSERT_EQ(f->grid()->rowCount(), 1);
    // A new lot number asks nothing.
    boxes.shown.clear();
    // L2 is a lot number not yet in stock, so adding 00200 shows no message.
    answerPosition(u"4"_s, u"L2"_s, u"dobry"_s);
    f->addFrom(rowOf(u"towary"_s, u"indeks = '00200'"_s));
    EXPECT_TRUE(boxes.shown.isEmpty()) << boxes.shown.join(u"\n"_s).toStdString();
    EXPECT_EQ(f->grid()->rowCount(), 2);
}

TEST_F(LotAtReceiptTest, ExpiryDefaultsToTheShelfLifeIsTypedAndShowsAfterAnEdit) {
    store::exec(u"UPDATE tarn.towary SET trwalosc = 90 WHERE indeks = '00100'"_s);
    // With a shelf life of 90 days, 2026-03-02 plus 90 gives 2026-05-31.
    EXPECT_EQ(defaultExpiry(u"00100"_s, kReg), kReg.addDays(90));
    EXPECT_FALSE(defaultExpiry(u"00200"_s, kReg).isValid());  // no shelf life: no expiry, not the receipt day

    test_support::MessageBoxes boxes(true);
    std::unique_ptr<TForm25> f(openWithHeader(boxes));
    QString shownExpiry;
    TForm25::positionHook() = [&](TForm26* e) {
        auto* dataw = e->findChild<QLineEdit*>(u"dataw"_s);
        shownExpiry = dataw->text();
        e->field(u"ilosc"_s)->setText(u"10"_s);
        e->field(u"partia"_s)->setText(u"M1"_s);
        e->field(u"opakowanie"_s)->setText(u"dobry"_s);
        e->zapisz();
    };
    f->addFrom(rowOf(u"towary"_s, u"indeks = '00100'"_s));
    // The editor shows the default as dd-MM-yyyy. When no shelf life is set, the field shows "--"
    // and the line's date stays invalid.
    EXPECT_EQ(shownExpiry, kReg.addDays(90).toString(u"dd-MM-yyyy"_s));
    f->addFrom(rowOf(u"towary"_s, u"indeks = '00200'"_s));
    EXPECT_EQ(shownExpiry, u"--"_s);  // empty
    ASSERT_EQ(f->purchase().lines.size(), 2u);
    EXPECT_FALSE(f->purchase().lines[1].dataw.isValid());

    // The date typed digit by digit, then the status line shows the new expiry of the edited row.
    f->grid()->setCurrentCell(0, 0);
    // The date is typed as eight digits over the selected text, and changeCurrent opens the editor
    // on row 0. The saved date and the status line then both show 31-12-2026.
    TForm25::positionHook() = [&](TForm26* e) {
        auto* dataw = e->findChild<QLineEdit*>(u"dataw"_s);
        dataw->setFocus();
        dataw->selectAll();
        QTest::keyClicks(dataw, u"31122026"_s);
        e->zapisz();
    };
    f->changeCurrent();
    EXPECT_EQ(f->purchase().lines[0].dataw, QDate(2026, 12, 31));
    const QList<QLabel*> status = f->findChildren<QLabel*>();
    bool shown = false;
    for (QLabel* l : status) shown = shown || l->text().contains(u"Data ważności: 31-12-2026"_s);
    EXPECT_TRUE(shown);
    // The form is resized so the status line fits in the screenshot.
    f->resize(1100, 600);
    test_support::shot(f.get(), u"TForm25_data_waznosci"_s);

    // A date that does not exist is refused in the field.
    boxes.shown.clear();
    TForm25::positionHook() = [&](TForm26* e) {
        // 31 February does not exist, so the field refuses it and row 0 keeps 31-12-2026.
        e->findChild<QLineEdit*>(u"dataw"_s)->setText(u"31-02-2026"_s);
        e->zapisz();
    };
    f->changeCurrent();
    EXPECT_TRUE(boxes.shown.join(u"\n"_s).contains(u"Podaj poprawną datę ważności"_s));
    EXPECT_EQ(f->purchase().lines[0].dataw, QDate(2026, 12, 31));
}

}  // namespace
}  // namespace purchase_test
