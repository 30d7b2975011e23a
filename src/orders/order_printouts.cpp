/*
 * Writes the two order printouts as fixed-width text files. Both start with head() (printer codes,
 * title, working date) and end with foot(), which also closes the file. The contractors come from
 * printed(), which keeps only accepted ones when the request asks for that. The detailed printout
 * reads each contractor's product lines through one prepared productQuery. The summary first
 * refills the scratch table tarntmp.zamowienia_tmp in one transaction, then prints it summed per
 * product. ordersProducer binds a request into the print dialog's callback.
 */
#include "orders/order_printouts.h"

#include "base/helpers.h"
#include "base/config.h"
#include "store/connection.h"
#include "store/transaction.h"

#include <QSqlQuery>

using namespace Qt::StringLiterals;

namespace orders {

using base::Wypelnij;

namespace {

// left() cuts the text to the width before padding, so a long name never widens its column;
// right() does not cut, so a wider value pushes the frame out.
QString left(const QString& text, int width) { return Wypelnij(u"P"_s, text.left(width), width); }
QString right(const QString& text, int width) { return Wypelnij(u"L"_s, text, width); }

// 78 characters: '+', 76 '=' and '+'.
const QString kFrame = QLatin1Char('+') + QString(76, QLatin1Char('=')) + QLatin1Char('+');

// The printer control codes nk1..nk6 of the configuration, as characters in front of the first
// line (an empty code counts as 0), written the way a print scheme writes its codes.
QString orderCodes() {
    const base::Konfig k = base::readKonfig();
    print::Scheme codes;
    // Configuration keys nk1 to nk6 fill n[0] to n[5] in order.
    for (int i = 0; i < 6; ++i) codes.n[static_cast<size_t>(i)] = k.number(u"nk%1"_s.arg(i + 1));
    return codes.normal();
}

void head(print::TextFile& f, const QString& title, const QString& kind, const QDate& date) {
    f.line(orderCodes() + title + date.toString(u"dd-MM-yyyy"_s));
    f.line(QString(53, QLatin1Char('=')));
    f.line(kind);
}

void foot(print::TextFile& f) {
    f.line();
    f.line(u"Koniec wydruku !"_s);
    f.close();
}

std::vector<ContractorOrder> printed(const OrderPrintRequest& r) {
    std::vector<ContractorOrder> out;
    for (ContractorOrder& c : listContractors(r.set, r.filter))
        if (!r.onlyAccepted || c.accepted()) out.push_back(std::move(c));
    return out;
}

}  // namespace

QString quantityText(double value) {
    QString s = base::formatFixed(value, 1);
    // With one decimal, 12.0 gives "12.0" and loses its ".0", while 12.5 stays. A small negative
    // such as -0.04 rounds to "-0.0", becomes "-0" after the chop and is then written "0".
    if (s.endsWith(QLatin1String(".0"))) s.chop(2);
    if (s == QLatin1String("-0")) s = u"0"_s;
    return s;
}

void writeOrdersDetailed(const print::PrintJob& job, const OrderPrintRequest& request) {
    const std::vector<ContractorOrder> contractors = printed(request);
    // Contractor 0 is only a placeholder: the statement is prepared once and each contractor
    // re-runs it with its own :k.
    const ListQuery lines = productQuery(request.set, 0, false);
    QSqlQuery q = store::prepare(lines.sql);
    print::TextFile f(job.path);
    head(f, u" WYDRUK ZAMÓWIEN - Data wydruku: "_s, u"(wydruk szczegółowy)"_s,
         request.workingDate);
    for (const ContractorOrder& c : contractors) {
        f.line(kFrame);
        f.line(QLatin1Char('|') + left(c.nazwa1, 37) + QLatin1Char('|') + left(c.kkod, 8) +
               u"|K. 1|K. 2|K. 3|K. 4|K. 5|K. 6|"_s);
        QString routes;
        // Six route slots, each "|T." plus a two-wide number, stand under the header's six course
        // columns K. 1 to K. 6.
        for (int t : c.trasy) routes += u"|T."_s + right(QString::number(t), 2);
        f.line(QLatin1Char('|') + left(c.nazwa2, 39) + u"       "_s + routes + QLatin1Char('|'));
        f.line(kFrame);
        store::run(q, {{u":k"_s, c.numer}});
        while (q.next()) {
            QString line = QLatin1Char('|') + left(q.value(1).toString(), 8) + QLatin1Char('|') +
                           left(q.value(2).toString(), 36) + u" |"_s;
            // Columns 3 to 8 are ilosc and k2 to k6, the six course quantities in course order.
            for (int i = 0; i < 6; ++i) line += right(quantityText(q.value(3 + i).toDouble()), 4) + QLatin1Char('|');
            f.line(line);
        }
    }
    f.line(kFrame);
    foot(f);
}

void writeOrdersSummary(const print::PrintJob& job, const OrderPrintRequest& request) {
    const std::vector<ContractorOrder> contractors = printed(request);
    {
        // The scratch rows: one per product line, course and route with a positive quantity.
        static const char* const quantity[] = {"ilosc", "k2", "k3", "k4", "k5", "k6"};
        store::Transaction tx;
        // Emptied first, so rows from an earlier printout are never summed again.
        store::exec(u"DELETE FROM tarntmp.zamowienia_tmp"_s);
        // printed() above refused a table that is no order table.
        const QString table = u"tarn."_s + request.set.table;
        std::array<QSqlQuery, 6> insert;
        // One statement per course: statement i reads quantity column i and stores route i, bound
        // later through :route.
        for (int i = 0; i < 6; ++i)
            insert[static_cast<size_t>(i)] = store::prepare(
                u"INSERT INTO tarntmp.zamowienia_tmp (nr_towaru, tkod, nazwa, ilosc, t1) "
                               "SELECT o.nr_towaru, t.tkod, t.nazwa, o.%1, :route FROM %2 o "
                               "LEFT JOIN tarn.towary t ON t.indeks = o.nr_towaru "
                               "WHERE o.nr_kontrah = :k AND o.%1 > 0 ORDER BY o.id_w"_s
                    .arg(QLatin1String(quantity[i]), table));
        for (const ContractorOrder& c : contractors)
            for (size_t i = 0; i < 6; ++i)
                if (c.trasy[i] > 0)
                    store::run(insert[i], {{u":route"_s, c.trasy[i]}, {u":k"_s, c.numer}});
        // The scratch rows are committed before the printout reads them back below.
        tx.commit();
    }
    print::TextFile f(job.path);
    head(f, u" WYDRUK ZAMÓWIEŃ - Data wydruku: "_s, u"(wydruk sumarczyny)"_s,
         request.workingDate);
    f.line(kFrame);
    f.line(u"| Indeks |   Kod    |    Nazwa                                 | Suma ilości |"_s);
    f.line(kFrame);
    // Lines of the same product from different contractors and courses fall into one group and one
    // sum.
    QSqlQuery q = store::exec(u"SELECT nr_towaru, tkod, nazwa, SUM(ilosc) FROM tarntmp.zamowienia_tmp "
        "GROUP BY nr_towaru, tkod, nazwa ORDER BY tkod, nr_towaru, nazwa"_s);
    while (q.next())
        f.line(QLatin1Char('|') + left(q.value(0).toString(), 8) + QLatin1Char('|') + left(q.value(1).toString(), 10) +
               QLatin1Char('|') + left(q.value(2).toString(), 42) + QLatin1Char('|') +
               right(base::formatNumber(q.value(3).toDouble(), 8, 2), 11) + u"  |"_s);
    f.line(kFrame);
    foot(f);
}

print::Producer ordersProducer(bool detailed, const OrderPrintRequest& request) {
    // The request is captured by value, so the producer still works after the caller's request is
    // gone.
    return [detailed, request](const print::PrintJob& job) {
        if (detailed)
            writeOrdersDetailed(job, request);
        else
            writeOrdersSummary(job, request);
    };
}

}  // namespace orders
