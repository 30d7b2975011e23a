// The product extract report: its heading and columns per kind, its rows in list order, and the
// report preview that shows it and writes it as a PDF file.
#include "catalog/extract.h"
#include "catalog_fixture.h"
#include "store/errors.h"
#include "ui/report_preview.h"

#include <QFile>
#include <QPrintPreviewWidget>
#include <QTemporaryDir>
#include <QTextDocument>

using namespace Qt::StringLiterals;

using catalog_test::CatalogTest;

namespace {

// Fixture that adds three products, two of kind G and one of kind S, on top of the catalog fixture
// before each test.
class ExtractTest : public CatalogTest {
protected:
    void SetUp() override {
        CatalogTest::SetUp();
        // The angle brackets in this name check escaping; waga 500 with przypiek 12.5 must read
        // "500 / 12.50", and cena_sp 3.456 must read "3.46".
        addProduct({{u"indeks"_s, u"20002"_s}, {u"rodzaj"_s, u"G"_s},
                    {u"nazwa"_s, u"Chleb żytni <razowy>"_s}, {u"waga"_s, 500},
                    {u"przypiek"_s, 12.5}, {u"cena_sp"_s, 3.456}, {u"stan"_s, 10}});
        // Added after the bread, yet the report must list it before the bread.
        addProduct({{u"indeks"_s, u"20001"_s}, {u"rodzaj"_s, u"G"_s},
                    {u"nazwa"_s, u"Bułka"_s}, {u"cena_sp"_s, 0.6}});
        // The only kind S row, so the G extract must leave it out; its cena_zak 1.2345 must show
        // as 1.23.
        addProduct({{u"indeks"_s, u"30001"_s}, {u"rodzaj"_s, u"S"_s},
                    {u"nazwa"_s, u"Mąka"_s}, {u"cena_zak"_s, 1.2345}});
    }
    // Parses the HTML and drops its tags, turning escaped characters back into text, so the checks
    // see the report as shown.
    static QString plain(const QString& html) {
        QTextDocument d;
        d.setHtml(html);
        return d.toPlainText();
    }
};

TEST_F(ExtractTest, FinishedGoodsAndRawMaterials) {
    // The date 5 March 2026 must appear as 05-03-2026.
    const catalog::Report g = catalog::productExtract(QLatin1Char('G'), QDate(2026, 3, 5));
    EXPECT_EQ(g.title, u"Wyciąg z bazy wyrobów gotowych"_s);
    const QString gt = plain(g.html);
    EXPECT_TRUE(gt.contains(u"Data: 05-03-2026"_s));  // the working date given
    EXPECT_TRUE(gt.contains(u"Waga i przypiek"_s));
    EXPECT_TRUE(gt.contains(u"Chleb żytni <razowy>"_s));  // escaped, shown as typed
    EXPECT_TRUE(gt.contains(u"500 / 12.50"_s));
    EXPECT_TRUE(gt.contains(u"3.46"_s));
    EXPECT_FALSE(gt.contains(u"Mąka"_s));
    EXPECT_LT(gt.indexOf(u"Bułka"_s), gt.indexOf(u"Chleb"_s));  // by name
    // Only the raw-material extract has a purchase price column.
    EXPECT_FALSE(gt.contains(u"Cena zak."_s));

    const catalog::Report s = catalog::productExtract(QLatin1Char('S'), QDate(2026, 3, 5));
    EXPECT_EQ(s.title, u"Wyciąg z bazy surowców"_s);
    const QString st = plain(s.html);
    EXPECT_TRUE(st.contains(u"Nazwa surowca"_s));
    EXPECT_TRUE(st.contains(u"Cena zak."_s));
    EXPECT_TRUE(st.contains(u"1.23"_s));
    EXPECT_FALSE(st.contains(u"Bułka"_s));
}

TEST_F(ExtractTest, PreviewPaginatesAndSavesPdf) {
    const catalog::Report g = catalog::productExtract(QLatin1Char('G'), QDate(2026, 3, 5));
    // Opened with no parent widget, so the test owns the preview and deletes it at the end.
    ui::ReportPreview* preview = ui::showReport(nullptr, g.title, g.html, QPageLayout::Landscape);
    EXPECT_EQ(preview->windowTitle(), g.title);
    EXPECT_GE(preview->pageCount(), 1);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(u"asortyment.pdf"_s);
    preview->savePdf(pdf);
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.read(5).startsWith("%PDF"));
    // The subdirectory does not exist, so writing fails and must throw store::DbError.
    EXPECT_THROW(preview->savePdf(dir.filePath(u"brak/katalogu.pdf"_s)), store::DbError);
    delete preview;
}

}  // namespace
