// The delivery-note list printouts: an invoice's figures counted once for all its notes, the route
// settlement of the contractors who pay per note, the loading list summed per product, the route
// heading only with a route, and the spreadsheet read back by another program.
#include "reports/reports_fixture.h"

#include "base/config.h"
#include "print/printing.h"
#include "reports/forms/commands.h"
#include "reports/note_lists.h"
#include "store/connection.h"
#include "support/printout.h"
#include "support/rows.h"
#include "support/widgets.h"
#include "support/xlsx_reader.h"
#include "ui/lent_forms.h"
#include "ui/messages.h"

#include <QFile>
#include <QWidget>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace reports;
using test_support::insertRow;

namespace reports_test {
namespace {

// Each test gets the default schemes, the accounts, contractors 5 and 6, invoice 12/2026, four
// notes on route 1, a driver, route 1 and product 00001. request_ then covers all four notes with
// no route.
class NoteListsTest : public ReportsTest {
protected:
    void SetUp() override {
        ReportsTest::SetUp();
        store::exec(u"DELETE FROM tarn.konfigprn"_s);
        base::insertDefaultPrinterSchemes();
        addAccountsAndContractors();
        // pl_dd is set only for the kiosk, and the route settlement test expects the kiosk alone
        // in its list.
        test_support::addContractor(6, u"KIOSK"_s, u"Kiosk Dworcowy"_s, {{u"pl_dd"_s, 1}});
        addInvoice();  // 12/2026: 141.00, paid 50.00
        // Three notes of the shop on invoice 12/2026, one unpaid note of the kiosk.
        for (int n = 1; n <= 3; ++n) note(n, 5, u"SKLEP5"_s, u"Sklep Pod Kłosem"_s, 47, 47, u"12/2026"_s, {{10, 0}});
        // The kiosk's note has no invoice (empty nrFa, so wystawiony 0) and is paid 5 of 20.5. It
        // has one line of 5 delivered and one of 0 delivered and 2 returned.
        note(4, 6, u"KIOSK"_s, u"Kiosk Dworcowy"_s, 20.5, 5, {}, {{5, 0}, {0, 2}});
        insertRow(u"kierowcy"_s, {{u"id"_s, 3}, {u"imie"_s, u"Jan"_s}, {u"nazwisko"_s, u"Kowalski"_s}, {u"pojazd"_s, u"Iveco"_s}});
        insertRow(u"trasy"_s, {{u"numer"_s, 1}, {u"data"_s, u"2026-03-02"_s}, {u"nazwa"_s, u"Centrum"_s}, {u"kierowca"_s, 3}});
        insertRow(u"towary"_s, {{u"indeks"_s, u"00001"_s}, {u"tkod"_s, u"CHL"_s}, {u"nazwa"_s, u"Chleb wiejski"_s}});
        // The fields in order are notes 1–4, route 0 and the list date; a test that needs a route
        // changes it itself.
        request_ = {{1, 2, 3, 4}, 0, QDate(2026, 3, 2)};
    }
    struct Line {
        double ilosc, zwrot;
    };
    // Every note is on route 1 with zatwierdz 1, and wystawiony is 1 exactly when an invoice
    // number is given. Every line is product 00001 with the short code CHL.
    static void note(qint64 numer, qint64 kontr, const QString& kkod, const QString& nazwa, double wartosc, double wplacono,
                     const QString& nrFa, const std::vector<Line>& lines) {
        insertRow(u"dok_dowod"_s, {{u"numer"_s, numer}, {u"data"_s, u"2026-03-02"_s}, {u"nr_kontr"_s, kontr}, {u"kkod"_s, kkod},
                                   {u"nzw_kontr"_s, nazwa}, {u"trasa"_s, 1}, {u"wartosc"_s, wartosc}, {u"wplacono"_s, wplacono},
                                   {u"nr_fa"_s, nrFa}, {u"wystawiony"_s, nrFa.isEmpty() ? 0 : 1}, {u"zatwierdz"_s, 1}});
        for (const Line& l : lines)
            insertRow(u"poz_dowod"_s, {{u"nr_dowodu"_s, numer}, {u"nr_wyrobu"_s, u"00001"_s}, {u"tskrot"_s, u"CHL"_s},
                                       {u"nzw_wyrobu"_s, u"Chleb wiejski"_s}, {u"ilosc"_s, l.ilosc}, {u"zwrot"_s, l.zwrot}});
    }
    // Runs the producer on the last screen scheme found and reads back the file of that kind.
    static QStringList print(int kind, const print::Producer& producer) {
        print::Scheme screen;
        for (const print::Scheme& s : print::readSchemes())
            if (s.isScreen()) screen = s;
        producer({screen, kind, 1, 1, print::pathOfKind(kind)});
        return test_support::printedLines(print::pathOfKind(kind));
    }
    NoteListRequest request_;
};

// The invoice is shown once, on note 1, as 141 paid 50 with 91 left, marked "*"; notes 2 and 3
// show "--- P ---" in its place.
TEST_F(NoteListsTest, TheListCountsAnInvoiceOnceForAllItsNotes) {
    EXPECT_EQ(print::fileOfKind(kNoteListKind), u"ddlista.txt"_s);
    const QStringList lines = print(kNoteListKind, noteListProducer(request_));
    // The size is checked before any indexing, so a short printout fails instead of reading past
    // the list.
    ASSERT_GE(lines.size(), 16);
    EXPECT_EQ(lines[7], u"    1   SKLEP5 Sklep Pod Kłosem               02-03-2026 12/2026     TAK         141    "
                        "1          50          91 *"_s);
    EXPECT_EQ(lines[8].count(u"--- P ---"_s), 3);
    EXPECT_EQ(lines[9].count(u"--- P ---"_s), 3);
    // 20,5 − 5 = 15,5 for the kiosk's unpaid note, with NIE because it carries no invoice.
    EXPECT_EQ(lines[10], u"    4    KIOSK Kiosk Dworcowy                 02-03-2026             NIE        20,5    "
                         "1           5        15,5 "_s);
    // Totals: 141 + 20,5 = 161,5 in value, 50 + 5 = 55 paid and 91 + 15,5 = 106,5 left. The shop's
    // invoice counts once, not three times.
    EXPECT_EQ(lines[12], QString(59, u' ') + u"PODSUMOWANIE |      161,5"_s + QString(15, u' ') + u"55       106,5 |"_s);
}

// With route 1 set, the heading names the route and the driver, the shop is left out, and the
// summary holds only the kiosk's 20,5, 5 and 15,5.
TEST_F(NoteListsTest, TheRouteSettlementTakesOnlyContractorsPayingPerNote) {
    request_.route = 1;
    const QStringList lines = print(kRouteSettlementKind, routeSettlementProducer(request_));
    EXPECT_EQ(lines[1], u"TRASA: 02-03-2026 Centrum"_s);
    EXPECT_EQ(lines[2], u"KIEROWCA: Jan Kowalski Iveco"_s);
    EXPECT_EQ(lines.filter(u"SKLEP5"_s).size(), 0);
    ASSERT_EQ(lines.filter(u"KIOSK"_s).size(), 1);
    EXPECT_TRUE(lines.filter(u"PODSUMOWANIE |"_s).value(0).endsWith(u"       20,5           5        15,5|           |"_s));
}

// The loading list sums CHL as 3 × 10 + 5 + 0 = 35.00 over the four notes. The release list then
// has one "DLA: " block per note.
TEST_F(NoteListsTest, TheLoadingListSumsAndTheReleaseListPerContractor) {
    QStringList lines = print(kLoadingListKind, loadingListProducer(request_));
    EXPECT_EQ(lines[1], QString(53, u'='));  // no route heading without a route
    const QStringList rows = lines.filter(u"| CHL"_s);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0], u"| CHL     | Chleb wiejski                           |       35.00|           |"_s);
    lines = print(kReleaseListKind, releaseListProducer(request_));
    EXPECT_EQ(lines.filter(u"DLA: "_s).size(), 4);
    // The three shop lines plus the kiosk's line of 5 make four.
    EXPECT_EQ(lines.filter(u"| CHL"_s).size(), 4);  // the kiosk's line with nothing delivered is left out
}

// Row 3 holds the contractor codes and row 4 product 00001: 5 for the kiosk and 10 + 10 + 10 = 30
// for the shop.
TEST_F(NoteListsTest, TheSpreadsheetAddsTwoNotesOnOneCell) {
    const QString path = root_.root() + u"/dd.xlsx"_s;
    const QString message = exportNotesToSpreadsheet(request_, path);
    // The returned message names the path that was written.
    EXPECT_EQ(message, u"Dowody zostały wyeksportowane do pliku "_s + path + u" !"_s);
    const QMap<QString, QVariant> cells = test_support::readXlsxCells(path);
    EXPECT_EQ(cells.value(u"A1"_s).toString(), u"Dostawy"_s);
    EXPECT_EQ(cells.value(u"A4"_s).toString(), u"00001"_s);
    // Columns by route and code: the kiosk, then the shop with its three notes added up.
    EXPECT_EQ(cells.value(u"D3"_s).toString(), u"KIOSK"_s);
    EXPECT_DOUBLE_EQ(cells.value(u"D4"_s).toDouble(), 5);
    EXPECT_EQ(cells.value(u"E3"_s).toString(), u"SKLEP5"_s);
    EXPECT_DOUBLE_EQ(cells.value(u"E4"_s).toDouble(), 30);
}

// "Eksport Excel" asks where the workbook goes, suggesting the list's date in the user's
// documents rather than the program's directory; the sheet is named for what it holds and every
// column of data has its heading. Giving up writes nothing.
TEST_F(NoteListsTest, TheExportAsksWhereAndNamesItsSheetAndColumns) {
    reports::registerCommands();
    test_support::MessageBoxes boxes;
    QStringList asked;
    QString answer;
    // The handler records the dialog's title and suggested path and returns answer; an empty
    // answer stands for giving up.
    ui::setSavePathHandler([&](const QString& title, const QString& suggested) {
        asked << title << suggested;
        return answer;
    });
    QWidget caller;
    QVariantList notes;
    for (qint64 n : request_.notes) notes << n;
    const ui::FormRequest request{&caller, 0,
                                  {{u"which"_s, u"Eksport Excel"_s}, {u"notes"_s, notes}, {u"route"_s, 0},
                                   {u"date"_s, request_.listDate}},
                                  {},
                                  {}};
    ui::openLent(QString::fromLatin1(ui::lent::kNoteListPrintouts), request);
    // Each call of the handler adds two entries, so the dialog was asked exactly once.
    ASSERT_EQ(asked.size(), 2);
    EXPECT_TRUE(asked[1].endsWith(u"/dowody_dostaw_02-03-2026.xlsx"_s)) << asked[1].toStdString();
    // The suggestion lies outside the test's root directory.
    EXPECT_FALSE(asked[1].startsWith(root_.root())) << asked[1].toStdString();
    EXPECT_TRUE(boxes.shown.isEmpty()) << boxes.shown.join(u"\n"_s).toStdString();  // given up: nothing written
    EXPECT_FALSE(QFile::exists(root_.root() + u"/dd.xlsx"_s));

    answer = root_.root() + u"/wtorek"_s;  // typed without the extension
    ui::openLent(QString::fromLatin1(ui::lent::kNoteListPrintouts), request);
    // The extension is added to the typed name.
    const QString path = answer + u".xlsx"_s;
    ASSERT_TRUE(QFile::exists(path));
    // Entries of boxes.shown read "title|text".
    EXPECT_EQ(boxes.shown, QStringList{u"Informacja|Dowody zostały wyeksportowane do pliku "_s + path + u" !"_s});
    EXPECT_EQ(test_support::readXlsxSheetTitle(path), u"Dowody dostaw"_s);
    const QMap<QString, QVariant> cells = test_support::readXlsxCells(path);
    // Row 3 holds the product column headings; C1 and C2 label the route and contractor rows above
    // the data columns.
    for (const auto& [cell, heading] : {std::pair{u"A3"_s, u"Indeks"_s}, std::pair{u"B3"_s, u"Kod"_s},
                                        std::pair{u"C3"_s, u"Nazwa wyrobu"_s}, std::pair{u"C1"_s, u"Trasa"_s},
                                        std::pair{u"C2"_s, u"Kontrahent"_s}})
        EXPECT_EQ(cells.value(cell).toString(), heading) << cell.toStdString();
    // The handler is cleared because it captures asked and answer by reference, and both go out of
    // scope when the test ends.
    ui::setSavePathHandler({});
}

}  // namespace
}  // namespace reports_test
