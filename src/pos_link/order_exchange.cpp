/*
 * Moves orders between the order table in use and the outside in two directions. Export builds a
 * filter over the six course quantities, the route and the product kind, reads the order rows
 * joined to products and contractors, and turns each positive course quantity into one entry of
 * the delivery matrix workbook. Import has two steps. readPosOrders reads the remote point-of-sale
 * rows not yet imported and sorts them into listed and skipped. importujZamowienia then merges the
 * listed orders per shop and product and writes them in one local transaction. orderTable checks
 * the table name on both paths.
 */
#include "pos_link/order_exchange.h"

#include "base/system_of_work.h"
#include "pos_link/connection.h"
#include "print/xlsx_matrix.h"
#include "store/connection.h"
#include "store/paths.h"
#include "store/transaction.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlQuery>
#include <map>

using namespace Qt::StringLiterals;

namespace pos_link {

namespace {

// The table name is pasted into SQL text, so only a name that orders::orderSetOfTable knows is
// accepted; any other name throws before a query runs.
QString orderTable(const orders::OrderSet& set) {
    if (!orders::orderSetOfTable(set.table)) throw store::DbError(u"Nieznana tabela zamówień: "_s + set.table);
    return u"tarn."_s + set.table;
}


}  // namespace

// ---- export ----------------------------------------------------------------------------------

QString defaultExportPath(ProductKind kind, const QDate& dataPracy) {
    // Indexed by the enum's value (Piekarnicze 0, Cukiernicze 1, Lacznie 2), so the array must
    // follow the enum's order.
    static const char* const prefix[] = {"rogalnia_", "cukiernia_", "razem_"};
    // absolutePath of the root gives the directory that contains it, not the root itself.
    const QString dir = QFileInfo(store::Paths::root()).absolutePath();
    return QDir(dir).filePath(QString::fromLatin1(prefix[static_cast<int>(kind)]) +
                              dataPracy.toString(u"dd-MM-yyyy"_s) + u".xlsx"_s);
}

void eksportujZamowienia(const OrderExport& r) {
    // The base filter keeps only rows whose six course quantities add up to more than 0; a NULL
    // course counts as 0.
    QString where = u"COALESCE(o.ilosc, 0) + COALESCE(o.k2, 0) + COALESCE(o.k3, 0) + COALESCE(o.k4, 0) + "
                    "COALESCE(o.k5, 0) + COALESCE(o.k6, 0) > 0"_s;
    QVariantMap params;
    if (r.tylkoZaakceptowane) where += u" AND o.akc = 'T'"_s;
    // One placeholder :r is used in all six route comparisons, so a row passes when any course
    // runs on that route.
    if (r.trasa > 0) {
        where += u" AND (o.t1 = :r OR o.t2 = :r OR o.t3 = :r OR o.t4 = :r OR o.t5 = :r OR o.t6 = :r)"_s;
        params.insert(u":r"_s, r.trasa);
    }
    // gatunek 1 means pastry and anything else bakery; a product with no gatunek counts as bakery.
    if (r.rodzaj != ProductKind::Lacznie) {
        where += u" AND COALESCE(t.gatunek, 0) = :g"_s;
        params.insert(u":g"_s, r.rodzaj == ProductKind::Cukiernicze ? 1 : 0);
    }
    QSqlQuery q = store::exec(
        u"SELECT o.nr_kontrah, o.nr_towaru, o.ilosc, o.k2, o.k3, o.k4, o.k5, o.k6, o.t1, o.t2, o.t3, o.t4, o.t5, "
        "o.t6, t.tkod, t.nazwa, k.kkod FROM %1 o "
        "LEFT JOIN tarn.towary t ON t.indeks = o.nr_towaru LEFT JOIN tarn.kontrah k ON k.numer = o.nr_kontrah "
        "WHERE %2"_s.arg(orderTable(r.set), where),
        params);
    print::OrderMatrix m;
    m.data = r.dataPracy;
    m.etykieta = r.set.label;
    m.arkusz = u"Zamówienia"_s;
    while (q.next()) {
        const print::MatrixProduct product{q.value(1).toString(), q.value(14).toString().trimmed(),
                                           q.value(15).toString().trimmed()};
        // Course c pairs quantity column 2+c (ilosc, k2..k6) with route column 8+c (t1..t6). For
        // example, a row with 0 in course 1 and 5 in course 3 gives one entry, routed by t3.
        for (int c = 0; c < 6; ++c) {
            const double qty = q.value(2 + c).toDouble();
            if (qty > 0)
                m.entries.push_back({product, {q.value(8 + c).toInt(), q.value(0).toInt(), q.value(16).toString().trimmed()}, qty});
        }
    }
    print::writeOrderMatrix(r.path, m);
}

// ---- import ----------------------------------------------------------------------------------

int weekdayNumberOfLabel(const QString& label) {
    for (int i = 0; i < 7; ++i) {
        // Seven days in a row from a fixed start cover each weekday exactly once, so every name
        // that weekdayOf gives can be found.
        const base::Weekday w = base::weekdayOf(QDate(2023, 1, 1).addDays(i));
        if (w.name == label) return w.number;
    }
    return 0;
}

namespace {

// termin as the point-of-sale system writes it: year in characters 1-4, month 6-7, day 9-10.
QDate dateOfTermin(const QString& termin, const QDate& today) {
    const QString t = termin.trimmed();
    // An empty termin means the order is for `today`. A text shorter than 10 characters cannot
    // hold the fixed positions and gives an invalid date.
    if (t.isEmpty()) return today;
    if (t.size() < 10) return {};
    bool y = false, m = false, d = false;
    // The separators at characters 5 and 8 are not checked. A part that is not a number, or a
    // month or day out of range, gives an invalid date.
    const QDate date(t.mid(0, 4).toInt(&y), t.mid(5, 2).toInt(&m), t.mid(8, 2).toInt(&d));
    return y && m && d ? date : QDate();
}

QString indexOf(const QString& raw) {
    const QString t = raw.trimmed();
    bool digits = !t.isEmpty();
    for (const QChar c : t) digits = digits && c.isDigit();
    // Only an all-digit index shorter than five characters is padded, so "42" becomes "00042". Any
    // other index stays as it is after trimming.
    return digits && t.size() < 5 ? t.rightJustified(5, u'0') : t;
}

}  // namespace

PosOrderList readPosOrders(const QSqlDatabase& main, const orders::OrderSet& set, const QDate& dataPracy,
                           const QDate& today) {
    PosOrderList out;
    const int weekday = weekdayNumberOfLabel(set.label);
    const QList<QVariantMap> rows = rrows(
        main, u"SELECT punkt, indeks, tkod, nazwa, ilosc, termin, kurs FROM zamowienia WHERE import = 0 "
              "ORDER BY punkt, tkod, termin, kurs"_s);
    for (const QVariantMap& row : rows) {
        PosOrder o;
        const QString punkt = row.value(u"punkt"_s).toString().trimmed();
        bool numeric = false;
        o.punkt = punkt.toLongLong(&numeric);
        o.indeks = indexOf(row.value(u"indeks"_s).toString());
        o.tkod = row.value(u"tkod"_s).toString().trimmed();
        o.nazwa = row.value(u"nazwa"_s).toString().trimmed();
        o.ilosc = row.value(u"ilosc"_s).toDouble();
        o.termin = row.value(u"termin"_s).toString().trimmed();
        const QVariant kurs = row.value(u"kurs"_s);
        // A missing course becomes 0, which the range check below skips as out of range.
        o.kurs = kurs.isNull() ? 0 : kurs.toInt();
        const QString who = u"Punkt %1, %2 %3, termin \"%4\", kurs %5"_s.arg(punkt, o.tkod, o.nazwa, o.termin,
                                                                             kurs.toString());
        const QDate date = dateOfTermin(o.termin, today);
        // An unreadable date is reported before the working-day filter, because its day cannot be
        // known.
        if (!date.isValid()) {
            out.skipped << who + u": błędny termin"_s;
            continue;
        }
        // Orders of other days are dropped without a note in skipped.
        if (date != dataPracy || base::weekdayOf(date).number != weekday) continue;
        // The checks run in this order, and only the first failure is named. The shop and the
        // product are looked up in the local tables once per row.
        if (!numeric || !store::scalar(u"SELECT 1 FROM tarn.kontrah WHERE numer = :k"_s, {{u":k"_s, o.punkt}}).isValid())
            out.skipped << who + u": nieznany punkt sprzedaży"_s;
        else if (!store::scalar(u"SELECT 1 FROM tarn.towary WHERE indeks = :i"_s, {{u":i"_s, o.indeks}}).isValid())
            out.skipped << who + u": nieznany towar "_s + o.indeks;
        else if (o.kurs < 1 || o.kurs > 6)
            out.skipped << who + u": kurs spoza zakresu 1-6"_s;
        else if (o.ilosc < 0)
            out.skipped << who + u": ujemna ilość"_s;
        else
            out.listed.push_back(o);
    }
    return out;
}

void importujZamowienia(const orders::OrderSet& set, const std::vector<PosOrder>& listed) {
    // Called only to validate the table before anything is merged or written.
    orderTable(set);
    // The orders of one shop and product become one line; the same course adds up.
    std::vector<std::pair<qint64, orders::OrderLine>> lines;
    // Maps (shop, product) to its place in lines, so lines keep the order in which each pair first
    // appears. Two orders for course 2 with 3 and 4 give ilosc[1] = 7.
    std::map<std::pair<qint64, QString>, size_t> at;
    for (const PosOrder& o : listed) {
        // The course is checked again because it becomes the array index kurs-1.
        if (o.kurs < 1 || o.kurs > 6) throw store::DbError(u"Kurs %1 spoza zakresu 1-6"_s.arg(o.kurs));
        const auto key = std::make_pair(o.punkt, o.indeks);
        auto it = at.find(key);
        if (it == at.end()) {
            it = at.emplace(key, lines.size()).first;
            lines.push_back({o.punkt, orders::OrderLine{o.indeks, {}}});
        }
        lines[it->second].second.ilosc[static_cast<size_t>(o.kurs - 1)] += o.ilosc;
    }
    // Commit is reached only after every line is written; an exception on any line skips it.
    store::Transaction tx;
    for (const auto& [contractor, line] : lines) {
        // An imported line replaces all courses of the standing order of that shop and product.
        if (orders::loadLine(set, contractor, line.nrTowaru))
            orders::changeLine(set, contractor, line);
        else
            orders::addLine(set, contractor, line);
    }
    tx.commit();
}

}  // namespace pos_link
