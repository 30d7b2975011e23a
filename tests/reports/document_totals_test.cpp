// The document totals: the list filled by typed numbers and by route, sumuj.txt line by line on an
// invoice corrected from 10 loaves to 8, delivery notes and a route day, the messages and the keys.
#include "reports/reports_fixture.h"

#include "base/config.h"
#include "print/forms/print_dialog.h"
#include "print/printing.h"
#include "reports/document_totals.h"
#include "reports/forms/commands.h"
#include "reports/forms/document_totals_form.h"
#include "store/connection.h"
#include "store/errors.h"
#include "support/printout.h"
#include "support/rows.h"
#include "support/widgets.h"
#include "ui/lent_forms.h"

#include <QApplication>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace reports;
using test_support::insertRow;

namespace reports_test {
namespace {

// Fixture with one invoice and its correction, four goods, two drivers, three plan rows and four
// notes. It ends by clearing the document list, so each test starts with nothing listed.
class DocumentTotalsTest : public ReportsTest {
protected:
    void SetUp() override {
        ReportsTest::SetUp();
        store::exec(u"DELETE FROM tarn.konfigprn"_s);
        base::insertDefaultPrinterSchemes();
        addAccountsAndContractors();
        addInvoice();     // 12/2026: bread 10, rolls 100, crates 2
        addCorrection();  // 1/K/2026: bread 10 -> 8
        for (const auto& [indeks, nazwa, rodzaj] : {std::tuple{u"00001"_s, u"Chleb wiejski"_s, u"G"_s},
                                                    std::tuple{u"00002"_s, u"Bułka kajzerka"_s, u"G"_s},
                                                    std::tuple{u"00050"_s, u"Skrzynka"_s, u"O"_s},
                                                    std::tuple{u"00100"_s, u"Mąka żytnia 720"_s, u"S"_s}})
            insertRow(u"towary"_s, {{u"indeks"_s, indeks}, {u"nazwa"_s, nazwa}, {u"rodzaj"_s, rodzaj}});
        insertRow(u"kierowcy"_s, {{u"id"_s, 1}, {u"imie"_s, u"Jan"_s}, {u"nazwisko"_s, u"Kowalski"_s}, {u"pojazd"_s, u"Iveco Daily"_s}});
        insertRow(u"kierowcy"_s, {{u"id"_s, 2}, {u"imie"_s, u"Ewa"_s}, {u"nazwisko"_s, u"Nowak"_s}, {u"pojazd"_s, u"Fiat"_s}});
        // Route 4 goes in before route 3 on the same day, so the day's first route that the tests
        // expect (PÓŁNOC) does not come from insertion order.
        route(4, u"2026-03-10"_s, u"POŁUDNIE"_s, 6, 2);
        route(3, u"2026-03-10"_s, u"PÓŁNOC"_s, 5, 1);
        route(3, u"2026-03-11"_s, u"PÓŁNOC"_s, 5, 1);
        // Route 3 of the 10th: notes 21 and 22 (a raw material on 22 prints without a name).
        note(21, u"2026-03-10"_s, 3, {{u"00001"_s, u"Chleb wiejski"_s, 30, 2}, {u"00002"_s, u"Bułka kajzerka"_s, 50, 0}});
        note(22, u"2026-03-10"_s, 3, {{u"00002"_s, u"Bułka"_s, 20, 0}, {u"00100"_s, u"Mąka"_s, 5, 0}});
        // Note 23 (route 4) shows only when every note of the 10th is listed. Note 24 is dated the
        // 11th, so it never appears in a list of the 10th.
        note(23, u"2026-03-10"_s, 4, {{u"00001"_s, u"Chleb wiejski"_s, 7, 0}});
        note(24, u"2026-03-11"_s, 3, {{u"00001"_s, u"Chleb wiejski"_s, 99, 0}});
        clearDocumentList();
    }
    static void route(int numer, const QString& data, const QString& nazwa, double godzina, int kierowca) {
        insertRow(u"trasy"_s, {{u"numer"_s, numer}, {u"data"_s, data}, {u"nazwa"_s, nazwa}, {u"godzina"_s, godzina},
                               {u"kierowca"_s, kierowca}});
    }
    struct NoteLine {
        QString indeks, nazwa;
        double ilosc, zwrot;
    };
    // Every note goes to contractor 5. Each line stores suma = ilosc - zwrot, for example 30 - 2 =
    // 28 for bread on note 21.
    static void note(qint64 numer, const QString& data, int trasa, const std::vector<NoteLine>& lines) {
        insertRow(u"dok_dowod"_s, {{u"numer"_s, numer}, {u"data"_s, data}, {u"nr_kontr"_s, 5}, {u"trasa"_s, trasa}});
        for (const NoteLine& l : lines)
            insertRow(u"poz_dowod"_s, {{u"nr_dowodu"_s, numer}, {u"nr_wyrobu"_s, l.indeks}, {u"nzw_wyrobu"_s, l.nazwa},
                                       {u"ilosc"_s, l.ilosc}, {u"zwrot"_s, l.zwrot}, {u"suma"_s, l.ilosc - l.zwrot}});
    }
    // Prints the totals for kDzien through the last screen scheme and reads the lines back.
    // Passing nullopt prints without a route heading.
    static QStringList printed(const std::optional<RouteHeading>& heading) {
        print::Scheme screen;
        for (const print::Scheme& s : print::readSchemes())
            if (s.isScreen()) screen = s;
        const QString path = print::pathOfKind(kDocumentTotalsKind);
        documentTotalsProducer(kDzien, heading)({screen, kDocumentTotalsKind, 1, 1, path});
        return test_support::printedLines(path);
    }
    // Renders the stored list as "kind number", for example "D.Dost. 21", in the order
    // listedDocuments returns.
    static QStringList listed() {
        QStringList out;
        for (const ListedDocument& d : listedDocuments()) out << d.rodzaj + u" "_s + QString::number(d.numer);
        return out;
    }
};

TEST_F(DocumentTotalsTest, ANoteAndACorrectedInvoicePrintLineByLine) {
    EXPECT_EQ(print::fileOfKind(kDocumentTotalsKind), u"sumuj.txt"_s);
    // The spaces around " 12 " do not stop the number from finding invoice 12.
    addDocument(u"D"_s, u"21"_s, 2026);
    addDocument(u"F"_s, u" 12 "_s, 2026);
    EXPECT_EQ(listed(), (QStringList{u"D.Dost. 21"_s, u"Fa VAT 12"_s}));
    // Bread: 28 billed on the note (30 less 2 returned) and the invoice's 10 corrected to 8.
    test_support::compareLines(printed(std::nullopt), test_support::expectedLines(u"reports/sumuj.txt"_s));
}

TEST_F(DocumentTotalsTest, ARouteDayListsItsNotesAndPrintsTheRouteAndDriver) {
    // Route 3 on kDzien lists notes 21 and 22. Note 23 belongs to route 4 and note 24 to another
    // day.
    const RouteHeading h = listRouteNotes(3, kDzien);
    EXPECT_EQ(listed(), (QStringList{u"D.Dost. 21"_s, u"D.Dost. 22"_s}));
    test_support::compareLines(printed(h), test_support::expectedLines(u"reports/sumuj_trasa.txt"_s));

    // Without a route number: the day's first route must exist, and every note of the day is listed.
    const RouteHeading first = listRouteNotes(0, kDzien);
    EXPECT_TRUE(first.route.startsWith(u"PÓŁNOC"_s)) << first.route.toStdString();
    // With route 0, the list takes every note of the day, including route 4's note 23.
    EXPECT_EQ(listed(), (QStringList{u"D.Dost. 21"_s, u"D.Dost. 22"_s, u"D.Dost. 23"_s}));

    // No such route that day (or no route at all): refused, the list kept.
    for (const auto& [trasa, day] : {std::pair{9, kDzien}, std::pair{0, QDate(2026, 3, 12)}}) {
        // Route 9 does not exist on the 10th, and 12 March has no route at all. Both throw a
        // Refusal naming the trasa field.
        try {
            listRouteNotes(trasa, day);
            ADD_FAILURE() << trasa;
        } catch (const store::Refusal& e) {
            EXPECT_EQ(e.message(), kMsgBrakDanychFiltrow);
            EXPECT_EQ(e.field, u"trasa"_s);
        }
        // The three notes from the route-0 call stay listed after each refusal.
        EXPECT_EQ(listed().size(), 3);
    }
}

TEST_F(DocumentTotalsTest, TypedDocumentsAreFoundOrRefused) {
    struct Case {
        QString kind, number;
        int year;
        QString listedAs;  // empty: refused
        QString refusal;
    };
    const Case cases[] = {
        {u"D"_s, u"22"_s, 2026, u"D.Dost. 22"_s, {}},
        {u"F"_s, u"12"_s, 2026, u"Fa VAT 12"_s, {}},
        {u"F"_s, u"12"_s, 2025, {}, kMsgBrakDokumentu},   // 12/2025 is not in this year's register
        {u"F"_s, u"1/K"_s, 2026, {}, kMsgBrakDokumentu},  // a correction is not an invoice here
        {u"D"_s, u"999"_s, 2026, {}, kMsgBrakDokumentu},
        {u"D"_s, u"2x"_s, 2026, {}, kMsgBrakDokumentu},
        {u"D"_s, u"21' OR '1'='1"_s, 2026, {}, kMsgBrakDokumentu},
        {u"X"_s, u"21"_s, 2026, {}, kMsgTylkoFLubD},
    };
    // The list is cleared before each case, so a refused case must leave it empty.
    for (const Case& c : cases) {
        clearDocumentList();
        try {
            const ListedDocument d = addDocument(c.kind, c.number, c.year);
            EXPECT_EQ(d.rodzaj + u" "_s + QString::number(d.numer), c.listedAs) << c.number.toStdString();
        } catch (const store::Refusal& e) {
            EXPECT_EQ(e.message(), c.refusal) << c.number.toStdString();
            EXPECT_TRUE(listed().isEmpty());
        }
    }
    // An empty kind is accepted, and so are spaces around a single F or D.
    for (const QString& k : {u""_s, u"F"_s, u"D"_s, u" D "_s}) EXPECT_TRUE(validDocumentKind(k));
    for (const QString& k : {u"X"_s, u"FD"_s, u"0"_s}) EXPECT_FALSE(validDocumentKind(k));
    // The list lives in this program's scratch database, not in the shared company database.
    addDocument(u"D"_s, u"21"_s, 2026);
    // The list is stored in tarntmp.dokumenty, and tarn.dokumenty stays empty.
    EXPECT_EQ(store::scalar(u"SELECT COUNT(*) FROM tarntmp.dokumenty"_s).toInt(), 1);
    EXPECT_EQ(store::scalar(u"SELECT COUNT(*) FROM tarn.dokumenty"_s).toInt(), 0);
}

// Registers the commands so that "sumowanie" can be opened as a lent form. TearDown closes visible
// windows and withdraws forms before the base teardown runs.
class DocumentTotalsFormTest : public DocumentTotalsTest {
protected:
    void SetUp() override {
        DocumentTotalsTest::SetUp();
        reports::registerCommands();
    }
    void TearDown() override {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible()) w->close();
        ui::withdrawAllForms();
        DocumentTotalsTest::TearDown();
    }
    // Returns the first visible TForma91 among the top-level widgets, or nullptr. The test uses it
    // to tell whether F2 opened a print dialog.
    static TForma91* printDialog() {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* t = qobject_cast<TForma91*>(w); t && t->isVisible()) return t;
        return nullptr;
    }
    // Joins each row's first two cells with a space. Every row must have items in both columns.
    static QStringList rows(QTableWidget* t) {
        QStringList out;
        for (int r = 0; r < t->rowCount(); ++r) out << t->item(r, 0)->text() + u" "_s + t->item(r, 1)->text();
        return out;
    }
};

TEST_F(DocumentTotalsFormTest, TheKeysFillTheListAndPrintByRoute) {
    ASSERT_TRUE(ui::isLent(u"sumowanie"_s));
    // Collects every message box shown. The counts checked below are cumulative over the whole
    // test.
    test_support::MessageBoxes boxes;
    QWidget main;
    ui::openLent(u"sumowanie"_s, &main);
    TForm45* f = nullptr;
    // If several TForm45 windows are open, the last one found is used.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* t = qobject_cast<TForm45*>(w)) f = t;
    ASSERT_NE(f, nullptr);
    test_support::activate(f);
    test_support::shot(f, u"TForm45"_s);
    EXPECT_EQ(f->windowTitle(), u"Sumowanie dokumentów:"_s);
    // On opening, the form selects documents, kind F and year /2026, disables the route field and
    // shows kDzien.
    EXPECT_TRUE(f->byDocuments()->isChecked());
    EXPECT_EQ(f->kind()->text(), u"F"_s);
    EXPECT_EQ(f->year()->text(), u"/2026"_s);
    EXPECT_FALSE(f->route()->isEnabled());
    EXPECT_EQ(f->day()->date(), kDzien);

    // A kind other than F or D keeps the cursor.
    test_support::retype(f->kind(), u"x"_s);
    // The third box shows that the failed Enter and Tab added nothing to the list.
    QTest::keyClick(f->kind(), Qt::Key_Return);
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_TRUE(boxes.shown[0].endsWith(kMsgTylkoFLubD)) << boxes.shown[0].toStdString();
    EXPECT_TRUE(f->kind()->hasFocus());
    // Tab out of the field is checked too.
    QTest::keyClick(f->kind(), Qt::Key_Tab);
    ASSERT_EQ(boxes.shown.size(), 2);
    EXPECT_TRUE(f->kind()->hasFocus());

    // "d" is taken as D; Enter moves to the number; a note that does not exist keeps the cursor there.
    test_support::retype(f->kind(), u"d"_s);
    // A lowercase "d" is shown as "D" as soon as it is typed.
    EXPECT_EQ(f->kind()->text(), u"D"_s);
    QTest::keyClick(f->kind(), Qt::Key_Return);
    EXPECT_TRUE(f->number()->hasFocus());
    test_support::typeKeys(f->number(), u"999"_s);
    QTest::keyClick(f->number(), Qt::Key_Return);
    ASSERT_EQ(boxes.shown.size(), 3);
    EXPECT_TRUE(boxes.shown[2].endsWith(kMsgBrakDokumentu)) << boxes.shown[2].toStdString();
    EXPECT_TRUE(f->number()->hasFocus());
    // A number that is not found leaves the list empty.
    EXPECT_EQ(f->list()->rowCount(), 0);

    // Found: listed, the number emptied, the cursor back in the kind.
    test_support::retype(f->number(), u"21"_s);
    QTest::keyClick(f->number(), Qt::Key_Return);
    EXPECT_EQ(rows(f->list()), QStringList{u"D.Dost. 21"_s});
    EXPECT_TRUE(f->number()->text().isEmpty());
    EXPECT_TRUE(f->kind()->hasFocus());
    test_support::retype(f->kind(), u"F"_s);
    QTest::keyClick(f->kind(), Qt::Key_Return);
    test_support::typeKeys(f->number(), u"12"_s);
    QTest::keyClick(f->number(), Qt::Key_Tab);  // leaving the field lists it as Enter does
    EXPECT_EQ(rows(f->list()), (QStringList{u"D.Dost. 21"_s, u"Fa VAT 12"_s}));
    // Still three boxes: listing 21 and 12 raised no new message.
    EXPECT_EQ(boxes.shown.size(), 3);

    // F9 takes the current row off; F2 prints the list.
    f->list()->selectRow(0);
    // Row 0 is note 21, so F9 leaves only the invoice.
    QTest::keyClick(f, Qt::Key_F9);
    EXPECT_EQ(rows(f->list()), QStringList{u"Fa VAT 12"_s});
    QTest::keyClick(f, Qt::Key_F2);
    TForma91* dialog = printDialog();
    ASSERT_NE(dialog, nullptr);
    // F2 opens the print dialog for the document-totals kind.
    EXPECT_EQ(dialog->kind(), kDocumentTotalsKind);
    dialog->close();

    // By route: the other group; a route the day does not have is refused and prints nothing.
    f->byRoute()->click();
    EXPECT_FALSE(f->kind()->isEnabled());
    EXPECT_TRUE(f->route()->isEnabled());
    // In the route group, F2 first lists the route's notes. Route 9 on kDzien is refused with the
    // fourth box, and focus returns to the route field.
    test_support::retype(f->route(), u"9"_s);
    QTest::keyClick(f, Qt::Key_F2);
    ASSERT_EQ(boxes.shown.size(), 4);
    EXPECT_TRUE(boxes.shown[3].endsWith(kMsgBrakDanychFiltrow)) << boxes.shown[3].toStdString();
    EXPECT_EQ(printDialog(), nullptr);
    EXPECT_TRUE(f->route()->hasFocus());
    test_support::retype(f->route(), u"3"_s);
    QTest::keyClick(f, Qt::Key_F2);
    // Printing by route replaces the list with route 3's notes, so invoice 12 is gone.
    EXPECT_EQ(rows(f->list()), (QStringList{u"D.Dost. 21"_s, u"D.Dost. 22"_s}));
    dialog = printDialog();
    ASSERT_NE(dialog, nullptr);
    dialog->close();

    // The clear-all button empties both the table and the stored list.
    f->findChild<QPushButton*>(u"usun_wszystkie"_s)->click();
    EXPECT_EQ(f->list()->rowCount(), 0);
    EXPECT_TRUE(listedDocuments().empty());
}

}  // namespace
}  // namespace reports_test
