// The sales summaries line by line on a small fixture, the code lists, and the invoice of 10 loaves
// corrected to 8 reading 8 in every summary.
#include "reports/reports_fixture.h"

#include "base/config.h"
#include "print/printing.h"
#include "reports/code_list.h"
#include "reports/sales_summary.h"
#include "store/connection.h"
#include "store/errors.h"
#include "support/printout.h"
#include "support/rows.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace reports;
using test_support::insertRow;

namespace reports_test {
namespace {

class SalesSummaryTest : public ReportsTest {
protected:
    void SetUp() override {
        ReportsTest::SetUp();
        // Empties the printer configuration and inserts the default schemes again, so the screen
        // scheme that print() picks comes from the defaults.
        store::exec(u"DELETE FROM tarn.konfigprn"_s);
        base::insertDefaultPrinterSchemes();
        addAccountsAndContractors();
        addInvoice();
        addCorrection();
        // Three goods of kind G: bread weighing 500 at catalogue price 4.5, rolls weighing 50 with
        // no catalogue price, and the crate with neither. The summaries by mass and at the
        // catalogue price read these columns.
        for (const auto& [indeks, nazwa, waga, cena] : {std::tuple{u"00001"_s, u"Chleb wiejski"_s, 500.0, 4.5},
                                                        std::tuple{u"00002"_s, u"Bułka kajzerka"_s, 50.0, 0.0},
                                                        std::tuple{u"00050"_s, u"Skrzynka"_s, 0.0, 0.0}})
            insertRow(u"towary"_s, {{u"indeks"_s, indeks}, {u"nazwa"_s, nazwa}, {u"rodzaj"_s, u"G"_s}, {u"waga"_s, waga},
                                    {u"cena_sp"_s, cena}});
        // Notes 1 and 2 fall in March, for contractors 5 and 6. Note 3 is dated in April, outside
        // march(), so its 999 loaves must appear in no summary.
        note(1, u"2026-03-02"_s, 5, {{u"00001"_s, 200, 10, 4.0, 4.2}, {u"00002"_s, 0, 3, 0.6, 0.63}});
        note(2, u"2026-03-03"_s, 6, {{u"00001"_s, 50, 0, 4.1, 4.3}});
        note(3, u"2026-04-01"_s, 5, {{u"00001"_s, 999, 0, 4.0, 4.2}});
        // Release 1 of the shop: 20 loaves issued and 2 returned, sum 18, net 3.5 and gross 3.7.
        // The summed reports add it to the invoices or to the notes.
        insertRow(u"dok_ww"_s, {{u"numer"_s, 1}, {u"kod_k"_s, 9}, {u"nazwa_k"_s, u"Sklep firmowy"_s}, {u"data_w"_s, u"2026-03-04"_s}});
        insertRow(u"poz_ww"_s, {{u"numer_d"_s, 1}, {u"indeks_w"_s, u"00001"_s}, {u"nazwa_w"_s, u"Chleb wiejski"_s},
                                {u"ilosc_w"_s, 20}, {u"zwrot"_s, 2}, {u"suma"_s, 18}, {u"cena_j"_s, 3.5}, {u"cena_b"_s, 3.7}});
    }
    // One delivery-note line: quantities issued and returned, with the net and gross unit prices.
    struct NoteLine {
        QString indeks;
        double ilosc, zwrot, cenaN, cenaB;
    };
    // Writes an approved note header (zatwierdz 1), then its lines. The name is bread only for
    // code 00001 and rolls for any other code, so the 00003 of a later test is named as rolls.
    static void note(qint64 numer, const QString& data, qint64 kontr, const std::vector<NoteLine>& lines) {
        insertRow(u"dok_dowod"_s, {{u"numer"_s, numer}, {u"data"_s, data}, {u"nr_kontr"_s, kontr}, {u"zatwierdz"_s, 1}});
        for (const NoteLine& l : lines)
            insertRow(u"poz_dowod"_s, {{u"nr_dowodu"_s, numer}, {u"nr_wyrobu"_s, l.indeks},
                                       {u"nzw_wyrobu"_s, l.indeks == u"00001"_s ? u"Chleb wiejski"_s : u"Bułka kajzerka"_s},
                                       {u"ilosc"_s, l.ilosc}, {u"zwrot"_s, l.zwrot}, {u"cena_n"_s, l.cenaN}, {u"cena_b"_s, l.cenaB}});
    }
    // Runs the producer with the last screen scheme read, the given kind, the fixed arguments 1
    // and 1 and the kind's file path. It then returns the lines printed into that file.
    static QStringList print(int kind, const print::Producer& producer) {
        print::Scheme screen;
        // With several screen schemes the last one wins; with none, screen stays
        // default-constructed.
        for (const print::Scheme& s : print::readSchemes())
            if (s.isScreen()) screen = s;
        producer({screen, kind, 1, 1, print::pathOfKind(kind)});
        return test_support::printedLines(print::pathOfKind(kind));
    }
    // A request on the chosen source for the whole of March 2026, 1 to 31; every other field keeps
    // its default.
    static SummaryRequest march(SummarySource s) {
        SummaryRequest r;
        r.source = s;
        r.od = QDate(2026, 3, 1);
        r.do_ = QDate(2026, 3, 31);
        return r;
    }
};

// The first check pins the file the notes summary prints to; the by-mass printout must then match
// the stored expected file line by line.
TEST_F(SalesSummaryTest, DeliveryNotesByMass) {
    EXPECT_EQ(print::fileOfKind(kSummaryNotesKind), u"zestawDD.txt"_s);
    SummaryRequest r = march(SummarySource::Notes);
    r.byMass = true;
    test_support::compareLines(print(kSummaryNotesKind, summaryProducer(r)), test_support::expectedLines(u"reports/zestawDD.txt"_s));
}

// Only contractor 5's invoices, with the name the heading shows; the printout must match
// zestawfa.txt.
TEST_F(SalesSummaryTest, InvoicesCountTheCorrectionsChange) {
    EXPECT_EQ(print::fileOfKind(kSummaryInvoicesKind), u"zestawfa.txt"_s);
    SummaryRequest r = march(SummarySource::Invoices);
    r.contractor = 5;
    r.contractorName = u"Sklep Pod Kłosem"_s;
    test_support::compareLines(print(kSummaryInvoicesKind, summaryProducer(r)), test_support::expectedLines(u"reports/zestawfa.txt"_s));
}

// Invoices and releases summed over March, compared with zestSum.txt.
TEST_F(SalesSummaryTest, SummedInvoicesAndReleasesAtTheCataloguePrice) {
    EXPECT_EQ(print::fileOfKind(kSummedInvoicesKind), u"zestSum.txt"_s);
    test_support::compareLines(print(kSummedInvoicesKind, summedProducer(SummedKind::InvoicesAndReleases, QDate(2026, 3, 1),
                                                                         QDate(2026, 3, 31))),
                               test_support::expectedLines(u"reports/zestSum.txt"_s));
}

TEST_F(SalesSummaryTest, TheCorrectedInvoiceReadsEightEverywhere) {
    // Bread: invoice 10, corrected to 8.
    auto bread = [](const std::vector<ProductRow>& rows) {
        // Adds issued over every bread row, so a product spread over several rows still counts in
        // full.
        double q = 0;
        for (const ProductRow& r : rows)
            if (r.code == u"00001"_s) q += r.issued;
        return q;
    };
    // Invoices alone: the correction turns the invoice's 10 into 8.
    EXPECT_DOUBLE_EQ(bread(summaryRows(march(SummarySource::Invoices))), 8);
    // The summed report adds the release's 20.
    EXPECT_DOUBLE_EQ(bread(summedRows(SummedKind::InvoicesAndReleases, QDate(2026, 3, 1), QDate(2026, 3, 31))), 28);
}

TEST_F(SalesSummaryTest, InvoiceValuesAreTheNetsTheInvoicesBill) {
    // 464 rolls at 0.4849 are billed at 0.49 (rounded to three decimals, then two): 227.36, not
    // 464 x 0.4849 = 224.99.
    addSalesDocument({{u"numer"_s, 40}, {u"nr_str"_s, u"40/2026"_s}, {u"korekta"_s, u"FA"_s}, {u"data_w"_s, u"2026-03-20"_s},
                      {u"wartosc"_s, 238.73}, {u"nt05"_s, 227.36}, {u"vat5"_s, 11.37}},
                     {{u"00002"_s, u"Bułka kajzerka"_s, u"G"_s, u"5"_s, 464, 0.4849}});
    // Adds the issue values of every rolls row.
    auto rolls = [](const std::vector<ProductRow>& rows) {
        double v = 0;
        for (const ProductRow& r : rows)
            if (r.code == u"00002"_s) v += r.issueValue;
        return v;
    };
    // 60 is the fixture invoice's 100 × 0.60, plus the new invoice's net 227.36 taken from nt05.
    EXPECT_NEAR(rolls(summaryRows(march(SummarySource::Invoices))), 60 + 227.36, 1e-9);
    // No catalogue price: the summed report keeps the invoices' values.
    EXPECT_NEAR(rolls(summedRows(SummedKind::InvoicesAndReleases, QDate(2026, 3, 1), QDate(2026, 3, 31))), 60 + 227.36, 1e-9);
}

TEST_F(SalesSummaryTest, ALineReadsIssueLessReturnAsPrinted) {
    // 2 x 0.0625 = 0.125 prints 0.13 and 1 x 0.0625 prints 0.06: the difference reads 0.07, as the
    // two printed amounts give, not 0.06 rounded from 0.0625 on its own.
    note(4, u"2026-03-05"_s, 5, {{u"00003"_s, 2, 1, 0.0625, 0.0625}});
    // The March notes summary with note 4 added; only its line carries product 00003.
    const QStringList lines = print(kSummaryNotesKind, summaryProducer(march(SummarySource::Notes)));
    const QStringList row = lines.filter(u"|00003"_s);
    ASSERT_EQ(row.size(), 1);
    // The three columns read issue 0.13, return 0.06 and the difference 0.07.
    EXPECT_TRUE(row[0].contains(u"|       0.13  |      0.06  |       0.07  |"_s)) << row[0].toStdString();
}

// Notes and releases over March at gross prices: two products, with bread in the second row.
TEST_F(SalesSummaryTest, SummedNotesAndReleasesAtGrossPrices) {
    const std::vector<ProductRow> rows = summedRows(SummedKind::NotesAndReleases, QDate(2026, 3, 1), QDate(2026, 3, 31));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1].name, u"Chleb wiejski"_s);
    // 200 + 50 from notes 1 and 2 plus the release's 20 gives 270; April's 999 is left out.
    EXPECT_DOUBLE_EQ(rows[1].issued, 270);
    // 200 × 4.2 + 50 × 4.3 + 20 × 3.7 = 840 + 215 + 74 = 1129.
    EXPECT_NEAR(rows[1].issueValue, 200 * 4.2 + 50 * 4.3 + 20 * 3.7, 1e-9);
    // The returns: 10 × 4.2 from note 1 plus 2 × 3.7 from the release, 49.4.
    EXPECT_NEAR(rows[1].returnValue, 10 * 4.2 + 2 * 3.7, 1e-9);
}

TEST_F(SalesSummaryTest, CodeListsSelectAndAreRefusedWithoutTheFinalSemicolon) {
    auto codes = [](const std::vector<ProductRow>& rows) {
        QStringList out;
        for (const ProductRow& r : rows) out << r.code;
        return out;
    };
    SummaryRequest r = march(SummarySource::Notes);
    // The spaces around codes are trimmed and the final semicolon ends the list. Only the 2
    // matches a noted product, 00002.
    r.products = parseCodeList(u" 2 ; 15;"_s, CodeMode::Only);
    EXPECT_EQ(r.products.codes, (QStringList{u"2"_s, u"15"_s}));
    EXPECT_EQ(codes(summaryRows(r)), QStringList{u"00002"_s});
    // Except with the same list leaves only bread.
    r.products = parseCodeList(u"2;15;"_s, CodeMode::Except);
    EXPECT_EQ(codes(summaryRows(r)), QStringList{u"00001"_s});
    // A code that would break SQL text is only a value.
    r.products = parseCodeList(u"1' OR '1'='1;"_s, CodeMode::Only);
    // Read as a plain code, the text matches no product, so no rows come back.
    EXPECT_TRUE(summaryRows(r).empty());

    // A text, the mode chosen and the refusal expected; an empty refusal means parsing must
    // succeed.
    struct Case {
        QString text;
        CodeMode mode;
        QString refusal;
    };
    // A list without its final semicolon is refused. A list with no mode chosen asks for the
    // option. Blank text with no mode passes and gives a filter that is not active.
    for (const Case& c : {Case{u"12;15"_s, CodeMode::Only, kMsgZakonczSrednikiem},
                          Case{u"12;"_s, CodeMode::None, kMsgZaznaczOpcje},
                          Case{u"   "_s, CodeMode::None, {}}}) {
        // Returning is correct only for a case with no refusal, and its filter must then be
        // inactive. A throw must carry exactly the expected message.
        try {
            const CodeFilter f = parseCodeList(c.text, c.mode);
            EXPECT_TRUE(c.refusal.isEmpty()) << c.text.toStdString();
            EXPECT_FALSE(f.active());
        } catch (const store::Refusal& e) {
            EXPECT_EQ(e.message(), c.refusal) << c.text.toStdString();
        }
    }
}

}  // namespace
}  // namespace reports_test
