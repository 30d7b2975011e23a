/*
 * Reads, checks and saves discrepancy protocols: it builds a position from a product row, refuses
 * incomplete headers and positions, and writes a protocol with its positions, ledger movements and
 * lot balances. saveProtocol runs every check before it opens the transaction, so a refusal writes
 * nothing, and it draws the number inside that transaction. loadProtocol reads a header and its
 * positions back in the order they were inserted. protocolListSql only supplies the list query
 * text.
 */
#include "warehouse/protocol.h"

#include "base/numbering.h"
#include "base/run_state.h"
#include "store/connection.h"
#include "store/errors.h"
#include "store/transaction.h"
#include "warehouse/ledger.h"

#include <QSqlQuery>

using namespace Qt::StringLiterals;

namespace warehouse {

std::optional<ProtocolLine> protocolLineFor(const QString& indeks) {
    QSqlQuery q = store::exec(u"SELECT indeks, tkod, rodzaj, nazwa, stan FROM tarn.towary WHERE indeks = :i"_s,
                              {{u"i"_s, indeks}});
    // An unknown indeks gives nullopt, and only the first row found is used.
    if (!q.next()) return std::nullopt;
    ProtocolLine l;
    l.indeks = q.value(0).toString().trimmed();
    l.kod = q.value(1).toString().trimmed();
    // The kind is upper-cased here, so the "S" test in checkProtocolLine also matches a kind
    // stored in lower case.
    l.rodzaj = q.value(2).toString().trimmed().toUpper();
    l.nazwa = q.value(3).toString().trimmed();
    l.stanm = roundQuantity(q.value(4).toDouble());
    return l;
}

void checkProtocolHeader(const QString& powod) {
    if (powod.trimmed().isEmpty()) throw store::Refusal(kMsgPowod, u"powod"_s);
}

void checkProtocolLine(const ProtocolLine& line) {
    if (line.indeks.trimmed().isEmpty()) throw store::Refusal(kMsgWybierzAsortyment, u"indeks"_s);
    // The quantity is rounded before the zero test, so a tiny value that roundQuantity turns into
    // 0 is refused like an exact 0.
    if (roundQuantity(line.ilosc) == 0) throw store::Refusal(kMsgIloscZero, u"ilosc"_s);
    // Only kind "S" needs a lot. The kind is compared as it stands, so a line built by
    // protocolLineFor is already upper-case.
    if (line.rodzaj == u"S"_s && line.partia.trimmed().isEmpty()) throw store::Refusal(kMsgPartiaPR, u"partia"_s);
}

qint64 saveProtocol(const Protocol& p) {
    checkProtocolHeader(p.powod);
    if (p.lines.empty()) throw store::Refusal(kMsgWybierzAsortyment);
    for (const ProtocolLine& l : p.lines) checkProtocolLine(l);

    // Every write, from the number draw to the last purchase-position update, comes after this
    // line and before commit. A throw in between therefore leaves no header, position or ledger
    // row.
    store::Transaction tx;
    // The ledger carries the number as decimal text (nrdok), while the tables store it as a
    // number.
    const qint64 numer = base::drawNumber(u"protokol"_s);
    const QString nrdok = QString::number(numer);
    store::exec(u"INSERT INTO tarn.dok_prr (numer, data, powod) VALUES (:n, :d, :p)"_s,
                {{u"n"_s, numer}, {u"d"_s, p.data}, {u"p"_s, p.powod}});
    for (const ProtocolLine& l : p.lines) {
        // The trimmed lot is stored, posted and matched in poz_zak, so "A1 " and "A1" reach the
        // same purchase positions.
        const QString partia = l.partia.trimmed();
        const double ilosc = roundQuantity(l.ilosc);
        store::exec(u"INSERT INTO tarn.poz_prr (nr_dok, indeks, kod, rodzaj, nazwa, stanm, partia, stanpartii, ilosc) "
                    "VALUES (:n, :i, :k, :r, :nz, :sm, :p, :sp, :il)"_s,
                    {{u"n"_s, numer},
                     {u"i"_s, l.indeks},
                     {u"k"_s, l.kod},
                     {u"r"_s, l.rodzaj},
                     {u"nz"_s, l.nazwa},
                     {u"sm"_s, roundQuantity(l.stanm)},
                     {u"p"_s, partia},
                     {u"sp"_s, roundQuantity(l.stanpartii)},
                     {u"il"_s, ilosc}});
        // The stock before is the product's stock now, inside this transaction, so the ledger's
        // running figures hold even when the stock moved since the position was chosen.
        postMovement({.typ = typ::PR, .indeks = l.indeks, .nrdok = nrdok, .partia = partia, .ilosc = ilosc,
                      .data = base::workingDate()});
        // A lot with no matching purchase position updates no row and raises no error.
        if (!partia.isEmpty())
            store::exec(u"UPDATE tarn.poz_zak SET stan = stan + :il WHERE indeks = :i AND partia = :p"_s,
                        {{u"il"_s, ilosc}, {u"i"_s, l.indeks}, {u"p"_s, partia}});
    }
    tx.commit();
    return numer;
}

std::optional<Protocol> loadProtocol(qint64 numer) {
    QSqlQuery h = store::exec(u"SELECT numer, data, powod FROM tarn.dok_prr WHERE numer = :n"_s, {{u"n"_s, numer}});
    if (!h.next()) return std::nullopt;
    Protocol p;
    p.numer = h.value(0).toLongLong();
    // Only the first ten characters are parsed, so a stored value with a time part still gives its
    // date. An unparsable value gives an invalid QDate.
    p.data = QDate::fromString(h.value(1).toString().left(10), Qt::ISODate);
    p.powod = h.value(2).toString();
    QSqlQuery q = store::exec(u"SELECT indeks, kod, rodzaj, nazwa, stanm, partia, stanpartii, ilosc "
                              "FROM tarn.poz_prr WHERE nr_dok = :n ORDER BY id_w"_s,
                              {{u"n"_s, numer}});
    // ORDER BY id_w returns the positions in the order saveProtocol inserted them.
    while (q.next()) {
        ProtocolLine l;
        l.indeks = q.value(0).toString().trimmed();
        l.kod = q.value(1).toString().trimmed();
        // Unlike protocolLineFor, the kind is not upper-cased here, and the quantities below are
        // read without rounding.
        l.rodzaj = q.value(2).toString().trimmed();
        l.nazwa = q.value(3).toString().trimmed();
        l.stanm = q.value(4).toDouble();
        l.partia = q.value(5).toString().trimmed();
        l.stanpartii = q.value(6).toDouble();
        l.ilosc = q.value(7).toDouble();
        p.lines.push_back(l);
    }
    return p;
}

QString protocolListSql() { return u"SELECT numer, data, powod FROM tarn.dok_prr ORDER BY numer DESC"_s; }

}  // namespace warehouse
