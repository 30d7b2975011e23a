/*
 * Checks the stock ledger for consistency with itself and with the product file, and works out
 * when each product came under stock control. checkLedger makes one pass over the ledger, ordered
 * by product and id. During the pass it carries the previous stock-moving row, the previous row of
 * any lot, and each lot's last balance and fifo, and it reports every break. After the pass it
 * compares the kept open-lot list with the open lots the ledger yields. postedUnderControl reads
 * the map that stockControlStarts builds, so that map is built first and passed in.
 */
#include "warehouse/ledger_check.h"

#include "store/connection.h"

#include <QHash>
#include <QSqlQuery>
#include <cmath>
#include <optional>

using namespace Qt::StringLiterals;

namespace warehouse {
namespace {

// Quantities are kept in ten-thousandths; anything closer than half of one is equal.
bool same(double a, double b) { return std::fabs(a - b) < 0.00005; }
QString num(double v) { return QString::number(v, 'f', 4); }

// What the scan remembers about one lot of the current product: the balance of its newest row so
// far, and the fifo of its first row, which later rows are compared against.
struct Lot {
    double balance = 0;
    qint64 fifo = 0;
};

}  // namespace

std::map<QString, ControlStart> stockControlStarts() {
    std::map<QString, ControlStart> out;
    // The minimum id per product among rows other than ZA and PR picks the product's first
    // controlled row, and the join fetches that row's date and type. A product whose rows are all
    // ZA or PR gets no entry.
    QSqlQuery q = store::exec(u"SELECT h.indeks, h.id, h.data, h.typ FROM tarn.historia h JOIN (SELECT indeks, MIN(id) AS pierwszy "
                              "FROM tarn.historia WHERE typ <> 'ZA' AND typ <> 'PR' GROUP BY indeks) f "
                              "ON f.indeks = h.indeks AND f.pierwszy = h.id"_s);
    while (q.next())
        out[q.value(0).toString().trimmed()] =
            ControlStart{q.value(1).toLongLong(), QDate::fromString(q.value(2).toString().left(10), Qt::ISODate),
                         q.value(3).toString().trimmed() == u"BO"_s};
    return out;
}

bool postedUnderControl(const std::map<QString, ControlStart>& starts, const QString& indeks, qint64 lastRowId,
                        const QDate& day) {
    const auto it = starts.find(indeks.trimmed());
    // A product absent from the map counts as controlled. If the document has rows of its own, the
    // control start must not come after its last row. With a start id of 120, lastRowId 150 gives
    // true and lastRowId 100 gives false.
    if (it == starts.end()) return true;
    if (lastRowId > 0) return it->second.id <= lastRowId;
    // With no rows of its own, a control opened by a stock-taking means the document came before
    // it. Otherwise the dates decide, and a missing date on either side gives true.
    if (it->second.opening) return false;
    return !day.isValid() || !it->second.data.isValid() || it->second.data <= day;
}

void checkLedger(store::CheckReport& r) {
    {
        QSqlQuery q = store::exec(u"SELECT id, COUNT(*) FROM tarn.historia GROUP BY id HAVING COUNT(*) > 1 ORDER BY id"_s);
        while (q.next())
            r.add(u"Tabela historia: klucz id %1 występuje %2 razy"_s.arg(q.value(0).toString(), q.value(1).toString()));
    }

    QHash<QString, QString> kind;     // indeks -> rodzaj
    QHash<QString, double> stock;     // indeks -> stan
    {
        QSqlQuery q = store::exec(u"SELECT indeks, rodzaj, stan FROM tarn.towary"_s);
        while (q.next()) {
            kind.insert(q.value(0).toString(), q.value(1).toString().trimmed());
            stock.insert(q.value(0).toString(), q.value(2).toDouble());
        }
    }

    QSqlQuery q = store::exec(
        u"SELECT id, typ, indeks, stanprzed, ilosc, stanpo, COALESCE(partia, ''), stanpartii, fifo "
        u"FROM tarn.historia ORDER BY indeks, id"_s);
    QString product;
    std::optional<double> lastStanpo;   // the product's previous stock-moving row
    std::optional<double> lastBalance;  // the product's previous row, any lot
    QHash<QString, Lot> lots;
    // Runs when the scan leaves a product. A product with no stock-moving row, such as one with
    // only ZA rows of kind G, is neither compared nor reported as missing.
    const auto closeProduct = [&] {
        if (product.isEmpty() || !lastStanpo) return;
        if (!stock.contains(product))
            r.add(u"Tabela historia: ruchy towaru %1, którego nie ma w kartotece towarów"_s.arg(product));
        else if (!same(stock.value(product), *lastStanpo))
            r.add(u"Tabela towary: stan towaru %1 (%2) różni się od stanu po ostatnim ruchu w historii (%3)"_s.arg(
                product, num(stock.value(product)), num(*lastStanpo)));
    };
    while (q.next()) {
        const qint64 id = q.value(0).toLongLong();
        const QString typ = q.value(1).toString().trimmed();
        const QString indeks = q.value(2).toString();
        const double przed = q.value(3).toDouble();
        const double ilosc = q.value(4).toDouble();
        const double po = q.value(5).toDouble();
        const QString partia = q.value(6).toString().trimmed();
        const double stanpartii = q.value(7).toDouble();
        const qint64 fifo = q.value(8).toLongLong();
        // Rows arrive ordered by product and then id, so a new indeks closes the previous product
        // and starts every chain empty.
        if (indeks != product) {
            closeProduct();
            product = indeks;
            lastStanpo.reset();
            lastBalance.reset();
            lots.clear();
        }
        const QString where = u"Tabela historia: wiersz id %1 (towar %2)"_s.arg(id).arg(indeks);
        if (!same(przed + ilosc, po))
            r.add(u"%1: stan przed %2 + ilość %3 nie daje stanu po %4"_s.arg(where, num(przed), num(ilosc), num(po)));
        // A ZA row of a finished good stays out of the stock chain but still enters the lot chain
        // below.
        const bool movesStock = !(typ == u"ZA"_s && kind.value(indeks) == u"G"_s);
        if (movesStock) {
            if (lastStanpo && !same(*lastStanpo, przed))
                r.add(u"%1: stan przed %2 nie jest stanem po poprzednim ruchu towaru (%3)"_s.arg(where, num(przed),
                                                                                              num(*lastStanpo)));
            lastStanpo = po;
        }
        // A row without a lot continues from the product's previous row, whatever lot that row
        // had. A row of a lot continues from that lot's last row, or from 0 on the lot's first
        // row. For example, if lot A stands at 5, a row of A with ilosc -2 expects 3.
        std::optional<double> previous = lastBalance;
        if (!partia.isEmpty()) {
            previous.reset();
            if (lots.contains(partia)) previous = lots.value(partia).balance;
        }
        const double expected = (previous ? *previous : 0.0) + ilosc;
        if (!same(expected, stanpartii))
            r.add(u"%1: stan partii \"%2\" %3 nie wynika z poprzedniego ruchu (oczekiwano %4)"_s.arg(
                where, partia, num(stanpartii), num(expected)));
        if (!partia.isEmpty()) {
            if (lots.contains(partia) && lots.value(partia).fifo != fifo)
                r.add(u"%1: partia \"%2\" ma numer kolejności %3, a jej wcześniejsze ruchy %4"_s.arg(
                    where, partia, QString::number(fifo), QString::number(lots.value(partia).fifo)));
            // The stored fifo remains the one from the lot's first row, so every later row is
            // checked against that number.
            lots.insert(partia, Lot{stanpartii, lots.contains(partia) ? lots.value(partia).fifo : fifo});
        }
        lastBalance = stanpartii;
    }
    closeProduct();

    // The open lots kept beside the ledger, for each product whose list is in step with it: the
    // lots whose newest row has a balance above 0, each with that row.
    QSqlQuery kept = store::exec(
        u"WITH wkroku AS (SELECT t.indeks FROM tarn.partie_tow t "
        "WHERE t.ostatni = (SELECT max(h.id) FROM tarn.historia h WHERE h.indeks = t.indeks)), "
        "otwarte AS (SELECT h.indeks, h.partia, h.id FROM (SELECT indeks AS i, partia AS p, max(id) AS mid "
        "FROM tarn.historia WHERE partia <> '' GROUP BY indeks, partia) n JOIN tarn.historia h ON h.id = n.mid "
        "AND h.indeks = n.i AND h.partia = n.p WHERE h.stanpartii > 0), "
        "lista AS (SELECT indeks, partia, id FROM tarn.partie_otw) "
        "SELECT 0, indeks, partia FROM (SELECT * FROM otwarte EXCEPT SELECT * FROM lista) "
        "WHERE indeks IN (SELECT indeks FROM wkroku) "
        "UNION ALL SELECT 1, indeks, partia FROM (SELECT * FROM lista EXCEPT SELECT * FROM otwarte) "
        "WHERE indeks IN (SELECT indeks FROM wkroku) ORDER BY 2, 3, 1"_s);
    // Flag 0 marks a ledger-open lot that is missing from the list, and flag 1 marks a list entry
    // with no match. Because ids are part of the comparison, a lot listed at id 40 whose newest
    // row is 52 gets both messages.
    while (kept.next()) {
        const QString indeks = kept.value(1).toString(), partia = kept.value(2).toString();
        r.add(kept.value(0).toInt() == 0
                  ? u"Tabela partie_otw: otwartej partii \"%1\" towaru %2 brak na liście otwartych partii"_s.arg(partia, indeks)
                  : u"Tabela partie_otw: partia \"%1\" towaru %2 na liście otwartych partii nie odpowiada jej ostatniemu "
                    "ruchowi w historii"_s.arg(partia, indeks));
    }
}

}  // namespace warehouse
