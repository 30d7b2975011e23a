#include "catalog/banks.h"

#include "catalog/products.h"
#include "store/catalogue.h"
#include "store/connection.h"
#include "store/transaction.h"

#include <QSqlQuery>

using namespace Qt::StringLiterals;

namespace catalog {
namespace {

[[noreturn]] void fail(const char* prefix, const store::DbError& e) {
    throw store::DbError(QString::fromUtf8(prefix) + e.message(), e.sql());
}


}  // namespace

QString bankListSql() { return QStringLiteral("SELECT id, bkod, bnazwa, bkonto FROM tarn.banki ORDER BY id"); }

std::optional<Bank> readBank(qint64 id) {
    try {
        QSqlQuery q = store::exec(QStringLiteral("SELECT id, bkod, bnazwa, bkonto FROM tarn.banki WHERE id = :id ORDER BY id_w LIMIT 1"),
                                  {{QStringLiteral(":id"), id}});
        if (!q.next()) return std::nullopt;
        return Bank{q.value(0).toLongLong(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString()};
    } catch (const store::DbError& e) {
        fail(kMsgBankRead, e);
    }
}

qint64 saveBank(Bank& b) {
    store::checkWidth(store::Alias::Tarn, u"banki"_s, u"bkod"_s, b.bkod, u"kod (skrót)"_s);
    store::checkWidth(store::Alias::Tarn, u"banki"_s, u"bnazwa"_s, b.bnazwa, u"nazwa"_s);
    store::checkWidth(store::Alias::Tarn, u"banki"_s, u"bkonto"_s, b.bkonto, u"konto"_s);
    const bool isNew = b.id == 0;
    std::optional<store::Transaction> tx;
    try {
        tx.emplace();
    } catch (const store::DbError& e) {
        fail(isNew ? kMsgBankInsert : kMsgBankUpdate, e);
    }
    qint64 id = b.id;
    if (isNew) {
        try {
            id = store::scalar(QStringLiteral("SELECT COALESCE(MAX(id), 0) + 1 FROM tarn.banki")).toLongLong();
        } catch (const store::DbError& e) {
            fail(kMsgBankId, e);
        }
    }
    const QVariantMap p{{QStringLiteral(":id"), id},
                        {QStringLiteral(":kod"), b.bkod},
                        {QStringLiteral(":nazwa"), b.bnazwa},
                        {QStringLiteral(":konto"), b.bkonto}};
    try {
        if (isNew)
            store::exec(QStringLiteral("INSERT INTO tarn.banki (id, bkod, bnazwa, bkonto) VALUES (:id, :kod, :nazwa, :konto)"), p);
        else
            store::exec(QStringLiteral("UPDATE tarn.banki SET bkod = :kod, bnazwa = :nazwa, bkonto = :konto WHERE id = :id"), p);
        tx->commit();
    } catch (const store::DbError& e) {
        fail(isNew ? kMsgBankInsert : kMsgBankUpdate, e);
    }
    b.id = id;
    return id;
}

}  // namespace catalog
