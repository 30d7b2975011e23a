// The invoice forms driven with keys: F8 on the approved delivery-note list to the saved invoice
// and its finalisation; an invoice typed by hand from Ctrl+F (buyer, sale period, a stock line with
// its quantity, the price options); the register with its panel, "Zmień dane", filters, deletion
// and a correction from F3; copying with a number that is not in the register. Each window is
// checked to fit the largest window size.
#include "catalog/forms/commands.h"
#include "catalog/forms/contractor_list.h"
#include "catalog/forms/product_list.h"
#include "delivery/forms/commands.h"
#include "delivery/forms/note_list.h"
#include "invoice_fixture.h"
#include "invoices/forms/commands.h"
#include "invoices/forms/correction_menu.h"
#include "invoices/forms/finalisation.h"
#include "invoices/forms/finalisation_commands.h"
#include "invoices/forms/invoice_copy.h"
#include "invoices/forms/invoice_form.h"
#include "invoices/forms/invoice_from_notes.h"
#include "invoices/forms/invoice_register.h"
#include "invoices/forms/sale_period.h"
#include "invoices/forms/special_prices.h"
#include "invoices/invoice_printout.h"
#include "orders/forms/commands.h"
#include "print/forms/print_dialog.h"
#include "print/printing.h"
#include "shell/forms/duplicate_warning.h"
#include "shell/forms/numbering_commands.h"
#include "base/config.h"
#include "base/numbering.h"
#include "store/connection.h"
#include "support/printout.h"
#include "support/bad_input.h"
#include "support/widgets.h"
#include "ui/fields.h"
#include "ui/form.h"
#include "ui/lent_forms.h"
#include "ui/messages.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

using namespace invoice_test;
using namespace Qt::StringLiterals;

namespace {

// The visible window of a type (the newest when there are several), waiting for it to appear.
template <class T>
T* window() {
    // Scans all top-level widgets on every poll and keeps the last visible one of type T. qWaitFor
    // polls for up to 2000 ms, and the result stays null on timeout, so callers assert on it.
    T* found = nullptr;
    (void)QTest::qWaitFor(
        [&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* t = qobject_cast<T*>(w); t && t->isVisible()) found = t;
            return found != nullptr;
        },
        2000);
    // Activating the found window lets the following QTest key clicks reach it.
    if (found) test_support::activate(found);
    return found;
}

template <class T>
bool gone(const QPointer<T>& w) {
    // True once the window is deleted (the QPointer turns null) or merely hidden within 2000 ms,
    // so both ways of closing count.
    return QTest::qWaitFor([&] { return !w || !w->isVisible(); }, 2000);
}

// A window fits the work area of a 1366 x 768 screen.
void expectFits(QWidget* w, const char* name) {
    ASSERT_TRUE(w) << name;
    // Pending events are processed first so the frame geometry reflects the finished layout.
    QApplication::processEvents();
    EXPECT_LE(w->frameGeometry().width(), ui::kLargestWindowWidth) << name;
    EXPECT_LE(w->frameGeometry().height(), ui::kLargestWindowHeight) << name;
    test_support::shot(w, QString::fromLatin1(name));
}

// Places the list on the row whose field equals value, chooses it with Return and waits for the
// list to close. A failed assertion ends only this helper, not the calling test.
void pick(ui::ListForm* list, const char* field, const QVariant& value) {
    ASSERT_TRUE(list);
    ASSERT_TRUE(list->locate(QString::fromLatin1(field), value)) << field;
    // The QPointer notices if Return deletes the list rather than hiding it.
    QPointer<ui::ListForm> l = list;
    QTest::keyClick(list->grid(), Qt::Key_Return);
    ASSERT_TRUE(gone(l));
}

class InvoiceFormsTest : public InvoiceTest {
protected:
    void SetUp() override {
        InvoiceTest::SetUp();
        // Every message box is recorded as "title|text" and answered with answer. Tests compare
        // boxes against exact lists and steer yes/no questions by setting answer.
        ui::setMessageHandler([this](ui::MessageKind, const QString& title, const QString& text) {
            boxes << title + u"|"_s + text;
            return answer;
        });
        catalog::registerCommands();
        orders::registerCommands();
        delivery::registerCommands();
        invoices::registerCommands();
        // The finalisation belongs to the printout: here it only records what it was opened for.
        ui::lendForm(ui::lent::kInvoiceFinalisation, ui::FormOpener([this](const ui::FormRequest& r) -> QDialog* {
                         finalised << r.args.value(u"numer"_s).toString() + u' ' + r.args.value(u"korekta"_s).toString() +
                                          (r.args.value(u"afterSave"_s).toBool() ? u" po zapisie"_s : QString());
                         for (const QVariant& v : r.args.value(u"returns"_s).toList())
                             returns << v.toMap().value(u"indeks"_s).toString() + u' ' +
                                            v.toMap().value(u"ilosc"_s).toString();
                         return nullptr;
                     }));
        // Lent forms are opened with this shown window as their parent.
        main_ = new QWidget;
        main_->resize(400, 300);
        main_->show();
    }
    void TearDown() override {
        // Every other visible top-level window is closed before main_ is deleted, so no window
        // left by a failed test reaches the next one.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != main_ && w->isVisible()) w->close();
        delete main_;
        // Withdrawing the lent forms also removes the recording finalisation lent in SetUp.
        ui::withdrawAllForms();
        ui::setMessageHandler({});
        InvoiceTest::TearDown();
    }
    // The column name is pasted into the SQL text, while numer and korekta are bound. korekta
    // defaults to an invoice ("FA") rather than a correction.
    static QVariant headerValue(const char* column, qint64 numer, const char* korekta = "FA") {
        return value(u"SELECT "_s + QString::fromLatin1(column) + u" FROM tarn.dok_fakt WHERE numer = :n AND korekta = :k"_s,
                     {{u":n"_s, numer}, {u":k"_s, QString::fromLatin1(korekta)}});
    }

    QStringList boxes;
    QStringList finalised;
    QStringList returns;
    bool answer = true;
    QWidget* main_ = nullptr;
};

TEST_F(InvoiceFormsTest, TheLineFormRefusesWhatIsNotANumberAndAsksAboutZero) {
    invoices::InvoiceEntry e = invoices::InvoiceEntry::newInvoice(invoices::InvoiceSettings::read(), kDzien);
    e.setBuyer(*invoices::buyerOf(kBuyer));
    const size_t at = e.addProduct(*invoices::productForInvoice(u"20001"_s));
    // The line starts with quantity 6, the value every refused entry must leave unchanged.
    e.changeLine(at, {6, QString(), 1e9});
    QWidget main;
    main.show();
    {
        test_support::MessageBoxes refusals(true);
        // A negative quantity is a return on an invoice: only what is not a number is refused.
        for (const test_support::BadEntry& bad : test_support::notNumbers()) {
            // A fresh line form is made for each bad entry, so what one refusal leaves behind
            // cannot carry over to the next.
            auto* line = new TForm16(&main, e, at);
            line->show();
            test_support::expectRefused(line, u"ilosc"_s, bad, refusals, Qt::Key_F6);
            delete line;
        }
        EXPECT_EQ(e.invoice().lines.at(at).ilosc, 6);
    }
    // Boxes here are answered no, so the question about zero keeps the form open and the quantity
    // at 6.
    test_support::MessageBoxes no(false);
    QPointer<TForm16> line = new TForm16(&main, e, at);
    line->show();
    test_support::activate(line);
    test_support::retype(line->edit(u"ilosc"_s), u"0"_s);
    QTest::keyClick(line, Qt::Key_F6);
    // Exactly one box appears, and it is the zero warning rather than a refusal.
    ASSERT_EQ(no.shown.size(), 1);
    EXPECT_EQ(no.shown.first(), u"UWAGA !!!|"_s + QString::fromUtf8(ui::kMsgZerowaIlosc));
    EXPECT_TRUE(line->isVisible());
    EXPECT_EQ(e.invoice().lines.at(at).ilosc, 6);
    delete line;
}

TEST_F(InvoiceFormsTest, F8OnTheNoteListSavesTheInvoiceAndOpensItsFinalisation) {
    // A chain shop's note, paid for by the buyer, and another shop's note.
    const qint64 chain = approvedNote(kChainShop, {{u"20001"_s, 10, 0}, {u"20002"_s, 2, 0}});
    approvedNote(10003, {{u"20001"_s, 4, 0}});

    ui::openLent(u"dd_zatwierdzone"_s, main_);
    QPointer<TForm13> list = window<TForm13>();
    ASSERT_TRUE(list);
    ASSERT_TRUE(list->locate(u"numer"_s, chain));
    ASSERT_TRUE(list->invoiceButton()->isEnabled());
    QTest::keyClick(list, Qt::Key_F8);
    QPointer<TForma129> menu = window<TForma129>();
    ASSERT_TRUE(menu);
    expectFits(menu, "TForma129");
    // A single invoice is the default choice.
    EXPECT_TRUE(menu->singleOption()->isChecked());

    // A collective invoice needs the list's date filter.
    menu->collectiveOption()->setChecked(true);
    // A collective invoice without the list's date filter is refused, and the menu stays open for
    // another choice.
    QTest::keyClick(menu, Qt::Key_F6);
    EXPECT_EQ(boxes, QStringList{u"UWAGA !!!|"_s + QString::fromUtf8(invoices::kMsgBrakZakresuDat)});
    ASSERT_TRUE(menu && menu->isVisible());
    boxes.clear();

    menu->singleOption()->setChecked(true);
    QTest::keyClick(menu, Qt::Key_F6);
    QPointer<TForm15> form = window<TForm15>();
    ASSERT_TRUE(form);
    expectFits(form, "TForm15_z_dowodow");
    // The buyer is the payer; the lines come from the note, totals by hand: 10 × 2.00 at 5 %
    // and 2 × 12.35 at 23 %.
    EXPECT_EQ(form->invoice().header.nrKontr, kBuyer);
    EXPECT_EQ(form->headerField("nzw_kontr")->text(), u"Sieć Sklepów"_s);
    ASSERT_EQ(form->lineCount(), 2);
    // The totals work out as follows. 10 × 2.00 = 20.00 carries 1.00 tax at 5 %, and 2 × 12.35 =
    // 24.70 carries 5.681, rounded to 5.68, at 23 %. That gives net 44.70, tax 6.68 and gross
    // 51.38.
    EXPECT_EQ(form->paymentField("netto")->text(), u"44.70"_s);
    EXPECT_EQ(form->paymentField("podatek")->text(), u"6.68"_s);
    EXPECT_EQ(form->paymentField("brutto")->text(), u"51.38"_s);
    EXPECT_TRUE(form->takenLinesButton()->isEnabled());
    // A line taken from notes keeps its catalogue price: not red.
    const QModelIndex first = form->linesGrid()->model()->index(0, 0);
    // No foreground role means the default colour; a modified price is drawn red, as the Ctrl+F
    // test shows.
    EXPECT_FALSE(form->linesGrid()->model()->data(first, Qt::ForegroundRole).isValid());

    QTest::keyClick(form, Qt::Key_F6);
    ASSERT_TRUE(gone(form));
    // The save reaches the finalisation through the lent opener, which can come after the form is
    // gone, so the test waits for the record.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !finalised.isEmpty(); }, 2000));
    const qint64 numer = value(u"SELECT numer FROM tarn.dok_fakt WHERE korekta = 'FA'"_s).toLongLong();
    EXPECT_EQ(finalised, QStringList{QString::number(numer) + u" FA po zapisie"_s});
    EXPECT_EQ(headerValue("nr_str", numer).toString(), u"1/2026"_s);
    EXPECT_DOUBLE_EQ(headerValue("wartosc", numer).toDouble(), 51.38);
    // The invoiced note is marked issued and carries the invoice's printed number.
    EXPECT_EQ(value(u"SELECT wystawiony FROM tarn.dok_dowod WHERE numer = :n"_s, {{u":n"_s, chain}}).toInt(), 1);
    EXPECT_EQ(value(u"SELECT nr_fa FROM tarn.dok_dowod WHERE numer = :n"_s, {{u":n"_s, chain}}).toString(), u"1/2026"_s);
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(u"\n"_s).toStdString();

    // The same note again: refused, nothing opens.
    ASSERT_TRUE(QTest::qWaitFor([&] { return list && list->isEnabled(); }, 2000));
    // The list is used again only once it is enabled after the form closed.
    test_support::activate(list);
    ASSERT_TRUE(list->locate(u"numer"_s, chain));
    QTest::keyClick(list, Qt::Key_F8);
    menu = window<TForma129>();
    ASSERT_TRUE(menu);
    QTest::keyClick(menu, Qt::Key_F6);
    // This is the same refusal the losing workstation gets in the concurrency test.
    EXPECT_EQ(boxes, QStringList{u"UWAGA !!!|"_s + QString::fromUtf8(invoices::kMsgNotaZafakturowana)});
    expectClean();
}

// The whole way with the real finalisation: F8 on the note list, the invoice saved from its form,
// TfFinalVAT opened by the save, F2 printing the saved invoice on the screen.
TEST_F(InvoiceFormsTest, F8OnTheNoteListEndsInThePrintedInvoice) {
    // The real finalisation takes over for this test, so the save opens TfFinalVAT instead of only
    // being recorded.
    invoices::registerFinalisation();
    // Printer schemes are reset to the defaults so that exactly one "EKRAN" scheme exists.
    store::exec(u"DELETE FROM tarn.konfigprn"_s);
    base::insertDefaultPrinterSchemes();
    QStringList shown;
    // The screen viewer is handed the printout's path, and its lines are kept here instead of
    // being displayed.
    print::setScreenViewer([&shown](const QString& path) { shown << test_support::printedLines(path).join(u"\n"_s); });
    const qint64 chain = approvedNote(kChainShop, {{u"20001"_s, 10, 0}, {u"20002"_s, 2, 0}});

    ui::openLent(u"dd_zatwierdzone"_s, main_);
    QPointer<TForm13> list = window<TForm13>();
    ASSERT_TRUE(list);
    ASSERT_TRUE(list->locate(u"numer"_s, chain));
    QTest::keyClick(list, Qt::Key_F8);
    QPointer<TForma129> menu = window<TForma129>();
    ASSERT_TRUE(menu);
    QTest::keyClick(menu, Qt::Key_F6);
    QPointer<TForm15> form = window<TForm15>();
    ASSERT_TRUE(form);
    QTest::keyClick(form, Qt::Key_F6);
    ASSERT_TRUE(gone(form));

    QPointer<TfFinalVAT> fin = window<TfFinalVAT>();
    ASSERT_TRUE(fin);
    EXPECT_EQ(fin->numberLabel()->text(), u"1/2026"_s);
    QTest::keyClick(fin, Qt::Key_F2);
    QPointer<TForma91> dialog = window<TForma91>();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->kind(), invoices::kInvoiceKind);
    const auto screen = dialog->schemeList()->findItems(u"EKRAN"_s, Qt::MatchExactly);
    ASSERT_EQ(screen.size(), 1);
    // Choosing the screen scheme sends the printout to the viewer set above.
    dialog->schemeList()->setCurrentItem(screen.front());
    QTest::keyClick(dialog, Qt::Key_F2);
    ASSERT_TRUE(gone(dialog));
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].contains(u"FAKTURA VAT NR: 1/2026"_s)) << shown[0].toStdString();
    // The document value matches the totals worked out in the earlier F8 test.
    EXPECT_TRUE(shown[0].contains(u"Wartość dokumentu:    51.38"_s)) << shown[0].toStdString();
    ASSERT_TRUE(fin);
    EXPECT_TRUE(fin->receiptButton()->isEnabled());
    test_support::activate(fin);
    // Esc closes the finalisation once the printout has been made.
    QTest::keyClick(fin, Qt::Key_Escape);
    ASSERT_TRUE(gone(fin));
    // The viewer is cleared so later tests do not write into this test's local list.
    print::setScreenViewer({});
    expectClean();
}

TEST_F(InvoiceFormsTest, ACollectiveInvoiceTakesTheBuyersNotesOfTheListsDateFilter) {
    approvedNote(kChainShop, {{u"20001"_s, 10, 0}});
    approvedNote(kBuyer, {{u"20001"_s, 5, 0}});
    approvedNote(10003, {{u"20001"_s, 4, 0}});
    ui::openLent(u"dd_zatwierdzone"_s, main_);
    QPointer<TForm13> list = window<TForm13>();
    ASSERT_TRUE(list);
    // The date filter from kDzien is what allows the collective choice, which the first F8 test
    // showed refused without it.
    list->dateBox()->setChecked(true);
    list->dateFrom()->setDate(kDzien);
    list->applyDatesButton()->click();
    // Locating by contractor stands on the chain shop's note; the collective invoice still goes to
    // its payer.
    ASSERT_TRUE(list->locate(u"nr_kontr"_s, kChainShop));
    QTest::keyClick(list, Qt::Key_F8);
    QPointer<TForma129> menu = window<TForma129>();
    ASSERT_TRUE(menu);
    menu->collectiveOption()->setChecked(true);
    QTest::keyClick(menu, Qt::Key_F6);
    QPointer<TForm15> form = window<TForm15>();
    ASSERT_TRUE(form);
    // The chain shop's and the buyer's notes, summed into one line; the other shop's left out.
    ASSERT_EQ(form->lineCount(), 1);
    // 10 from the chain shop plus 5 from the buyer give 15; the 4 of contractor 10003 stay out.
    EXPECT_DOUBLE_EQ(form->invoice().lines[0].ilosc, 15);
    EXPECT_EQ(form->headerField("data_s1")->text(), kDzien.toString(u"dd-MM-yyyy"_s));
    // "Szczegóły": the two notes' lines.
    form->takenLinesButton()->click();
    QPointer<TForm59> taken = window<TForm59>();
    ASSERT_TRUE(taken);
    expectFits(taken, "TForm59");
    // There is one row per note line taken, and each of the two notes has one line.
    EXPECT_EQ(taken->grid()->model()->rowCount(), 2);
    QTest::keyClick(taken, Qt::Key_Escape);
    ASSERT_TRUE(gone(taken));
    test_support::activate(form);
    QTest::keyClick(form, Qt::Key_F6);
    ASSERT_TRUE(gone(form)) << boxes.join(u"\n"_s).toStdString();
    // Both notes are marked issued by the one save.
    EXPECT_EQ(count(u"tarn.dok_dowod"_s, u"wystawiony = 1"_s), 2);
    expectClean();
}

// The collective choice says which filters bind and lists, before F6, the notes it takes with
// their dates, marking the one the list did not show (the day before the date filter); the invoice
// states the span of those notes and shows them before its own F6.
TEST_F(InvoiceFormsTest, TheCollectiveChoiceShowsTheNotesItTakesBeforeTheInvoiceIsMade) {
    // The UPDATE below moves this note to the day before kDzien. It falls outside the list's
    // filter but inside what the collective invoice takes.
    const qint64 yesterday = approvedNote(kBuyer, {{u"20001"_s, 2, 0}});
    const qint64 today = approvedNote(kBuyer, {{u"20001"_s, 3, 0}});
    approvedNote(kChainShop, {{u"20001"_s, 4, 0}});
    store::exec(u"UPDATE tarn.dok_dowod SET data = :d WHERE numer = :n"_s,
                {{u":d"_s, kDzien.addDays(-1).toString(Qt::ISODate)}, {u":n"_s, yesterday}});
    ui::openLent(u"dd_zatwierdzone"_s, main_);
    QPointer<TForm13> list = window<TForm13>();
    ASSERT_TRUE(list);
    list->dateBox()->setChecked(true);
    list->dateFrom()->setDate(kDzien);
    list->applyDatesButton()->click();
    // The filter shows only today's buyer note and the chain shop's note.
    ASSERT_EQ(list->rowCount(), 2);
    ASSERT_TRUE(list->locate(u"numer"_s, today));
    QTest::keyClick(list, Qt::Key_F8);
    QPointer<TForma129> menu = window<TForma129>();
    ASSERT_TRUE(menu);
    // The notes preview is shown only for the collective choice.
    EXPECT_FALSE(menu->notesGrid()->isVisible());
    menu->collectiveOption()->setChecked(true);
    EXPECT_TRUE(menu->notesGrid()->isVisible());
    EXPECT_TRUE(menu->ruleLabel()->text().contains(u"01-03-2026"_s)) << menu->ruleLabel()->text().toStdString();
    // There are three notes: yesterday's, today's and the chain shop's. Only the first is flagged
    // as not shown on the list.
    ASSERT_EQ(menu->previewNotes().size(), 3u);
    EXPECT_EQ(menu->previewNotes()[0].numer, yesterday);
    EXPECT_TRUE(menu->previewNotes()[0].offList);
    EXPECT_FALSE(menu->previewNotes()[1].offList);
    EXPECT_EQ(menu->notesGrid()->model()->rowCount(), 3);
    expectFits(menu, "TForma129_zbiorcza");
    QTest::keyClick(menu, Qt::Key_F6);
    QPointer<TForm15> form = window<TForm15>();
    ASSERT_TRUE(form);
    // The sale period spans the dates of the notes taken, from the day before kDzien to kDzien.
    EXPECT_EQ(form->headerField("data_s1")->text(), u"01-03-2026"_s);
    EXPECT_EQ(form->headerField("data_s2")->text(), u"02-03-2026"_s);
    const QString taken = form->takenNotesLabel()->text();
    EXPECT_TRUE(taken.contains(u"nr %1 z 01-03-2026"_s.arg(yesterday))) << taken.toStdString();
    EXPECT_TRUE(taken.contains(u"Spoza listy dowodów: nr %1 z 01-03-2026"_s.arg(yesterday))) << taken.toStdString();
    expectFits(form, "TForm15_zbiorcza");
    test_support::activate(form);
    QTest::keyClick(form, Qt::Key_F6);
    ASSERT_TRUE(gone(form)) << boxes.join(u"\n"_s).toStdString();
    // The header stores the start of the period in ISO form.
    EXPECT_EQ(value(u"SELECT data_s1 FROM tarn.dok_fakt WHERE korekta = 'FA'"_s).toString(), u"2026-03-01"_s);
    expectClean();
}

TEST_F(InvoiceFormsTest, AnInvoiceTypedFromCtrlFPostsItsStockLineAndFollowsThePriceOption) {
    // The cake gets a special price of 11.00, below its catalogue 12.35, for kBuyer only.
    addSpecialPrice(kBuyer, u"20002"_s, 11.00);
    ui::openLent(u"fv_nowy"_s, main_);
    // The contractor catalogue opens at once; the pick opens the sale period.
    pick(window<TForm2>(), "numer", kBuyer);
    // Picking the buyer opened the sale period.
    QPointer<TForma107> period = window<TForma107>();
    ASSERT_TRUE(period);
    expectFits(period, "TForma107");
    EXPECT_EQ(period->doField()->date(), kDzien);
    EXPECT_EQ(period->dataWField()->date(), kDzien);
    EXPECT_TRUE(period->notesOption()->isChecked());
    // The year of "OD:" before the issue year is refused, the cursor on "OD:".
    period->odField()->setDate(QDate(2025, 12, 30));
    // A start in the year before the issue year gives one box and keeps the period open, with the
    // cursor on that field.
    QTest::keyClick(period, Qt::Key_F6);
    EXPECT_EQ(boxes.size(), 1);
    EXPECT_TRUE(period->isVisible());
    EXPECT_TRUE(period->odField()->hasFocus());
    boxes.clear();
    // A week back stays within the year and is accepted.
    period->odField()->setDate(kDzien.addDays(-7));
    QTest::keyClick(period, Qt::Key_F6);
    ASSERT_TRUE(gone(period));

    QPointer<TForm15> form = window<TForm15>();
    ASSERT_TRUE(form);
    expectFits(form, "TForm15_nowa");
    EXPECT_EQ(form->headerField("data_s1")->text(), kDzien.addDays(-7).toString(u"dd-MM-yyyy"_s));
    // The due date is kDzien plus the buyer's 14 days from SetUp.
    EXPECT_EQ(form->headerField("termin")->text(), kDzien.addDays(14).toString(u"dd-MM-yyyy"_s));
    EXPECT_EQ(form->lineCount(), 0);  // no notes of the buyer

    // F4: a stock-kept product, its quantity in the line form.
    test_support::activate(form);
    QTest::keyClick(form, Qt::Key_F4);
    pick(window<TForm5>(), "indeks", u"30001"_s);
    QPointer<TForm16> line = window<TForm16>();
    ASSERT_TRUE(line);
    expectFits(line, "TForm16");
    // Four of the stock-kept flour are entered, so the saved invoice lowers its stock from 100 to
    // 96.
    test_support::retype(line->edit(u"ilosc"_s), u"4"_s);
    QTest::keyClick(line, Qt::Key_F6);
    ASSERT_TRUE(gone(line));
    // Adding goes on at once; Esc leaves the catalogue.
    QPointer<TForm5> next = window<TForm5>();
    ASSERT_TRUE(next);
    QTest::keyClick(next, Qt::Key_Escape);
    ASSERT_TRUE(gone(next));

    // "Nowy wyrób" from the popup: the cake with a special price.
    test_support::activate(form);
    form->menuAction(u"Nowy wyrób"_s)->trigger();
    pick(window<TForm5>(), "indeks", u"20002"_s);
    line = window<TForm16>();
    ASSERT_TRUE(line);
    test_support::retype(line->edit(u"ilosc"_s), u"1"_s);
    QTest::keyClick(line, Qt::Key_F6);
    ASSERT_TRUE(gone(line));
    next = window<TForm5>();
    ASSERT_TRUE(next);
    QTest::keyClick(next, Qt::Key_Escape);
    ASSERT_TRUE(gone(next));
    ASSERT_EQ(form->lineCount(), 2);

    // Returned bread typed as a negative line: set aside for the settlement of returns.
    form->menuAction(u"Nowy wyrób"_s)->trigger();
    pick(window<TForm5>(), "indeks", u"20001"_s);
    line = window<TForm16>();
    ASSERT_TRUE(line);
    // A negative quantity is accepted, as the line-form test allows.
    test_support::retype(line->edit(u"ilosc"_s), u"-3"_s);
    QTest::keyClick(line, Qt::Key_F6);
    ASSERT_TRUE(gone(line));
    next = window<TForm5>();
    ASSERT_TRUE(next);
    QTest::keyClick(next, Qt::Key_Escape);
    ASSERT_TRUE(gone(next));
    ASSERT_EQ(form->lineCount(), 3);

    // Special prices (no list asked for): the cake at 11.00 is drawn red.
    const auto cake = [&] {
        // Finds the cake's position among the invoice lines; the grid row is mapped from it
        // separately below.
        for (size_t i = 0; i < form->invoice().lines.size(); ++i)
            if (form->invoice().lines[i].nrTowar == u"20002"_s) return i;
        return size_t(99);
    };
    // With no special-price list asked for, the buyer's special price goes in directly.
    EXPECT_DOUBLE_EQ(form->invoice().lines[cake()].cenaJ, 11.00);
    form->setCurrentLine(cake());
    EXPECT_EQ(form->priceState()->text(), QString::fromUtf8(invoices::kCenaZmodyfikowana));
    // The model row comes from the form's mapping rather than being assumed equal to the line
    // index.
    const int row = form->lines().rowOf(cake());
    EXPECT_EQ(form->linesGrid()->model()->data(form->linesGrid()->model()->index(row, 1), Qt::ForegroundRole).value<QColor>(),
              QColor(Qt::red));
    // Always catalogue prices: back to 12.35, black.
    form->priceOption(invoices::PriceOption::Catalogue)->click();
    // The catalogue option puts 12.35 back, and the state text says so.
    EXPECT_DOUBLE_EQ(form->invoice().lines[cake()].cenaJ, 12.35);
    EXPECT_EQ(form->priceState()->text(), QString::fromUtf8(invoices::kCenaKatalogowa));

    test_support::activate(form);
    QTest::keyClick(form, Qt::Key_F6);
    ASSERT_TRUE(gone(form)) << boxes.join(u"\n"_s).toStdString();
    // 100 - 4 of flour.
    EXPECT_DOUBLE_EQ(stan(u"30001"_s), 96);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !finalised.isEmpty(); }, 2000));
    EXPECT_TRUE(finalised.first().endsWith(u" FA po zapisie"_s));
    // Only the negative bread line is handed to the finalisation as a return.
    EXPECT_EQ(returns, QStringList{u"20001 -3"_s});
    // The form held three lines but two rows are stored; the -3 bread is the one handed over as a
    // return.
    EXPECT_EQ(count(u"tarn.poz_fakt"_s), 2);
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(u"\n"_s).toStdString();
    expectClean();
}

TEST_F(InvoiceFormsTest, TheSpecialPriceListAsksFirstAndCanKeepTheCurrentPrices) {
    // With ceny set, special prices are offered in a list first instead of being applied directly
    // as in the Ctrl+F test.
    setKonfig("ceny", 1);
    setKonfig("cenydd", 0);
    addSpecialPrice(kBuyer, u"20002"_s, 11.00);
    const qint64 note = approvedNote(kBuyer, {{u"20002"_s, 2, 0}, {u"20001"_s, 5, 0}});
    // The special-price list answers itself: once keeping, once taking the special prices.
    QStringList listed;
    bool take = false;
    // Each call queues a zero-time timer, so the answer runs from the event loop once the next
    // call has shown the list. It records every row as columns 0, 2 and 3, then clicks keep or
    // take according to take.
    const auto answerList = [&] {
        QTimer::singleShot(0, [&] {
            TForm20* list = window<TForm20>();
            if (!list) return;
            expectFits(list, "TForm20");
            for (int r = 0; r < list->grid()->model()->rowCount(); ++r)
                listed << list->grid()->model()->index(r, 0).data().toString() + u' ' +
                              list->grid()->model()->index(r, 2).data().toString() + u' ' +
                              list->grid()->model()->index(r, 3).data().toString();
            (take ? list->takeButton() : list->keepButton())->click();
        });
    };
    // The filling from the note applies the special prices: asked first, kept.
    answerList();
    // The note's lines are filled on opening, which brings up the special-price list answered
    // above.
    TForm15* form = TForm15::openFromNotes(main_, note, false, std::nullopt, std::nullopt);
    ASSERT_TRUE(form);
    ASSERT_EQ(form->lineCount(), 2);
    const auto cakePrice = [&] {
        for (const invoices::InvoiceLine& l : form->invoice().lines)
            if (l.nrTowar == u"20002"_s) return l.cenaJ;
        return -1.0;
    };
    // There is one row: the cake with its catalogue 12.35 and special 11.00.
    EXPECT_EQ(listed, QStringList{u"20002 12.35 11.00"_s});
    EXPECT_EQ(boxes, QStringList{u"Informacja|"_s + QString::fromUtf8(invoices::kMsgCenySpecjalne)});
    // Keeping leaves the catalogue price in place.
    EXPECT_DOUBLE_EQ(cakePrice(), 12.35);
    EXPECT_EQ(form->windowTitle(), QString::fromUtf8(invoices::kCaptionFaktura));

    // "Przelicz ceny" asks again; this time the special price is taken.
    listed.clear();
    take = true;
    answerList();
    // "Przelicz ceny" brings the list up again, and this time it is answered with take.
    form->menuAction(u"Przelicz ceny"_s)->trigger();
    EXPECT_EQ(listed.size(), 1);
    // Taking sets the special 11.00.
    EXPECT_DOUBLE_EQ(cakePrice(), 11.00);
}

TEST_F(InvoiceFormsTest, ATakenNumberOpensTheNumberingWarningAndSavesAgainFromIt) {
    shell::registerNumberingCommands();
    // 1/2026 exists already (typed in by hand elsewhere).
    store::exec(u"INSERT INTO tarn.dok_fakt (numer, korekta, nr_str, nrdlasep, separator, nr_kontr, data_w) "
                "VALUES (900, 'FA', '1/2026', 1, 'SYSTEM', 10003, :d)"_s,
                {{u":d"_s, kDzien.toString(Qt::ISODate)}});
    // The buyer's note whose invoice would be numbered 1/2026, which header 900 already holds.
    const qint64 note = approvedNote(kBuyer, {{u"20001"_s, 5, 0}});
    QPointer<TForm15> form = TForm15::openFromNotes(main_, note, false, std::nullopt, std::nullopt);
    ASSERT_TRUE(form);
    test_support::activate(form);
    QTest::keyClick(form, Qt::Key_F6);
    QPointer<TForma149> warning = window<TForma149>();
    ASSERT_TRUE(warning);
    expectFits(warning, "TForma149");
    // The warning names the taken number; the form stays open, and no new header is stored.
    EXPECT_EQ(warning->numer()->text(), u"1/2026"_s);
    EXPECT_TRUE(form && form->isVisible());
    EXPECT_EQ(count(u"tarn.dok_fakt"_s), 1);
    // The series moved on past the taken number; "F6 - Zapisz" of the warning saves the invoice.
    base::changeSeries(u"FA"_s, u"SYSTEM"_s, 2);
    QTest::keyClick(warning, Qt::Key_F6);
    ASSERT_TRUE(gone(form)) << boxes.join(u"\n"_s).toStdString();
    EXPECT_EQ(count(u"tarn.dok_fakt"_s, u"nr_str = '2/2026'"_s), 1);
    EXPECT_EQ(value(u"SELECT nr_fa FROM tarn.dok_dowod WHERE numer = :n"_s, {{u":n"_s, note}}).toString(), u"2/2026"_s);
}

TEST_F(InvoiceFormsTest, TheEarlierYearCorrectionIsRefusedWithoutThatYearsDatabase) {
    // handInvoice saves the invoice the register then shows.
    const invoices::SaveResult fa = handInvoice({{u"20001"_s, 3}});
    ui::openLent(u"fv_rejestr"_s, main_);
    QPointer<TForm17> reg = window<TForm17>();
    ASSERT_TRUE(reg);
    // F2 reprints through the finalisation.
    QTest::keyClick(reg, Qt::Key_F2);
    // A reprint opens the finalisation without " po zapisie".
    EXPECT_EQ(finalised, QStringList{QString::number(fa.numer) + u" FA"_s});
    test_support::activate(reg);
    QTest::keyClick(reg, Qt::Key_F3);
    QPointer<TForma128> menu = window<TForma128>();
    ASSERT_TRUE(menu);
    menu->earlierYearOption()->setChecked(true);
    EXPECT_TRUE(menu->yearField()->isEnabled());
    // The earlier-year correction defaults to the year before the working year.
    EXPECT_EQ(menu->yearField()->text(), u"2025"_s);
    // No database exists for that year, so F6 is refused.
    test_support::retype(menu->yearField(), u"2019"_s);
    menu->numberField()->setText(u"1"_s);
    QTest::keyClick(menu, Qt::Key_F6);
    EXPECT_EQ(boxes, QStringList{u"UWAGA !!!|"_s + QString::fromUtf8(invoices::kMsgBrakRoku)});
    EXPECT_TRUE(menu->yearField()->hasFocus());
    EXPECT_TRUE(menu->isVisible());
    QTest::keyClick(menu, Qt::Key_Escape);
    ASSERT_TRUE(gone(menu));
    // The register's correction button comes back once the menu is closed.
    EXPECT_TRUE(QTest::qWaitFor([&] { return reg->correctionButton()->isEnabled(); }, 2000));
}

TEST_F(InvoiceFormsTest, EscOnANewInvoiceLeavesNothingBehind) {
    // The counter before the form opens, compared again at the end.
    const qint64 fa = counter("fa");
    ui::openLent(u"fv_nowy"_s, main_);
    pick(window<TForm2>(), "numer", kBuyer);
    QPointer<TForma107> period = window<TForma107>();
    ASSERT_TRUE(period);
    QTest::keyClick(period, Qt::Key_F7);  // no filling
    ASSERT_TRUE(gone(period));
    QPointer<TForm15> form = window<TForm15>();
    ASSERT_TRUE(form);
    QTest::keyClick(form, Qt::Key_Escape);
    ASSERT_TRUE(gone(form));
    // Leaving an unsaved invoice stores no header and takes no number from the counter.
    EXPECT_EQ(count(u"tarn.dok_fakt"_s), 0);
    EXPECT_EQ(counter("fa"), fa);
}

TEST_F(InvoiceFormsTest, TheRegisterShowsChangesDeletesAndCorrects) {
    // The flour line and the bread line, 5 × 1.50 and 3 × 2.00, both at 5 %.
    const invoices::SaveResult first = handInvoice({{u"30001"_s, 5}, {u"20001"_s, 3}});
    const invoices::SaveResult second = handInvoice({{u"20002"_s, 1}});
    ui::openLent(u"fv_rejestr"_s, main_);
    QPointer<TForm17> reg = window<TForm17>();
    ASSERT_TRUE(reg);
    expectFits(reg, "TForm17");
    // Resized to a fuller size for a second screenshot, after the fit check.
    reg->resize(1320, 680);
    test_support::shot(reg, u"TForm17_pelny"_s);
    ASSERT_EQ(reg->rowCount(), 2);
    // Documents are located by number and kind together, just as headerValue reads them.
    ASSERT_TRUE(reg->locateDocument(first.numer, u"FA"_s));
    EXPECT_EQ(reg->panelText(u"nzw_kontr"_s), u"Sieć Sklepów"_s);
    EXPECT_EQ(reg->panelText(u"sposob"_s), u"PRZELEW"_s);
    EXPECT_EQ(reg->panelText(u"wartosc"_s), u"14.18"_s);  // 5 × 1.50 + 3 × 2.00, 5 %

    // "Zmień dane": a later due date and cash.
    reg->editDataButton()->click();
    EXPECT_TRUE(reg->dateEdit(u"termin"_s)->isEnabled());
    // Deletion is disabled while the data are being edited.
    EXPECT_FALSE(reg->deleteButton()->isEnabled());
    reg->dateEdit(u"termin"_s)->setDate(kDzien.addDays(30));
    // Index 0 is stored as sposob 0.
    reg->sposobField()->setCurrentIndex(0);
    reg->saveDataButton()->click();
    EXPECT_EQ(headerValue("termin", first.numer).toString(), kDzien.addDays(30).toString(Qt::ISODate));
    EXPECT_EQ(headerValue("sposob", first.numer).toInt(), 0);
    // Saving ends the editing and locks the fields again.
    EXPECT_FALSE(reg->dateEdit(u"termin"_s)->isEnabled());

    // F10: the lines.
    test_support::activate(reg);
    QTest::keyClick(reg, Qt::Key_F10);
    QPointer<TForm60> lines = window<TForm60>();
    ASSERT_TRUE(lines);
    expectFits(lines, "TForm60");
    // One row per line of the first invoice.
    EXPECT_EQ(lines->rowCount(), 2);
    // The values of each line as the totals figure them, not the 0.00 of a document never printed.
    {
        const QAbstractItemModel* m = lines->grid()->model();
        QStringList net, gross;
        for (int r = 0; r < m->rowCount(); ++r)
            for (int c = 0; c < m->columnCount(); ++c) {
                const QString h = m->headerData(c, Qt::Horizontal).toString();
                if (h == u"Wart. netto"_s) net << m->data(m->index(r, c)).toString();
                if (h == u"Wart. brutto"_s) gross << m->data(m->index(r, c)).toString();
            }
        // Sorted because the test does not rely on the grid's row order.
        net.sort();
        gross.sort();
        // 3 × 2.00 = 6.00 and 5 × 1.50 = 7.50 net. At 5 % they become 6.30 and 7.875, which rounds
        // to 7.88.
        EXPECT_EQ(net, (QStringList{u"6.00"_s, u"7.50"_s}));
        EXPECT_EQ(gross, (QStringList{u"6.30"_s, u"7.88"_s}));
    }
    QTest::keyClick(lines, Qt::Key_Escape);
    ASSERT_TRUE(gone(lines));

    // F5: the saved invoice in its form; a changed quantity is saved under the same number and
    // the finalisation opens for a reprint (no settlement of returns).
    ASSERT_TRUE(reg->locateDocument(second.numer, u"FA"_s));
    test_support::activate(reg);
    QTest::keyClick(reg, Qt::Key_F5);
    QPointer<TForm15> existing = window<TForm15>();
    ASSERT_TRUE(existing);
    EXPECT_EQ(existing->headerField("nr_str")->text(), second.nrStr);
    // An invoice already saved keeps its series and contractor.
    EXPECT_FALSE(existing->seriesField()->isEnabled());
    EXPECT_FALSE(existing->chooseContractorButton()->isVisible());
    ASSERT_EQ(existing->lineCount(), 1);
    existing->setCurrentLine(0);
    // Return on the line opens the line form for its quantity.
    QTest::keyClick(existing->linesGrid(), Qt::Key_Return);
    QPointer<TForm16> qty = window<TForm16>();
    ASSERT_TRUE(qty);
    test_support::retype(qty->edit(u"ilosc"_s), u"2"_s);
    QTest::keyClick(qty, Qt::Key_F6);
    ASSERT_TRUE(gone(qty));
    test_support::activate(existing);
    QTest::keyClick(existing, Qt::Key_F6);
    ASSERT_TRUE(gone(existing)) << boxes.join(u"\n"_s).toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !finalised.isEmpty(); }, 2000));
    // The same number, and no " po zapisie": this was a reprint of the changed invoice.
    EXPECT_EQ(finalised, QStringList{QString::number(second.numer) + u" FA"_s});
    finalised.clear();
    EXPECT_DOUBLE_EQ(headerValue("wartosc", second.numer).toDouble(), 30.38);  // 2 × 12.35 at 23 %
    // There are still two headers, because the change was saved over the second invoice, not as a
    // new one.
    EXPECT_EQ(count(u"tarn.dok_fakt"_s), 2);
    ASSERT_TRUE(QTest::qWaitFor([&] { return reg && reg->isEnabled(); }, 2000));

    // Filters: the printed number of the second invoice only.
    test_support::activate(reg);
    reg->filtersButton()->click();
    QPointer<TForm55> filters = window<TForm55>();
    ASSERT_TRUE(filters);
    expectFits(filters, "TForm55");
    // Filtering by the printed number leaves one row.
    test_support::retype(filters->nrStrField(), second.nrStr);
    QTest::keyClick(filters, Qt::Key_F6);
    ASSERT_TRUE(gone(filters));
    ASSERT_EQ(reg->rowCount(), 1);
    EXPECT_EQ(reg->currentNumer(), second.numer);
    // Clearing the filter brings both invoices back for the correction step.
    reg->setFilter({});

    // F3: a correction of the first invoice lowers the flour from 5 to 2.
    ASSERT_TRUE(reg->locateDocument(first.numer, u"FA"_s));
    test_support::activate(reg);
    QTest::keyClick(reg, Qt::Key_F3);
    QPointer<TForma128> menu = window<TForma128>();
    ASSERT_TRUE(menu);
    expectFits(menu, "TForma128");
    // The correction button stays disabled while the menu is open.
    EXPECT_FALSE(reg->correctionButton()->isEnabled());
    EXPECT_TRUE(menu->currentOption()->isChecked());
    // The year field is enabled only for an earlier-year correction.
    EXPECT_FALSE(menu->yearField()->isEnabled());
    QTest::keyClick(menu, Qt::Key_F6);
    QPointer<TForm15> form = window<TForm15>();
    ASSERT_TRUE(form);
    expectFits(form, "TForm15_korekta");
    ASSERT_TRUE(form->originalGrid());
    // The original's two lines are shown beside the correction.
    EXPECT_EQ(form->originalGrid()->model()->rowCount(), 2);
    EXPECT_EQ(form->paymentCaption()->text(), u"Zwrócono:"_s);
    EXPECT_EQ(form->toPayCaption()->text(), u"Do zwrotu:"_s);
    size_t flour = 0;
    for (size_t i = 0; i < form->invoice().lines.size(); ++i)
        if (form->invoice().lines[i].nrTowar == u"30001"_s) flour = i;
    form->setCurrentLine(flour);
    QTest::keyClick(form->linesGrid(), Qt::Key_Return);
    QPointer<TForm16> line = window<TForm16>();
    ASSERT_TRUE(line);
    test_support::retype(line->edit(u"ilosc"_s), u"2"_s);
    QTest::keyClick(line, Qt::Key_F6);
    ASSERT_TRUE(gone(line));
    // Lowering flour from 5 to 2 at 1.50 gives the correction a net of -3 × 1.50 = -4.50.
    EXPECT_EQ(form->paymentField("netto")->text(), u"-4.50"_s);
    test_support::activate(form);
    QTest::keyClick(form, Qt::Key_F6);
    ASSERT_TRUE(gone(form));
    EXPECT_EQ(count(u"tarn.dok_fakt"_s, u"korekta = 'KOR'"_s), 1);
    // The original is now marked as having a correction.
    EXPECT_EQ(headerValue("jestdok", first.numer).toInt(), 1);
    EXPECT_DOUBLE_EQ(stan(u"30001"_s), 98);  // 100 - 5 + 3: the change only
    ASSERT_TRUE(QTest::qWaitFor([&] { return !finalised.isEmpty(); }, 2000));
    EXPECT_TRUE(finalised.first().endsWith(u" KOR"_s)) << finalised.first().toStdString();
    // The register reads itself again once the correction is saved and stands on it, without
    // being filtered for corrections.
    ASSERT_TRUE(QTest::qWaitFor([&] { return reg && reg->rowCount() == 3; }, 2000));
    // Three rows: the two invoices and the correction.
    EXPECT_EQ(reg->currentKorekta(), u"KOR"_s);

    // F9 on the corrected invoice: refused before any question, nothing deleted.
    ASSERT_TRUE(QTest::qWaitFor([&] { return reg && reg->isEnabled(); }, 2000));
    test_support::activate(reg);
    // Rebuilt so the register reflects the corrected invoice before F9.
    reg->rebuild();
    ASSERT_TRUE(reg->locateDocument(first.numer, u"FA"_s));
    boxes.clear();
    QTest::keyClick(reg, Qt::Key_F9);
    // One warning and no question, because deleting a corrected invoice is refused.
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes.first().startsWith(u"UWAGA !!!|"_s)) << boxes.first().toStdString();
    EXPECT_EQ(count(u"tarn.dok_fakt"_s, u"numer = :n AND korekta = 'FA'"_s, {{u":n"_s, first.numer}}), 1);
    // F9 on the second invoice: asked, then deleted.
    boxes.clear();
    ASSERT_TRUE(reg->locateDocument(second.numer, u"FA"_s));
    QTest::keyClick(reg, Qt::Key_F9);
    // The user is asked with the delete title and text; answer is true, so the invoice is deleted.
    EXPECT_EQ(boxes, QStringList{QString::fromUtf8(invoices::kTitleUsunDokument) + u"|"_s +
                                 QString::fromUtf8(invoices::kMsgUsunDokument)});
    EXPECT_EQ(count(u"tarn.dok_fakt"_s, u"numer = :n AND korekta = 'FA'"_s, {{u":n"_s, second.numer}}), 0);
    EXPECT_EQ(reg->rowCount(), 2);  // the first invoice and its correction
    expectClean();
}

TEST_F(InvoiceFormsTest, CopyingRefusesANumberOutsideTheRegisterAndCopiesARange) {
    const invoices::SaveResult a = handInvoice({{u"20001"_s, 3}});
    const invoices::SaveResult b = handInvoice({{u"20002"_s, 1}});
    ui::openLent(u"fv_kopiowanie"_s, main_);
    QPointer<TfKopiowanieVAT> copy = window<TfKopiowanieVAT>();
    ASSERT_TRUE(copy);
    expectFits(copy, "TfKopiowanieVAT");
    // The range starts at the first invoice's number, and both numbers are offered as its end.
    EXPECT_EQ(copy->fromField()->currentText(), a.nrStr);
    EXPECT_EQ(copy->toField()->count(), 2);
    // A number not in the register is refused, and the cursor returns to the end field.
    copy->toField()->setEditText(u"99/2026"_s);
    QTest::keyClick(copy, Qt::Key_F6);
    EXPECT_EQ(boxes, QStringList{u"UWAGA !!!|"_s + QString::fromUtf8(invoices::kMsgBrakNumeruFa)});
    EXPECT_TRUE(copy->toField()->hasFocus());
    boxes.clear();
    // Index 1 chooses the second invoice as the end of the range.
    copy->toField()->setCurrentIndex(1);
    QTest::keyClick(copy, Qt::Key_F6);
    ASSERT_TRUE(gone(copy));
    // Two originals plus their two copies.
    EXPECT_EQ(count(u"tarn.dok_fakt"_s), 4);
    // copy may already be deleted after closing; in that case only the header count above checks
    // the copying.
    EXPECT_EQ(copy ? copy->result().copied.size() : 2u, 2u);
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(u"\n"_s).toStdString();
    (void)b;
}

}  // namespace
