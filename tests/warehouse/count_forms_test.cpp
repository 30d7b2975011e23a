// The protocol and stock-taking windows driven with their keys: a protocol entered and saved,
// viewed from its list; a stock-taking started, a count changed, saved and viewed from the
// register. With ROGAL_SHOTS set each window is also written there as a PNG.
#include "count_fixture.h"

#include "support/bad_input.h"
#include "support/widgets.h"
#include "ui/lent_forms.h"
#include "ui/messages.h"
#include "warehouse/forms/commands.h"
#include "warehouse/forms/protocol_forms.h"
#include "warehouse/forms/stocktaking_forms.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

using namespace count_test;
using namespace warehouse;
using namespace Qt::StringLiterals;
using test_support::activate;
using test_support::shot;

namespace {

// Finds the first visible top-level window of type T, or null if none is shown. Windows that the
// code under test opens itself, such as a preview or a position, can only be reached this way.
template <typename T>
T* shownWindow() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* t = qobject_cast<T*>(w); t && t->isVisible()) return t;
    return nullptr;
}

// Activates w first, so the key click is delivered to it and its own shortcuts handle the key.
void press(QWidget* w, Qt::Key key) {
    activate(w);
    QTest::keyClick(w, key);
}

class CountFormsTest : public CountTest {
protected:
    // Starts from an empty set of lent forms and then registers the warehouse commands, so a form
    // lent by an earlier test, such as the product-list stub below, does not carry over.
    void SetUp() override {
        CountTest::SetUp();
        ui::withdrawAllForms();
        warehouse::registerCommands();
    }
    // Closes every top-level window before withdrawing forms, so a modal left open by a failed
    // assertion does not leak into the next test.
    void TearDown() override {
        for (QWidget* w : QApplication::topLevelWidgets()) w->close();
        ui::withdrawAllForms();
        CountTest::TearDown();
    }
    // Message boxes are recorded in shown, which the tests read for the text of each refusal or
    // question.
    test_support::MessageBoxes boxes_{true};
};

// Each of the four main-window command keys must have a form lent under it once registerCommands
// has run.
TEST_F(CountFormsTest, MainWindowCommandsAreLent) {
    for (const char* key : {"prr_nowy", "prr_lista", "inw_nowy", "inw_lista"})
        EXPECT_TRUE(ui::isLent(QString::fromLatin1(key))) << key;
}

// Walks a protocol from header to saved document. The header is refused without a reason, and a
// raw-material position is refused without a lot. The save then posts the shortage, so flour falls
// from 10 to 7 (lot A1 4 minus 3).
TEST_F(CountFormsTest, ProtocolEnteredSavedAndViewed) {
    QWidget owner;
    owner.show();
    auto* f = new TForm69(&owner);
    ui::openModal(f);
    // 5 comes from the protokol counter that fillStore seeds.
    EXPECT_EQ(f->findChild<QLabel*>(u"numer"_s)->text(), u"5"_s);
    press(f, Qt::Key_F6);  // the header without a reason
    ASSERT_EQ(boxes_.shown.size(), 1);
    EXPECT_TRUE(boxes_.shown[0].endsWith(kMsgPowod));
    EXPECT_FALSE(f->headerAccepted());
    EXPECT_FALSE(f->addButton()->isEnabled());
    f->findChild<QPlainTextEdit*>(u"powod"_s)->setPlainText(u"Worki uszkodzone"_s);
    press(f, Qt::Key_F6);
    ASSERT_TRUE(f->headerAccepted());
    press(f, Qt::Key_F6);  // no positions yet: nothing happens
    EXPECT_EQ(test_support::count(u"dok_prr"_s), 0);

    TForm70* p = f->openNewPosition();
    p->setProduct(kMaka);
    test_support::retype(p->edit(u"ilosc"_s), u"-3"_s);
    press(p, Qt::Key_F6);  // a raw material without its lot
    EXPECT_TRUE(boxes_.shown.last().endsWith(kMsgPartiaPR));
    // Lot A1 with its balance 4 is what the saved line later carries as stanpartii.
    p->setLot(u"A1"_s, 4);
    shot(p, u"TForm70"_s);
    press(p, Qt::Key_F6);
    ASSERT_EQ(f->protocol().lines.size(), 1u);
    EXPECT_DOUBLE_EQ(f->protocol().lines[0].stanpartii, 4);
    shot(f, u"TForm69"_s);

    // The window may be deleted after the save, so a QPointer checks it without touching a
    // dangling pointer.
    QPointer<TForm69> guard(f);
    press(f, Qt::Key_F6);
    EXPECT_TRUE(boxes_.shown.last().contains(u"Czy dokument jest gotowy ?"_s));
    EXPECT_EQ(test_support::count(u"dok_prr"_s), 1);
    EXPECT_DOUBLE_EQ(stan(kMaka), 7);
    // Lets the event loop run so the window can close after the save's question.
    QTest::qWait(20);
    EXPECT_TRUE(guard.isNull() || !guard->isVisible());

    auto* list = new TForm72(&owner);
    ui::openModal(list);
    EXPECT_EQ(list->findChild<QLabel*>(u"powod"_s)->text(), u"Worki uszkodzone"_s);
    shot(list, u"TForm72"_s);
    // F10 opens the selected protocol in a window that the list creates, found through
    // shownWindow; adding is hidden there.
    press(list, Qt::Key_F10);
    auto* viewed = shownWindow<TForm69>();
    ASSERT_TRUE(viewed);
    EXPECT_EQ(viewed->lineCount(), 1);
    EXPECT_FALSE(viewed->addButton()->isVisible());
    shot(viewed, u"TForm69_podglad"_s);
    press(viewed, Qt::Key_Escape);
    EXPECT_EQ(test_support::count(u"poz_prr"_s), 1);
}

// Starts a finished-goods stock-taking listing the three G products. Typing 20002 moves the
// current line to rolls, and F5 on the grid opens that line's position. A count of 27,5, written
// with a decimal comma, becomes the rolls' stock after the save: 30 to 27.5.
TEST_F(CountFormsTest, StocktakingStartedCountedSavedAndViewed) {
    QWidget owner;
    owner.show();
    auto* start = new TForma135(&owner);
    ui::openModal(start);
    EXPECT_EQ(start->magazyn()->currentText(), u"Wyroby gotowe"_s);
    shot(start, u"TForma135"_s);
    press(start, Qt::Key_F6);
    auto* sheet = shownWindow<TForma136>();
    ASSERT_TRUE(sheet);
    ASSERT_EQ(sheet->lineCount(), 3);
    test_support::typeKeys(sheet->searchEdit(), u"20002"_s);
    EXPECT_EQ(sheet->document().lines[*sheet->currentLine()].indeks, kBulka);
    press(sheet->linesGrid(), Qt::Key_F5);
    auto* pos = shownWindow<TForma137>();
    ASSERT_TRUE(pos);
    test_support::retype(pos->edit(u"ilosc_f"_s), u"27,5"_s);
    shot(pos, u"TForma137"_s);
    press(pos, Qt::Key_F6);
    EXPECT_DOUBLE_EQ(sheet->document().lines[*sheet->document().find(kBulka, {})].pstanpo, 27.5);
    shot(sheet, u"TForma136"_s);
    press(sheet, Qt::Key_F6);
    EXPECT_EQ(test_support::count(u"dok_inw"_s), 1);
    EXPECT_DOUBLE_EQ(stan(kBulka), 27.5);

    // The register shows the one saved stock-taking, hides it under the raw-material filter and
    // shows it again for finished goods.
    auto* reg = new TForma138(&owner);
    ui::openModal(reg);
    EXPECT_EQ(reg->rowCount(), 1);
    reg->filter()->setCurrentText(u"Surowce"_s);
    EXPECT_EQ(reg->rowCount(), 0);
    reg->filter()->setCurrentText(u"Wyroby gotowe"_s);
    EXPECT_EQ(reg->rowCount(), 1);
    shot(reg, u"TForma138"_s);
    press(reg, Qt::Key_F10);
    auto* viewed = shownWindow<TForma136>();
    ASSERT_TRUE(viewed);
    EXPECT_EQ(viewed->lineCount(), 3);
    // The viewed sheet offers printing but not saving.
    EXPECT_FALSE(viewed->saveButton()->isVisible());
    EXPECT_TRUE(viewed->findChild<QPushButton*>(u"drukuj"_s)->isVisible());
}

// Each bad entry must be refused without changing the document. The protocol keeps no lines, and
// the stock-taking line keeps its count.
TEST_F(CountFormsTest, ProtocolAndStocktakingPositionsRefuseWhatIsNotANumber) {
    QWidget owner;
    owner.show();
    auto* f = new TForm69(&owner);
    ui::openModal(f);
    f->findChild<QPlainTextEdit*>(u"powod"_s)->setPlainText(u"Worki uszkodzone"_s);
    press(f, Qt::Key_F6);
    TForm70* p = f->openNewPosition();
    p->setProduct(kMaka);
    p->setLot(u"A1"_s, 4);
    // A protocol's difference may be negative (a shortage): only what is not a number is refused.
    for (const test_support::BadEntry& bad : test_support::notNumbers())
        test_support::expectRefused(p, u"ilosc"_s, bad, boxes_, Qt::Key_F6);
    EXPECT_TRUE(f->protocol().lines.empty());
    p->close();
    f->close();

    auto* start = new TForma135(&owner);
    ui::openModal(start);
    press(start, Qt::Key_F6);
    auto* sheet = shownWindow<TForma136>();
    ASSERT_TRUE(sheet);
    // The count before the refusals, compared at the end to prove that no refused entry reached
    // the line.
    const double before = sheet->document().lines[0].pstanpo;
    sheet->setCurrentLine(0);
    press(sheet->linesGrid(), Qt::Key_F5);
    auto* pos = shownWindow<TForma137>();
    ASSERT_TRUE(pos);
    // Unlike a protocol difference, the stock-taking count is tested against the entries refused
    // for a positive number.
    for (const test_support::BadEntry& bad : test_support::badPositiveNumbers())
        test_support::expectRefused(pos, u"ilosc_f"_s, bad, boxes_, Qt::Key_F6);
    EXPECT_DOUBLE_EQ(sheet->document().lines[0].pstanpo, before);
}

TEST_F(CountFormsTest, ProductChoosersOpenTheListOfTheDocumentsKind) {
    // The product list hands its first chosen row back and records what it was asked for.
    struct Asked {
        // mode and kind keep the last request; times counts the calls so that only the first one
        // hands back a product.
        int mode = 0;
        QString kind;
        int times = 0;
    };
    // Shared so that the lent opener, which outlives this scope, and the test see the same record.
    auto asked = std::make_shared<Asked>();
    ui::lendForm(QString::fromLatin1(ui::lent::kProducts), ui::FormOpener([asked](const ui::FormRequest& r) {
                     asked->mode = r.mode;
                     asked->kind = r.args.value(u"kind"_s).toString();
                     // The index comes back with a trailing space; the chooser must trim it for
                     // the line to match kMaka.
                     if (asked->times++ == 0) r.onChosen(test_support::recordOf({{u"indeks"_s, kMaka + u" "_s}}));
                     return nullptr;
                 }));
    QWidget owner;
    owner.show();

    // A protocol position chooses from every product.
    auto* f = new TForm69(&owner);
    ui::openModal(f);
    f->findChild<QPlainTextEdit*>(u"powod"_s)->setPlainText(u"Worki uszkodzone"_s);
    press(f, Qt::Key_F6);
    TForm70* p = f->openNewPosition();
    p->chooseProduct();
    // Mode 12 and kind W are what the protocol position requests; stanm 10 is flour's stock, 4 + 6
    // from its two lots.
    EXPECT_EQ(asked->mode, 12);
    EXPECT_EQ(asked->kind, u"W"_s);
    EXPECT_EQ(p->line().indeks, kMaka);
    EXPECT_DOUBLE_EQ(p->line().stanm, 10);
    p->close();
    f->close();

    // The raw-material stock-taking chooses raw materials, and the chosen one opens its position.
    asked->times = 0;
    auto* start = new TForma135(&owner);
    ui::openModal(start);
    start->magazyn()->setCurrentText(u"Surowce"_s);
    press(start, Qt::Key_F6);
    auto* sheet = shownWindow<TForma136>();
    ASSERT_TRUE(sheet);
    // A raw-material stock-taking starts without lines, so the chooser is how one is added.
    EXPECT_EQ(sheet->lineCount(), 0);
    sheet->chooseProduct();
    EXPECT_EQ(asked->mode, 17);
    EXPECT_EQ(asked->kind, u"S"_s);
    // The position opens through the event loop after the choice, so the test waits before looking
    // for it.
    QTest::qWait(20);
    auto* pos = shownWindow<TForma137>();
    ASSERT_TRUE(pos);
    shot(pos, u"TForma137_surowiec"_s);
}

}  // namespace
