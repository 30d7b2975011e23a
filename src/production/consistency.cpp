#include "production/consistency.h"

#include "base/helpers.h"
#include "production/explosion.h"
#include "production/orders.h"
#include "store/connection.h"
#include "warehouse/ledger.h"
#include "warehouse/ledger_check.h"

#include <QSqlQuery>
#include <algorithm>
#include <map>

using namespace Qt::StringLiterals;

namespace production {

namespace {

QString number(double v) { return base::formatGeneral(v); }

}  // namespace

void checkProductionOrders(store::CheckReport& r) {
    // Rows of orders still open. (Rows naming no order at all are the ledger's own business: the
    // raw-material consumption is also posted on its own by the warehouse.)
    {
        QSqlQuery q = store::exec(
            u"SELECT DISTINCT h.nrdok FROM tarn.historia h JOIN tarn.dok_prd d "
            "ON CAST(CAST(d.numer AS INTEGER) AS VARCHAR(20)) = h.nrdok "
            "WHERE h.typ = 'ZP' AND COALESCE(d.stany, '') <> 'TAK' ORDER BY 1"_s);
        while (q.next())
            r.add(u"Tabela historia: zapisy ZP zlecenia produkcyjnego %1, które nie ma zaktualizowanych stanów"_s.arg(
                q.value(0).toString()));
    }
    // A product switched under stock control after an order was posted has no rows in it.
    const std::map<QString, warehouse::ControlStart> starts = warehouse::stockControlStarts();
    QSqlQuery orders = store::exec(u"SELECT numer, wyslano, data FROM tarn.dok_prd WHERE stany = 'TAK' ORDER BY numer"_s);
    QSqlQuery rows = store::prepare(
        u"SELECT indeks, SUM(CASE WHEN ilosc < 0 THEN ilosc ELSE 0 END), SUM(CASE WHEN ilosc > 0 THEN ilosc ELSE 0 END), "
        "MAX(id) FROM tarn.historia WHERE typ = 'ZP' AND nrdok = :nrdok GROUP BY indeks"_s);
    QSqlQuery decimals = store::prepare(u"SELECT zaokragl FROM tarn.towary WHERE indeks = :indeks ORDER BY id_w"_s);
    while (orders.next()) {
        const qint64 numer = orders.value(0).toLongLong();
        // An order made on the production line takes what the line dosed, not the recipe's
        // figures: only what it received is compared.
        const bool fromLine = orders.value(1).toInt() == 1;
        const QString nrdok = QString::number(numer);
        const QDate day = QDate::fromString(orders.value(2).toString().left(10), Qt::ISODate);
        std::map<QString, std::pair<double, double>> posted;  // indeks -> (out, in)
        qint64 lastRow = 0;
        store::run(rows, {{u"nrdok"_s, nrdok}});
        while (rows.next()) {
            posted[rows.value(0).toString()] = {rows.value(1).toDouble(), rows.value(2).toDouble()};
            lastRow = std::max(lastRow, rows.value(3).toLongLong());
        }
        rows.finish();
        const auto controlled = [&](const QString& indeks) { return warehouse::postedUnderControl(starts, indeks, lastRow, day); };

        const std::vector<OrderLine> lines = orderLines(numer);
        const Explosion e = explode(lines);
        std::map<QString, double> expectedOut, expectedIn;
        for (const Requirement& q : requirementPerIngredient(e)) {
            if (!q.controlled() || !controlled(q.indeks_s)) continue;
            double need = q.produkcja;
            if (!(q.polprodukt || q.rodzaj_s == QLatin1String("P"))) {
                // Raw materials are taken to the product's own decimals; one without a lot is not posted.
                if (!posted.count(q.indeks_s)) continue;
                store::run(decimals, {{u"indeks"_s, q.indeks_s}});
                const int d = decimals.next() ? decimals.value(0).toInt() : 4;
                decimals.finish();
                need = base::Zaokraglij(need, d);
            }
            expectedOut[q.indeks_s] += need;
        }
        for (const ExplodedProduct& p : e.products)
            if ((p.rodzaj == QLatin1String("G") || p.rodzaj == QLatin1String("P")) && isTak(p.tstany) && controlled(p.indeks))
                for (const OrderLine& l : lines)
                    if (l.indeks == p.indeks && l.ilosc > 0) expectedIn[p.indeks] += l.ilosc;

        auto compare = [&](const QString& indeks, double want, double got, const QString& what) {
            if (warehouse::roundQuantity(want) != warehouse::roundQuantity(got))
                r.add(u"Zlecenie produkcyjne %1: %2 %3 w historii %4, a według zlecenia %5"_s.arg(
                    nrdok, what, indeks, number(got), number(want)));
        };
        if (fromLine) {
            expectedOut.clear();
            for (auto& [indeks, io] : posted) io.first = 0;
        }
        for (const auto& [indeks, want] : expectedOut) compare(indeks, -want, posted[indeks].first, u"rozchód"_s);
        for (const auto& [indeks, want] : expectedIn) compare(indeks, want, posted[indeks].second, u"przychód"_s);
        for (const auto& [indeks, io] : posted) {
            if (io.first != 0 && !expectedOut.count(indeks)) compare(indeks, 0, io.first, u"rozchód"_s);
            if (io.second != 0 && !expectedIn.count(indeks)) compare(indeks, 0, io.second, u"przychód"_s);
        }
    }
}

}  // namespace production
