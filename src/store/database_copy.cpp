#include "store/database_copy.h"

#include "store/connection.h"
#include "store/errors.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

namespace store {

DatabaseCopy::DatabaseCopy(Alias a, const QString& file, const QString& damaged) {
    store::exec(QStringLiteral("VACUUM %1 INTO :plik").arg(aliasName(a)), {{QStringLiteral(":plik"), file}});
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name_);
        db.setDatabaseName(QStringLiteral(":memory:"));
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=15000"));
        if (!db.open()) {
            const QString text = db.lastError().text();
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(name_);
            throw DbError(text);
        }
    }
    try {
        const QString s = aliasName(a);
        exec(QStringLiteral("ATTACH DATABASE :plik AS %1").arg(s), {{QStringLiteral(":plik"), file}});
        exec(QStringLiteral("PRAGMA %1.journal_mode=DELETE").arg(s));
        exec(QStringLiteral("PRAGMA %1.synchronous=FULL").arg(s));
        const QStringList check = exec(QStringLiteral("PRAGMA %1.integrity_check").arg(s));
        if (check != QStringList{QStringLiteral("ok")}) throw DbError(damaged + QLatin1Char('\n') + check.join(QLatin1Char('\n')));
    } catch (...) {
        {
            QSqlDatabase db = QSqlDatabase::database(name_, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(name_);
        throw;
    }
}

DatabaseCopy::~DatabaseCopy() {
    {
        QSqlDatabase db = QSqlDatabase::database(name_, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(name_);
}

QStringList DatabaseCopy::exec(const QString& sql, const QVariantMap& params) {
    QSqlQuery q(QSqlDatabase::database(name_, false));
    if (!q.prepare(sql)) raise(q, sql);
    for (auto it = params.cbegin(); it != params.cend(); ++it) q.bindValue(it.key(), it.value());
    if (!q.exec()) raise(q, sql);
    QStringList rows;
    while (q.next()) rows << q.value(0).toString();
    return rows;
}

void DatabaseCopy::write(const std::vector<Statement>& statements) {
    exec(QStringLiteral("BEGIN IMMEDIATE"));
    try {
        for (const auto& [sql, params] : statements) exec(sql, params);
        exec(QStringLiteral("COMMIT"));
    } catch (...) {
        try {
            exec(QStringLiteral("ROLLBACK"));
        } catch (const DbError&) {
        }
        throw;
    }
}

}  // namespace store
