// The payment forms: each fits a 1366x768 screen (with ROGAL_SHOTS=<dir> written as PNGs), a
// settlement made from the register with its keys, the register's F5/F9 only on hand-entered
// rows, the transaction list's F8 refusals and the lent commands.
#include "payments_fixture.h"

#include "payments/forms/commands.h"
#include "payments/forms/register_forms.h"
#include "payments/forms/takings_forms.h"
#include "payments/forms/transaction_forms.h"
#include "payments/settlement.h"
#include "payments/takings.h"
#include "payments/transactions.h"
#include "print/forms/print_dialog.h"
#include "store/connection.h"
#include "support/bad_input.h"
#include "support/rows.h"
#include "support/widgets.h"
#include "ui/form.h"
#include "ui/lent_forms.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlField>
#include <QSqlRecord>
#include <QTableView>
#include <QTest>

using namespace payments;
using namespace payments_test;
using namespace Qt::StringLiterals;

namespace {

// Invoice 1/2026 for 10001 is worth 100 with 30 paid and was due the day before kDzien. Invoice
// 2/2026 for 10002 is worth 80, unpaid, due five days later, with sposob 1, which addInvoice
// stores with bank PKO. There is a purchase from 10003 of brutto 100 with 115 paid, and a
// hand-entered ZOB document of 60 for 10002.
class PaymentFormsTest : public PaymentsTest {
protected:
    void SetUp() override {
        PaymentsTest::SetUp();
        addInvoice(1, u"1/2026"_s, u"FA"_s, 10001, 100, 30, kDzien.addDays(-1));
        addInvoice(2, u"2/2026"_s, u"FA"_s, 10002, 80, 0, kDzien.addDays(5), 1);
        addPurchase(7, u"7/2026"_s, 10003, 100, 115);
        HandDocument d;
        d.nrkontr = 10002;
        d.kkod = u"HURT2"_s;
        d.nazwa1 = u"Hurtownia Dwa"_s;
        d.rodzaj = u"ZOB"_s;
        d.sposob = 0;
        d.termin = kDzien;
        d.wartosc = 60;
        d.opis = u"Zwrot kaucji"_s;
        saveHandDocument(d, kDzien);
    }
    void TearDown() override {
        ui::withdrawAllForms();
        PaymentsTest::TearDown();
    }
    // Waiting for exposure makes the frame geometry include the window decoration, so the 1366x768
    // check measures the whole window before the screenshot helper runs.
    static void shot(QWidget* w, const QString& name) {
        w->show();
        (void)QTest::qWaitForWindowExposed(w);
        const QSize s = w->frameGeometry().size();
        EXPECT_LE(s.width(), 1366) << name.toStdString();
        EXPECT_LE(s.height(), 768) << name.toStdString();
        test_support::shot(w, name);
    }
    // Selects each grid row in turn and reads typdok and nrdok through the form's current row. An
    // empty nrdok matches any number. On success the matching row stays selected; otherwise the
    // last row is left selected and false is returned.
    static bool selectRow(TForma113* f, const QString& typdok, const QString& nrdok = {}) {
        for (int r = 0; r < f->grid()->model()->rowCount(); ++r) {
            f->grid()->selectRow(r);
            if (f->current(u"typdok"_s).toString() == typdok &&
                (nrdok.isEmpty() || f->current(u"nrdok"_s).toString() == nrdok))
                return true;
        }
        return false;
    }
};

// A manual KP, a cash daily report and a taking of −250 are created first so the list, report and
// takings forms open with rows. Each dialog is parented to the form it is opened from, as in the
// program.
TEST_F(PaymentFormsTest, EveryFormFitsTheScreen) {
    test_support::MessageBoxes boxes;
    saveManualTransaction({u"KP"_s, 100, {u"Wpłata"_s}, kDzien}, kDzien);
    TransactionFilter f;
    f.typ = TypeGroup::Kasa;
    f.od = f.do_ = kDzien;
    makeDailyReport(f, kDzien, u"JAN"_s);
    Taking t;
    t.indeksp = 10001;
    t.kodp = u"SKLEP1"_s;
    t.nazwap = u"Sklep Pod Lipą"_s;
    t.rodzaj = u"UTARG"_s;
    t.data = kDzien;
    t.wartosc = -250;
    saveTaking(t);
    QWidget main;
    main.resize(1366, 768);
    auto* reg = new TForma113(&main);
    shot(reg, u"TForma113"_s);
    shot(new TForma144(reg, loadHandDocument(1)), u"TForma144"_s);
    auto* settle = new TForma116(reg, *rowOf(u"FVAT"_s, u"1/2026"_s));
    shot(settle, u"TForma116"_s);
    shot(new TForma143(settle, u"SKLEP1"_s, 70, [](double) {}), u"TForma143"_s);
    shot(new TForma142(settle, 50, 70, [](double) {}), u"TForma142"_s);
    shot(new TForma115(reg, 215), u"TForma115"_s);
    shot(new TForma141(reg), u"TForma141"_s);
    auto* list = new TForma117(&main);
    shot(list, u"TForma117"_s);
    shot(new TfTransakcjaNowa(list), u"TfTransakcjaNowa"_s);
    auto* reports = new TForma118(&main);
    shot(reports, u"TForma118"_s);
    EXPECT_FALSE(reports->exportButton()->isEnabled());
    shot(new TForma124(reports, 1), u"TForma124"_s);
    auto* takings = new TForma130(&main);
    shot(takings, u"TForma130"_s);
    shot(new TForma131(takings, loadTaking(1)), u"TForma131"_s);
    shot(new TForma132(takings, *loadTaking(1), takingsRows({})), u"TForma132"_s);
}

// A transaction with long names keeps the list within a laptop screen: the panel below the grid
// wraps its texts instead of widening the window past the screen and cutting the key bar.
TEST_F(PaymentFormsTest, TheTransactionListOfLongNamesStaysOnTheScreen) {
    test_support::MessageBoxes boxes;
    saveManualTransaction({u"KW"_s, 1234567.89,
                           {u"Przedsiębiorstwo Handlowo-Usługowe Piekarnia"_s, u"Oddział Drugi, ul. Długa 125, 00-950 Warszawa"_s,
                            u"za dostawy mąki żytniej typ 720 w grudniu 2026"_s},
                           kDzien},
                          kDzien);
    QWidget main;
    main.resize(1366, 768);
    auto* list = new TForma117(&main);
    list->show();
    (void)QTest::qWaitForWindowExposed(list);
    ASSERT_TRUE(list->hasRows());
    QApplication::processEvents();
    // Both the minimum size hint and the actual width must stay within the largest window width.
    // Otherwise long texts would widen the window past the screen.
    EXPECT_LE(list->minimumSizeHint().width(), ui::kLargestWindowWidth);
    EXPECT_LE(list->width(), ui::kLargestWindowWidth);
    for (QPushButton* b : list->findChildren<QPushButton*>()) {
        if (b->isVisible()) {
            // Maps each visible button's right edge into list coordinates, so a key bar pushed
            // past the window edge is caught.
            EXPECT_LE(b->mapTo(list, QPoint(b->width(), 0)).x(), list->width()) << b->text().toStdString();
        }
    }
    // What the row says is all there.
    const QString shown = list->findChild<QLabel*>(u"kontrahent"_s)->text() + list->findChild<QLabel*>(u"dokument"_s)->text();
    // The text may be in either label. The amount must appear in full with two decimals, without
    // shortening.
    EXPECT_TRUE(shown.contains(u"za dostawy mąki żytniej typ 720"_s)) << shown.toStdString();
    EXPECT_TRUE(shown.contains(u"1234567.89"_s)) << shown.toStdString();
    delete list;
}

// Uses a fresh window for every bad entry, so a refusal cannot leave state behind for the next
// entry. Fields that accept negative amounts are given only non-numbers; the others get
// badPositiveNumbers. F6 is the key that tries to save. Afterwards no transaction, taking or hand
// document may have changed.
TEST_F(PaymentFormsTest, AmountFieldsRefuseWhatIsNotAnAmount) {
    test_support::MessageBoxes boxes(true);
    Taking t;
    t.indeksp = 10001;
    t.kodp = u"SKLEP1"_s;
    t.nazwap = u"Sklep Pod Lipą"_s;
    t.rodzaj = u"UTARG"_s;
    t.data = kDzien;
    t.wartosc = -250;
    saveTaking(t);
    const int transactions = test_support::count(u"dok_trans"_s);
    QWidget main;
    main.show();
    // The window, its field, and whether the field takes a negative amount (a payment that
    // lowers a debt, the day's takings).
    struct Window {
        std::function<QWidget*()> make;
        QString field;
        bool negative;
    };
    const std::vector<Window> windows{
        {[&] { return new TForma144(&main, loadHandDocument(1)); }, u"wartosc"_s, false},
        {[&] { return new TForma144(&main, loadHandDocument(1)); }, u"splacono"_s, false},
        {[&] { return new TForma116(&main, *rowOf(u"FVAT"_s, u"1/2026"_s)); }, u"dwplata"_s, true},
        {[&] { return new TForma116(&main, *rowOf(u"FVAT"_s, u"1/2026"_s)); }, u"akonto"_s, false},
        {[&] { return new TForma142(&main, 50, 70, [](double) {}); }, u"akonto"_s, false},
        {[&] { return new TfTransakcjaNowa(&main); }, u"dwplata"_s, false},
        {[&] { return new TForma131(&main, loadTaking(1)); }, u"wartosc"_s, true},
    };
    for (const Window& w : windows)
        for (const test_support::BadEntry& bad : w.negative ? test_support::notNumbers() : test_support::badPositiveNumbers()) {
            QWidget* f = w.make();
            f->show();
            test_support::expectRefused(f, w.field, bad, boxes, Qt::Key_F6);
            delete f;
        }
    EXPECT_EQ(test_support::count(u"dok_trans"_s), transactions);
    EXPECT_EQ(loadTaking(1)->wartosc, -250);
    EXPECT_EQ(loadHandDocument(1)->wartosc, 60);
}

TEST_F(PaymentFormsTest, SettlingFromTheRegisterWithKeys) {
    test_support::MessageBoxes boxes(true);
    QWidget main;
    auto* reg = new TForma113(&main);
    reg->show();
    // The hand-entered ZOB row is counted at 60 next to the invoices' and purchase's amounts. It
    // is the only row where change and delete are enabled.
    EXPECT_EQ(reg->sumLabel()->text().trimmed(), u"225.00"_s);  // 70 + 80 + 15 + 60
    ASSERT_TRUE(selectRow(reg, u"INNY"_s));
    EXPECT_TRUE(reg->changeButton()->isEnabled());
    EXPECT_TRUE(reg->deleteButton()->isEnabled());
    ASSERT_TRUE(selectRow(reg, u"FVAT"_s, u"1/2026"_s));
    EXPECT_FALSE(reg->changeButton()->isEnabled());
    EXPECT_FALSE(reg->deleteButton()->isEnabled());

    // Each key click is preceded by making its form the active window so its shortcut receives the
    // key.
    QApplication::setActiveWindow(reg);
    QTest::keyClick(reg, Qt::Key_F10);
    auto* s = reg->findChild<TForma116*>();
    ASSERT_NE(s, nullptr);
    test_support::retype(s->edit(u"dwplata"_s), u"100"_s);
    // Entering 100 against the 70 due shows the 30 surplus in the advance field as soon as the
    // amount is retyped.
    EXPECT_EQ(s->findChild<QLineEdit*>(u"wplataAkonto"_s)->text(), u"30.00"_s);
    QApplication::setActiveWindow(s);
    QTest::keyClick(s, Qt::Key_F6);
    ASSERT_FALSE(boxes.shown.isEmpty());
    EXPECT_TRUE(boxes.shown.last().endsWith(QString::fromUtf8(kMsgNadplata)));
    EXPECT_DOUBLE_EQ(paidOf(u"dok_fakt"_s, u"wplacono"_s, u"numer = 1"_s), 100);
    // This fixture has no akonto row, so the whole 30 surplus becomes the advance balance.
    EXPECT_DOUBLE_EQ(advanceOf(10001), 30);
    EXPECT_EQ(count(u"dok_trans"_s), 2);
    // The cash voucher's print dialog opens over the register.
    EXPECT_NE(reg->findChild<TForma91*>(), nullptr);
    // With 1/2026 fully paid, it drops out of the register while the other rows stay.
    EXPECT_FALSE(reg->shownRows().empty());
    for (const RegisterRow& r : reg->shownRows()) EXPECT_NE(r.nrdok, u"1/2026"_s);
}

// With no date range or kind chosen, F8 refuses with kMsgBrakOkresu and writes no report row.
TEST_F(PaymentFormsTest, DailyReportKeyRefusesWithoutARangeOrAKind) {
    test_support::MessageBoxes boxes(true);
    QWidget main;
    auto* list = new TForma117(&main);
    list->show();
    QApplication::setActiveWindow(list);
    QTest::keyClick(list, Qt::Key_F8);
    ASSERT_FALSE(boxes.shown.isEmpty());
    EXPECT_TRUE(boxes.shown.last().endsWith(QString::fromUtf8(kMsgBrakOkresu)));
    EXPECT_EQ(count(u"dok_raptr"_s), 0);
}

// The save is refused twice, in order: first without an amount, then without a description. The
// count check proves that index 1 of the kind combo is KW. The takings form then refuses without a
// point, and refuses a positive 250 before accepting −250.
TEST_F(PaymentFormsTest, NewTransactionAndTakingsRefuseWithTheirMessages) {
    test_support::MessageBoxes boxes(true);
    QWidget main;
    auto* t = new TfTransakcjaNowa(&main);
    t->show();
    QApplication::setActiveWindow(t);
    QTest::keyClick(t, Qt::Key_F6);
    EXPECT_TRUE(boxes.shown.last().endsWith(QString::fromUtf8(kMsgKwotaManual)));
    test_support::retype(t->edit(u"dwplata"_s), u"200"_s);
    QApplication::setActiveWindow(t);
    QTest::keyClick(t, Qt::Key_F6);
    EXPECT_TRUE(boxes.shown.last().endsWith(QString::fromUtf8(kMsgOpisManual)));
    t->findChild<QComboBox*>(u"rodzaj"_s)->setCurrentIndex(1);
    test_support::retype(t->edit(u"knazwa3"_s), u"Zakup paliwa"_s);
    QApplication::setActiveWindow(t);
    QTest::keyClick(t, Qt::Key_F6);
    // On failure this prints every message shown and the saved transaction rows, to show why
    // nothing matched.
    EXPECT_EQ(count(u"dok_trans"_s, u"typ = 'KW' AND dwplata = 200 AND knazwa3 = 'Zakup paliwa'"_s), 1)
        << boxes.shown.join(u" / "_s).toStdString() << value(u"SELECT typ || knazwa3 || dwplata FROM tarn.dok_trans"_s).toString().toStdString();

    auto* e = new TForma131(&main, std::nullopt);
    e->show();
    QApplication::setActiveWindow(e);
    QTest::keyClick(e, Qt::Key_F6);
    EXPECT_TRUE(boxes.shown.last().endsWith(QString::fromUtf8(kMsgWybierzPunkt)));
    QSqlRecord point;
    // Builds the record with the four fields pickPoint reads, as if the point had been chosen from
    // a list.
    for (const char* c : {"numer", "kkod", "nazwa1", "miasto"}) point.append(QSqlField(QString::fromLatin1(c)));
    point.setValue(u"numer"_s, 10001);
    point.setValue(u"kkod"_s, u"SKLEP1"_s);
    point.setValue(u"nazwa1"_s, u"Sklep Pod Lipą"_s);
    point.setValue(u"miasto"_s, u"Warszawa"_s);
    e->pickPoint(point);
    test_support::retype(e->edit(u"wartosc"_s), u"250"_s);
    QApplication::setActiveWindow(e);
    QTest::keyClick(e, Qt::Key_F6);
    EXPECT_TRUE(boxes.shown.last().endsWith(QString::fromUtf8(kMsgUtargMinus)));
    test_support::retype(e->edit(u"wartosc"_s), u"-250"_s);
    QApplication::setActiveWindow(e);
    QTest::keyClick(e, Qt::Key_F6);
    ASSERT_EQ(count(u"utargi"_s), 1);

    auto* p = new TForma132(&main, *loadTaking(1), takingsRows({}));
    p->show();
    // Printing the saved taking fails, and the last message ends with kMsgBrakRemanentu.
    EXPECT_FALSE(p->print());
    EXPECT_TRUE(boxes.shown.last().endsWith(QString::fromUtf8(kMsgBrakRemanentu)));
}

TEST_F(PaymentFormsTest, TheMenuCommandsAreLent) {
    // Commands must be registered before isLent can report any of the five menu keys.
    payments::registerCommands();
    for (const char* key : {"platnosci_rejestr", "transakcje", "raporty_dobowe", "akonto", "utargi"})
        EXPECT_TRUE(ui::isLent(QString::fromLatin1(key))) << key;
}

}  // namespace
