// The two small windows of production orders driven by keys from the windows that open them:
// the line editor TForm63 of the register (F5 changes or deletes a stored line, F4 adds one
// chosen from the product list) and the quantity window TForm29 of a new order (after a product
// is chosen, and F5 on a row), with what each leaves in the data and on the screen.
#include "base/run_state.h"
#include "catalog/forms/commands.h"
#include "catalog/forms/product_list.h"
#include "production/forms/order_forms.h"
#include "production_fixture.h"
#include "support/bad_input.h"
#include "support/widgets.h"
#include "ui/lent_forms.h"

#include <QApplication>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTableWidget>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace production;
using namespace production_test;

namespace {

template <typename T>
T* shownWindow() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* t = qobject_cast<T*>(w); t && t->isVisible()) return t;
    return nullptr;
}

// Waits for the window a key or a chooser opens (some open on the next turn of the event loop).
template <typename T>
T* awaitWindow() {
    for (int i = 0; i < 50; ++i) {
        if (T* t = shownWindow<T>()) {
            test_support::activate(t);
            return t;
        }
        QTest::qWait(10);
    }
    return nullptr;
}

void press(QWidget* w, Qt::Key key) {
    test_support::activate(w);
    QTest::keyClick(w, key);
}

// The texts of the labels of a window, in their order.
QStringList labels(QWidget* w) {
    QStringList out;
    for (QLabel* l : w->findChildren<QLabel*>()) out << l->text();
    return out;
}

QStringList gridRow(QTableWidget* g, int row) {
    QStringList out;
    for (int c = 0; c < g->columnCount(); ++c) out << (g->item(row, c) ? g->item(row, c)->text() : QString());
    return out;
}

class LineEditorFormsTest : public ProductionTest {
protected:
    void SetUp() override {
        ProductionTest::SetUp();
        saved_ = base::run();
        base::run().szukaj = QLatin1Char('N');  // the product list searches by name
        base::run().czyfraza = false;
        ui::withdrawAllForms();
        catalog::registerCommands();
        addProduct({.indeks = u"00001"_s, .nr_rec = 1, .nazwa = u"Chleb zwykły"_s});
        addProduct({.indeks = u"00002"_s, .nazwa = u"Bułka maślana"_s});
        addProduct({.indeks = u"00100"_s, .rodzaj = u"S"_s, .jm = u"kg"_s, .nazwa = u"Mąka pszenna"_s});
        addProduct({.indeks = u"00200"_s, .rodzaj = u"P"_s, .stan = 8, .jm = u"kg"_s, .nazwa = u"Zaczyn żytni"_s});
        // 10 kg of leaven per 100 loaves, 8 kg in stock.
        addRecipe(1, 40);
        addLine({.nr_rec = 1, .nr_sur = u"00100"_s, .ilosc = 10, .sumuj = true, .ile_dod = 40});
        addLine({.nr_rec = 1, .nr_sur = u"00200"_s, .ilosc = 10, .ile_dod = 100, .polprodukt = true});
    }
    void TearDown() override {
        for (QWidget* w : QApplication::topLevelWidgets()) w->close();
        QApplication::processEvents();
        ui::withdrawAllForms();
        base::run() = saved_;
    }

    qint64 order(const std::vector<EntryLine>& lines) {
        NewOrder o;
        o.data = kDay;
        o.zmiana = 3;
        o.lines = lines;
        return saveNewOrder(o, kDay).numer;
    }
    static QStringList storedLines(qint64 numer) {
        QStringList out;
        for (const StoredLine& l : loadLines(numer))
            out << u"%1 %2 %3 %4"_s.arg(l.indeks, l.tkod, l.nzw_towar, QString::number(l.ilosc));
        return out;
    }

    base::RunState saved_;
};

TEST_F(LineEditorFormsTest, TheQuantityWindowRefusesWhatIsNotAQuantityAndAsksAboutZero) {
    QWidget main;
    main.show();
    std::optional<double> saved;
    {
        test_support::MessageBoxes boxes(true);
        for (const test_support::BadEntry& bad : test_support::badPositiveNumbers()) {
            auto* f = new TForm29(&main, EntryLine{u"20001"_s, u"CHL"_s, u"Chleb"_s, 5}, [&](double v) { saved = v; });
            f->show();
            test_support::expectRefused(f, u"ilosc"_s, bad, boxes, Qt::Key_F6);
            delete f;
        }
    }
    EXPECT_FALSE(saved);
    test_support::MessageBoxes no(false);
    auto* f = new TForm29(&main, EntryLine{u"20001"_s, u"CHL"_s, u"Chleb"_s, 5}, [&](double v) { saved = v; });
    f->show();
    test_support::activate(f);
    test_support::retype(f->findChild<QLineEdit*>(u"ilosc"_s), u"0"_s);
    QTest::keyClick(f, Qt::Key_F6);
    EXPECT_EQ(no.shown.size(), 1);
    EXPECT_FALSE(saved);
    delete f;
}

TEST_F(LineEditorFormsTest, RegisterF5ChangesAndDeletesTheCurrentLine) {
    const qint64 zp = order({{u"00001"_s, u"K00001"_s, u"Chleb zwykły"_s, 100}, {u"00002"_s, u"K00002"_s, u"Bułka maślana"_s, 40}});
    TForm30 list(nullptr);
    list.show();
    test_support::activate(&list);
    ASSERT_EQ(list.linesGrid()->rowCount(), 2);

    // The second line: Down in the lines grid, then F5.
    list.linesGrid()->setFocus();
    QTest::keyClick(list.linesGrid(), Qt::Key_Down);
    press(&list, Qt::Key_F5);
    auto* e = awaitWindow<TForm63>();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->windowTitle(), u"Edytuj / Usuń pozycję zlecenia produkcyjnego"_s);
    const QStringList shown = labels(e);
    for (const QString& text : {QString::number(zp), u"16-03-2026"_s, u"3 - Nocna"_s, u"00002"_s, u"Bułka maślana"_s,
                                u"K00002"_s, u"Nowa ilość na zleceniu produkcyjnym:"_s})
        EXPECT_TRUE(shown.contains(text)) << text.toStdString() << " not in " << shown.join(u" | "_s).toStdString();
    EXPECT_EQ(e->edit(u"ilosc"_s)->text(), u"40.00"_s);
    EXPECT_EQ(e->thirdButton()->text(), u"Usuń pozycję"_s);
    EXPECT_EQ(QApplication::focusWidget(), e->edit(u"ilosc"_s));
    test_support::shot(e, u"TForm63_zmiana"_s);

    // F7 leaves the line as it was; F6 keeps the new quantity, typed with a comma.
    test_support::typeKeys(e->edit(u"ilosc"_s), u"1"_s);
    press(e, Qt::Key_F7);
    EXPECT_FALSE(e->isVisible());
    EXPECT_EQ(storedLines(zp)[1], u"00002 K00002 Bułka maślana 40"_s);
    QTest::keyClick(list.linesGrid(), Qt::Key_Down);
    press(&list, Qt::Key_F5);
    e = awaitWindow<TForm63>();
    ASSERT_NE(e, nullptr);
    test_support::retype(e->edit(u"ilosc"_s), u"55,5"_s);
    press(e, Qt::Key_F6);
    EXPECT_FALSE(e->isVisible());
    EXPECT_EQ(storedLines(zp), (QStringList{u"00001 K00001 Chleb zwykły 100"_s, u"00002 K00002 Bułka maślana 55.5"_s}));
    EXPECT_EQ(gridRow(list.linesGrid(), 1), (QStringList{u"00002"_s, u"K00002"_s, u"Bułka maślana"_s, u"55.50"_s}));

    // "Usuń pozycję", reached with Tab from the quantity: Cancel keeps the line, OK deletes it.
    for (bool answer : {false, true}) {
        QTest::keyClick(list.linesGrid(), Qt::Key_Down);
        press(&list, Qt::Key_F5);
        e = awaitWindow<TForm63>();
        ASSERT_NE(e, nullptr);
        test_support::MessageBoxes boxes(answer);
        QWidget* w = QApplication::focusWidget();
        for (int i = 0; i < 10 && w != e->thirdButton(); ++i) {
            QTest::keyClick(w, Qt::Key_Tab);
            w = QApplication::focusWidget();
        }
        ASSERT_EQ(w, e->thirdButton()) << "the delete button cannot be reached with Tab";
        QTest::keyClick(w, Qt::Key_Space);
        ASSERT_EQ(boxes.shown.size(), 1);
        EXPECT_EQ(boxes.shown[0], u"UWAGA !!! - USUWANIE !!!|Czy usunąć tę pozycję ze zlecenia produkcyjnego ?"_s);
        if (!answer) press(e, Qt::Key_F7);
        EXPECT_EQ(storedLines(zp).size(), answer ? 1 : 2);
    }
    EXPECT_EQ(list.linesGrid()->rowCount(), 1);
    EXPECT_EQ(gridRow(list.linesGrid(), 0)[2], u"Chleb zwykły"_s);
}

TEST_F(LineEditorFormsTest, RegisterF4AddsALineChosenFromTheFinishedGoods) {
    const qint64 zp = order({{u"00001"_s, u"K00001"_s, u"Chleb zwykły"_s, 100}});
    TForm30 list(nullptr);
    list.show();
    press(&list, Qt::Key_F4);
    auto* e = awaitWindow<TForm63>();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->windowTitle(), u"Dodaj pozycję do zlecenia produkcyjnego"_s);
    EXPECT_EQ(e->thirdButton()->text(), u"Katalog wyrobów"_s);

    // The product list opens by itself, with finished goods only; Esc leaves the line empty
    // and F6 refuses it.
    auto* chooser = awaitWindow<TForm5>();
    ASSERT_NE(chooser, nullptr);
    EXPECT_EQ(chooser->rowCount(), 2);
    press(chooser, Qt::Key_Escape);
    {
        test_support::MessageBoxes boxes;
        press(e, Qt::Key_F6);
        ASSERT_EQ(boxes.shown.size(), 1);
        EXPECT_TRUE(boxes.shown[0].endsWith(u"|Wybierz wyrób !!!"_s)) << boxes.shown[0].toStdString();
    }
    EXPECT_TRUE(e->isVisible());
    EXPECT_EQ(storedLines(zp).size(), 1);

    // The refusal leaves the cursor on "Katalog wyrobów", which opens the list again; the name
    // typed and Enter choose the roll.
    ASSERT_EQ(QApplication::focusWidget(), e->thirdButton());
    QTest::keyClick(e->thirdButton(), Qt::Key_Space);
    chooser = awaitWindow<TForm5>();
    ASSERT_NE(chooser, nullptr);
    test_support::typeKeys(chooser->grid(), u"bułka"_s);
    QTest::keyClick(chooser->grid(), Qt::Key_Return);
    EXPECT_FALSE(chooser->isVisible());
    test_support::activate(e);
    EXPECT_TRUE(labels(e).contains(u"Bułka maślana"_s));
    EXPECT_TRUE(labels(e).contains(u"K00002"_s));
    test_support::shot(e, u"TForm63_dodaj"_s);
    test_support::typeKeys(e->edit(u"ilosc"_s), u"30"_s);
    press(e, Qt::Key_F6);
    EXPECT_FALSE(e->isVisible());
    EXPECT_EQ(storedLines(zp), (QStringList{u"00001 K00001 Chleb zwykły 100"_s, u"00002 K00002 Bułka maślana 30"_s}));
    EXPECT_EQ(list.linesGrid()->rowCount(), 2);
}

TEST_F(LineEditorFormsTest, NewOrderQuantityWindowAfterTheChooserAndOnF5) {
    auto* opener = new QWidget;
    opener->show();
    auto* f = new TForm28(opener);
    ui::openModal(f);
    test_support::activate(f);
    // Enter in the date, Enter in the shift: the lines open with the add menu over them.
    QTest::keyClick(f->findChild<QDateEdit*>(), Qt::Key_Return);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    auto* menu = awaitWindow<QMenu>();
    ASSERT_NE(menu, nullptr);
    QTest::keyClick(menu, Qt::Key_W);  // "Pobierz z słownika &Wyrobów gotowych"
    auto* chooser = awaitWindow<TForm5>();
    ASSERT_NE(chooser, nullptr);
    test_support::typeKeys(chooser->grid(), u"chleb"_s);
    QTest::keyClick(chooser->grid(), Qt::Key_Return);

    auto* q = awaitWindow<TForm29>();
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(q->windowTitle(), u"Zmiana ilości"_s);
    for (const QString& text : {u"00001"_s, u"K00001"_s, u"Chleb zwykły"_s, u"Nowa ilość:"_s})
        EXPECT_TRUE(labels(q).contains(text)) << text.toStdString();
    EXPECT_EQ(QApplication::focusWidget(), q->edit(u"ilosc"_s));
    test_support::typeKeys(q->edit(u"ilosc"_s), u"120"_s);
    test_support::shot(q, u"TForm29"_s);
    press(q, Qt::Key_F6);

    // The line is in, the leaven proposed (12 kg needed, 8 in stock), and the list is back for
    // the next product: Esc ends the choosing.
    ASSERT_EQ(f->linesGrid()->rowCount(), 1);
    EXPECT_EQ(gridRow(f->linesGrid(), 0), (QStringList{u"00001"_s, u"K00001"_s, u"Chleb zwykły"_s, u"120.00"_s}));
    EXPECT_TRUE(f->semiPanel()->isVisible());
    ASSERT_EQ(f->semiGrid()->rowCount(), 1);
    EXPECT_EQ(gridRow(f->semiGrid(), 0)[3], u"4.00"_s);
    chooser = awaitWindow<TForm5>();
    ASSERT_NE(chooser, nullptr);
    press(chooser, Qt::Key_Escape);

    // F5 on the row: F7 keeps 120, F6 takes 80, which stock covers, so no leaven is proposed.
    press(f, Qt::Key_F5);
    q = awaitWindow<TForm29>();
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(q->edit(u"ilosc"_s)->text(), u"120.00"_s);
    test_support::retype(q->edit(u"ilosc"_s), u"80"_s);
    press(q, Qt::Key_F7);
    EXPECT_EQ(gridRow(f->linesGrid(), 0)[3], u"120.00"_s);
    press(f, Qt::Key_F5);
    q = awaitWindow<TForm29>();
    ASSERT_NE(q, nullptr);
    test_support::retype(q->edit(u"ilosc"_s), u"80"_s);
    press(q, Qt::Key_F6);
    EXPECT_FALSE(q->isVisible());
    EXPECT_EQ(gridRow(f->linesGrid(), 0)[3], u"80.00"_s);
    EXPECT_FALSE(f->semiPanel()->isVisible());
    EXPECT_EQ(f->order().lines.front().ilosc, 80);
    delete opener;
}

}  // namespace
