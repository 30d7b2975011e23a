// The delivery matrix workbook, read back by another spreadsheet reader: the layout, cells of the
// same product and column added up, and the target replaced only by a complete file.
#include "print/xlsx_matrix.h"

#include "store/errors.h"
#include "support/xlsx_reader.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using print::MatrixEntry;
using print::OrderMatrix;

namespace {

MatrixEntry entry(const QString& indeks, const QString& tkod, const QString& nazwa, int trasa, int kontrah,
                  const QString& kkod, double ilosc) {
    return {{indeks, tkod, nazwa}, {trasa, kontrah, kkod}, ilosc};
}

// Contractor 5 takes bread on route 2 in two courses and on route 3 once; contractor 9 takes
// rolls on route 2; a zero entry makes no row.
OrderMatrix smallMatrix() {
    OrderMatrix m;
    m.data = QDate(2026, 12, 14);
    m.etykieta = u"Poniedziałek"_s;
    m.entries = {
        entry(u"00012"_s, u"B01"_s, u"Chleb żytni"_s, 2, 5, u"SKLEP5"_s, 10),
        entry(u"00007"_s, u"A01"_s, u"Bułka"_s, 2, 9, u"ABC"_s, 3),
        entry(u"00012"_s, u"B01"_s, u"Chleb żytni"_s, 3, 5, u"SKLEP5"_s, 6),
        entry(u"00012"_s, u"B01"_s, u"Chleb żytni"_s, 2, 5, u"SKLEP5"_s, 4),
        entry(u"00099"_s, u"Z99"_s, u"Nic"_s, 2, 5, u"SKLEP5"_s, 0),
    };
    return m;
}

QStringList filesIn(const QString& dir) {
    return QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
}

}  // namespace

TEST(XlsxMatrix, LayoutAndSummedCellsAsAnotherReaderSeesThem) {
    QTemporaryDir dir;
    const QString path = dir.filePath(u"rogalnia_14-12-2026.xlsx"_s);
    print::writeOrderMatrix(path, smallMatrix());

    const QMap<QString, QVariant> expected{
        {u"A1"_s, u"Poniedziałek"_s}, {u"B1"_s, QDate(2026, 12, 14)},
        {u"C1"_s, u"Trasa"_s}, {u"C2"_s, u"Kontrahent"_s}, {u"A3"_s, u"Indeks"_s}, {u"B3"_s, u"Kod"_s},
        {u"C3"_s, u"Nazwa wyrobu"_s},
        // columns ordered by route, then contractor code
        {u"D1"_s, 2.0}, {u"E1"_s, 2.0}, {u"F1"_s, 3.0},
        {u"D2"_s, 9.0}, {u"E2"_s, 5.0}, {u"F2"_s, 5.0},
        {u"D3"_s, u"ABC"_s}, {u"E3"_s, u"SKLEP5"_s}, {u"F3"_s, u"SKLEP5"_s},
        {u"H3"_s, u"S U M A"_s},
        // products ordered by code, the index keeps its zeros
        {u"A4"_s, u"00007"_s}, {u"B4"_s, u"A01"_s}, {u"C4"_s, u"Bułka"_s}, {u"D4"_s, 3.0}, {u"H4"_s, 3.0},
        {u"A5"_s, u"00012"_s}, {u"B5"_s, u"B01"_s}, {u"C5"_s, u"Chleb żytni"_s},
        {u"E5"_s, 14.0},  // 10 + 4 on the same route: added, not replaced
        {u"F5"_s, 6.0}, {u"H5"_s, 20.0},
    };
    EXPECT_EQ(test_support::readXlsxCells(path), expected);
    EXPECT_EQ(filesIn(dir.path()), QStringList{u"rogalnia_14-12-2026.xlsx"_s});
}

TEST(XlsxMatrix, EmptyMatrixStillHasItsHeadings) {
    QTemporaryDir dir;
    const QString path = dir.filePath(u"dd.xlsx"_s);
    print::writeOrderMatrix(path, {QDate(2026, 1, 2), u"Dostawy"_s, u"Dowody dostaw"_s, {}});
    const QMap<QString, QVariant> expected{
        {u"A1"_s, u"Dostawy"_s}, {u"B1"_s, QDate(2026, 1, 2)},
        {u"C1"_s, u"Trasa"_s}, {u"C2"_s, u"Kontrahent"_s}, {u"A3"_s, u"Indeks"_s}, {u"B3"_s, u"Kod"_s},
        {u"C3"_s, u"Nazwa wyrobu"_s},
        {u"E3"_s, u"S U M A"_s}};
    EXPECT_EQ(test_support::readXlsxCells(path), expected);
    EXPECT_EQ(test_support::readXlsxSheetTitle(path), u"Dowody dostaw"_s);
    // A name a sheet cannot hold is made one it can.
    print::writeOrderMatrix(path, {QDate(2026, 1, 2), u"Dostawy"_s, u"Zamówienia [pon/wt]: kurs*1 i 2 oraz 3?"_s, {}});
    EXPECT_EQ(test_support::readXlsxSheetTitle(path), u"Zamówienia ponwt kurs1 i 2 oraz"_s);
}

TEST(XlsxMatrix, ReplacesAnOldFileOnlyWithACompleteOne) {
    QTemporaryDir dir;
    const QString path = dir.filePath(u"dd.xlsx"_s);
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("stary plik");
    }
    // A name longer than a cell can hold makes the write fail half way.
    OrderMatrix bad = smallMatrix();
    bad.entries.push_back(entry(u"00013"_s, u"B02"_s, QString(40000, u'x'), 1, 1, u"K"_s, 1));
    EXPECT_THROW(print::writeOrderMatrix(path, bad), store::DbError);
    QFile kept(path);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("stary plik"));
    EXPECT_EQ(filesIn(dir.path()), QStringList{u"dd.xlsx"_s});

    print::writeOrderMatrix(path, smallMatrix());
    EXPECT_EQ(test_support::readXlsxCells(path).value(u"H5"_s), QVariant(20.0));
    EXPECT_EQ(filesIn(dir.path()), QStringList{u"dd.xlsx"_s});
}

TEST(XlsxMatrix, MissingDirectoryIsReported) {
    QTemporaryDir dir;
    EXPECT_THROW(print::writeOrderMatrix(dir.filePath(u"nie_ma/dd.xlsx"_s), smallMatrix()), store::DbError);
}
