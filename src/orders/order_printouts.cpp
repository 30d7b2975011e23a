#include "orders/order_printouts.h"

#include "base/helpers.h"
#include "base/config.h"
#include "store/connection.h"
#include "store/transaction.h"

#include <QSqlQuery>

namespace orders {

using base::Wypelnij;

namespace {

QString left(const QString& text, int width) { return Wypelnij(QStringLiteral("P"), text.left(width), width); }
QString right(const QString& text, int width) { return Wypelnij(QStringLiteral("L"), text, width); }

const QString kFrame = QLatin1Char('+') + QString(76, QLatin1Char('=')) + QLatin1Char('+');

// The printer control codes nk1..nk6 of the configuration, as characters in front of the first
// line (an empty code counts as 0), written the way a print scheme writes its codes.
QString orderCodes() {
    const base::Konfig k = base::readKonfig();
    print::Scheme codes;
    for (int i = 0; i < 6; ++i) codes.n[static_cast<size_t>(i)] = k.number(QStringLiteral("nk%1").arg(i + 1));
    return codes.normal();
}

void head(print::TextFile& f, const QString& title, const QString& kind, const QDate& date) {
    f.line(orderCodes() + title + date.toString(QStringLiteral("dd-MM-yyyy")));
    f.line(QString(53, QLatin1Char('=')));
    f.line(kind);
}

void foot(print::TextFile& f) {
    f.line();
    f.line(QStringLiteral("Koniec wydruku !"));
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
    if (s.endsWith(QLatin1String(".0"))) s.chop(2);
    if (s == QLatin1String("-0")) s = QStringLiteral("0");
    return s;
}

void writeOrdersDetailed(const print::PrintJob& job, const OrderPrintRequest& request) {
    const std::vector<ContractorOrder> contractors = printed(request);
    const ListQuery lines = productQuery(request.set, 0, false);
    QSqlQuery q = store::prepare(lines.sql);
    print::TextFile f(job.path);
    head(f, QStringLiteral(" WYDRUK ZAMÓWIEN - Data wydruku: "), QStringLiteral("(wydruk szczegółowy)"),
         request.workingDate);
    for (const ContractorOrder& c : contractors) {
        f.line(kFrame);
        f.line(QLatin1Char('|') + left(c.nazwa1, 37) + QLatin1Char('|') + left(c.kkod, 8) +
               QStringLiteral("|K. 1|K. 2|K. 3|K. 4|K. 5|K. 6|"));
        QString routes;
        for (int t : c.trasy) routes += QStringLiteral("|T.") + right(QString::number(t), 2);
        f.line(QLatin1Char('|') + left(c.nazwa2, 39) + QStringLiteral("       ") + routes + QLatin1Char('|'));
        f.line(kFrame);
        store::run(q, {{QStringLiteral(":k"), c.numer}});
        while (q.next()) {
            QString line = QLatin1Char('|') + left(q.value(1).toString(), 8) + QLatin1Char('|') +
                           left(q.value(2).toString(), 36) + QStringLiteral(" |");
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
        store::exec(QStringLiteral("DELETE FROM tarntmp.zamowienia_tmp"));
        // printed() above refused a table that is no order table.
        const QString table = QStringLiteral("tarn.") + request.set.table;
        std::array<QSqlQuery, 6> insert;
        for (int i = 0; i < 6; ++i)
            insert[static_cast<size_t>(i)] = store::prepare(
                QStringLiteral("INSERT INTO tarntmp.zamowienia_tmp (nr_towaru, tkod, nazwa, ilosc, t1) "
                               "SELECT o.nr_towaru, t.tkod, t.nazwa, o.%1, :route FROM %2 o "
                               "LEFT JOIN tarn.towary t ON t.indeks = o.nr_towaru "
                               "WHERE o.nr_kontrah = :k AND o.%1 > 0 ORDER BY o.id_w")
                    .arg(QLatin1String(quantity[i]), table));
        for (const ContractorOrder& c : contractors)
            for (size_t i = 0; i < 6; ++i)
                if (c.trasy[i] > 0)
                    store::run(insert[i], {{QStringLiteral(":route"), c.trasy[i]}, {QStringLiteral(":k"), c.numer}});
        tx.commit();
    }
    print::TextFile f(job.path);
    head(f, QStringLiteral(" WYDRUK ZAMÓWIEŃ - Data wydruku: "), QStringLiteral("(wydruk sumarczyny)"),
         request.workingDate);
    f.line(kFrame);
    f.line(QStringLiteral("| Indeks |   Kod    |    Nazwa                                 | Suma ilości |"));
    f.line(kFrame);
    QSqlQuery q = store::exec(QStringLiteral(
        "SELECT nr_towaru, tkod, nazwa, SUM(ilosc) FROM tarntmp.zamowienia_tmp "
        "GROUP BY nr_towaru, tkod, nazwa ORDER BY tkod, nr_towaru, nazwa"));
    while (q.next())
        f.line(QLatin1Char('|') + left(q.value(0).toString(), 8) + QLatin1Char('|') + left(q.value(1).toString(), 10) +
               QLatin1Char('|') + left(q.value(2).toString(), 42) + QLatin1Char('|') +
               right(base::formatNumber(q.value(3).toDouble(), 8, 2), 11) + QStringLiteral("  |"));
    f.line(kFrame);
    foot(f);
}

print::Producer ordersProducer(bool detailed, const OrderPrintRequest& request) {
    return [detailed, request](const print::PrintJob& job) {
        if (detailed)
            writeOrdersDetailed(job, request);
        else
            writeOrdersSummary(job, request);
    };
}

}  // namespace orders
