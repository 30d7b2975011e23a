#pragma once
// The two read-only views of the stock ledger: the stock history (a filtered list of ledger rows,
// newest first, with the card of one product and the list as printouts) and the raw-material stock
// report on a day (opening balance, receipts, issues and closing balance of every stock-controlled
// raw material). Nothing here writes to a table.
#include "print/printing.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <functional>
#include <vector>

namespace warehouse {

inline constexpr int kHistoryCardKind = 8;   // histanK.txt
inline constexpr int kHistoryListKind = 9;   // histanL.txt
inline constexpr int kStockReportKind = 47;  // raportStanow.txt

// What the history list shows: every condition that is set narrows it; an empty one adds none.
struct HistoryFilter {
    QString typ{};      // two letters ("FK"); empty: every type, BO included
    QString tkod{};     // product code, equal
    QString partia{};   // lot, equal
    QString kodZawiera{};  // "Kod asortymentu:": the code contains the text
    bool okres = false;
    QDate od{}, do_{};  // inclusive, with okres
};

// A stock-taking's rows are stored as "BO" but shown as "INW" (a BO reads as an opening balance),
// in the list, on the printouts and in the filter, whose types end with kStocktakingLabel; every
// other type is shown as stored. storedType turns a shown type back.
QString shownType(const QString& typ);
QString storedType(const QString& shown);
inline const QString kStocktakingLabel = QStringLiteral("INW - INWENTARYZACJA");
// The type labels of the filter: the ledger's own, then the stock-taking.
QStringList historyTypeLabels();

// The two letters of a type label of the filter ("FK - FAKTURA ..." -> "FK"; "WSZYSTKIE" -> "").
QString typeOfLabel(const QString& label);

// Checks the dates of a filter with a period; throws store::Refusal naming the empty date.
void checkHistoryFilter(const HistoryFilter& f, const QDate& od, const QDate& doDaty);

// The WHERE clause (with a leading " WHERE " or empty) and its bound values for a filter.
struct SqlCondition {
    QString where;
    QVariantMap params;
};
SqlCondition historyCondition(const HistoryFilter& f);

// The rows of the list, in its order: newest first, except a code search alone, which keeps the
// table order (ascending id).
QString historyOrder(const HistoryFilter& f);

// One ledger row as the views read it.
struct HistoryLine {
    qint64 id = 0;
    QString typ, indeks, tkod, nazwa, nrdok, partia;
    double stanprzed = 0, ilosc = 0, stanpo = 0, stanpartii = 0;
    QDate data;
};
std::vector<HistoryLine> historyLines(const HistoryFilter& f);
// One page of the list for a grid that reads its rows as they are shown: up to `limit` rows that
// follow the row `afterId` in the list's order (afterId 0: from the first row). Each page is an
// index search on id, so the list opens at once however long the ledger is.
std::vector<HistoryLine> historyPage(const HistoryFilter& f, qint64 afterId, int limit);

// The card of one product (the rows of the list whose indeks is the product's) and the list.
print::Producer historyCardProducer(const HistoryFilter& f, const QString& indeks);
print::Producer historyListProducer(const HistoryFilter& f);

// One line of the raw-material stock report.
struct StockReportLine {
    QString indeks, tkod, nazwa;
    double opening = 0, receipts = 0, issues = 0, closing = 0;
};
// Every raw material (rodzaj S) under stock control (stany TAK), in table order: the opening is
// the balance after the newest row dated on or before the opening day; receipts and issues sum
// the rows from the day after the opening day to the closing day.
// A database error while reading one product's figures goes to onError (with the product and the
// error text) and the report goes on without that product.
using ReportErrorHandler = std::function<void(const QString& message)>;
std::vector<StockReportLine> stockReport(const QDate& opening, const QDate& closing,
                                         const ReportErrorHandler& onError = {});
print::Producer stockReportProducer(const QDate& opening, const QDate& closing,
                                    const ReportErrorHandler& onError = {});

}  // namespace warehouse
