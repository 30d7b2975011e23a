/*
 * Reads the movement history in tarn.historia and turns it into filtered lists, pages and printed
 * text reports. A HistoryFilter becomes a WHERE clause with bound parameters in historyCondition
 * and an order in historyOrder; historyLines and historyPage both build on these, and the card and
 * list producers print from historyLines. stockReport works out each tracked raw material's
 * opening stock, receipts, issues and closing stock for a period from the same table, and
 * stockReportProducer prints it under the owner lines from the configuration. The producers are
 * closures, so their queries run only when the print job runs. The stored type BO is shown as INW,
 * and mapped back when filtering.
 */
#include "warehouse/history_report.h"

#include "base/config.h"
#include "base/helpers.h"
#include "base/run_state.h"
#include "store/connection.h"
#include "store/errors.h"
#include "warehouse/ledger.h"

#include <QSqlQuery>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace warehouse {

namespace {

// Cuts the text to the width before Wypelnij fills it, so an over-long value cannot push later
// columns out of line.
QString field(const QString& s, int width) { return base::Wypelnij(u"P"_s, s.left(width), width); }
QString num(double v, int width) { return base::formatNumber(v, width, 2); }
QString dateText(const QDate& d) { return d.toString(u"dd-MM-yyyy"_s); }

// Column numbers follow the SELECT lists of historyLines and historyPage; changing one means
// changing all three.
HistoryLine lineOf(const QSqlQuery& q) {
    HistoryLine l;
    l.id = q.value(0).toLongLong();
    l.typ = q.value(1).toString();
    l.indeks = q.value(2).toString();
    l.tkod = q.value(3).toString();
    l.nazwa = q.value(4).toString();
    l.stanprzed = q.value(5).toDouble();
    l.ilosc = q.value(6).toDouble();
    l.stanpo = q.value(7).toDouble();
    l.nrdok = q.value(8).toString();
    l.data = q.value(9).toDate();
    l.partia = q.value(10).toString();
    l.stanpartii = q.value(11).toDouble();
    return l;
}

// The columns of the card that follow the product: lot, type, date, stock before, receipt,
// issue, stock after, each as wide as its heading (the type indented by two blanks).
QString cardColumns(const HistoryLine& l) {
    // A positive quantity goes to the receipt column, anything else to the issue column with its
    // sign kept: ilosc -5 prints 0.00 and -5.00, and 0 prints zero in both.
    const double przychod = l.ilosc > 0 ? l.ilosc : 0.0;
    const double rozchod = l.ilosc > 0 ? 0.0 : l.ilosc;
    // Widths 28, 8, 10, 10, 12, 12 and 9 plus eight bars make 97 characters, the length of the
    // card rule and headings.
    return u"|"_s + field(l.partia, 28) + u"|"_s + field(u"  "_s + shownType(l.typ), 8) + u"|"_s + field(dateText(l.data), 10) +
           u"|"_s + num(l.stanprzed, 10) + u"|"_s + num(przychod, 12) + u"|"_s + num(rozchod, 12) + u"|"_s +
           num(l.stanpo, 9) + u"|"_s;
}

const QString kCardHeader1 =
    u"| Numer partii               |   Typ  |   Data   |   Stan   |  PRZYCHÓD  |   ROZCHÓD  |   Stan  |"_s;
const QString kCardHeader2 =
    u"|                            |operacji| operacji |początkowy|            |            | końcowy |"_s;

void legend(print::TextFile& f, const print::Scheme& sc) {
    f.line(sc.normal() + u"LEGENDA:"_s);
    f.line();
    f.line(u"ZA - ZAKUP   ZK - ZAKUP-KOREKTA   ZP - ZLECENIE PRODUKCYJNE    PR - PROTOKÓL ROZBIEZNOSCI"_s);
    f.line(u"DD - DOWÓD DOSTAWY    FA - FAKTURA VAT SPRZEDAŻ    WW - WYDANIE WEWNĘTRZNE    INW - INWENTARYZACJA"_s);
}

}  // namespace

// Only BO and INW are mapped; every other code passes through unchanged and untrimmed.
QString shownType(const QString& typ) { return typ.trimmed() == u"BO"_s ? u"INW"_s : typ; }
QString storedType(const QString& shown) { return shown.trimmed() == u"INW"_s ? u"BO"_s : shown; }
QStringList historyTypeLabels() { return movementTypeLabels() << kStocktakingLabel; }

// Labels read like "ZA - ZAKUP": the part before " - " is trimmed and mapped back, giving ZA.
// Empty or WSZYSTKIE gives an empty type, which adds no type condition.
QString typeOfLabel(const QString& label) {
    if (label.isEmpty() || label == u"WSZYSTKIE"_s) return {};
    return storedType(label.section(u" - "_s, 0, 0).trimmed());
}

// Dates are checked only when the period filter is on; the Refusal names the field to return to.
void checkHistoryFilter(const HistoryFilter& f, const QDate& od, const QDate& doDaty) {
    if (!f.okres) return;
    // An empty date edit reads year 1899.
    if (!od.isValid() || od.year() <= 1899)
        throw store::Refusal(u"Pole >> data początkowa << - musi być wypełnione !!!"_s, u"od"_s);
    if (!doDaty.isValid() || doDaty.year() <= 1899)
        throw store::Refusal(u"Pole >> data końcowa << - musi być wypełnione !!!"_s, u"do"_s);
}

SqlCondition historyCondition(const HistoryFilter& f) {
    QStringList parts;
    SqlCondition c;
    if (!f.typ.isEmpty()) {
        parts << u"typ = :typ"_s;
        c.params[u":typ"_s] = f.typ;
    }
    if (!f.tkod.isEmpty()) {
        parts << u"tkod = :tkod"_s;
        c.params[u":tkod"_s] = f.tkod;
    }
    if (!f.partia.isEmpty()) {
        parts << u"partia = :partia"_s;
        c.params[u":partia"_s] = f.partia;
    }
    if (!f.kodZawiera.isEmpty()) {
        // The bang is escaped first so the escapes added for % and _ are not doubled: A_1% becomes
        // %A!_1!%% and matches the text literally anywhere in the code.
        parts << u"tkod LIKE :kodlike ESCAPE '!'"_s;
        QString t = f.kodZawiera;
        t.replace(u"!"_s, u"!!"_s).replace(u"%"_s, u"!%"_s).replace(u"_"_s, u"!_"_s);
        c.params[u":kodlike"_s] = u"%"_s + t + u"%"_s;
    }
    if (f.okres) {
        parts << u"data >= :od AND data <= :do"_s;
        c.params[u":od"_s] = f.od;
        c.params[u":do"_s] = f.do_;
    }
    // Conditions join with AND; with none there is no WHERE and every movement is returned.
    if (!parts.isEmpty()) c.where = u" WHERE "_s + parts.join(u" AND "_s);
    return c;
}

// A search by code fragment alone lists oldest first; any other filter lists newest first.
QString historyOrder(const HistoryFilter& f) {
    const bool codeSearchOnly = !f.kodZawiera.isEmpty() && f.typ.isEmpty() && f.tkod.isEmpty() &&
                                f.partia.isEmpty() && !f.okres;
    return codeSearchOnly ? u" ORDER BY id"_s : u" ORDER BY id DESC"_s;
}

std::vector<HistoryLine> historyLines(const HistoryFilter& f) {
    const SqlCondition c = historyCondition(f);
    QSqlQuery q = store::exec(u"SELECT id, typ, indeks, tkod, nazwa, stanprzed, ilosc, stanpo, nrdok, data, partia, "
                              "stanpartii FROM tarn.historia"_s +
                                  c.where + historyOrder(f),
                              c.params);
    std::vector<HistoryLine> out;
    while (q.next()) out.push_back(lineOf(q));
    return out;
}

// Keyset paging: afterId is the last id of the previous page and 0 or less means the first page.
// Newest-first pages continue below it, so after a page ending at id 500 the next takes id < 500
// up to limit rows.
std::vector<HistoryLine> historyPage(const HistoryFilter& f, qint64 afterId, int limit) {
    SqlCondition c = historyCondition(f);
    const QString order = historyOrder(f);
    // Direction is read from the order text, so the paging comparison stays in step with
    // historyOrder.
    const bool ascending = !order.endsWith(u"DESC"_s);
    if (afterId > 0) {
        c.where += (c.where.isEmpty() ? u" WHERE "_s : u" AND "_s) + (ascending ? u"id > :after"_s : u"id < :after"_s);
        c.params[u":after"_s] = afterId;
    }
    c.params[u":limit"_s] = limit;
    QSqlQuery q = store::exec(u"SELECT id, typ, indeks, tkod, nazwa, stanprzed, ilosc, stanpo, nrdok, data, partia, "
                              "stanpartii FROM tarn.historia"_s +
                                  c.where + order + u" LIMIT :limit"_s,
                              c.params);
    std::vector<HistoryLine> out;
    while (q.next()) out.push_back(lineOf(q));
    return out;
}

print::Producer historyCardProducer(const HistoryFilter& filter, const QString& indeks) {
    // The filter and index are captured by value; the history is read when the job runs.
    return [filter, indeks](const print::PrintJob& job) {
        std::vector<HistoryLine> rows = historyLines(filter);
        // Every row of the filter is fetched and then narrowed to the one product in memory.
        std::erase_if(rows, [&](const HistoryLine& l) { return l.indeks != indeks; });
        QString tkod, nazwa;
        if (!rows.empty()) {
            tkod = rows.front().tkod;
            nazwa = rows.front().nazwa;
        } else {
            // With no movements the heading takes code and name from the product row with the
            // lowest id_w; if none exists both stay empty.
            QSqlQuery q = store::exec(u"SELECT tkod, nazwa FROM tarn.towary WHERE indeks = :i ORDER BY id_w LIMIT 1"_s,
                                      {{u":i"_s, indeks}});
            if (q.next()) {
                tkod = q.value(0).toString();
                nazwa = q.value(1).toString();
            }
        }
        const print::Scheme& sc = job.scheme;
        print::TextFile f(job.path);
        f.line(sc.normal() + u"Kartoteka magazynowa - historia stanów "_s + dateText(base::workingDate()));
        f.line(QString(38, u'='));
        f.line(u"Kod: "_s + tkod + u"   Indeks: "_s + indeks);
        f.line(u"Nazwa: "_s + nazwa);
        const QString rule(97, u'-');
        f.line(sc.waski() + rule);
        f.line(kCardHeader1);
        f.line(kCardHeader2);
        f.line(rule);
        for (const HistoryLine& l : rows) f.line(cardColumns(l));
        f.line(rule);
        legend(f, sc);
        f.close();
    };
}

print::Producer historyListProducer(const HistoryFilter& filter) {
    return [filter](const print::PrintJob& job) {
        const std::vector<HistoryLine> rows = historyLines(filter);
        const print::Scheme& sc = job.scheme;
        print::TextFile f(job.path);
        f.line(sc.normal() + u"Historia stanów magazynowych "_s + dateText(base::workingDate()));
        f.line(QString(28, u'='));
        const QString rule(152, u'-');
        f.line(sc.waski() + rule);
        f.line(u"|Indeks|Kod     |Nazwa                                 "_s + kCardHeader1);
        f.line(u"|      |        |                                      "_s + kCardHeader2);
        f.line(rule);
        double przychod = 0, rozchod = 0;
        for (const HistoryLine& l : rows) {
            f.line(u"| "_s + l.indeks + u"|"_s + field(l.tkod, 8) + u"|"_s + field(l.nazwa, 38) + cardColumns(l));
            // Running totals use the same sign split as cardColumns, so the issue total is
            // negative.
            if (l.ilosc > 0)
                przychod += l.ilosc;
            else
                rozchod += l.ilosc;
        }
        f.line(rule);
        // The 103 blanks and the 13-character label end at column 116, putting the totals under
        // the receipt and issue columns.
        f.line(QString(103, u' ') + u"Podsumowanie:"_s + num(przychod, 12) + u" "_s + num(rozchod, 12));
        legend(f, sc);
        f.close();
    };
}

std::vector<StockReportLine> stockReport(const QDate& opening, const QDate& closing, const ReportErrorHandler& onError) {
    std::vector<StockReportLine> out;
    // Only products of kind S with stock control set to TAK are reported, in id_w order.
    QSqlQuery products = store::exec(
        u"SELECT indeks, tkod, nazwa FROM tarn.towary WHERE rodzaj = :s AND stany = :tak ORDER BY id_w"_s,
        {{u":s"_s, u"S"_s}, {u":tak"_s, u"TAK"_s}});
    // Opening stock is the stanpo of the latest movement (highest id) on or before the opening
    // date; a product with none opens at 0.
    QSqlQuery open = store::prepare(
        u"SELECT stanpo FROM tarn.historia WHERE indeks = :i AND data <= :d ORDER BY id DESC LIMIT 1"_s);
    // Receipts and issues are summed separately over movements after the opening date up to and
    // including the closing date.
    QSqlQuery sums = store::prepare(
        u"SELECT SUM(CASE WHEN ilosc > 0 THEN ilosc ELSE 0 END), SUM(CASE WHEN ilosc < 0 THEN ilosc ELSE 0 END) "
        "FROM tarn.historia WHERE indeks = :i AND data > :od AND data <= :do"_s);
    while (products.next()) {
        StockReportLine l;
        l.indeks = products.value(0).toString();
        l.tkod = products.value(1).toString();
        l.nazwa = products.value(2).toString();
        try {
            store::run(open, {{u":i"_s, l.indeks}, {u":d"_s, opening}});
            l.opening = open.next() ? open.value(0).toDouble() : 0.0;
            // Both prepared queries are finished so they can be run again for the next product.
            open.finish();
            store::run(sums, {{u":i"_s, l.indeks}, {u":od"_s, opening}, {u":do"_s, closing}});
            if (sums.next()) {
                l.receipts = sums.value(0).toDouble();
                l.issues = sums.value(1).toDouble();
            }
            sums.finish();
        } catch (const store::DbError& e) {
            if (onError)
                onError(u"Błąd odczytu danych surowca %1 (%2):\n%3"_s.arg(l.indeks, l.tkod.trimmed(),
                                                                           QString::fromUtf8(e.what())));
            continue;
        }
        // Issues are negative, so opening 100, receipts 30 and issues -45 close at 85.
        l.closing = l.opening + l.receipts + l.issues;
        out.push_back(l);
    }
    return out;
}

print::Producer stockReportProducer(const QDate& opening, const QDate& closing, const ReportErrorHandler& onError) {
    return [opening, closing, onError](const print::PrintJob& job) {
        const std::vector<StockReportLine> rows = stockReport(opening, closing, onError);
        const print::Scheme& sc = job.scheme;
        const base::Konfig k = base::readKonfig();
        print::TextFile f(job.path);
        f.line(sc.normal() + u"Raport stanów na dzień: "_s + dateText(closing));
        f.line(u"Bilans otwarcia z dnia: "_s + dateText(opening));
        f.line(QString(34, u'='));
        f.line(u"Właścicielem wydruku jest:"_s);
        f.line(QString(26, u'-'));
        // The owner block prints configuration entries firma1 to firma6, one line each.
        for (int i = 1; i <= 6; ++i) f.line(k.text(u"firma%1"_s.arg(i)));
        f.line();
        f.line();
        const QString rule(109, u'-');
        f.line(sc.waski() + rule);
        f.line(u"|Indeks|Kod     |Nazwa                                 |    Stan    |  PRZYCHÓD  |   ROZCHÓD  |     Stan    |"_s);
        f.line(u"|      |        |                                      | początkowy |            |            |   końcowy   |"_s);
        f.line(rule);
        for (const StockReportLine& l : rows)
            f.line(u"| "_s + l.indeks + u"|"_s + field(l.tkod, 8) + u"|"_s + field(l.nazwa, 38) + u"|"_s +
                   num(l.opening, 12) + u"|"_s + num(l.receipts, 12) + u"|"_s + num(l.issues, 12) + u"|"_s +
                   num(l.closing, 12) + u" |"_s);
        f.line(rule);
        f.line();
        f.line(u"Koniec wydruku !"_s);
        f.close();
    };
}

}  // namespace warehouse
