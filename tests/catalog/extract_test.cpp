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

using catalog_test::CatalogTest;

namespace {

class ExtractTest : public CatalogTest {
protected:
    void SetUp() override {
        CatalogTest::SetUp();
        addProduct({{QStringLiteral("indeks"), QStringLiteral("20002")}, {QStringLiteral("rodzaj"), QStringLiteral("G")},
                    {QStringLiteral("nazwa"), QStringLiteral("Chleb żytni <razowy>")}, {QStringLiteral("waga"), 500},
                    {QStringLiteral("przypiek"), 12.5}, {QStringLiteral("cena_sp"), 3.456}, {QStringLiteral("stan"), 10}});
        addProduct({{QStringLiteral("indeks"), QStringLiteral("20001")}, {QStringLiteral("rodzaj"), QStringLiteral("G")},
                    {QStringLiteral("nazwa"), QStringLiteral("Bułka")}, {QStringLiteral("cena_sp"), 0.6}});
        addProduct({{QStringLiteral("indeks"), QStringLiteral("30001")}, {QStringLiteral("rodzaj"), QStringLiteral("S")},
                    {QStringLiteral("nazwa"), QStringLiteral("Mąka")}, {QStringLiteral("cena_zak"), 1.2345}});
    }
    static QString plain(const QString& html) {
        QTextDocument d;
        d.setHtml(html);
        return d.toPlainText();
    }
};

TEST_F(ExtractTest, FinishedGoodsAndRawMaterials) {
    const catalog::Report g = catalog::productExtract(QLatin1Char('G'), QDate(2026, 3, 5));
    EXPECT_EQ(g.title, QStringLiteral("Wyciąg z bazy wyrobów gotowych"));
    const QString gt = plain(g.html);
    EXPECT_TRUE(gt.contains(QStringLiteral("Data: 05-03-2026")));  // the working date given
    EXPECT_TRUE(gt.contains(QStringLiteral("Waga i przypiek")));
    EXPECT_TRUE(gt.contains(QStringLiteral("Chleb żytni <razowy>")));  // escaped, shown as typed
    EXPECT_TRUE(gt.contains(QStringLiteral("500 / 12.50")));
    EXPECT_TRUE(gt.contains(QStringLiteral("3.46")));
    EXPECT_FALSE(gt.contains(QStringLiteral("Mąka")));
    EXPECT_LT(gt.indexOf(QStringLiteral("Bułka")), gt.indexOf(QStringLiteral("Chleb")));  // by name
    EXPECT_FALSE(gt.contains(QStringLiteral("Cena zak.")));

    const catalog::Report s = catalog::productExtract(QLatin1Char('S'), QDate(2026, 3, 5));
    EXPECT_EQ(s.title, QStringLiteral("Wyciąg z bazy surowców"));
    const QString st = plain(s.html);
    EXPECT_TRUE(st.contains(QStringLiteral("Nazwa surowca")));
    EXPECT_TRUE(st.contains(QStringLiteral("Cena zak.")));
    EXPECT_TRUE(st.contains(QStringLiteral("1.23")));
    EXPECT_FALSE(st.contains(QStringLiteral("Bułka")));
}

TEST_F(ExtractTest, PreviewPaginatesAndSavesPdf) {
    const catalog::Report g = catalog::productExtract(QLatin1Char('G'), QDate(2026, 3, 5));
    ui::ReportPreview* preview = ui::showReport(nullptr, g.title, g.html, QPageLayout::Landscape);
    EXPECT_EQ(preview->windowTitle(), g.title);
    EXPECT_GE(preview->pageCount(), 1);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("asortyment.pdf"));
    preview->savePdf(pdf);
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.read(5).startsWith("%PDF"));
    EXPECT_THROW(preview->savePdf(dir.filePath(QStringLiteral("brak/katalogu.pdf"))), store::DbError);
    delete preview;
}

}  // namespace
