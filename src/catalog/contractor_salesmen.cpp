/*
 * Reads salesmen and keeps, in tarn.kontrhand, the contractors each salesman serves with a share.
 * saveSalesmanContractor checks its input, then in one transaction tests whether the pair exists
 * and updates or inserts it. Deleting removes the pair directly.
 */
#include "catalog/contractor_salesmen.h"

#include "base/helpers.h"
#include "store/catalogue.h"
#include "store/collation.h"
#include "store/connection.h"
#include "store/transaction.h"

#include <QSqlQuery>

using namespace Qt::StringLiterals;

namespace catalog {

// Blanks around each part are dropped; an empty first name gives just the surname, with no leading
// space.
QString Salesman::fullName() const { return (imie.trimmed() + QLatin1Char(' ') + nazwisko.trimmed()).trimmed(); }

QString salesmanListSql() {
    return u"SELECT id, imie, nazwisko FROM tarn.handlowcy ORDER BY %1, %2, id"_s
        .arg(store::orderByName(u"nazwisko"_s), store::orderByName(u"imie"_s));
}

std::optional<Salesman> readSalesman(qint64 id) {
    QSqlQuery q = store::exec(u"SELECT id, imie, nazwisko FROM tarn.handlowcy WHERE id = :id ORDER BY id_w LIMIT 1"_s,
                              {{u":id"_s, id}});
    if (!q.next()) return std::nullopt;
    return Salesman{q.value(0).toLongLong(), q.value(1).toString(), q.value(2).toString()};
}

ListQuery salesmanContractorsQuery(qint64 khandl) {
    // The LEFT JOIN keeps a pair whose contractor row is gone; its kkod and names then come back
    // null.
    return {u"SELECT h.kindeks, k.kkod, k.nazwa1, k.nazwa2, k.nazwa3, h.procent FROM tarn.kontrhand h "
                           "LEFT JOIN tarn.kontrah k ON k.numer = h.kindeks WHERE h.khandl = :h ORDER BY h.kindeks"_s,
            {{u":h"_s, khandl}}};
}

bool salesmanHasContractor(qint64 khandl, qint64 kindeks) {
    return store::scalar(u"SELECT COUNT(*) FROM tarn.kontrhand WHERE khandl = :h AND kindeks = :k"_s,
                         {{u":h"_s, khandl}, {u":k"_s, kindeks}})
               .toInt() > 0;
}

void saveSalesmanContractor(qint64 khandl, qint64 kindeks, double procent, bool isNew) {
    if (kindeks == 0) throw store::Refusal(QString::fromUtf8(kMsgWybierzKontrahenta));
    // Written as !(procent > 0) so that NaN is refused along with zero and negative shares.
    if (!(procent > 0)) throw store::Refusal(QString::fromUtf8(kMsgProcentZero), u"procent"_s);
    store::checkWidth(store::Alias::Tarn, u"kontrhand"_s, u"procent"_s, procent,
                      u"udział"_s);
    const QVariantMap p{{u":h"_s, khandl}, {u":k"_s, kindeks}, {u":p"_s, procent}};
    store::Transaction tx;
    const bool exists = salesmanHasContractor(khandl, kindeks);
    // A new pair that already exists is refused; an edited pair goes on to the branch below.
    if (isNew && exists) throw store::Refusal(QString::fromUtf8(kMsgKontrahentNaLiscie));
    // A changed row that another workstation deleted meanwhile is stored again, not lost.
    if (exists)
        store::exec(u"UPDATE tarn.kontrhand SET procent = :p WHERE khandl = :h AND kindeks = :k"_s, p);
    else
        store::exec(u"INSERT INTO tarn.kontrhand (kindeks, khandl, procent) VALUES (:k, :h, :p)"_s, p);
    tx.commit();
}

void deleteSalesmanContractor(qint64 khandl, qint64 kindeks) {
    // No transaction is used: this is a single DELETE, and deleting a missing pair changes
    // nothing.
    store::exec(u"DELETE FROM tarn.kontrhand WHERE khandl = :h AND kindeks = :k"_s,
                {{u":h"_s, khandl}, {u":k"_s, kindeks}});
}

}  // namespace catalog
