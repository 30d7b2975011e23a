// The delivery-note forms driven with keys: a note typed from F4 to F6 (contractor, two lines),
// approved from the list and printed on the screen; the list's filters; the refusals of F5 and
// F9 for a note on an invoice; the generation that asks before a second run for the same day;
// the approval stopped by a raw-material line without a lot (one note and all listed); the note
// made from a standing order ("Zrób DD"); the packaging register; the main-window commands.
#include "catalog/forms/commands.h"
#include "catalog/forms/contractor_list.h"
#include "catalog/forms/product_list.h"
#include "delivery/approval.h"
#include "delivery/forms/approval.h"
#include "delivery/forms/commands.h"
#include "delivery/forms/finalisation.h"
#include "delivery/forms/generation_form.h"
#include "delivery/forms/note_copy.h"
#include "delivery/forms/note_entry.h"
#include "delivery/forms/note_header_editor.h"
#include "delivery/forms/note_line_editor.h"
#include "delivery/forms/note_list.h"
#include "delivery/forms/note_specyfikacja.h"
#include "delivery/forms/packaging_register.h"
#include "delivery/generation.h"
#include "delivery/notes.h"
#include "delivery/packaging.h"
#include "delivery_fixture.h"
#include "orders/forms/commands.h"
#include "orders/forms/contractor_order.h"
#include "orders/forms/order_screen.h"
#include "print/forms/print_dialog.h"
#include "print/printing.h"
#include "shell/forms/commands.h"
#include "shell/forms/main_window.h"
#include "base/run_state.h"
#include "base/config.h"
#include "store/connection.h"
#include "support/printout.h"
#include "ui/lent_forms.h"
#include "ui/messages.h"
#include "ui/vat_totals_panel.h"
#include "warehouse/forms/lot_agreement.h"
#include "warehouse/ledger.h"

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

using namespace delivery_test;
using namespace Qt::StringLiterals;

namespace {

// Sends each character as a text-only key event to w, for widgets that act on the event's text,
// such as the list grid feeding its contractor filter.
void typeKeys(QWidget* w, const QString& text) {
    for (const QChar c : text) QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// The visible window of a type (the newest when there are several), waiting for it to appear.
template <class T>
T* window(const QWidget* notThis = nullptr) {
    // Polls the top-level widgets for up to 2 seconds, keeping the last visible match in list
    // order. It returns null on timeout, so callers assert on the result. The window found is made
    // active and exposed so that key clicks reach it.
    T* found = nullptr;
    (void)QTest::qWaitFor(
        [&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* t = qobject_cast<T*>(w); t && t->isVisible() && t != notThis) found = t;
            return found != nullptr;
        },
        2000);
    if (found) {
        QApplication::setActiveWindow(found);
        (void)QTest::qWaitForWindowExposed(found);
    }
    return found;
}

template <class T>
bool gone(const QPointer<T>& w) {
    // True once the window has been deleted (the QPointer is null) or hidden, within 2 seconds.
    return QTest::qWaitFor([&] { return !w || !w->isVisible(); }, 2000);
}

// Picks a row of a chooser with Enter; the window that opened the chooser is active again.
void pick(ui::ListForm* list, const char* field, const QVariant& value) {
    // An ASSERT in this void helper returns from pick only. The test goes on unless it checks the
    // outcome itself.
    ASSERT_TRUE(list);
    ASSERT_TRUE(list->locate(QString::fromLatin1(field), value)) << field;
    // The caller is taken before Enter, because the chooser may be deleted once it closes.
    QPointer<QWidget> caller = list->parentWidget() ? list->parentWidget()->window() : nullptr;
    QPointer<ui::ListForm> l = list;
    QTest::keyClick(list->grid(), Qt::Key_Return);
    ASSERT_TRUE(gone(l));
    if (caller && caller->isVisible()) QApplication::setActiveWindow(caller);
}

// Fixture for the key-driven form tests. Each message box is recorded as "title|text" in boxes and
// answered from the answers queue, or with answer when the queue is empty. Printing to the screen
// only records the file path in shown. "AB%C" is there for the filter test.
class NoteFormsTest : public DeliveryTest {
protected:
    void SetUp() override {
        DeliveryTest::SetUp();
        ui::setMessageHandler([this](ui::MessageKind, const QString& title, const QString& text) {
            boxes << title + u"|"_s + text;
            return answers.isEmpty() ? answer : answers.takeFirst();
        });
        store::exec(u"DELETE FROM tarn.konfigprn"_s);
        // The printer schemes are reset to the defaults so that the "EKRAN" scheme exists.
        base::insertDefaultPrinterSchemes();
        print::setScreenViewer([this](const QString& path) { shown << path; });
        addContractor(10001, u"SKLEP1"_s, u"Sklep Pod Lipą"_s);
        addContractor(10002, u"AB%C"_s, u"Kiosk Ab procent"_s);
        addContractor(10003, u"ZABKA"_s, u"Żabka Rynek"_s);
        addProduct({u"20001"_s, u"CHL"_s, u"Chleb zwykły"_s, 2.00, u"5"_s, u"G"_s, u"TAK"_s, 100});
        addProduct({u"20003"_s, u"ROG"_s, u"Rogal"_s, 1.10, u"22"_s});
        addProduct({u"30001"_s, u"MAK"_s, u"Mąka"_s, 1.50, u"5"_s, u"S"_s, u"TAK"_s});
        addProduct({u"40001"_s, u"SKRZ"_s, u"Skrzynka plastikowa"_s, 0, u"23"_s, u"O"_s});
        // The notes open the choosers of the catalogue and of the routes.
        catalog::registerCommands();
        orders::registerCommands();
        delivery::registerCommands();
        // main_ is the parent for every form opened by command.
        main_ = new QWidget;
        main_->resize(400, 300);
        main_->show();
    }
    void TearDown() override {
        // Leftover forms are closed before main_ is deleted, so no window outlives the fixture's
        // hooks.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != main_ && w->isVisible()) w->close();
        delete main_;
        print::setScreenViewer({});
        ui::setMessageHandler({});
        DeliveryTest::TearDown();
    }
    TForm13* openList(const char* command) {
        ui::openLent(QString::fromLatin1(command), main_);
        return window<TForm13>();
    }
    // Collects one field of every row in the list's model as text, in display order.
    static QStringList column(const ui::ListForm* list, const char* field) {
        QStringList out;
        for (int i = 0; i < list->rows().rowCount(); ++i) out << list->rows().value(i, QString::fromLatin1(field)).toString();
        return out;
    }
    // Chooses "all notes" in the approval menu and confirms. The result is not awaited; the caller
    // checks it.
    static void approveAllOf(TForm13* list) {
        QApplication::setActiveWindow(list);
        QTest::keyClick(list, Qt::Key_F6);
        TForma152* menu = window<TForma152>();
        ASSERT_TRUE(menu);
        menu->allNotesChoice()->setChecked(true);
        QTest::keyClick(menu, Qt::Key_F6);
    }

    QStringList boxes;
    QStringList shown;
    bool answer = true;
    // Answers are consumed front first, one per message box. answer covers any box beyond the
    // queue.
    QList<bool> answers;
    QWidget* main_ = nullptr;
};

TEST_F(NoteFormsTest, ANoteTypedWithKeysIsSavedApprovedFromTheListAndPrinted) {
    // Ctrl+D / "Nowy dokument": the contractor chooser opens at once.
    ui::openLent(u"dd_nowy"_s, main_);
    QPointer<TForm11> note = window<TForm11>();
    ASSERT_TRUE(note);
    EXPECT_EQ(note->windowTitle(), u"Wprowadzanie nowego dowodu dziennej dostawy:"_s);
    // The line grid stays hidden until a contractor is chosen.
    EXPECT_FALSE(note->linesGrid()->isVisible());
    pick(window<TForm2>(), "numer", 10001);
    EXPECT_EQ(note->contractorField("nazwa1")->text(), u"Sklep Pod Lipą"_s);
    EXPECT_TRUE(note->linesGrid()->isVisible());

    // The first line form follows with the product chooser; a product already on the note is refused.
    QPointer<TForm12> line = window<TForm12>();
    ASSERT_TRUE(line);
    pick(window<TForm5>(), "indeks", u"20001"_s);
    // 10 delivered and, after Tab, 2 returned, so the line's suma is 8.
    QTest::keyClicks(line->iloscField(), u"10"_s);
    QTest::keyClick(line->iloscField(), Qt::Key_Tab);
    QTest::keyClicks(line->zwrotField(), u"2"_s);
    QTest::keyClick(line, Qt::Key_F6);
    ASSERT_TRUE(gone(line));
    // Saving a line opens the next line form with its product chooser.
    line = window<TForm12>();
    ASSERT_TRUE(line);
    TForm5* products = window<TForm5>();
    ASSERT_TRUE(products && products->locate(u"indeks"_s, u"20001"_s));
    // Enter on bread, already on the note, is refused with a message, and the chooser stays open
    // for another choice.
    QTest::keyClick(products->grid(), Qt::Key_Return);
    EXPECT_EQ(boxes.value(0), u"UWAGA !!!|"_s + QString::fromUtf8(delivery::kMsgPozycjaJuzJest));
    pick(products, "indeks", u"20003"_s);
    QTest::keyClicks(line->iloscField(), u"5"_s);
    QTest::keyClick(line, Qt::Key_F6);
    ASSERT_TRUE(gone(line));
    // Esc in the product chooser ends the lines.
    line = window<TForm12>();
    QPointer<TForm5> chooser = window<TForm5>();
    ASSERT_TRUE(line && chooser);
    // Esc closes the chooser and takes the empty line form with it, ending the lines.
    QTest::keyClick(chooser, Qt::Key_Escape);
    ASSERT_TRUE(gone(chooser));
    ASSERT_TRUE(gone(line));

    ASSERT_EQ(note->lineCount(), 2);
    EXPECT_EQ(note->note().lines[0].suma, 8);
    const ui::VatTotalsPanel* t = note->totalsPanel();
    // Panel rows are net, VAT and gross; columns are the VAT buckets, with kBuckets as the total
    // column. Here the VAT is 16.00 × 0.05 = 0.80 and 5.50 × 0.22 = 1.21, giving a gross total of
    // 23.51.
    EXPECT_EQ(t->cell(0, 1), u"16.00"_s);  // 5 %: 8 × 2.00
    EXPECT_EQ(t->cell(1, 1), u"0.80"_s);
    EXPECT_EQ(t->cell(0, 3), u"5.50"_s);   // 22 %: 5 × 1.10
    EXPECT_EQ(t->cell(1, 3), u"1.21"_s);
    EXPECT_EQ(t->cell(2, ui::VatTotalsPanel::kBuckets), u"23.51"_s);

    // F6: the note is stored and the finalisation opens for it.
    QApplication::setActiveWindow(note);
    // F6 stores the note, closes the entry form and opens the finalisation for note 1.
    QTest::keyClick(note, Qt::Key_F6);
    ASSERT_TRUE(gone(note));
    QPointer<TForm46> fin = window<TForm46>();
    ASSERT_TRUE(fin);
    EXPECT_EQ(fin->numberLabel()->text(), u"1"_s);
    EXPECT_EQ(count(u"tarn.dok_dowod"_s), 1);
    EXPECT_EQ(count(u"tarn.poz_dowod"_s, u"nr_dowodu = 1"_s), 2);
    EXPECT_DOUBLE_EQ(value(u"SELECT wartosc FROM tarn.dok_dowod WHERE numer = 1"_s).toDouble(), 23.51);
    fin->infoField()->clear();
    QTest::keyClicks(fin->infoField(), u"Dostawa przed 6:00"_s);
    // Leaving the finalisation with Esc writes the edited info to the stored header.
    QTest::keyClick(fin, Qt::Key_Escape);
    ASSERT_TRUE(gone(fin));
    EXPECT_EQ(value(u"SELECT info FROM tarn.dok_dowod WHERE numer = 1"_s).toString(), u"Dostawa przed 6:00"_s);

    // F1 "Dowody Dostaw": F6, "Chcę zatwierdzić właśnie ten dowód dostawy", F6 on the approval form.
    QPointer<TForm13> list = openList("dd_zatwierdzanie");
    ASSERT_TRUE(list);
    EXPECT_EQ(list->windowTitle(), u"Dzienne dowody dostawy: DO ZATWIERDZENIA "_s);
    ASSERT_EQ(column(list, "numer"), QStringList{u"1"_s});
    // The menu offers "this note" by default, and its F6 opens the approval form for it.
    QTest::keyClick(list, Qt::Key_F6);
    TForma152* menu = window<TForma152>();
    ASSERT_TRUE(menu);
    EXPECT_TRUE(menu->thisNoteChoice()->isChecked());
    QTest::keyClick(menu, Qt::Key_F6);
    QPointer<TForm52> approval = window<TForm52>();
    ASSERT_TRUE(approval);
    EXPECT_EQ(approval->signatureLabel()->text(), u"1"_s);
    EXPECT_EQ(approval->paymentLabel()->text(), QString::fromUtf8(delivery::kMsgPlatnoscWylaczona));
    // The payment panel is disabled, and its label gives kMsgPlatnoscWylaczona as the reason.
    EXPECT_FALSE(approval->paymentPanel()->isEnabled());
    // Approving sets zatwierdz and a signature, which here equals the note number, and the bread
    // stock stan reads 90.
    QTest::keyClick(approval, Qt::Key_F6);
    ASSERT_TRUE(gone(approval));
    EXPECT_EQ(value(u"SELECT zatwierdz || '/' || sygnatura FROM tarn.dok_dowod WHERE numer = 1"_s).toString(), u"1/1"_s);
    EXPECT_DOUBLE_EQ(stan(u"20001"_s), 90);
    // Waits for the list to refresh, after which the approved note has left the to-approve list.
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->rowCount() == 0; }, 2000));
    list->close();

    // F2 "DD zatwierdzone": F2 prints the note through the print dialog, here on the screen.
    list = openList("dd_zatwierdzone");
    ASSERT_TRUE(list);
    ASSERT_EQ(list->rowCount(), 1);
    // On the approved list, F2 opens the finalisation. Its F2 opens the print dialog for the note
    // kind.
    QTest::keyClick(list, Qt::Key_F2);
    fin = window<TForm46>();
    ASSERT_TRUE(fin);
    QTest::keyClick(fin, Qt::Key_F2);
    QPointer<TForma91> dialog = window<TForma91>();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->kind(), delivery::kNoteKind);
    const auto screen = dialog->schemeList()->findItems(u"EKRAN"_s, Qt::MatchExactly);
    ASSERT_EQ(screen.size(), 1);
    dialog->schemeList()->setCurrentItem(screen.front());
    // With the "EKRAN" scheme chosen, the printout goes to the screen viewer hook, which records
    // the file read below.
    QTest::keyClick(dialog, Qt::Key_F2);
    ASSERT_TRUE(gone(dialog));
    ASSERT_EQ(shown.size(), 1);
    const QString printed = test_support::printedLines(shown.front()).join(u"\n"_s);
    EXPECT_TRUE(printed.contains(u"DOWÓD DOSTAWY NR: 1"_s)) << printed.toStdString();
    EXPECT_TRUE(printed.contains(u"Inf.: Dostawa przed 6:00"_s));
    EXPECT_TRUE(printed.contains(u"Chleb zwykły"_s));
    EXPECT_TRUE(printed.contains(u"Rogal"_s));
}

TEST_F(NoteFormsTest, TheFiltersNarrowTheList) {
    const qint64 a = saveNote(10001, {{u"20001"_s, 1, 0}}, 0);
    const qint64 b = saveNote(10002, {{u"20003"_s, 1, 0}}, 0);
    const qint64 c = saveNote(10003, {{u"20001"_s, 1, 0}, {u"20003"_s, 2, 0}}, 0);
    // Note c is given status P and route 7 so that the type and route filters each pick it alone.
    store::exec(u"UPDATE tarn.dok_dowod SET status = 'P', trasa = 7 WHERE numer = :n"_s, {{u":n"_s, c}});
    TForm13* list = openList("dd_zatwierdzanie");
    ASSERT_TRUE(list);
    const auto numbers = [&] { return column(list, "numer"); };
    const auto n = [](qint64 v) { return QString::number(v); };
    EXPECT_EQ(numbers(), (QStringList{n(c), n(b), n(a)}));  // newest first
    EXPECT_EQ(list->contractorFilterLabel()->text(), u"Kod kontrah.:"_s);

    // The contractor code is typed into the grid; "%" is an ordinary character.
    typeKeys(list->grid(), u"sk"_s);
    EXPECT_EQ(list->kkodFilter()->text(), u"sk"_s);
    EXPECT_EQ(numbers(), QStringList{n(a)});
    QTest::keyClick(list->grid(), Qt::Key_Backspace);
    QTest::keyClick(list->grid(), Qt::Key_Backspace);
    // "%" matches only the contractor whose code contains a percent sign, so it is not a wildcard.
    typeKeys(list->grid(), u"%"_s);
    EXPECT_EQ(numbers(), QStringList{n(b)});
    QTest::keyClick(list->grid(), Qt::Key_Backspace);
    // Deleting the last character clears the filter and shows all three notes.
    EXPECT_EQ(numbers().size(), 3);

    struct Case {
        const char* name;
        std::function<void()> set;
        QStringList expected;
    };
    const std::vector<Case> cases{
        {"numer", [&] { list->numerFilter()->setText(n(b)); }, {n(b)}},
        {"trasa", [&] { list->trasaFilter()->setText(u"7"_s); }, {n(c)}},
        {"kod wyrobu", [&] { list->productFilter()->setText(u"ro"_s); }, {n(c), n(b)}},
        {"typ Paragon", [&] { list->typeFilter()->setCurrentIndex(2); }, {n(c)}},
        {"faktura TAK", [&] { list->invoicedFilter()->setCurrentIndex(1); }, {}},
        {"data od jutra",
         [&] {
             list->dateBox()->setChecked(true);
             list->dateFrom()->setDate(kDzien.addDays(1));
             EXPECT_EQ(list->dateTo()->date(), kDzien.addDays(1));  // the first date is copied to the second
             list->applyDatesButton()->click();
         },
         {}},
    };
    for (const Case& k : cases) {
        k.set();
        EXPECT_EQ(numbers(), k.expected) << k.name;
        list->clearFiltersButton()->click();
        // The clear button leaves the type filter as it is, so it is reset by hand before the next
        // case.
        list->typeFilter()->setCurrentIndex(0);
        EXPECT_EQ(numbers().size(), 3) << k.name;
    }
    // "Wyłącz filtrowanie" keeps "Typ:".
    list->typeFilter()->setCurrentIndex(1);
    list->numerFilter()->setText(n(c));
    EXPECT_TRUE(numbers().isEmpty());
    list->clearFiltersButton()->click();
    EXPECT_EQ(numbers(), (QStringList{n(b), n(a)}));
    EXPECT_TRUE(list->numerFilter()->text().isEmpty());
}

TEST_F(NoteFormsTest, ANoteOnAnInvoiceIsNeitherChangedNorDeleted) {
    const qint64 free = saveNote(10001, {{u"20003"_s, 1, 0}});
    const qint64 invoiced = saveNote(10002, {{u"20003"_s, 1, 0}});
    // The invoiced note is approved, issued and given an invoice number. The free one is only
    // approved.
    store::exec(u"UPDATE tarn.dok_dowod SET zatwierdz = 1, wystawiony = 1, nr_fa = '5/2026' WHERE numer = :n"_s,
                {{u":n"_s, invoiced}});
    store::exec(u"UPDATE tarn.dok_dowod SET zatwierdz = 1 WHERE numer = :n"_s, {{u":n"_s, free}});
    TForm13* list = openList("dd_zatwierdzone");
    ASSERT_TRUE(list);
    EXPECT_FALSE(list->invoiceButton()->isEnabled());
    for (const char* later : {"Drukuj listę", "Drukuj załadunek", "Drukuj wydawkę", "Rozlicz trasę", "Eksport Excel"})
        EXPECT_FALSE(list->laterButton(QString::fromUtf8(later))->isEnabled()) << later;
    EXPECT_FALSE(list->repairButton()->isVisible());  // the built-in administrator only

    ASSERT_TRUE(list->locate(u"numer"_s, invoiced));
    // F9 and F5 on the invoiced note are refused with their own messages. F5 opens no child form.
    QTest::keyClick(list, Qt::Key_F9);
    EXPECT_EQ(boxes, QStringList{u"UWAGA !!!|"_s + QString::fromUtf8(delivery::kMsgNaDokumencieUsun)});
    QTest::keyClick(list, Qt::Key_F5);
    EXPECT_EQ(boxes.value(1), u"UWAGA !!!|"_s + QString::fromUtf8(delivery::kMsgNaDokumencieEdytuj));
    EXPECT_FALSE(list->openChild());
    // The specyfikacja refuses to change its lines.
    QTest::keyClick(list, Qt::Key_F10);
    QPointer<TForm42> lista = window<TForm42>();
    ASSERT_TRUE(lista);
    EXPECT_EQ(lista->headerLabel("nr_fa")->text(), u"5/2026"_s);
    QTest::keyClick(lista, Qt::Key_F4);
    EXPECT_EQ(boxes.value(2), u"UWAGA !!!|"_s + QString::fromUtf8(delivery::kMsgZafakturowany));
    QTest::keyClick(lista, Qt::Key_Escape);
    ASSERT_TRUE(gone(lista));
    EXPECT_EQ(count(u"tarn.dok_dowod"_s, u"numer = :n"_s, {{u":n"_s, invoiced}}), 1);

    // A note not on an invoice: F9 asks, Cancel keeps it, OK deletes it.
    QApplication::setActiveWindow(list);
    ASSERT_TRUE(list->locate(u"numer"_s, free));
    boxes.clear();
    // The delete confirmation is answered Cancel, so the note stays and both rows remain.
    answer = false;
    QTest::keyClick(list, Qt::Key_F9);
    EXPECT_EQ(boxes, QStringList{QString::fromUtf8(delivery::kTitleUsunDokument) + u"|"_s +
                                 QString::fromUtf8(delivery::kMsgUsunDokument)});
    EXPECT_EQ(list->rowCount(), 2);
    answer = true;
    // With OK the note is deleted together with its lines, and only the invoiced note is left on
    // the list.
    QTest::keyClick(list, Qt::Key_F9);
    EXPECT_EQ(column(list, "numer"), QStringList{QString::number(invoiced)});
    EXPECT_EQ(count(u"tarn.poz_dowod"_s, u"nr_dowodu = :n"_s, {{u":n"_s, free}}), 0);
    list->close();

    // With approved notes locked (`stany` "TAK") the approved list offers neither F5 nor F9.
    setKonfig("stany", u"TAK"_s);
    list = openList("dd_zatwierdzone");
    ASSERT_TRUE(list);
    EXPECT_FALSE(list->changeButton()->isVisible());
    EXPECT_FALSE(list->deleteButton()->isVisible());
}

TEST_F(NoteFormsTest, TheGenerationAsksBeforeASecondRunForTheSameDay) {
    // Course-1 orders on route 1 for two contractors, plus one whose contractor does not exist.
    addOrder(u"zamowienia"_s, 10001, u"20001"_s, {10, 0, 0, 0, 0, 0}, {1, 0, 0, 0, 0, 0});
    addOrder(u"zamowienia"_s, 10002, u"20003"_s, {4, 0, 0, 0, 0, 0}, {1, 0, 0, 0, 0, 0});
    addOrder(u"zamowienia"_s, 99999, u"20003"_s, {4, 0, 0, 0, 0, 0}, {1, 0, 0, 0, 0, 0});  // contractor gone
    ui::openLent(u"dd_z_zamowien"_s, main_);
    TForm78* form = window<TForm78>();
    ASSERT_TRUE(form);
    EXPECT_EQ(form->windowTitle(), QString::fromUtf8(delivery::kCaptionTworzenie));
    // The route box is disabled while routes are not in use. The accepted-only box starts checked.
    EXPECT_FALSE(form->routeBox()->isEnabled());  // routes are not in use
    EXPECT_TRUE(form->acceptedBox()->isChecked());

    // The contractor filter is checked without choosing a contractor. F6 is refused and nothing is
    // written.
    form->contractorBox()->setChecked(true);
    QTest::keyClick(form, Qt::Key_F6);
    EXPECT_EQ(boxes, QStringList{u"UWAGA !!!|"_s + QString::fromUtf8(delivery::kMsgWybierzKontrahenta)});
    EXPECT_EQ(count(u"tarn.dok_dowod"_s), 0);
    form->contractorBox()->setChecked(false);

    boxes.clear();
    // A first run makes two notes. It shows the success message, then a second box naming the
    // skipped 99999.
    QTest::keyClick(form, Qt::Key_F6);
    EXPECT_EQ(count(u"tarn.dok_dowod"_s), 2);
    ASSERT_EQ(boxes.size(), 2);
    EXPECT_EQ(boxes.at(0), u"Informacja|"_s + QString::fromUtf8(delivery::kMsgSukces));
    EXPECT_TRUE(boxes.at(1).contains(u"99999"_s));  // the skipped contractor is named

    // The second run asks; Cancel twice makes nothing.
    boxes.clear();
    // The first question offers to make only the missing notes and the second offers to make them
    // all again. Cancel to both leaves the form showing kMsgNieUtworzono.
    answers = {false, false};
    QTest::keyClick(form, Qt::Key_F6);
    ASSERT_EQ(boxes.size(), 2);
    EXPECT_TRUE(boxes.at(0).contains(u"Na dzień 02-03-2026 istnieją już dowody dostawy dla 2 kontrahentów / tras"_s))
        << boxes.at(0).toStdString();
    EXPECT_EQ(count(u"tarn.dok_dowod"_s), 2);
    EXPECT_EQ(form->statusLabel()->text(), QString::fromUtf8(delivery::kMsgNieUtworzono));

    // OK to the first question: only the contractors without notes get one.
    addOrder(u"zamowienia"_s, 10003, u"20003"_s, {3, 0, 0, 0, 0, 0}, {1, 0, 0, 0, 0, 0});
    boxes.clear();
    // OK to the first question makes a note only for the new contractor 10003 and reports the
    // others as skipped.
    answers = {true};
    QTest::keyClick(form, Qt::Key_F6);
    EXPECT_EQ(count(u"tarn.dok_dowod"_s), 3);
    EXPECT_EQ(count(u"tarn.dok_dowod"_s, u"nr_kontr = 10003"_s), 1);
    EXPECT_TRUE(boxes.join(u"\n"_s).contains(u"Pominięto kontrahentów / trasy"_s));

    // OK to the second: every note again.
    boxes.clear();
    // Cancel to the first and OK to the second makes all three notes again, so there are 3 + 3.
    answers = {false, true};
    QTest::keyClick(form, Qt::Key_F6);
    EXPECT_EQ(count(u"tarn.dok_dowod"_s), 6);
}

TEST_F(NoteFormsTest, ARawMaterialLineWithoutALotStopsTheApprovalAtTheLotAgreement) {
    // Stock of the raw material is booked into lot L1, so a lot can be chosen for its line.
    warehouse::postMovement({.typ = warehouse::typ::ZA, .indeks = u"30001"_s, .nrdok = u"1"_s, .partia = u"L1"_s,
                             .ilosc = 50, .data = QDate(2026, 1, 2)});
    // The list shows the newest note first: the note with the raw material comes second.
    const qint64 second = saveNote(10002, {{u"30001"_s, 5, 0}});
    const qint64 first = saveNote(10001, {{u"20001"_s, 3, 0}});
    TForm13* list = openList("dd_zatwierdzanie");
    ASSERT_TRUE(list);

    // One note: the message, then the lot agreement; nothing is approved.
    ASSERT_TRUE(list->locate(u"numer"_s, second));
    QTest::keyClick(list, Qt::Key_F6);
    TForma152* menu = window<TForma152>();
    ASSERT_TRUE(menu);
    QTest::keyClick(menu, Qt::Key_F6);
    QPointer<TForm52> approval = window<TForm52>();
    ASSERT_TRUE(approval);
    // Approval stops at the raw-material line without a lot: it shows kMsgPozycjaSurowca and opens
    // the lot agreement, leaving the note unapproved.
    QTest::keyClick(approval, Qt::Key_F6);
    EXPECT_EQ(boxes.value(0), u"UWAGA !!!|"_s + QString::fromUtf8(delivery::kMsgPozycjaSurowca));
    QPointer<warehouse::TForma122> lot = window<warehouse::TForma122>();
    ASSERT_TRUE(lot);
    EXPECT_TRUE(approval->isVisible());  // approved again once the lot is chosen
    EXPECT_FALSE(delivery::loadHeader(second)->zatwierdz);
    lot->close();
    approval->close();
    ASSERT_TRUE(gone(approval));

    // All listed notes: the approvals before the stop stay, the count is reported.
    boxes.clear();
    // The approval of all notes runs newest first. It approves the bread note, stops at the raw
    // material and reports the count with the reason in one box.
    approveAllOf(list);
    ASSERT_TRUE(window<warehouse::TForma122>());
    EXPECT_TRUE(delivery::loadHeader(first)->zatwierdz);
    EXPECT_FALSE(delivery::loadHeader(second)->zatwierdz);
    ASSERT_FALSE(boxes.isEmpty());
    EXPECT_TRUE(boxes.front().contains(u"Zatwierdzono dowodów dostawy: 1"_s)) << boxes.front().toStdString();
    EXPECT_TRUE(boxes.front().contains(QString::fromUtf8(delivery::kMsgPozycjaSurowca)));
    // Only the note that stopped the approval stays on the to-approve list.
    EXPECT_EQ(column(list, "numer"), QStringList{QString::number(second)});
}

TEST_F(NoteFormsTest, ZrobDDMakesANoteFromTheStandingOrderAndMarksTheOrder) {
    setKonfig("trasy", 1);
    addRoute(4);
    // Both rows have an empty accept value, so the test can check that saving the note marks them.
    addOrder(u"zamowienia"_s, 10001, u"20001"_s, {10, 0, 0, 0, 0, 0}, {4, 0, 0, 0, 0, 0}, QString());
    addOrder(u"zamowienia"_s, 10001, u"20003"_s, {6, 0, 0, 0, 0, 0}, {4, 0, 0, 0, 0, 0}, QString());
    ui::openLent(u"zamowienia_tyg"_s, main_);
    TForm80* screen = window<TForm80>();
    ASSERT_TRUE(screen);
    QTest::keyClick(screen, Qt::Key_F5);
    TForm34* order = window<TForm34>();
    ASSERT_TRUE(order);
    ASSERT_TRUE(order->documentButton()->isEnabled());
    // The order form's document button opens a new note already filled with the contractor, route
    // 4 and both ordered lines.
    order->documentButton()->click();

    QPointer<TForm11> note = window<TForm11>();
    ASSERT_TRUE(note);
    EXPECT_EQ(note->contractorField("numer")->text(), u"10001"_s);
    EXPECT_EQ(note->trasaField()->text(), u"4"_s);
    ASSERT_EQ(note->lineCount(), 2);
    QTest::keyClick(note, Qt::Key_F6);
    ASSERT_TRUE(gone(note));
    ASSERT_TRUE(window<TForm46>());
    EXPECT_EQ(count(u"tarn.dok_dowod"_s, u"nr_kontr = 10001 AND trasa = 4"_s), 1);
    // Saving marks both order rows with dd 'FA' and accept 'T'.
    EXPECT_EQ(count(u"tarn.zamowienia"_s, u"nr_kontrah = 10001 AND dd = 'FA' AND akc = 'T'"_s), 2);
    EXPECT_EQ(screen->current(u"akc"_s).toString(), u"T"_s);  // the order screen was read again
}

TEST_F(NoteFormsTest, ThePackagingRegisterKeepsOnlyTheBalance) {
    TForma133* reg = TForma133::open(main_, 10001);
    ASSERT_TRUE(window<TForma133>());
    EXPECT_EQ(reg->contractorField("nazwa1")->text(), u"Sklep Pod Lipą"_s);
    // F4 opens the product chooser, and picking packaging 40001 opens the entry form.
    QTest::keyClick(reg, Qt::Key_F4);
    pick(window<TForm5>(), "indeks", u"40001"_s);
    QPointer<TForma134> entry = window<TForma134>();
    ASSERT_TRUE(entry);
    QTest::keyClicks(entry->wydanoField(), u"5"_s);
    // bz follows the typed quantity at once: the previous balance 0 plus 5 issued.
    EXPECT_EQ(entry->bzField()->text(), u"5"_s);
    QTest::keyClick(entry, Qt::Key_F6);
    ASSERT_TRUE(gone(entry));
    EXPECT_EQ(column(reg, "bz"), QStringList{u"5"_s});

    // The same kind again is refused in the chooser.
    QApplication::setActiveWindow(reg);
    QTest::keyClick(reg, Qt::Key_F4);
    TForm5* products = window<TForm5>();
    ASSERT_TRUE(products && products->locate(u"indeks"_s, u"40001"_s));
    // Packaging already in the register is refused in the chooser itself.
    QTest::keyClick(products->grid(), Qt::Key_Return);
    EXPECT_EQ(boxes.value(0), u"UWAGA !!!|"_s + QString::fromUtf8(delivery::kMsgOpakowanieJuzJest));
    products->close();
    ASSERT_TRUE(gone(QPointer<TForm5>(products)));

    // 5 + 3 - 10 falls below zero: refused, the cursor back in "Wydano:"; 5 + 3 - 8 is saved.
    QApplication::setActiveWindow(reg);
    QTest::keyClick(reg, Qt::Key_F5);
    entry = window<TForma134>();
    ASSERT_TRUE(entry);
    // On F5, bo shows the current balance of 5.
    EXPECT_EQ(entry->boField()->text(), u"5"_s);
    QTest::keyClicks(entry->wydanoField(), u"3"_s);
    entry->zwroconoField()->setFocus();
    QTest::keyClicks(entry->zwroconoField(), u"10"_s);
    EXPECT_EQ(entry->bzField()->text(), u"-2"_s);
    // A balance below zero is refused, and the cursor goes back to "Wydano:". With 8 returned, 5 +
    // 3 − 8 = 0 is saved.
    QTest::keyClick(entry, Qt::Key_F6);
    EXPECT_EQ(boxes.value(1), u"UWAGA !!!|"_s + QString::fromUtf8(delivery::kMsgBilansPonizejZera));
    EXPECT_TRUE(entry->wydanoField()->hasFocus());
    entry->zwroconoField()->setText(u"8"_s);
    QTest::keyClick(entry, Qt::Key_F6);
    ASSERT_TRUE(gone(entry));
    EXPECT_EQ(column(reg, "bz"), QStringList{u"0"_s});
}

TEST_F(NoteFormsTest, TheMainWindowCommandsOpenTheirForms) {
    struct Case {
        const char* command;
        const char* form;
        QString title;
    };
    const std::vector<Case> cases{
        {"dd_zatwierdzanie", "TForm13", QString::fromUtf8(delivery::kCaptionDoZatwierdzenia)},
        {"dd_zatwierdzone", "TForm13", QString::fromUtf8(delivery::kCaptionZatwierdzone)},
        {"dd_kopiowanie", "TForm51", u"Kopiowanie dowodów"_s},
        {"dd_z_zamowien", "TForm78", QString::fromUtf8(delivery::kCaptionTworzenie)},
    };
    for (const Case& c : cases) {
        // Each command is registered as lent. openLent creates the form as a direct child of
        // main_, with the class name as its object name, so findChild finds it.
        ASSERT_TRUE(ui::isLent(QString::fromLatin1(c.command))) << c.command;
        ui::openLent(QString::fromLatin1(c.command), main_);
        QWidget* w = main_->findChild<QWidget*>(QString::fromLatin1(c.form), Qt::FindDirectChildrenOnly);
        ASSERT_TRUE(w) << c.command;
        EXPECT_EQ(w->windowTitle(), c.title) << c.command;
        // Each form is deleted before the next command opens its own.
        delete w;
    }
    // "Opakowania wg kontrahenta": the contractor chooser, then the register of the chosen one.
    ui::openLent(u"opakowania"_s, main_);
    // Choosing contractor 10003 opens the packaging register for that contractor.
    pick(window<TForm2>(), "numer", 10003);
    TForma133* reg = window<TForma133>();
    ASSERT_TRUE(reg);
    EXPECT_EQ(reg->kontrahent(), 10003);
}

TEST_F(NoteFormsTest, TheMainWindowsF1F2AndCtrlDOpenTheNoteForms) {
    // The main window's menu actions and keys are checked on a real TForm1.
    TForm1 w;
    w.show();
    QApplication::setActiveWindow(&w);
    (void)QTest::qWaitForWindowExposed(&w);
    EXPECT_TRUE(w.action(u"&Dokumenty|Dzienny dowód dostawy|Kopiowanie dokumentów"_s)->isEnabled());
    EXPECT_TRUE(w.action(u"&Dokumenty|Dzienny dowód dostawy|Tworzenie dowodów na podstawie zamówień"_s)->isEnabled());
    EXPECT_TRUE(w.action(u"&Dokumenty|Opakowania wg kontrahenta"_s)->isEnabled());
    const std::pair<Qt::Key, delivery::ListMode> keys[] = {{Qt::Key_F1, delivery::ListMode::ToApprove},
                                                           {Qt::Key_F2, delivery::ListMode::Approved}};
    // F1 opens the to-approve list and F2 the approved list. Each is closed before the next key so
    // that window<> finds the new one.
    for (const auto& [key, mode] : keys) {
        QTest::keyClick(&w, key);
        QPointer<TForm13> list = window<TForm13>();
        ASSERT_TRUE(list);
        EXPECT_EQ(list->mode(), mode);
        list->close();
        ASSERT_TRUE(gone(list));
        QApplication::setActiveWindow(&w);
    }
    QTest::keyClick(&w, Qt::Key_D, Qt::ControlModifier);
    QPointer<TForm11> note = window<TForm11>();
    ASSERT_TRUE(note);
    // Leaving the contractor chooser without a choice leaves the new note too.
    QPointer<TForm2> chooser = window<TForm2>();
    ASSERT_TRUE(chooser);
    // Esc in the contractor chooser closes the new note as well, and nothing is stored.
    QTest::keyClick(chooser, Qt::Key_Escape);
    ASSERT_TRUE(gone(note));
    EXPECT_EQ(count(u"tarn.dok_dowod"_s), 0);
}

TEST_F(NoteFormsTest, TheSpecyfikacjaChangesASavedNoteAndRewritesItsTotalsOnClosing) {
    const qint64 n = saveNote(10001, {{u"20003"_s, 10, 0}});
    TForm13* list = openList("dd_zatwierdzanie");
    ASSERT_TRUE(list);
    // Enter on the list grid opens the specyfikacja of the current note. Its total is 11.00 + 2.42
    // = 13.42.
    QTest::keyClick(list->grid(), Qt::Key_Return);  // Enter opens the specyfikacja
    QPointer<TForm42> lista = window<TForm42>();
    ASSERT_TRUE(lista);
    EXPECT_EQ(lista->windowTitle(), u"Specyfikacja dowodu dostawy"_s);
    EXPECT_EQ(lista->totalsPanel()->cell(2, ui::VatTotalsPanel::kBuckets), u"13.42"_s);  // 11.00 + 22 %

    // F5: 4 of the 10 came back.
    QTest::keyClick(lista, Qt::Key_F5);
    QPointer<TForm14> line = window<TForm14>();
    ASSERT_TRUE(line);
    EXPECT_EQ(line->field("nzw_wyrobu")->text(), u"Rogal"_s);
    // When editing a saved line, the refresh box starts unchecked and the price field is shown.
    EXPECT_FALSE(line->odswiezBox()->isChecked());
    EXPECT_TRUE(line->cenaField()->isVisible());
    // Returning 4 of the 10 leaves a suma of 6, so the net value is 6 × 1.10 = 6.60.
    line->zwrotField()->setText(u"4"_s);
    QTest::keyClick(line, Qt::Key_F6);
    ASSERT_TRUE(gone(line));
    EXPECT_EQ(column(lista, "suma"), QStringList{u"6"_s});
    EXPECT_EQ(lista->totalsPanel()->cell(0, ui::VatTotalsPanel::kBuckets), u"6.60"_s);

    // F4: "&Lista" picks a product; one already on the note is refused.
    QApplication::setActiveWindow(lista);
    QTest::keyClick(lista, Qt::Key_F4);
    line = window<TForm14>();
    ASSERT_TRUE(line);
    // When adding a line, the refresh box starts checked and the price field is hidden, so the
    // contractor price is taken.
    EXPECT_TRUE(line->odswiezBox()->isChecked());
    EXPECT_FALSE(line->cenaField()->isVisible());
    line->listButton()->click();
    TForm5* products = window<TForm5>();
    ASSERT_TRUE(products && products->locate(u"indeks"_s, u"20003"_s));
    QTest::keyClick(products->grid(), Qt::Key_Return);
    EXPECT_EQ(boxes.value(0), u"UWAGA !!!|"_s + QString::fromUtf8(delivery::kMsgPozycjaJuzJest));
    pick(products, "indeks", u"20001"_s);
    line->iloscField()->setText(u"2"_s);
    QTest::keyClick(line, Qt::Key_F6);
    ASSERT_TRUE(gone(line));
    EXPECT_EQ(lista->rowCount(), 2);

    // Closing writes the note's totals: 6 × 1.10 at 22 % and 2 × 2.00 at 5 %.
    QApplication::setActiveWindow(lista);
    // Closing the specyfikacja rewrites the header totals: 6.60 × 0.22 = 1.452 → 1.45 and 2 × 2.00
    // × 0.05 = 0.20. The list then shows the new value once it is read again.
    QTest::keyClick(lista, Qt::Key_Escape);
    ASSERT_TRUE(gone(lista));
    EXPECT_NEAR(delivery::loadHeader(n)->totals.wartosc, 6.60 + 1.45 + 4.00 + 0.20, 1e-9);
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->current(u"wartosc"_s).toDouble() > 12; }, 2000));
}

TEST_F(NoteFormsTest, TheHeaderChangeWritesTheHeaderButApprovesOnlyThroughTheApproval) {
    const qint64 n = saveNote(10001, {{u"20003"_s, 1, 0}});
    TForm13* list = openList("dd_zatwierdzanie");
    ASSERT_TRUE(list);
    QTest::keyClick(list, Qt::Key_F5);
    QPointer<TForm68> hdr = window<TForm68>();
    ASSERT_TRUE(hdr);
    EXPECT_EQ(hdr->windowTitle(), u"Zmiana DD"_s);
    EXPECT_EQ(hdr->dataField()->date(), kDzien);
    // Approval cannot be set from the header editor. The form shows kMsgZatwierdzPrzezMenu and
    // stays open.
    hdr->zatwierdzBox()->setChecked(true);
    QTest::keyClick(hdr, Qt::Key_F6);
    EXPECT_EQ(boxes.value(0), u"UWAGA !!!|"_s + QString::fromUtf8(delivery::kMsgZatwierdzPrzezMenu));
    ASSERT_TRUE(hdr->isVisible());
    hdr->zatwierdzBox()->setChecked(false);
    // Type index 1 stores status "P".
    hdr->typField()->setCurrentIndex(1);
    hdr->trasaField()->setText(u"3"_s);
    // Before approval "Wpłacono:" is the approval's to set: closed, saying why and where a
    // collected payment is entered.
    EXPECT_TRUE(hdr->wplaconoField()->isReadOnly());
    const QLabel* why = hdr->findChild<QLabel*>(u"wplaconoInfo"_s);
    ASSERT_TRUE(why && why->isVisible());
    EXPECT_TRUE(why->text().contains(u"Rejestr dokumentów nierozliczonych"_s));
    QTest::keyClick(hdr, Qt::Key_F6);
    ASSERT_TRUE(gone(hdr));
    const delivery::NoteHeader h = *delivery::loadHeader(n);
    EXPECT_EQ(h.status, u"P"_s);
    EXPECT_EQ(h.trasa, 3);
    EXPECT_DOUBLE_EQ(h.wplacono, 0);
    EXPECT_FALSE(h.zatwierdz);
    EXPECT_EQ(list->current(u"status"_s).toString(), u"P"_s);
}

// F5 on a line of the note being typed starts "Ilość wydana" at the line's quantity: changing only
// the return keeps the 25 delivered (it used to store 0 and a negative note).
TEST_F(NoteFormsTest, ChangingOnlyTheReturnOfALineKeepsItsDeliveredQuantity) {
    // Built without a from-order argument and filled through its entry model, so no contractor
    // chooser opens.
    auto* note = new TForm11(main_);
    note->show();
    note->entry().setContractor(*delivery::contractorForNote(10001));
    note->entry().addLine(*delivery::productForNote(u"20003"_s), {25, 0, false});
    QPointer<TForm12> line = new TForm12(note, note->entry(), 0);
    line->show();
    QApplication::setActiveWindow(line);
    // The edit form starts with the line's delivered 25 in both the label and the quantity field.
    EXPECT_EQ(line->dotychczasLabel()->text(), u"25"_s);
    EXPECT_EQ(line->iloscField()->text(), u"25"_s);
    line->zwrotField()->setText(u"3"_s);
    QTest::keyClick(line, Qt::Key_F6);
    ASSERT_TRUE(gone(line));
    const delivery::NoteLine& l = note->entry().note().lines.at(0);
    EXPECT_DOUBLE_EQ(l.ilosc, 25);
    EXPECT_DOUBLE_EQ(l.zwrot, 3);
    // Only the return changed: 25 − 3 = 22.
    EXPECT_DOUBLE_EQ(l.suma, 22);
    note->close();
}

// The grid of a note being typed shows the price a line is billed at, with the price as set
// beside it when the two differ: a special price of 3.8275 is set as 3.828 and billed (and shown)
// as 3.83; a price of 1.005 typed by F8 is billed at 1.01 (Zaokraglij nudges the binary value
// just below the half), which plain two-decimal formatting would show as 1.00.
TEST_F(NoteFormsTest, TheNoteGridShowsTheBilledUnitPrice) {
    addSpecialPrice(10001, u"20003"_s, 3.8275);
    auto* note = new TForm11(main_);
    note->show();
    note->entry().setContractor(*delivery::contractorForNote(10001));
    note->entry().addLine(*delivery::productForNote(u"20003"_s), {26, 0, true});
    // addLine returns the new line's index, which changePrice then uses.
    const size_t second = note->entry().addLine(*delivery::productForNote(u"20001"_s), {3, 0, false});
    note->entry().changePrice(second, 1.005);
    note->linesChanged();
    const QAbstractItemModel* m = note->linesGrid()->model();
    // Finds a column by its header caption and returns "?" when no column has that caption.
    const auto cell = [m](int row, const QString& caption) {
        for (int c = 0; c < m->columnCount(); ++c)
            if (m->headerData(c, Qt::Horizontal).toString() == caption) return m->data(m->index(row, c)).toString();
        return u"?"_s;
    };
    // Lines by product code: CHL (20001) before ROG (20003).
    EXPECT_EQ(cell(1, u"CENA NETTO"_s), u"3.83"_s);
    EXPECT_EQ(cell(1, u"CENA PRZED ZAOKR."_s), u"3.828"_s);
    EXPECT_EQ(cell(1, u"WRT. NET."_s), u"99.58"_s);  // 26 × 3.83
    EXPECT_EQ(cell(0, u"CENA NETTO"_s), u"1.01"_s);
    EXPECT_EQ(cell(0, u"CENA PRZED ZAOKR."_s), u"1.005"_s);
    EXPECT_EQ(cell(0, u"WRT. NET."_s), u"3.03"_s);
    note->close();
}

TEST_F(NoteFormsTest, CopyingADayReportsWhenNothingMatchesAndCopiesOtherwise) {
    // The source date starts a week before kDzien. The route field is disabled because routes are
    // not in use.
    ui::openLent(u"dd_kopiowanie"_s, main_);
    TForm51* form = window<TForm51>();
    ASSERT_TRUE(form);
    EXPECT_EQ(form->sourceDate()->date(), kDzien.addDays(-7));
    EXPECT_FALSE(form->trasaField()->isEnabled());  // routes are not in use
    // There are no notes on the source day, so the copy reports kMsgNieStwierdzono and leaves the
    // status field empty.
    form->copyButton()->click();
    EXPECT_EQ(boxes, QStringList{u"UWAGA !!!|"_s + QString::fromUtf8(delivery::kMsgNieStwierdzono)});
    EXPECT_TRUE(form->statusField()->text().isEmpty());

    saveNote(10001, {{u"20003"_s, 2, 0}});
    saveNote(10002, {{u"20003"_s, 3, 0}});
    // Both notes are moved to the source day so that the copy has something to find.
    store::exec(u"UPDATE tarn.dok_dowod SET data = :d"_s, {{u":d"_s, kDzien.addDays(-7).toString(Qt::ISODate)}});
    // With the contractor set to 10002, only that contractor's note is copied onto kDzien.
    form->setContractor(10002);
    EXPECT_EQ(form->contractorField("nazwa1")->text(), u"Kiosk Ab procent"_s);
    form->copyButton()->click();
    EXPECT_EQ(form->statusField()->text(), u"Wykonano !!!"_s);
    EXPECT_EQ(count(u"tarn.dok_dowod"_s, u"data = :d"_s, {{u":d"_s, kDzien.toString(Qt::ISODate)}}), 1);
    EXPECT_EQ(count(u"tarn.dok_dowod"_s, u"data = :d AND nr_kontr = 10002"_s, {{u":d"_s, kDzien.toString(Qt::ISODate)}}), 1);
}

}  // namespace
