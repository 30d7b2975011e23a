/*
 * Checks that discrepancy protocols (typ::PR) and stock-takings (typ::BO) agree with the ledger
 * table historia, comparing summed quantities keyed by document number, indeks and partia. read
 * turns a grouping query into a sorted map of sums, one per key. compare walks the document map
 * and the ledger map and adds a report line for each key found on only one side, and for each key
 * whose quantities differ. The ledger queries keep only rows whose number matches a stored
 * document, so directly posted PR and BO rows never reach the comparison.
 */
#include "warehouse/count_check.h"

#include "store/connection.h"
#include "warehouse/ledger.h"

#include <QSqlQuery>
#include <cmath>
#include <map>
#include <tuple>

using namespace Qt::StringLiterals;

namespace warehouse {

namespace {

// (document number as text, indeks, partia) -> summed quantity, and whether it was seen.
using Key = std::tuple<QString, QString, QString>;
struct Sum {
    double ilosc = 0;
    int rows = 0;
};
using Sums = std::map<Key, Sum>;

// The query's columns must come in the order number, indeks, partia, quantity, count. Each field
// is trimmed, so padded text columns yield the same key as the ledger's values. Rows whose trimmed
// keys coincide are added together, because operator[] first creates a zero Sum.
Sums read(const QString& sql) {
    Sums out;
    QSqlQuery q = store::exec(sql);
    while (q.next()) {
        // The positions queries cast the document number to INTEGER, so toString gives plain
        // digits, e.g. "12". That matches the text in h.nrdok, which the ledger queries compare
        // against the same number cast to VARCHAR.
        Sum& s = out[{q.value(0).toString().trimmed(), q.value(1).toString().trimmed(), q.value(2).toString().trimmed()}];
        s.ilosc += q.value(3).toDouble();
        s.rows += q.value(4).toInt();
    }
    return out;
}

void compare(store::CheckReport& r, const QString& typ, const QString& table, const Sums& positions,
             const Sums& rows) {
    for (const auto& [k, p] : positions) {
        const auto it = rows.find(k);
        const auto& [nr, indeks, partia] = k;
        if (it == rows.end())
            r.add(u"Tabela %1: dokument %2, towar %3, partia \"%4\" nie ma zapisu %5 w historii stanów"_s.arg(
                table, nr, indeks, partia, typ));
        else if (std::fabs(roundQuantity(it->second.ilosc - p.ilosc)) > 0.00005)
            r.add(u"Tabela %1: dokument %2, towar %3, partia \"%4\": ilość %5 w historii stanów różni się od pozycji (%6)"_s
                      .arg(table, nr, indeks, partia, QString::number(it->second.ilosc, 'f', 4),
                           QString::number(p.ilosc, 'f', 4)));
    }
    // The second pass reports only ledger keys that have no position; keys present on both sides
    // were already checked in the first loop.
    for (const auto& [k, s] : rows) {
        if (positions.count(k)) continue;
        const auto& [nr, indeks, partia] = k;
        r.add(u"Tabela historia: zapis %1 dokumentu %2, towar %3, partia \"%4\" nie ma pozycji w tabeli %5"_s.arg(
            typ, nr, indeks, partia, table));
    }
}

}  // namespace

void checkCountDocuments(store::CheckReport& r) {
    // PR positions are summed by their signed ilosc per protocol, product and lot. Ledger PR rows
    // count only when their number matches a stored protocol in dok_prr.
    compare(r, typ::PR, u"poz_prr"_s,
            read(u"SELECT CAST(nr_dok AS INTEGER), indeks, partia, SUM(ilosc), COUNT(*) FROM tarn.poz_prr "
                 "GROUP BY nr_dok, indeks, partia"_s),
            read(u"SELECT h.nrdok, h.indeks, h.partia, SUM(h.ilosc), COUNT(*) FROM tarn.historia h "
                 "WHERE h.typ = 'PR' AND EXISTS (SELECT 1 FROM tarn.dok_prr d WHERE h.nrdok = "
                 "CAST(CAST(d.numer AS INTEGER) AS VARCHAR(20))) GROUP BY h.nrdok, h.indeks, h.partia"_s));
    // For BO, only positions whose stany reads TAK (after trimming and in any case) count. Their
    // quantity is the change the stock-taking posts, pstanpo − pstanprzed; e.g. before 10, after
    // 7.5 gives −2.5.
    compare(r, typ::BO, u"poz_inw"_s,
            read(u"SELECT CAST(id_inw AS INTEGER), indeks, partia, SUM(pstanpo - pstanprzed), COUNT(*) FROM tarn.poz_inw "
                 "WHERE UPPER(TRIM(stany)) = 'TAK' GROUP BY id_inw, indeks, partia"_s),
            read(u"SELECT h.nrdok, h.indeks, h.partia, SUM(h.ilosc), COUNT(*) FROM tarn.historia h "
                 "WHERE h.typ = 'BO' AND EXISTS (SELECT 1 FROM tarn.dok_inw d WHERE h.nrdok = "
                 "CAST(CAST(d.id AS INTEGER) AS VARCHAR(20))) GROUP BY h.nrdok, h.indeks, h.partia"_s));
}

}  // namespace warehouse
