// The VAT registers line by line: the sales register of two series with the 23/8/5 % rate set,
// its totals alone for one series, and the purchase register with a receipt, an invoice and a
// correction.
#include "reports/reports_fixture.h"

#include "base/config.h"
#include "print/printing.h"
#include "reports/vat_register.h"
#include "store/connection.h"
#include "support/printout.h"
#include "support/rows.h"

#include <QRegularExpression>
#include <algorithm>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace reports;

namespace reports_test {
namespace {

class VatRegisterTest : public ReportsTest {
protected:
    // Each test starts from the same printer schemes, company lines and documents, and adds its
    // own rows on top of them.
    void SetUp() override {
        ReportsTest::SetUp();
        // Emptying tarn.konfigprn before insertDefaultPrinterSchemes leaves only the default
        // schemes. The screen scheme that print() picks therefore does not depend on rows left by
        // an earlier test.
        store::exec(u"DELETE FROM tarn.konfigprn"_s);
        base::insertDefaultPrinterSchemes();
        // Fixed values for firma1 to firma6 keep any company text taken from tarn.konfig the same
        // on every run. The line-by-line comparisons with the expected files rely on that.
        store::exec(u"UPDATE tarn.konfig SET firma1 = 'Piekarnia ROGAL s.c.', firma2 = 'Jan i Anna Rogalscy', "
                    "firma3 = '', firma4 = '00-950 Warszawa', firma5 = 'ul. Chlebowa 1', firma6 = 'NIP 111-222-33-44'"_s);
        addAccountsAndContractors();
        addInvoice();
        addCorrection();
        // Issued in February, registered on 1 March; it also carries an old 3 % line.
        addSalesDocument({{u"numer"_s, 13}, {u"nr_str"_s, u"3/SKLEP/2026"_s}, {u"nrdlasep"_s, 3}, {u"korekta"_s, u"FA"_s},
                          {u"separator"_s, u"SKLEP"_s}, {u"data_w"_s, u"2026-02-28"_s}, {u"data_r"_s, u"2026-03-01"_s},
                          {u"data_s1"_s, u"2026-02-28"_s}, {u"data_s2"_s, u"2026-02-28"_s}, {u"wartosc"_s, 31.1},
                          {u"nt05"_s, 10.0}, {u"vat5"_s, 0.5}, {u"nt03"_s, 20.0}, {u"vat3"_s, 0.6}},
                         {});
        // Registered in April: outside the period.
        addSalesDocument({{u"numer"_s, 40}, {u"nr_str"_s, u"40/2026"_s}, {u"nrdlasep"_s, 40}, {u"korekta"_s, u"FA"_s},
                          {u"data_w"_s, u"2026-03-31"_s}, {u"data_r"_s, u"2026-04-01"_s}, {u"wartosc"_s, 100.0},
                          {u"nt05"_s, 100.0}},
                         {});
    }
    // Finds the screen scheme by keeping the last match of the loop. With several, the last one
    // wins; with none, a default-constructed Scheme is passed. The producer built for the request
    // then writes the file of the register kind chosen by mode, and that same file is read back as
    // lines.
    static QStringList print(const RegisterRequest& r) {
        print::Scheme screen;
        for (const print::Scheme& s : print::readSchemes())
            if (s.isScreen()) screen = s;
        const int kind = r.mode == RegisterMode::Sales ? kSalesRegisterKind : kPurchaseRegisterKind;
        registerProducer(r)({screen, kind, 1, 1, print::pathOfKind(kind)});
        return test_support::printedLines(print::pathOfKind(kind));
    }
    // A request for 1 to 31 March 2026 with every other field as RegisterRequest sets it. The
    // document issued 28 February but registered 1 March falls inside, so 3/SKLEP/2026 is listed.
    // 40/2026, registered 1 April, never shows in the lists below.
    static RegisterRequest march(RegisterMode mode) {
        RegisterRequest r;
        r.mode = mode;
        r.od = QDate(2026, 3, 1);
        r.do_ = QDate(2026, 3, 31);
        return r;
    }
};

TEST_F(VatRegisterTest, SalesRegisterOfTwoSeriesWithTheNewRates) {
    // print() writes to and reads from print::pathOfKind of this kind, and the expected file bears
    // the same name as the one checked here.
    EXPECT_EQ(print::fileOfKind(kSalesRegisterKind), u"rejestrvat.txt"_s);
    RegisterRequest r = march(RegisterMode::Sales);
    r.choice = 3;
    test_support::compareLines(print(r), test_support::expectedLines(u"reports/rejestrvat.txt"_s));
}

TEST_F(VatRegisterTest, TotalsOnlyOfOneSeriesWithTheOldRates) {
    // Set before print(), so the producer reads vvat 0. The other sales tests print with the
    // fixture's value.
    test_support::setKonfig("vvat", 0);
    RegisterRequest r = march(RegisterMode::Sales);
    // onlyTotals with bySeries and series SKLEP narrow the printout. Any change of width or order
    // then shows as a differing line against rejestrvat_salda.txt.
    r.onlyTotals = true;
    r.bySeries = true;
    r.series = u"SKLEP"_s;
    test_support::compareLines(print(r), test_support::expectedLines(u"reports/rejestrvat_salda.txt"_s));
}

TEST_F(VatRegisterTest, KindSeriesAndOrderSelectTheRows) {
    // Keeps only entry lines: they start with five spaces, are longer than 20 characters and have
    // a digit at column 5. The number is the trimmed text of columns 12 to 27, so a number longer
    // than 16 characters would come back cut.
    auto numbers = [](const QStringList& lines) {
        QStringList out;
        for (const QString& l : lines)
            if (l.startsWith(u"     "_s) && l.size() > 20 && l.at(5).isDigit()) out << l.mid(12, 16).trimmed();
        return out;
    };
    RegisterRequest r = march(RegisterMode::Sales);
    // Choice 1 lists 3/SKLEP/2026 (registered 1 March) before 12/2026, and choice 2 lists only
    // 1/K/2026. The April document 40/2026 appears in neither.
    r.choice = 1;
    EXPECT_EQ(numbers(print(r)), (QStringList{u"3/SKLEP/2026"_s, u"12/2026"_s}));
    r.choice = 2;
    EXPECT_EQ(numbers(print(r)), (QStringList{u"1/K/2026"_s}));
    // Added with no separator and only wartosc, this document is registered on 3 March, inside the
    // period.
    addSalesDocument({{u"numer"_s, 14}, {u"nr_str"_s, u"14/2026"_s}, {u"nrdlasep"_s, 14}, {u"korekta"_s, u"FA"_s},
                      {u"data_w"_s, u"2026-03-03"_s}, {u"data_r"_s, u"2026-03-03"_s}, {u"wartosc"_s, 1.0}},
                     {});
    // r is reused, so choice must go back to 1 from the 2 set above. With series SYSTEM,
    // 3/SKLEP/2026 drops out, and descending puts 14/2026 before 12/2026.
    r.choice = 1;
    r.bySeries = true;
    r.series = u"SYSTEM"_s;
    r.descending = true;
    EXPECT_EQ(numbers(print(r)), (QStringList{u"14/2026"_s, u"12/2026"_s}));
}

TEST_F(VatRegisterTest, PurchaseRegisterShowsTheThirdRateAndMarksCorrections) {
    test_support::setKonfig("vvat", 0);
    addPurchase();
    // PZ/9 carries only the 3 % columns: 50.00 net times 3 % gives the 1.50 in vat03, and 50.00 +
    // 1.50 gives 51.50 brutto.
    test_support::insertRow(u"dok_zak"_s, {{u"pozycja_r"_s, 5}, {u"numer"_s, u"PZ/9"_s}, {u"nr_kontr"_s, 7},
                                           {u"nzw_kontr"_s, u"Młyn Zbożowy"_s}, {u"nip"_s, u"683-000-00-02"_s},
                                           {u"typ_dok"_s, 1}, {u"typdz"_s, 1}, {u"data_w"_s, u"2026-03-06"_s},
                                           {u"data_r"_s, u"2026-03-06"_s}, {u"nt03"_s, 50.0}, {u"vat03"_s, 1.5},
                                           {u"brutto"_s, 51.5}});
    // KOR/FV/123/2026 holds negative amounts: -2.30 in vat22 is 23 % of -10.00 net, and -10.00 -
    // 2.30 gives -12.30 brutto.
    test_support::insertRow(u"dok_zak"_s, {{u"pozycja_r"_s, 6}, {u"numer"_s, u"KOR/FV/123/2026"_s}, {u"nr_kontr"_s, 7},
                                           {u"nzw_kontr"_s, u"Młyn Zbożowy"_s}, {u"nip"_s, u"683-000-00-02"_s},
                                           {u"typ_dok"_s, 3}, {u"typdz"_s, 9}, {u"data_w"_s, u"2026-03-07"_s},
                                           {u"data_r"_s, u"2026-03-07"_s}, {u"nt22"_s, -10.0}, {u"vat22"_s, -2.3},
                                           {u"brutto"_s, -12.3}});
    // Without the supplier's number a document is no register entry.
    test_support::insertRow(u"dok_zak"_s, {{u"pozycja_r"_s, 7}, {u"numer"_s, u""_s}, {u"typ_dok"_s, 0},
                                           {u"data_r"_s, u"2026-03-07"_s}, {u"brutto"_s, 99.0}});
    EXPECT_EQ(print::fileOfKind(kPurchaseRegisterKind), u"rejzakupvat.txt"_s);
    RegisterRequest r = march(RegisterMode::Purchases);
    r.choice = 3;
    test_support::compareLines(print(r), test_support::expectedLines(u"reports/rejzakupvat.txt"_s));
    // With choice 2 the PZ entry stays and the F-ZAK entries go. The trailing spaces match the
    // kind cell with its padding, so PZ/9 in the number column is not counted.
    r.choice = 2;
    const QStringList pz = print(r);
    EXPECT_EQ(pz.filter(u"F-ZAK     "_s).size(), 0);
    EXPECT_EQ(pz.filter(u"PZ        "_s).size(), 1);
    // choice goes back to 3. ZAK with five spaces also matches inside F-ZAK with five spaces, so
    // the two counted lines may be of either kind.
    r.choice = 3;
    r.purchaseKind = 3;
    EXPECT_EQ(print(r).filter(u"ZAK     "_s).size(), 2);
}

// The text of a line under each cell of the heading: the cells are bounded by the "|" of every
// heading line.
QStringList cellsUnder(const QStringList& heading, const QString& line) {
    // Takes the column of every bar of all heading lines once, so a cell split on a lower heading
    // line yields the smaller cells. Text left of the first bar is neither returned nor checked.
    // Example: the heading |ab|cd| gives bars 0, 3 and 6, and the line ' x  y  ' gives the cells x
    // and y with no error entries.
    QList<qsizetype> bars;
    for (const QString& h : heading)
        for (qsizetype i = 0; i < h.size(); ++i)
            if (h.at(i) == u'|' && !bars.contains(i)) bars << i;
    std::sort(bars.begin(), bars.end());
    QStringList out;
    // n bars give n - 1 cells. Each cell is trimmed, so only the bounds are checked, not the
    // alignment inside a cell.
    for (qsizetype i = 0; i + 1 < bars.size(); ++i) out << line.mid(bars[i] + 1, bars[i + 1] - bars[i] - 1).trimmed();
    // Nothing may stand on a bar or beyond the last one.
    for (qsizetype b : bars)
        if (b < line.size() && line.at(b) != u' ') out << u"!!! on a bar: "_s + line.mid(b, 12);
    // The error entries are appended to the cell list, so the caller's EXPECT_EQ fails and shows
    // the offending text.
    if (line.size() > bars.last() + 1) out << u"!!! beyond the table: "_s + line.mid(bars.last() + 1);
    return out;
}

// The three heading lines of a register's table (between its first two rules).
QStringList headingOf(const QStringList& lines) {
    // QStringList::indexOf with a QRegularExpression needs the whole line to match, so only a line
    // of 100 or more dashes counts. With no such line, the empty result fails the callers' size
    // check.
    const qsizetype rule = lines.indexOf(QRegularExpression(u"^-{100,}$"_s));
    return rule < 0 ? QStringList() : lines.mid(rule + 1, 3);
}

TEST_F(VatRegisterTest, AmountsUpToTenMillionAndLongNumbersStandWholeUnderTheirHeadings) {
    // Every amount column of both registers at its largest, and a number longer than any cut.
    addSalesDocument({{u"numer"_s, 20}, {u"nr_str"_s, u"1437/SKLEP/12/2026"_s}, {u"nrdlasep"_s, 20}, {u"korekta"_s, u"FA"_s},
                      {u"separator"_s, u"SKLEP"_s}, {u"data_w"_s, u"2026-03-20"_s}, {u"data_r"_s, u"2026-03-20"_s},
                      {u"wartosc"_s, 9999999.99}, {u"nt22"_s, 9999999.99}, {u"vat22"_s, 1111111.11}, {u"nt07"_s, 9999999.99},
                      {u"vat7"_s, 2222222.22}, {u"nt05"_s, 9999999.99}, {u"vat5"_s, 3333333.33}, {u"nt00"_s, 9999999.99},
                      {u"ntzw"_s, 9999999.99}},
                     {});
    RegisterRequest r = march(RegisterMode::Sales);
    // Only the SKLEP series is printed, so the new document follows 3/SKLEP/2026 (registered 1
    // March) and takes position 2.
    r.bySeries = true;
    r.series = u"SKLEP"_s;
    QStringList lines = print(r);
    QStringList heading = headingOf(lines);
    ASSERT_EQ(heading.size(), 3);
    // The last cell is the sum of the three VAT amounts: 1111111.11 + 2222222.22 + 3333333.33 =
    // 6666666.66. Both dates of 2026-03-20 print as 20-03-2026.
    EXPECT_EQ(cellsUnder(heading, lines.filter(u"1437/SKLEP/12/2026"_s).value(0)),
              (QStringList{u"2"_s, u"FA"_s, u"1437/SKLEP/12/2026"_s, u"20-03-2026"_s, u"9999999.99"_s, u"9999999.99"_s,
                           u"1111111.11"_s, u"9999999.99"_s, u"2222222.22"_s, u"9999999.99"_s, u"3333333.33"_s,
                           u"9999999.99"_s, u"9999999.99"_s, u"6666666.66"_s}));

    // The number is 25 characters long. The issue date 2026-03-06 differs from the register date
    // 2026-03-09, so the two lines of the entry can be told apart.
    test_support::insertRow(u"dok_zak"_s, {{u"pozycja_r"_s, 8}, {u"numer"_s, u"FV 1437/12/2026/ODDZIAŁ-2"_s}, {u"nr_kontr"_s, 7},
                                           {u"nzw_kontr"_s, u"Młyn Zbożowy"_s}, {u"nip"_s, u"683-000-00-02"_s}, {u"typ_dok"_s, 0},
                                           {u"data_w"_s, u"2026-03-06"_s}, {u"data_r"_s, u"2026-03-09"_s},
                                           {u"brutto"_s, 9999999.99}, {u"nt22"_s, 9999999.99}, {u"vat22"_s, 1111111.11},
                                           {u"nt07"_s, 9999999.99}, {u"vat07"_s, 2222222.22}, {u"nt05"_s, 9999999.99},
                                           {u"vat05"_s, 3333333.33}, {u"ntzw"_s, 9999999.99}});
    lines = print(march(RegisterMode::Purchases));
    heading = headingOf(lines);
    ASSERT_EQ(heading.size(), 3);
    // The pattern is wrapped in .* because indexOf with a QRegularExpression needs the whole line
    // to match.
    const qsizetype at = lines.indexOf(QRegularExpression(u".*FV 1437/12/2026/ODDZIAŁ-2.*"_s));
    ASSERT_GT(at, 0);
    // The purchase line has 13 cells against the sales line's 14. It shows position 1 and the
    // issue date 06-03-2026, and it ends with the same VAT sum 6666666.66.
    EXPECT_EQ(cellsUnder(heading, lines.at(at)),
              (QStringList{u"1"_s, u"F-ZAK"_s, u"FV 1437/12/2026/ODDZIAŁ-2"_s, u"06-03-2026"_s, u"9999999.99"_s,
                           u"9999999.99"_s, u"1111111.11"_s, u"9999999.99"_s, u"2222222.22"_s, u"9999999.99"_s,
                           u"3333333.33"_s, u"9999999.99"_s, u"6666666.66"_s}));
    // Below it the supplier's NIP under the number, the register date under the issue date, the name.
    const QStringList second = cellsUnder(heading, lines.at(at + 1));
    // The first four cells leave out any error entries that cellsUnder appends at the end, so the
    // name is checked at the end of the line instead.
    EXPECT_EQ(second.mid(0, 4), (QStringList{u""_s, u""_s, u"683-000-00-02"_s, u"09-03-2026"_s}));
    EXPECT_TRUE(lines.at(at + 1).trimmed().endsWith(u"Młyn Zbożowy"_s)) << lines.at(at + 1).toStdString();
}

TEST_F(VatRegisterTest, ThePurchaseRegisterSpeaksOfInputVatInPolishLetters) {
    addPurchase();
    const QStringList lines = print(march(RegisterMode::Purchases));
    // The three heading lines are joined, so each word may stand on any of them.
    const QString heading = headingOf(lines).join(u"\n"_s);
    for (const QString& word : {u"naliczony"_s, u"składek"_s, u"Wartość"_s, u"stawka 5%"_s})
        EXPECT_TRUE(heading.contains(word)) << word.toStdString() << "\n" << heading.toStdString();
    // Both spellings are checked, with and without the Polish letter.
    EXPECT_FALSE(heading.contains(u"należny"_s)) << heading.toStdString();
    EXPECT_FALSE(heading.contains(u"nalezny"_s)) << heading.toStdString();
    // The register-date line must appear exactly once in the printout.
    EXPECT_EQ(lines.filter(u"Rejestr na dzień: 10-03-2026"_s).size(), 1);
}

}  // namespace
}  // namespace reports_test
