// The label from the command line (plain text, PDF, exit status 1 with what is missing) and the
// PDF itself read back with pdftotext and its bar code with zbarimg: Polish letters, the
// ingredients in order, the best-before date, and an A4 sheet of 24 labels.
#include "labels/label_fixture.h"

#include "labels/ean.h"
#include "labels/forms/label_printout.h"
#include "labels/label.h"
#include "store/connection.h"
#include "store/paths.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace labels_test {
namespace {

// The result of one external program. code stays -1 unless the program ended normally, so a crash
// never reads as success or as an ordinary failure code.
struct ToolRun {
    int code = -1;
    QString out, err;
};

// Starts the program, waits up to two minutes, and returns stdout and stderr decoded as UTF-8. A
// timeout is recorded as a test failure, but the run still returns whatever was read.
ToolRun run(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    EXPECT_TRUE(p.waitForFinished(120000)) << qPrintable(program);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

// ROGALDB_EXE is the path of the program under test, given as a macro when the tests are built.
ToolRun rogaldb(const QStringList& args) { return run(QStringLiteral(ROGALDB_EXE), args); }

// The PDF's text with its lines joined, as a reader would read it.
QString pdfText(const QString& pdf) {
    // '-' makes pdftotext write to stdout. simplified turns line breaks and runs of spaces into
    // single spaces, so text wrapped on the label still matches.
    const ToolRun r = run(u"pdftotext"_s, {pdf, u"-"_s});
    EXPECT_EQ(r.code, 0) << qPrintable(r.err);
    return r.out.simplified();
}

// Each text after the one before.
void expectInOrder(const QString& text, const QStringList& parts) {
    // Each part is searched from just past the end of the previous match, so 'ab' followed by 'b'
    // fails in 'ab'. A part that is not found (-1) fails the check and leaves the start unchanged,
    // so the parts after it are still checked.
    qsizetype at = 0;
    for (const QString& p : parts) {
        const qsizetype found = text.indexOf(p, at);
        EXPECT_GE(found, at) << qPrintable(p) << " in\n" << qPrintable(text);
        if (found >= 0) at = found + p.size();
    }
}

// An empty subclass, so these tests run under their own suite name with the label bakery.
class LabelOutputTest : public LabelTest {};

TEST_F(LabelOutputTest, CommandLinePrintsTheLabelOrListsWhatIsMissing) {
    buildShop();
    const QString dir = QDir(store::Paths::root()).absolutePath();
    // The arguments are the data root, the company, the year, the product, and the day the
    // best-before date counts from, written yyyy-MM-dd.
    const ToolRun ok = rogaldb({u"--root"_s, dir, u"etykieta"_s, u"DEMO"_s, u"2026"_s, u"20001"_s, u"--dzien"_s, u"2026-12-13"_s});
    ASSERT_EQ(ok.code, 0) << qPrintable(ok.err);
    // In plain text the allergens are in upper case. The trailing newlines check that these parts
    // end their lines.
    expectInOrder(ok.out, {u"CHLEB ŻYTNI NA ZAKWASIE\n"_s,
                           u"Składniki: MĄKA ŻYTNIA, zakwas żytni (MĄKA ŻYTNIA, woda), woda, sól, kminek.\n"_s,
                           u"Może zawierać: sezam.\n"_s, u"992 kJ / 234 kcal"_s, u"1,4 g"_s,
                           u"Najlepiej spożyć przed: 18-12-2026\n"_s, u"Masa netto: 700 g"_s, u"Producent: "_s});

    // With one caraway value missing: exit code 1, nothing on stdout, and the missing value named
    // on stderr.
    store::exec(u"UPDATE tarn.sur_etyk SET bialko = NULL WHERE indeks = '30009'"_s);
    const ToolRun missing = rogaldb({u"--root"_s, dir, u"etykieta"_s, u"DEMO"_s, u"2026"_s, u"20001"_s});
    EXPECT_EQ(missing.code, 1);
    EXPECT_TRUE(missing.out.isEmpty());
    EXPECT_TRUE(missing.err.contains(u"surowiec 30009 „KMINEK”: białko"_s)) << qPrintable(missing.err);

    // A day in the wrong form gives exit code 2, which stays apart from the 1 for missing data. An
    // unknown company gives 1.
    const ToolRun wrong = rogaldb({u"--root"_s, dir, u"etykieta"_s, u"DEMO"_s, u"2026"_s, u"20001"_s, u"--dzien"_s, u"13-12-2026"_s});
    EXPECT_EQ(wrong.code, 2);
    const ToolRun noCompany = rogaldb({u"--root"_s, dir, u"etykieta"_s, u"INNA"_s, u"2026"_s, u"20001"_s});
    EXPECT_EQ(noCompany.code, 1);
}

TEST_F(LabelOutputTest, PdfHoldsThePolishTextInOrderTheDateAndTheBarCode) {
    buildShop();
    QTemporaryDir tmp;
    const QString pdf = tmp.filePath(u"chleb.pdf"_s);
    const QString dir = QDir(store::Paths::root()).absolutePath();
    const ToolRun r = rogaldb({u"--root"_s, dir, u"etykieta"_s, u"DEMO"_s, u"2026"_s, u"20001"_s, u"--dzien"_s,
                           u"2026-12-13"_s, u"--pdf"_s, pdf});
    ASSERT_EQ(r.code, 0) << qPrintable(r.err);
    // Bold is not upper case: the PDF has the names as written.
    expectInOrder(pdfText(pdf), {u"CHLEB ŻYTNI NA ZAKWASIE"_s,
                                 u"Składniki: mąka żytnia, zakwas żytni (mąka żytnia, woda), woda, sól, kminek."_s,
                                 u"Może zawierać: sezam."_s, u"Wartość odżywcza w 100 g"_s, u"992 kJ / 234 kcal"_s,
                                 u"Najlepiej spożyć przed: 18-12-2026"_s, u"Przechowywanie: w suchym i chłodnym miejscu"_s,
                                 u"Masa netto: 700 g"_s, u"Piekarnia „ROGAL” Sp. z o.o."_s, u"62-300 Września"_s});
    // The bar code reads back as the product's EAN.
    const ToolRun png = run(u"pdftoppm"_s, {u"-r"_s, u"300"_s, u"-png"_s, u"-singlefile"_s, pdf, tmp.filePath(u"chleb"_s)});
    // -singlefile makes pdftoppm write the page at 300 dpi to the prefix plus .png. zbarimg -q
    // prints each code as type:digits.
    ASSERT_EQ(png.code, 0) << qPrintable(png.err);
    const ToolRun bars = run(u"zbarimg"_s, {u"-q"_s, tmp.filePath(u"chleb.png"_s)});
    EXPECT_EQ(bars.out.trimmed(), u"EAN-13:5901234123457"_s) << qPrintable(bars.err);
}

TEST_F(LabelOutputTest, A4SheetHoldsTwentyFourLabelsOnOnePage) {
    buildShop();
    const labels::LabelData data = labels::LabelData::load();
    std::vector<labels::Label> sheet;
    // Even i gives the bread and odd i gives the roll, 12 of each, so each best-before date should
    // appear 12 times.
    for (int i = 0; i < 24; ++i) sheet.push_back(*labels::computeLabel(data, i % 2 ? u"20002"_s : u"20001"_s).label);
    QTemporaryDir tmp;
    const QString pdf = tmp.filePath(u"arkusz.pdf"_s);
    labels::writeLabelsPdf(sheet, QDate(2026, 12, 13), pdf, labels::LabelLayout::A4x24);
    const ToolRun info = run(u"pdfinfo"_s, {pdf});
    EXPECT_TRUE(info.out.contains(QRegularExpression(u"Pages:\\s+1\\n"_s))) << qPrintable(info.out);
    // pdfinfo may state the A4 size with or without rounding, so both forms are accepted.
    EXPECT_TRUE(info.out.contains(u"595.276 x 841.89 pts"_s) || info.out.contains(u"595 x 842 pts"_s)) << qPrintable(info.out);
    const QString text = pdfText(pdf);
    EXPECT_EQ(text.count(u"Najlepiej spożyć przed: 18-12-2026"_s), 12);  // the rye bread keeps five days
    EXPECT_EQ(text.count(u"Najlepiej spożyć przed: 15-12-2026"_s), 12);  // the roll two
    // A 25th label starts a second sheet.
    sheet.push_back(sheet.front());
    labels::writeLabelsPdf(sheet, QDate(2026, 12, 13), pdf, labels::LabelLayout::A4x24);
    EXPECT_TRUE(run(u"pdfinfo"_s, {pdf}).out.contains(QRegularExpression(u"Pages:\\s+2\\n"_s)));
}

TEST_F(LabelOutputTest, ALabelTooLongForItsSizeIsRefusedNotPrintedUnreadable) {
    buildShop();
    // A filling whose own list runs long: on 58 x 40 mm it would need type under 0.9 mm.
    QString list;
    // Forty items push the filling's own list past what the small label can hold legibly.
    for (int i = 1; i <= 40; ++i) list += u"składnik nadzienia numer %1, "_s.arg(i);
    store::exec(u"UPDATE tarn.sur_etyk SET sklad = :s WHERE indeks = '30016'"_s, {{u":s"_s, list + u"MLEKO"_s}});
    const labels::Label roll = *labels::computeLabel(u"20002"_s).label;
    QTemporaryDir tmp;
    const QString pdf = tmp.filePath(u"bulka.pdf"_s);
    try {
        labels::writeLabelsPdf({roll}, QDate(2026, 12, 13), pdf, labels::LabelLayout::L58x40);
        ADD_FAILURE() << "a label in unreadable type was written";
    } catch (const store::Refusal& r) {
        EXPECT_TRUE(r.message().contains(u"nie mieści się czytelnym pismem na etykiecie 58 × 40 mm"_s))
            << qPrintable(r.message());
    }
    // A refusal writes no file, not even an empty one.
    EXPECT_FALSE(QFileInfo::exists(pdf));
    // The larger label takes it.
    labels::writeLabelsPdf({roll}, QDate(2026, 12, 13), pdf, labels::LabelLayout::L100x70);
    // The end of the filling's list, with its closing parenthesis, shows that nothing was cut off.
    EXPECT_TRUE(pdfText(pdf).contains(u"składnik nadzienia numer 40, MLEKO)"_s));
}

TEST(Ean13, CheckDigitAndModules) {
    // For 590123412345, the digits in odd places sum to 17 and those in even places to 22. 17 + 3
    // × 22 = 83, and (10 − 3) gives the check digit 7.
    EXPECT_EQ(labels::eanCheckDigit(u"590123412345"_s), 7);
    EXPECT_TRUE(labels::validEan13(u"5901234123457"_s));
    EXPECT_FALSE(labels::validEan13(u"5901234123458"_s));
    EXPECT_FALSE(labels::validEan13(u"59012341234"_s));
    const QString m = labels::ean13Modules(u"5901234123457"_s);
    // 95 modules are 3 for the start guard, 42 for the left six digits, 5 for the middle guard
    // (from 45), 42 for the right side and 3 for the end guard. A code of the wrong length gives
    // an empty string.
    EXPECT_EQ(m.size(), 95);
    EXPECT_TRUE(m.startsWith(u"101"_s) && m.endsWith(u"101"_s));
    EXPECT_EQ(m.mid(45, 5), u"01010"_s);
    EXPECT_TRUE(labels::ean13Modules(u"1234"_s).isEmpty());
}

}  // namespace
}  // namespace labels_test
