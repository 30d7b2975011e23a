// The lot list TForm77 (chooser), the raw-material window TForm73 and the lot agreement
// TForma122, driven with keys: the open lots shown and handed back, a hand-typed lot refused, a
// picked lot stored on the internal release, and a lot that ran short after it was picked.
// With ROGAL_SCREENSHOT_DIR set, each form is also saved there as a PNG.
#include "ledger_fixture.h"
#include "support/widgets.h"
#include "ui/messages.h"
#include "warehouse/forms/lot_agreement.h"
#include "warehouse/forms/lot_list.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTest>

using namespace Qt::StringLiterals;

using namespace warehouse;
using namespace ledger_test;
using test_support::activate;

namespace {

// One message box as the handler installed in SetUp recorded it: its kind and its text.
struct Box {
    ui::MessageKind kind;
    QString text;
};

// Saves the form's rendering only when ROGAL_SCREENSHOT_DIR is set and non-empty. The file is
// named after the form, for example TForm77.png, and a failed save is ignored.
void screenshot(QWidget* w, const char* name) {
    const QString dir = qEnvironmentVariable("ROGAL_SCREENSHOT_DIR");
    if (!dir.isEmpty()) w->grab().save(dir + QLatin1Char('/') + QLatin1String(name) + u".png"_s);
}

// Returns the first visible top-level widget of type T, or null. It finds a window that a function
// opens without handing it back.
template <typename T>
T* topLevel() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* t = qobject_cast<T*>(w); t && t->isVisible()) return t;
    return nullptr;
}

QString label(QWidget* form, const char* name) {
    auto* l = form->findChild<QLabel*>(QLatin1String(name));
    return l ? l->text() : u"<none>"_s;
}

class LotFormsTest : public LedgerTest {
protected:
    // Seeds one raw material with three lots: A-2026/01 at 10 - 4 = 6, B-2026/02 at 3, and C at 1
    // - 1 = 0. The product's stock is therefore 10 + 3 - 4 + 1 - 1 = 9, and C, at zero, must stay
    // out of the lists.
    void SetUp() override {
        LedgerTest::SetUp();
        // Records each message's kind and text in boxes_ for the tests to check; the second
        // argument is ignored.
        ui::setMessageHandler([this](ui::MessageKind k, const QString&, const QString& text) {
            boxes_.push_back({k, text});
            return true;
        });
        addProduct(maka, u"S"_s, u"TAK"_s);
        receive(maka, u"A-2026/01"_s, 10, u"1"_s);
        receive(maka, u"B-2026/02"_s, 3, u"2"_s);
        postMovement({.typ = typ::DD, .indeks = maka, .nrdok = u"9"_s,
                      .partia = u"A-2026/01"_s, .ilosc = -4, .data = kDay});
        // A lot used up: not listed.
        receive(maka, u"C"_s, 1, u"3"_s);
        postMovement({.typ = typ::DD, .indeks = maka, .nrdok = u"9"_s, .partia = u"C"_s,
                      .ilosc = -1, .data = kDay});
        // Release no. 5 and delivery note no. 5, each with a line of 4 of the flour.
        store::exec(u"INSERT INTO tarn.poz_ww (numer_d, indeks_w, suma) VALUES (5, :i, 4)"_s,
                    {{u"i"_s, maka}});
        // Each of the two tables holds only this one row, which is why stored() can read a column
        // without a condition.
        store::exec(u"INSERT INTO tarn.poz_dowod (nr_dowodu, nr_wyrobu, ilosc) VALUES (5, :i, 4)"_s,
                    {{u"i"_s, maka}});
    }
    // Dialogs are collected first and deleted through QPointer. Deleting one dialog also deletes
    // the dialogs it owns, such as an open lot list, and a later delete then sees null and does
    // nothing. The message handler is removed before the fixture's own teardown.
    void TearDown() override {
        std::vector<QPointer<QDialog>> open;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<QDialog*>(w)) open.emplace_back(d);
        for (QPointer<QDialog>& d : open) delete d.data();
        ui::setMessageHandler({});
        LedgerTest::TearDown();
    }
    // Opens the lot agreement of the flour line of document no. 5.
    TForma122* openAgreement(LotAgreementDocument doc) {
        TForma122* form = uzgodnijPartie(nullptr, {.dokument = doc, .numer = 5, .indeks = maka,
                                                   .tkod = u"K00100"_s,
                                                   .nazwa = u"Mąka żytnia typ 720"_s, .ilosc = 4, .stan = 7});
        activate(form);
        QObject::connect(form, &QDialog::finished, form, [this, form] { agreedOnClose_ = form->agreed(); });
        return form;
    }
    // "Wybierz z listy", then the row of the lot with F10.
    void pickFromList(TForma122* form, const QString& partia) {
        QTest::mouseClick(form->chooseButton(), Qt::LeftButton);
        QPointer<TForm77> list = form->findChild<TForm77*>();
        ASSERT_FALSE(list.isNull());
        activate(list);
        EXPECT_EQ(list->windowModality(), Qt::WindowModal) << "the opener waits for the list";
        ASSERT_TRUE(list->locate(u"partia"_s, partia));
        QTest::keyClick(list->grid(), Qt::Key_F10);
        ASSERT_TRUE(QTest::qWaitFor([&] { return list.isNull(); }, 2000));
        activate(form);
    }
    // Reads the column of the table's single seeded row as text; a NULL column compares equal to
    // QString().
    QString stored(const char* table, const char* column) const {
        return store::scalar(u"SELECT %1 FROM tarn.%2"_s.arg(QLatin1String(column), QLatin1String(table)))
            .toString();
    }

    const QString maka = u"00100"_s;
    std::vector<Box> boxes_;
    bool agreedOnClose_ = false;
};

// The label shows the stock passed in, 12.5, not the product's own 9. The chosen lot reaches the
// callback together with its balance.
TEST_F(LotFormsTest, LotListShowsOpenLotsAndHandsBackTheChosenOne) {
    QString chosen;
    double balance = -1;
    QPointer<TForm77> list = wybierzPartie(nullptr, maka, 12.5, [&](const QString& p, double b) {
        chosen = p;
        balance = b;
    });
    activate(list);
    EXPECT_EQ(list->windowTitle(), u"Stan magazynowy według numerów partii"_s);
    EXPECT_EQ(label(list, "indeks"), maka);
    EXPECT_EQ(label(list, "kod"), u"K00100"_s);
    EXPECT_EQ(label(list, "nazwa"), u"Towar 00100"_s);
    EXPECT_EQ(label(list, "stan"), u"12.5000"_s);
    EXPECT_TRUE(list->chooseButton()->isVisible());
    EXPECT_EQ(list->chooseButton()->text(), u"F10 - Wybierz"_s);
    EXPECT_FALSE(list->addButton()->isVisible());

    // The lot moved most recently first; the used-up lot is not there.
    ASSERT_EQ(list->rowCount(), 2);
    EXPECT_EQ(list->current(u"partia"_s).toString(), u"A-2026/01"_s);
    // Quantities with their four decimals.
    const QAbstractItemModel* model = list->grid()->model();
    ASSERT_EQ(model->columnCount(), 5);
    const QStringList captions{u"Partia"_s, u"Stan [partii]"_s,
                               u"Stan przed [magazyn]"_s, u"Ilość [obrót]"_s,
                               u"Stan po [magazyn]"_s};
    QStringList shown;
    QStringList first;
    for (int c = 0; c < 5; ++c) {
        shown << model->headerData(c, Qt::Horizontal).toString();
        first << model->index(0, c).data().toString();
    }
    EXPECT_EQ(shown, captions);
    // The first row is A's release of 4: stock before 13 (10 + 3), stock after 9, lot balance 6,
    // each shown with four decimals.
    EXPECT_EQ(first, (QStringList{u"A-2026/01"_s, u"6.0000"_s, u"13.0000"_s,
                                  u"-4.0000"_s, u"9.0000"_s}));
    screenshot(list, "TForm77");

    // Down moves to B, and F10 hands back B-2026/02 with its balance of 3; the list then closes
    // itself.
    QTest::keyClick(list->grid(), Qt::Key_Down);
    QTest::keyClick(list->grid(), Qt::Key_F10);
    EXPECT_EQ(chosen, u"B-2026/02"_s);
    EXPECT_EQ(balance, 3);
    ASSERT_TRUE(QTest::qWaitFor([&] { return list.isNull(); }, 2000));

    // Esc goes back without a choice.
    chosen.clear();
    // Passing no stock (std::nullopt) leaves the stock label empty.
    QPointer<TForm77> again = wybierzPartie(nullptr, maka, std::nullopt, [&](const QString& p, double) { chosen = p; });
    activate(again);
    EXPECT_EQ(label(again, "stan"), QString()) << "no stock shown for an invoice position";
    QTest::keyClick(again->grid(), Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return again.isNull(); }, 2000));
    EXPECT_TRUE(chosen.isEmpty());
}

// The raw-material window shows the product's own stock of 9 and its two open lots. It has no
// choose button, so F10 and Return leave it open.
TEST_F(LotFormsTest, RawMaterialWindowListsTheLotsWithoutAChoice) {
    pokazPartieSurowca(nullptr, maka);
    QPointer<TForm73> window = topLevel<TForm73>();
    ASSERT_FALSE(window.isNull());
    activate(window);
    EXPECT_EQ(window->windowTitle(), u"Stan surowca według numerów partii"_s);
    EXPECT_EQ(label(window, "stan"), u"9.0000"_s) << "the product's own stock";
    EXPECT_EQ(window->rowCount(), 2);
    EXPECT_FALSE(window->chooseButton()->isVisible());
    QTest::keyClick(window->grid(), Qt::Key_F10);
    QTest::keyClick(window->grid(), Qt::Key_Return);
    EXPECT_TRUE(window->isVisible()) << "nothing to choose here";
    screenshot(window, "TForm73");
    QTest::keyClick(window->grid(), Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.isNull(); }, 2000));
}

// The line is for 4 units, and only a lot picked from the list whose balance covers 4 is accepted.
TEST_F(LotFormsTest, ReleaseLotAgreedOnlyFromTheListWithEnoughBalance) {
    QPointer<TForma122> form = openAgreement(LotAgreementDocument::InternalRelease);
    EXPECT_EQ(form->windowTitle(), u"Uzgadnianie rozchodu dla surowca"_s);
    EXPECT_EQ(label(form, "ilosc"), u"4.0000"_s);
    EXPECT_EQ(label(form, "stan"), u"7.0000"_s);
    EXPECT_EQ(form->chooseButton()->text(), u"Wybierz z listy"_s);
    screenshot(form, "TForma122");

    // F6 with the lot still empty reports kBrakNumeruPartii.
    QTest::keyClick(form->lotEdit(), Qt::Key_F6);
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(boxes_.back().text, kBrakNumeruPartii);

    // Typed by hand: refused, whether the lot exists (A, balance 6) or not.
    for (const char* typed : {"A-2026/01", "NIEMA"}) {
        form->lotEdit()->clear();
        QTest::keyClicks(form->lotEdit(), QLatin1String(typed));
        EXPECT_EQ(label(form, "stanpartii"), u"0.0000"_s);
        QTest::keyClick(form->lotEdit(), Qt::Key_F6);
        EXPECT_EQ(boxes_.back().text, kZaMalyStanPartii) << typed;
    }

    // Picked, but 3 do not cover 4.
    pickFromList(form, u"B-2026/02"_s);
    EXPECT_EQ(form->lotEdit()->text(), u"B-2026/02"_s);
    EXPECT_EQ(label(form, "stanpartii"), u"3.0000"_s);
    QTest::keyClick(form->lotEdit(), Qt::Key_F6);
    EXPECT_EQ(boxes_.back().text, kZaMalyStanPartii);

    // Picked and then changed by hand: the typed lot has no balance.
    pickFromList(form, u"A-2026/01"_s);
    EXPECT_EQ(label(form, "stanpartii"), u"6.0000"_s);
    QTest::keyClick(form->lotEdit(), Qt::Key_End);
    QTest::keyClicks(form->lotEdit(), u"X"_s);
    EXPECT_EQ(label(form, "stanpartii"), u"0.0000"_s);
    QTest::keyClick(form->lotEdit(), Qt::Key_Backspace);
    EXPECT_EQ(label(form, "stanpartii"), u"6.0000"_s);
    screenshot(form, "TForma122_picked");

    // F6 with A is accepted: one Info message, the dialog ends agreed, and the lot and its balance
    // of 6 are written to the release's line only.
    const size_t before = boxes_.size();
    QTest::keyClick(form->lotEdit(), Qt::Key_F6);
    ASSERT_EQ(boxes_.size(), before + 1);
    EXPECT_EQ(boxes_.back().kind, ui::MessageKind::Info);
    EXPECT_EQ(boxes_.back().text, kPartiaOkreslonaWW);
    EXPECT_TRUE(agreedOnClose_);
    ASSERT_TRUE(QTest::qWaitFor([&] { return form.isNull(); }, 2000));
    EXPECT_EQ(stored("poz_ww", "partia"), u"A-2026/01"_s);
    EXPECT_EQ(stored("poz_ww", "stanpartii").toDouble(), 6);
    EXPECT_EQ(stored("poz_dowod", "partia"), QString()) << "only the release's line";
}

// This uses a delivery note. The balance is read again on F6: A was 6 when picked and falls to 3
// after another release of 3, which explains both the 3.0000 shown and the refusal.
TEST_F(LotFormsTest, PickedLotThatRanShortIsRefusedAndCancelStoresNothing) {
    QPointer<TForma122> form = openAgreement(LotAgreementDocument::DeliveryNote);
    pickFromList(form, u"A-2026/01"_s);
    // Another workstation releases 3 of lot A meanwhile: 3 left, 4 needed.
    postMovement({.typ = typ::DD, .indeks = maka, .nrdok = u"10"_s, .partia = u"A-2026/01"_s,
                  .ilosc = -3, .data = kDay});
    QTest::keyClick(form->lotEdit(), Qt::Key_F6);
    EXPECT_EQ(boxes_.back().text, kZaMalyStanPartii);
    EXPECT_EQ(label(form, "stanpartii"), u"3.0000"_s);
    ASSERT_FALSE(form.isNull());

    const size_t before = boxes_.size();
    // F7 cancels. On a delivery note it closes without a message and stores no lot.
    QTest::keyClick(form->lotEdit(), Qt::Key_F7);
    EXPECT_EQ(boxes_.size(), before) << "no message for a delivery note";
    EXPECT_FALSE(agreedOnClose_);
    ASSERT_TRUE(QTest::qWaitFor([&] { return form.isNull(); }, 2000));
    EXPECT_EQ(stored("poz_dowod", "partia"), QString());

    // A delivery note's line gets the lot; an internal release refused by F7 says so.
    QPointer<TForma122> note = openAgreement(LotAgreementDocument::DeliveryNote);
    // B is picked at 3, then a receipt of 5 raises it to 8 before F6. The fresh balance covers 4,
    // so the note's line gets B.
    pickFromList(note, u"B-2026/02"_s);
    postMovement({.typ = typ::ZA, .indeks = maka, .nrdok = u"11"_s, .partia = u"B-2026/02"_s,
                  .ilosc = 5, .data = kDay});  // now 8
    QTest::keyClick(note->lotEdit(), Qt::Key_F6);
    EXPECT_TRUE(agreedOnClose_);
    ASSERT_TRUE(QTest::qWaitFor([&] { return note.isNull(); }, 2000));
    EXPECT_EQ(stored("poz_dowod", "partia"), u"B-2026/02"_s);
    EXPECT_EQ(stored("poz_ww", "partia"), QString());

    // On an internal release, F7 reports kWWNieZatwierdzony and the dialog does not end agreed.
    QPointer<TForma122> release = openAgreement(LotAgreementDocument::InternalRelease);
    QTest::keyClick(release->lotEdit(), Qt::Key_F7);
    EXPECT_EQ(boxes_.back().text, kWWNieZatwierdzony);
    EXPECT_FALSE(agreedOnClose_);
}

}  // namespace
