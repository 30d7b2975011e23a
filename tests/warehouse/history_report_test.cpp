// The stock history list and its printouts, and the raw-material stock report on a day.
#include "ledger_fixture.h"

#include "base/config.h"
#include "base/run_state.h"
#include "print/printing.h"
#include "store/errors.h"
#include "support/printout.h"
#include "warehouse/history_report.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace ledger_test;
using warehouse::HistoryFilter;

namespace {

// The report's opening day. Setup posts rows the day before it, on it, and up to three days after
// it.
const QDate kOpening{2026, 3, 10};

// Posts one ledger movement, with document number 1 and no lot by default.
warehouse::Posting post(const QString& typ, const QString& indeks, double ilosc, const QDate& data,
                        const QString& partia = {}, const QString& nrdok = u"1"_s) {
    return warehouse::postMovement(
        {.typ = typ, .indeks = indeks, .nrdok = nrdok, .partia = partia, .ilosc = ilosc, .data = data});
}

class HistoryTest : public LedgerTest {
protected:
    // The working date is fixed, and the config and printer schemes are reset to defaults so the
    // printouts compare against the fixed expected files. Ledger ids follow posting order: flour
    // 1-6, yeast 7, salt 8, bread 9-11.
    void SetUp() override {
        LedgerTest::SetUp();
        base::run().dataPracy = QDate(2026, 3, 20);
        base::saveKonfig(base::defaultKonfig());
        store::exec(u"DELETE FROM tarn.konfigprn"_s);
        base::insertDefaultPrinterSchemes();
        addProduct(u"00001"_s, u"S"_s, u"TAK"_s);  // flour: rows before, on and after the opening day
        addProduct(u"00002"_s, u"S"_s, u"TAK"_s);  // yeast: rows only after the opening day
        addProduct(u"00003"_s, u"S"_s, u"NIE"_s);  // salt: not under stock control
        addProduct(u"00004"_s, u"G"_s, u"TAK"_s);  // bread: not a raw material
        // Flour: +10 the day before, +5 and -3 on the opening day, +4 a day later, -6 two days
        // later, +100 three days later.
        post(u"ZA"_s, u"00001"_s, 10, kOpening.addDays(-1), u"L1"_s, u"5"_s);
        post(u"ZA"_s, u"00001"_s, 5, kOpening, u"L2"_s, u"6"_s);
        post(u"PR"_s, u"00001"_s, -3, kOpening, u"L1"_s, u"2"_s);
        post(u"ZA"_s, u"00001"_s, 4, kOpening.addDays(1), u"L2"_s, u"7"_s);
        post(u"ZP"_s, u"00001"_s, -6, kOpening.addDays(2), u"L1"_s, u"12"_s);
        post(u"ZA"_s, u"00001"_s, 100, kOpening.addDays(3), u"L3"_s, u"8"_s);
        post(u"ZA"_s, u"00002"_s, 7, kOpening.addDays(1), u"D1"_s, u"7"_s);
        post(u"PR"_s, u"00003"_s, 9, kOpening.addDays(1));
        post(u"ZP"_s, u"00004"_s, 50, kOpening.addDays(1), {}, u"12"_s);
        post(u"FK"_s, u"00004"_s, 2, kOpening.addDays(2), {}, u"1/2026"_s);
        post(u"BO"_s, u"00004"_s, -1, kOpening.addDays(2), {}, u"3"_s);
    }

    static std::vector<qint64> ids(const std::vector<warehouse::HistoryLine>& lines) {
        std::vector<qint64> out;
        for (const auto& l : lines) out.push_back(l.id);
        return out;
    }

    // Looks up the dot-matrix scheme among those inserted in SetUp. If it is absent, adds a
    // failure and returns a default scheme.
    static print::Scheme dotMatrix() {
        for (const print::Scheme& s : print::readSchemes())
            if (s.nazwa == u"IGŁOWA - OKI"_s) return s;
        ADD_FAILURE() << "no dot-matrix scheme";
        return {};
    }
    // Runs the producer into the kind's output file and reads that file back as lines.
    static QStringList print(int kind, const print::Producer& producer) {
        producer({dotMatrix(), kind, 1, 1, print::pathOfKind(kind)});
        return test_support::printedLines(print::pathOfKind(kind));
    }
};

// Yeast's closing is checked as opening plus receipts, and its issues are not checked.
struct ReportCase {
    const char* name;
    QDate opening, closing;
    double opening1, receipts1, issues1, closing1;  // flour
    double opening2, receipts2;                       // yeast
};

TEST_F(HistoryTest, StockReportSplitsTheLedgerAtTheOpeningDay) {
    // First case: flour's opening is 10+5-3=12, receipts 4, issues -6 and closing 10. The +100
    // after the closing day is left out. Before every row: opening 0, receipts 10+5+4+100=119,
    // issues -3-6=-9, closing 110.
    const ReportCase cases[] = {
        // Rows dated on the opening day are in the opening balance, never in the receipts or issues.
        {"opening day inside", kOpening, kOpening.addDays(2), 12, 4, -6, 10, 0, 7},
        {"same day", kOpening, kOpening, 12, 0, 0, 12, 0, 0},
        {"same later day", kOpening.addDays(1), kOpening.addDays(1), 16, 0, 0, 16, 7, 0},
        {"before every row", kOpening.addDays(-2), kOpening.addDays(3), 0, 119, -9, 110, 0, 7},
        {"day before the opening day", kOpening.addDays(-1), kOpening, 10, 5, -3, 12, 0, 0},
    };
    for (const ReportCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto lines = warehouse::stockReport(c.opening, c.closing);
        // Salt, with no stock control, and bread, which is not type S, are left out.
        ASSERT_EQ(lines.size(), 2u) << "only the stock-controlled raw materials";
        EXPECT_EQ(lines[0].indeks, u"00001"_s);
        EXPECT_DOUBLE_EQ(lines[0].opening, c.opening1);
        EXPECT_DOUBLE_EQ(lines[0].receipts, c.receipts1);
        EXPECT_DOUBLE_EQ(lines[0].issues, c.issues1);
        EXPECT_DOUBLE_EQ(lines[0].closing, c.closing1);
        EXPECT_EQ(lines[1].indeks, u"00002"_s);
        EXPECT_DOUBLE_EQ(lines[1].opening, c.opening2);
        EXPECT_DOUBLE_EQ(lines[1].receipts, c.receipts2);
        EXPECT_DOUBLE_EQ(lines[1].closing, c.opening2 + c.receipts2);
    }
}

TEST_F(HistoryTest, FilterKeepsTheChosenRowsNewestFirst) {
    struct Case {
        const char* name;
        HistoryFilter f;
        std::vector<qint64> ids;
    };
    // Lists run newest first, except a code search alone, which keeps ascending id order. The
    // inclusive period holds ids 2 and 3 from the opening day and 4, 7, 8 and 9 from the next. A %
    // matches no code because the search is literal.
    const Case cases[] = {
        {"everything, BO included", {}, {11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1}},
        {"type label FK", {.typ = warehouse::typeOfLabel(u"FK - FAKTURA VAT SPRZEDAŻ - KOREKTA"_s)}, {10}},
        {"type label WSZYSTKIE", {.typ = warehouse::typeOfLabel(u"WSZYSTKIE"_s)}, {11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1}},
        {"code", {.tkod = u"K00002"_s}, {7}},
        {"lot", {.partia = u"L1"_s}, {5, 3, 1}},
        {"type and code", {.typ = u"ZA"_s, .tkod = u"K00001"_s}, {6, 4, 2, 1}},
        {"period inclusive", {.okres = true, .od = kOpening, .do_ = kOpening.addDays(1)}, {9, 8, 7, 4, 3, 2}},
        {"code search alone keeps the table order", {.kodZawiera = u"0004"_s}, {9, 10, 11}},
        {"code search is literal", {.kodZawiera = u"%"_s}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ids(warehouse::historyLines(c.f)), c.ids);
        // The grid reads the same list a page at a time.
        std::vector<qint64> paged;
        // Each page of 2 starts after the last id seen, and an empty page ends the loop. The pages
        // joined must equal the full list, in its order.
        qint64 after = 0;
        for (;;) {
            const auto page = warehouse::historyPage(c.f, after, 2);
            if (page.empty()) break;
            for (const auto& l : page) paged.push_back(l.id);
            after = page.back().id;
        }
        EXPECT_EQ(paged, c.ids);
    }
}

TEST_F(HistoryTest, PeriodNeedsBothDates) {
    // With the period on, an unfilled start date is refused first, then an unfilled end date. With
    // the period off, neither date is checked.
    const HistoryFilter f{.okres = true};
    const QDate empty(1899, 12, 30);
    try {
        warehouse::checkHistoryFilter(f, empty, kOpening);
        FAIL() << "refused";
    } catch (const store::Refusal& r) {
        EXPECT_EQ(QString::fromUtf8(r.what()), u"Pole >> data początkowa << - musi być wypełnione !!!"_s);
    }
    try {
        warehouse::checkHistoryFilter(f, kOpening, empty);
        FAIL() << "refused";
    } catch (const store::Refusal& r) {
        EXPECT_EQ(QString::fromUtf8(r.what()), u"Pole >> data końcowa << - musi być wypełnione !!!"_s);
    }
    EXPECT_NO_THROW(warehouse::checkHistoryFilter({.okres = false}, empty, empty));
}

TEST_F(HistoryTest, CardOfALotFilteredListShowsOnlyTheProductsRowsOfThatLot) {
    const QStringList lines =
        print(warehouse::kHistoryCardKind, warehouse::historyCardProducer({.partia = u"L1"_s}, u"00001"_s));
    test_support::compareLines(lines, test_support::expectedLines(u"warehouse/histanK.txt"_s));
}

TEST_F(HistoryTest, StockReportPrintout) {
    // firma3 is left empty.
    store::exec(u"UPDATE tarn.konfig SET firma1 = 'Piekarnia ROGAL s.c.', firma2 = 'Jan i Anna Rogalscy', "
                "firma3 = '', firma4 = '00-950 Warszawa', firma5 = 'ul. Chlebowa 1', firma6 = 'NIP 111-222-33-44'"_s);
    const QStringList lines =
        print(warehouse::kStockReportKind, warehouse::stockReportProducer(kOpening, kOpening.addDays(2)));
    test_support::compareLines(lines, test_support::expectedLines(u"warehouse/raportStanow.txt"_s));
}

TEST_F(HistoryTest, ListPrintoutSumsReceiptsAndIssues) {
    const QStringList lines =
        print(warehouse::kHistoryListKind, warehouse::historyListProducer({.tkod = u"K00004"_s}));
    ASSERT_GE(lines.size(), 12);
    EXPECT_EQ(lines[6].size(), 152);
    EXPECT_EQ(lines[6], u"| 00004|K00004  |Towar 00004                           |                            |  INW   |12-03-2026|     52.00|        0.00|       -1.00|    51.00|"_s);
    EXPECT_EQ(lines[10], QString(103, u' ') + u"Podsumowanie:       52.00        -1.00"_s);
}

}  // namespace
