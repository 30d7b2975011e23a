#pragma once
// The delivery matrix as an .xlsx workbook: products down, (route, contractor) columns across,
// the quantities in the crossing cells and a "S U M A" column. The order screen's export and
// the delivery-note list's export both write it.
//
// Layout (1-based rows and columns, as the bakery's sheet has always been), on a worksheet named
// for what it holds:
//   row 1: column 1 the label (the order table or "Dostawy"), column 2 the date, column 3
//          "Trasa", columns 4.. the route of each contractor column;
//   row 2: column 3 "Kontrahent", columns 4.. the contractor number;
//   row 3: "Indeks", "Kod", "Nazwa wyrobu" over the first three columns, columns 4.. the
//          contractor code, and "S U M A" two columns after the last contractor column;
//   rows 4..: one row per product, ordered by code: index, code, name, then the quantities and
//          the row's sum (written only when above 0).
// Every column thus has its heading; the label stands in row 1 rather than over the names.
// Several entries for the same product and column are added up: a contractor who orders a
// product on one route in two courses gets the total, not the last course's quantity.
#include <QDate>
#include <QString>
#include <QVariantList>
#include <vector>

namespace print {

struct MatrixProduct {
    QString indeks;  // the product index (text, keeps its leading zeros)
    QString tkod;
    QString nazwa;
};

struct MatrixColumn {
    int trasa = 0;     // route
    int kontrah = 0;   // contractor number
    QString kkod;      // contractor code
};

struct MatrixEntry {
    MatrixProduct product;
    MatrixColumn column;
    double ilosc = 0;  // entries of 0 or less write nothing and make no row or column
};

struct OrderMatrix {
    QDate data;        // row 1, column 2
    QString etykieta;  // row 1, column 1
    QString arkusz;    // the worksheet's name ("Dowody dostaw"); cut to what a sheet name may hold
    std::vector<MatrixEntry> entries;
};

// Writes the workbook to a temporary file beside `path` and renames it over `path` only when
// it is complete, so a failure leaves an existing file as it was. Throws store::DbError with
// the reason when the file cannot be written or the matrix does not fit a worksheet.
void writeOrderMatrix(const QString& path, const OrderMatrix& matrix);

// A plain workbook: one worksheet, rows[i][j] in row i + 1 and column j + 1; numbers as numbers,
// anything else as text, null values left empty. Written and renamed as above.
void writeRowsWorkbook(const QString& path, const std::vector<QVariantList>& rows);

}  // namespace print
