/*
 * Keeps the trough register in tarn.szarze: listing, numbering, adding, changing and deleting
 * rows. Each write runs inside a store::Transaction that commits only after its last statement, so
 * a Refusal or database error thrown midway leaves the register unchanged. Change and delete first
 * check, inside that same transaction, that the id still exists.
 */
#include "pos_link/troughs.h"

#include "store/connection.h"
#include "store/errors.h"
#include "store/transaction.h"

using namespace Qt::StringLiterals;

namespace pos_link {

namespace {

// Checked before any transaction opens, so an over-long name writes nothing: 50 characters pass,
// 51 are refused against the nazwa field.
void checkName(const QString& nazwa) {
    if (nazwa.size() > kTroughNameWidth)
        throw store::Refusal(u"Nazwa dzieży może mieć najwyżej %1 znaków !"_s.arg(kTroughNameWidth), u"nazwa"_s);
}

const QString kGone = u"Tej dzieży nie ma już w bazie danych !"_s;

}  // namespace

QString troughListSql() { return u"SELECT id, nazwa, pojemnosc FROM tarn.szarze ORDER BY id_w"_s; }

std::vector<Trough> listTroughs() {
    std::vector<Trough> out;
    QSqlQuery q = store::exec(troughListSql());
    while (q.next()) out.push_back({q.value(0).toLongLong(), q.value(1).toString(), q.value(2).toLongLong()});
    return out;
}

qint64 nextTroughId() { return store::scalar(u"SELECT COALESCE(MAX(id), 0) + 1 FROM tarn.szarze"_s).toLongLong(); }

qint64 addTrough(const Trough& t) {
    checkName(t.nazwa);
    store::Transaction tx;
    // Drawn after the transaction has started; t.id from the caller is not used here.
    const qint64 id = nextTroughId();
    store::exec(u"INSERT INTO tarn.szarze (id, nazwa, pojemnosc) VALUES (:id, :n, :p)"_s,
                {{u":id"_s, id}, {u":n"_s, t.nazwa}, {u":p"_s, t.pojemnosc}});
    tx.commit();
    return id;
}

void changeTrough(const Trough& t) {
    checkName(t.nazwa);
    store::Transaction tx;
    if (!store::scalar(u"SELECT 1 FROM tarn.szarze WHERE id = :id"_s, {{u":id"_s, t.id}}).isValid())
        throw store::Refusal(kGone);
    store::exec(u"UPDATE tarn.szarze SET nazwa = :n, pojemnosc = :p WHERE id = :id"_s,
                {{u":id"_s, t.id}, {u":n"_s, t.nazwa}, {u":p"_s, t.pojemnosc}});
    tx.commit();
}

void deleteTrough(qint64 id) {
    store::Transaction tx;
    if (!store::scalar(u"SELECT 1 FROM tarn.szarze WHERE id = :id"_s, {{u":id"_s, id}}).isValid())
        throw store::Refusal(kGone);
    store::exec(u"DELETE FROM tarn.szarze WHERE id = :id"_s, {{u":id"_s, id}});
    tx.commit();
}

}  // namespace pos_link
