/*
 * Finds the document a transaction settles and moves its paid column. findPaidDocument maps the
 * document kind to one table, a paid column and a query, and returns them with the row's key,
 * value and paid amount. debtOf and settlePaid then work from that record, flipping the sign for a
 * purchase settled as a receivable (NAL).
 */
#include "payments/paid_documents.h"

#include "base/helpers.h"
#include "store/connection.h"

#include <QSqlQuery>

using namespace Qt::StringLiterals;

namespace payments {

namespace {

bool isPurchaseReceivable(const QString& dtyp, const QString& rodzajK) {
    return dtyp == u"DZAK"_s && rodzajK == u"NAL"_s;
}

}  // namespace

std::optional<PaidDocument> findPaidDocument(const QString& dtyp, const QString& dnumer, const QString& nrStr,
                                             qint64 nrkontr) {
    const QString typ = dtyp.trimmed();
    QString sql;
    QVariantMap p;
    PaidDocument d;
    if (typ == u"FVAT"_s || typ == u"FKOR"_s) {
        sql = u"SELECT id_w, wartosc, wplacono, 0 FROM tarn.dok_fakt WHERE nr_str = :n AND korekta = :k"_s;
        p = {{u":n"_s, dnumer.trimmed()}, {u":k"_s, typ == u"FVAT"_s ? u"FA"_s : u"KOR"_s}};
        d.table = u"dok_fakt"_s;
        d.column = u"wplacono"_s;
    } else if (typ == u"DOWD"_s) {
        bool ok = false;
        const qint64 numer = dnumer.trimmed().toLongLong(&ok);
        // A DOWD or INNY number that is not an integer finds nothing instead of being queried.
        if (!ok) return std::nullopt;
        sql = u"SELECT id_w, wartosc, wplacono, COALESCE(wystawiony, 0) FROM tarn.dok_dowod WHERE numer = :n"_s;
        p = {{u":n"_s, numer}};
        d.table = u"dok_dowod"_s;
        d.column = u"wplacono"_s;
    } else if (typ == u"DZAK"_s) {
        sql = u"SELECT id_w, brutto, splacono, 0 FROM tarn.dok_zak WHERE nr_str = :n AND (:fk = 0 OR nr_kontr = :k)"_s;
        // When nrkontr is 0 or below, :fk is 0 and the contractor test is off. With nrkontr 17,
        // both the register number and nr_kontr must match.
        p = {{u":n"_s, nrStr.trimmed()}, {u":fk"_s, nrkontr > 0 ? 1 : 0}, {u":k"_s, nrkontr}};
        d.table = u"dok_zak"_s;
        d.column = u"splacono"_s;
    } else if (typ == u"INNY"_s) {
        bool ok = false;
        const qint64 id = dnumer.trimmed().toLongLong(&ok);
        if (!ok) return std::nullopt;
        sql = u"SELECT id_w, wartosc, splacono, 0 FROM tarn.platnosci WHERE id = :n"_s;
        p = {{u":n"_s, id}};
        d.table = u"platnosci"_s;
        d.column = u"splacono"_s;
    } else {
        return std::nullopt;
    }
    QSqlQuery q = store::exec(sql, p);
    if (!q.next()) return std::nullopt;
    d.rowKey = q.value(0).toLongLong();
    d.value = q.value(1).toDouble();
    d.paid = q.value(2).toDouble();
    // Only the dok_dowod query reads a real wystawiony flag. The other kinds select a constant 0,
    // so invoiced stays false for them.
    d.invoiced = q.value(3).toInt() != 0;
    if (q.next()) return std::nullopt;  // two documents answer the number: none can be told apart
    return d;
}

double debtOf(const PaidDocument& d, const QString& dtyp, const QString& rodzajK) {
    // Example: a DZAK settled as NAL with value 100 and paid 130 has debt 30. Any other case with
    // value 100 and paid 40 has debt 60.
    const double debt = isPurchaseReceivable(dtyp.trimmed(), rodzajK.trimmed()) ? d.paid - d.value : d.value - d.paid;
    return base::Zaokraglij(debt, 2);
}

void settlePaid(const PaidDocument& d, const QString& dtyp, const QString& rodzajK, double amount) {
    const double delta = isPurchaseReceivable(dtyp.trimmed(), rodzajK.trimmed()) ? -amount : amount;
    // The column is overwritten with d.paid plus delta, so any change made to the row after d was
    // read is replaced. Example: the NAL purchase above paying 30 writes 130 − 30 = 100, which
    // leaves a debt of 0.
    const double paid = base::Zaokraglij(d.paid + delta, 2);
    // Table and column names cannot be bound as parameters, so they go into the statement text.
    // They come from the fixed names that findPaidDocument sets.
    store::exec(u"UPDATE tarn.%1 SET %2 = :p WHERE id_w = :k"_s.arg(d.table, d.column),
                {{u":p"_s, paid}, {u":k"_s, d.rowKey}});
}

}  // namespace payments
