/*
 * Keeps one balance per contractor and packaging kind in tarn.opakowania. It lists a contractor's
 * rows joined to packaging products, tests whether a pair exists, inserts or updates a pair's
 * balance and deletes a pair. Add and change compute the balance as opening plus issued minus
 * returned, then round it and refuse it below zero. Both do their read and write inside one
 * store::Transaction that is committed only after the write, so a refusal thrown earlier never
 * reaches commit. Delete is a single statement with no transaction of its own.
 */
#include "delivery/packaging.h"

#include "store/errors.h"
#include "documents/row_keys.h"
#include "store/connection.h"
#include "store/transaction.h"
#include "warehouse/ledger.h"

#include <QSqlQuery>

using namespace Qt::StringLiterals;

namespace delivery {

namespace {

QString msg(const char* utf8) { return QString::fromUtf8(utf8); }

// These are the :k and :o parameters that every single-row query here binds, so one pair always
// addresses one row.
QVariantMap key(qint64 kontrahent, const QString& idopak) { return {{u":k"_s, kontrahent}, {u":o"_s, idopak}}; }

// Rounds first, so the sign test sees the value that gets stored. The refusal names the field
// wydano; for example 0 + 2 - 5 = -3 is refused.
double checkedBalance(double bz) {
    const double b = warehouse::roundQuantity(bz);
    if (b < 0) throw store::Refusal(msg(kMsgBilansPonizejZera), u"wydano"_s);
    return b;
}

}  // namespace

orders::ListQuery packagingListQuery(qint64 kontrahent) {
    return {u"SELECT o.id_w, o.idopak, t.tkod, t.nazwa, o.bz, t.jm FROM tarn.opakowania o "
            "LEFT JOIN tarn.towary t ON t.indeks = o.idopak AND t.rodzaj = 'O' "
            "WHERE o.idkontr = :k ORDER BY t.tkod, o.idopak"_s,
            {{u":k"_s, kontrahent}}};
}

std::vector<PackagingRow> packagingOf(qint64 kontrahent) {
    const orders::ListQuery lq = packagingListQuery(kontrahent);
    QSqlQuery q = store::exec(lq.sql, lq.params);
    std::vector<PackagingRow> out;
    // Index 5 (jm) is read before 4 (bz) because the row's field order differs from the SELECT's.
    while (q.next())
        out.push_back({q.value(0).toLongLong(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
                       q.value(5).toString(), q.value(4).toDouble()});
    return out;
}

bool hasPackaging(qint64 kontrahent, const QString& idopak) {
    return store::scalar(u"SELECT 1 FROM tarn.opakowania WHERE idkontr = :k AND idopak = :o LIMIT 1"_s,
                         key(kontrahent, idopak))
        .isValid();
}

double closingBalance(double bo, double wydano, double zwrocono) { return bo + wydano - zwrocono; }

// Starts from a zero opening balance, so returning more than was issued is refused (wydano 3,
// zwrocono 5 gives -2). The row key is drawn only after both checks pass.
void addPackaging(qint64 kontrahent, const QString& idopak, double wydano, double zwrocono) {
    store::Transaction tx;
    if (hasPackaging(kontrahent, idopak)) throw store::Refusal(msg(kMsgOpakowanieJuzJest));
    const double bz = checkedBalance(closingBalance(0, wydano, zwrocono));
    documents::RowKeys keys(u"tarn.opakowania"_s);
    QVariantMap p = key(kontrahent, idopak);
    p.insert(u":id_w"_s, keys.next());
    p.insert(u":bz"_s, bz);
    store::exec(u"INSERT INTO tarn.opakowania (id_w, idkontr, idopak, bz) VALUES (:id_w, :k, :o, :bz)"_s, p);
    tx.commit();
}

double changePackaging(qint64 kontrahent, const QString& idopak, double wydano, double zwrocono) {
    store::Transaction tx;
    const QVariant bo = store::scalar(u"SELECT bz FROM tarn.opakowania WHERE idkontr = :k AND idopak = :o LIMIT 1"_s,
                                      key(kontrahent, idopak));
    if (!bo.isValid()) throw store::Refusal(u"Tej pozycji nie ma już w rejestrze opakowań !!!"_s);
    const double bz = checkedBalance(closingBalance(bo.toDouble(), wydano, zwrocono));
    QVariantMap p = key(kontrahent, idopak);
    p.insert(u":bz"_s, bz);
    store::exec(u"UPDATE tarn.opakowania SET bz = :bz WHERE idkontr = :k AND idopak = :o"_s, p);
    tx.commit();
    return bz;
}

void deletePackaging(qint64 kontrahent, const QString& idopak) {
    store::exec(u"DELETE FROM tarn.opakowania WHERE idkontr = :k AND idopak = :o"_s, key(kontrahent, idopak));
}

}  // namespace delivery
