// The retail margin of the releases line by line, and the profitability of contractors.
#include "reports/reports_fixture.h"

#include "base/config.h"
#include "print/printing.h"
#include "reports/margin.h"
#include "store/connection.h"
#include "support/printout.h"
#include "support/rows.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace reports;
using test_support::insertRow;

namespace reports_test {
namespace {

// Each test starts from the reports fixture and a printer-scheme table rebuilt from the defaults,
// so print() sees the same schemes in every test.
class MarginTest : public ReportsTest {
protected:
    void SetUp() override {
        ReportsTest::SetUp();
        // Every row of tarn.konfigprn is removed first, so the only schemes read later are the
        // ones insertDefaultPrinterSchemes adds.
        store::exec(u"DELETE FROM tarn.konfigprn"_s);
        base::insertDefaultPrinterSchemes();
    }
    // Runs a producer against the screen scheme and returns the lines it wrote. The loop keeps the
    // last scheme that reports isScreen, and passes a default Scheme if none does. The file
    // written and the file read back are both pathOfKind(kind).
    static QStringList print(int kind, const print::Producer& producer) {
        print::Scheme screen;
        for (const print::Scheme& s : print::readSchemes())
            if (s.isScreen()) screen = s;
        producer({screen, kind, 1, 1, print::pathOfKind(kind)});
        return test_support::printedLines(print::pathOfKind(kind));
    }
    // One poz_ww line; suma is stored both as suma and as ilosc_w.
    struct Line {
        QString indeks, vat;
        double suma, cenaHb, wrtN, kwotaVat, wrtB;
    };
    // Inserts one dok_ww release and one poz_ww row per line, each row tied to the release by
    // numer_d = numer.
    static void release(qint64 numer, qint64 kodK, const QString& nazwa, const QString& data, const std::vector<Line>& lines) {
        insertRow(u"dok_ww"_s, {{u"numer"_s, numer}, {u"kod_k"_s, kodK}, {u"nazwa_k"_s, nazwa}, {u"data_w"_s, data}});
        for (const Line& l : lines)
            insertRow(u"poz_ww"_s, {{u"numer_d"_s, numer}, {u"indeks_w"_s, l.indeks}, {u"vat"_s, l.vat}, {u"suma"_s, l.suma},
                                    {u"ilosc_w"_s, l.suma}, {u"cena_hb"_s, l.cenaHb}, {u"wrt_n"_s, l.wrtN},
                                    {u"kwota_vat"_s, l.kwotaVat}, {u"wrt_b"_s, l.wrtB}});
    }
    struct NoteLine {
        double ilosc, zwrot, cenaN;
    };
    // Inserts one delivery note dated 2026-03-02 and one poz_dowod row per line, with every line
    // on product 00001.
    static void note(qint64 numer, qint64 kontr, const QString& kkod, const QString& nazwa, const std::vector<NoteLine>& lines) {
        insertRow(u"dok_dowod"_s, {{u"numer"_s, numer}, {u"data"_s, u"2026-03-02"_s}, {u"nr_kontr"_s, kontr}, {u"kkod"_s, kkod},
                                   {u"nzw_kontr"_s, nazwa}});
        for (const NoteLine& l : lines)
            insertRow(u"poz_dowod"_s, {{u"nr_dowodu"_s, numer}, {u"nr_wyrobu"_s, u"00001"_s}, {u"ilosc"_s, l.ilosc},
                                       {u"zwrot"_s, l.zwrot}, {u"cena_n"_s, l.cenaN}});
    }
};

// Only points 9 and 10 go into the printed listing that is compared with zestawM.txt. The point
// list is then inverted and restricted to product 1, which leaves release 3 alone.
TEST_F(MarginTest, MarginOfTwoPointsWithTheSettlementByRate) {
    release(1, 9, u"Sklep firmowy Rynek"_s, u"2026-03-02"_s,
            {{u"00001"_s, u"23"_s, 10, 8, 100, 23, 123}, {u"00002"_s, u"8"_s, 10, 0, 100, 8, 108}});
    // Wholesale 0: its margin is its retail net and its percentage 0; the 0 % line falls in no bucket.
    release(2, 10, u"Sklep firmowy Dworzec"_s, u"2026-03-03"_s, {{u"00003"_s, u"0"_s, 5, 0, 20, 0, 20}});
    // A net of 10 on a wholesale of 1 × 8 gives (10 / 8 − 1) × 100 = 25 %, the percentage asserted
    // at the end.
    release(3, 11, u"Sklep firmowy Park"_s, u"2026-03-04"_s, {{u"00001"_s, u"23"_s, 1, 8, 10, 2.3, 12.3}});
    MarginRequest r;
    r.od = QDate(2026, 3, 1);
    r.do_ = QDate(2026, 3, 31);
    // The code list ends with a semicolon, the form that the margin form accepts.
    r.points = parseCodeList(u"9;10;"_s, CodeMode::Only, CodeKind::Number);
    EXPECT_EQ(print::fileOfKind(kMarginKind), u"zestawM.txt"_s);
    test_support::compareLines(print(kMarginKind, marginProducer(r)), test_support::expectedLines(u"reports/zestawM.txt"_s));

    // Except turns the same two codes into an exclusion, so release 3 (point 11) is the only
    // release left by point.
    r.points = parseCodeList(u"9;10;"_s, CodeMode::Except, CodeKind::Number);
    r.products = parseCodeList(u"1;"_s, CodeMode::Only);
    // marginRows yields the rows without printing, so the filter can be checked on its own.
    const std::vector<MarginRow> rows = marginRows(r);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].numer, 3);
    EXPECT_NEAR(rows[0].marginPercent(), 25, 1e-9);
}

// The figures of a printed line or summary line: its amounts written "1 234,56" (the margin lines)
// or "1234.56" (the totals), in order.
std::vector<double> amountsOf(const QString& line) {
    std::vector<double> out;
    // Matches an optional minus, a digit, further digits that may contain no-break spaces, a comma
    // or dot, and exactly two decimals. A figure without two decimals is not picked up. The
    // pattern is static, so it is built once.
    static const QRegularExpression number(u"-?\\d[\\d\u00A0]*[,.]\\d\\d"_s);
    for (auto it = number.globalMatch(line); it.hasNext();) {
        QString t = it.next().captured();
        t.remove(QChar(0x00A0));
        t.replace(u',', u'.');
        out.push_back(t.toDouble());
    }
    return out;
}

TEST_F(MarginTest, EverySummaryLineIsTheSumOfThePrintedLines) {
    // Nets of a third of a grosz and more: each release prints its rounded net; the settlement by
    // rate computes VAT again from the gross. The 0 % release counts in the lines, in no bucket.
    for (int i = 1; i <= 9; ++i)
        release(i, 9, u"Sklep firmowy Rynek"_s, u"2026-03-02"_s,
                {{u"00001"_s, u"23"_s, 3, 3.3333, 10.0049, 2.3011, 12.306}, {u"00002"_s, u"5"_s, 1, 1.1, 1.2251, 0.0613, 1.2864}});
    release(10, 10, u"Sklep firmowy Dworzec"_s, u"2026-03-03"_s, {{u"00003"_s, u"0"_s, 5, 2, 20, 0, 20}});
    MarginRequest r;
    r.od = QDate(2026, 3, 1);
    r.do_ = QDate(2026, 3, 31);
    const QStringList lines = print(kMarginKind, marginProducer(r));
    double gross = 0, net = 0, wholesale = 0, margin = 0;
    for (const QString& l : lines) {
        // Release lines are the ones that start with "|" followed by a digit; headings and the
        // "|RAZEM:|" line fail this test.
        if (!l.startsWith(u"|"_s) || !l.at(1).isDigit()) continue;
        // Parsing starts at column 66, so figures in the leading columns are not read. Of the five
        // amounts, the first four are gross, net, wholesale and margin; the fifth is not summed.
        const std::vector<double> a = amountsOf(l.mid(66));
        ASSERT_EQ(a.size(), 5u) << l.toStdString();
        gross += a[0], net += a[1], wholesale += a[2], margin += a[3];
    }
    // value(0) gives an empty string when no line matches, which yields no amounts and fails the
    // size assertion with the line shown.
    const std::vector<double> razem = amountsOf(lines.filter(u"|RAZEM:|"_s).value(0));
    ASSERT_EQ(razem.size(), 5u) << lines.filter(u"|RAZEM:|"_s).value(0).toStdString();
    EXPECT_NEAR(razem[0], gross, 1e-6);
    EXPECT_NEAR(razem[1], net, 1e-6);
    EXPECT_NEAR(razem[2], wholesale, 1e-6);
    EXPECT_NEAR(razem[3], margin, 1e-6);
    EXPECT_NEAR(amountsOf(lines.filter(u"Hurt NETTO:"_s).value(0)).at(0), wholesale, 1e-6);
    EXPECT_NEAR(amountsOf(lines.filter(u"MARŻA  PLN:"_s).value(0)).at(0), margin, 1e-6);
    // The 0.006 tolerance leaves room for the printed percentage being rounded to two decimals.
    EXPECT_NEAR(amountsOf(lines.filter(u"MARŻA  [%]:"_s).value(0)).at(0), (net / wholesale - 1) * 100, 0.006);
    // The settlement's total is the sum of its rows.
    double rows[3] = {};
    for (const QString& l : lines.filter(u"Stawka "_s)) {
        // mid(12) skips the "Stawka" label and its rate, so only the three amounts of the row are
        // read.
        const std::vector<double> a = amountsOf(l.mid(12));
        ASSERT_EQ(a.size(), 3u);
        for (int i = 0; i < 3; ++i) rows[i] += a[static_cast<size_t>(i)];
    }
    // The leading spaces tell the settlement's total apart from the "|RAZEM:|" line of the
    // listing.
    const std::vector<double> total = amountsOf(lines.filter(u"     RAZEM:"_s).value(0));
    ASSERT_EQ(total.size(), 3u);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(total[static_cast<size_t>(i)], rows[i], 1e-6) << i;
}

// Contractors 5, 6 and 8 have return rates of 25 % and 5 % and a zero price. With the last
// argument false they print in the order 5, 6, 8; with true, contractor 6 comes first.
TEST_F(MarginTest, ProfitabilityOrdersContractorsAndSurvivesZeroPrices) {
    note(1, 5, u"SKLEP5"_s, u"Sklep Pod Kłosem"_s, {{20, 5, 10}});   // 200.00 issued, 50.00 back: 25 %
    note(2, 6, u"KIOSK"_s, u"Kiosk Dworcowy"_s, {{100, 5, 10}});     // 1000.00, 50.00: 5 %
    note(3, 8, u"DAR"_s, u"Dary dla hospicjum"_s, {{30, 2, 0}});     // nothing of value
    EXPECT_EQ(print::fileOfKind(kProfitabilityKind), u"rentK.txt"_s);
    QStringList lines = print(kProfitabilityKind, profitProducer(QDate(2026, 3, 1), QDate(2026, 3, 31), false));
    ASSERT_EQ(lines.size(), 16);
    EXPECT_EQ(lines[4], u"...posortowany wg wygenerowanych zwrotów"_s);
    EXPECT_EQ(lines[9], u"| 5      | SKLEP5    | Sklep Pod Kłosem                 |     200.00  |     50.00  |     150.00  |    25.00|"_s);
    EXPECT_EQ(lines[10].left(10), u"| 6      |"_s);
    // The zero-priced note still prints, with 0.00 in every column including the percentage.
    EXPECT_EQ(lines[11], u"| 8      | DAR       | Dary dla hospicjum               |       0.00  |      0.00  |       0.00  |     0.00|"_s);
    // Totals: 200 + 1000 + 0 = 1200.00 issued, 50 + 50 + 0 = 100.00 back and 1100.00 net; the
    // percentage column is left blank.
    EXPECT_EQ(lines[13], QString(49, u' ') + u"|RAZEM:|    1200.00  |    100.00  |    1100.00  |         |"_s);
    lines = print(kProfitabilityKind, profitProducer(QDate(2026, 3, 1), QDate(2026, 3, 31), true));
    EXPECT_EQ(lines[9].left(10), u"| 6      |"_s);
}

}  // namespace
}  // namespace reports_test
