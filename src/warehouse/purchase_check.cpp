/*
 * Runs two read-only SQL checks against the purchase tables and the ledger (tarn.historia), adding
 * one report line for each row that breaks the purchase invariants. The first pass compares each
 * position of a detailed purchase (typdz 1, typ_dok other than 3) with its ZA ledger rows. The
 * second lists ZA and ZK rows whose nrdok names a purchase that is not a correction but that has
 * no position with the same indeks.
 */
#include "warehouse/purchase_check.h"

#include "store/connection.h"

#include <QSqlQuery>

using namespace Qt::StringLiterals;

namespace warehouse {

void checkPurchases(store::CheckReport& r) {
    // Positions of detailed stock purchases whose ZA rows do not add up to their quantity.
    QSqlQuery q = store::exec(
        u"SELECT p.pozycja_r, p.indeks, p.ilosc, "
        "(SELECT COALESCE(SUM(h.ilosc), 0) FROM tarn.historia h WHERE h.typ = 'ZA' "
        "AND h.nrdok = CAST(p.pozycja_r AS VARCHAR(25)) AND h.indeks = p.indeks) AS posted, "
        "(SELECT COUNT(*) FROM tarn.historia h WHERE h.typ = 'ZA' "
        "AND h.nrdok = CAST(p.pozycja_r AS VARCHAR(25)) AND h.indeks = p.indeks) AS rowcount "
        "FROM tarn.poz_zak p JOIN tarn.dok_zak d ON d.pozycja_r = p.pozycja_r "
        "WHERE d.typdz = 1 AND d.typ_dok <> 3 ORDER BY p.pozycja_r, p.indeks"_s);
    // posted and rowcount come from correlated subqueries that match nrdok as text, against the
    // purchase number cast to VARCHAR, and the same indeks.
    while (q.next()) {
        const double ilosc = q.value(2).toDouble(), posted = q.value(3).toDouble();
        // A position passes only with exactly one ZA row whose quantity matches to within 0.00005.
        // For example, a quantity of 10 posted as two rows of 5 is still reported, because the row
        // count is 2.
        if (q.value(4).toInt() != 1 || qAbs(ilosc - posted) > 0.00005)
            r.add(u"Tabela historia: zakup %1, towar %2 - wiersze ZA (%3 szt., %4 wierszy) niezgodne z pozycją (%5)"_s
                      .arg(q.value(0).toString(), q.value(1).toString().trimmed())
                      .arg(posted)
                      .arg(q.value(4).toInt())
                      .arg(ilosc));
    }
    // ZA and ZK rows of a registered purchase with no position of that purchase behind them.
    QSqlQuery orphans = store::exec(
        u"SELECT h.typ, h.nrdok, h.indeks FROM tarn.historia h WHERE h.typ IN ('ZA', 'ZK') AND EXISTS "
        "(SELECT 1 FROM tarn.dok_zak d WHERE CAST(d.pozycja_r AS VARCHAR(25)) = h.nrdok AND d.typdz <> 9) AND NOT EXISTS "
        "(SELECT 1 FROM tarn.poz_zak p WHERE CAST(p.pozycja_r AS VARCHAR(25)) = h.nrdok AND p.indeks = h.indeks) "
        "ORDER BY h.id"_s);
    while (orphans.next())
        r.add(u"Tabela historia: wiersz %1 dokumentu %2, towar %3 - brak pozycji zakupu"_s.arg(
            orphans.value(0).toString(), orphans.value(1).toString().trimmed(), orphans.value(2).toString().trimmed()));
}

}  // namespace warehouse
