/*
 * Reads, saves and deletes rows of tarn.pkwiu through the store helpers. savePkwiu checks the
 * required fields and the column widths before it opens a transaction. The uniqueness test of a
 * new symbol and the write then run inside that transaction. deletePkwiu reads the row and asks
 * pkwiuUses() whether any product names the symbol, all in one transaction, and refuses while one
 * does.
 */
#include "catalog/pkwiu.h"

#include "store/catalogue.h"
#include "store/connection.h"
#include "store/transaction.h"

#include <QSqlQuery>

using namespace Qt::StringLiterals;

namespace catalog {

QString pkwiuListSql() { return u"SELECT pkwiu, vat, opis, id_w AS id FROM tarn.pkwiu ORDER BY pkwiu, id_w"_s; }

std::optional<PkwiuRow> readPkwiu(qint64 id) {
    QSqlQuery q = store::exec(u"SELECT id_w, pkwiu, vat, opis FROM tarn.pkwiu WHERE id_w = :id"_s,
                              {{u":id"_s, id}});
    if (!q.next()) return std::nullopt;
    return PkwiuRow{q.value(0).toLongLong(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString()};
}

qint64 savePkwiu(const PkwiuRow& row) {
    // The symbol and the rate are stored trimmed. The description is only tested for blankness
    // after trimming and is stored as typed.
    const QString symbol = row.pkwiu.trimmed();
    if (symbol.isEmpty()) throw store::Refusal(u"Pole: Symbol PKWiU - musi być wypełnione !!!"_s, u"pkwiu"_s);
    if (row.vat.trimmed().isEmpty()) throw store::Refusal(u"Pole: Stawka VAT - musi być wypełnione !!!"_s, u"vat"_s);
    if (row.opis.trimmed().isEmpty()) throw store::Refusal(u"Pole: Opis - musi być wypełnione !!!"_s, u"opis"_s);
    store::checkWidth(store::Alias::Tarn, u"pkwiu"_s, u"pkwiu"_s, symbol, u"Symbol PKWiU"_s);
    store::checkWidth(store::Alias::Tarn, u"pkwiu"_s, u"vat"_s, row.vat.trimmed(), u"Stawka VAT"_s);
    store::checkWidth(store::Alias::Tarn, u"pkwiu"_s, u"opis"_s, row.opis, u"Opis"_s);
    store::Transaction tx;
    qint64 id = row.id;
    // Id 0 means a new row, and only a new row has its symbol tested for uniqueness. The UPDATE
    // never writes the pkwiu column, so a saved row keeps its stored symbol whatever row.pkwiu
    // holds.
    if (id == 0) {
        if (store::scalar(u"SELECT COUNT(*) FROM tarn.pkwiu WHERE pkwiu = :s"_s, {{u":s"_s, symbol}})
                .toInt() > 0)
            throw store::Refusal(QString::fromUtf8(kMsgPkwiuExists), u"pkwiu"_s);
        QSqlQuery q = store::exec(u"INSERT INTO tarn.pkwiu (pkwiu, vat, opis) VALUES (:s, :v, :o)"_s,
                                  {{u":s"_s, symbol},
                                   {u":v"_s, row.vat.trimmed()},
                                   {u":o"_s, row.opis}});
        // The new key comes from the driver's lastInsertId, read before the commit.
        id = q.lastInsertId().toLongLong();
    } else {
        store::exec(u"UPDATE tarn.pkwiu SET vat = :v, opis = :o WHERE id_w = :id"_s,
                    {{u":v"_s, row.vat.trimmed()}, {u":o"_s, row.opis}, {u":id"_s, id}});
    }
    // A Refusal thrown above leaves this commit unreached.
    tx.commit();
    return id;
}

QString pkwiuLabel(const PkwiuRow& row) { return u"symbol PKWiU %1 „%2”"_s.arg(row.pkwiu.trimmed(), row.opis.trimmed()); }

const std::vector<store::Use>& pkwiuUses() {
    static const std::vector<store::Use> uses{{u"tarn.towary"_s, u"sww"_s, u"kartoteka asortymentu"_s}};
    return uses;
}

void deletePkwiu(qint64 id) {
    store::Transaction tx;
    // The row is read inside the transaction, so the symbol checked for uses is the one deleted. A
    // missing row returns without an error.
    const std::optional<PkwiuRow> row = readPkwiu(id);
    if (!row) return;  // deleted meanwhile
    // Uses are searched by the symbol text, not by the row key, because tarn.towary.sww holds the
    // symbol itself.
    const std::vector<store::UseFound> found = store::usesOf(pkwiuUses(), row->pkwiu);
    if (!found.empty()) throw store::Refusal(store::inUseText(u"Nie można usunąć: "_s + pkwiuLabel(*row), found), {}, u"UWAGA !!!"_s);
    store::exec(u"DELETE FROM tarn.pkwiu WHERE id_w = :id"_s, {{u":id"_s, id}});
    tx.commit();
}

}  // namespace catalog
