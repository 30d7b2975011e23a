// The accounting export: the file byte for byte for each kind of document, the marking after the
// whole file is in place, the command line, and a program killed in the middle of a large export.
#include "reports/reports_fixture.h"

#include "base/run_state.h"
#include "invoices/money.h"
#include "reports/accounting_export.h"
#include "store/connection.h"
#include "store/errors.h"
#include "store/transaction.h"
#include "support/child.h"
#include "support/rows.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <cstdio>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace reports;

namespace reports_test {
namespace {

using test_support::insertRow;

// Returns an empty array when the file cannot be opened, so a missing export compares unequal to
// any non-empty golden file instead of throwing.
QByteArray readBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Golden files are read from the reports folder under ROGAL_TEST_DATA; the name is appended as
// given, e.g. "eksportFVS.txt".
QByteArray golden(const QString& name) { return readBytes(QStringLiteral(ROGAL_TEST_DATA) + u"/reports/"_s + name); }

// Every line of the file ends in CR LF and the bytes decode as Windows-1250 by iconv.
void expectWindowsText(const QString& path) {
    const QByteArray bytes = readBytes(path);
    // An empty or missing file stops the check here, before the line-ending scan and iconv run on
    // nothing.
    ASSERT_FALSE(bytes.isEmpty());
    EXPECT_TRUE(bytes.endsWith("\r\n"));
    // Every '\n' must follow a '\r'; a newline at byte 0 or after any other byte fails at once and
    // reports its offset.
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\n') {
            ASSERT_TRUE(i > 0 && bytes[i - 1] == '\r') << "bare LF at byte " << i;
        }
    }
    // Runs the external iconv tool on the file, which must be on the PATH; a nonzero exit means
    // some bytes did not convert from that code page, and iconv's stderr is shown with the
    // failure.
    QProcess iconv;
    iconv.start(u"iconv"_s, {u"-f"_s, u"CP1250"_s, u"-t"_s, u"UTF-8"_s, path});
    ASSERT_TRUE(iconv.waitForFinished(30000));
    EXPECT_EQ(iconv.exitCode(), 0) << iconv.readAllStandardError().toStdString();
}

QString eksportOf(const QString& table, const QString& where, const QVariantMap& params = {}) {
    // Table and condition are spliced into the SQL text with arg, so callers pass fixed conditions
    // and only params are bound; the tests compare the result with "TAK" for a marked row and with
    // an empty string for an unmarked one.
    return store::scalar(u"SELECT eksport FROM tarn.%1 WHERE %2"_s.arg(table, where), params).toString();
}

class ExportTest : public ReportsTest {
protected:
    void SetUp() override {
        // The base setup runs first because every add call writes into the database it prepares;
        // after it, each test starts with the same invoice, correction, purchase and cash report.
        ReportsTest::SetUp();
        addAccountsAndContractors();
        addInvoice();
        addCorrection();
        addPurchase();
        addCashReport();
        // Each test writes into its own temporary root, so files from one test never reach
        // another.
        path_ = root_.root() + u"/eksport.txt"_s;
    }
    QString path_;
};

TEST_F(ExportTest, TheFileOfEachModeIsTheHandWrittenOneByteForByte) {
    struct Case {
        ExportMode mode;
        const char* golden;
    };
    // Each mode exports exactly what documentsForExport selects, with default options, so nothing
    // is marked and the bytes must match the hand-written file exactly.
    for (const Case& c : {Case{ExportMode::Sales, "eksportFVS.txt"}, Case{ExportMode::Purchases, "eksportFVZ.txt"},
                          Case{ExportMode::Reports, "eksportRT.txt"}}) {
        SCOPED_TRACE(c.golden);
        const ExportResult r = runExport(c.mode, documentsForExport(c.mode), path_, {});
        EXPECT_EQ(readBytes(path_), golden(QString::fromLatin1(c.golden)));
        expectWindowsText(path_);
        EXPECT_TRUE(r.unbalanced.isEmpty()) << r.unbalanced.join(u"; "_s).toStdString();
        EXPECT_TRUE(r.replacedCharacters.isEmpty());
        EXPECT_EQ(r.marked, 0);
    }
    // The invoice is written first: the register is read from its last (oldest) row.
    const std::vector<ExportDocument> docs = documentsForExport(ExportMode::Sales);
    // The two sales documents are the invoice and the correction added in SetUp.
    ASSERT_EQ(docs.size(), 2u);
    EXPECT_EQ(docs[0].korekta, u"FA"_s);
}

TEST_F(ExportTest, MarkingTouchesOnlyTheWrittenDocumentAndSkipsItNextTime) {
    // An invoice numbered like the correction: marking the correction leaves it unmarked.
    addSalesDocument({{u"numer"_s, 1}, {u"nr_str"_s, u"1/2026"_s}, {u"korekta"_s, u"FA"_s}, {u"data_w"_s, u"2026-02-01"_s},
                      {u"data_s1"_s, u"2026-02-01"_s}, {u"wartosc"_s, 0.0}},
                     {});
    ExportOptions mark;
    // With mark set, runExport sets eksport to "TAK" on each document it wrote.
    mark.mark = true;
    // Documents are addressed by number and kind together, so invoice 1/FA is a different row from
    // correction 1/KOR and must stay unmarked.
    ExportResult r = runExport(ExportMode::Sales, {{1, u"KOR"_s}}, path_, mark);
    EXPECT_EQ(r.written, 1);
    EXPECT_EQ(r.marked, 1);
    EXPECT_EQ(eksportOf(u"dok_fakt"_s, u"numer = 1 AND korekta = 'KOR'"_s), u"TAK"_s);
    EXPECT_TRUE(eksportOf(u"dok_fakt"_s, u"numer = 1 AND korekta = 'FA'"_s).isEmpty());

    // Without "again" a marked document writes neither its contractor nor its document block.
    r = runExport(ExportMode::Sales, {{1, u"KOR"_s}}, path_, mark);
    // With mark but without again, the already-marked correction is skipped: nothing is written
    // apart from the INFO block.
    EXPECT_EQ(r.written, 0);
    EXPECT_FALSE(readBytes(path_).contains("Kontrahent{\r\n\tid =65540"));
    EXPECT_TRUE(readBytes(path_).endsWith("\t}\r\n}\r\n"));  // the INFO block alone

    ExportOptions again = mark;
    // again writes marked documents too; markedMeanwhile stays empty because the mark predates
    // this run rather than appearing during it.
    again.again = true;
    r = runExport(ExportMode::Sales, {{1, u"KOR"_s}}, path_, again);
    EXPECT_EQ(r.written, 1);
    EXPECT_TRUE(r.markedMeanwhile.isEmpty());

    // Purchases and reports are marked by their own keys.
    runExport(ExportMode::Purchases, {{4, {}}}, path_, mark);
    runExport(ExportMode::Reports, {{2, {}}}, path_, mark);
    EXPECT_EQ(eksportOf(u"dok_zak"_s, u"pozycja_r = 4"_s), u"TAK"_s);
    EXPECT_EQ(eksportOf(u"dok_raptr"_s, u"numer = 2"_s), u"TAK"_s);
}

TEST_F(ExportTest, ADocumentAnotherWorkstationMarkedMeanwhileIsReported) {
    ExportOptions mark;
    mark.mark = true;
    // While the last document is read, "another workstation" marks the first one.
    const ExportResult r = runExport(ExportMode::Sales, documentsForExport(ExportMode::Sales), path_, mark,
                                     [](int position, int maximum) {
                                         // The callback sees position equal to maximum once the
                                         // last document is read. The update there marks FA 12
                                         // after this run has already read it as unmarked, so the
                                         // run writes both documents, marks only the other one and
                                         // lists FA 12 in markedMeanwhile and in the summary.
                                         if (position == maximum)
                                             store::exec(u"UPDATE tarn.dok_fakt SET eksport = 'TAK' WHERE numer = 12"_s);
                                     });
    EXPECT_EQ(r.written, 2);
    EXPECT_EQ(r.marked, 1);
    EXPECT_EQ(r.markedMeanwhile, QStringList{u"FA 12"_s});
    EXPECT_TRUE(exportSummary(r).contains(u"FA 12"_s));
}

TEST_F(ExportTest, AFileThatCannotBeWrittenMarksNothingAndKeepsTheOldFile) {
    ExportOptions mark;
    mark.mark = true;
    // The brak directory does not exist, so the file cannot be created; runExport throws DbError
    // and no invoice is marked, because marking waits for a complete file.
    EXPECT_THROW(runExport(ExportMode::Sales, documentsForExport(ExportMode::Sales), root_.root() + u"/brak/eksport.txt"_s, mark),
                 store::DbError);
    EXPECT_EQ(test_support::count(u"dok_fakt"_s, u"eksport = 'TAK'"_s), 0);

    // An old file is placed at path_, and the export then targets path_ + ".d", which is created
    // as a directory and cannot be written; the old file beside it must keep its exact bytes.
    QFile old(path_);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("stary plik\r\n");
    old.close();
    QDir().mkdir(path_ + u".d"_s);
    EXPECT_THROW(runExport(ExportMode::Sales, documentsForExport(ExportMode::Sales), path_ + u".d"_s, mark), store::DbError);
    EXPECT_EQ(readBytes(path_), QByteArray("stary plik\r\n"));
}

TEST_F(ExportTest, UnbalancedPostingsAndForeignCharactersAreListed) {
    // The header says 100 but the lines add up to 90.
    addSalesDocument({{u"numer"_s, 20}, {u"nr_str"_s, u"20/2026"_s}, {u"korekta"_s, u"FA"_s}, {u"data_w"_s, u"2026-03-06"_s},
                      {u"data_s1"_s, u"2026-03-06"_s}, {u"wartosc"_s, 100.0}, {u"nt05"_s, 100.0}},
                     {{u"00003"_s, u"Chałka ñandu"_s, u"G"_s, u"0"_s, 9, 10}});
    // The header carries 100 in wartosc and nt05, while the single line is 9 × 10 = 90 at VAT 0,
    // so the export still writes the document and reports WN 100,00 against MA 90,00.
    const ExportResult r = runExport(ExportMode::Sales, {{20, u"FA"_s}}, path_, {});
    ASSERT_EQ(r.unbalanced.size(), 1);
    EXPECT_TRUE(r.unbalanced[0].startsWith(u"FVS 20/2026: WN 100,00 MA 90,00"_s)) << r.unbalanced[0].toStdString();
    // "ł" exists in the target code page and is written as one byte, while "ñ" does not and
    // becomes '?'; each replaced character is listed once with the document number.
    ASSERT_EQ(r.replacedCharacters.size(), 1);
    EXPECT_EQ(r.replacedCharacters[0], u"FVS 20/2026: ñ"_s);
    EXPECT_TRUE(readBytes(path_).contains("Cha\xb3ka ?andu"));
}

TEST_F(ExportTest, APostingOnAnAccountNotConfiguredIsReported) {
    ExportResult r = runExport(ExportMode::Sales, {{12, u"FA"_s}, {1, u"KOR"_s}}, path_, {});
    EXPECT_TRUE(r.withoutAccount.isEmpty());
    // Clearing the vatn1 setting leaves invoice 12's VAT posting without an account; the document
    // is still written and counted, but it is listed in withoutAccount and in the summary. The
    // correction is not listed.
    test_support::setKonfig("vatn1", QString());
    r = runExport(ExportMode::Sales, {{12, u"FA"_s}, {1, u"KOR"_s}}, path_, {});
    EXPECT_EQ(r.written, 2);
    EXPECT_EQ(r.withoutAccount, QStringList{u"FVS 12/2026"_s});
    EXPECT_TRUE(exportSummary(r).contains(u"Dekrety bez numeru konta"_s)) << exportSummary(r).toStdString();
}

TEST_F(ExportTest, TheEdgeCasesOfPostings) {
    // An invoice without lines: buyer and VAT only, with an empty description.
    addSalesDocument({{u"numer"_s, 30}, {u"nr_str"_s, u"30/2026"_s}, {u"korekta"_s, u"FA"_s}, {u"data_w"_s, u"2026-03-07"_s},
                      {u"wartosc"_s, 0.0}},
                     {});
    runExport(ExportMode::Sales, {{30, u"FA"_s}}, path_, {});
    QByteArray f = readBytes(path_);
    // An invoice without lines yields only two Zapis blocks, buyer and VAT, and an empty FK
    // description; its VAT posts on 221 as the second posting.
    EXPECT_EQ(f.count("\tZapis{"), 2);
    EXPECT_TRUE(f.contains("\topis FK = \r\n"));
    EXPECT_TRUE(f.contains("konto =221\r\n\t\tIdDlaRozliczen =2"));

    // Six lines of one kind name the first three; "S" and "O" lines post on sm and so.
    std::vector<Line> lines;
    // Six "S" lines at 5 % worth 1 each make 6 on account 702, whose description names only M1 to
    // M3. The "O" line, 1 × 2 at 23 %, posts on 704, so the header is 6 + 0.3 + 2 + 0.46 = 8.76.
    for (int i = 1; i <= 6; ++i) lines.push_back({u"0010%1"_s.arg(i), u"M%1"_s.arg(i), u"S"_s, u"5"_s, 1, 1});
    lines.push_back({u"00050"_s, u"Skrzynka"_s, u"O"_s, u"23"_s, 1, 2});
    addSalesDocument({{u"numer"_s, 31}, {u"nr_str"_s, u"31/2026"_s}, {u"korekta"_s, u"FA"_s}, {u"data_w"_s, u"2026-03-07"_s},
                      {u"wartosc"_s, 8.76}, {u"nt05"_s, 6.0}, {u"vat5"_s, 0.3}, {u"nt22"_s, 2.0}, {u"vat22"_s, 0.46}},
                     lines);
    const ExportResult r = runExport(ExportMode::Sales, {{31, u"FA"_s}}, path_, {});
    f = readBytes(path_);
    EXPECT_TRUE(f.contains("\topis FK = Materia\xb3y \\ Opakowania \\ \r\n"));
    EXPECT_TRUE(f.contains("kwota =6\r\n\t\tkonto =702\r\n\t\tIdDlaRozliczen =2\r\n\t\topis =M1\\M2\\M3\\\r\n"));
    EXPECT_TRUE(f.contains("konto =704\r\n\t\tIdDlaRozliczen =3\r\n\t\topis =Skrzynka\r\n"));
    EXPECT_TRUE(r.unbalanced.isEmpty());

    // A bank report and a report whose payments exceed its receipts.
    test_support::insertRow(u"dok_raptr"_s, {{u"numer"_s, 3}, {u"data"_s, u"2026-03-06"_s}, {u"typ"_s, u"BANK"_s},
                                             {u"przenies"_s, 0.0}, {u"obrwn"_s, 0.0}, {u"obrma"_s, 40.5}});
    test_support::insertRow(u"dok_trans"_s, {{u"id"_s, 3}, {u"typ"_s, u"BW"_s}, {u"numer"_s, 1}, {u"data_w"_s, u"2026-03-06"_s},
                                             {u"kindeks"_s, 7}, {u"dtyp"_s, u"DZAK"_s}, {u"dwplata"_s, 40.5}, {u"numer_r"_s, 3}});
    runExport(ExportMode::Reports, {{3, {}}}, path_, {});
    f = readBytes(path_);
    for (const char* expected : {"\tsymbol FK =RB\r\n", "\tkod =RB 3/2026\r\n", "\tkwota =40,5\r\n", "\tSaldoZRK =-40,5\r\n",
                                 "\tKontoKasy =131\r\n", "\tobsluguj jak =WB\r\n",
                                 "strona =WN\r\n\t\tkwota =40,5\r\n\t\tkonto =204K7\r\n",
                                 "strona =MA\r\n\t\tkwota =40,5\r\n\t\tkonto =131\r\n"})
        EXPECT_TRUE(f.contains(expected)) << expected;
}

TEST_F(ExportTest, AnInvoiceBilledAtARoundedPriceAndItsCorrectionBalance) {
    // 464 rolls at 0.485 are billed at 0.49 (227.36); the price written with two decimals from its
    // binary value would read 0.48 (222.72) and leave the document 4.64 short on the Ma side.
    const std::vector<invoices::MoneyLine> sold{{0.485, 464, u"5"_s}, {4.6851, 109, u"5"_s}};
    const std::vector<invoices::MoneyLine> corrected{{0.485, 400, u"5"_s}, {4.6851, 109, u"5"_s}};
    // Both cenysp settings must balance. With 0 the lines count at 0.49 and 4.69 (464 × 0.49 =
    // 227.36, 109 × 4.69 = 511.21); with 1 they count at 225.04 (464 × 0.485) plus 510.67.
    for (const int cenysp : {0, 1}) {
        test_support::setKonfig("cenysp", cenysp);
        // Each round deletes documents 40 and up, with their lines, so invoice 40 and correction
        // 41 are added fresh under the current cenysp.
        store::exec(u"DELETE FROM tarn.dok_fakt WHERE numer >= 40"_s);
        store::exec(u"DELETE FROM tarn.poz_fakt WHERE nr_fa >= 40"_s);
        // Every row gets index 00002 and takes its VAT group, quantity and price from the
        // MoneyLine; oryginal 40/2026 ties the correction to the invoice.
        auto add = [&](qint64 numer, const QString& korekta, const QString& nrStr, const base::VatTotals& t,
                       const std::vector<invoices::MoneyLine>& lines) {
            std::vector<Line> rows;
            for (const invoices::MoneyLine& l : lines) rows.push_back({u"00002"_s, u"Bułka"_s, u"G"_s, l.vat, l.ilosc, l.cenaJ});
            addSalesDocument({{u"numer"_s, numer}, {u"nr_str"_s, nrStr}, {u"korekta"_s, korekta}, {u"oryginal"_s, u"40/2026"_s},
                              {u"data_w"_s, u"2026-03-09"_s}, {u"data_s1"_s, u"2026-03-09"_s}, {u"wartosc"_s, t.wartosc},
                              {u"nt05"_s, t.nt05}, {u"vat5"_s, t.vat5}},
                             rows);
        };
        // Header totals come from the invoicing functions with the same cenysp, so the stored
        // header is the one billing would produce, and the export has to match it.
        add(40, u"FA"_s, u"40/2026"_s, invoices::invoiceTotals(sold, cenysp, 1), sold);
        add(41, u"KOR"_s, u"41/K/2026"_s, invoices::correctionTotals(sold, corrected, cenysp, 1), corrected);
        const ExportResult r = runExport(ExportMode::Sales, {{40, u"FA"_s}, {41, u"KOR"_s}}, path_, {});
        EXPECT_EQ(r.written, 2);
        EXPECT_TRUE(r.unbalanced.isEmpty()) << cenysp << ": " << r.unbalanced.join(u"; "_s).toStdString();
        const std::optional<PostingScheme> s = postingScheme(40, u"FA"_s);
        ASSERT_TRUE(s);
        EXPECT_NEAR(s->rows[1].ma, cenysp ? 225.04 + 510.67 : 227.36 + 511.21, 1e-9);
        EXPECT_NEAR(s->winien, s->ma, 1e-9);
    }
}

TEST_F(ExportTest, APurchaseLineCountsAtTheValueThePurchaseStores) {
    // 500.5 kg of flour at 2.59: 1296.295 is 1296.29499... as a binary value, so the purchase's
    // two-decimal rounding stores and shows 1296.29 (VAT 5 %: 64.81, gross 1361.10). The export
    // books that figure, not the product of quantity and price.
    insertRow(u"dok_zak"_s, {{u"pozycja_r"_s, 9}, {u"numer"_s, u"FV/500/2026"_s}, {u"nr_str"_s, u"9/2026"_s}, {u"nr_kontr"_s, 7},
                             {u"kkod"_s, u"MLYN"_s}, {u"typ_dok"_s, 0}, {u"typdz"_s, 1}, {u"okres"_s, u"202603"_s},
                             {u"data_w"_s, u"2026-03-05"_s}, {u"data_r"_s, u"2026-03-05"_s}, {u"nt05"_s, 1296.29},
                             {u"vat05"_s, 64.81}, {u"br05"_s, 1361.10}, {u"netto"_s, 1296.29}, {u"podatek"_s, 64.81},
                             {u"brutto"_s, 1361.10}, {u"splacono"_s, 0}});
    insertRow(u"poz_zak"_s, {{u"pozycja_r"_s, 9}, {u"indeks"_s, u"00100"_s}, {u"nzw_towar"_s, u"Mąka żytnia 720"_s},
                             {u"rodzaj"_s, u"S"_s}, {u"gr_pod"_s, u"5"_s}, {u"ilosc"_s, 500.5}, {u"cena"_s, 2.59},
                             {u"wartosc"_s, 1296.29}, {u"podatek"_s, 64.81}, {u"brutto"_s, 1361.10}});
    // The purchase is addressed by pozycja_r 9 alone.
    const ExportResult r = runExport(ExportMode::Purchases, {{9, QString()}}, path_, {});
    EXPECT_EQ(r.written, 1);
    EXPECT_TRUE(r.unbalanced.isEmpty()) << r.unbalanced.join(u"; "_s).toStdString();
    const QString text = QString::fromLatin1(readBytes(path_));
    // Amounts are written with a decimal comma, so the stored 1296.29 appears as "=1296,29".
    EXPECT_TRUE(text.contains(u"=1296,29\r\n"_s)) << text.toStdString();
    EXPECT_FALSE(text.contains(u"1296,295"_s)) << text.toStdString();
}

TEST_F(ExportTest, ThePostingPreviewOfAnInvoiceAndOfACorrection) {
    // Invoice 12 posts 141 WN on the buyer account 201K5 against 105 MA on 701, plus 704 and VAT
    // on 221; both sides total 141.
    const std::optional<PostingScheme> s = postingScheme(12, u"FA"_s);
    ASSERT_TRUE(s);
    ASSERT_EQ(s->rows.size(), 4u);
    EXPECT_EQ(s->rows[0].konto, u"201K5"_s);
    EXPECT_DOUBLE_EQ(s->rows[0].winien, 141);
    EXPECT_EQ(s->rows[1].konto, u"701"_s);
    EXPECT_DOUBLE_EQ(s->rows[1].ma, 105);
    EXPECT_EQ(s->rows[2].konto, u"704"_s);
    EXPECT_EQ(s->rows[3].konto, u"221"_s);
    EXPECT_DOUBLE_EQ(s->winien, 141);
    EXPECT_DOUBLE_EQ(s->ma, 141);
    // The correction counts its change (10 -> 8: -2 loaves), not its corrected lines.
    const std::optional<PostingScheme> k = postingScheme(1, u"KOR"_s);
    ASSERT_TRUE(k);
    ASSERT_EQ(k->rows.size(), 3u);
    EXPECT_DOUBLE_EQ(k->rows[1].ma, -9);
    EXPECT_EQ(k->rows[2].konto, u"222"_s);
    EXPECT_NEAR(k->ma, -9.45, 1e-9);
    // A number with no document gives no scheme at all rather than an empty one.
    EXPECT_FALSE(postingScheme(99, u"FA"_s));
}

TEST_F(ExportTest, TheCommandLineWritesTheSameFileAndMarks) {
    // The in-process database is shut down so the separate ROGALDB_EXE process can open the same
    // root.
    store::Db::shutdown();
    auto run = [&](const QStringList& args) {
        QProcess p;
        p.start(QStringLiteral(ROGALDB_EXE), QStringList{u"--root"_s, root_.root(), u"eksport"_s} + args);
        EXPECT_TRUE(p.waitForFinished(60000));
        return p.exitCode();
    };
    // Only this run passes --zaznacz, so at the end exactly the two invoices are marked and no
    // purchase is.
    EXPECT_EQ(run({u"DEMO"_s, u"2026"_s, u"faktury"_s, path_, u"--zaznacz"_s}), 0);
    EXPECT_EQ(readBytes(path_), golden(u"eksportFVS.txt"_s));
    EXPECT_EQ(run({u"DEMO"_s, u"2026"_s, u"zakupy"_s, path_, u"--od"_s, u"2026-03-04"_s, u"--do"_s, u"2026-03-04"_s}), 0);
    EXPECT_EQ(readBytes(path_), golden(u"eksportFVZ.txt"_s));
    // A start date after the only purchase, with no end date, writes a file with no Dokument
    // block.
    EXPECT_EQ(run({u"DEMO"_s, u"2026"_s, u"zakupy"_s, path_, u"--od"_s, u"2026-03-05"_s}), 0);
    EXPECT_FALSE(readBytes(path_).contains("Dokument{"));
    // Exit code 2 covers a bad argument, such as the unknown mode "paragony" or a date not in
    // YYYY-MM-DD form. Code 1 covers an unknown firm or an output path that cannot be written.
    EXPECT_EQ(run({u"DEMO"_s, u"2026"_s, u"paragony"_s, path_}), 2);
    EXPECT_EQ(run({u"DEMO"_s, u"2026"_s, u"faktury"_s, path_, u"--od"_s, u"1-3-2026"_s}), 2);
    EXPECT_EQ(run({u"BRAK"_s, u"2026"_s, u"faktury"_s, path_}), 1);
    EXPECT_EQ(run({u"DEMO"_s, u"2026"_s, u"faktury"_s, root_.root() + u"/brak/x.txt"_s}), 1);
    // The root is reopened in this process so the marks the child left can be counted.
    test_support::openRootInChild(root_.root());
    EXPECT_EQ(test_support::count(u"dok_fakt"_s, u"eksport = 'TAK'"_s), 2);
    EXPECT_EQ(test_support::count(u"dok_zak"_s, u"eksport = 'TAK'"_s), 0);
}

// ---- a program killed during a large export --------------------------------------------------

constexpr int kBigCount = 3000;

// Child mode "eksport-duzy" takes the root and the target file as arguments. It prints a POSITION
// line every 500 positions and DONE after runExport returns, flushing each time so the parent sees
// the line while the child is still running.
[[maybe_unused]] test_support::ChildMode bigExport("eksport-duzy", [](const QStringList& args) {
    test_support::openRootInChild(args.value(0));
    base::run().firma = u"DEMO"_s;
    base::run().rok = 2026;
    ExportOptions mark;
    mark.mark = true;
    runExport(ExportMode::Sales, documentsForExport(ExportMode::Sales), args.value(1), mark, [](int position, int) {
        if (position % 500 == 0) {
            std::printf("POSITION %d\n", position);
            std::fflush(stdout);
        }
    });
    std::printf("DONE\n");
    std::fflush(stdout);
    return 0;
});

TEST_F(ExportTest, AKilledExportLeavesNoDocumentMarkedWithoutACompleteFile) {
    {
        // The 3000 extra invoices are committed in one transaction before any child starts, so
        // each round exports the same set.
        store::Transaction tx;
        for (int i = 100; i < 100 + kBigCount; ++i)
            addSalesDocument({{u"numer"_s, i}, {u"nr_str"_s, u"%1/2026"_s.arg(i)}, {u"korekta"_s, u"FA"_s},
                              {u"data_w"_s, u"2026-03-08"_s}, {u"data_s1"_s, u"2026-03-08"_s}, {u"wartosc"_s, 4.725},
                              {u"nt05"_s, 4.5}, {u"vat5"_s, 0.225}},
                             {{u"00001"_s, u"Chleb wiejski"_s, u"G"_s, u"5"_s, 1, 4.5}});
        tx.commit();
    }
    // The total also counts the invoice and the correction from SetUp.
    const int total = kBigCount + 2;
    // Killed while reading, and (the last round) let run to its end.
    for (const char* killAt : {"POSITION 500", "POSITION 2500", "DONE"}) {
        SCOPED_TRACE(killAt);
        // The file name ends with the last word of the marker, e.g. duzy_500.txt, so rounds never
        // share a file.
        const QString target = root_.root() + u"/duzy_%1.txt"_s.arg(QString::fromLatin1(killAt).section(u' ', -1));
        store::Db::shutdown();
        QProcess child;
        test_support::startChild(child, u"eksport-duzy"_s, {root_.root(), target});
        QByteArray out;
        while (!out.contains(killAt) && child.waitForReadyRead(120000)) out += child.readAllStandardOutput();
        child.kill();
        child.waitForFinished(30000);
        test_support::openRootInChild(root_.root());
        const int marked = test_support::count(u"dok_fakt"_s, u"eksport = 'TAK'"_s);
        const QByteArray file = readBytes(target);
        // The rule under test: documents are marked only when the file holds every document and
        // its closing braces. With nothing marked, a file that exists must still be complete.
        if (marked > 0) {
            EXPECT_EQ(marked, total);
            EXPECT_EQ(file.count("\r\nDokument{\r\n"), total);
            EXPECT_TRUE(file.endsWith("\t}\r\n}\r\n"));
        } else if (!file.isEmpty()) {
            EXPECT_EQ(file.count("\r\nDokument{\r\n"), total);  // renamed into place only when whole
        }
        if (QByteArray(killAt) == "DONE") {
            EXPECT_EQ(marked, total);
        }
        // All marks are cleared so the next round starts from an unmarked database.
        store::exec(u"UPDATE tarn.dok_fakt SET eksport = ''"_s);
    }
}

}  // namespace
}  // namespace reports_test
