/*
 * Makes a separate working copy of an attached database. The constructor writes the copy with
 * VACUUM INTO through the program's connection, then opens it on an in-memory connection of its
 * own named name_, attached under the alias's name and checked. exec runs one statement there and
 * returns the first column of its rows, and write runs a batch of statements in one transaction.
 * The destructor, or a failed constructor, closes and removes that connection, and the copied file
 * stays on the disk.
 */
#include "store/database_copy.h"

#include "store/connection.h"
#include "store/errors.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

using namespace Qt::StringLiterals;

namespace store {

DatabaseCopy::DatabaseCopy(Alias a, const QString& file, const QString& damaged) {
    // Qualified so that the program's own connection makes the copy; the member exec needs the
    // connection that is opened below.
    store::exec(u"VACUUM %1 INTO :plik"_s.arg(aliasName(a)), {{u":plik"_s, file}});
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, name_);
        db.setDatabaseName(u":memory:"_s);
        db.setConnectOptions(u"QSQLITE_BUSY_TIMEOUT=15000"_s);
        if (!db.open()) {
            const QString text = db.lastError().text();
            // The handle is dropped before removeDatabase, which expects no QSqlDatabase still
            // referring to the connection.
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(name_);
            throw DbError(text);
        }
    }
    try {
        const QString s = aliasName(a);
        exec(u"ATTACH DATABASE :plik AS %1"_s.arg(s), {{u":plik"_s, file}});
        exec(u"PRAGMA %1.journal_mode=DELETE"_s.arg(s));
        exec(u"PRAGMA %1.synchronous=FULL"_s.arg(s));
        const QStringList check = exec(u"PRAGMA %1.integrity_check"_s.arg(s));
        // A whole database answers with exactly one row, ok; any other answer is the list of
        // findings.
        if (check != QStringList{u"ok"_s}) throw DbError(damaged + QLatin1Char('\n') + check.join(QLatin1Char('\n')));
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
    // IMMEDIATE takes the write lock before the first statement, so no statement of the batch runs
    // without it.
    exec(u"BEGIN IMMEDIATE"_s);
    try {
        for (const auto& [sql, params] : statements) exec(sql, params);
        exec(u"COMMIT"_s);
    } catch (...) {
        try {
            // A failing ROLLBACK is ignored, so the error that led to it is the one rethrown.
            exec(u"ROLLBACK"_s);
        } catch (const DbError&) {
        }
        throw;
    }
}

}  // namespace store
